/*
 * Answers the level scene's callbacks during play: group collection starting and ending, items
 * being taken, screens being entered, the in-game menu opening. Much of it is a neutral default,
 * an empty body, a constant or a helper call, while the remainder moves real state. A taken item
 * passes through PlayTakeSound and OnItemCollected, which settle the cue, the find list and
 * whether a collect screen completes. GetScreenStage, IsGroupModeActive and the state of m_gudget
 * decide many of the branches, so a change of stage or mode has to be in place before the hook
 * that reads it.
 */
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/InputState.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"

#include <cmath>

// The flag is inverted once for the scene's buttons, m_interactive and the minigame panel, so the
// three stay in step. Opening pauses the game and returns early; closing resumes the game first
// and then goes through OnPause(false), which the opening path does not call.
void GameScene::OnInGameMenuToggle(bool opened) {
    EnableButtons(!opened);
    m_interactive = !opened;
    EMinigameHelpScene::SetButtonsEnabled(!opened);
    EGame* game = GetGame();
    if (opened) {
        ClearHoverTitle();
        if (game)
            game->Pause(false);
        return;
    }
    if (game)
        game->Resume(false);
    // Interaction and the panels come back with the scene's own resume.
    OnPause(false);
}

// Half a sine wave above full size: t = 0 gives 1.0, t = 0.5 gives the peak of 1.2, and t = 1 is
// back at 1.0. Between 1 and 2 the result drops below full size, to 0.8 at 1.5.
float GameScene::GetGroupItemPulse(float t) {
    return std::sin(t * engine::kPi) * 0.2f + 1.0f;
}

void GameScene::SpareHook2(int) {}

// Sparkle, click collecting and dialogue input are switched off here and on again by EndGroupMode,
// so a switch added to one side needs its partner in the other.
void GameScene::BeginGroupMode() {
    m_arrow.Hide(false);
    SetInteractive(true);
    SetIdleSparkleEnabled(false);
    SetCollectByClick(false);
    EQelDialogScene::SetInputEnabled(false);
    InterfacePanelScene::ShowInventoryButton(false);
    InterfacePanelScene::SetInventoryLocked(false, true, GetScreenStage() == 1);
    SetScreenFindFilter(&m_groupItemIds);
    if (m_groupFade)
        InterfacePanelScene::SetInventoryOpenNow(true);
}

void GameScene::EndGroupMode(bool clearFilter) {
    // With clearFilter false the group's find filter stays on the screen and is left to the
    // caller.
    if (clearFilter)
        SetScreenFindFilter(nullptr);
    EQelDialogScene::PlayHeroineGesture(3);
    SetIdleSparkleEnabled(true);
    SetRegionTransitionsEnabled(true);
    SetCollectByClick(true);
    EQelDialogScene::SetInputEnabled(true);
    UnlockInventoryAfterGroup();
    if (m_gudget.IsEnabled())
        ShowGudget(false, m_gudget.GetValue(), 0);
}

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

bool GameScene::HoldsPointerInSavedSequence() {
    return false;
}

bool GameScene::LoadLevelState(const TiXmlElement* element) {
    return HookFalse(element);
}

bool GameScene::SaveLevelState(TiXmlElement* element) {
    return HookFalse(element);
}

void GameScene::MoveItemToDiary(CScreenItem* item, bool lightDiaryButtons) {
    // A result of -1 means the inventory does not hold the item. Nothing is removed then, but the
    // diary buttons can still light up.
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
    } else {
        // Normal mode plays the key item cue, silent mode plays nothing, and a further mode plays
        // the main key item cue.
        if (m_takeSoundMode == kTakeSoundNormal)
            m_levelCues.Play(kCueTakeKeyItem);
        else if (m_takeSoundMode != kTakeSoundSilent)
            m_levelCues.Play(kCueKeyItemMain);
        // A special mode is used up by one item of this kind. In silent mode an object taken first
        // makes no sound and leaves the mode set; the next key item is silent too and resets it,
        // and the one after that sounds normally.
        m_takeSoundMode = kTakeSoundNormal;
    }
    // The gadget found it: it shows in full, and the gadget looks for the next one.
    if (IsGroupModeActive() && m_gudget.IsEnabled()) {
        // The object may be missing, and then just the retargeting below happens. The fade is
        // stopped before the alpha is set, so that a fade in progress does not go on changing the
        // 255.
        if (EAniObject* object = GetAniObject(item->object)) {
            object->StopFade();
            object->SetAlpha(255);
        }
        m_gudget.SetTarget(nullptr);
        UpdateGudgetTarget(m_gudget.GetValue(), item);
    }
}

void GameScene::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    if (!item)
        return;
    // Group mode is tested first, so a result item taken during it does not complete the collect
    // screen. Outside it, such an item in stage 1 completes the screen now, or sets
    // m_completionPending while the inventory is open and due to return by itself.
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
    // The diary refresh depends on the item's kind alone: it also runs when completion was put off
    // above or no list was rebuilt.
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

void GameScene::OnScreenEntered(const std::u16string* screenId) {
    if (m_gudget.IsEnabled())
        UpdateGudgetTarget(m_gudget.GetValue(), nullptr);
    // The hover state follows the new screen. The open diary covers it: its buttons stay as the
    // pointer left them, or a press on its close button still on its way would be dropped and the
    // pointer resting there would take no other until it moved.
    if (!DnevnikScene::IsDiaryOpen())
        OnMouseMove(0, 0, 0);
    if (m_minigameNow) {
        // The minigame stays up if an id was given, it names m_minigameScreen and
        // KeepMinigameOnScreen agrees. The null test has to come first because the later tests
        // dereference the pointer.
        const bool stay = screenId && *screenId == m_minigameScreen && KeepMinigameOnScreen(*screenId);
        SetMinigameMode(stay, true);
    }
    m_arrow.Hide(false);
    RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
    ApplyCollectStageToInventory();
    // A hint on the old screen's floor ends; one that leads somewhere follows the player.
    if (m_hintMode == 0)
        StopHint(true);
    ResetIdleSparkle();
    RefreshHintForScreen();
    std::u16string collectScreen;
    GetCollectScreenId(collectScreen, nullptr);
    InterfacePanelScene::ApplyScreenKeyItemsOffset(collectScreen);
}

void GameScene::ApplyCollectStageToInventory() {
    // Stage 0 is tested before group mode and therefore wins when both apply. In later stages
    // group mode just closes the inventory here and makes no call on its lock.
    if (GetScreenStage() == 0) {
        // The paper with the find list shows while the collect screen's list runs.
        InterfacePanelScene::SetInventoryLocked(false, true, false);
        InterfacePanelScene::SetInventoryOpenNow(false);
    } else if (!IsGroupModeActive()) {
        InterfacePanelScene::SetInventoryLocked(true, false, false);
    } else {
        InterfacePanelScene::SetInventoryOpenNow(false);
    }
}

void GameScene::OnScreenChange(const std::u16string*, const std::u16string*, int) {}

void GameScene::OnScreenShown(const std::u16string*) {
    if (m_gudget.IsEnabled()) {
        // A screen change need not bring a mouse movement, so the gadget is sent the pointer
        // position held in the global input state.
        const EInputState& input = GlobalInputState();
        m_gudget.OnMouseMove(input.mouseX, input.mouseY, 0);
    }
    EGame* game = GetGame();
    DnevnikScene::RefreshTasks(game ? &game->GetDialogSystem() : nullptr, &GetLevelEventStore());
}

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
    // Items in m_takenItems count as well as those in the inventory, so the inventory opens even
    // when its own list is still empty. With neither, it stays as it is.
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
    // There may be no current screen, and then no light regions are rebuilt.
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
    // The int pointer is neither read nor written, so a caller that passes one must give its
    // variable a value beforehand.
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
