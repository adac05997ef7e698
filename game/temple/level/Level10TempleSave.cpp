#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/temple/level/Level10Temple.h"

#include <tinyxml.h>

#include <string>

namespace {

// Takes the temple's values off the save queue in their order; after the first missing value the
// rest keep the values they had, with one warning.
class SaveQueueReader {
public:
    explicit SaveQueueReader(GameScene& scene) : m_scene(scene) {}

    void Int(int& out, const char* name) {
        int value = out;
        if (Take(m_scene.PopSaveInt(&value), name))
            out = value;
    }
    void Bool(bool& out, const char* name) {
        int value = out ? 1 : 0;
        if (Take(m_scene.PopSaveInt(&value), name))
            out = value != 0;
    }
    void Float(float& out, const char* name) {
        float value = out;
        if (Take(m_scene.PopSaveFloat(&value), name))
            out = value;
    }
    template <std::size_t N> void Ints(std::array<int, N>& out, const char* name) {
        std::array<int, N> values = out;
        if (Take(m_scene.PopSaveIntArray(values.data(), static_cast<int>(N)), name))
            out = values;
    }
    template <std::size_t N> void Bools(std::array<std::uint8_t, N>& out, const char* name) {
        std::array<std::uint8_t, N> values = out;
        if (Take(m_scene.PopSaveBoolArray(values.data(), static_cast<int>(N)), name))
            out = values;
    }
    void Vector(std::vector<int>& out, const char* name) {
        std::vector<int> values;
        if (Take(m_scene.PopSaveIntVector(&values), name))
            out = std::move(values);
    }
    bool Failed() const { return m_failed; }

private:
    bool Take(bool popped, const char* name) {
        if (m_failed)
            return false;
        if (!popped) {
            m_failed = true;
            engine::LogWarning("temple save: the saved values end at \"%s\"; the rest keep their start values", name);
        }
        return popped;
    }

    GameScene& m_scene;
    bool m_failed = false;
};

constexpr int kFadeCycleInts = 4;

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
    XmlQueryInt(element, "state", m_stage);
    XmlQueryInt(element, "comics_state", m_comicsState);
    // The side save was written with the return flag set; Init has already started its comics, so
    // the flag the save brought back must not replay it at the next continue.
    if (GameEvent(u"return_to_temple_from_indeez2") == 1) {
        SetGameEvent(u"return_to_temple_from_indeez2", 2);
        SetEvent(u"return_to_temple_from_indeez2", 2);
    }
    RestoreRoomsFromEvents();
    RestoreQueueValues();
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

void CLevel10_Temple::RestoreQueueValues() {
    SaveQueueReader read(*this);
    read.Int(m_gudgetStep, "gudgetStep");
    read.Bool(m_kitPowerPending, "kitPowerPending");
    read.Bool(m_puffPending, "puffPending");
    read.Int(m_puffObject, "puffObject");
    read.Bool(m_columnsPending, "columnsPending");
    read.Bool(m_columnsMoving, "columnsMoving");
    read.Bool(m_statueWakePending, "statueWakePending");

    int count = 0;
    read.Int(count, "fade cycle count");
    // A damaged count must not read past what the queue holds.
    const int fitting = static_cast<int>(std::min(GetSaveInts().size() / kFadeCycleInts, GetSaveIntVectors().size()));
    if (count < 0 || count > fitting) {
        engine::LogWarning("temple save: %d fade cycles do not fit the saved values; none are restored", count);
        count = 0;
    }
    m_fadeCycles.clear();
    bool positionWarned = false;
    for (int i = 0; i < count && !read.Failed(); ++i) {
        FadeCycle cycle;
        std::vector<int> alphas;
        read.Int(cycle.object, "fade cycle object");
        read.Vector(alphas, "fade cycle alphas");
        read.Int(cycle.position, "fade cycle position");
        read.Int(cycle.spare, "fade cycle spare");
        read.Int(cycle.stepTime, "fade cycle step time");
        for (const int alpha : alphas)
            cycle.alphas.push_back(static_cast<std::uint8_t>(alpha & 0xFF));
        if (cycle.position < 0 || cycle.position >= static_cast<int>(cycle.alphas.size())) {
            if (!positionWarned)
                engine::LogWarning("temple save: a fade cycle's position %d is outside its alphas; it starts again",
                                   cycle.position);
            positionWarned = true;
            cycle.position = 0;
        }
        m_fadeCycles.push_back(std::move(cycle));
    }

    read.Int(m_fadeCycleSpare, "fadeCycleSpare");
    read.Int(m_moveStepIndex, "moveStepIndex");
    read.Int(m_pendingRoomStep, "pendingRoomStep");
    read.Int(m_boxTeleportPhase, "boxTeleportPhase");
    read.Ints(m_greenBeamSprites, "greenBeamSprites");
    read.Int(m_greenBeamPhase, "greenBeamPhase");
    read.Ints(m_greenRaySprites, "greenRaySprites");
    read.Int(m_greenRayPhase, "greenRayPhase");
    read.Int(m_actionTimerA, "actionTimerA");
    read.Int(m_stonesStep, "stonesStep");
    read.Ints(m_liftSprites, "liftSprites");
    read.Int(m_liftPhase, "liftPhase");
    read.Float(m_liftFloatSeconds, "liftFloatSeconds");
    read.Ints(m_liftFlightStep, "liftFlightStep");
    read.Ints(m_flyingSprites, "flyingSprites");
    read.Ints(m_flightStates, "flightStates");
    read.Ints(m_flightTimers, "flightTimers");
    read.Int(m_screenEntryCommand, "screenEntryCommand");
    read.Int(m_electricFlashMode, "electricFlashMode");
    read.Bool(m_redLaunchPending, "redLaunchPending");
    read.Bools(m_postamentPartStarted, "postamentPartStarted");
    read.Bool(m_postamentCrystalShown, "postamentCrystalShown");
    read.Int(m_staffState, "staffState");
    read.Int(m_staffTimer, "staffTimer");
    read.Int(m_posoxsBig[0], "posoxsBig");
    read.Int(m_posoxsBig[1], "posoxsBig");
    read.Bool(m_shakeActive, "shakeActive");
    read.Bool(m_spheresActive, "spheresActive");
    read.Bool(m_spheresAppearing, "spheresAppearing");
    read.Bool(m_roomFiveActive, "roomFiveActive");
    read.Int(m_draggedStatuette, "draggedStatuette");
    read.Bool(m_clickFree, "clickFree");
    read.Int(m_statuetteReturnStep, "statuetteReturnStep");
    read.Int(m_sarcophagusState, "sarcophagusState");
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
        GiveControlBack();
}
