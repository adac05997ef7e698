/*
 * Replays the story's diary progress into a diary of its own and shows the result. Init sets
 * events and opens pages step by step, then opens the diary; drawing, updates and mouse input are
 * passed straight to it.
 */
#include "game/interface/CheatDnevnikScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"

CCheatDnevnikScene::~CCheatDnevnikScene() {
    if (EGame* game = GetGame()) {
        game->GetDialogSystem().ResetEvents();
        // The pages opened here would otherwise stay opened and read in play.
        game->Command(kCmdResetDiaryBooks, 0);
    }
}

bool CCheatDnevnikScene::Init() {
    EGame* game = GetGame();
    if (!game)
        return false;
    EGameDialogSystem& store = game->GetDialogSystem();
    game->OpenAllDiaryEntries();
    m_diary.SetEventStores(&store, &m_emptyStore);
    if (!m_diary.Init())
        return false;
    for (const Step& step : kSteps) {
        // Events come before the step's pages, which are opened against the same store. Unused
        // slots of the three are null, as in the first step, which sets one event.
        for (const char16_t* event : step.events) {
            if (event)
                store.SetEventValue(event, 1);
        }
        m_diary.OpenTabPages(kDiaryTabBookmarks, step.bookmarkPages, &store, false);
    }
    m_diary.OpenTabPages(kDiaryTabHistory, kHistoryPages, &store, false);
    // SetOpen ignores a call with a null store, so the empty store is passed for the level's.
    m_diary.SetOpen(true, &store, &m_emptyStore, -1);
    return true;
}

void CCheatDnevnikScene::Render(const SpriteHolder& holder) {
    m_diary.Render(holder);
}

void CCheatDnevnikScene::Update(std::uint32_t now) {
    m_diary.Update(now);
}

int CCheatDnevnikScene::OnLButtonDown(int x, int y, int keys) {
    return m_diary.OnLButtonDown(x, y, keys);
}

void CCheatDnevnikScene::OnMouseMove(int x, int y, int keys) {
    m_diary.OnMouseMove(x, y, keys);
}
