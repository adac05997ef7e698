/*
 * Routes the game object's generic book requests to one of two concrete books, and gives game code
 * typed access to them. A request for anything but Bookmarks goes to the history book.
 */
#include "game/interface/DiaryBooks.h"

#include "engine/core/Game.h"

#include <memory>

bool CDiaryBooks::InitBook(Book book) {
    if (book == Book::Bookmarks)
        return m_bookmarks.Init();
    return m_history.Init();
}

void CDiaryBooks::ResetPages(Book book) {
    if (book == Book::Bookmarks)
        m_bookmarks.ResetPages();
    else
        m_history.ResetPages();
}

std::string CDiaryBooks::DescribeFailure(Book book) const {
    return book == Book::Bookmarks ? m_bookmarks.GetFailure() : m_history.GetFailure();
}

namespace game {

CDiaryBooks* GameDiaryBooks() {
    EGame* game = GetGame();
    // The cast also gives null when the game object holds another kind of IDiaryBooks.
    return game ? dynamic_cast<CDiaryBooks*>(game->GetDiaryBooks()) : nullptr;
}

void RegisterDiaryBooks() {
    GameParts::Instance().SetDiaryBooksFactory(
        [] { return std::unique_ptr<IDiaryBooks>(std::make_unique<CDiaryBooks>()); });
}

} // namespace game
