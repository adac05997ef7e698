// The hut's progression: the first-entry dialogues, the find lists' completion, the flashlight
// and the cellars, the glue collection and the hand-over to the bar.
#include "engine/core/GameCodes.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"

using namespace level13;

namespace {

bool IsItem(const CScreenItem* item, std::u16string_view id) {
    return item && item->id == id;
}

} // namespace

// Runs once: the event leaves 0 before the dialogue is asked for. OnScreenItemsCollected later
// moves it from 1 to 2.
void CLevel13_HizhinaReturn::StartIntro() {
    if (Event(u"take_all_items") != 0)
        return;
    SetEvent(u"take_all_items", 1);
    Say(u"id_dlg_intro");
}

// ---- Screens ----

void CLevel13_HizhinaReturn::OnScreenEntered(const std::u16string* screenId) {
    const std::u16string entered = screenId ? *screenId : std::u16string();
    if (entered == kScrShkaf && Event(u"first_zoom_to_shkaf") == 0) {
        SetEvent(u"first_zoom_to_shkaf", 1);
        Say(u"id_dlg_first_shkaf");
    }
    // The cellar key's arrival sets 2. The state then goes 2, 3, 4 within this one call: taken
    // items are cleared before the base class enters the screen, and the find list is rebuilt
    // after it.
    if (Event(u"podval_enter_state") == 2) {
        ClearTakenItems();
        SetEvent(u"podval_enter_state", 3);
    }
    // Set by the cache key's arrival, which changes to the current screen again so that this check
    // runs and hands over to the bar scene.
    if (Event(u"level_state") == 200) {
        ClearTakenItems();
        level_family::GoOn(kSceneLevel12BarReturn, 0);
    }
    GameScene::OnScreenEntered(screenId);
    PlayScreenAmbience(entered);
    if (Event(u"podval_enter_state") == 3) {
        RebuildFindList(true);
        RebuildFindList(true);
        std::u16string collectScreen;
        GetCollectScreenId(collectScreen, GetCurrentScreenId());
        MarkScreenKeyItems(collectScreen);
        SetEvent(u"podval_enter_state", 4);
    }
    // Comes after the state changes above, because the light depends on podval_enter_state.
    PlaceFlashlightLight(entered);
    if (entered == kScrRoom) {
        EnableChangeScreenArrow();
        RefreshChangeScreenArrows(GetCurrentScreenId(), false, true);
    }
}

void CLevel13_HizhinaReturn::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    // The first cellar's counterpart of StartIntro, with its own event going 0, 1, 2. It waits for
    // the screen to be shown, not merely entered.
    if (screenId && *screenId == kScrPodval1 && Event(u"take_all_items2") == 0) {
        SetEvent(u"take_all_items2", 1);
        Say(u"id_dlg_first_podval1");
    }
}

void CLevel13_HizhinaReturn::OnScreenItemsCollected(std::u16string screenId) {
    std::u16string collectScreen;
    // The comparison uses the screen that collects the items, which may differ from the one
    // reported. An event moves to 2 only from 1, so a completion reported before the opening
    // dialogue has no effect.
    GetCollectScreenId(collectScreen, &screenId);
    if (collectScreen == kScrRoom && Event(u"take_all_items") == 1)
        SetEvent(u"take_all_items", 2);
    else if (collectScreen == kScrPodval1 && Event(u"take_all_items2") == 1)
        SetEvent(u"take_all_items2", 2);
}

// Only the cellars keep the player in during the glue collection: their pieces are to be found
// there. The screen being left is the current one (the game scene passes the target).
bool CLevel13_HizhinaReturn::IsLeaveScreenBlocked(CGameScreen*) {
    return (IsCurrentScreen(kScrPodval1) || IsCurrentScreen(kScrPodval2)) && IsGroupModeActive();
}

// ---- Dialogues ----

void CLevel13_HizhinaReturn::OnDialogStart(const std::u16string& dialogId) {
    GameScene::OnDialogStart(dialogId);
    // Remembers that the player has been told about the cellar; OnItemCollected needs this before
    // it brings up the flashlight task.
    if (dialogId == u"id_dlg_podval" && Event(u"click_to_podval") == 0)
        SetEvent(u"click_to_podval", 1);
}

void CLevel13_HizhinaReturn::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    if (Event(u"start_collect_glue") == 1 && Event(u"level_state") == 0) {
        // Moved to 2 before the start, so the end of a later dialogue can't begin the collection
        // again. Loading also relies on the 2 when it checks a saved pending start.
        SetEvent(u"start_collect_glue", 2);
        StartGlueCollection();
    }
}

// ---- Items ----

void CLevel13_HizhinaReturn::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (IsItem(item, kItemFlashlight))
        SetShown(u"cobj_05", false);
    if (IsItem(item, u"kit_00__1"))
        SetShown(u"cobj_06", false);
    // The task comes up here only if the cellar dialogue has started and the task is still at 0. A
    // flashlight found earlier leaves it untouched.
    if (IsItem(item, kItemFlashlight) && Event(u"click_to_podval") == 1 && Event(u"task_find_fonarik_showup") == 0)
        SetEvent(u"task_find_fonarik_showup", 1);
}

// A use that no contact object took: an empty hand moves the flashlight task on, the flashlight
// itself completes it.
void CLevel13_HizhinaReturn::OnUseNotMatched(const std::u16string* contactId, const std::u16string* itemId) {
    GameScene::OnUseNotMatched(contactId, itemId);
    if (!itemId)
        return;
    const int task = Event(u"task_find_fonarik_showup");
    // An empty hand moves the task from 1 to 2 and does nothing at other values. The flashlight
    // goes straight to 5 from any other value, so 0 becomes 5 without passing 1 or 2.
    if (task == 1 && *itemId == GameScene::kNoneId)
        SetEvent(u"task_find_fonarik_showup", 2);
    else if (task != 5 && *itemId == kItemFlashlight)
        SetEvent(u"task_find_fonarik_showup", 5);
}

void CLevel13_HizhinaReturn::UseOnCellarEntrance(std::u16string_view contact) {
    if (contact != kCellarEntrance)
        return;
    // Completes the task if the flashlight was used while the cellar was still closed to the
    // player, at state 0. The check below is separate and reads the state afresh; at 1 a use leads
    // down.
    if (GetUsedItemId() == kItemFlashlight && Event(u"task_find_fonarik_showup") != 5 &&
        Event(u"podval_enter_state") == 0)
        SetEvent(u"task_find_fonarik_showup", 5);
    if (Event(u"podval_enter_state") == 1) {
        Cue(kCueFlashlight);
        ChangeScreenTo(std::u16string(kScrPodval1), 500, false, true);
    }
}

// Returns 1 for the two keys, whose arrival is handled entirely here; other items go on to
// HookMinusOne.
int CLevel13_HizhinaReturn::OnTakenItemArrived(CScreenItem* item) {
    if (IsItem(item, kItemCellarKey)) {
        // Its arrival opens the second cellar: the key is spent there and never reaches the
        // inventory, so a save must not hold it as still on its way.
        item->state = CScreenItem::kStateCollected;
        item->enabled = false;
        // Both events are set before the screen change, since OnScreenEntered reads
        // podval_enter_state and expects the 2.
        SetEvent(u"podval_state", 1);
        SetEvent(u"podval_enter_state", 2);
        ChangeScreenTo(std::u16string(kScrPodval2), 500, true, false);
        SetShown(kCellarEntrance, false);
        return 1;
    }
    if (IsItem(item, kItemCacheKey)) {
        // Set before the change for the same reason. The target is the current screen: the change
        // is made for the sake of OnScreenEntered, which ends the level at 200.
        SetEvent(u"level_state", 200);
        ChangeScreenTo(CurrentScreenId(), 500, true, false);
        return 1;
    }
    return HookMinusOne(item);
}

// ---- The glue ----

void CLevel13_HizhinaReturn::StartGlueCollection() {
    // The group can't begin with the inventory open. It is told to close, 0 marks the start as
    // pending, and OnInventorySlideEnd begins the group once the strip is shut. The pending mark
    // is saved with the level.
    if (IsInventoryOpen()) {
        SetInventoryOpen(false, false, true, 0, -1);
        m_pendingGlueStart = 0;
        return;
    }
    BeginGlueGroup();
}

void CLevel13_HizhinaReturn::OnInventorySlideEnd(bool inventoryOpen) {
    GameScene::OnInventorySlideEnd(inventoryOpen);
    // A slide that ends open leaves the start pending. After the start the mark returns to -1, so
    // later closings do nothing.
    if (m_pendingGlueStart == 0 && !inventoryOpen) {
        BeginGlueGroup();
        m_pendingGlueStart = -1;
    }
}

void CLevel13_HizhinaReturn::BeginGlueGroup() {
    StartCollectAllEffect(false);
    StartGroupTask();
    // From here GetGroupTaskByEvents reports the task as running, and the 1 in glue_taked_state
    // lets OnCollectAllEnd finish the opening effect.
    SetEvent(u"level_state", 1);
    SetEvent(u"glue_taked_state", 1);
}

void CLevel13_HizhinaReturn::OnCollectAllEnd() {
    GameScene::OnCollectAllEnd();
    if (IsCurrentScreen(kScrRoom) && Event(u"glue_taked_state") == 1) {
        // The arrows are refreshed once, when the effect ends in the room; moving the state to 2
        // prevents a repeat.
        RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
        SetEvent(u"glue_taked_state", 2);
    }
}

// The glue's pieces run from the glue's start until the group's end moves the level on.
GameScene::GroupTask CLevel13_HizhinaReturn::GetGroupTaskByEvents() {
    const int state = Event(u"level_state");
    // Any later stage counts as ended too, including the 200 set by the cache key.
    if (state >= 2)
        return GroupTask::kEnded;
    return state == 1 ? GroupTask::kRunning : GroupTask::kNone;
}

void CLevel13_HizhinaReturn::StartGroupTask() {
    StartGlueGroup(GluePieceIds());
}

void CLevel13_HizhinaReturn::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    SetInventoryOpenNow(false);
    SetScreenFindFilter(nullptr);
    // Closes the collection: the group task now reads as ended, and OnDialogEnd, which wants 0,
    // can't start it again.
    SetEvent(u"level_state", 2);
}
