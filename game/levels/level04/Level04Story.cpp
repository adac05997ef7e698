// The smithy's script: arrival, the forge and ladder chains, the board's opening and leaving,
// the horseshoe ending, the rooms' sounds and completion, and the level's hints.
#include "engine/data/EventList.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level04/Level04Names.h"
#include "game/levels/level04/Level04Scene.h"

using namespace level04;

namespace {

// A null id matches nothing, so callers can pass screen and contact ids straight through without
// testing them first.
bool IsId(const std::u16string* id, std::u16string_view name) {
    return id && *id == name;
}

// The sounds the smithy answers uses with.
constexpr level_family::UseCue kUseCues[] = {
    {u"id_co_xlebniza", u"xlebniza_state", 0, 1, kCueBreadBin},
    {u"id_co_lestniza", u"lestniza_state", level_family::UseCue::kAnyOtherValue, 2, kCuePlanks},
    {u"id_co_stelazh", u"stelazh_state", 0, 2, kCueShelfOpen},
    {u"id_co_sunduk", u"sunduk_state", 0, 1, kCueChestOpens},
    {u"id_co_os", u"os_state", 0, 1, kCueWheel},
    {u"id_co_os", u"os_state", 1, 2, kCueBelt},
    {u"id_co_meha1", u"meha1_state", 0, 1, kCueMechanismStart},
    {u"id_co_meha1", u"meha1_state", 0, 1, kCueBellows},
    {u"id_co_zhelob_down", u"zhelob_state", 0, 1, kCueLadle},
    {u"id_co_zhelob_down", u"zhelob_state", 0, 1, kCueOre, 1500},
    {u"id_co_ferrum", u"ferrum_state", 0, 1, kCueMetalPoured},
    {u"id_co_korito", u"korito_state", 0, 1, kCueFormCooled},
    {u"id_co_form", u"form_state", 0, 1, kCueFormPlaced},
};

// The list is built once, on the first call, and shared by reference afterwards; a caller that
// needs a changeable list must copy it.
const std::vector<std::u16string>& PlankIds() {
    static const std::vector<std::u16string> ids = {u"mod_it_id_stupen1", u"mod_it_id_stupen2", u"mod_it_id_stupen3",
                                                    u"mod_it_id_stupen4", u"mod_it_id_stupeni"};
    return ids;
}

} // namespace

// ResetFindList gets a pointer to a local copy, so nothing done through that pointer can alter the
// shared plank ids. The copy dies on return.
void Level004Scene_Kuznica::ResetPlankFindList(bool reset) {
    std::vector<std::u16string> ids = PlankIds();
    ResetFindList(&ids, reset);
}

// ---- Every update outside the comics ----

void Level004Scene_Kuznica::UpdateStoryAfterScene() {
    // From the moment the forge chain is complete until form_is_ready leaves 0, control is taken
    // away again on each update. A SetPlayerControl(true) from elsewhere in that window therefore
    // lasts only until the next update; OnContactObjectAnimation ends the window by setting
    // form_is_ready to 1.
    if (Event(u"meha1_state") == 1 && Event(u"meha2_state") == 1 && Event(u"rychag1_state") == 2 &&
        Event(u"zhelob_state") > 0 && Event(u"form_state") > 0 && Event(u"form_is_ready") == 0)
        SetPlayerControl(false);
    // The event is set in the same pass as the dialogue is asked for, so later updates don't ask
    // for it again.
    if (Event(u"start_dialog") == 0) {
        Say(kDlgIntro, 600);
        SetEvent(u"start_dialog", 1);
    }
}

// Runs the ladder's two sparkle bursts: OnContactObjectActionDone moves the stage from 0 to 1, and
// here it goes from 1 to 2 when the first burst stops and from 2 to 3 when the second does. Stages
// 0 and 3 have nothing to do.
void Level004Scene_Kuznica::UpdateFocusStages() {
    ParticleSystem2d* sparkles = GetParticleSystem(m_focusSparkles);
    if (!sparkles || m_focusStage < 1 || m_focusStage > 2)
        return;
    // While a burst runs, the emitter jumps to a new random point on each update, which scatters
    // the sparkles over an area; each stage has its own area.
    if (sparkles->IsRunning()) {
        if (m_focusStage == 1)
            PlaceAtRandomPoint(m_focusSparkles, 295, 263, 48, 285);
        else
            PlaceAtRandomPoint(m_focusSparkles, 323, 150, 60, 95);
        return;
    }
    // The stage is advanced before the restart, so the next update scatters the second burst over
    // the second area. Until then the emitter is parked at (-100, -100), and it runs at half the
    // first burst's rate, 100 against 200.
    if (m_focusStage == 1) {
        m_focusStage = 2;
        sparkles->SetRate(100);
        sparkles->SetPosition(-100.0f, -100.0f);
        sparkles->Start(2000);
        return;
    }
    // Gives back the control and the buttons that OnContactObjectActionDone took when the first
    // burst began. Stage 3 is final and is saved, so the bursts don't run again.
    m_focusStage = 3;
    SetPlayerControl(true);
    InterfacePanelScene::SetButtonsEnabled(true, true);
    CloseInventory();
}

// Carries the horseshoe from the steam to the take. UpdateContactObjectAction starts the jet and
// sets stage 0; the steam's end gives stage 1, and the following update takes the item and stops
// at stage 2. Stages -1 and 2 do nothing here.
void Level004Scene_Kuznica::UpdateHorseshoe(std::uint32_t now) {
    if (m_horseshoeStage == 0) {
        ParticleSystem2d* jet = GetParticleSystem(m_steamJet);
        // The steam is over only when the jet has stopped emitting and its last particle has died.
        // A jet that can't be found counts as over, so the story goes on without it.
        if (!jet || (!jet->IsRunning() && jet->GetLiveCount() == 0)) {
            m_horseshoeStage = 1;
            m_waitStart = -1;
            if (CScreenItem* horseshoe = FindItem(kItemPodkova, -1, false))
                horseshoe->keyForLocked = false;
            RebuildFindList(true);
            CloseInventory();
            SetPlayerControl(true);
        }
    } else if (m_horseshoeStage == 1) {
        if (m_waitStart == -1)
            m_waitStart = static_cast<int>(now);
        m_horseshoeStage = 2;
        TakeItemById(kItemPodkova, true);
        Cue(kCueTakeHorseshoe);
    }
}

// The wait is -1 when not armed, 0 while counting and 1 once spent. OnContactObjectActionDone arms
// it. With a first update at 5000 the start is stamped 5000; at 6000 the difference is 1000 and
// still waits, at 6001 the command goes out, once only.
void Level004Scene_Kuznica::UpdateBreadBin(std::uint32_t now) {
    if (m_breadBinWait != 0)
        return;
    const int time = static_cast<int>(now);
    // m_waitStart is shared with the horseshoe stages and MarkScreenAllTaken, and -1 means that no
    // start has been stamped. Whoever begins a new wait must put it back to -1, or an old time
    // would cut the wait short.
    if (m_waitStart == -1)
        m_waitStart = time;
    if (time - m_waitStart > 1000) {
        m_breadBinWait = 1;
        ExecuteContactObjectCommand(kCoXlebniza, 6, -1, 0);
    }
}

// ---- Comics, screens and dialogues ----

void Level004Scene_Kuznica::OnComicsEnd() {
    if (m_stage == kModeStartComics) {
        // The marker must be set before the move: OnScreenEntered reads it to leave the comics
        // mode for the room, and OnScreenShown then gives the intro dialogue.
        m_introMarker = 1;
        GameScene::GoToScreen(kRoom1, 500, nullptr, false, true);
    } else if (m_stage == kModeFinishComics) {
        level_family::GoOn(kSceneLevel005Sheriff, 2);
    }
}

// The order of the early returns matters: the survey stops after the base class's entry, then the
// room's sound is swapped, then the horseshoe's hand-over and the intro each end the call before
// the ordinary panel and button set-up.
void Level004Scene_Kuznica::OnScreenEntered(const std::u16string* screenId) {
    // The taken items are emptied before the base class enters the screen; the horseshoe alone is
    // put back further down, just before the finish comics start.
    if (m_handOver == 1)
        ClearTakenItems();
    GameScene::OnScreenEntered(screenId);
    if (m_stage == kModeSurvey)
        return;
    const bool room2 = IsId(screenId, kRoom2);
    if (room2) {
        Cue(kCueMechanismRoom);
        StopCue(kCueSteam, true);
    } else {
        StopCue(kCueMechanismRoom, true);
        Cue(kCueSteam);
    }
    if (m_handOver == 1) {
        TakeItemInstantly(kItemPodkova);
        m_stage = kModeFinishComics;
        ComicsScene::PlayComicsByValue(kComicsFinish);
        m_handOver = -1;
        return;
    }
    if (m_introMarker == 1) {
        m_introMarker = kIntroEntered;
        m_stage = kModeRoom;
        return;
    }
    // Clears the room's and the board's hover states; the buttons keep the pointer's, and a press
    // on its way.
    HoverRoomAt(-4, -4);
    if (m_stage == kModeBoard)
        OnLeverPuzzleMouseMove(-4, -4, 0);
    if (m_stage == kModeBoard) {
        // An ingame_now of 2 is turned back into 1 and ends the call, so an open board isn't
        // closed by the press return below. A value of 1 shows the panel and goes on.
        const int ingame = Event(u"ingame_now");
        if (ingame == 1)
            InterfacePanelScene::SetPanelVisible(true, true);
        if (ingame == 2) {
            SetEvent(u"ingame_now", 1);
            return;
        }
    } else {
        SetBackButtonActive(false);
        InterfacePanelScene::SetPanelVisible(true, true);
    }
    if (!room2)
        return;
    SetBackButtonActive(false);
    InterfacePanelScene::SetPanelVisible(true, true);
    // The marker must be 0 here. The board is then closed much as in LeaveBoard, and the marker
    // moves to kPressSoundsDue so that the press is heard only when the room is shown;
    // OnScreenShown puts it to -1, which keeps this from running again.
    if (m_pressReturn != 0)
        return;
    m_stage = kModeRoom;
    m_pressReturn = kPressSoundsDue;
    SetInteractive(true);
    InterfacePanelScene::SetPanelVisible(true, true);
    SetMinigameMode(false, true);
    SetBackButtonActive(false);
    EQelDialogScene::SetDialogMode(0, true);
    StopCue(kCueBoardMechanism, true);
    Cue(kCueMechanismRoom);
    CloseInventory(1500);
}

void Level004Scene_Kuznica::OnScreenShown(const std::u16string* screenId) {
    GameScene::OnScreenShown(screenId);
    // Both markers are cleared as they are acted on, so showing the room again repeats neither the
    // dialogue nor the press sounds.
    if (m_introMarker == kIntroEntered) {
        m_introMarker = 0;
        Say(kDlgIntro);
        SetEvent(u"take_all_items", 1);
    } else if (m_pressReturn == kPressSoundsDue) {
        m_pressReturn = -1;
        Cue(kCuePressSteam);
        Cue(kCuePressHit, 400);
        Cue(kCueFormOut, 800);
    }
}

void Level004Scene_Kuznica::OnScreenChange(const std::u16string* fromId, const std::u16string* toId, int fade) {
    GameScene::OnScreenChange(fromId, toId, fade);
    if (fade != 500)
        return;
    // Only a walk between the two rooms counts. Re-entering the same room, as OnTakenItemArrived
    // asks for with the same fade of 500, is neither direction and makes no steps.
    const bool toWorkshop = IsId(fromId, kRoom1) && IsId(toId, kRoom2);
    const bool toForge = IsId(fromId, kRoom2) && IsId(toId, kRoom1);
    if (!toWorkshop && !toForge)
        return;
    Cue(kCueSteps);
    // The bellows and the furnace belong to the forge room: they stop on the way to the workshop
    // and start again on the way back, but only if the events say they were already working.
    const bool bellows = Event(u"meha1_state") != 0;
    const bool furnace = Event(u"form_is_ready") != 0;
    if (toWorkshop) {
        if (bellows) {
            StopCue(kCueBellows, true);
            StopCue(kCueMechanismStart, true);
        }
        if (furnace)
            StopCue(kCueFurnace, true);
    } else {
        if (bellows) {
            Cue(kCueBellows);
            Cue(kCueMechanismStart);
        }
        if (furnace)
            Cue(kCueFurnace);
    }
}

// The wrong-ladder dialogue only marks the reminder as due; OnDialogEnd turns it into
// lestniza_state 1 and the plank search once the talking is over.
void Level004Scene_Kuznica::OnDialogStart(const std::u16string& dialogId) {
    if (dialogId == u"id_dlg_create_lestniza") {
        SetPlayerControl(true);
    } else if (dialogId == u"id_dlg_lestniza_wrong" && Event(u"main_pers_dialog_state") == 1 &&
               Event(u"lestniza_state") == 0) {
        SetEvent(u"lestniza_state", kLadderReminderDue);
        CloseInventory();
    }
    GameScene::OnDialogStart(dialogId);
}

void Level004Scene_Kuznica::OnDialogEnd(std::uint32_t time) {
    GameScene::OnDialogEnd(time);
    // The room under the board must stay unresponsive, as OpenBoard left it, so this is set again
    // after the base class has ended the dialogue.
    if (m_stage == kModeBoard)
        SetInteractive(false);
    if (m_horseshoeTaken)
        InterfacePanelScene::SetButtonsEnabled(false, true);
    // The end of the dialogue from CanFinishGroupMode is used up here, so it can't count as a
    // story dialogue and set off the reminder below.
    if (m_groupDialogue == 1) {
        m_groupDialogue = 2;
        return;
    }
    if (m_stage != kModeRoom)
        return;
    if (Event(u"keys_take_lestniza_none") == 1 && Event(u"collect_planki_all") == 0)
        SetEvent(u"lestniza_state", kLadderReminderDue);
    // One dialogue's end does one of the two steps. If main_pers_dialog_state is still 0, this end
    // sets it to 1, and a reminder that is already due waits for the next dialogue to end.
    if (Event(u"main_pers_dialog_state") == 0) {
        SetEvent(u"main_pers_dialog_state", 1);
    } else if (Event(u"lestniza_state") == kLadderReminderDue) {
        SetEvent(u"lestniza_state", 1);
        InterfacePanelScene::SetInventoryOpen(false, false, false, 0, 300);
        InterfacePanelScene::StartCollectAllEffect(false);
        InterfacePanelScene::MarkFindListShown();
        m_plankReminder = 0;
    }
}

// ---- The board from the room ----

void Level004Scene_Kuznica::OpenBoard() {
    Cue(kCueSteps);
    InterfacePanelScene::SetPanelVisible(true, false);
    m_stage = kModeBoard;
    SetMinigameMode(true, true);
    EMinigameHelpScene::SetHintPaused(false);
    SetBackButtonActive(true);
    SetInteractive(false);
    EQelDialogScene::SetDialogMode(1, true);
    if (Event(u"first_show_rules") == 0) {
        ShowMinigameHelp();
        SetEvent(u"first_show_rules", 1);
    }
    SetEvent(u"ingame_now", 1);
    StopCue(kCueMechanismRoom, true);
    Cue(kCueBoardMechanism);
}

// Undoes OpenBoard's mode, back button, hint pause, dialogue mode, ingame_now and sound.
// first_show_rules stays at 1, so reopening the board doesn't bring up the rules again.
void Level004Scene_Kuznica::LeaveBoard() {
    SetInteractive(true);
    m_stage = kModeRoom;
    SetBackButtonActive(false);
    SetMinigameMode(false, true);
    EMinigameHelpScene::SetHintPaused(true);
    EQelDialogScene::SetDialogMode(0, true);
    SetEvent(u"ingame_now", 0);
    StopCue(kCueBoardMechanism, true);
    Cue(kCueMechanismRoom);
}

void Level004Scene_Kuznica::OnBackButton(int time) {
    if (m_stage == kModeBoard)
        LeaveBoard();
    else
        GameScene::OnBackButton(time);
}

// ---- Contact objects ----

void Level004Scene_Kuznica::OnContactObjectUsed(const std::u16string* contactId, bool) {
    // The tests below are independent, not alternatives: one use can pass several, and each reads
    // the events as the earlier ones left them. Setting the ladder reminder must therefore stay
    // after the test for lestniza_state 2.
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    if (id == u"id_co_stelazh" && Event(u"stelazh_state") == 0)
        Cue(kCuePadlock);
    if (id == u"id_co_sunduk" && Event(u"sunduk_state") == 0)
        Cue(kCueChestClosed);
    if (id == u"id_co_korito" && Event(u"korito_state") == 0) {
        Cue(kCueTrough);
        Cue(kCueTrough, 700);
    }
    if ((id == u"id_co_rychag2" && Event(u"rychag2_state") > 0) || id == u"id_co_zhelob")
        SetPlayerControl(false);
    if (id == u"id_co_os" && Event(u"collect_planki_all") == 1 && Event(u"os_state") == 0)
        SetEvent(u"click_to_os", 1);
    if (id == u"id_co_zhelob_down" && Event(u"zhelob_state") == 1)
        SetPlayerControl(false);
    // Control stays off through the sparkles; UpdateFocusStages returns it after the second burst.
    if (id == u"id_co_lestniza" && Event(u"lestniza_state") == 2)
        SetPlayerControl(false);
    if (id == u"id_co_ferrum" && Event(u"ferrum_state") == 1)
        SetPlayerControl(false);
    if ((id == u"id_co_lestniza" || id == u"id_co_os") && Event(u"main_pers_dialog_state") == 1 &&
        Event(u"lestniza_state") == 0) {
        SetEvent(u"lestniza_state", kLadderReminderDue);
        CloseInventory();
    }
    if (id == kCoRychagi)
        OpenBoard();
    if (id == u"id_co_krychka_chipci")
        Say(kDlgOpenKrichka, 500);
    if (id == u"id_co_ferrum" && Event(u"ferrum_state") == 2)
        SendContactObjectCommand(u"id_co_rychag2", 6, 0, 0);
}

void Level004Scene_Kuznica::OnItemUsed(const std::u16string* contactId, bool, const EventList* before) {
    // Without the use's list the ladder's row, any value before the use, would match.
    if (before && !before->empty())
        PlayUseCues(kUseCues, contactId, before);
}

void Level004Scene_Kuznica::OnContactObjectAnimation(const std::u16string* contactId, int animation) {
    GameScene::OnContactObjectAnimation(contactId, animation);
    if (IsId(contactId, u"id_co_zhelob_kamni")) {
        // With the rest of the forge ready, the chain runs on into id_co_rychag2 and control stays
        // off. Otherwise the chain pauses here and the player gets control back.
        if (Event(u"meha1_state") == 1 && Event(u"form_state") == 1 && Event(u"rychag1_state") == 2 &&
            Event(u"rychag2_state") == 0)
            SendContactObjectCommand(u"id_co_rychag2", 6, 0, 0);
        else
            SetPlayerControl(true);
    }
    // The chute and the lever can be finished in either order, so the fire starts from whichever
    // animation comes last. m_firedUp also selects the hot flicker table that the glow indexes run
    // through.
    if ((IsId(contactId, u"id_co_rychag1") && animation == 1 && Event(u"zhelob_state") == 2) ||
        (IsId(contactId, u"id_co_zhelob_kamni") && animation == 1 && Event(u"rychag1_state") == 2)) {
        m_firedUp = true;
        m_rampStart = -1;
        Cue(kCueFurnace);
    }
    if (IsId(contactId, u"id_co_ferrum") && Event(u"ferrum_state") == 2) {
        SetPlayerControl(true);
        Cue(kCueFurnace);
        CGameScreen* screen = GetCurrentScreen();
        const int form = GetContactObjectAniId(kCoForm, screen);
        // The target is packed into one int, the first coordinate in the low 16 bits and the
        // second in the high 16: 871 and 463 give 463 * 65536 + 871 = 30344039.
        SetObjectParam(form, kObjMoveTo, (871 & 0xffff) | (463 << 16), 500);
        SendContactObjectCommand(kCoForm, 2, 2, 0);
        const int mould = GetContactObjectAniId(kCoMould, screen);
        SetObjectParam(mould, kObjVisible, 1, 0);
        SetObjectParam(mould, kObjPulseAlpha, 127 | (255 << 8), 1000);
        SetObjectParam(mould, kObjMoveTo, (866 & 0xffff) | (461 << 16), 500);
        if (ParticleSystem2d* steam = GetParticleSystem(m_mouldSteam))
            steam->Start(-1);
        SetEvent(u"form_is_ready", 1);
    }
    // This stands outside the ferrum branch on purpose of timing: a mould still sliding fails the
    // test, and a later animation call, for whichever object, finishes the step. Moving to 2 keeps
    // the dialogue from repeating.
    if (Event(u"form_is_ready") == 1 && !IsObjectMoving(FindObjectByName(kCoMould, nullptr))) {
        SetEvent(u"form_is_ready", 2);
        Say(kDlgOpenKrichka);
    }
}

void Level004Scene_Kuznica::OnContactObjectActionDone(const std::u16string* contactId) {
    GameScene::OnContactObjectActionDone(contactId);
    // Comes after the base class's handling so that control is off while the steam blows, whatever
    // that handling did with it.
    if (m_horseshoeStage == 0)
        SetPlayerControl(false);
    if (IsId(contactId, u"id_co_lestniza") && Event(u"lestniza_state") == 2 && m_focusStage == 0) {
        m_focusStage = 1;
        if (ParticleSystem2d* sparkles = GetParticleSystem(m_focusSparkles)) {
            sparkles->SetRate(200);
            sparkles->SetPosition(-100.0f, -100.0f);
            sparkles->Start(2000);
        }
        InterfacePanelScene::SetButtonsEnabled(false, true);
        SetPlayerControl(false);
    }
    if (IsId(contactId, kCoDetail) && Event(u"detail_state") == 2) {
        SendContactObjectCommand(kCoDetail, 6, 0, 0);
        // The event is read again after the command, and the bread-bin wait is armed only if the
        // value still stands at 2 or more.
        if (Event(u"detail_state") >= 2) {
            m_breadBinWait = 0;
            m_waitStart = -1;
        }
    }
}

// The first call, at stage -1, sets up and starts the steam and returns false; calls during stage
// 0 return true, and later stages return false again. The base class's result is not used.
bool Level004Scene_Kuznica::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    GameScene::UpdateContactObjectAction(now, contactId);
    if (m_horseshoeStage == -1) {
        SetPlayerControl(false);
        if (ParticleSystem2d* jet = GetParticleSystem(m_steamJet)) {
            jet->StopEmitting(true);
            jet->SetPosition(733.0f, 582.0f);
            jet->SetRate(30);
            jet->ClearColors();
            jet->AddColor(0xffffffffu);
            jet->SetAlphas(63, 95, 0);
            jet->SetUniformScale(1.3f);
            // The angles are -112.5 and -67.5 degrees in radians, a fan 45 degrees wide centred on
            // -90.
            jet->SetAngleRange(-1.9634952f, -1.1780972f, false);
            jet->SetSpeedRange(50, 70);
            jet->SetScaleRange(1.2f, 1.7f);
            jet->SetLifeRange(1180, 2000);
            jet->SetDuration(1500);
            jet->Start(-1);
        }
        m_horseshoeStage = 0;
        return false;
    }
    return m_horseshoeStage == 0;
}

// ---- Takes and collection ----

void Level004Scene_Kuznica::PlayTakeSound(CScreenItem* item) {
    // The sound mode has to be chosen before the base class plays the take sound.
    if (item && item->id == kItemPodkova)
        SetTakeSoundMode(4);
    GameScene::PlayTakeSound(item);
    if (!item)
        return;
    if (item->id == kItemTongsAndForm) {
        CGameScreen* screen = GetCurrentScreen();
        for (const char16_t* id :
             {u"id_co_form_distortion0", u"id_co_form_distortion1", u"id_co_form_distortion2", kCoMould})
            SetObjectParam(GetContactObjectAniId(id, screen), kObjVisible, 0, 0);
        if (ParticleSystem2d* steam = GetParticleSystem(m_mouldSteam))
            steam->StopEmitting(false);
    }
    // From now on OnDialogEnd disables the buttons after each dialogue, so the ending can't be
    // interrupted through them.
    if (item->id == kItemPodkova)
        m_horseshoeTaken = true;
}

void Level004Scene_Kuznica::OnItemCollected(CScreenItem* item, bool rebuildFindList) {
    GameScene::OnItemCollected(item, rebuildFindList);
    if (item && item->id == kItemTongsAndForm)
        ClearScreenRegions(u"all", GetRootScreen());
}

void Level004Scene_Kuznica::OnCollectAllStart() {
    if (Event(u"podkova_take") == 1)
        return;
    GameScene::OnCollectAllStart();
}

void Level004Scene_Kuznica::OnScreenItemsCollected(std::u16string) {
    SetEvent(u"take_all_items", 2);
}

// Goes on only when the base class returns 0. The flag of the current room is set and kept, so the
// rooms can be cleared in either order: after the first the flags are 1 and 0 and nothing more
// happens, after the second both are 1 and podkova_take decides between a dialogue and intro
// marker 2.
int Level004Scene_Kuznica::MarkScreenAllTaken(const std::u16string& screenId) {
    const int result = GameScene::MarkScreenAllTaken(screenId);
    if (result != 0)
        return result;
    if (Event(u"collect_all_in_room1") == 0 && IsCurrentScreen(kRoom1))
        SetEvent(u"collect_all_in_room1", 1);
    if (Event(u"collect_all_in_room2") == 0 && IsCurrentScreen(kRoom2))
        SetEvent(u"collect_all_in_room2", 1);
    if (Event(u"collect_all_in_room1") == 1 && Event(u"collect_all_in_room2") == 1) {
        if (Event(u"podkova_take") == 0) {
            Say(u"id_dlg_need_doall", 500);
        } else {
            m_introMarker = 2;
            m_waitStart = -1;
        }
    }
    return result;
}

// Returns 1 for the horseshoe and -1 for anything else. The hand-over flag is set first because
// re-entering the current screen is what makes OnScreenEntered start the finish comics.
int Level004Scene_Kuznica::OnTakenItemArrived(CScreenItem* item) {
    if (!item || item->id != kItemPodkova)
        return -1;
    m_handOver = 1;
    if (const std::u16string* current = GetCurrentScreenId())
        GameScene::GoToScreen(*current, 500, nullptr, true, false);
    return 1;
}

// ---- The plank group ----

bool Level004Scene_Kuznica::CanFinishGroupMode() {
    // The answer is false on every call; the first one also starts the planks dialogue.
    // m_groupDialogue goes to 1 here and to 2 in OnDialogEnd, so the dialogue is said once.
    if (m_groupDialogue == 0) {
        m_groupDialogue = 1;
        Say(kDlgCollectPlanks);
        CloseInventory();
    }
    return false;
}

void Level004Scene_Kuznica::EndGroupMode(bool clearFilter) {
    GameScene::EndGroupMode(clearFilter);
    // This event stops OnDialogEnd from raising the plank reminder again and lets a use of
    // id_co_os set click_to_os.
    SetEvent(u"collect_planki_all", 1);
    InterfacePanelScene::SetInventoryOpenNow(false);
    ResetPlankFindList(false);
    SetScreenFindFilter(nullptr);
}

// ---- Hints ----

int Level004Scene_Kuznica::ShowLevelHint(CScreenItem* item) {
    // Without an item the name is empty, so the tests on named items fail and need no null check
    // of their own. The method returns 1 after a spoken hint, 2 after a pointed one and 0 when it
    // has none.
    const std::u16string held = item ? item->id : std::u16string();
    if (held == u"id_ki_remen" && Event(u"os_state") == 0) {
        Say(kDlgCannotUseNow);
        return 1;
    }
    if (held == u"id_ki_kleschi" && Event(u"ferrum_state") < 2) {
        Say(kDlgCannotUseNow);
        return 1;
    }
    if (!item && IsCurrentScreen(kRoom2) && Event(u"detail_state") == 0) {
        PointHint(0, {{474.0f, 435.0f}});
        return 2;
    }
    if (held == kItemForm && Event(u"detail_state") == 2 && IsCurrentScreen(kRoom2)) {
        PointHint(0, {item->GetHintPosition(&GetEventStore())});
        return 2;
    }
    if (held == u"id_ki_koleso") {
        if (IsCurrentScreen(kRoom2)) {
            PointHint(6, {{46.0f, 339.0f}});
        } else {
            PointHint(0, {{356.0f, 197.0f}});
            // Besides the dialogue, the event makes OnDialogEnd raise the plank reminder while the
            // planks are not yet collected.
            if (Event(u"lestniza_state") < 2) {
                Say(u"id_dlg_os_lestniza");
                SetEvent(u"keys_take_lestniza_none", 1);
            }
        }
        return 2;
    }
    if (!item && Event(u"meha1_state") == 1 && Event(u"form_state") == 1 && Event(u"zhelob_state") != 2) {
        if (IsCurrentScreen(kRoom2)) {
            if (CGameScreen* screen = GetCurrentScreen())
                PointHint(6, {screen->hint.enterPosition});
            return 2;
        }
        if (IsCurrentScreen(kRoom1)) {
            PointHint(0, {{626.0f, 378.0f}});
            return 2;
        }
    }
    return 0;
}

int Level004Scene_Kuznica::ShowLevelItemHint(CScreenItem* item) {
    if (!item)
        return 0;
    if (item->id == kItemPodkova) {
        Say(u"id_dlg_need_find_podkova");
        return 1;
    }
    if (item->id == kItemForm && Event(u"detail_state") < 2) {
        Say(kDlgCantGetItem);
        return 1;
    }
    if (item->id == kItemKeys) {
        // The keys can't be reached before the ladder is at 2. After that the hint points at them
        // in their own room, or from the workshop at the same spot as the id_ki_koleso hint.
        if (Event(u"lestniza_state") < 2) {
            Say(kDlgCantGetItem);
            return 1;
        }
        if (IsCurrentScreen(kRoom2))
            PointHint(6, {{46.0f, 339.0f}});
        else
            PointHint(0, {item->GetHintPosition(&GetEventStore())});
        return 2;
    }
    return 0;
}

// The keys come first: until keys_take is set, no later hint is considered. itemOut may be null,
// and it is written only on the paths that return 2, so on 0 the caller's value is unchanged.
int Level004Scene_Kuznica::ShowLevelUseHint(CScreenItem** itemOut) {
    if (Event(u"keys_take") == 0) {
        if (!IsCurrentScreen(kRoom1))
            return 0;
        CScreenItem* keys = FindItem(kItemKeys, -1, false);
        if (!keys)
            return 0;
        if (itemOut)
            *itemOut = keys;
        PointHint(0, {keys->GetHintPosition(&GetEventStore())});
        return 2;
    }
    if (Event(u"detail_state") != 2)
        return 0;
    CScreenItem* form = FindItem(kItemForm, -1, false);
    CGameScreen* screen = GetCurrentScreen();
    if (!form || !screen)
        return 0;
    if (IsCurrentScreen(kRoom2)) {
        if (itemOut)
            *itemOut = form;
        PointHint(0, {form->GetHintPosition(&GetEventStore())});
        return 2;
    }
    // From the forge room the form is hinted through the first sub-screen's entrance; the
    // emptiness test must come before front().
    if (IsCurrentScreen(kRoom1) && !screen->subScreens.empty()) {
        if (itemOut)
            *itemOut = form;
        PointHint(6, {screen->subScreens.front()->hintEnterPosition});
        return 2;
    }
    return 0;
}
