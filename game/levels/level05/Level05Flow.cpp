// The sheriff's office from its start comics to the request for the railway: screen entries,
// dialogue and comics ends, the ring lock's result, and the uses that open the box and the lock.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"

#include <algorithm>

using namespace level05;

namespace {

// Answers the engine's callbacks for the sheriff's office and moves the story on through stored
// events. m_stage tells whether the room, the box, the ring lock or a comics has control. Changes
// that must happen unseen are made in two steps: a request field is set and the screen goes
// through black, then OnScreenEntered finds the request and carries it out. Its early returns give
// the requests an order of priority, so moving one changes which wins. RunDialogEndScript is the
// common place for what follows a dialogue, up to the final line, the finish comics and the
// railway level.
constexpr int kRailwayStart = 0;

// A null id matches nothing, so callbacks can pass their id on without testing it first.
bool Is(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

} // namespace

// The box, the lock and the fully shown help allow the menu whatever interactionAllowed says, as
// long as no dialogue runs. In other cases the base class decides.
bool Level005Scene_Sherif::CanOpenInGameMenu(bool interactionAllowed) {
    if ((m_stage == kModeBox || m_stage == kModeLock || EMinigameHelpScene::IsFullyShown()) &&
        !EQelDialogScene::IsDialogRunning())
        return true;
    return GameScene::CanOpenInGameMenu(interactionAllowed);
}

bool Level005Scene_Sherif::KeepMinigameOnScreen(std::u16string screenId) {
    // The comparison comes before the std::move below, which gives the string away.
    if (m_stage != kModeBox && screenId == kScrRoom)
        return false;
    return GameScene::KeepMinigameOnScreen(std::move(screenId));
}

bool Level005Scene_Sherif::ShowNeedItemFeedback(const std::u16string* contactId) {
    // The box and the lock open their own close-ups when used, so the base class is not asked for
    // feedback on them.
    if (Is(contactId, kCoBox) || Is(contactId, kCoSafeLock))
        return false;
    return GameScene::ShowNeedItemFeedback(contactId);
}

void Level005Scene_Sherif::OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) {
    GameScene::OnScreenChange(fromId, toId, fade);
    const bool between = (Is(fromId, kScrRoom) && Is(toId, kScrRoom2)) || (Is(fromId, kScrRoom2) && Is(toId, kScrRoom));
    // Footsteps belong to a direct walk between the two rooms, either way, with the fade of 500.
    // The scripted move from the levers uses 300 and stays silent.
    if (fade == 500 && between)
        Cue(kCueSteps);
}

// ---- Items ----

void Level005Scene_Sherif::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (!item)
        return;
    if (item->id == kItemStar) {
        SendContactObjectCommand(u"id_co_star_small", kCommandAnimation, 0, 1 << 24);
        // With the star in hand and the lever moved there is nothing left to do in the safe, so
        // the scene returns to the room. The end-of-level checks below are skipped by this return.
        if (IsCurrentScreen(kScrSafe) && Event(kEvStartSherifTake) == 1 && Event(kEvRychagMove) == 1) {
            GoThroughBlack(kScrRoom);
            return;
        }
    }
    if (item->id == u"id_kit_01_01") {
        // The bag comes apart: its two tools take its place, without a sound.
        item->enabled = false;
        const int place = FindItemSlot(item, kListInventory, true);
        // The slot is looked up first and removed only if found, since -1 is no valid place.
        if (place != -1)
            RemoveInventoryItemAt(kListInventory, place);
        for (const char16_t* part : {u"id_kit_01_03", u"id_kit_01_04"}) {
            SetTakeSoundMode(kTakeSoundSilent);
            TakeItemInstantly(part);
        }
    }
    // The end of the level by collecting: the last item with the cage open.
    const int finalState = Event(kEvFinalState);
    const bool cageOpen = Event(u"reshetka_open") == 5;
    // Value 666 marks the level as finished. When the line said here ends, RunDialogEndScript sees
    // it and asks for the finish comics.
    if ((finalState == 2 || finalState == 1) && cageOpen && IsAllItemsCollected()) {
        SetEvent(kEvFinalState, 666);
        Say(u"id_dlg_doall_takeall", 500);
    } else if ((finalState == 0 || !cageOpen) && Event(u"do_not_all_collect") == 0 && IsAllItemsCollected()) {
        // Set at once so that the remark about unfinished work is made a single time, however many
        // more items are picked up.
        SetEvent(u"do_not_all_collect", 1);
        Say(u"id_dlg_not_doall_takeall", 500);
    }
    if (IsCurrentScreen(kScrRoom2))
        ++m_room2CollectCount;
}

// ---- Uses ----

void Level005Scene_Sherif::OnContactObjectUsed(const std::u16string* contactId, bool fromClick) {
    GameScene::OnContactObjectUsed(contactId, fromClick);
    if (Is(contactId, kCoDoor) && Event(u"door_open") == 2) {
        SetCursorVisible(false, true);
        SetInteractive(false);
    }
    RemarkOnEmptySlot(contactId);
    if (Is(contactId, u"id_co_00") && Event(u"shkaf_state") == 0)
        Cue(kCueClosedCupboard);
    if (Is(contactId, kCoBoards) && Event(kEvDoskaOpen) == 0)
        Cue(kCueOldBoards);
    if (Is(contactId, kCoBucket) && Event(u"schetka_state") == 0)
        Cue(kCueBucketClick);
    if (Is(contactId, kCoBox)) {
        // The pieces game was already begun on an earlier visit, so its dialogue mode, minigame
        // mode and help buttons are set up again before the box opens.
        if (Event(kEvGameBoxInBoxNow) == 1) {
            EQelDialogScene::SetDialogMode(1, true);
            SetMinigameMode(true, true);
            EMinigameHelpScene::SetButtonsEnabled(true);
            EMinigameHelpScene::SetHintPaused(false);
        }
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(true, true);
        ShowPanelWithBack();
        m_stage = kModeBox;
        SetCursorAnimationEnabled(false);
        Cue(kCueSteps);
        StopHint(true);
    } else if (Is(contactId, kCoSafeLock)) {
        if (Event(kEvSafeUnlock) == 0) {
            SetEvent(kEvRingsMinigameState, 1);
            Cue(kCueSteps);
            SetInteractive(false);
            m_stage = kModeLock;
            EMinigameHelpScene::SetShown(true, true);
            EMinigameHelpScene::SetButtonsEnabled(true);
            EMinigameHelpScene::SetHintPaused(false);
            SubscribeToLock(true);
            EQelDialogScene::SetDialogMode(1, true);
            ShowPanelWithBack();
            SetBackButtonActive(true);
            // The instructions and the first hint charge come on the first opening only; later
            // visits go straight to the lock.
            if (Event(kEvAyDaDocSay) == 0) {
                SetEvent(kEvAyDaDocSay, 1);
                Say(kDlgUnlockInstr);
                EMinigameHelpScene::StartHintCharge();
            }
        } else if (Event(kEvSafeUnlock) == 2 && !(Event(kEvStartSherifTake) != 0 && Event(kEvRychagMove) != 0)) {
            const std::u16string safe(kScrSafe);
            ChangeScreen(&safe, -1, nullptr, false, false);
        }
    }
    OnLeversObjectUsed(contactId);
}

void Level005Scene_Sherif::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    if (Is(contactId, kCoDoor)) {
        if (Event(u"door_open") == 1) {
            SetCursorVisible(false, true);
            SetInteractive(false);
        } else if (Event(u"door_open") == 2) {
            StopCue(kCueSafeOpened);
        }
    }
    OnLeversActionDone(contactId);
    const int grille = Event(u"reshetka_open");
    // Each stage of the grille's movement keeps the player locked out. After stage 5 the cursor
    // comes back in OnScreenShown, when the scripted screen change has arrived.
    if (grille >= 1 && grille <= 5) {
        SetInteractive(false);
        SetCursorVisible(false, true);
        if (grille == 4) {
            StopCue(kCueGrilleDown);
            Cue(kCueGlassOff);
        }
    }
    if (Is(contactId, u"id_co_02") && Event(kEvSayMovePicture) == 0) {
        SetEvent(kEvSayMovePicture, 1);
        // The state of 0 and the cleared timer ask for the remark about the picture; the event
        // above lets this happen once.
        m_movePictureDialogState = 0;
        m_stepTimerStart = -1;
    }
    // Part of a chain in auto_move_to_screen1: 2 when the lever has been used, 3 when the grille
    // is set moving, 4 here, and 5 on arrival. The target is the room if the star was already
    // taken, else the safe.
    if (grille == 5 && Event(u"auto_move_to_screen1") == 3) {
        SetEvent(u"auto_move_to_screen1", 4);
        const std::u16string target(Event(kEvStartSherifTake) == 1 ? kScrRoom : kScrSafe);
        ChangeScreen(&target, 500, nullptr, false, false);
    }
    // Stands after the grille block on purpose: control given back here would otherwise be taken
    // away again in the same call.
    if (Is(contactId, kCoDoor) && Event(u"door_open") == 2) {
        SetCursorVisible(true, true);
        SetInteractive(true);
        Say(kDlgSafeIsOpen, 500);
    }
    // While the chain has not begun, each finished action may be the one that solves the levers.
    // Later only the lever itself matters, and it starts the scripted trip to the second room.
    if (Event(u"auto_move_to_screen1") == 0) {
        CheckLeversSolved();
    } else if (Is(contactId, u"id_co_rychag")) {
        SetInteractive(false);
        SetCursorVisible(false, true);
        SendContactObjectCommand(kCoSafeLock, kCommandAnimation, 2, 1 << 24);
        SetEvent(u"auto_move_to_screen1", 2);
        const std::u16string room2(kScrRoom2);
        ChangeScreen(&room2, 300, nullptr, false, false);
    }
    if (Event(u"door_open") == 1 && Event(kEvStartSherifTake) == 0)
        SendContactObjectCommand(u"id_co_star_small", kCommandAnimation, 1, 1 << 24);
}

// ---- Comics, screens, dialogues ----

void Level005Scene_Sherif::OnComicsEnd() {
    ComicsScene::OnComicsEnd();
    switch (m_stage) {
    case kModeStartComics:
        // The opening line takes three callbacks: 0 here, kStartDialogDue when the room is entered
        // behind black, and the line itself when the screen is shown.
        m_startDialogState = 0;
        GoThroughBlack(kScrRoom);
        break;
    case kModeComics:
        m_stage = kModeRoom;
        SetCursorAnimationEnabled(true);
        SetInteractive(true);
        break;
    case kModeFinishComics:
        // The flag makes sure that the next level is requested once, even if the comics reports
        // its end again.
        if (!m_wentOn) {
            m_wentOn = true;
            level_family::GoOn(kSceneLevel006Railroad, kRailwayStart);
        }
        break;
    default:
        break;
    }
}

// Called for fades that return to the same screen as well, which is how the requests are carried
// out. At most one of the returning blocks runs per entry.
void Level005Scene_Sherif::OnScreenEntered(const std::u16string* screenId) {
    GameScene::OnScreenEntered(screenId);
    if (Is(screenId, kScrRoom) && Event(u"reshetka_open") == 5 && Event(u"take_zvezda") == 0 &&
        Event(u"flag_dialog_with_sherif_after_open_reshetka") == 2) {
        SetEvent(u"flag_dialog_with_sherif_after_open_reshetka", 3);
        // With the star taken and the cage open the level may be ready to end, so the dialogue-end
        // script is run without a dialogue. The -1 test prevents a loop: the script would ask for
        // the comics and fade again on each entry.
        Say(u"id_dlg_sherif_reshetka_open_zvezda_not_taked");
    } else if (Is(screenId, kScrRoom) && Event(u"reshetka_open") == 5 && Event(u"take_zvezda") == 1 &&
               m_finishComicsRequest == -1) {
        RunDialogEndScript();
    }
    // The entry made while the levers puzzle opens, stage 2, is not a walk and gets no steps.
    if ((Is(screenId, kScrSafe) || Is(screenId, kScrRychags)) && m_leversStage != 2)
        Cue(kCueSteps);

    // Value 2 means the ring lock has to be opened again on this entry. It goes back to 1 and the
    // close-up is set up much as on the first use.
    if (Event(kEvRingsMinigameState) == 2) {
        SetEvent(kEvRingsMinigameState, 1);
        SetInteractive(false);
        EMinigameHelpScene::SetShown(true, true);
        EMinigameHelpScene::SetButtonsEnabled(true);
        EMinigameHelpScene::SetHintPaused(false);
        SubscribeToLock(true);
        EQelDialogScene::SetDialogMode(1, true);
        ShowPanelWithBack();
        // The instructions said again stand for the ones said last: their end does not count once
        // more, and the lock's count comes back as it was saved.
        SetEvent(kEvGameInstrSay, std::max(0, Event(kEvGameInstrSay) - 1));
        Say(kDlgUnlockInstr);
        return;
    }
    if (IsLeversPuzzleReopening()) {
        ReopenLeversPuzzle();
        return;
    }
    if (Event(kEvBoxMinigameStarted) == 2) {
        SetEvent(kEvBoxMinigameStarted, 1);
        return;
    }
    if (m_finishComicsRequest == 0) {
        // Cleared before the comics starts, so that a later entry does not play it again.
        m_finishComicsRequest = -1;
        ComicsScene::PlayComicsByValue(kComicsFinish);
        m_stage = kModeFinishComics;
        return;
    }
    if (m_startDialogState == 0) {
        m_startDialogState = kStartDialogDue;
        m_stage = kModeRoom;
        SetCursorAnimationEnabled(true);
        SetInteractive(true);
        SetEvent(kEvStartDialog, 1);
        return;
    }
    if (OpenLeversPuzzleIfDue())
        return;
    // The papers were laid on the glass: the pieces game begins, and the event set here lets a
    // later use of the box restore it.
    if (m_boxScreenRequest == 1) {
        m_boxState = kBoxPieces;
        ShowPanelWithBack();
        EnterMinigame(true);
        EMinigameHelpScene::StartHintCharge();
        m_boxScreenRequest = 0;
        SetEvent(kEvGameBoxInBoxNow, 1);
        Say(kDlgBoxHelp, 500);
        return;
    }
    if (m_boxScreenRequest == 2) {
        CloseSolvedBox();
        return;
    }
    if (Event(u"auto_move_to_screen1") != 0 && IsMinigameMode()) {
        LeaveMinigame(true);
        return;
    }

    // Leaves the lock both when it was solved and when the player backed out; kEvSafeUnlock tells
    // the two apart. There is no return, and the stage is already kModeRoom for the tests below.
    if (m_stage == kModeLock) {
        SubscribeToLock(false);
        SetEvent(kEvRingsMinigameState, 0);
        EQelDialogScene::SetDialogMode(0, true);
        m_stage = kModeRoom;
        SetCursorAnimationEnabled(true);
        SetInteractive(true);
        EMinigameHelpScene::SetShown(false, true);
        // Only a solved lock opens the door. The cursor stays hidden until
        // OnContactObjectActionDone sees door_open at 2.
        if (Event(kEvSafeUnlock) == 2) {
            SendContactObjectCommand(kCoSafeLock, kCommandAnimation, 1, 1 << 24);
            SetCursorVisible(false, true);
            SendContactObjectCommand(kCoDoor, kCommandUseHeldItem, 0, 0);
            SetEvent(kEvAyDaDocSay, 1);
        }
        ShowPanelWithBack();
        EMinigameHelpScene::SetHintPaused(true);
    }
    if (m_stage == kModeRoom && Is(screenId, kScrRoom2)) {
        InterfacePanelScene::SetPanelVisible(true, true);
        SetBackButtonActive(false);
    } else if (m_stage == kModeBox && Is(screenId, kScrNone)) {
        SetInteractive(true);
        EMinigameHelpScene::SetHintPaused(true);
        m_stage = kModeRoom;
        const std::u16string room(kScrRoom);
        ChangeScreen(&room, -1, nullptr, false, false);
        SetCursorAnimationEnabled(true);
        EQelDialogScene::SetDialogMode(0, true);
        SetMinigameMode(false, true);
    }
    if (m_stage == kModeRoom && Is(screenId, kScrSafe) && Event(kEvSafeUnlock) == 2 &&
        !(Event(kEvStartSherifTake) != 0 && Event(kEvRychagMove) != 0)) {
        ShowPanelWithBack();
        SetBackButtonActive(true);
    }
    TryStartLeversPuzzle(screenId);
}

// The box is solved and closes. The dialogue panel reports an end only for a dialogue that was
// running, so the box closes it and runs the level's dialogue-end handling itself, once the room
// is back: run in the box's mode, that handling would leave the room without interaction.
void Level005Scene_Sherif::CloseSolvedBox() {
    m_boxScreenRequest = 0;
    SetEvent(kEvGameBoxInBoxNow, 0);
    SetEvent(kEvYaschikState, 666);
    // No ending step handles 3, so UpdateWinSequence rests and UpdateBoxPuzzle no longer hides the
    // cursor.
    m_boxEndState = 3;
    EQelDialogScene::SetDialogMode(0, true);
    LeaveMinigame(true);
    m_stage = kModeRoom;
    SetCursorAnimationEnabled(true);
    EQelDialogScene::CancelDialog();
    GameScene::OnDialogEnd(0);
    RunDialogEndScript();
    // A game event keeps the diary from opening by itself more than once. The task event is set to
    // 1 here and acted on in OnScreenShown once it has become 2.
    if (GameEvent(kEvSherifRichagi) == 0) {
        SetGameEvent(kEvSherifRichagi, 1);
        if (EGame* game = GetGame()) {
            DnevnikScene::OpenTabPages(kDiaryTabBookmarks, 9, &game->GetDialogSystem(), false);
            DnevnikScene::SetOpen(true, &game->GetDialogSystem(), &GetEventStore(), -1);
        }
        SetEvent(kEvShowTaskUserScheme, 1);
        DnevnikScene::SelectTab(kDiaryTabBookmarks);
    }
    EMinigameHelpScene::SetButtonsEnabled(true);
    SetCursorVisible(true, true);
    SetCursorKind(0);
}

void Level005Scene_Sherif::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    if (Event(kEvShowTaskUserScheme) == 2) {
        SetEvent(kEvShowTaskUserScheme, 3);
        if (EGame* game = GetGame())
            DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
    }
    if (m_startDialogState == kStartDialogDue) {
        // Cleared before speaking, so the next shown screen does not start the opening line again.
        m_startDialogState = -1;
        Say(kDlgStart);
        SetEvent(kEvTakeAllItems, 1);
        return;
    }
    // The scripted return from the levers: the cage clicked open, then back to the star.
    if (Event(u"auto_move_to_screen1") == 2) {
        // Moved on to 3 before the grille is used, because the end of that action looks for 3.
        SetEvent(u"auto_move_to_screen1", 3);
        SendContactObjectCommand(u"id_co_reshetka", kCommandUseHeldItem, 0, 0);
    }
    // The reminder about the star left behind comes here for flag 0. Flag 2, set below on arrival
    // at the safe, lets OnScreenEntered give it once more on the way back to the room.
    if (Is(screenId, kScrRoom) && Event(u"reshetka_open") == 5 && Event(u"take_zvezda") == 0 &&
        Event(u"flag_dialog_with_sherif_after_open_reshetka") == 0) {
        SetEvent(u"flag_dialog_with_sherif_after_open_reshetka", 1);
        Say(u"id_dlg_sherif_reshetka_open_zvezda_not_taked");
    }
    if ((Is(screenId, kScrSafe) || Is(screenId, kScrRoom)) && Event(u"reshetka_open") == 5 &&
        Event(u"auto_move_to_screen1") == 4) {
        SetCursorVisible(true, true);
        SetEvent(u"auto_move_to_screen1", 5);
        if (Is(screenId, kScrSafe))
            SetEvent(u"flag_dialog_with_sherif_after_open_reshetka", 2);
    }
    if (Event(u"auto_move_to_screen1") == 1 && Event(u"picture_move") == 0)
        SendContactObjectCommand(u"id_co_02", kCommandUseHeldItem, 0, 0);
}

void Level005Scene_Sherif::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    RunDialogEndScript();
}

// Also called from OnScreenEntered and CloseSolvedBox, so it must not assume that a dialogue has
// just ended. Event values guard its steps, and a step that changes the screen comes before the
// ones it has to hold back.
void Level005Scene_Sherif::RunDialogEndScript() {
    if (Event(kEvSherifState) == 2 && Event(u"take_rychag") == 0)
        TakeItemById(u"id_kit_rychag", true);
    if (IsCurrentScreen(kScrSafe) && Event(kEvStartSherifTake) == 1 && Event(kEvRychagMove) == 1) {
        GoThroughBlack(kScrRoom);
        return;
    }
    if (m_leversStage == 1) {
        // The first levers stage ends with its dialogue; the fade to the same screen lets
        // OnScreenEntered go on from stage 2.
        m_leversStage = 2;
        if (const std::u16string* current = GetCurrentScreenId())
            GoThroughBlack(*current);
        return;
    }
    // The base handling of a dialogue's end may hand interaction back to the room, so it is
    // switched off again while the box is open.
    if (m_stage == kModeBox) {
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(true, true);
        ShowPanelWithBack();
    }
    if (Event(u"kuku_state") == 1 && Event(u"sherif_zvezda_dialog") == 1 && Event(u"reshetka_open") == 5 &&
        Event(kEvFinalState) < 2)
        SetEvent(kEvFinalState, 2);
    if (Event(u"take_papers") == 1 && Event(u"say_after_take_papers") == 0)
        SetEvent(u"say_after_take_papers", 1);
    if (m_stage == kModeLock) {
        // Counts the ended instruction lines from 0 to 1 to 2 and stops there. At the second one
        // the panel with its back button is shown again if the lock is still closed.
        const int said = Event(kEvGameInstrSay);
        if (said == 0) {
            SetEvent(kEvGameInstrSay, 1);
        } else if (said == 1) {
            SetEvent(kEvGameInstrSay, 2);
            if (Event(kEvSafeUnlock) == 0) {
                SetInteractive(false);
                ShowPanelWithBack();
            }
        }
    }
    // Done after the test for 2 at the top, which hands over the lever. The early returns above
    // leave the value at 2 for the next call.
    if (Event(kEvSherifState) == 2)
        SetEvent(kEvSherifState, 3);
    // The final line is said here and the call ends. When that line is over, the script runs
    // again, finds 666 and goes on to the finish comics below.
    if (Event(kEvFinalState) == 2 && Event(u"reshetka_open") == 5 && IsAllItemsCollected()) {
        SetEvent(kEvFinalState, 666);
        Say(kDlgFinal, 500);
        return;
    }
    if (Event(kEvFinalState) == 666) {
        m_finishComicsRequest = 0;
        if (const std::u16string* current = GetCurrentScreenId())
            GoThroughBlack(*current);
    }
}

// ---- Events ----

bool Level005Scene_Sherif::OnEvent(void* sender, event_system::CEvent* event) {
    if (!sender || !event)
        return false;
    // Auto-save events are handled first, whether or not the lock is open.
    if (SaveOnAutoSaveEvent(sender, event))
        return true;
    // The comics publishes its own event 0 on the same publisher: only the lock's result counts.
    if (m_lockSubscribed && dynamic_cast<RingLockSolvedEvent*>(event)) {
        OnLockSolved();
        return true;
    }
    return GameScene::OnEvent(sender, event);
}

// Records the solved lock and fades to the safe. m_stage stays kModeLock, because OnScreenEntered
// needs it to close the minigame and open the door.
void Level005Scene_Sherif::OnLockSolved() {
    SetInteractive(true);
    SubscribeToLock(false);
    // Must be 2 before the fade: the entry reads this value to tell a solved lock from one the
    // player left.
    SetEvent(kEvSafeUnlock, 2);
    // The star is no longer held back by the lock. The item may not be found, hence the test.
    if (CScreenItem* star = FindItem(kItemStar, -1, false))
        star->keyForLocked = false;
    EQelDialogScene::SetDialogMode(0, true);
    GoThroughBlack(kScrSafe);
    SendContactObjectCommand(kCoSafeLock, kCommandAnimation, 1, 1 << 24);
    SendContactObjectCommand(kCoSafeLock, kCommandFocusAnimation, 1, 0);
    Cue(kCueSafeOpened, 300);
    InterfacePanelScene::SetInventoryOpen(false, false, true, 0, -1);
}
