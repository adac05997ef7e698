/*
 * Moves floating objects, shakes the screen and sets up the green rays, the dust and the lift's
 * flight. The per-frame methods compute each position from a fixed base and the elapsed time, so
 * errors do not add up and a slow frame does no harm. Their clocks use -1 for not started and take
 * the current time on the first update. The shake borrows pointers to the screen's positions, so
 * StartScreenShake, the updates and StopScreenShake must work on the same living objects.
 */
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <cmath>
#include <string>

namespace {

constexpr float kThirdOfPi = 1.0471975f;

float SecondsSince(std::uint32_t now, int start) {
    // Unsigned subtraction stays right when the millisecond counter wraps: a start of 4294967000
    // and a now of 704 give 1000 ms, or 1 second.
    return static_cast<float>(now - static_cast<std::uint32_t>(start)) / 1000.0f;
}

} // namespace

// ---- Per-frame floats ----

void CLevel10_Temple::Room2SwayStep(std::uint32_t now) {
    struct Floater {
        const char16_t* id;
        float baseX, baseY;
    };
    constexpr Floater kFloaters[] = {
        {u"cobj_00__1", 283.0f, 49.0f}, {u"cobj_01__1", 266.0f, 157.0f}, {u"cobj_02__1", 649.0f, 106.0f}};
    if (m_floatStart == -1)
        m_floatStart = static_cast<int>(now);
    const float t = SecondsSince(now, m_floatStart);
    for (int i = 0; i < 3; ++i) {
        const Floater& floater = kFloaters[i];
        // Each object runs a third of pi behind the next, so they do not move in step. The
        // vertical wave is 1.7 times faster, which keeps the path from being a plain line. At t =
        // 0 the second object has sin = 0.866 and stands at about x = 266 - 50 + 129.9 = 345.9, y
        // = 157 - 50 + 17.3 = 124.3.
        const float a = 0.05f * t + kThirdOfPi * static_cast<float>(i);
        const float b = 0.05f * 1.7f * t + kThirdOfPi * static_cast<float>(i);
        SetObjectParamF(FindObjectByName(floater.id, nullptr), kObjPosition,
                        floater.baseX - 50.0f + 150.0f * std::sin(a), floater.baseY - 50.0f + 20.0f * std::sin(b));
    }
}

void CLevel10_Temple::FloatRedCrystals(std::uint32_t now) {
    for (int& timer : m_kitTwoTimers) {
        if (timer == -1)
            timer = static_cast<int>(now);
    }
    const float t1 = SecondsSince(now, m_kitTwoTimers[1]);
    const float t0 = SecondsSince(now, m_kitTwoTimers[0]);
    auto place = [this](const char16_t* id, float x, float y) {
        CScreenItem* item = FindItemById(id, 1, false);
        // A crystal that can no longer be taken is left alone, or this float would pull it back to
        // its place.
        if (item && item->IsTakeable(&GetEventStore()))
            SetObjectParamF(item->object, kObjPosition, x, y);
    };
    // One sine for both axes moves this crystal along a diagonal; the other one has slightly
    // different rates for x and y and wanders within 3 units.
    place(u"kit_02__3", 484.0f + 3.0f * std::sin(t1), 303.0f + 3.0f * std::sin(t1));
    place(u"kit_03__3", 533.0f + 3.0f * std::sin(1.3f * t0), 327.0f + 3.0f * std::sin(1.2f * t0));
}

// ---- Screen shake ----

void CLevel10_Temple::StartScreenShake(int durationMs) {
    CGameScreen* screen = GetCurrentScreen();
    if (!screen)
        return;
    m_shakeActive = true;
    // The clock starts with the first update, not here, so a delay before that frame does not
    // shorten the shake.
    m_shakeStart = -1;
    m_shakeDuration = durationMs;
    m_shakeHomePositions.clear();
    m_shakeTargets.clear();
    // Despite its name, the call fills the list with pointers to the positions, which the shake
    // writes through.
    screen->CollectObjectIds(m_shakeTargets);
    // A null target still gets an empty home entry, so both lists keep the same indexes.
    for (const PointF* target : m_shakeTargets)
        m_shakeHomePositions.push_back(target ? *target : PointF{});
}

void CLevel10_Temple::UpdateScreenShake(std::uint32_t now) {
    if (!m_shakeActive)
        return;
    if (m_shakeStart == -1)
        m_shakeStart = static_cast<int>(now);
    const float t = SecondsSince(now, m_shakeStart);
    const float dx = std::sin(43.0f * t);
    const float dy = std::sin(67.0f * t + kThirdOfPi);
    for (std::size_t i = 0; i < m_shakeTargets.size(); ++i) {
        // The offset of at most 1 unit per axis is added to the stored home, not to the last
        // position, so the picture cannot drift. Another movement of these objects is overwritten
        // while the shake runs.
        if (m_shakeTargets[i])
            *m_shakeTargets[i] = PointF{m_shakeHomePositions[i].x + dx, m_shakeHomePositions[i].y + dy};
    }
    // A duration of -1 shakes until StopScreenShake is called. Otherwise the test is strict: with
    // 500, the shake still runs at 500 ms and ends at 501.
    if (m_shakeDuration != -1 && static_cast<int>(now) - m_shakeStart > m_shakeDuration)
        StopScreenShake();
}

void CLevel10_Temple::StopScreenShake() {
    // Without this check a second stop would put objects back to old positions after they had
    // moved on.
    if (!m_shakeActive)
        return;
    for (std::size_t i = 0; i < m_shakeTargets.size(); ++i) {
        if (m_shakeTargets[i])
            *m_shakeTargets[i] = m_shakeHomePositions[i];
    }
    m_shakeActive = false;
}

// ---- Effect starters ----

void CLevel10_Temple::SetGreenRay(int index, bool off) {
    if (index < 0 || index > 1)
        return;
    const int handle = m_glowEmitters[static_cast<std::size_t>(index)];
    if (off) {
        SetParticleParam(handle, kPartStop, 0, 0);
        return;
    }
    // The emitter is shared with other effects, so speed, scale, rate, colour and area are all set
    // again before it starts.
    ParticleSystem2d* glow = GetParticleSystem(handle);
    if (!glow)
        return;
    glow->SetSpeedRange(30, 40);
    SetParticleParam(handle, kPartScaleRange, 100, 100);
    glow->SetRate(20);
    SetObjectParam(handle, kObjColor, static_cast<int>(0xFF52D77Cu), 0);
    struct Ray {
        float x;
        int width, height;
    };
    constexpr Ray kRays[] = {{122.0f, 102, 475}, {660.0f, 104, 505}};
    // The index picks the ray's place as well as its emitter: 0 spawns over an area 102 by 475 at
    // x = 122, 1 over 104 by 505 at x = 660.
    const Ray& ray = kRays[index];
    glow->SetPosition(ray.x, 0.0f);
    ParticleRect rect{0, 0, ray.width, ray.height};
    glow->SetSpawnRect(rect);
    SetParticleParam(handle, kPartStart, 0, 0);
}

void CLevel10_Temple::StartLiftDust() {
    ParticleSystem2d* dust = GetParticleSystem(m_smokeEmitters[0]);
    if (!dust)
        return;
    dust->SetPosition(590.0f, 490.0f);
    ParticleRect rect{0, 0, 266, 50};
    dust->SetSpawnRect(rect);
    dust->Start(500);
}

void CLevel10_Temple::StartBoxTeleport() {
    m_teleportParticles.Start(477, 647, 2000);
}

void CLevel10_Temple::RestoreLiftFlight() {
    CGameScreen* root = GetRootScreen();
    const int lift = GetContactObjectAniId(u"cobj_20__2", root);
    // Without the lift's position there is nothing to fly, and the flight state stays untouched.
    if (!GetObjectPositionPtr(lift))
        return;
    const char16_t* liftParts[] = {u"cobj_20__2", u"spr_ani_02__2", u"cobj_22__2", u"cobj_23__2", u"cobj_24__2"};
    for (std::size_t i = 0; i < m_liftSprites.size(); ++i) {
        m_liftSprites[i] = GetContactObjectAniId(liftParts[i], root);
        if (const PointF* at = GetObjectPositionPtr(m_liftSprites[i]))
            m_liftBasePositions[i] = *at;
    }
    // The float clock restarts from zero, while the positions just read serve as the new base.
    m_liftFloatStart = -1;
    m_liftFloatSeconds = 0.0f;
    m_liftPhase = 2;
    m_flightStates = {0, 0, 0};
    for (std::size_t j = 0; j < m_flyingSprites.size(); ++j) {
        // Builds the two-digit ids from cobj_11__2 upwards: j = 0 gives 11, j = 8 gives 8 + 11 =
        // 19, so cobj_19__2.
        const std::u16string id = u"cobj_" + std::u16string(1, static_cast<char16_t>(u'0' + (11 + j) / 10)) +
                                  std::u16string(1, static_cast<char16_t>(u'0' + (11 + j) % 10)) + u"__2";
        m_flyingSprites[j] = GetContactObjectAniId(id, root);
        if (const PointF* at = GetObjectPositionPtr(m_flyingSprites[j]))
            m_flyingStartPositions[j] = *at;
    }
    // The two alpha values share one integer, one per byte. The second group has them swapped, so
    // the two groups pulse against each other, and sprites 0, 3 and 6 get no pulse. The indexes
    // need at least nine flying sprites.
    for (const std::size_t j : {1u, 4u, 7u})
        SetObjectParam(m_flyingSprites[j], kObjPulseAlpha, 128 | (255 << 8), 1000);
    for (const std::size_t j : {2u, 5u, 8u})
        SetObjectParam(m_flyingSprites[j], kObjPulseAlpha, 255 | (128 << 8), 1000);
}
