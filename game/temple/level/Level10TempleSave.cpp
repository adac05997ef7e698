#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/scene/LevelSaveReader.h"
#include "game/temple/level/Level10Temple.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Field = LevelSaveField;

// A cycle adds four integers and one list, so the queue tells how many cycles it holds.
constexpr std::size_t kIntsPerFadeCycle = 4;
// The longest alpha list the temple gives a fade cycle.
constexpr std::size_t kLongestFadeCycle = 3;
// The lift's float offset is the game clock's milliseconds since the float began, over 1000.
constexpr float kLongestLiftFloatSeconds = static_cast<float>(std::numeric_limits<std::uint32_t>::max()) / 1000.0f;

} // namespace

bool CLevel10_Temple::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    element->SetAttribute("comics_state", m_comicsState);
    WriteSaveFields(*this, SaveFields());
    return true;
}

// Handles saved with the level: -1, or an object the level has once its recorded objects are
// back; a handle (or an array) keeps its start when one names nothing.
bool CLevel10_Temple::NamesObjectOrNone(int handle) const {
    return handle == -1 || GetObject(handle);
}

LevelSaveField CLevel10_Temple::HandleField(const char* what, int& handle) const {
    return Field::Int(what, handle, -1, INT_MAX).Fits([this](int saved) { return NamesObjectOrNone(saved); });
}

LevelSaveField CLevel10_Temple::HandlesField(const char* what, std::span<int> handles) const {
    return Field::Ints(what, handles, -1, INT_MAX).Fits([this](int saved) { return NamesObjectOrNone(saved); });
}

LevelSaveFields CLevel10_Temple::SaveFields() {
    const LevelSaveFields afterFadeCycles = SaveFieldsAfterFadeCycles();
    const std::size_t intsAfter = CountQueuedInts(afterFadeCycles);
    const std::size_t listsAfter = CountQueuedLists(afterFadeCycles);
    LevelSaveFields fields;
    fields.push_back(Field::OneOf("gadget step", m_gudgetStep, {-1, 0, 1, 3, 4}, -1));
    fields.push_back(Field::Bool("kit power pending", m_kitPowerPending));
    fields.push_back(Field::Bool("puff pending", m_puffPending));
    fields.push_back(Field::Unchecked(m_puffObject));
    fields.push_back(Field::Bool("columns pending", m_columnsPending));
    fields.push_back(Field::Bool("columns moving", m_columnsMoving));
    fields.push_back(Field::Bool("statue wake pending", m_statueWakePending));
    fields.push_back(Field::Part(
        [this](GameScene&) { WriteFadeCycles(); },
        [this, intsAfter, listsAfter](LevelSaveReader& read) { RestoreFadeCycles(read, intsAfter, listsAfter); }));
    fields.insert(fields.end(), afterFadeCycles.begin(), afterFadeCycles.end());
    return fields;
}

LevelSaveFields CLevel10_Temple::SaveFieldsAfterFadeCycles() {
    // The step the load's screen entry performs: opening a room's minigame is what the next entry
    // does in play; coming back from one belongs to that minigame's mode.
    auto roomStepFits = [this](int step) {
        const int backMode = step == kStepBackFromBlue      ? kModeBlue
                             : step == kStepBackFromGreen   ? kModeGreen
                             : step == kStepBackFromSpiders ? kModeSpiders
                             : step == kStepBackFromRed     ? kModeRed
                                                            : -1;
        return backMode == -1 || backMode == m_stage;
    };
    // The box's part arrives only between the beetle's end and the statue's word on it.
    auto boxPartFits = [this](int phase) {
        return phase == -1 || (Event(u"skatulka_state") == 1 && Event(u"statuya_dialog_o_skatulke") == 0);
    };
    // The red minigame is launched once the device has taken its shards, from wherever the player is.
    auto redLaunchFits = [this](int pending) { return pending == 0 || Event(u"old_device_state") == 2; };
    // The merge runs while the blue room's state is 1 to 3 and ends by setting 4: outside them it
    // would hold the cursor and the input for good.
    auto mergeFits = [this](int appearing) {
        const int blueState = Event(u"level_blue_state");
        return appearing == 0 || (blueState >= 1 && blueState <= 3);
    };
    // A carried statuette comes back from "room5_taked_obj"; without one nothing follows the mouse.
    auto draggedFits = [this](int statuette) { return statuette == -1 || Event(u"room5_taked_obj") != 0; };
    // The sarcophagus opens only over the right arrangement of the statuettes.
    auto sarcophagusFits = [this](int state) { return state == -1 || IsRightStatuetteCombination(); };

    LevelSaveFields fields;
    fields.push_back(Field::Unchecked(m_fadeCycleSpare));
    // The moves behind a running index are not saved: any index comes back as a finished sequence.
    fields.push_back(Field::Int("move step", m_moveStepIndex, -1, INT_MAX, -1));
    fields.push_back(Field::OneOf("room step", m_pendingRoomStep,
                                  {kStepNone, kStepOpenBlue, kStepBackFromBlue, kStepOpenGreen, kStepBackFromGreen,
                                   kStepOpenSpiders, kStepBackFromSpiders, kStepOpenRed, kStepBackFromRed},
                                  kStepNone)
                         .Fits(roomStepFits));
    fields.push_back(Field::Int("box teleport phase", m_boxTeleportPhase, -1, 1, -1).Fits(boxPartFits));
    fields.push_back(HandlesField("green beam sprites", m_greenBeamSprites));
    fields.push_back(Field::Int("green beam phase", m_greenBeamPhase, -1, 1, -1));
    fields.push_back(HandlesField("green ray sprites", m_greenRaySprites));
    fields.push_back(Field::Int("green ray phase", m_greenRayPhase, -1, 1, -1));
    fields.push_back(Field::Int("knife action", m_actionTimerA, -1, 1, -1));
    fields.push_back(Field::Int("stones step", m_stonesStep, -1, 2, -1));
    fields.push_back(HandlesField("lift sprites", m_liftSprites));
    fields.push_back(Field::Int("lift phase", m_liftPhase, -1, 2, -1));
    fields.push_back(Field::Float("lift float seconds", m_liftFloatSeconds, 0.0f, kLongestLiftFloatSeconds));
    fields.push_back(Field::Ints("lift flight step", m_liftFlightStep, -1, 4));
    fields.push_back(HandlesField("flying sprites", m_flyingSprites));
    fields.push_back(Field::Ints("flight states", m_flightStates, -1, 0));
    fields.push_back(Field::Ints("flight timers", m_flightTimers, -1, INT_MAX));
    // The closing title's command is never saved: the game ends at the entry that carries it.
    fields.push_back(
        Field::OneOf("screen entry command", m_screenEntryCommand, {-1, 0, 1, 2, 3, kEntryKeyItemArrived}, -1));
    fields.push_back(Field::OneOf("flash mode", m_electricFlashMode, {0, 2}, 0));
    fields.push_back(Field::Bool("red launch pending", m_redLaunchPending).Fits(redLaunchFits));
    fields.push_back(Field::Bools("postament parts started", m_postamentPartStarted));
    fields.push_back(Field::Bool("postament crystal shown", m_postamentCrystalShown));
    // 1111 is the discharge's swing.
    fields.push_back(Field::OneOf("staff state", m_staffState, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 1111}, -1));
    fields.push_back(Field::Int("staff timer", m_staffTimer, -1, INT_MAX, -1));
    fields.push_back(HandleField("staff object", m_posoxsBig[0]));
    fields.push_back(HandleField("staff object", m_posoxsBig[1]));
    fields.push_back(Field::Bool("shake active", m_shakeActive));
    fields.push_back(Field::Bool("spheres active", m_spheresActive));
    fields.push_back(Field::Bool("spheres appearing", m_spheresAppearing).Fits(mergeFits));
    fields.push_back(Field::Bool("room five active", m_roomFiveActive));
    fields.push_back(Field::Int("dragged statuette", m_draggedStatuette, -1, INT_MAX, -1).Fits(draggedFits));
    fields.push_back(Field::Bool("click free", m_clickFree));
    fields.push_back(Field::Int("statuette return step", m_statuetteReturnStep, -1, -1, -1));
    fields.push_back(
        Field::OneOf("sarcophagus state", m_sarcophagusState, {-1, 0, 1, 21, 2, 3, 4, 5}, -1).Fits(sarcophagusFits));
    return fields;
}

void CLevel10_Temple::WriteFadeCycles() {
    PushSaveInt(static_cast<int>(m_fadeCycles.size()));
    for (const FadeCycle& cycle : m_fadeCycles) {
        PushSaveInt(cycle.object);
        const std::vector<int> alphas(cycle.alphas.begin(), cycle.alphas.end());
        PushSaveIntVector(&alphas);
        PushSaveInt(cycle.position);
        PushSaveInt(cycle.spare);
        PushSaveInt(cycle.stepTime);
    }
}

bool CLevel10_Temple::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    // The closing title ends the game and is never saved: a save cannot ask for it.
    read.Attribute("state", m_stage, kModeRoom, kModeLast, kModeRoom);
    read.Attribute("comics_state", m_comicsState, 0, kComicsFinish, 0);
    // The return's comics that Init started count as the comics the save brought back.
    ReturnComicsStageWithoutComics(read, m_stage == kModeComics, kModeRoom);
    // The finish comics' end plays the closing title: only the finish comics, which the story
    // starts once the portal's platform has carried the player, may lead there.
    if (m_comicsState == kComicsFinish &&
        (m_stage != kModeComics || Event(u"portal_platform_state") != kPortalFinishComics)) {
        read.Reject("the finish comics' state without the finish comics", m_comicsState);
        m_comicsState = 0;
    }
    // The side save was written with the return flag set; Init has already started its comics, so
    // the flag the save brought back must not replay it at the next continue.
    if (GameEvent(u"return_to_temple_from_indeez2") == 1) {
        SetGameEvent(u"return_to_temple_from_indeez2", 2);
        SetEvent(u"return_to_temple_from_indeez2", 2);
    }
    RestoreRoomsFromEvents();
    ReadSaveFields(read, SaveFields());
    ReturnMinigameModeWithoutMinigame(read);
    RestoreStatuetteInHand();
    ResetRunningActionsAfterLoad();
    ResumeSarcophagusAfterLoad();
    // The last minigame hears its start only from its launcher, so a load in its mode starts it.
    if (m_stage == kModeLast && GetMinigameForMode(kModeLast))
        StartLastMinigameBoards();
    // A room's minigame continued is opened again: its rules line comes back with it.
    else if (m_stage >= kModeBlue && m_stage <= kModeSpiders && GetMinigameForMode(m_stage))
        ShowMinigameHelp();
    return true;
}

// A minigame's mode goes on with its minigame open, or with the room's entry about to open it (a
// start in a room's minigame is saved before the room is entered). Over the room alone it would
// draw the minigame and take the room's presses: the room comes back, without the way back from
// a minigame that never opened.
void CLevel10_Temple::ReturnMinigameModeWithoutMinigame(LevelSaveReader& read) {
    const int openStep = m_stage == kModeBlue      ? kStepOpenBlue
                         : m_stage == kModeGreen   ? kStepOpenGreen
                         : m_stage == kModeSpiders ? kStepOpenSpiders
                         : m_stage == kModeRed     ? kStepOpenRed
                                                   : kStepNone;
    const bool opening = openStep != kStepNone && m_pendingRoomStep == openStep;
    if (ReturnStageThatDoesNotFit(read, !GetMinigameForMode(m_stage) || IsMinigameMode() || opening,
                                  "a minigame's mode with no minigame open", kModeRoom) &&
        m_pendingRoomStep != kStepNone)
        m_pendingRoomStep = kStepNone;
}

void CLevel10_Temple::RestoreRoomsFromEvents() {
    if (Event(u"gudget_take") == 1)
        SetParticleParam(m_gadgetSparkle, kPartStop, 0, 0);
    if (Event(u"broken_lift_state") > 0) {
        const int light = TreeObject(u"cobj_light_green_crystal__1");
        SetObjectParam(light, kObjVisible, 0, 0);
        SetAlpha(light, 0);
    }
    if (Event(u"lift_flying") == 1) {
        RestoreLiftFlight();
        // The flight's draw step reads the steps' contact objects, which the save cannot hold.
        for (std::size_t j = 0; j < m_flyingContactObjects.size(); ++j) {
            const int number = static_cast<int>(11 + j);
            std::u16string id = u"cobj_";
            id += static_cast<char16_t>(u'0' + number / 10);
            id += static_cast<char16_t>(u'0' + number % 10);
            id += u"__2";
            m_flyingContactObjects[j] = FindContactObject(id, GetRootScreen());
        }
    }
    if (Event(u"scipetr_state") == 2)
        m_gongLightning.Stop();
    if (Event(u"super_nova_stopped") == 1)
        m_novaStar.Stop(true);
    else
        m_novaStar.Start(612, 155, -1, 1.0f);
    m_gongLightning.Stop();
    auto spin = [this](const char16_t* first, const char16_t* second, int degreesPerSecond) {
        SetObjectParam(TreeObject(first), kObjRotateTo, degreesPerSecond, -1);
        SetObjectParam(TreeObject(second), kObjRotateTo, degreesPerSecond, -1);
    };
    if (Event(u"portal_red_lock") == 3)
        spin(u"cobj_25", u"cobj_26", 4);
    if (Event(u"portal_green_lock") == 3)
        spin(u"cobj_27", u"cobj_28", -4);
    if (Event(u"portal_platform_state") == 1112) {
        spin(u"cobj_25", u"cobj_26", 16);
        spin(u"cobj_27", u"cobj_28", -16);
        m_portalDistortion.Start(536, 436, -1);
    }
    const int crystalShow = Event(u"postament_crystal_show");
    if (crystalShow >= 3 && crystalShow <= 5) {
        const int beam = TreeObject(u"spr_ani_02__3");
        SetObjectParam(beam, kObjFadeTo, 255, 2000);
        SetObjectParam(beam, kObjPlay, 0, -1);
        const int crystal = TreeObject(u"cobj_02__3");
        SetObjectParam(crystal, kObjPivotOffset, 64, 83);
        SetObjectParam(crystal, kObjPosition, 540, 370);
        SetObjectParam(crystal, kObjFadeTo, 255, 2000);
        const int stand = TreeObject(u"cobj_03__3");
        SetObjectParam(stand, kObjOrientation, 1, 1);
        SetObjectParam(stand, kObjFadeTo, 255, 2000);
        m_postamentCrystalShown = true;
        m_postamentTimer = -1;
    }
    if (IsCurrentScreen(u"id_room") && GetGudget().IsEnabled()) {
        AimSwirlsAtEnergyCells();
        for (CSphereSwirl& swirl : m_sphereSwirls)
            swirl.Start(true);
    }
}

// The rows after the cycles put intsAfter ints and listsAfter lists on the queue.
void CLevel10_Temple::RestoreFadeCycles(LevelSaveReader& read, std::size_t intsAfter, std::size_t listsAfter) {
    int count = 0;
    const bool counted = read.Int("fade cycle count", count, 0, INT_MAX);
    if (read.Ended())
        return;
    const std::size_t ints = GetSaveInts().size();
    const std::size_t lists = GetSaveIntVectors().size();
    const bool whole =
        ints >= intsAfter && lists >= listsAfter && ints - intsAfter == kIntsPerFadeCycle * (lists - listsAfter);
    if (!whole) {
        // Values the temple never wrote stand somewhere in the queue, or some are missing: none of
        // the rest can be placed, so they all keep their start.
        ClearSaveQueues();
        return;
    }
    const int held = static_cast<int>(lists - listsAfter);
    if (counted && count != held)
        read.Reject("fade cycle count", count);
    m_fadeCycles.clear();
    for (int i = 0; i < held; ++i) {
        FadeCycle cycle;
        std::vector<int> alphas;
        bool object = read.Int("fade cycle object", cycle.object, -1, INT_MAX);
        if (object && !NamesObjectOrNone(cycle.object)) {
            read.Reject("fade cycle object", cycle.object);
            object = false;
        }
        const bool listed = read.List("fade cycle alphas", alphas, kLongestFadeCycle, 0, 255) && !alphas.empty();
        read.Int("fade cycle position", cycle.position, 0, std::max(0, static_cast<int>(alphas.size()) - 1), 0);
        read.Unchecked(cycle.spare);
        read.OneOf("fade cycle step time", cycle.stepTime, {FadeCycle{}.stepTime});
        if (!object || !listed)
            continue;
        for (const int alpha : alphas)
            cycle.alphas.push_back(static_cast<std::uint8_t>(alpha));
        m_fadeCycles.push_back(std::move(cycle));
    }
}

// What a save cannot carry across: the moves behind a running index, the sway timers and the
// actions that held the cursor.
void CLevel10_Temple::ResetRunningActionsAfterLoad() {
    if (m_moveStepIndex != -1 && m_moveStepIndex >= static_cast<int>(m_moveSteps.size()))
        m_moveStepIndex = -1;
    // Phase 0 stamps a new start on the next frame.
    if (m_greenBeamPhase == 1)
        m_greenBeamPhase = 0;
    if (m_greenRayPhase == 1)
        m_greenRayPhase = 0;
    bool actionReset = false;
    if (m_staffState != -1) {
        m_staffState = -1;
        m_staffTimer = -1;
        actionReset = true;
    }
    if (m_actionTimerA == 0) {
        m_actionTimerA = -1;
        actionReset = true;
    }
    if (actionReset)
        SetPlayerControl(true);
}
