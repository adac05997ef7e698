// The panel reports an emptied find list; the scene answers with the collect screen's result
// item or with the collect-all sweep, and tells the level once everything is collected.
#include "game/scene/GameScene.h"

namespace {

constexpr int kSweepGesture = 3;

// Active items held back until the rest is collected, anywhere on the screen's tree.
bool HasActiveReserve(const CGameScreen* screen) {
    if (!screen)
        return false;
    for (const std::unique_ptr<CScreenItem>& item : screen->items) {
        if (item->state == CScreenItem::kStateActive && item->thirdMode == 0)
            return true;
    }
    for (const std::unique_ptr<CSubScreen>& link : screen->subScreens) {
        if (HasActiveReserve(link->GetScreen()))
            return true;
    }
    return false;
}

} // namespace

int GameScene::MarkScreenAllTaken(const std::u16string& screenId) {
    if (HasActiveReserve(m_rootScreen))
        return 4;
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, nullptr);
    if (GetScreenStage() == 0) {
        // The screen's finds give its result item, and its key items follow on the list.
        const LevelSettings& settings = m_level.settings;
        std::u16string result = settings.resultItemId;
        if (collectScreen == settings.secondScreenId && !settings.secondScreenId.empty())
            result = settings.secondResultItemId;
        else if (collectScreen == settings.thirdScreenId && !settings.thirdScreenId.empty())
            result = settings.thirdResultItemId;
        m_takeSoundMode = 2;
        // A level with no result item has no arrival to move the screen on: the next update
        // does, outside the panel's check that asked, so that the paper and the inventory show
        // the screen's new stage as they do when a save of this moment is loaded.
        if (!TakeItemByIdAtStage(result, TakenItemEntry::kStageLevelFlight))
            m_completionWithoutResult = true;
        m_stageTable.SetStage(collectScreen, 1);
        m_swapHistory.clear();
        OnScreenItemsCollected(collectScreen);
        return 3;
    }
    std::u16string reported = screenId;
    if (m_currentScreen && !m_currentScreen->parentCollectScreen.empty() &&
        m_currentScreen->parentCollectScreen != kNoneId)
        reported = m_currentScreen->parentCollectScreen;
    if (InterfacePanelScene::MarkScreenAllTaken(reported) == 2)
        return 2;
    PlayHeroineGesture(kSweepGesture);
    m_openInventoryAfterSweep = true;
    return 0;
}

void GameScene::OnCollectAllStart() {
    InterfacePanelScene::OnCollectAllStart();
    m_interactive = false;
    InterfacePanelScene::SetButtonsEnabled(false, true);
    SetCursorVisible(true, true);
    SetInventoryLocked(false, false, false);
    m_levelCues.Play(kCuePaperParticles);
}

void GameScene::OnCollectAllEnd() {
    InterfacePanelScene::OnCollectAllEnd();
    if (m_allCollected && !m_collectAllReported) {
        m_collectAllReported = true;
        OnAllItemsCollected();
    }
    m_interactive = true;
    InterfacePanelScene::SetButtonsEnabled(true, true);
    SetCursorVisible(true);
    if (!IsGroupModeActive() && GetScreenStage() == 1) {
        SetInventoryLocked(true, false, false);
        if (GetItemCount(kListInventory) > 0 && !IsInventoryOpen() && CountVisibleFindListEntries() == 0 &&
            m_openInventoryAfterSweep) {
            SetInventoryOpen(true, false, false, 0, -1);
            m_openInventoryAfterSweep = false;
        }
    }
    RefreshDiaryTasks();
}
