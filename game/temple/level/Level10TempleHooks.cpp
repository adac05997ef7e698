/*
 * Steers the level between rooms, minigames, comics and the closing title. Most of the control
 * runs through stored event values, m_stage, m_pendingRoomStep and m_screenEntryCommand: OnEvent
 * records what finished and asks for a screen change, OnScreenEntered acts on the record as the
 * next room comes in, and OnScreenShown starts what must wait until the room is visible. A
 * launcher is reached through that entry hook, so the step or event value has to be in place
 * before the entry runs. The menu hooks read m_stage to decide what the player may do meanwhile.
 */
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/data/Log.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/temple/level/Level10Temple.h"
#include "game/temple/minigames/MinigameProtocol.h"

namespace {

// Cues are started and stopped by their text, and each of these is used in more than one place, so
// a shared constant keeps the uses matched.
constexpr const char16_t* kCueWalk = u"зеленая комната - хождения по храму героини";
constexpr const char16_t* kCueFifthRoomFire = u"5-я комната - огонь горит";
constexpr const char16_t* kCueSpheresHum = u"красная комната - гул сфер";
constexpr const char16_t* kCueLiftHum = u"зеленая комната - гул от рабочего лифта";
constexpr const char16_t* kCueVats = u"зеленая комната - горят чаны с зеленым огнем";

// The direction counts: a change from one room to another and the way back are two entries.
struct ScreenPair {
    const char16_t* from;
    const char16_t* to;
};
// Neighbouring rooms: the heroine is heard walking between them.
constexpr ScreenPair kWalkedChanges[] = {{u"id_room", u"id_room2"},  {u"id_room2", u"id_room"},
                                         {u"id_room2", u"id_room3"}, {u"id_room3", u"id_room2"},
                                         {u"id_room3", u"id_room4"}, {u"id_room4", u"id_room3"}};

// Indexed by mode - kModeBlue, so the order must follow the mode constants: kModeBlue itself gives
// 0, "blue".
constexpr const char* kMinigameNames[] = {"blue", "green", "red", "spiders", "last"};

} // namespace

// ---- Interaction and menus ----

bool CLevel10_Temple::AllowInteraction(bool cursorVisible) {
    // A statuette in the hand keeps interaction open even with the cursor hidden, so that the drag
    // can still be carried on and ended.
    return m_draggedStatuette != -1 ? true : cursorVisible;
}

bool CLevel10_Temple::CanShowPauseMenu() {
    return m_stage != kModeClosingTitle;
}

bool CLevel10_Temple::CanOpenInGameMenu(bool interactionAllowed) {
    // The closing title ends the game: no save, timed or at a session's end, may catch it.
    if (m_stage == kModeClosingTitle)
        return false;
    // The range test relies on the five minigame modes being consecutive, from kModeBlue to
    // kModeLast. A mode added between them would count as a minigame here and in SkipMinigame.
    const bool minigameShown = (m_stage >= kModeBlue && m_stage <= kModeLast) || EMinigameHelpScene::IsFullyShown();
    // A minigame or a fully shown help panel opens the menu whatever the caller passed in, but a
    // running dialog hands the decision back to interactionAllowed.
    if (minigameShown && !EQelDialogScene::IsDialogRunning())
        return true;
    return interactionAllowed;
}

bool CLevel10_Temple::HoldsPointerInSavedSequence() {
    return IsSarcophagusOpening();
}

void CLevel10_Temple::OnInGameMenuToggle(bool opened) {
    // The drag is cancelled at the present pointer position before the base class handles the
    // opening, so the menu does not come up with a statuette still in the hand.
    if (opened && m_draggedStatuette != -1) {
        const EInputState& input = GlobalInputState();
        CancelStatuetteDrag(input.mouseX, input.mouseY, 0);
    }
    GameScene::OnInGameMenuToggle(opened);
}

// The base panel handles the skip first. Then a running minigame is told by message, while in the
// fifth room the statuette puzzle, which has no minigame scene, is solved directly. That second
// path needs room5_ingame_now at 1 and m_sarcophagusState still at -1, so a sarcophagus already in
// progress is not started again.
int CLevel10_Temple::SkipMinigame(float amount) {
    EMinigameHelpScene::SkipMinigame(amount);
    if (m_stage >= kModeBlue && m_stage <= kModeLast) {
        if (EAbstractScene* minigame = GetMinigameForMode(m_stage))
            minigame->OnMessage(kMinigameSkip, 0);
    } else if (m_sarcophagusState == -1 && Event(u"room5_ingame_now") == 1) {
        SolveStatuettePuzzle();
    }
    return 1;
}

void CLevel10_Temple::ShowMinigameHelp() {
    struct ModeHelp {
        int mode;
        const char16_t* dialog;
    };
    constexpr ModeHelp kHelps[] = {{kModeBlue, u"id_dlg_minigame_blue_help"},
                                   {kModeGreen, u"id_dlg_minigame_green_help"},
                                   {kModeRed, u"id_dlg_minigame_red_help"},
                                   {kModeLast, u"id_dlg_minigame_last_help"},
                                   {kModeSpiders, u"id_dlg_minigame_spiders_help"}};
    // The running minigame wins over the room: the fifth room's help is reached only when m_stage
    // matches none of the table's modes.
    for (const ModeHelp& help : kHelps) {
        if (help.mode == m_stage) {
            Say(help.dialog);
            return;
        }
    }
    if (IsCurrentScreen(u"id_room5"))
        Say(u"id_dlg_room5_first_help");
}

// ---- Events ----

bool CLevel10_Temple::OnEvent(void* sender, event_system::CEvent* event) {
    // The lambdas and comparisons below read the event, so a null one goes straight to the base
    // class.
    if (!event)
        return GameScene::OnEvent(sender, event);
    const int code = event->m_type;
    // The sender arrives as an untyped pointer and is compared with the publisher part of each
    // object. The parameter type makes that conversion before the cast to void, which matters if
    // the publisher is not the object's first base. A null publisher never matches, so a missing
    // minigame needs no check of its own.
    auto from = [sender](event_system::CEventPublisher* publisher) {
        return publisher && sender == static_cast<void*>(publisher);
    };
    auto fromMinigame = [&](int number) { return from(GetMinigame(number)); };

    if (from(&m_autoSave) && code == CAutoSaveHelper::kEventSave) {
        SaveNow();
        return true;
    }
    if (from(&m_finalTitle) && code == CFirstTitle::kEventFinished) {
        EndGame();
        return true;
    }
    // Finished minigames 1 to 4 follow one pattern: mark the event 2, store the step back, then
    // change the screen. The step must be stored before the change, because RunPendingRoomStep
    // reads it when the room is entered.
    if (fromMinigame(1) && code == kMinigameFinished) {
        SetEvent(u"minigame_blue", 2);
        m_pendingRoomStep = kStepBackFromBlue;
        ChangeScreenTimed(u"id_room");
        return true;
    }
    if (from(&m_tweener) && code == data_tween::CDataTweener::kEventAllDone) {
        // The scale is put back to 1 after every finished tween, whatever the flash mode. Only
        // mode 2 goes on to play the crystal and move the story to level_state 13.
        for (std::size_t i = 0; i < 2; ++i)
            SetObjectParamF(m_electricToSheet[i], kObjScale, 1.0f, 1.0f);
        if (m_electricFlashMode == 2) {
            SetObjectParam(m_portalCrystalAni, kObjPlay, 0, 1);
            SetObjectParam(m_portalCrystalAni, kObjHoldLastFrame, 1, 0);
            StopCue(u"зеленая комната - поднялась задвижка");
            StopCue(u"зеленая комната - вставили жука скарабея в паз");
            StopCue(u"зеленая комната - вставили древнюю табличку");
            SetEvent(u"level_state", 13);
        }
        return true;
    }
    if (fromMinigame(2) && code == kMinigameFinished) {
        SetEvent(u"minigame_green", 2);
        m_pendingRoomStep = kStepBackFromGreen;
        ChangeScreenTimed(u"id_room3");
        return true;
    }
    if (fromMinigame(3) && code == kMinigameFinished) {
        SetEvent(u"minigame_red", 2);
        m_pendingRoomStep = kStepBackFromRed;
        ChangeScreenTimed(u"id_room4");
        // Input is taken away already here, not only in the room: kStepBackFromRed goes straight
        // on with a cut-scene.
        SetInteractive(false);
        SetCursorVisible(false, true);
        return true;
    }
    if (fromMinigame(4) && code == kMinigameFinished) {
        SetEvent(u"minigame_spiders", 2);
        m_pendingRoomStep = kStepBackFromSpiders;
        ChangeScreenTimed(u"id_room3");
        return true;
    }
    if (fromMinigame(5) && code == kLastMinigameSolved) {
        SetEvent(u"minigame_last", 2);
        // No pending step is stored for the last minigame. The value 5 does that work: on entering
        // id_room, OnScreenEntered sees it and starts the finish comics.
        SetEvent(u"portal_platform_state", 5);
        ChangeScreenTimed(u"id_room");
        return true;
    }
    if (fromMinigame(5) && code == kMinigameCoverClosed) {
        // The pointer needs no check, since fromMinigame(5) has just matched the sender against
        // this same non-null minigame.
        GetMinigame(5)->OnMessage(kMinigameStart, 0);
        return GameScene::OnEvent(sender, event);
    }
    // This undoes what StartLastMinigameBoards set up: the cursor and the panel's buttons come
    // back, and the hint begins to charge only now, so the briefing does not count towards it.
    if (fromMinigame(5) && code == kMinigameBriefingGone) {
        ShowMinigameHelp();
        SetEvent(u"dlg_first_say_in_last_minigame", 1);
        SetCursorVisible(true, true);
        SetCursorVisible(true, true);
        EMinigameHelpScene::SetButtonsEnabled(true);
        EMinigameHelpScene::StartHintCharge();
        return GameScene::OnEvent(sender, event);
    }
    return GameScene::OnEvent(sender, event);
}

bool CLevel10_Temple::SaveNow() {
    return SaveGame(nullptr, 0);
}

// The progress of the whole game goes: the stores, both diaries and the profile's save; then the
// main menu, told that the game has been finished.
void CLevel10_Temple::EndGame() {
    EGame* game = GetGame();
    // The event store is cleared even without a game object; the diaries, the save and the scene
    // change need one and are skipped.
    if (game)
        game->Command(kCmdResetEvents, 0);
    GetEventStore().ResetEvents();
    if (!game)
        return;
    game->Command(kCmdResetDiaryBooks, 0);
    game->Command(kCmdDeleteCurrentSave, 0);
    game->Command(kCmdGoToScene, kSceneMainMenu);
    game->Command(kCmdSetMainMenuFlag, 1);
}

// ---- Launchers ----

bool CLevel10_Temple::EnterMinigameMode(int mode, const char16_t* helpDialog) {
    // Expects a mode from kModeBlue to kModeLast, since the warning indexes kMinigameNames with
    // it. If the scene is missing, m_stage goes back to kModeRoom and false tells the launcher not
    // to prepare a minigame that is not there.
    if (!GetMinigameForMode(mode)) {
        engine::LogWarning("temple: the %s minigame is missing; the room stays", kMinigameNames[mode - kModeBlue]);
        m_stage = kModeRoom;
        return false;
    }
    m_stage = mode;
    EnterMinigame(true);
    if (helpDialog)
        Say(helpDialog);
    return true;
}

bool CLevel10_Temple::StartBlueMinigame() {
    // The missing case is taken first so that interaction is not switched off for a minigame that
    // never opens. EnterMinigameMode then only logs and restores the room mode.
    if (!GetMinigameForMode(kModeBlue))
        return EnterMinigameMode(kModeBlue, nullptr);
    SetInteractive(false);
    return EnterMinigameMode(kModeBlue, u"id_dlg_minigame_blue_help");
}

bool CLevel10_Temple::StartGreenMinigame() {
    return EnterMinigameMode(kModeGreen, u"id_dlg_minigame_green_help");
}

bool CLevel10_Temple::StartRedMinigame() {
    return EnterMinigameMode(kModeRed, u"id_dlg_minigame_red_help");
}

bool CLevel10_Temple::StartSpidersMinigame() {
    return EnterMinigameMode(kModeSpiders, u"id_dlg_minigame_spiders_help");
}

bool CLevel10_Temple::StartLastMinigame() {
    // The silence, the idle panel and the hidden cursor are applied only after a successful entry;
    // after a failure the room would be left without its cues and cursor.
    if (!EnterMinigameMode(kModeLast, nullptr))
        return false;
    StartLastMinigameBoards();
    return true;
}

// The last minigame starts silent, its panel idle, with its own opening.
void CLevel10_Temple::StartLastMinigameBoards() {
    EMinigameHelpScene::ResetHint();
    GetLevelCues().StopAllPlaying(false);
    EMinigameHelpScene::SetButtonsEnabled(false);
    SetCursorVisible(false, true);
    if (EAbstractScene* minigame = GetMinigameForMode(kModeLast))
        minigame->OnMessage(kMinigameStart, 0);
}

// ---- Screens ----

void CLevel10_Temple::OnScreenEntered(const std::u16string* screenId) {
    // The key item was parked in the taken list by OnTakenItemArrived, which re-enters the same
    // screen. The list is emptied here, before the base class handles the entry.
    if (m_screenEntryCommand == kEntryKeyItemArrived)
        ClearTakenItems();
    GameScene::OnScreenEntered(screenId);
    if (!screenId)
        return;
    const std::u16string& screen = *screenId;
    // The last minigame begins by stopping the cues, so an entry during it must not bring the
    // portal's sounds back.
    if (m_stage != kModeLast)
        PlayPortalCues(screen);
    // The flag mutes the walk and fire cues for one entry only and is cleared right after, so the
    // next visit sounds as usual.
    if (!m_sarcophagusOpened) {
        if (screen == u"id_room5") {
            Cue(kCueWalk);
            Cue(kCueFifthRoomFire);
        } else {
            StopCue(kCueFifthRoomFire);
        }
    }
    m_sarcophagusOpened = false;
    PlayRoomHums(screen);
    // The ending asked for by the developer's Ctrl+click comes first here too: the fifth room's
    // entry would end the hook and leave the command to some later room.
    if (screen == u"id_room5" && m_screenEntryCommand != kEntryClosingTitle) {
        StopCue(kCueSpheresHum);
        EnterFifthRoom();
        // A restore shows the room at once: no fade-in ends to hand the opened sarcophagus over.
        if (IsRestoringSave())
            FinishSarcophagusFadeIn();
        return;
    }
    CheckFifthRoomExit();
    if (m_screenEntryCommand == kEntryClosingTitle) {
        StartClosingTitle();
        return;
    }
    // From here the checks run in order of priority, and the first that claims the entry ends the
    // hook: last minigame, finish comics, pending step, then the ordinary comics steps.
    if (Event(u"portal_platform_state") == kPortalLastMinigame) {
        m_portalDistortion.Stop(true);
        // The state leaves the launch value before the minigame opens. Solving it makes OnEvent
        // write 5, which the next check picks up on the following entry.
        SetEvent(u"portal_platform_state", 4);
        StartLastMinigame();
        return;
    }
    if (Event(u"portal_platform_state") == 5) {
        StartFinishComics();
        return;
    }
    if (RunPendingRoomStep())
        return;
    RunComicsEntrySteps(screen);
}

void CLevel10_Temple::PlayPortalCues(const std::u16string& screen) {
    const bool red = Event(u"portal_red_lock") == 3;
    const bool green = Event(u"portal_green_lock") == 3;
    const bool inPortalRoom = screen == u"id_room";
    // A cue is touched only once its lock stands at 3: then it starts in id_room and stops
    // elsewhere. With red at 3 and green at 2, only the small ring's cue follows the room, and the
    // vortex cue, which needs both, is left alone.
    auto follow = [&](bool running, const char16_t* cue) {
        if (!running)
            return;
        if (inPortalRoom)
            Cue(cue);
        else
            StopCue(cue);
    };
    follow(red, u"синяя комната2 - вращение малого кольца");
    follow(green, u"синяя комната2 - вращение большого кольца");
    follow(red && green, u"синяя комната2 - в портале появляется вихрь");
}

// Each early return leaves the later cues as they are. Room 4 starts the sphere hum without
// touching the lift or vat cues, and room 5 changes nothing here. Room 3 with green_lift_state at
// 1 drops the sphere hum and starts the lift's; with another value it falls through and stops both
// the lift and the vat cues.
void CLevel10_Temple::PlayRoomHums(const std::u16string& screen) {
    if (screen == u"id_room4") {
        Cue(kCueSpheresHum);
        return;
    }
    if (screen == u"id_room5")
        return;
    StopCue(kCueSpheresHum, true);
    if (screen == u"id_room3" && Event(u"green_lift_state") == 1) {
        Cue(kCueLiftHum);
        return;
    }
    StopCue(kCueLiftHum, true);
    if (screen == u"id_room2")
        Cue(kCueVats, 0, true);
    else
        StopCue(kCueVats, true);
}

// True when the step ends the entry hook.
bool CLevel10_Temple::RunPendingRoomStep() {
    // The step is cleared so that the next entry does not repeat it, and the mode returns to the
    // room before LeaveMinigame runs.
    auto backToRoom = [this] {
        m_pendingRoomStep = kStepNone;
        m_stage = kModeRoom;
    };
    switch (m_pendingRoomStep) {
    case kStepOpenBlue:
        SetCursorVisible(true, true);
        StartBlueMinigame();
        m_pendingRoomStep = kStepNone;
        return true;
    case kStepBackFromBlue:
        backToRoom();
        LeaveMinigame(true);
        // The input stays locked for the scene that follows. False lets the rest of the entry hook
        // run, and OnScreenShown then finds level_state 4 and may move blue_room_bug_state from 2
        // to 3.
        SetEvent(u"level_state", 4);
        SetPlayerControl(false);
        return false;
    case kStepOpenGreen:
        SetPlayerControl(true);
        StartGreenMinigame();
        m_pendingRoomStep = kStepNone;
        return true;
    case kStepBackFromGreen:
        backToRoom();
        LeaveMinigame(true);
        // Unlike the blue and spiders cases, the control is not taken here: OnScreenShown does it
        // on seeing 15 in id_room3, just before it starts the lid scene.
        SetEvent(u"level_state", 15);
        return false;
    case kStepOpenRed:
        m_pendingRoomStep = kStepNone;
        // A failed start must give the control back, or the player would stand in the room unable
        // to act. The step is already cleared, so the failure is not retried on the next entry.
        if (!StartRedMinigame()) {
            SetPlayerControl(true);
            return true;
        }
        SetInteractive(false);
        SetCursorVisible(true, true);
        return true;
    case kStepBackFromRed: {
        backToRoom();
        LeaveMinigame(true);
        SetPlayerControl(false);
        SetEvent(u"level_state", 50);
        CGameScreen* current = GetCurrentScreen();
        if (current) {
            // The picture fades out while the lock's animation plays once and stays on its last
            // frame. Both are looked up on the current screen, hence the check; the story has
            // moved to level_state 50 even if there is none.
            SetObjectParam(GetContactObjectAniId(u"cobj_00__3", current), kObjFadeTo, 0, 10);
            const int lock = GetContactObjectAniId(u"spr_ani_03__3", current);
            SetObjectParam(lock, kObjPlay, 0, 1);
            SetObjectParam(lock, kObjHoldLastFrame, 1, 0);
        }
        Cue(u"красная комната - внизу раскрывается шлюз");
        return true;
    }
    case kStepOpenSpiders:
        SetCursorVisible(true, true);
        EnableChangeScreenArrow();
        StartSpidersMinigame();
        m_pendingRoomStep = kStepNone;
        return true;
    case kStepBackFromSpiders:
        backToRoom();
        RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
        LeaveMinigame(true);
        SetEvent(u"level_state", kLiftSceneAfterSpiders);
        SetPlayerControl(false);
        return false;
    default:
        return false;
    }
}

void CLevel10_Temple::StartClosingTitle() {
    // The command is used up here, so a later entry cannot start the title again. The mode set
    // next is what CanShowPauseMenu and CanOpenInGameMenu refuse.
    m_screenEntryCommand = -1;
    m_stage = kModeClosingTitle;
    GetLevelCues().StopAllPlaying(false);
}

void CLevel10_Temple::StartFinishComics() {
    SetEvent(u"portal_platform_state", kPortalFinishComics);
    LeaveMinigame(true);
    m_stage = kModeComics;
    // OnComicsEnd reads this value together with kModeComics and answers with kEntryClosingTitle,
    // so both must be set before the comics play.
    m_comicsState = kComicsFinish;
    ComicsScene::PlayComicsByValue(u"id_comics_finish", false);
}

void CLevel10_Temple::OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) {
    GameScene::OnScreenChange(fromId, toId, fade);
    // Unsigned: an immediate change (-1) counts as a long one.
    if (static_cast<unsigned>(fade) < 500u || !fromId || !toId)
        return;
    for (const ScreenPair& pair : kWalkedChanges) {
        if (*fromId == pair.from && *toId == pair.to) {
            Cue(kCueWalk);
            break;
        }
    }
    // This change is also in kWalkedChanges, so going up to the red room plays two cues: the steps
    // and the arrow. Coming back plays only the steps.
    if (*fromId == u"id_room3" && *toId == u"id_room4")
        Cue(u"зеленая комната - вверх по стрелке");
}

void CLevel10_Temple::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    if (!screenId)
        return;
    const std::u16string& screen = *screenId;
    if (screen == u"id_room" && Event(u"dlg_say_first_show_portal") == 1) {
        SetEvent(u"dlg_say_first_show_portal", 2);
        Say(u"id_dlg_first_say_upped_portal");
    }
    // take_all_items2 runs 0, 1, 2: the greeting turns 0 into 1, and OnScreenItemsCollected turns
    // 1 into 2. take_all_items3 does the same for the red room, but waits for kModeRoom so that
    // the line is not spoken over a minigame.
    if (Event(u"take_all_items2") == 0 && screen == u"id_room2") {
        Say(u"id_dlg_green_first");
        SetEvent(u"take_all_items2", 1);
    }
    if (Event(u"take_all_items3") == 0 && screen == u"id_room4" && m_stage == kModeRoom) {
        Say(u"id_dlg_red_first");
        SetEvent(u"take_all_items3", 1);
    }
    // When the sarcophagus takes over the shown screen, none of the story steps below may start
    // beside it.
    if (FinishSarcophagusFadeIn())
        return;
    if (Event(u"level_state") == 4 && Event(u"blue_room_bug_state") == 2)
        SetEvent(u"blue_room_bug_state", 3);
    const int chains = Event(u"return_in_blue_room_state");
    if (chains == 5) {
        SetEvent(u"return_in_blue_room_state", 6);
        SetPlayerControl(true);
        return;
    }
    if (chains == 1) {
        SetEvent(u"return_in_blue_room_state", 2);
        for (const char16_t* id : {u"cobj_22", u"cobj_23"}) {
            const int chain = RootObject(id);
            const EAniObject* object = GetAniObject(chain);
            if (!object)
                continue;
            const int x = static_cast<int>(object->GetPosition().x);
            const int y = static_cast<int>(object->GetPosition().y) + 478;
            // Both coordinates travel in one integer, x in the low 16 bits and y above. A chain at
            // (100, 20) gets the target (100, 498), packed as 498 * 65536 + 100 = 32637028.
            // Without the mask a negative x would fill the upper half with ones and destroy y.
            SetObjectParam(chain, kObjMoveTo, (x & 0xFFFF) | (y << 16), 2000);
        }
        Cue(u"синяя комната2 - опускание цепей");
        return;
    }
    const int state = Event(u"level_state");
    // The green room's cut-scene plays there: a player who left it before it had shown (the menu
    // closed or a line ended as it faded in gives the input back early) finds it waiting.
    if (state == 15 && screen == u"id_room3") {
        SetPlayerControl(false);
        SetEvent(u"level_state", kGreenSceneLidOpens);
        SetObjectParam(m_portalCrystalAni, kObjPlay, 1, 1);
    } else if (state == 36) {
        SetEvent(u"level_state", 361);
    } else if (state == kLiftSceneAfterSpiders) {
        SetObjectParam(RootObject(u"spr_ani_02__2"), kObjPlay, 1, 1);
        SetEvent(u"level_state", kLiftSceneLiftLights);
    }
    // Reached only if neither the sarcophagus nor the chains ended the hook earlier.
    if (m_screenEntryCommand == 3)
        StartRedRoomCollection();
}

void CLevel10_Temple::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenItemsCollected(screenId);
    // Only 1 advances. If the items are collected before the greeting, the value stays 0 and the
    // greeting can still be spoken.
    if (Event(u"take_all_items2") == 1 && screenId == u"id_room2")
        SetEvent(u"take_all_items2", 2);
    if (Event(u"take_all_items3") == 1 && screenId == u"id_room4")
        SetEvent(u"take_all_items3", 2);
}

// Blocks only in group mode: room 4 cannot be left at all, room 2 only towards id_room. With a
// null target room 2 does not block.
bool CLevel10_Temple::IsLeaveScreenBlocked(CGameScreen* target) {
    if (!IsGroupModeActive())
        return false;
    if (IsCurrentScreen(u"id_room4"))
        return true;
    return IsCurrentScreen(u"id_room2") && target && target->id == u"id_room";
}

// The arrow is refused, with a spoken reason, while both red-room events stand at 1. AfterAllTaken
// clears red_room_open_but_locked once the second room is collected, and the way is free from then
// on.
bool CLevel10_Temple::CanFollowArrow(CGameScreen* target) {
    if (target && IsCurrentScreen(u"id_room3") && target->id == u"id_room4" && Event(u"red_room_open") == 1 &&
        Event(u"red_room_open_but_locked") == 1) {
        Say(u"id_dlg_red_room_locked_now");
        return false;
    }
    return true;
}
