// The hut's story: screens, dialogues, comics, taken and collected items, the paper group,
// hints and the way on to the camp.
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level07/Level07Names.h"
#include "game/levels/level07/Level07Scene.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "game/scene/TakenItemEntry.h"

using namespace level07;

namespace level07 {

// Gives the ten ids mod_it_00__1 to mod_it_09__1 in that order. The digit is made by adding i to
// the character 0, which works for a single digit only: at i = 10 it would give a colon, so a
// longer list needs another way to build the number.
std::vector<std::u16string> PaperIds() {
    std::vector<std::u16string> ids;
    for (int i = 0; i < 10; ++i)
        ids.push_back(u"mod_it_0" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"__1");
    return ids;
}

} // namespace level07

namespace {

// A null id matches no name, so the scene hooks can pass their pointers on without a test of their
// own.
bool Is(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

bool IsItem(const CScreenItem* item, std::u16string_view id) {
    return item && item->id == id;
}

} // namespace

// ---- Screens ----

void CLevel07_Hizhina::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    // The ambient cue belongs to the room and the cupboard; entering another screen stops it.
    if (Is(screenId, kScrRoom) || Is(screenId, kScrShkaf)) {
        Cue(kCueAmbient);
        m_ambientStarted = true;
    } else {
        StopCue(kCueAmbient, true, -1);
    }
    if (Is(screenId, kScrShkaf))
        Cue(kCueRise);
    // The flag silences one entry at most. It is cleared below on entry to whichever screen comes
    // next, even if that is not the safe.
    if (Is(screenId, kScrSafe) && !m_safeCueSuppressed)
        Cue(kCueRise);
    m_safeCueSuppressed = false;

    // The value 2 asks for the safe's minigame to be set up, and it drops to 1 at once so that the
    // next entry does not set it up again. The return keeps the scenario steps and the ring lock
    // check further down from running on this entry.
    if (Event(u"safe_minigame_started") == 2) {
        SetEvent(u"safe_minigame_started", 1);
        EQelDialogScene::SetDialogMode(1, true);
        SetInteractive(false);
        SetMinigameMode(true, true);
        EMinigameHelpScene::SetButtonsEnabled(true);
        InterfacePanelScene::SetPanelVisible(false, false);
        EMinigameHelpScene::StartHintCharge();
        ShowMinigameHelp();
        return;
    }
    // OnDialogEnd makes this request and then enters the screen again with input off. The request
    // is used up here, where input also comes back on.
    if (m_booksStartRequest == 1) {
        EnterMinigame(true);
        SetEvent(u"shkaf_minigame_is_now", 1);
        InterfacePanelScene::SetPanelVisible(true, false);
        Say(u"id_dlg_books_rules", 1000);
        SetInteractive(true);
        m_booksStartRequest = 0;
        return;
    }
    // With 1 the bookshelf game is under way: the cupboard turns minigame mode on and lets the
    // hint run, while the room turns the mode off and pauses the hint. With 2 the next entry to
    // the room does that once more and puts the event back to 0.
    const int shelf = Event(u"shkaf_minigame_is_now");
    const auto enterRoomFromShelf = [&] {
        EMinigameHelpScene::SetHintPaused(true);
        SetMinigameMode(false, true);
        InterfacePanelScene::SetPanelVisible(true, true);
        InterfacePanelScene::SetButtonsEnabled(true, true);
    };
    if (shelf == 1) {
        if (Is(screenId, kScrShkaf)) {
            SetMinigameMode(true, true);
            InterfacePanelScene::SetPanelVisible(false, false);
            EMinigameHelpScene::SetHintPaused(false);
        } else if (Is(screenId, kScrRoom)) {
            enterRoomFromShelf();
        }
    } else if (shelf == 2 && Is(screenId, kScrRoom)) {
        enterRoomFromShelf();
        SetEvent(u"shkaf_minigame_is_now", 0);
    }

    // A step is set before the screen is entered again and is acted on here. OnComicsEnd sets 2
    // after the first comic and 5 after the second. The cases return, so an entry that serves the
    // scenario skips the first-visit dialogue and the screen set-up below.
    switch (m_scenarioStep) {
    case 1:
        m_stage = kModeComics;
        m_comicsStep = 0;
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(false, true);
        m_scenarioStep = 0;
        return;
    case 2:
        m_stage = kModeRoom;
        SetInteractive(true);
        InterfacePanelScene::SetButtonsEnabled(true, true);
        RestartSnake();
        m_scenarioStep = 0;
        return;
    case 3:
        m_stage = kModeComics;
        m_comicsStep = 1;
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(false, true);
        // Step 4 marks that the second comic is on. OnScreenShown reads it to show the cursor, and
        // OnComicsEnd moves it on to 5.
        m_scenarioStep = 4;
        return;
    case 5:
        m_stage = kModeRoom;
        // Step 6 covers the time in which the key is being taken. While it lasts, OnDialogEnd
        // takes control from the player after a dialogue, and OnCollectAllEnd gives it back and
        // returns the step to 0.
        m_scenarioStep = 6;
        TakeItemById(u"kit_key", false);
        return;
    default:
        break;
    }

    if (Is(screenId, kScrShkaf) && Event(u"first_zoom_to_shkaf") == 0) {
        SetEvent(u"first_zoom_to_shkaf", 1);
        Say(u"id_dlg_first_zoom_to_shkaf", 500);
    }
    // Once the minigame is complete, the contact is clicked by code as the player comes to the
    // safe. The click is made only while safe_state is 0, so a later entry with another state
    // leaves the contact alone.
    if (Is(screenId, kScrSafe) && Event(u"minigame_complete") == 1 && Event(u"safe_state") == 0) {
        ClickContact(u"spr_ani_00__3");
        Cue(kCueSafeDoor);
    }
    if (Is(screenId, kScrPodval)) {
        // Visibility is worked out from the events on each entry to the cellar that gets this far.
        // With take_h2so4 at 0 the first object is shown, and with any other value it is hidden;
        // the second follows take_pipetka in the same way.
        SetObjectParam(ContactObject(u"prog_ani_03__2"), kObjVisible, Event(u"take_h2so4") == 0 ? 1 : 0, 0);
        SetObjectParam(ContactObject(u"prog_ani_05__2"), kObjVisible, Event(u"take_pipetka") == 0 ? 1 : 0, 0);
        if (Event(u"safe_state") == 4) {
            if (CContactObject* safe = FindContactObject(u"cobj_04__2", GetCurrentScreen())) {
                SetObjectParam(safe->object, kObjPlay, 1, 0);
                SetObjectParam(safe->focusObject, kObjPlay, 1, 0);
            }
        }
    }
    // An entry that starts the safe's minigame has returned near the top, so reaching this line in
    // ring lock mode means that the screen changed while the lock was open.
    if (m_stage == kModeRingLock)
        LeaveRingLockByScreenChange();
    if (Is(screenId, kScrPodval))
        InterfacePanelScene::SetPanelVisible(true, true);
    else if (Is(screenId, kScrSafe))
        InterfacePanelScene::SetPanelVisible(true, false);
}

void CLevel07_Hizhina::LeaveRingLockByScreenChange() {
    // The event and the stage are reset before the move. The cellar's own entry then finds
    // kModeRoom and does not call this method again.
    SetEvent(u"safe_minigame_started", 0);
    m_stage = kModeRoom;
    GoToScreen(kScrPodval, -1, nullptr, false, true);
    SetInteractive(true);
    SetMinigameMode(false, true);
    EQelDialogScene::SetDialogMode(0, true);
}

void CLevel07_Hizhina::OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) {
    const bool cellarAndRoom =
        (Is(fromId, kScrPodval) && Is(toId, kScrRoom)) || (Is(fromId, kScrRoom) && Is(toId, kScrPodval));
    // The cue needs both the right pair of screens, in either direction, and a fade of exactly
    // 500. A move with another value, such as the -1 used when leaving the ring lock, stays
    // silent.
    if (cellarAndRoom && fade == 500)
        Cue(kCueRise);
}

void CLevel07_Hizhina::OnScreenShown(const std::u16string* screenId) {
    // OnComicsEnd sets this task to 1 after the first comic. The next screen shown with that value
    // moves it to 2.
    if (Event(u"task_open_korzina") == 1)
        SetEvent(u"task_open_korzina", 2);
    GameScene::OnScreenShown(screenId);
    if (Is(screenId, kScrPodval) && Event(u"first_podval_enter") == 0) {
        Say(u"id_dlg_first_podval_enter");
        SetEvent(u"take_all_items2", 1);
        SetEvent(u"first_podval_enter", 1);
    }
    // The test does not look at the screen or change the event itself, so the contact is clicked
    // at each screen shown for as long as books_complete is 1.
    if (Event(u"books_complete") == 1)
        ClickContact(u"cobj_01");
    if (Is(screenId, kScrPodval))
        InterfacePanelScene::SetPanelVisible(true, true);
    if (m_scenarioStep == 4)
        SetCursorVisible(true, true);
}

void CLevel07_Hizhina::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenItemsCollected(screenId);
    if (screenId == kScrRoom)
        SetEvent(u"take_all_items", 2);
    else if (screenId == kScrPodval)
        SetEvent(u"take_all_items2", 2);
}

bool CLevel07_Hizhina::IsLeaveScreenBlocked(CGameScreen* target) {
    // The base class can block the way first. Beyond that, the cupboard cannot be left while its
    // screen stage is 0, whatever the target is.
    if (GameScene::IsLeaveScreenBlocked(target))
        return true;
    return IsCurrentScreen(kScrShkaf) && GetScreenStage() == 0;
}

void CLevel07_Hizhina::DrawOverScreen(const SpriteHolder& holder) {
    GameScene::DrawOverScreen(holder);
    if (IsCurrentScreen(kScrSafe))
        InterfacePanelScene::RenderBackButton(holder);
}

// ---- Dialogues and comics ----

void CLevel07_Hizhina::OnDialogStart(const std::u16string& dialogId) {
    GameScene::OnDialogStart(dialogId);
    if (dialogId == u"id_dlg_first_zoom_to_shkaf")
        InterfacePanelScene::SetInventoryOpen(false, false, true, 0, -1);
    else if (dialogId == u"id_dlg_take_key")
        SetCursorVisible(true, true);
}

void CLevel07_Hizhina::OnDialogEnd(std::uint32_t time) {
    // The checks below do not ask which dialogue has ended; they go by events and steps alone.
    // Several can apply in one call. OnItemCollected also calls this method directly, with no
    // dialogue, to reach the final hand-over.
    GameScene::OnDialogEnd(time);
    if (m_scenarioStep == 6)
        SetPlayerControl(false);
    if (Event(u"final_dialog") == 1) {
        InterfacePanelScene::SetButtonsEnabled(false, true);
        HandOverToCamp();
    }
    if (Event(u"books_bad_combo") == 1)
        ResetBookshelf();
    // The bookshelf game starts once the frames are filled, the books are not done and no minigame
    // is on. The request is set before EnterAgain so that OnScreenEntered finds it. Input stays
    // off in between.
    if (Event(u"ramki_state") == 2 && Event(u"books_complete") == 0 && !IsMinigameMode()) {
        m_booksStartRequest = 1;
        EnterAgain(500);
        SetInteractive(false);
    }
    // This follows the first look at the cupboard and runs once, because ramki_state_dialog
    // becomes 2 straight away. The two events set here, ramki_state and task_collect_papers at 1,
    // are what GetGroupTaskByEvents reads as a running task.
    if (Event(u"first_zoom_to_shkaf") == 1 && Event(u"ramki_state_dialog") != 2) {
        SetEvent(u"ramki_state_dialog", 2);
        SetEvent(u"ramki_state", 1);
        if (FindContactObject(kCoPaperFrames, GetCurrentScreen())) {
            InterfacePanelScene::StartCollectAllEffect(false);
            StartGroupTask();
        }
        SetInteractive(true);
        SetEvent(u"task_collect_papers", 1);
        std::vector<int> backObjects;
        InterfacePanelScene::GetBackButtonObjects(&backObjects);
        // The back button fades out while the papers are being collected; EndGroupMode brings it
        // back to 255.
        for (int handle : backObjects)
            SetObjectParam(handle, kObjFadeTo, 0, 500);
    }
}

void CLevel07_Hizhina::OnComicsEnd() {
    if (m_stage != kModeComics)
        return;
    // Both branches set the scenario step before entering the screen again, since OnScreenEntered
    // chooses its case by that step. Step 0 leads to 2 and opens the basket task; step 1 leads to
    // 5 and the taking of the key.
    if (m_comicsStep == 0) {
        SetInteractive(false);
        m_scenarioStep = 2;
        EnterAgain(500);
        SetEvent(u"task_open_korzina", 1);
    } else if (m_comicsStep == 1) {
        SetPlayerControl(false);
        m_scenarioStep = 5;
        EnterAgain(500);
        if (CScreenItem* key = FindItemById(u"kit_key", 1, false))
            key->keyForLocked = false;
    }
}

// ---- The paper group ----

// The papers run from the frames' dialogue until the sweep after the group's end moves their
// task on, or the frames are filled.
GameScene::GroupTask CLevel07_Hizhina::GetGroupTaskByEvents() {
    // The end is tested first, so it wins over a task event that is still at 1. For example,
    // ramki_state 2 with task_collect_papers 1 is ended, 1 with 1 is running, and 1 with 0 is
    // none.
    if (Event(u"task_collect_papers") >= 2 || Event(u"ramki_state") >= 2)
        return GroupTask::kEnded;
    return Event(u"ramki_state") == 1 && Event(u"task_collect_papers") == 1 ? GroupTask::kRunning : GroupTask::kNone;
}

// The papers go into the frames over the cupboard.
void CLevel07_Hizhina::StartGroupTask() {
    // The frames are looked up on the root screen, not on the current one. If they are not found,
    // the group mode does not start.
    if (CContactObject* frames = FindContactObject(kCoPaperFrames, GetRootScreen()))
        StartGroupMode(PaperIds(), frames->object, u"kit_00__1", true);
}

void CLevel07_Hizhina::BeginGroupMode() {
    GameScene::BeginGroupMode();
}

void CLevel07_Hizhina::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    InterfacePanelScene::SetInventoryOpenNow(false);
    InterfacePanelScene::StartCollectAllEffect(false);
    // This undoes the fade made by OnDialogEnd when the papers' task began, again over 500.
    std::vector<int> backObjects;
    InterfacePanelScene::GetBackButtonObjects(&backObjects);
    for (int handle : backObjects)
        SetObjectParam(handle, kObjFadeTo, 255, 500);
    std::vector<std::u16string> papers = PaperIds();
    ResetFindList(&papers, false);
    SetScreenFindFilter(nullptr);
}

void CLevel07_Hizhina::OnCollectAllEnd() {
    // This step comes before the base call and the step from 1 to 2 comes after it, so a single
    // sweep does not carry the task from 1 straight to 3. The first sweep gives 2, and a later one
    // gives 3 if take_photos is 1 by then.
    if (Event(u"ramki_state") == 1 && Event(u"take_photos") == 1 && Event(u"task_collect_papers") == 2)
        SetEvent(u"task_collect_papers", 3);
    GameScene::OnCollectAllEnd();
    if (Event(u"ramki_state") == 1 && Event(u"task_collect_papers") == 1)
        SetEvent(u"task_collect_papers", 2);
    // The hand-over waits for the dialogue: final_dialog is only set here, and OnDialogEnd acts on
    // it when the line has been said.
    if (IsCurrentScreen(kScrPodval) && Event(u"see_dnevnik") == 2) {
        Say(u"id_dlg_take_all_do_all");
        SetEvent(u"final_dialog", 1);
    }
    // The inventory is opened for the key only if the key is found, has no entry among the taken
    // items and the inventory is not open already.
    if (IsCurrentScreen(kScrRoom)) {
        CScreenItem* key = FindItemById(u"kit_key", 1, false);
        if (key && !FindTakenEntry(key) && !InterfacePanelScene::IsInventoryOpen())
            InterfacePanelScene::SetInventoryOpen(true, false, true, 500, -1);
    }
    if (m_scenarioStep == 6) {
        m_scenarioStep = 0;
        SetPlayerControl(true);
    }
}

// ---- Items ----

void CLevel07_Hizhina::PlayTakeSound(CScreenItem* item) {
    GameScene::PlayTakeSound(item);
    if (IsItem(item, u"kit_01__2"))
        SetObjectParam(ContactObject(u"spr_ani_03__2"), kObjPlay, 1, 1);
}

void CLevel07_Hizhina::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (!item)
        return;
    // This is read before the diary branch below can change see_dnevnik, and it serves only the
    // objects of the find list. The inventory items test the events afresh further down.
    const bool chestDone = Event(u"sunduk_state") == 2 && Event(u"see_dnevnik") != 0;
    // For a found object only the last one matters. If the chest is not finished, say_not_doall is
    // raised once; if it is, the final hand-over starts. The return keeps objects out of the item
    // rules below.
    if (item->kind == CScreenItem::kKindObject) {
        if (!IsAllItemsCollected())
            return;
        if (!chestDone && Event(u"say_not_doall") == 0)
            SetEvent(u"say_not_doall", 1);
        if (chestDone && Event(u"final_dialog") == 0) {
            SetEvent(u"final_dialog", 1);
            // No dialogue is needed at this point, so its end is called directly. With
            // final_dialog at 1 it hands over to the camp.
            OnDialogEnd(m_frameTime);
        }
        return;
    }
    if (item->id == u"kit_dnevnik") {
        ClickContact(u"cobj_06__2");
        SetEvent(u"see_dnevnik", 2);
        if (rebuildFindList) {
            InterfacePanelScene::SetDiaryGlow(false);
            InterfacePanelScene::SetDiarySparkle(false);
        }
    }
    // Collecting another item also counts the diary as dealt with, moving it from 1 to 2, but only
    // while there are still objects to find.
    if (Event(u"see_dnevnik") == 1 && !IsAllItemsCollected())
        SetEvent(u"see_dnevnik", 2);
    // The first pass sets final_dialog and goes through OnDialogEnd. If the event is already set,
    // the hand-over is called on its own, without the other checks of that method.
    if (Event(u"sunduk_state") == 2 && Event(u"see_dnevnik") != 0) {
        if (Event(u"final_dialog") == 0) {
            SetEvent(u"final_dialog", 1);
            OnDialogEnd(m_frameTime);
        } else {
            HandOverToCamp();
        }
    }
    if (item->id == u"kit_00__2") {
        if (CScreenItem* paper = FindItemById(u"it_06__2", 0, false))
            paper->takeRegion.height = 92;
    }
    // Whichever of the two items is collected second brings the player back to the cellar.
    // exit_from_safe keeps this from happening again.
    if (Event(u"take_h2so4") == 1 && Event(u"take_pipetka") == 1 && Event(u"exit_from_safe") == 0) {
        SetEvent(u"exit_from_safe", 1);
        GoToScreen(kScrPodval, 500, nullptr, false, true);
    }
}

int CLevel07_Hizhina::OnTakenItemFlight(TakenItemEntry* entry) {
    if (!entry || !IsItem(entry->item, u"kit_dnevnik"))
        return GameScene::OnTakenItemFlight(entry);
    // The diary's flight is held while its viewer is open. Step 0 opens the viewer and goes to 1;
    // step 2 puts the entry into its flight stage and goes to 3. At 1 and 3 nothing is changed,
    // and 1 is returned all the same.
    if (m_diaryItemStep == 0) {
        SetEvent(u"first_sunduk_enter", 1);
        m_stage = kModeViewer;
        m_viewer.Open();
        SetEvent(u"see_dnevnik", 1);
        EQelDialogScene::SetDialogMode(2, true);
        SetInteractive(false);
        Say(u"id_dlg_empty");
        EQelDialogScene::SetPromptColors(0xFFFFFFFFu, true, 0xFF000000u);
        EQelDialogScene::SetPromptPosition(429.0f, 612.0f);
        SetParticleParam(GetItemParticlesId(), kPartStop, 0, 0);
        m_diaryItemStep = 1;
    } else if (m_diaryItemStep == 2) {
        entry->stage = TakenItemEntry::kStageFlight;
        entry->stageStart = -1;
        m_diaryItemStep = 3;
    }
    return 1;
}

bool CLevel07_Hizhina::ShowNeedItemFeedback(const std::u16string* contactId) {
    static constexpr const char16_t* kBooks[] = {u"cobj_01__1", u"cobj_02__1", u"cobj_03__1", u"cobj_04__1",
                                                 u"cobj_05__1"};
    // The five books get no feedback about a needed item; every other contact, and a null id, goes
    // to the base class.
    for (const char16_t* book : kBooks) {
        if (Is(contactId, book))
            return false;
    }
    return GameScene::ShowNeedItemFeedback(contactId);
}

// ---- Hints ----

namespace {
constexpr int kHintShown = 2;
} // namespace

int CLevel07_Hizhina::ShowLevelHint(CScreenItem* item) {
    const PointF back = InterfacePanelScene::GetBackButtonHintPoint();
    const auto hint = [&](int mode, std::vector<PointF> points) {
        ShowHint(mode, points);
        return kHintShown;
    };
    // Gives the place of the item's inventory slot. With no item, or one that has no slot, the
    // point stays at 512, 384.
    const auto slotOf = [&](CScreenItem* held) {
        int x = 512;
        int y = 384;
        const int slot = held ? InterfacePanelScene::FindItemSlot(held, 0, true) : -1;
        if (slot != -1)
            InterfacePanelScene::GetSlotPositionInt(0, true, slot, x, y);
        return PointF{static_cast<float>(x), static_cast<float>(y)};
    };
    const int books = Event(u"books_complete");
    const int basket = Event(u"korzina_state");
    // The tests run from top to bottom and the first hint shown ends the method, so their order is
    // part of the logic. Here the basket comes first: at korzina_state 0 the hint points to 971,
    // 491, and otherwise to 625, 252.
    if (!item && books < 3 && IsCurrentScreen(kScrRoom))
        return hint(0, {basket == 0 ? PointF{971, 491} : PointF{625, 252}});
    if (!item && !IsGroupModeActive() && basket == 0) {
        if (IsCurrentScreen(kScrRoom))
            return hint(0, {{971, 491}});
        if (IsCurrentScreen(kScrShkaf))
            return hint(6, {back});
    }
    // Only the line is spoken. There is no return, and as no later test matches this item the
    // result is 0, not kHintShown.
    if (IsItem(item, u"kit_02__2") && Event(u"take_verevka_and_kruk") == 0) {
        Say(u"id_dlg_cannot_use_now");
    }
    if (IsItem(item, u"kit_01") && IsCurrentScreen(kScrShkaf))
        return hint(6, {back});
    if (!item && m_stage == kModeRoom && Event(u"first_enter_safe") == 0 && books == 3) {
        if (IsCurrentScreen(kScrPodval))
            return hint(0, {{775, 247}});
        if (IsCurrentScreen(kScrRoom))
            return hint(6, {{78, 356}});
    }
    if (IsItem(item, u"kit_00") && m_stage == kModeRoom && IsCurrentScreen(kScrPodval) &&
        Event(u"mashinka_state") == 0) {
        ShowWrongUseDialog();
    }
    // Mode 7 takes two points, the item's slot and the way towards its use: the back button in the
    // safe, a fixed spot in the cellar. The room uses mode 2 with its own target, and other
    // screens give no hint.
    if (IsItem(item, u"kit_04__2")) {
        if (IsCurrentScreen(kScrSafe))
            return hint(7, {slotOf(item), back});
        if (IsCurrentScreen(kScrPodval))
            return hint(7, {slotOf(item), {196, 104}});
        if (IsCurrentScreen(kScrRoom))
            return hint(2, {slotOf(item), {967, 531}});
    }
    if ((IsItem(item, u"kit_00") || IsItem(item, u"kit_02")) && books != 3) {
        Say(u"id_dlg_cannot_use_now");
    }
    return 0;
}

int CLevel07_Hizhina::ShowLevelItemHint(CScreenItem* item) {
    const PointF back = InterfacePanelScene::GetBackButtonHintPoint();
    const auto hint = [&](int mode, PointF point) {
        ShowHint(mode, {point});
        return kHintShown;
    };
    // The key has a hint on every screen: the back button in the cupboard, and 966, 540 everywhere
    // else. The items below need a particular screen, and without it the result is 0.
    if (IsItem(item, u"kit_key"))
        return IsCurrentScreen(kScrShkaf) ? hint(6, back) : hint(0, {966, 540});
    if ((IsItem(item, u"kit_00__3") || IsItem(item, u"kit_01__3")) && IsCurrentScreen(kScrPodval))
        return hint(6, {775, 247});
    if ((IsItem(item, u"kit_00") || IsItem(item, u"kit_02")) && IsCurrentScreen(kScrShkaf))
        return hint(6, back);
    if (IsItem(item, u"kit_02") && IsCurrentScreen(kScrRoom) && Event(u"drova_state") == 1)
        return hint(0, {368, 445});
    return 0;
}
