// The scene's answers to the dialogue panel, the panel and the diary: dialogues starting and
// ending, the back, diary and close buttons, the panel's buttons switching the scene, and the
// cursor and back-button flags levels set.
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/InputState.h"

#include <algorithm>

namespace {

EGameDialogSystem* GameWideStore() {
    EGame* game = GetGame();
    return game ? &game->GetDialogSystem() : nullptr;
}

} // namespace

void GameScene::OnDialogStart(const std::u16string&) {
    m_interactive = false;
    InterfacePanelScene::SetButtonsEnabled(true, true);
    m_arrow.Hide(false);
}

void GameScene::OnDialogEnd(std::uint32_t) {
    m_interactive = true;
    InterfacePanelScene::SetButtonsEnabled(true, true);
    ClearPendingUses();
    // A recipe the dialogue completed shows in the inventory, which slides shut again later.
    if (TryCompleteRecipe(nullptr, nullptr) && !InterfacePanelScene::IsInventoryOpen())
        InterfacePanelScene::SetInventoryOpen(true, true, true, 0, -1);
    if (m_takenItems.empty())
        DnevnikScene::RefreshTasks(GameWideStore(), &GetLevelEventStore());
    CheckAllCollected();
    const EInputState& input = GlobalInputState();
    OnMouseMove(input.mouseX, input.mouseY, 0);
}

void GameScene::OnBackButton(int) {
    if (EQelDialogScene::IsDialogRunning() || IsLeaveScreenBlocked(m_currentScreen))
        return;
    if (m_currentScreen && m_currentScreen->parentScreen) {
        GoToScreen(m_currentScreen->parentScreen->id, -1, nullptr, false, true);
        return;
    }
    const std::u16string none(kNoneId);
    OnScreenEntered(&none);
}

void GameScene::SetBackButtonActive(bool active) {
    m_backButtonActive = active;
    InterfacePanelScene::SetPanelVisible(InterfacePanelScene::IsPanelVisible(), !active);
}

void GameScene::OnDiaryButton(bool open) {
    // A diary and a comics are never open together.
    if (ComicsScene::IsComicsPlaying())
        return;
    SetDiaryShown(open);
    m_levelCues.Play(kCueDiary);
}

void GameScene::SetDiaryShown(bool open) {
    m_interactive = !open;
    DnevnikScene::SetOpen(open, GameWideStore(), &GetLevelEventStore(), -1);
    if (!open) {
        EMinigameHelpScene::SetDiaryOpen(false);
        // Unread pages keep both diary buttons calling.
        if (!DnevnikScene::HasUnreadPages()) {
            InterfacePanelScene::StopDiaryHighlight();
            EMinigameHelpScene::SetDiaryGlow(false);
            EMinigameHelpScene::SetDiarySparkle(false);
        }
    }
}

void GameScene::OnCloseButton() {
    OnDiaryButton(false);
}

void GameScene::EnableButtons(bool enabled) {
    m_interactive = enabled;
    InterfacePanelScene::EnableButtons(enabled);
}

void GameScene::SetCursorVisible(bool visible, bool tellPanel) {
    m_cursorVisible = visible;
    if (tellPanel)
        InterfacePanelScene::SetButtonsEnabled(visible, false);
}

CScreenItem* GameScene::FindRecordFirstItem(const std::vector<FindListRecord>& records, const CScreenItem* item) {
    for (const FindListRecord& record : records) {
        if (std::find(record.items.begin(), record.items.end(), item) != record.items.end())
            return record.Item();
    }
    return nullptr;
}
