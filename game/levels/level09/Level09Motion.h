#pragma once

#include "engine/scene/SceneMath.h"
#include "engine/scene/SpriteHolder.h"

// The mine's numbers as plain functions: the start value, the tools' timed swings and throws,
// the wheel, the splash and the burning box. The scene only applies them.
namespace level09 {

using engine::kPi;

// Modes of the level (its saved "state").
inline constexpr int kModeRoom = 0;
inline constexpr int kModeComics = 1;
inline constexpr int kModeGearPuzzle = 2;

// The start value as a mode: 0 to 2 as they are; anything else would leave no mode drawing the
// room, so it reads as the start comics. mended tells.
int StartModeFromValue(int value, bool& mended);

// elapsed / duration, clamped to 0..1.
float Progress(int elapsedMs, int durationMs);
// sin(q pi/2 - pi/2) + 1: slow start.
float EaseIn(float q);
// sin(q pi/2): slow end.
float EaseOut(float q);

// The hammer: two blows, each a 100 ms swing down and a 500 ms swing back.
inline constexpr int kHammerDownMs = 100;
inline constexpr int kHammerUpMs = 500;
inline constexpr int kHammerBlows = 2;
inline constexpr float kToolSwing = 1.2217305f;
float HammerDownRotation(float q);
float HammerUpRotation(float q);

// The hook: thrown over 2000 ms with q = (elapsed / 2000)^2, spinning with q; the ladder's lift
// is armed once q passes 0.75 and rises 130 px in 500 ms, easing out.
inline constexpr int kHookThrowMs = 2000;
inline constexpr int kHookLiftMs = 500;
inline constexpr float kHookLiftArm = 0.75f;
float HookThrowQ(int elapsedMs);
float HookRotation(float q);
bool HookLiftArmed(float q);
struct HookLift {
    PointF hook;
    PointF ladder;
};
HookLift HookLiftPoints(float easedQ);

// The boomerang: 2000 ms from (241, 353) to (1241, 353) over an arc 226 px high; it hits the
// bucket once its x passes 623.
inline constexpr int kBoomerangMs = 2000;
inline constexpr int kCrystalFallMs = 1000;
PointF BoomerangPoint(float q);
bool BoomerangHitsBucket(float x);

// The pickaxes: two strikes (150 ms, then 50 ms), each followed by 500 ms back.
inline constexpr int kPickaxeBackMs = 500;
inline constexpr int kPickaxeStrikes = 2;
inline constexpr int kCrystalSlideMs = 350;
inline constexpr int kCrystalDropMs = 250;
int PickaxeStrikeMs(int strike);

// The wheel: five turns without the gears, eight with them; with the gears the lift starts
// once, at the half of the 2000 ms turning step.
inline constexpr int kWheelStartMs = 500;
inline constexpr int kWheelEmptyMs = 1000;
inline constexpr int kWheelTurnMs = 2000;
int WheelTurns(bool gearsMissing);
bool WheelLiftDue(int elapsedMs);

// The splash under the waterfall: due once more than 1100 ms passed since the spray was seen;
// 1300 ms long on a run without the gears, 2300 ms otherwise.
bool SplashDue(int elapsedMs);
int SplashLengthMs(bool gearsMissing);

// The burning box. p is the fire's size from 0 (as lit) to 1 (full).
inline constexpr int kBoxGrowMs = 2000;
inline constexpr int kBoxFireFullSeconds = 3;
inline constexpr int kBoxFireOutSeconds = 4;
struct FireArea {
    int x;
    int y;
    int width;
    int height;
};
struct BoxFireLook {
    int flameRate;     // flames and second flame
    int thirdRate;     // third flame and both smokes
    float flameScale;  // death scale of the flames, third flame and smokes
    float secondScale; // death scale of the second flame
    FireArea area;
};
BoxFireLook BoxFireAt(float p);
// During burning out (seconds since the collapse): the size, 1 up to 3 s, then 4 - e.
float BoxFireShrink(float seconds);

} // namespace level09
