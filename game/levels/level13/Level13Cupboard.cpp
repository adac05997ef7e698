// The room's frame step, the cupboard that sinks open after the brick is turned, and the tool
// animations on the chair, the table and the earth by the wall.
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"

using namespace level13;

namespace {

constexpr const char16_t* kShkafState = u"shkaf_open_state";
constexpr const char16_t* kBrickAnimation = u"spr_ani_00";
constexpr const char16_t* kCupboardAnimation = u"spr_ani_01";
constexpr const char16_t* kRazor = u"cobj_01";
constexpr const char16_t* kAxe = u"cobj_01__3";

// The five objects a tool or a hand works on, with the event the level description sets first.
struct ToolObject {
    // Compared with the id of the used contact object.
    const char16_t* contact;
    // LockForTool acts while this event is 1.
    const char16_t* event;
};
constexpr ToolObject kToolObjects[] = {
    {u"cobj_00__3", u"table_state"}, {u"cobj_03__3", u"stone_state"},  {u"cobj_05__3", u"wall_state"},
    {u"cobj_03", u"chair_state"},    {u"cobj_04", u"pokryvalo_state"},
};

} // namespace

void CLevel13_HizhinaReturn::UpdateRoom(std::uint32_t now) {
    // These handles are stepped here by the level itself; the puffs set off in UpdateCupboard and
    // AxeDust use the two smoke handles.
    for (const int object : {m_smoke2, m_smoke1, m_lightSparkles})
        UpdateObject(now, object);
    StartIntro();
    UpdateCupboard(now);
    UpdateClouds();
}

// ---- The cupboard ----

bool CLevel13_HizhinaReturn::UseBrick() {
    // State 1 is the only way in. Because the state becomes 2 below, a second use of the brick
    // falls out here and neither replays the animation nor takes control again.
    if (Event(kShkafState) != 1)
        return false;
    SetPlayerControl(false);
    const int brick = Object(kBrickAnimation);
    SetObjectParam(brick, kObjPlay, 0, 1);
    SetObjectParam(brick, kObjHoldLastFrame, 1, 0);
    // The mechanism sounds 500 ms after the brick starts to turn, while UpdateCupboard is still
    // free to move on by the animation alone.
    Cue(kCueMechanism, kMechanismDelayMs);
    // State 2 hands the sequence to UpdateCupboard, which gives the control back at its end.
    SetEvent(kShkafState, 2);
    return true;
}

void CLevel13_HizhinaReturn::PuffSmoke(int handle) {
    // Sets no position or spawn area, so the puff rises wherever the emitter was last placed.
    SetParticleParam(handle, kPartRate, 30, 0);
    SetParticleParam(handle, kPartScaleRange, 70, 70);
    SetParticleParam(handle, kPartStart, 1000, 0);
}

void CLevel13_HizhinaReturn::UpdateCupboard(std::uint32_t now) {
    // The state is read once and the branches exclude each other, so a call advances at most one
    // step: 2 brick turning, 3 pause, 4 cupboard sinking, 5 settling, 6 open. States 0, 1 and 6 do
    // nothing here.
    const int state = Event(kShkafState);
    if (state == 2) {
        if (!IsObjectPlaying(Object(kBrickAnimation))) {
            // m_stepStart is shared with the chair, the axe and the cache. Two of these sequences
            // running together would restart each other's waits.
            m_stepStart = now;
            SetEvent(kShkafState, 3);
            StopCue(kCueBrick);
        }
    } else if (state == 3) {
        // The wait is strict: if the brick stopped at 10000, a frame at 11500 still waits and one
        // at 11501 starts the cupboard.
        if (WaitOver(now, m_stepStart, kCupboardPauseMs)) {
            const int cupboard = Object(kCupboardAnimation);
            SetObjectParam(cupboard, kObjPlay, 0, 1);
            SetObjectParam(cupboard, kObjHoldLastFrame, 1, 0);
            PuffSmoke(m_smoke2);
            Cue(kCueCupboardSinks);
            SetEvent(kShkafState, 4);
        }
    } else if (state == 4) {
        if (!IsObjectPlaying(Object(kCupboardAnimation))) {
            m_stepStart = now;
            PuffSmoke(m_smoke1);
            StopCue(kCueCupboardSinks);
            SetEvent(kShkafState, 5);
        }
    } else if (state == 5) {
        if (WaitOver(now, m_stepStart, kCupboardSettleMs)) {
            // Ends the lock taken in UseBrick, about 500 ms after the cupboard has come to rest.
            SetPlayerControl(true);
            // The event must be 6 before the find list is rebuilt, since 6 is the value from which
            // ItemHintFor treats the things behind the cupboard as reachable.
            SetEvent(kShkafState, 6);
            RebuildFindList(true);
            CloseInventoryIfOpen();
        }
    }
}

// ---- The tools ----

void CLevel13_HizhinaReturn::LockForTool(std::u16string_view contact) {
    // Takes control away while the tool's action runs. An event of 1 marks the action as just
    // begun; with another value the contact is used without a lock. OnContactObjectActionDone
    // releases it.
    for (const ToolObject& tool : kToolObjects) {
        if (contact == tool.contact && Event(tool.event) == 1) {
            SetPlayerControl(false);
            return;
        }
    }
}

bool CLevel13_HizhinaReturn::UpdateChair(std::uint32_t now) {
    // Called repeatedly until it returns true, which ends the action. m_toolStep carries the place
    // between calls and must be -1 at the start; the axe uses the same field, so each animation
    // puts it back to -1 when it finishes.
    const int razor = Object(kRazor);
    switch (m_toolStep) {
    case -1:
        SetObjectParam(razor, kObjVisible, 1, 0);
        // Alpha goes to 0 before the fade is ordered, so the razor appears gradually over 500 ms
        // and does not flash up at full strength.
        SetObjectParam(razor, kObjAlpha, 0, 0);
        SetObjectParam(razor, kObjFadeTo, 255, 500);
        SetObjectParam(razor, kObjPivotOffset, 49, 34);
        SetObjectParam(razor, kObjPosition, 507, 466);
        m_stepStart = now;
        m_toolStep = 0;
        break;
    case 0:
        // Waits as long as the fade-in, so the cut starts with the razor fully shown.
        if (WaitOver(now, m_stepStart, 500)) {
            SetObjectParam(razor, kObjRotateBy, 80, 700);
            Cue(kCueRazor);
            m_toolStep = 1;
        }
        break;
    case 1:
        // The turn is awaited by asking the object, not by its 700 ms, so the two cannot drift
        // apart.
        if (!IsObjectRotating(razor)) {
            m_stepStart = now;
            m_toolStep = 2;
        }
        break;
    case 2:
        if (WaitOver(now, m_stepStart, 300)) {
            SetObjectParam(razor, kObjFadeTo, 0, 500);
            // The cloth object cobj_00 fades together with the razor, over the same 500 ms.
            SetObjectParam(Object(u"cobj_00"), kObjFadeTo, 0, 500);
            m_stepStart = now;
            m_toolStep = 5;
        }
        break;
    case 5:
        SetObjectParam(razor, kObjVisible, 0, 0);
        m_stepStart = kNoStepStart;
        m_toolStep = -1;
        return true;
    default:
        break;
    }
    return false;
}

void CLevel13_HizhinaReturn::AxeDust() {
    // Borrows the emitter of the cupboard's first puff and leaves it with this position, spawn
    // area and scale range.
    SetObjectParam(m_smoke2, kObjPosition, 298, 207);
    ParticleRect dust{0, 0, 29, 50};
    SetParticleSpawnRect(m_smoke2, &dust);
    SetParticleParam(m_smoke2, kPartScaleRange, 50, 50);
    SetParticleParam(m_smoke2, kPartStart, 500, 0);
}

// Two strikes: up quickly, down slowly. The wall chop sounds and raises dust at its first strike
// and raises dust again at the second; the table chop sounds at both.
bool CLevel13_HizhinaReturn::UpdateAxe(std::uint32_t now, bool wall) {
    // Works like UpdateChair, by m_toolStep from -1 and true at the end. Steps 0 and 2 start the
    // quick turns of 33, steps 1 and 3 the slow turns back, and step 4 waits for the last of them.
    // The four turns cancel out, so the axe ends at the angle it began with.
    const int axe = Object(kAxe);
    switch (m_toolStep) {
    case -1:
        SetObjectParam(axe, kObjVisible, 1, 0);
        SetObjectParam(axe, kObjAlpha, 0, 0);
        SetObjectParam(axe, kObjFadeTo, 255, 500);
        SetObjectParam(axe, kObjPivotOffset, 90, 95);
        if (wall) {
            SetObjectParam(axe, kObjPosition, 360, 310);
            // The integer rotation takes whole radians: -70 leaves the axe raised against the wall.
            SetObjectParam(axe, kObjRotation, -70, 0);
        } else {
            SetObjectParam(axe, kObjPosition, 776, 385);
            SetObjectParam(axe, kObjRotation, 0, 0);
        }
        m_stepStart = now;
        m_toolStep = 0;
        break;
    case 0:
        if (WaitOver(now, m_stepStart, 500)) {
            SetObjectParam(axe, kObjRotateBy, 33, 200);
            m_toolStep = 1;
        }
        break;
    case 1:
    // Both strikes share this branch. The increment below leads from 1 to 2, where the second
    // strike starts, and from 3 to 4, where the axe fades.
    case 3:
        if (!IsObjectRotating(axe)) {
            if (wall) {
                if (m_toolStep == 1)
                    Cue(kCueAxeEarth);
                AxeDust();
            } else {
                Cue(kCueAxeTable);
            }
            SetObjectParam(axe, kObjRotateBy, -33, 500);
            ++m_toolStep;
        }
        break;
    case 2:
        if (!IsObjectRotating(axe)) {
            SetObjectParam(axe, kObjRotateBy, 33, 200);
            m_toolStep = 3;
        }
        break;
    case 4:
        if (!IsObjectRotating(axe)) {
            SetObjectParam(axe, kObjFadeTo, 0, 500);
            // The table chop removes cobj_02__3 along with the axe; the wall chop leaves the
            // scene's objects as they are.
            if (!wall)
                SetObjectParam(Object(u"cobj_02__3"), kObjFadeTo, 0, 500);
            // Without this reset the next razor or axe action would begin in the middle, with its
            // tool neither placed nor faded in.
            m_toolStep = -1;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

bool CLevel13_HizhinaReturn::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    // True means the action is over. Contacts without an animation of their own, such as cobj_04
    // and cobj_03__3, therefore finish at the first call.
    if (!contactId)
        return true;
    if (*contactId == u"cobj_03")
        return UpdateChair(now);
    if (*contactId == u"cobj_05__3")
        return UpdateAxe(now, true);
    if (*contactId == u"cobj_00__3")
        return UpdateAxe(now, false);
    return true;
}
