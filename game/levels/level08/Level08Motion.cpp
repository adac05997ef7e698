/*
 * Turns elapsed time, line numbers and random units into positions, angles, scales and particle
 * settings, and holds the step tables for the cactus and the staples. The calculating functions
 * keep no state and touch no scene; start times and current steps stay with the caller. Each table
 * row names its successor in next, so a sequence advances by looking up the current step and
 * following that value. MoveSkyProps and SwingTransmitter act on a scene directly and are meant to
 * run once a frame.
 */
#include "game/levels/level08/Level08Motion.h"

#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level08/Level08Names.h"
#include "game/scene/GameScene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace level08 {

// mended is written on both paths, so the caller need not set it first: -1 gives the comics with
// mended true, 1 gives the comics with mended false.
int StartModeFromValue(int value, bool& mended) {
    mended = value < kModeRoom || value > kModeLetter;
    return mended ? kModeComics : value;
}

PointF LetterLinePoint(int index, int count, int mark) {
    float x = 330.0f;
    if (mark == 0)
        x += 20.0f;
    // The two shifts add up: a last line with mark 0 stands at x 330 + 20 + 160 = 510.
    if (index == count - 1)
        x += 160.0f;
    return {x, 195.0f + 24.0f * static_cast<float>(index)};
}

// Only the upper end is clamped, so elapsedMs must not be negative. 500 ms gives 0.25.
float FireStrength(int elapsedMs) {
    return std::min(1.0f, static_cast<float>(elapsedMs) / 2000.0f);
}

// The casts cut off fractions: k = 0.25 gives a rate of 72 (from 72.5), lives of 150 to 200 and
// speeds of 9 to 17. At k = 0 both scales are 0.
FireLook FireLookFor(float k) {
    return {static_cast<int>(35.0f + 150.0f * k),
            k,
            1.5f * k,
            static_cast<int>(50.0f + 400.0f * k),
            static_cast<int>(100.0f + 400.0f * k),
            static_cast<int>(7.0f + 10.0f * k),
            static_cast<int>(15.0f + 10.0f * k)};
}

// x stays fixed while y first rises slightly, to about 298 at t = 0.125, then falls to about 412
// at 1.1 s.
SorrelPose SorrelPoseAt(float t) {
    return {{542.0f, 300.0f - 30.0f * t + 120.0f * t * t}, 3.0f * t};
}

float BucketTilt(float t) {
    return std::sin(kPi * t) * kPi / 180.0f * 22.0f;
}

// A quarter of a sine per second: -36 degrees at 1000 ms, back to 0 at 2000 ms.
float LadleTilt(int elapsedMs) {
    return -std::sin(static_cast<float>(elapsedMs) / 1000.0f * kPi / 2.0f) * kPi / 180.0f * 36.0f;
}

float TransmitterSwing(float seconds) {
    return std::sin(seconds) * kPi / 180.0f * 3.0f;
}

// The point lies up to 45 px from (644, 178), nearly straight below it. The angle is 94 degrees
// less the swing, so with no swing u = 1 gives about (641, 223).
PointF SparkPoint(float u, float swing) {
    const float r = 45.0f * u;
    const float a = 0.06981317f - swing + 1.5707963f;
    return {644.0f + r * std::cos(a), 178.0f + r * std::sin(a)};
}

// The product of the waves lies within -1 to 1, and the two halvings bring it to 0.5 to 1, so the
// scale never reaches zero.
float PulseScale(float v) {
    const float z = 0.14f * v + 12.0f;
    return (std::cos(3.3f * kPi * z + 12.21f) * std::sin(9.0f * kPi * z + 223.0f) * 0.5f + 0.5f) * 0.5f + 0.5f;
}

// The result runs from 0 to amplitude rather than around zero, and v = 0 gives half: 4 degrees for
// an amplitude of 8.
float SwingDegrees(float v, float amplitude) {
    return (std::sin(0.1f * v) * 0.5f + 0.5f) * amplitude;
}

namespace {

constexpr std::array<CactusStep, 14> kCactusTable{{
    {0, 0, CactusAction::ShowAndSwing, 30.0f, 1},
    {1, 0, CactusAction::Back, 0.0f, 2},
    {2, 0, CactusAction::Swing, 38.0f, 3},
    {3, 0, CactusAction::Back, 0.0f, 4},
    {4, 0, CactusAction::Swing, 52.0f, 5},
    {5, 0, CactusAction::Back, 0.0f, 6},
    {6, 0, CactusAction::SwitchAndSwing, -24.0f, 7},
    {7, 1, CactusAction::Back, 0.0f, 8},
    {8, 1, CactusAction::Swing, -33.0f, 9},
    {9, 1, CactusAction::Back, 0.0f, 10},
    {10, 1, CactusAction::Swing, -50.0f, 11},
    {11, 1, CactusAction::Back, 0.0f, 12},
    {12, 1, CactusAction::Wait, 0.0f, 13},
    {13, 1, CactusAction::Finish, 0.0f, 13},
}};

// Step numbers jump from 14 to 21, so a row's index is not always its step. The last row leads to
// 22, which has no row: a lookup there returns null.
constexpr std::array<StaplesStep, 16> kStaplesTable{{
    {0, StaplesAction::ShowAndStrike, u"cobj_11__2", {}, 1},
    {1, StaplesAction::Impact, nullptr, {}, 2},
    {2, StaplesAction::Move, nullptr, {933.0f, 469.0f}, 3},
    {3, StaplesAction::StrikeAfterMove, u"cobj_10__2", {}, 4},
    {4, StaplesAction::Impact, nullptr, {}, 5},
    {5, StaplesAction::Move, nullptr, {944.0f, 393.0f}, 6},
    {6, StaplesAction::Strike, u"cobj_09__2", {}, 7},
    {7, StaplesAction::Impact, nullptr, {}, 8},
    {8, StaplesAction::Move, nullptr, {955.0f, 331.0f}, 9},
    {9, StaplesAction::Strike, u"cobj_08__2", {}, 10},
    {10, StaplesAction::Impact, nullptr, {}, 11},
    {11, StaplesAction::Move, nullptr, {958.0f, 268.0f}, 12},
    {12, StaplesAction::Strike, u"cobj_07__2", {}, 13},
    {13, StaplesAction::Impact, nullptr, {}, 14},
    {14, StaplesAction::WaitRotation, nullptr, {}, 21},
    {21, StaplesAction::Finish, nullptr, {}, 22},
}};

} // namespace

std::span<const CactusStep> CactusSteps() {
    return kCactusTable;
}

const CactusStep* FindCactusStep(int step) {
    for (const CactusStep& entry : kCactusTable)
        if (entry.step == step)
            return &entry;
    return nullptr;
}

std::span<const StaplesStep> StaplesSteps() {
    return kStaplesTable;
}

const StaplesStep* FindStaplesStep(int step) {
    for (const StaplesStep& entry : kStaplesTable)
        if (entry.step == step)
            return &entry;
    return nullptr;
}

void MoveSkyProps(GameScene& scene, std::uint32_t now) {
    struct SkyProp {
        const char16_t* id;
        PointF start;
        int ms;
    };
    static constexpr SkyProp kProps[] = {{kCoSkyProp1, {-300.0f, 18.0f}, 400000},
                                         {kCoSkyProp2, {-180.0f, 41.0f}, 470000}};
    CGameScreen* root = scene.GetRootScreen();
    if (!root)
        return;
    for (const SkyProp& prop : kProps) {
        const int handle = scene.GetContactObjectAniId(prop.id, root);
        EAniObject* object = scene.GetAniObject(handle);
        if (!object)
            continue;
        // Advancing before the IsMoving test lets a prop that arrives in this update start its
        // next crossing in the same frame.
        scene.UpdateObject(now, handle);
        if (object->IsMoving())
            continue;
        object->SetPosition(prop.start.x, prop.start.y);
        object->MoveTo(1024.0f, prop.start.y, prop.ms);
    }
}

void SwingTransmitter(GameScene& scene, float seconds, int firstSpark, int secondSpark) {
    const float swing = TransmitterSwing(seconds);
    CGameScreen* screen = scene.GetCurrentScreen();
    // Without a current screen the handle is -1, yet the sparks are still placed.
    scene.SetObjectParamF(screen ? scene.GetContactObjectAniId(kCoTransmitter, screen) : -1, kObjRotation, swing, 0.0f);
    // Three draws a frame, in this order: the first spark's distance, the second's side, its
    // place on that side.
    const PointF first = SparkPoint(RandomUnit(), swing);
    scene.SetObjectParamF(firstSpark, kObjPosition, first.x, first.y);
    if (RandomUnit() <= 0.5f) {
        const float u = RandomUnit();
        scene.SetObjectParamF(secondSpark, kObjPosition, 685.0f, 302.0f + 17.0f * u);
    } else {
        const float u = RandomUnit();
        scene.SetObjectParamF(secondSpark, kObjPosition, 597.0f - 4.0f * u, 292.0f + 20.0f * u);
    }
}

} // namespace level08
