#include "game/scene/GameScene.h"

#include <cmath>

void GameScene::OnInGameMenuToggle(bool) {}

float GameScene::GetGroupItemPulse(float t) {
    return std::sin(t * 3.1415925f) * 0.2f + 1.0f;
}

void GameScene::SpareHook2(int) {}

void GameScene::BeginGroupMode() {}

void GameScene::EndGroupMode(bool) {}

bool GameScene::CanFinishGroupMode() {
    return HookTrue();
}

void GameScene::OnItemParticleFlightEnd() {}

bool GameScene::IsLeaveScreenBlocked(CGameScreen*) {
    return IsGroupModeActive();
}

bool GameScene::AllowInteraction(bool cursorVisible) {
    return HookPassBool(cursorVisible);
}

bool GameScene::CanShowPauseMenu() {
    return HookTrue();
}

bool GameScene::CanOpenInGameMenu(bool interactionAllowed) {
    return HookPassBool(interactionAllowed);
}

bool GameScene::SaveGame(const std::u16string*, int) {
    return false;
}

bool GameScene::ReadSaveHeader(const std::u16string*, TiXmlDocument*, int*, int) {
    return false;
}

bool GameScene::LoadLevelState(const TiXmlElement* element) {
    return HookFalse(element);
}

bool GameScene::SaveLevelState(TiXmlElement* element) {
    return HookFalse(element);
}

void GameScene::MoveItemToDiary(CScreenItem* item, bool lightDiaryButtons) {
    const int place = FindItemSlot(item, kListInventory, true);
    if (place != -1)
        RemoveInventoryItemAt(kListInventory, place);
    if (lightDiaryButtons)
        HighlightDiaryButtons();
}

bool GameScene::SpareHook16(int, int, int, int) {
    return true;
}

int GameScene::OnTakenItemStored(CScreenItem* item) {
    return HookMinusOne(item);
}

int GameScene::OnTakenItemArrived(CScreenItem* item) {
    return HookMinusOne(item);
}

bool GameScene::UseShortTakeTime(CScreenItem* item) {
    return HookFalse(item);
}

void GameScene::PlayTakeSound(CScreenItem* item) {
    if (!item)
        return;
    if (item->kind == CScreenItem::kKindObject) {
        if (m_takeSoundMode != kTakeSoundSilent)
            m_levelCues.Play(kCueTakeItem);
        return;
    }
    if (m_takeSoundMode == kTakeSoundNormal)
        m_levelCues.Play(kCueTakeKeyItem);
    else if (m_takeSoundMode != kTakeSoundSilent)
        m_levelCues.Play(kCueKeyItemMain);
    m_takeSoundMode = kTakeSoundNormal;
}

void GameScene::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    if (!item)
        return;
    if (IsGroupModeActive()) {
        if (rebuildFindList)
            RebuildFindList(true);
    } else if (GetScreenStage() == 1 && IsResultItem(item)) {
        // The result completes its collect screen once the strip has come back by itself.
        if (IsInventoryOpen() && IsInventoryAutoReturn())
            m_completionPending = true;
        else
            CompleteCollectScreen(rebuildFindList);
    } else if (rebuildFindList) {
        RebuildFindList(true);
    }
    if (item->kind == CScreenItem::kKindItem)
        RefreshDiaryTasks();
}

void GameScene::ShowItemDialog(CScreenItem* item) {
    StartItemDialog(item, 0);
}

bool GameScene::GetItemFlightStart(CScreenItem* item, PointF& start) {
    return FalseHook2(item, start);
}

bool GameScene::CanEnterScreen(const std::u16string* screenId) {
    return AlwaysTrue(screenId);
}

void GameScene::OnScreenItemsCollected(std::u16string screenId) {
    HookIgnoreName(std::move(screenId));
}

int GameScene::ShowLevelHint(CScreenItem* item) {
    return HookZero(item);
}

int GameScene::ShowLevelItemHint(CScreenItem* item) {
    return HookZero(item);
}

int GameScene::ShowLevelUseHint(CScreenItem** item) {
    return HookZero(item);
}

bool GameScene::GetGroupModeHint(CScreenItem**, PointF*) {
    return false;
}

void GameScene::AdjustItemFlightTarget(const std::u16string*, PointF&) {}

void GameScene::OnDrawHeldItem(CScreenItem*, PointF&) {}

bool GameScene::KeepHoverTitle() {
    return false;
}

void GameScene::OnScreenEntered(const std::u16string*) {}

void GameScene::OnScreenChange(const std::u16string*, const std::u16string*, int) {}

void GameScene::OnScreenShown(const std::u16string*) {}

void GameScene::DrawOverBackground(const SpriteHolder&) {}

bool GameScene::IsItemDrawn(CScreenItem* item) {
    return AlwaysTrue(item);
}

void GameScene::DrawBeforeScreen(const SpriteHolder&) {}

void GameScene::OnBeforeDrawContactObject(const SpriteHolder&, const std::u16string*) {}

void GameScene::OnAfterDrawContactObject(const SpriteHolder&, const std::u16string*) {}

void GameScene::DrawBeforeDialog(const SpriteHolder&) {}

void GameScene::DrawOverScreen(const SpriteHolder&) {}

void GameScene::DrawBeforePanel(const SpriteHolder&) {}

void GameScene::DrawOverPanel(const SpriteHolder&) {}

void GameScene::DrawBeforeGudget(const SpriteHolder&) {}

void GameScene::SpareHook46(TakenItemEntry*, int) {}

void GameScene::OnAllItemsCollected() {
    if (GetScreenStage() != 1)
        return;
    const int held = GetItemCount(kListInventory);
    if (held > 0 || !m_takenItems.empty())
        SetInventoryOpen(true, false, false, 0, -1);
}

bool GameScene::CanGiveGroupFinalItem() {
    return HookTrue();
}

void GameScene::PlayPanelReaction() {
    EQelDialogScene::PlayHeroineGesture(2);
}

void GameScene::OnUseNotMatched(const std::u16string*, const std::u16string*) {}

void GameScene::OnGudgetValue(int) {}

void GameScene::OnContactObjectUsed(const std::u16string*, bool) {
    if (m_currentScreen)
        m_currentScreen->RebuildLightRegions(&GetLevelEventStore(), std::u16string(kNoneId));
}

void GameScene::OnItemUsed(const std::u16string*, bool, const EventList*) {}

void GameScene::OnContactObjectActionDone(const std::u16string*) {}

void GameScene::OnDrawContactObjectLayer(const SpriteHolder&, const std::u16string*) {}

bool GameScene::UpdateContactObjectAction(std::uint32_t, const std::u16string*) {
    return true;
}

void GameScene::OnContactObjectAnimation(const std::u16string*, int) {}

bool GameScene::KeepMinigameOnScreen(std::u16string screenId) {
    return AlwaysTrue(screenId);
}

int GameScene::OnTakenItemFlight(TakenItemEntry* entry) {
    return HookMinusOne(entry);
}

int GameScene::OnFoundItemShown(CScreenItem* item) {
    return HookMinusOne(item);
}

void GameScene::OnFoundItemProgress(CScreenItem*, float) {}

bool GameScene::CanInteractNow(int*) {
    return IsInteractionAllowed();
}

bool GameScene::OnFindListPanelChanged() {
    return true;
}

bool GameScene::SkipFindListItem(CScreenItem*, int) {
    return false;
}

bool GameScene::CanFollowArrow(CGameScreen* target) {
    return AlwaysTrue(target);
}

bool GameScene::KeepFindListAfterAction(const std::u16string*) {
    return false;
}

bool GameScene::RestoreCursorAfterAction(const std::u16string* contactId) {
    return AlwaysTrue(contactId);
}

bool GameScene::ShowNeedItemFeedback(const std::u16string*) {
    return true;
}

void GameScene::OnGudgetTarget(bool, int, CScreenItem*) {}
