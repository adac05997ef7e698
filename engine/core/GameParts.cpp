/*
 * Holds the registry in a function-local static, built on first use, so registration may run
 * during static initialisation.
 */
#include "engine/core/GameParts.h"

GameParts& GameParts::Instance() {
    static GameParts parts;
    return parts;
}

void GameParts::SetDiaryBooksFactory(DiaryBooksFactory factory) {
    m_diaryBooks = std::move(factory);
}

std::unique_ptr<IDiaryBooks> GameParts::CreateDiaryBooks() const {
    return m_diaryBooks ? m_diaryBooks() : nullptr;
}

void GameParts::Clear() {
    m_diaryBooks = nullptr;
}
