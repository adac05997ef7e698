#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"

void GameScene::Update(std::uint32_t now) {
    m_levelCues.Update(now);
    m_lastUpdate = static_cast<int>(now);
    // A running title card holds the whole scene.
    if (m_levelTitle.IsRunning())
        return;
    EAbstractScene::UpdateObjects(now);
    EAbstractScene::UpdateTimers(now);
    UpdateMinigame(now);
    EQelDialogScene::UpdateDialog(now);
    InterfacePanelScene::Update(now);
    EMinigameHelpScene::UpdateHelp(now);
    // The menu animates while the game clock stands still behind it.
    if (EGame* game = GetGame())
        m_inGameMenu.Update(static_cast<std::uint32_t>(game->GetTimeMs(false)));
}

void GameScene::Render(const SpriteHolder& holder) {
    if (!m_currentScreen)
        return;
    if (DnevnikScene::IsDiaryOpen()) {
        DnevnikScene::Render(holder);
        InterfacePanelScene::RenderScreenFrame(holder);
        return;
    }
    // An open puzzle may draw the whole frame itself.
    if (DrawMinigame(holder))
        return;
    InterfacePanelScene::Render(holder);
    EQelDialogScene::Render(holder);
    DrawPanelItemTitle(holder);
    EMinigameHelpScene::DrawHelp(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
}

void GameScene::RenderUnder(const SpriteHolder& holder) {
    EQelDialogScene::DrawHeroine(holder);
}

void GameScene::OnSpareButton() {
    m_interactive = false;
}

void GameScene::SetSceneLocked(bool locked) {
    m_interactive = !locked;
}

void GameScene::OnUnreadPages() {
    InterfacePanelScene::StartDiaryHighlight();
}

bool GameScene::IsDiaryHighlighted() {
    return InterfacePanelScene::IsDiaryHighlighted();
}

void GameScene::RenderOverlay(const SpriteHolder& holder) {
    InterfacePanelScene::RenderScreenFrame(holder);
}

void GameScene::OnComicsStart(std::u16string) {
    m_levelCues.FadeOutAll();
}

void GameScene::UpdateMinigame(std::uint32_t now) {
    DnevnikScene::Update(now);
}

int GameScene::OnLButtonDown(int x, int y, int keys) {
    if (m_inGameMenu.IsOpen())
        return m_inGameMenu.OnLButtonDown(x, y, keys);
    EAbstractScene::OnLButtonDown(x, y, keys);
    if (DnevnikScene::IsDiaryOpen())
        return DnevnikScene::OnLButtonDown(x, y, keys);
    if (m_levelTitle.IsRunning())
        return -1;
    EQelDialogScene::SetCurrentScreen(GetCurrentScreenId());
    const int dialog = EQelDialogScene::OnMouseDown(x, y, keys);
    if (dialog != -1) {
        // A press on the minigame panel's buttons drops the dialogue and reaches them; one on
        // the panel ends the dialogue at once and acts there.
        if (EMinigameHelpScene::IsPointOnButtons(x, y)) {
            EQelDialogScene::CancelDialog();
            EAbstractScene::OnLButtonDown(x, y, keys);
        } else if (InterfacePanelScene::IsPointOnPanel(x, y, false) && !m_inGameMenu.IsOpen()) {
            EQelDialogScene::UpdateDialog(0);
            EQelDialogScene::FinishDialog(0);
            EAbstractScene::OnLButtonDown(x, y, keys);
            InterfacePanelScene::OnLButtonDown(x, y, keys);
        }
        return dialog;
    }
    DnevnikScene::OnLButtonDown(x, y, keys);
    ComicsScene::OnComicsMouse(x, y, keys);
    InterfacePanelScene::OnLButtonDown(x, y, keys);
    return 0;
}

int GameScene::OnRButtonDown(int x, int y, int keys) {
    const int objects = EAbstractScene::OnRButtonDown(x, y, keys);
    if (DnevnikScene::IsDiaryOpen())
        return objects;
    if (m_levelTitle.IsRunning())
        return -1;
    EQelDialogScene::OnMouseDown(x, y, keys);
    InterfacePanelScene::OnRButtonDown(x, y, keys);
    return 0;
}

void GameScene::OnMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);
    if (m_inGameMenu.IsOpen()) {
        m_inGameMenu.OnMouseMove(x, y, keys);
        return;
    }
    if (DnevnikScene::IsDiaryOpen()) {
        DnevnikScene::OnMouseMove(x, y, keys);
        return;
    }
    EQelDialogScene::OnMouseMove(x, y, keys);
    InterfacePanelScene::OnMouseMove(x, y, keys);
    EMinigameHelpScene::OnMouseMove(x, y, keys);
}

void GameScene::OnKeyDown(int keyCode, int keyData) {
    EAbstractScene::OnKeyDown(keyCode, keyData);
    ComicsScene::ForwardKeyToComics2(keyCode, keyData);
}

void GameScene::OnTimer(int index) {
    InterfacePanelScene::OnTimer(index);
    EQelDialogScene::OnTimer(index);
}

void GameScene::OnPause(bool paused) {
    InterfacePanelScene::OnPause(paused);
    EMinigameHelpScene::OnPause(paused);
}

int GameScene::OnMessage(int message, int parameter) {
    if (message == kMsgApplySaveFollows)
        m_introSuppressed = parameter != 0;
    return -1;
}

bool GameScene::OnEvent(void* sender, event_system::CEvent* event) {
    if (ComicsScene::OnComics2Event(sender, event))
        return true;
    return DnevnikScene::OnEvent(sender, event);
}
