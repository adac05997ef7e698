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

// What the temple writes after the fade-cycle count besides the cycles' own values: the integers
// and lists of the rows that follow. A cycle adds four integers and one list, so the queue tells
// how many cycles it holds.
constexpr std::size_t kIntsAfterFadeCycles = 25;
constexpr std::size_t kListsAfterFadeCycles = 8;
constexpr std::size_t kIntsPerFadeCycle = 4;
// The longest alpha list the temple gives a fade cycle.
constexpr std::size_t kLongestFadeCycle = 3;
// The lift's float offset is the game clock's milliseconds since the float began, over 1000.
constexpr float kLongestLiftFloatSeconds = static_cast<float>(std::numeric_limits<std::uint32_t>::max()) / 1000.0f;

// Handles saved with the level: -1, or an object the level has once its recorded objects are
// back; a handle (or an array) keeps its start when one names nothing.
bool NamesObjectOrNone(LevelSaveReader& read, const EAbstractScene& scene, const char* what, int handle) {
    if (handle == -1 || scene.GetObject(handle))
        return true;
    read.Reject(what, handle);
    return false;
}

void ReadHandles(LevelSaveReader& read, const EAbstractScene& scene, const char* what, int& handle) {
    int saved = handle;
    if (read.Int(what, saved, -1, INT_MAX) && NamesObjectOrNone(read, scene, what, saved))
        handle = saved;
}

template <std::size_t N>
void ReadHandles(LevelSaveReader& read, const EAbstractScene& scene, const char* what, std::array<int, N>& handles) {
    std::array<int, N> saved = handles;
    if (!read.Ints(what, saved, -1, INT_MAX))
        return;
    for (const int handle : saved) {
        if (!NamesObjectOrNone(read, scene, what, handle))
            return;
    }
    handles = saved;
}

} // namespace

bool CLevel10_Temple::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    element->SetAttribute("comics_state", m_comicsState);
    SaveQueueValues();
    return true;
}

void CLevel10_Temple::SaveQueueValues() {
    auto pushArray = [this](const auto& values) { PushSaveIntArray(values.data(), static_cast<int>(values.size())); };
    for (const int value : {m_gudgetStep, int(m_kitPowerPending), int(m_puffPending), m_puffObject,
                            int(m_columnsPending), int(m_columnsMoving), int(m_statueWakePending)})
        PushSaveInt(value);
    PushSaveInt(static_cast<int>(m_fadeCycles.size()));
    for (const FadeCycle& cycle : m_fadeCycles) {
        PushSaveInt(cycle.object);
        const std::vector<int> alphas(cycle.alphas.begin(), cycle.alphas.end());
        PushSaveIntVector(&alphas);
        PushSaveInt(cycle.position);
        PushSaveInt(cycle.spare);
        PushSaveInt(cycle.stepTime);
    }
    for (const int value : {m_fadeCycleSpare, m_moveStepIndex, m_pendingRoomStep, m_boxTeleportPhase})
        PushSaveInt(value);
    pushArray(m_greenBeamSprites);
    PushSaveInt(m_greenBeamPhase);
    pushArray(m_greenRaySprites);
    PushSaveInt(m_greenRayPhase);
    PushSaveInt(m_actionTimerA);
    PushSaveInt(m_stonesStep);
    pushArray(m_liftSprites);
    PushSaveInt(m_liftPhase);
    PushSaveFloat(m_liftFloatSeconds);
    pushArray(m_liftFlightStep);
    pushArray(m_flyingSprites);
    pushArray(m_flightStates);
    pushArray(m_flightTimers);
    for (const int value : {m_screenEntryCommand, m_electricFlashMode, int(m_redLaunchPending)})
        PushSaveInt(value);
    PushSaveBoolArray(m_postamentPartStarted.data(), static_cast<int>(m_postamentPartStarted.size()));
    for (const int value : {int(m_postamentCrystalShown), m_staffState, m_staffTimer, m_posoxsBig[0], m_posoxsBig[1],
                            int(m_shakeActive), int(m_spheresActive), int(m_spheresAppearing), int(m_roomFiveActive),
                            m_draggedStatuette, int(m_clickFree), m_statuetteReturnStep, m_sarcophagusState})
        PushSaveInt(value);
}

bool CLevel10_Temple::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, "temple");
    read.Attribute("state", m_stage, kModeRoom, kModeClosingTitle, kModeRoom);
    read.Attribute("comics_state", m_comicsState, 0, 3, 0);
    // The comics mode ends only with the comics the save brought back (or the return's comics
    // that Init started).
    if (m_stage == kModeComics && !IsComicsPlaying()) {
        read.Reject("mode", m_stage);
        m_stage = kModeRoom;
    }
    // The side save was written with the return flag set; Init has already started its comics, so
    // the flag the save brought back must not replay it at the next continue.
    if (GameEvent(u"return_to_temple_from_indeez2") == 1) {
        SetGameEvent(u"return_to_temple_from_indeez2", 2);
        SetEvent(u"return_to_temple_from_indeez2", 2);
    }
    RestoreRoomsFromEvents();
    RestoreQueueValues(read);
    RestoreStatuetteInHand();
    ResetRunningActionsAfterLoad();
    // The last minigame hears its start only from its launcher, so a load in its mode starts it.
    if (m_stage == kModeLast && GetMinigameForMode(kModeLast))
        StartLastMinigameBoards();
    // A room's minigame continued is opened again: its rules line comes back with it.
    else if (m_stage >= kModeBlue && m_stage <= kModeSpiders && GetMinigameForMode(m_stage))
        ShowMinigameHelp();
    return true;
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
        const char16_t* cells[] = {u"mod_it_00", u"mod_it_01", u"mod_it_02"};
        for (std::size_t i = 0; i < m_sphereSwirls.size(); ++i) {
            if (CScreenItem* cell = FindItemById(cells[i], 1, false))
                m_sphereSwirls[i].SetTarget(*cell);
            m_sphereSwirls[i].Start(true);
        }
    }
}

void CLevel10_Temple::RestoreQueueValues(LevelSaveReader& read) {
    read.OneOf("gadget step", m_gudgetStep, {-1, 0, 1, 3, 4}, -1);
    read.Bool("kit power pending", m_kitPowerPending);
    read.Bool("puff pending", m_puffPending);
    read.Unchecked(m_puffObject);
    read.Bool("columns pending", m_columnsPending);
    read.Bool("columns moving", m_columnsMoving);
    read.Bool("statue wake pending", m_statueWakePending);
    RestoreFadeCycles(read);
    read.Unchecked(m_fadeCycleSpare);
    // The moves behind a running index are not saved: any index comes back as a finished sequence.
    read.Int("move step", m_moveStepIndex, -1, INT_MAX, -1);
    RestorePendingRoomStep(read);
    // The box's part arrives only between the beetle's end and the statue's word on it.
    if (read.Int("box teleport phase", m_boxTeleportPhase, -1, 1, -1) && m_boxTeleportPhase != -1 &&
        (Event(u"skatulka_state") != 1 || Event(u"statuya_dialog_o_skatulke") != 0)) {
        read.Reject("box teleport phase", m_boxTeleportPhase);
        m_boxTeleportPhase = -1;
    }
    ReadHandles(read, *this, "green beam sprites", m_greenBeamSprites);
    read.Int("green beam phase", m_greenBeamPhase, -1, 1, -1);
    ReadHandles(read, *this, "green ray sprites", m_greenRaySprites);
    read.Int("green ray phase", m_greenRayPhase, -1, 1, -1);
    read.Int("knife action", m_actionTimerA, -1, 1, -1);
    read.Int("stones step", m_stonesStep, -1, 2, -1);
    ReadHandles(read, *this, "lift sprites", m_liftSprites);
    read.Int("lift phase", m_liftPhase, -1, 2, -1);
    read.Float("lift float seconds", m_liftFloatSeconds, 0.0f, kLongestLiftFloatSeconds);
    read.Ints("lift flight step", m_liftFlightStep, -1, 4);
    ReadHandles(read, *this, "flying sprites", m_flyingSprites);
    read.Ints("flight states", m_flightStates, -1, 0);
    read.Ints("flight timers", m_flightTimers, -1, INT_MAX);
    read.OneOf("screen entry command", m_screenEntryCommand, {-1, 0, 1, 2, 3, kEntryClosingTitle, kEntryKeyItemArrived},
               -1);
    read.OneOf("flash mode", m_electricFlashMode, {0, 2}, 0);
    // The red minigame is launched once the device has taken its shards, from wherever the player is.
    if (read.Bool("red launch pending", m_redLaunchPending) && m_redLaunchPending && Event(u"old_device_state") != 2) {
        read.Reject("red launch pending", 1);
        m_redLaunchPending = false;
    }
    read.Bools("postament parts started", m_postamentPartStarted);
    read.Bool("postament crystal shown", m_postamentCrystalShown);
    // 1111 is the discharge's swing.
    read.OneOf("staff state", m_staffState, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 1111}, -1);
    read.Int("staff timer", m_staffTimer, -1, INT_MAX, -1);
    ReadHandles(read, *this, "staff object", m_posoxsBig[0]);
    ReadHandles(read, *this, "staff object", m_posoxsBig[1]);
    read.Bool("shake active", m_shakeActive);
    read.Bool("spheres active", m_spheresActive);
    // The merge runs while the blue room's state is 1 to 3 and ends by setting 4: outside them it
    // would hold the cursor and the input for good.
    const int blueState = Event(u"level_blue_state");
    if (read.Bool("spheres appearing", m_spheresAppearing) && m_spheresAppearing && (blueState < 1 || blueState > 3)) {
        read.Reject("spheres appearing", 1);
        m_spheresAppearing = false;
    }
    read.Bool("room five active", m_roomFiveActive);
    // A carried statuette comes back from "room5_taked_obj"; without one nothing follows the mouse.
    if (read.Int("dragged statuette", m_draggedStatuette, -1, INT_MAX, -1) && m_draggedStatuette != -1 &&
        Event(u"room5_taked_obj") == 0) {
        read.Reject("dragged statuette", m_draggedStatuette);
        m_draggedStatuette = -1;
    }
    read.Bool("click free", m_clickFree);
    read.Int("statuette return step", m_statuetteReturnStep, -1, -1, -1);
    // The sarcophagus opens only over the right arrangement of the statuettes.
    if (read.OneOf("sarcophagus state", m_sarcophagusState, {-1, 0, 1, 21, 2, 3, 4, 5}, -1) &&
        m_sarcophagusState != -1 && !IsRightStatuetteCombination()) {
        read.Reject("sarcophagus state", m_sarcophagusState);
        m_sarcophagusState = -1;
    }
}

void CLevel10_Temple::RestoreFadeCycles(LevelSaveReader& read) {
    int count = 0;
    const bool counted = read.Int("fade cycle count", count, 0, INT_MAX);
    if (read.Ended())
        return;
    const std::size_t ints = GetSaveInts().size();
    const std::size_t lists = GetSaveIntVectors().size();
    const bool whole = ints >= kIntsAfterFadeCycles && lists >= kListsAfterFadeCycles &&
                       ints - kIntsAfterFadeCycles == kIntsPerFadeCycle * (lists - kListsAfterFadeCycles);
    if (!whole) {
        // Values the temple never wrote stand somewhere in the queue, or some are missing: none of
        // the rest can be placed, so they all keep their start.
        ClearSaveQueues();
        return;
    }
    const int held = static_cast<int>(lists - kListsAfterFadeCycles);
    if (counted && count != held)
        read.Reject("fade cycle count", count);
    m_fadeCycles.clear();
    for (int i = 0; i < held; ++i) {
        FadeCycle cycle;
        std::vector<int> alphas;
        const bool object = read.Int("fade cycle object", cycle.object, -1, INT_MAX) &&
                            NamesObjectOrNone(read, *this, "fade cycle object", cycle.object);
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

// The step the load's screen entry performs: opening a room's minigame is what the next entry
// does in play; coming back from one belongs to that minigame's mode.
void CLevel10_Temple::RestorePendingRoomStep(LevelSaveReader& read) {
    if (!read.OneOf("room step", m_pendingRoomStep,
                    {kStepNone, kStepOpenBlue, kStepBackFromBlue, kStepOpenGreen, kStepBackFromGreen, kStepOpenSpiders,
                     kStepBackFromSpiders, kStepOpenRed, kStepBackFromRed},
                    kStepNone))
        return;
    const int backMode = m_pendingRoomStep == kStepBackFromBlue      ? kModeBlue
                         : m_pendingRoomStep == kStepBackFromGreen   ? kModeGreen
                         : m_pendingRoomStep == kStepBackFromSpiders ? kModeSpiders
                         : m_pendingRoomStep == kStepBackFromRed     ? kModeRed
                                                                     : -1;
    if (backMode != -1 && backMode != m_stage) {
        read.Reject("room step", m_pendingRoomStep);
        m_pendingRoomStep = kStepNone;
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
