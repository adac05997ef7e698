/*
 * Moves the green room's sprites over time: swaying beams and rays, falling stones and their dust,
 * the glowing lift and the flying steps. The motions share one pattern: a phase or step member set
 * to 0 makes the next call take the start time, and later calls work out positions and alphas from
 * the time elapsed since then. Four of them report back by writing level_state (20 from the rays,
 * 23 from the stones, 40 from the lift, 44 from the last steps), and that lets the scripted chain
 * go on.
 */
#include "engine/data/Random.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ContactObject.h"
#include "game/temple/level/Level10Temple.h"

#include <cmath>

namespace {

struct SwayRow {
    float baseX;
    float y;
    float phase;       // added to θ for the position
    float flicker;     // the multiple of θ in the alpha
    float flickerBase; // added to it
};

constexpr SwayRow kBeamSway[] = {{198.0f, 0.0f, 0.0f, 3.3f, 0.0f},
                                 {117.0f, 131.0f, engine::kPi / 3.0f, 2.0f, engine::kPi / 3.0f},
                                 {162.0f, 0.0f, 2.0f * engine::kPi / 3.0f, 1.3f, 2.0f * engine::kPi / 3.0f}};
constexpr SwayRow kRaySway[] = {{669.0f, 0.0f, 0.0f, 2.6f, 0.0f},
                                {713.0f, 0.0f, engine::kPi / 3.0f, 3.4f, engine::kPi / 3.0f},
                                {690.0f, 0.0f, 2.0f * engine::kPi / 3.0f, 2.0f, 2.0f * engine::kPi / 3.0f}};

struct FallingStone {
    const char16_t* id;
    float x;
    float dx;
    float y;
    float dy;
};

// The stone cobj_30__2 has no row because its fall starts from m_stonePosition. The x and y here
// are absolute start points, so they have to agree with where RaiseStonesStep leaves the stones,
// or they jump on the first frame of the fall.
constexpr FallingStone kFallingStones[] = {
    {u"cobj_26__2", 767.0f, 400.0f, 377.0f, 100.0f},  {u"cobj_29__2", 744.0f, 400.0f, 319.0f, 200.0f},
    {u"cobj_33__2", 793.0f, 400.0f, 312.0f, 150.0f},  {u"cobj_27__2", 635.0f, 139.0f, 354.0f, 176.0f},
    {u"cobj_28__2", 565.0f, -278.0f, 306.0f, 135.0f}, {u"cobj_31__2", 518.0f, -138.0f, 300.0f, 158.0f}};

struct DustArea {
    int x;
    int width;
    int y;
    int height;
};
constexpr DustArea kDustAreas[] = {{805, 100, 571, 50}, {312, 167, 400, 52}, {566, 145, 436, 63}};

// Entry j is the end point of flying sprite j, and group k owns entries 3k to 3k + 2.
constexpr PointF kStairwayTargets[] = {{547, 441}, {555, 448}, {550, 443}, {521, 470}, {532, 475},
                                       {527, 474}, {496, 497}, {496, 500}, {504, 504}};
// Per group: its flying and arrived values and when its steps are drawn in front.
constexpr int kFlyingValue[] = {1, 2, 3};
constexpr int kArrivedValue[] = {2, 3, 4};
constexpr float kRaiseAt[] = {0.5f, 0.9f, 0.9f};

// Start times are kept as int but subtracted unsigned, so the result stays right when the clock
// wraps: a start of 4294967290 is stored as -6, and at now = 10 the difference is 16.
std::uint32_t SinceStart(std::uint32_t now, int start) {
    return now - static_cast<std::uint32_t>(start);
}

// The sine's size is scaled to 0..128 and taken from 255, so the alpha stays within 127..255 and
// the sprite does not vanish.
int SwayAlpha(float angle) {
    return 255 - static_cast<std::uint8_t>(static_cast<int>(128.0f * std::fabs(std::sin(angle))));
}

} // namespace

// Room steps in their frame order.
void CLevel10_Temple::RunRoomSteps(std::uint32_t now) {
    RedRoomStep(now);
    PortalRoomStep(now);
    GreenSwayStep(now);
    StoneFallStep(now);
    LiftFloatStep(now);
    LiftFlightStep(now);
}

void CLevel10_Temple::GreenSwayStep(std::uint32_t now) {
    // Returns the elapsed time in units of five seconds, or 0 on the arming call and while the
    // phase is neither 0 nor 1.
    auto sway = [&](int& phase, int& timer, const std::array<int, 3>& sprites, const SwayRow(&rows)[3]) -> float {
        if (phase == 0) {
            timer = static_cast<int>(now);
            phase = 1;
            return 0.0f;
        }
        if (phase != 1)
            return 0.0f;
        const float f = static_cast<float>(SinceStart(now, timer)) / 5000.0f;
        // One unit of f is half a sine turn. For the first beam at 2.5 seconds f is 0.5, theta is
        // half pi and x is 198 + 15 = 213.
        const float theta = engine::kPi * f;
        for (std::size_t i = 0; i < 3; ++i) {
            const SwayRow& row = rows[i];
            SetObjectParamF(sprites[i], kObjPosition, row.baseX + 15.0f * std::sin(theta + row.phase), row.y);
            SetAlpha(sprites[i], SwayAlpha(row.flicker * theta + row.flickerBase));
        }
        return f;
    };
    sway(m_greenBeamPhase, m_greenBeamTimer, m_greenBeamSprites, kBeamSway);
    const bool raysSwaying = m_greenRayPhase == 1;
    const float f = sway(m_greenRayPhase, m_greenRayTimer, m_greenRaySprites, kRaySway);
    // The rays sway for 2.5 seconds before the stones may rise. The test for 19 keeps the chain
    // from being set back to 20 once it has moved on.
    if (raysSwaying && f > 0.5f && f < 1.0f && Event(u"level_state") == 19)
        SetEvent(u"level_state", 20);
}

void CLevel10_Temple::StoneFallStep(std::uint32_t now) {
    if (m_stonesStep == 0) {
        m_stonesTimer = static_cast<int>(now);
        m_stonesStep = 1;
        return;
    }
    if (m_stonesStep == 1) {
        if (m_stonesTimer == -1)
            m_stonesTimer = static_cast<int>(now);
        const float seconds = static_cast<float>(SinceStart(now, m_stonesTimer)) / 1000.0f;
        // Squaring the time makes the fall gather speed. x follows f and y follows f squared:
        // after half a second f is 0.25, so cobj_26__2 is at x = 767 + 100 = 867 and y = 377 +
        // 6.25 = 383.25.
        float f = seconds * seconds;
        if (f > 1.0f) {
            f = 1.0f;
            // The step changes here, but the code below still runs with f = 1, which puts the
            // stones exactly on their end points. Writing 23 starts the dimming of the rays.
            m_stonesStep = 2;
            SetEvent(u"level_state", 23);
            if (CContactObject* stone = FindContactObjectById(u"cobj_30__2", GetRootScreen()))
                stone->drawMode = CContactObject::kDrawDefault;
            Cue(u"зеленая комната - камни падают на пол");
            SetParticleParam(m_smokeEmitters[0], kPartStart, 1000, 0);
        }
        for (const FallingStone& stone : kFallingStones)
            SetObjectParamF(RootObject(stone.id), kObjPosition, stone.x + stone.dx * f, stone.y + stone.dy * f * f);
        const int last = RootObject(u"cobj_30__2");
        const PointF from = m_stonePosition;
        SetObjectParamF(last, kObjPosition, from.x + (648.0f - from.x) * f, from.y + (443.0f - from.y) * f * f);
        SetObjectParamF(last, kObjRotation, f * 15.0f * engine::kPi / 180.0f, 0.0f);
        return;
    }
    if (m_stonesStep == 2) {
        // The emitter jumps to a random point in one of three areas on each call, so the dust
        // rises all over the rubble. The first remainder is an array index, so RandomInt must not
        // return a negative number.
        const DustArea& area = kDustAreas[RandomInt() % 3];
        const int x = area.x + RandomInt() % area.width;
        const int y = area.y + RandomInt() % area.height;
        SetObjectParamF(m_smokeEmitters[0], kObjPosition, static_cast<float>(x), static_cast<float>(y));
        if (IsEmitterSettled(m_smokeEmitters[0]))
            m_stonesStep = -1;
    }
}

// Phase 1 only makes the lift glow, phase 2 also makes it float. The split lets RaiseLiftStep move
// the parts during phase 1 without this step overwriting their positions.
void CLevel10_Temple::LiftFloatStep(std::uint32_t now) {
    if (m_liftPhase == 0) {
        m_liftFloatStart = static_cast<int>(now);
        m_liftPhase = 1;
        return;
    }
    if (m_liftPhase != 1 && m_liftPhase != 2)
        return;
    // A start of -1 means no time has been taken yet, so the clock begins at this call.
    if (m_liftFloatStart == -1)
        m_liftFloatStart = static_cast<int>(now);
    const float f = static_cast<float>(SinceStart(now, m_liftFloatStart)) / 1000.0f;
    if (f > 1.0f && Event(u"level_state") == 39)
        SetEvent(u"level_state", 40);
    // The glow peaks twice a second. Sprite 3 dims from 255 to 127 while sprite 4 brightens from
    // 128 to 255, and at zero glow both have the alphas that LightLiftStep faded them to.
    const float glow = std::fabs(std::sin(2.0f * engine::kPi * f));
    SetAlpha(m_liftSprites[3], 255 - static_cast<std::uint8_t>(static_cast<int>(128.0f * glow)));
    SetAlpha(m_liftSprites[4], 128 + static_cast<std::uint8_t>(static_cast<int>(127.0f * glow)));
    if (m_liftPhase != 2)
        return;
    // m_liftFloatSeconds is the value f had when phase 2 began, so g counts from the start of the
    // floating. The offsets stay within one unit of the base position.
    const float g = f - m_liftFloatSeconds;
    for (std::size_t i = 0; i < m_liftSprites.size(); ++i) {
        const PointF base = m_liftBasePositions[i];
        SetObjectParamF(m_liftSprites[i], kObjPosition,
                        base.x + std::cos(3.0f * g + engine::kPi / 2.0f - m_liftFloatSeconds),
                        base.y + std::sin(4.3f * g - m_liftFloatSeconds));
    }
}

// Flies three groups of three sprites, each group for two seconds. Entry 0 of m_liftFlightStep
// starts the flight when it is 0; entries 1 and 2 must be -1 until the group before them releases
// them.
void CLevel10_Temple::LiftFlightStep(std::uint32_t now) {
    if (m_liftFlightStep[0] == 0) {
        m_liftFlightStep[0] = 1;
        m_liftFlightTimers[0] = static_cast<int>(now);
        for (std::size_t k = 0; k < 3; ++k) {
            // Two byte values packed into one int, 128 low and 255 high. The group's third sprite
            // gets them the other way round.
            SetObjectParam(m_flyingSprites[3 * k + 1], kObjPulseAlpha, 128 + 256 * 255, 1000);
            SetObjectParam(m_flyingSprites[3 * k + 2], kObjPulseAlpha, 255 + 256 * 128, 1000);
        }
        for (const std::uint32_t delay : {500u, 1500u, 2500u})
            Cue(u"зеленая комната - выезжает ступенька", delay);
    } else {
        for (std::size_t k = 0; k < 3; ++k) {
            if (m_liftFlightStep[k] != kFlyingValue[k])
                continue;
            float p = static_cast<float>(SinceStart(now, m_liftFlightTimers[k])) / 2000.0f;
            // The next group starts when this one is half way, so starts are about one second
            // apart and each cue sounds about half a second into its group's flight.
            if (k < 2 && p > 0.5f && m_liftFlightStep[k + 1] == -1) {
                m_liftFlightTimers[k + 1] = static_cast<int>(now);
                m_liftFlightStep[k + 1] = kFlyingValue[k + 1];
            }
            CContactObject* first = m_flyingContactObjects[3 * k];
            // The group's first object stands for all three, so the draw mode is normally set
            // once. If that object is null the loop repeats on later calls with the same result.
            if (p > kRaiseAt[k] && (!first || first->drawMode != CContactObject::kDrawSuperFront)) {
                for (std::size_t j = 3 * k; j < 3 * k + 3; ++j) {
                    if (m_flyingContactObjects[j])
                        m_flyingContactObjects[j]->drawMode = CContactObject::kDrawSuperFront;
                }
            }
            bool arrived = false;
            if (p > 1.0f) {
                p = 1.0f;
                arrived = true;
                m_liftFlightStep[k] = kArrivedValue[k];
                // The last group's arrival ends the scene: the player gets control back and the
                // red room opens.
                if (k == 2) {
                    SetEvent(u"level_state", 44);
                    SetPlayerControl(true);
                    SetEvent(u"red_room_open", 1);
                    RefreshChangeScreenArrows(GetCurrentScreenId(), true, false);
                    ScriptFade(TreeObject(u"cobj_light_up"), 255, 2000);
                    Say(u"id_dlg_green_lift_is_ready", 1000);
                }
            }
            for (std::size_t j = 3 * k; j < 3 * k + 3; ++j) {
                const PointF from = m_flyingStartPositions[j];
                const PointF to = kStairwayTargets[j];
                // A straight line plus a sine bow that is zero at both ends and adds 75 to y half
                // way.
                SetObjectParamF(m_flyingSprites[j], kObjPosition, from.x + (to.x - from.x) * p,
                                from.y + (to.y - from.y) * p + 75.0f * std::sin(engine::kPi * p));
            }
            if (arrived) {
                m_flightStates[k] = 0;
                // From here on the start positions serve as the centres of the hovering below.
                // They may be replaced only after the loop above has read them.
                for (std::size_t j = 3 * k; j < 3 * k + 3; ++j)
                    m_flyingStartPositions[j] = kStairwayTargets[j];
            }
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (m_flightStates[k] != 0)
            continue;
        if (m_flightTimers[k] == -1) {
            const bool flying = Event(u"lift_flying") != 0;
            // While lift_flying is set, groups 1 and 2 get start times 750 and 1500 ms in the
            // past, so the three groups do not bob in step.
            m_flightTimers[k] = static_cast<int>(now - (flying ? 750u * static_cast<std::uint32_t>(k) : 0u));
        }
        const float t = static_cast<float>(SinceStart(now, m_flightTimers[k])) / 1000.0f;
        for (std::size_t j = 3 * k; j < 3 * k + 3; ++j) {
            const PointF at = m_flyingStartPositions[j];
            SetObjectParamF(m_flyingSprites[j], kObjPosition, at.x + 2.0f * std::cos(1.7f * t + engine::kPi / 2.0f),
                            at.y + 2.0f * std::sin(2.3f * t));
        }
    }
}
