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

void GameScene::OnTimer(int index) {
    InterfacePanelScene::OnTimer(index);
    EQelDialogScene::OnTimer(index);
}
