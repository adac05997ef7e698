// The bank's story: dialogue, comics and screen-entry chains, uses, scripted actions, hints.
#include "engine/core/Game.h"
#include "engine/data/EventList.h"
#include "engine/data/Random.h"
#include "engine/scene/MoveObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level03/Level03Names.h"
#include "game/levels/level03/Level03Scene.h"

#include <algorithm>
#include <vector>

using namespace level03;

namespace {

// A null id matches nothing, so the draw callbacks can hand over their pointer unchecked.
bool Is(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

// A use whose event went from 0 to 1 on that contact object plays the cue.
constexpr level_family::UseCue kUseCues[] = {
    {kCoHat, u"hat_move", 0, 1, kCueHat},
    {kCoShkafRuchka, u"shkaf_dverka_open", 0, 1, kCueScrews},
    {kCoShkafDverka, u"shkaf_dverka_opened", 0, 1, kCueHanger},
    {kCoSunduk, u"sunduk_open", 0, 1, kCueChest},
    {kCoTableInsideBox, u"table_panel_inside_box_open", 0, 1, kCueTableBox},
};

} // namespace

// ---- Dialogues and comics ----

void Level003Scene::RunNotesDialogueStart() {
    // Moves the event on from 1 before anything is said, because RunDialogueEndChain starts the
    // notes whenever it finds 1. Left at 1, the end of the line spoken here would start them again
    // instead of reaching the step that puts the papers away.
    SetEvent(u"pre_scheme_dialog", 2);
    EQelDialogScene::SetDialogMode(2, true);
    Say(u"id_dlg_empty");
    EQelDialogScene::SetPromptPosition(419.0f, 592.0f);
    EQelDialogScene::SetPromptColors(0xFFFFFFFFu, true, 0xFF000000u);
    m_noteFont.SetAlpha(255);
    m_noteFont.SetVisible(true);
    SetInteractive(true);
    SetCursorVisible(true, true);
    InterfacePanelScene::EnableBackButton(false);
}

void Level003Scene::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    RunDialogueEndChain();
}

// Runs after each dialogue and picks the next story step from the saved events and stage fields.
// The notes, the farewell and the cabinet task each end the chain at once. The letter step does
// not: it falls through to the check of the timer or safe mode below, so both can act on the same
// dialogue end.
void Level003Scene::RunDialogueEndChain() {
    if (Event(u"pre_scheme_dialog") == 1) {
        RunNotesDialogueStart();
        return;
    }
    // Second step of the farewell: OnScreenShown spoke the last dialogue at stage 1, and stage 2
    // makes the next OnScreenEntered play the end comics. The panel buttons go off so the player
    // cannot wander away in between.
    if (m_farewellStage == 1) {
        GoTo(kScrRoom);
        m_farewellStage = 2;
        InterfacePanelScene::SetButtonsEnabled(false, true);
        return;
    }
    // Reached on the first dialogue end after OnScreenShown has moved the follow-up from 666 to
    // 667. Going back to -1 closes the sequence, so the task is marked only once.
    if (m_cabinetFollowUp == 667) {
        SetEvent(u"shkaf_dverka_open_task", 2);
        if (EGame* game = GetGame())
            DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
        m_cabinetFollowUp = -1;
        return;
    }

    // The event is read once, before it is changed, so one dialogue end makes only one step: 1
    // shows the letter and writes 2, and the next end finds 2, fades the letter out and writes
    // kLetterRead. Reading it again between the branches would show and dismiss the letter in one
    // go.
    const int letter = Event(u"show_first_mail");
    if (letter == 1) {
        EQelDialogScene::SetDialogMode(2, true);
        SetInteractive(false);
        Say(u"id_dlg_empty");
        SetEvent(u"show_first_mail", 2);
        SetObjectParam(m_firstLetter, kObjVisible, 1, 0);
        Cue(kCueLetter);
        EQelDialogScene::SetPromptColors(0xFFFFFFFFu, true, 0xFF000000u);
        EQelDialogScene::SetPromptPosition(394.0f, 527.0f);
    } else if (letter == 2) {
        // Tells FinishSchemeFlight that what flies to the diary is the letter, so it only hands
        // control back and skips the lines about the opened safe.
        m_letterStage = 1;
        SetEvent(u"show_first_mail", kLetterRead);
        SetObjectParam(m_firstLetter, kObjFadeTo, 0, 500);
        m_letterFont.FadeTo(0, 500);
        EQelDialogScene::SetPromptColors(0xFFFFFFFFu, false, 0xFF000000u);
        EQelDialogScene::SetPromptPosition(370.0f, 720.0f);
        Cue(kCuePaper);
    }

    // The timer's result is acted on only once its dialogue is over. A defused timer goes to the
    // room, where OnScreenEntered leaves the timer mode; a failed one starts over.
    if (m_stage == kModeTimer) {
        if (m_timerState == kTimerDefused)
            GoTo(kScrRoom);
        else if (m_timerState == kTimerFailed)
            RestartTimerAfterError();
    } else if (m_stage == kModeSafe) {
        if (Event(u"safe_opened") == 0) {
            SetInteractive(false);
            if (Event(u"safe_game_begined") == 1 && m_safeState == kSafeBoard)
                SetBackButtonActive(true);
        }
        // The dialogue over the notes has ended: the papers and both texts fade together over the
        // same 500. Moving on to kSafeNotesFading keeps a later dialogue end from starting the
        // fade and the paper sound again.
        if (m_safeState == kSafeNotes) {
            EQelDialogScene::SetDialogMode(0, true);
            SetBackButtonActive(true);
            SetObjectParam(m_papers, kObjFadeTo, 0, 500);
            m_noteFont.FadeTo(0, 500);
            m_letterFont.FadeTo(0, 500);
            m_safeState = kSafeNotesFading;
            Cue(kCuePaper);
        }
    }
}

// Chains the comics by mode: the start comics lead to the enter comics, those to the timer, and
// the end comics to the next level. The mode must change before the second comics play, or their
// end would be taken for the end of the first.
void Level003Scene::OnComicsEnd() {
    switch (m_stage) {
    case kModeStartComics:
        m_stage = kModeEnterComics;
        ComicsScene::PlayComicsByValue(u"id_comics_bank_start_enter", false);
        break;
    case kModeEnterComics:
        // Zero asks for the timer. Going to the screen that is already current brings about a new
        // OnScreenEntered, which sees the zero and starts the dynamite.
        m_timerStartPending = 0;
        if (const std::u16string* current = GetCurrentScreenId())
            GoToScreen(*current, 500, nullptr, false, true);
        break;
    case kModeEndComics:
        level_family::GoOn(kSceneLevel004Smithy, 2);
        break;
    default:
        break;
    }
}

// ---- Screens ----

void Level003Scene::OnScreenEntered(const std::u16string* screenId) {
    // The base class handles the entry first. The pending steps below are then tried in order, and
    // each of the first four returns, so a screen entry never runs two of them.
    GameScene::OnScreenEntered(screenId);
    const std::u16string id = screenId ? *screenId : std::u16string();

    // Set back to -1 at once so that later screen entries do not start the timer again. The return
    // matters too: StartDynamite sets its event to 1, and the timer branch at the end of this
    // method takes a 1 for a finished timer.
    if (m_timerStartPending == 0) {
        m_timerStartPending = -1;
        StartDynamite();
        Say(u"id_dlg_tnt_help");
        return;
    }
    // The door's action left 1 here and the room has now been entered. Pointer, input and buttons,
    // locked when the door was used, come back, and 666 passes the sequence on to OnScreenShown.
    if (m_cabinetFollowUp == 1) {
        m_cabinetFollowUp = 666;
        SetCursorVisible(true, true);
        SetInteractive(true);
        InterfacePanelScene::SetButtonsEnabled(true, true);
        return;
    }
    if (m_safeState == kSafeSolved) {
        m_stepStart = -1;
        m_safeState = kSafeLidTop;
        SetMinigameMode(false, true);
        SetCursorVisible(false, true);
        SetInteractive(false);
        return;
    }
    // The event guards the first showing of the notes, so this runs once. The notes' start is
    // called directly rather than left to a dialogue end; it moves pre_scheme_dialog from 1 to 2
    // itself, so the chain will not repeat it.
    if (m_safeState == kSafeToNotes && Event(u"first_show_note") == 0) {
        SetEvent(u"first_show_note", 1);
        ChangeTo(kScrSafe, -1);
        m_safeState = kSafeNotes;
        SetInteractive(false);
        InterfacePanelScene::SetPanelVisible(true, false);
        EQelDialogScene::SetDialogMode(0, true);
        SetEvent(u"pre_scheme_dialog", 1);
        m_noteFont.SetAlpha(255);
        m_noteFont.SetVisible(true);
        SetInteractive(true);
        SetCursorVisible(true, true);
        InterfacePanelScene::EnableBackButton(false);
        RunNotesDialogueStart();
        return;
    }

    // Third farewell step. The mode is changed first because OnComicsEnd chooses what follows by
    // it, and the new mode also matches none of the branches below, so nothing else happens on
    // this entry. Stage 3 keeps the comics from being started twice.
    if (m_farewellStage == 2) {
        m_stage = kModeEndComics;
        ComicsScene::PlayComicsByValue(u"id_comics_bank_end", false);
        m_farewellStage = 3;
        m_stepStart = -1;
    }
    // In room mode the lamp light belongs to the room only. The separate handle parts are drawn
    // only on the cabinet screen, and there only while its door has not been opened.
    if (m_stage == kModeRoom) {
        if (id == kScrRoom) {
            m_handlePartsShown = false;
            SetLightShown(true);
        } else if (id == kScrSafe) {
            m_handlePartsShown = false;
            SetLightShown(false);
            SetBackButtonActive(true);
            Cue(kCueSteps);
            Cue(kCueStorage);
        } else if (id == kScrShkaf && Event(u"shkaf_dverka_opened") == 0) {
            m_handlePartsShown = true;
            SetLightShown(false);
            SetBackButtonActive(true);
            Cue(kCueSteps);
        } else if (id == kScrShkaf) {
            EnterShkafInRoomMode();
        }
    } else if (m_stage == kModeSafe) {
        // While a save is being restored the screen is entered too, and without this test a saved
        // safe game would be taken for one the player had just left and dropped to room mode.
        if (!IsRestoringSave()) {
            if (m_safeState == kSafeBoard && Event(u"safe_game_started") == 1) {
                m_stage = kModeRoom;
                EQelDialogScene::SetDialogMode(0, true);
                SetInteractive(true);
                // Left before the board's first hint gave the pointer back.
                SetCursorVisible(true, true);
                SetMinigameMode(false, true);
                EMinigameHelpScene::SetHintPaused(true);
            } else if (Event(u"safe_game_started") == 2) {
                SetEvent(u"safe_game_started", 1);
                EnterMinigame(true);
                Say(u"id_dlg_safe_help");
            }
        }
    } else if (m_stage == kModeTimer) {
        // Entering a screen with the event at 1 means the timer is over: the room takes control,
        // the intro is spoken, and show_first_mail at 1 makes the end of that dialogue bring up
        // the letter. A restored game has 2 instead, which is only turned into 1, so the entry
        // made by loading does not end the timer.
        const int started = Event(u"dynamite_game_started");
        if (started == 1) {
            SetEvent(u"dynamite_game_started", 0);
            m_stage = kModeRoom;
            EQelDialogScene::SetDialogMode(0, true);
            SetInteractive(true);
            SetMinigameMode(false, true);
            Say(u"id_dlg_intro", 500);
            SetEvent(u"show_first_mail", 1);
        } else if (started == 2) {
            SetEvent(u"dynamite_game_started", 1);
        }
    }
}

// Sets the event to 1, the value that makes the next screen entry in timer mode count as the end
// of the timer. A caller inside OnScreenEntered must therefore return straight after this.
void Level003Scene::StartDynamite() {
    m_stage = kModeTimer;
    SetInteractive(false);
    EQelDialogScene::SetDialogMode(1, true);
    SetMinigameMode(true, true);
    SetEvent(u"dynamite_game_started", 1);
}

// What happens depends on the held item. Empty hands are sent back to the room before the safe
// game has begun, resume the board if it has begun but the safe is shut, and otherwise just stay.
// Any item but the paper is refused, and the paper starts the safe game.
void Level003Scene::EnterShkafInRoomMode() {
    Cue(level03::kCueNeedItem);
    CScreenItem* held = InterfacePanelScene::GetHeldItem();
    if (!held) {
        if (Event(u"safe_opened") == 0 && Event(u"safe_game_begined") == 0) {
            ChangeTo(kScrRoom, -1);
            static constexpr const char16_t* kWaits[3] = {u"id_shkaf_wait_use_paper1", u"id_shkaf_wait_use_paper1_1",
                                                          u"id_shkaf_wait_use_paper1_2"};
            // The three waiting lines take turns: counter 0 gives the first and becomes 1, 1 gives
            // the second, and 2 gives the third and wraps to 0. The clamp keeps the index inside
            // the array whatever the counter holds.
            Say(kWaits[At(std::clamp(m_waitPaperCounter, 0, 2))]);
            m_waitPaperCounter = (m_waitPaperCounter + 1) % 3;
        } else if (Event(u"safe_opened") == 0 && Event(u"safe_game_begined") == 1) {
            Cue(kCueSteps);
            m_stage = kModeSafe;
            m_safeState = kSafeBoard;
            EQelDialogScene::SetDialogMode(1, true);
            SetMinigameMode(true, true);
            SetInteractive(false);
            EMinigameHelpScene::SetHintPaused(false);
            SetBackButtonActive(true);
        } else {
            Cue(kCueSteps);
        }
        return;
    }
    if (held->id != kItemPaper) {
        ChangeTo(kScrRoom, -1);
        ShowWrongUseDialog();
        return;
    }
    Cue(kCueSteps);
    m_handlePartsShown = true;
    SetLightShown(false);
    EQelDialogScene::SetDialogMode(1, true);
    InterfacePanelScene::SetPanelVisible(true, true);
    // The paper leaves the hand here. From now on the cabinet is visited empty-handed, so
    // safe_game_begined, set at the end of this method, is what lets the player back to the board
    // instead of being turned away.
    InterfacePanelScene::SetHeldItem(nullptr, false, true);
    SetInteractive(false);
    m_stage = kModeSafe;
    m_safeState = kSafePaperBrought;
    m_safeStepStart = -1;
    EMinigameHelpScene::StartHintCharge();
    ChangeTo(kScrSafe, -1);
    EnterMinigame(true);
    SetBackButtonActive(true);
    SetCursorVisible(false, true);
    EMinigameHelpScene::SetButtonsEnabled(false);
    SetEvent(u"safe_game_begined", 1);
}

// At 666 the chain runs first and the value becomes 667 only afterwards. In the other order the
// chain would find 667 at once and mark the cabinet task now instead of at the next dialogue end.
void Level003Scene::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    if (m_cabinetFollowUp == 666) {
        RunDialogueEndChain();
        m_cabinetFollowUp = 667;
    } else if (m_farewellStage == 1) {
        Say(u"id_dlg_last_dialog_with_banker");
    }
}

void Level003Scene::OnScreenItemsCollected(std::u16string screenId) {
    GameScene::OnScreenEntered(&screenId);
    SetEvent(u"stage_to_2", 1);
    SetEvent(u"take_all_items", 2);
}

// ---- Items and contact objects ----

void Level003Scene::OnContactObjectActionDone(const std::u16string* contactId) {
    if (!contactId)
        return;
    // The cabinet door has finished opening. The room's own door object is set to match, and the
    // follow-up starts at 1, to be carried on by OnScreenEntered, OnScreenShown and the dialogue
    // chain.
    if (*contactId == kCoShkafDverka) {
        m_stage = kModeRoom;
        ChangeTo(kScrRoom, 500);
        ExecuteContactObjectCommand(kCoRoomShkafDoor, 0, 1, 0);
        m_cabinetFollowUp = 1;
    } else if (*contactId == kCoTablePanel) {
        Say(RandomInt() % 2 == 0 ? u"id_dlg_bank_table_panel_open1" : u"id_dlg_bank_table_panel_open2");
    } else if (*contactId == kCoHat) {
        SetInteractive(true);
        SetCursorVisible(true, true);
    }
}

// Reacts at the moment of use, before any scripted action has ended. Input locked here is given
// back elsewhere: for the hat in OnContactObjectActionDone, for the cabinet door when the room is
// entered again.
void Level003Scene::OnContactObjectUsed(const std::u16string* contactId, bool) {
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    if (id == kCoSafeNote) {
        SetInteractive(false);
        m_stage = kModeSafe;
        m_safeState = kSafeNotes;
        InterfacePanelScene::SetPanelVisible(true, true);
        EQelDialogScene::SetDialogMode(2, true);
        Say(u"id_dlg_empty");
    } else if (id == kCoRoomShkafDoor) {
        EQelDialogScene::SetDialogMode(1, true);
        m_stage = kModeSafe;
        m_safeState = kSafeOpening;
        m_safeStepStart = -1;
        // The event keeps the first-time line to a single playing, while the opening itself runs
        // on every use.
        if (Event(u"safe_game_first") == 0) {
            SetEvent(u"safe_game_first", 1);
            Say(u"id_dlg_safe_first", 200);
        }
    } else if (id == kCoShkafDverka && Event(u"shkaf_dverka_opened") == 1) {
        SetCursorVisible(false, true);
        SetInteractive(false);
        InterfacePanelScene::SetButtonsEnabled(false, true);
    } else if (id == kCoHat) {
        SetInteractive(false);
        SetCursorVisible(false, true);
    }
}

void Level003Scene::OnItemUsed(const std::u16string* contactId, bool, const EventList* before) {
    PlayUseCues(kUseCues, contactId, before);
}

// Draws loose objects together with the contact object they belong to. For the handle only the
// bolt being turned and its screwdriver are drawn: the right pair at stage 2, the left pair at
// stage 1. At stage 3 just the fading front is left.
void Level003Scene::OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) {
    if (Is(contactId, kCoPackage)) {
        DrawAnyObject(holder, m_knife);
        DrawAnyObject(holder, m_knifeFront);
    } else if (Is(contactId, kCoShkafRuchka)) {
        if (m_handleStage == 1) {
            DrawAnyObject(holder, m_leftBolt);
            DrawAnyObject(holder, m_leftScrewdriver);
        } else if (m_handleStage == 2) {
            DrawAnyObject(holder, m_rightBolt);
            DrawAnyObject(holder, m_rightScrewdriver);
        }
        DrawAnyObject(holder, m_handleFront);
    } else if (Is(contactId, kCoVaza)) {
        DrawAnyObject(holder, m_vaseObject);
    }
}

void Level003Scene::OnAfterDrawContactObject(const SpriteHolder& holder, const std::u16string* contactId) {
    if (!Is(contactId, kCoShkafRuchka) || !m_handlePartsShown)
        return;
    for (const int part : {m_leftBolt, m_rightBolt, m_boltCover, m_handleFront})
        DrawAnyObject(holder, part);
}

void Level003Scene::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    // Taking the half key moves safe_opened from 1 to 2. It stays non-zero, so the tests for a
    // safe that is still shut keep failing.
    if (Event(u"half_key_take") == 1 && Event(u"safe_opened") == 1)
        SetEvent(u"safe_opened", 2);
    // Plays when the items were all found first and the half key came later. Setting the second
    // event makes it a one-time line.
    if (Event(u"doall0_takeall1_state") == 1 && Event(u"doall1_takeall1_state") == 0 && Event(u"half_key_take") != 0) {
        Say(u"id_dlg_takeall1_doall1", 300);
        SetEvent(u"doall1_takeall1_state", 1);
    }
}

// Having every item is not enough while the half key is missing. The event noted here lets
// OnItemCollected speak the closing line once the key is taken.
void Level003Scene::OnAllItemsCollected() {
    if (Event(u"half_key_take") != 0)
        return;
    Say(u"id_dlg_doall0_takeall1", 500);
    SetEvent(u"doall0_takeall1_state", 1);
}

void Level003Scene::OnCollectAllEnd() {
    GameScene::OnCollectAllEnd();
    // The farewell begins only with the half key in hand. Stage 1 makes OnScreenShown speak the
    // last dialogue, and its end carries the farewell on.
    if (Event(u"half_key_take") != 0) {
        m_farewellStage = 1;
        GoTo(kScrRoom);
    }
}

void Level003Scene::MoveItemToDiary(CScreenItem* item, bool lightDiaryButtons) {
    // The key in the safe never lights the diary buttons, whatever the caller asked for.
    if (item && item->id == kItemKeyInSafe)
        lightDiaryButtons = false;
    GameScene::MoveItemToDiary(item, lightDiaryButtons);
}

int Level003Scene::OnTakenItemStored(CScreenItem* item) {
    return GameScene::OnTakenItemStored(item);
}

bool Level003Scene::CanInteractNow(int* cursorKind) {
    return GameScene::CanInteractNow(cursorKind);
}

// The scheme (or the notes) reached the diary.
void Level003Scene::FinishSchemeFlight() {
    EGame* game = GetGame();
    // A game event rather than a level event guards this block, so the diary pages open and the
    // tasks are set only on the first arrival.
    if (GameEvent(u"banker_scheme_take") == 0) {
        SetGameEvent(u"banker_scheme_take", 1);
        if (game)
            DnevnikScene::OpenTabPages(2, 4, &game->GetDialogSystem(), true);
        InterfacePanelScene::StopDiaryHighlight();
        SetEvent(u"take_all_items", 1);
        SetEvent(u"shkaf_dverka_open_task", 1);
        if (game)
            DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
    }
    m_flightStage = 3;
    // Zero means the scheme or the notes arrived, not the letter. The level then speaks of the
    // opened safe if the half key is still to be found, and sets the cabinet task to its next
    // value once.
    if (m_letterStage == 0) {
        if (Event(u"half_key_take") == 0) {
            if (GameEvent(u"bank_poezd_scheme") == 0) {
                SetGameEvent(u"bank_poezd_scheme", 1);
                if (game)
                    DnevnikScene::OpenTabPages(2, 6, &game->GetDialogSystem(), true);
                InterfacePanelScene::StopDiaryHighlight();
            }
            Say(u"id_dlg_bank_safe_opened", 500);
            // The flag must be cleared before the list is rebuilt, so that the rebuild already
            // sees the key as one that can be looked for.
            if (CScreenItem* key = FindItemById(kItemKeyInSafe, 1, false))
                key->keyForLocked = false;
            RebuildFindList(true);
            InterfacePanelScene::SetInventoryOpen(false, false, true, false, -1);
        }
        if (Event(u"first_say_find_half_key") == 0) {
            SetEvent(u"first_say_find_half_key", 1);
            SetEvent(u"shkaf_dverka_open_task", 3);
            if (game)
                DnevnikScene::RefreshTasks(&game->GetDialogSystem(), &GetEventStore());
        }
    } else {
        // The letter has arrived: the player gets control back, and the stage returns to 0 so that
        // the next flight counts as the scheme or the notes.
        EQelDialogScene::SetDialogMode(0, true);
        SetInteractive(true);
        m_letterStage = 0;
    }
}

// ---- Scripted contact-object actions ----

bool Level003Scene::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    // Called repeatedly while an action runs; true means it is over. Each object's update keeps
    // its progress in its own stage field or in m_actionStart, so a call only moves it one step
    // on.
    if (!contactId)
        return false;
    if (*contactId == kCoTablePanel && Event(u"table_panel_open") == 1)
        return UpdateTableLid();
    if (*contactId == kCoPackage)
        return UpdateKnife(now);
    if (*contactId == kCoShkafRuchka)
        return UpdateHandle(now);
    if (*contactId == kCoVaza)
        return UpdateVase(now);
    return false;
}

bool Level003Scene::UpdateTableLid() {
    const int left = FindObjectByName(u"cobj_00", nullptr);
    const int right = FindObjectByName(u"cobj_01", nullptr);
    // The stage goes -1, 1, 2, 3: turn both halves apart, slide them, fade them. The right half
    // gets the same durations as the left, so only the left is asked whether a movement has ended.
    // True is returned as the fade starts, without waiting for it.
    switch (m_lidStage) {
    case -1:
        SetObjectParam(left, kObjVisible, 1, 0);
        SetObjectParam(right, kObjVisible, 1, 0);
        SetObjectParam(left, kObjRotateBy, 15, 500);
        SetObjectParam(right, kObjRotateBy, -15, 500);
        Cue(kCuePliers);
        m_lidStage = 1;
        return false;
    case 1:
        if (!IsObjectRotating(left)) {
            // The target point is packed into one integer, x in the low 16 bits and y above them:
            // 594 and 492 give 492 * 65536 + 594 = 32244306. Both must be non-negative and x below
            // 65536.
            SetObjectParam(left, kObjMoveTo, 594 | (492 << 16), 1000);
            SetObjectParam(right, kObjMoveTo, 594 | (489 << 16), 1000);
            m_lidStage = 2;
        }
        return false;
    case 2:
        if (!IsObjectMoving(left)) {
            SetObjectParam(left, kObjFadeTo, 0, 500);
            SetObjectParam(right, kObjFadeTo, 0, 500);
            m_lidStage = 3;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Level003Scene::UpdateKnife(std::uint32_t now) {
    // The cast gives null both for a missing object and for one of another type, and either way
    // the action ends instead of hanging.
    auto* knife = dynamic_cast<EMoveObject*>(GetObject(m_knife));
    // Without the knife there is nothing to wait for.
    if (!knife)
        return true;
    // The first call only lays out the path and starts it, and m_packageCut marks that as done.
    // Without the flag each call would put the knife back at its start and it would never arrive.
    if (!m_packageCut) {
        knife->SetPosition(56.0f, 502.0f);
        knife->ClearSteps();
        knife->AddStep({56.0f, 483.0f}, 100, 0, -1);
        knife->AddStep({12.0f, 483.0f}, 500, 0, -1);
        knife->AddStep({12.0f, 502.0f}, 100, 0, -1);
        knife->StartMoving();
        Cue(kCueKnife);
        m_packageCut = true;
        return false;
    }
    knife->Update(now);
    if (!knife->IsMoving())
        return true;
    // The dip is added on top of the position for this moment, so it has to come after Update. It
    // applies to step 1 only.
    if (knife->GetCurrentStep() == 1) {
        const PointF at = knife->GetPosition();
        knife->SetPosition(at.x, at.y + KnifeDip(knife->GetStepProgress(now)));
    }
    return false;
}

// Plays three stages of 1000 ms in the order 2, 1, 3: the right bolt, the left bolt, then the
// front fading out. Setting m_actionStart to -1 makes the next call restart the clock for the next
// stage; only the end of stage 3 returns true.
bool Level003Scene::UpdateHandle(std::uint32_t now) {
    const int time = static_cast<int>(now);
    if (m_actionStart == -1)
        m_actionStart = time;
    // Capping at 1 gives each stage its exact final pose even when a frame comes late: 1040 ms
    // would be 1.04 but counts as 1, and the parts are placed before the stage changes.
    const float t = std::min(static_cast<float>(time - m_actionStart) / 1000.0f, 1.0f);
    if (m_handleStage == 2 || m_handleStage == 1) {
        const HandleParts parts = HandleStep(m_handleStage, t);
        const bool right = m_handleStage == 2;
        if (EAniObject* screwdriver = GetAniObject(right ? m_rightScrewdriver : m_leftScrewdriver))
            screwdriver->SetPositionVector(parts.screwdriver);
        if (EAniObject* bolt = GetAniObject(right ? m_rightBolt : m_leftBolt))
            bolt->SetPositionVector(parts.bolt);
    } else if (m_handleStage == 3) {
        // Alpha falls from 255 to 0 with t; at t = 0.5 it is 127.5, cut to 127.
        if (EAniObject* front = GetAniObject(m_handleFront))
            front->SetAlpha(static_cast<std::uint8_t>(static_cast<int>(255.0f - 255.0f * t)));
    }
    if (t < 1.0f)
        return false;
    if (m_handleStage == 2) {
        m_handleStage = 1;
        m_actionStart = -1;
        return false;
    }
    if (m_handleStage == 1) {
        m_handleStage = 3;
        m_actionStart = -1;
        return false;
    }
    return true;
}

bool Level003Scene::UpdateVase(std::uint32_t now) {
    const int time = static_cast<int>(now);
    // The first call finds the vase, puts it at its starting point and starts the clock. A vase
    // that is not on the current screen ends the action at once.
    if (m_vaseObject == -1 || m_actionStart == -1) {
        CContactObject* vase = FindContactObject(kCoVaza, GetCurrentScreen());
        if (!vase)
            return true;
        m_vaseObject = vase->object;
        m_actionStart = time;
        SetObjectParamF(m_vaseObject, kObjPosition, 137.0f, 359.0f);
        SetObjectParam(m_vaseObject, kObjOrientation, 1, 0);
        return false;
    }
    // The fall lasts 500 ms, so 250 ms gives 0.5. The value is not capped: a frame at 516 ms gives
    // 1.032 and goes straight on to the landing below.
    const float t = static_cast<float>(time - m_actionStart) / 500.0f;
    if (t <= 1.0f) {
        const PointF at = VasePoint(t);
        SetObjectParamF(m_vaseObject, kObjPosition, at.x, at.y);
        SetObjectParamF(m_vaseObject, kObjRotation, VaseRotation(t), 0.0f);
        return false;
    }
    m_actionStart = -1;
    Cue(kCueVase);
    // The smoke is optional; without its particle system the vase still lands and the action ends.
    if (ParticleSystem2d* smoke = GetParticleSystem(m_smoke)) {
        smoke->SetPosition(153.0f, 541.0f);
        ParticleRect rect{0, 0, 142, 33};
        SetParticleSpawnRect(m_smoke, &rect);
        SetParticleParam(m_smoke, kPartScaleRange, 50, 50);
        SetParticleParam(m_smoke, kPartStart, 500, 0);
    }
    // Undoes the turn made during the fall and puts the vase at its resting place. Alpha goes to 0
    // before the fade to 255, so the vase comes up from invisible instead of jumping there.
    SetObjectParam(m_vaseObject, kObjOrientation, 0, 0);
    SetObjectParam(m_vaseObject, kObjPosition, 122, 533);
    SetObjectParam(m_vaseObject, kObjAlpha, 0, 0);
    SetObjectParam(m_vaseObject, kObjRotation, 0, 0);
    SetObjectParam(m_vaseObject, kObjPlay, 1, 0);
    SetObjectParam(m_vaseObject, kObjFadeTo, 255, 300);
    return true;
}

// ---- Hints ----

int Level003Scene::ShowLevelHint(CScreenItem* item) {
    // The base hint is asked first in every case, but its answer is returned only if nothing below
    // applies. Here 0 means no hint was given, 1 that a line was spoken and 2 that a place was
    // pointed out.
    const int fallback = GameScene::ShowLevelHint(item);
    const std::u16string held = item ? item->id : std::u16string();
    if ((held == kItemKnife && Event(u"pliers_take") == 0) ||
        (held == kItemPaper && Event(u"shkaf_dverka_open") == 0) ||
        (held == kItemKey2 && Event(u"table_panel_open") == 0)) {
        Say(u"id_dlg_cannot_use_now");
        return 1;
    }
    // With no item in question the hint points to something still undone. Each finished action
    // drops out of the list; with the vase broken and the other two left, n is 2 and one of those
    // is picked at random.
    if (!item) {
        std::vector<PointF> candidates;
        if (Event(u"vaza_break") == 0)
            candidates.push_back({137.0f, 357.0f});
        if (Event(u"open_tumba_down") == 0)
            candidates.push_back({901.0f, 362.0f});
        if (Event(u"hat_move") == 0)
            candidates.push_back({368.0f, 201.0f});
        if (candidates.empty())
            return 0;
        const int n = static_cast<int>(candidates.size());
        PointHint(0, {candidates[At(PickCandidate(RandomInt(), n))]});
        return 2;
    }
    if (held == kItemPaper) {
        // Event value 0 was already answered above with the cannot-use line, so here 1 gives the
        // hint and any later value means the paper no longer fits.
        if (Event(u"shkaf_dverka_open") == 1) {
            PointHint(4, {ItemPlace(kItemPaper), {331.0f, 319.0f}});
            return 2;
        }
        ShowWrongUseDialog();
        return 1;
    }
    if (held == kItemOtvertka) {
        if (IsCurrentScreen(kScrRoom))
            PointHint(4, {ItemPlace(kItemOtvertka), {331.0f, 319.0f}});
        else if (IsCurrentScreen(kScrShkaf))
            PointHint(4, {ItemPlace(kItemOtvertka), {536.0f, 284.0f}});
        return 2;
    }
    return fallback;
}

int Level003Scene::ShowLevelItemHint(CScreenItem* item) {
    // The base result is returned only when there is no item. For an actual item the level answers
    // itself, with 2 for a place shown and 0 for none.
    const int fallback = GameScene::ShowLevelItemHint(item);
    if (!item)
        return fallback;
    if (IsCurrentScreen(kScrShkaf) && (item->id == kItemTrubka || item->id == kItemMuz)) {
        PointHint(4, {ItemPlace(item->id.c_str()), {543.0f, 502.0f}});
        return 2;
    }
    // The key lies behind the cabinet, so the hint leads there by stages: from the room to the
    // cabinet, then on the cabinet screen to the door while that is still shut.
    if (item->id == kItemKeyInSafe) {
        if (IsCurrentScreen(kScrRoom)) {
            PointHint(6, {{338.0f, 312.0f}});
            return 2;
        }
        if (IsCurrentScreen(kScrShkaf) && Event(u"shkaf_dverka_open") == 0) {
            PointHint(0, {{544.0f, 288.0f}});
            return 2;
        }
    }
    return 0;
}
