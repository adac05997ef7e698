/*
 * Plays the timed actions of five temple contact objects: the knife prying at the lift crystal,
 * two staff charges at the spheres and two discharges at the obelisks. UpdateContactObjectAction
 * picks the action by contact id and is called again and again; an action does one small step per
 * call and returns true once it has finished. The staff actions share m_staffState, m_staffTimer,
 * the m_posoxsBig objects and one spark emitter, so two of them must not overlap. In a state or
 * timer, -1 means not started.
 */
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/temple/level/Level10Temple.h"

#include <cmath>

namespace {

constexpr const char16_t* kCueKnife = u"зеленая комната - ножом ковыряет кристалл";

// Two staff objects lie on the same point: the held one shows heldAnimation, and the used one
// fades in over it with usedAnimation, so that one staff seems to change its charge.
struct StaffCharge {
    PointF staff;
    int heldAnimation;
    int usedAnimation;
    PointF flashFrom;
    PointF flashTo;
    std::uint32_t colour;
    PointF spark;
    const char16_t* item;
};

// What a sphere gives is spent on the opposite side: usedAnimation 2 and this colour return as
// animation and flashColour in kDischargeLeft, and the left sphere's in kDischargeRight. Change
// such a pair together.
constexpr StaffCharge kChargeAtRightSphere{{455, 319}, 1,          2,          {630, 291},
                                           {515, 367}, 0xFF97F90B, {499, 353}, u"kit_06__3"};
constexpr StaffCharge kChargeAtLeftSphere{{255, 319}, 2,          1,          {232, 282},
                                          {315, 367}, 0xFF1AF7FF, {299, 353}, u"kit_05__3"};

struct StaffDischarge {
    float startRotation;
    float swingSign;
    PointF staff;
    int animation;
    PointF flashFrom;
    PointF flashTo;
    std::uint32_t flashColour;
    PointF spark;
    ParticleRect sparkRect;
    std::uint32_t sparkColour;
    // The event of the other obelisk, not of the one struck: OnContactObjectActionDone ties
    // cobj_12__3 to blue_crystal, while the right row, used for cobj_12__3, reads green_crystal.
    const char16_t* crystalEvent;
};

constexpr StaffDischarge kDischargeRight{-1.0471976f,    -1.0f,      {711, 531},      1,
                                         {814, 423},     {875, 537}, 0xFF1AF7FF,      {838, 471},
                                         {0, 0, 43, 82}, 0xFF1AC7CF, u"green_crystal"};
constexpr StaffDischarge kDischargeLeft{-0.6981317f,     1.0f,       {411, 561},     2,
                                        {358, 424},      {287, 560}, 0xFF97F90B,     {271, 481},
                                        {0, 0, 67, 102}, 0xFF77D92B, u"blue_crystal"};

bool ActionTimePassed(std::uint32_t now, int start, std::uint32_t limitMs) {
    // Unsigned subtraction survives a wrap of the millisecond clock: start 0xFFFFFF00 and now
    // 0x200 give 768, which passes a limit of 500 but not one of 1000. Callers replace a start of
    // -1 first.
    return now - static_cast<std::uint32_t>(start) > limitMs;
}

} // namespace

// Radians, from -pi/2 up to 3*pi/2, with y pointing up. atan cannot tell opposite directions
// apart, so pi is added for a negative x; a zero x is answered first to avoid the division, and
// the zero vector gives -pi/2.
float CLevel10_Temple::VectorAngle(float x, float y) {
    if (x == 0.0f)
        return y > 0.0f ? engine::kPi / 2.0f : -engine::kPi / 2.0f;
    const float angle = std::atan(y / x);
    return x < 0.0f ? angle + engine::kPi : angle;
}

bool CLevel10_Temple::UpdateContactObjectAction(std::uint32_t now, const std::u16string* contactId) {
    if (!contactId)
        return true;
    const std::u16string& id = *contactId;
    if (id == u"cobj_broken_lift__1")
        return KnifeAction(now);
    if (id == u"cobj_17__3")
        return StaffChargeAction(now, false);
    if (id == u"cobj_16__3")
        return StaffChargeAction(now, true);
    if (id == u"cobj_12__3")
        return StaffDischargeAction(now, true);
    if (id == u"cobj_10__3")
        return StaffDischargeAction(now, false);
    return true;
}

void CLevel10_Temple::OnDrawContactObjectLayer(const SpriteHolder& holder, const std::u16string* contactId) {
    GameScene::OnDrawContactObjectLayer(holder, contactId);
    if (!contactId)
        return;
    const std::u16string& id = *contactId;
    // The used staff has to be drawn over the held one to cover it while fading in, and the sparks
    // go over both.
    if (id == u"cobj_17__3" || id == u"cobj_16__3") {
        DrawObject(holder, m_posoxsBig[0]);
        DrawObject(holder, m_posoxsBig[1]);
        DrawObject(holder, m_electricEmitters[0]);
    } else if (id == u"cobj_12__3" || id == u"cobj_10__3") {
        DrawObject(holder, m_posoxsBig[1]);
    }
}

// Needs m_actionTimerA and m_actionCueState at -1 on the first call. m_actionTimerA is a phase
// here, 0 for the moving knife and 1 for the fading crystal; the start time is in m_actionTimerB.
bool CLevel10_Temple::KnifeAction(std::uint32_t now) {
    const int knife = FindObjectByName(u"cobj_knife_for_lift__1", nullptr);
    const int crystal = FindObjectByName(u"cobj_broken_lift__1", nullptr);
    if (m_actionTimerA == -1) {
        SetAlpha(knife, 255);
        m_actionTimerA = 0;
        m_actionTimerB = static_cast<int>(now);
        return false;
    }
    if (m_actionTimerA == 0) {
        float p = static_cast<float>(now - static_cast<std::uint32_t>(m_actionTimerB)) / 2000.0f;
        if (p > 1.0f) {
            p = 1.0f;
            m_actionTimerA = 1;
            m_actionTimerB = -1;
            SetObjectParam(crystal, kObjFadeTo, 0, 300);
        }
        // The cues fall at the start, after 0.6 s and at 1.4 s; each needs the state left by the
        // one before, so a call plays one at most.
        if (p >= 0.7f && m_actionCueState == 2) {
            Cue(kCueKnife);
            m_actionCueState = 3;
        } else if (p > 0.3f && m_actionCueState == 1) {
            Cue(kCueKnife);
            m_actionCueState = 2;
        } else if (p > 0.0f && m_actionCueState == -1) {
            Cue(kCueKnife);
            m_actionCueState = 1;
        }
        // Two strokes in two seconds: s is 1 at p = 0, 0.5 and 1, and 0 at p = 0.25 and 0.75. The
        // knife goes from (444, 353) to (461, 336) in 500 ms and is back at 1000 ms.
        const float s = std::fabs(std::sin(2.0f * engine::kPi * p - engine::kPi / 2.0f));
        SetObjectParamF(knife, kObjPosition, 461.0f - 17.0f * s, 336.0f + 17.0f * s);
        return false;
    }
    if (IsObjectFading(crystal))
        return false;
    SetAlpha(knife, 0);
    return true;
}

// The flash runs along A to B: two sheets turned to the line, the colour of the staff's charge.
void CLevel10_Temple::StaffFlash(PointF from, PointF to, std::uint32_t colour) {
    // Screen y grows downwards, hence the minus. At the right sphere, (630, 291) to (515, 367)
    // gives the vector (-115, -76) and an angle of about 3.73 radians.
    const float angle = VectorAngle(to.x - from.x, -(to.y - from.y));
    const float offsets[] = {1.0908307f, 1.1780972f};
    for (std::size_t i = 0; i < 2; ++i) {
        const int sheet = m_electricToSheet[i];
        SetObjectParamF(sheet, kObjRotation, angle + offsets[i], 0.0f);
        SetObjectParamF(sheet, kObjPosition, from.x, from.y);
        SetObjectParam(sheet, kObjPlay, 2, 1);
        SetObjectParam(sheet, kObjColor, static_cast<int>(colour), 0);
    }
    StartTweenEffect(0);
}

// A rate of 0 keeps the emitter's own.
void CLevel10_Temple::StartStaffSparks(PointF at, ParticleRect rect, std::uint32_t colour, int rate) {
    const int sparks = m_electricEmitters[0];
    SetObjectParamF(sparks, kObjPosition, at.x, at.y);
    SetParticleSpawnRect(sparks, &rect);
    SetParticleParam(sparks, kPartClearColors, 0, 0);
    SetParticleParam(sparks, kPartAddColor, static_cast<int>(colour), 0);
    SetParticleParam(sparks, kPartScaleRange, 5, 5);
    if (rate > 0)
        SetParticleParam(sparks, kPartRate, rate, 0);
    SetParticleParam(sparks, kPartStart, 2000, 0);
}

// The staff swings 22.5 degrees towards the obelisk over 0.7 s, easing out.
void CLevel10_Temple::SwingStaff(std::uint32_t now, int staff, float startRotation, float swingSign) {
    if (m_staffTimer == -1)
        m_staffTimer = static_cast<int>(now);
    const std::uint32_t elapsed = now - static_cast<std::uint32_t>(m_staffTimer);
    float q = static_cast<float>(elapsed) / 700.0f;
    // Holding q at 1 ends the swing at exactly 22.5 degrees however late the frame is. Halfway, at
    // 350 ms, the sine is 0.71 and about 15.9 degrees are done.
    if (elapsed > 700) {
        q = 1.0f;
        m_staffState = 1;
    }
    const float swing = startRotation + swingSign * 0.3926991f * std::sin(q * engine::kPi / 2.0f);
    SetObjectParamF(staff, kObjRotation, swing, 0.0f);
}

// The held staff fades in, flash and sparks follow, the used staff fades in over it, and after a
// rest of 1.5 s it fades out and the item is taken. State 7 then resets to -1 for the next action.
bool CLevel10_Temple::StaffChargeAction(std::uint32_t now, bool leftSphere) {
    const StaffCharge& use = leftSphere ? kChargeAtLeftSphere : kChargeAtRightSphere;
    const int held = m_posoxsBig[0];
    const int used = m_posoxsBig[1];
    switch (m_staffState) {
    case -1:
        // A discharge leaves its own pivot and rotation on this same object; uncleared, they would
        // turn the used staff away from the held one.
        SetObjectParam(used, kObjPivotOffset, 0, 0);
        SetObjectParamF(used, kObjRotation, 0.0f, 0.0f);
        SetObjectParam(held, kObjPlay, Event(u"from_posox_mode") != 0 ? use.heldAnimation : 0, 1);
        SetObjectParamF(held, kObjPosition, use.staff.x, use.staff.y);
        SetAlpha(held, 0);
        SetObjectParam(held, kObjFadeTo, 255, 1000);
        SetAlpha(used, 0);
        SetObjectParamF(used, kObjPosition, use.staff.x, use.staff.y);
        SetObjectParam(used, kObjPlay, use.usedAnimation, 1);
        m_staffState = 0;
        return false;
    case 0:
        if (IsObjectFading(held))
            return false;
        Cue(u"красная комната - применение посоха на сферу");
        StaffFlash(use.flashFrom, use.flashTo, use.colour);
        m_staffState = 1;
        m_staffTimer = -1;
        return false;
    case 1:
        if (m_staffTimer == -1) {
            m_staffTimer = static_cast<int>(now);
            StartStaffSparks(use.spark, ParticleRect{0, 0, 36, 32}, use.colour, 0);
            Cue(u"красная комната - зарядка посоха");
        }
        if (ActionTimePassed(now, m_staffTimer, 1000))
            m_staffState = 2;
        return false;
    case 2:
        SetObjectParam(used, kObjFadeTo, 255, 1000);
        m_staffState = 3;
        return false;
    case 3:
        if (IsObjectFading(used))
            return false;
        SetObjectParam(used, kObjFadeTo, 255, 1000);
        m_staffState = 4;
        m_staffTimer = -1;
        return false;
    case 4:
        if (m_staffTimer == -1)
            m_staffTimer = static_cast<int>(now);
        if (ActionTimePassed(now, m_staffTimer, 1500))
            m_staffState = 5;
        return false;
    case 5:
        // The used staff covers the held one by now. If the held one stayed visible, it would show
        // through during the fade-out.
        SetAlpha(held, 0);
        SetObjectParam(used, kObjFadeTo, 0, 500);
        m_staffState = 6;
        return false;
    case 6:
        if (IsObjectFading(used))
            return false;
        SetObjectParamF(held, kObjPosition, -1000.0f, -1000.0f);
        SetObjectParamF(used, kObjPosition, -1000.0f, -1000.0f);
        TakeItemByIdAtStage(use.item, 7);
        m_staffState = 7;
        return false;
    default:
        m_staffState = -1;
        return true;
    }
}

bool CLevel10_Temple::StaffDischargeAction(std::uint32_t now, bool rightObelisk) {
    const StaffDischarge& use = rightObelisk ? kDischargeRight : kDischargeLeft;
    const int staff = m_posoxsBig[1];
    switch (m_staffState) {
    case -1:
        SetObjectParam(staff, kObjPivotOffset, 154, 165);
        SetObjectParamF(staff, kObjRotation, use.startRotation, 0.0f);
        SetObjectParamF(staff, kObjPosition, use.staff.x, use.staff.y);
        SetAlpha(staff, 0);
        SetObjectParam(staff, kObjFadeTo, 255, 1000);
        SetObjectParam(staff, kObjPlay, use.animation, 0);
        m_staffState = 0;
        return false;
    case 0:
        if (IsObjectFading(staff))
            return false;
        // 1111 is the swing, placed between states 0 and 1; SwingStaff itself moves on to 1 when
        // its time is up.
        m_staffState = 1111;
        m_staffTimer = -1;
        return false;
    case 1111:
        SwingStaff(now, staff, use.startRotation, use.swingSign);
        return false;
    case 1:
        if (IsObjectRotating(staff))
            return false;
        Cue(u"красная комната - разряд посоха на обелиск");
        StaffFlash(use.flashFrom, use.flashTo, use.flashColour);
        m_staffState = 2;
        m_staffTimer = -1;
        return false;
    case 2:
        if (m_staffTimer == -1) {
            m_staffTimer = static_cast<int>(now);
            SetObjectParam(staff, kObjPlay, 0, 0);
        }
        if (ActionTimePassed(now, m_staffTimer, 500)) {
            m_staffState = 3;
            m_staffTimer = -1;
        }
        return false;
    case 3:
        Cue(u"красная комната - звук разрядов в стелле");
        StartStaffSparks(use.spark, use.sparkRect, use.sparkColour, 70);
        m_staffState = 4;
        m_staffTimer = -1;
        return false;
    case 4:
        if (m_staffTimer == -1)
            m_staffTimer = static_cast<int>(now);
        if (ActionTimePassed(now, m_staffTimer, 1000)) {
            m_staffState = 5;
            SetObjectParam(staff, kObjFadeTo, 0, 500);
        }
        return false;
    default:
        if (IsObjectFading(staff))
            return false;
        // At 0 the other obelisk's crystal has not been dealt with yet, so this is the first
        // discharge and kit_01__1 is taken; the second one skips it.
        if (Event(use.crystalEvent) == 0)
            TakeItemInstantly(u"kit_01__1");
        m_staffState = -1;
        m_staffTimer = -1;
        return true;
    }
}
