#pragma once

#include "engine/core/GameParts.h"
#include "game/interface/DnevnikTabScenes.h"

#include <string>

// The diary's two books as the game object holds them for the whole run: the diary of every
// level borrows them, so opened pages and read marks carry over from level to level.
class CDiaryBooks : public IDiaryBooks {
public:
    bool InitBook(Book book) override;
    void ResetPages(Book book) override;
    std::string DescribeFailure(Book book) const override;

    CDnevnikTabBookmarkScene& GetBookmarks() { return m_bookmarks; }
    CDnevnikTabHistoryScene& GetHistory() { return m_history; }

private:
    CDnevnikTabBookmarkScene m_bookmarks;
    CDnevnikTabHistoryScene m_history;
};

namespace game {

// The game object's books; null without a game object or when the interface module did not
// register them.
CDiaryBooks* GameDiaryBooks();

// Makes every game object hold the diary's books.
void RegisterDiaryBooks();

} // namespace game
