#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"

void GameScene::Update(std::uint32_t now) {
    m_levelCues.Update(now);
    m_lastUpdate = static_cast<int>(now);
    // A running title card holds the whole scene.
    if (m_levelTitle.IsRunning())
        return;
    EAbstractScene::UpdateObjects(now);
    EAbstractScene::UpdateTimers(now);
    EQelDialogScene::UpdateDialog(now);
    InterfacePanelScene::Update(now);
    // The menu animates while the game clock stands still behind it.
    if (EGame* game = GetGame())
        m_inGameMenu.Update(static_cast<std::uint32_t>(game->GetTimeMs(false)));
}

void GameScene::Render(const SpriteHolder& holder) {
    if (!m_currentScreen)
        return;
    InterfacePanelScene::Render(holder);
    EQelDialogScene::Render(holder);
    InterfacePanelScene::RenderScreenFrame(holder);
}

void GameScene::RenderUnder(const SpriteHolder& holder) {
    EQelDialogScene::DrawHeroine(holder);
}

void GameScene::OnSpareButton() {
    m_interactive = false;
}

int GameScene::OnLButtonDown(int x, int y, int keys) {
    if (m_inGameMenu.IsOpen())
        return m_inGameMenu.OnLButtonDown(x, y, keys);
    EAbstractScene::OnLButtonDown(x, y, keys);
    if (m_levelTitle.IsRunning())
        return -1;
    const int dialog = EQelDialogScene::OnMouseDown(x, y, keys);
    if (dialog != -1)
        return dialog;
    InterfacePanelScene::OnLButtonDown(x, y, keys);
    return 0;
}

int GameScene::OnRButtonDown(int x, int y, int keys) {
    EAbstractScene::OnRButtonDown(x, y, keys);
    if (m_levelTitle.IsRunning())
        return -1;
    EQelDialogScene::OnMouseDown(x, y, keys);
    InterfacePanelScene::OnRButtonDown(x, y, keys);
    return 0;
}

void GameScene::OnMouseMove(int x, int y, int keys) {
    if (m_inGameMenu.IsOpen()) {
        m_inGameMenu.OnMouseMove(x, y, keys);
        return;
    }
    EQelDialogScene::OnMouseMove(x, y, keys);
    InterfacePanelScene::OnMouseMove(x, y, keys);
}

void GameScene::OnKeyDown(int keyCode, int keyData) {
    EAbstractScene::OnKeyDown(keyCode, keyData);
}

void GameScene::OnTimer(int index) {
    InterfacePanelScene::OnTimer(index);
    EQelDialogScene::OnTimer(index);
}

void GameScene::OnPause(bool paused) {
    InterfacePanelScene::OnPause(paused);
}

int GameScene::OnMessage(int message, int parameter) {
    if (message == kMsgApplySaveFollows)
        m_introSuppressed = parameter != 0;
    return -1;
}

bool GameScene::OnEvent(void*, event_system::CEvent*) {
    return false;
}
