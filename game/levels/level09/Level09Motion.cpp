/*
 * Formulas that turn a time or a 0 to 1 share of it into angles, points and fire sizes; no
 * function keeps state between calls, so doing a thing just once is up to the caller.
 */
#include "game/levels/level09/Level09Motion.h"

#include <algorithm>
#include <cmath>

namespace level09 {

int StartModeFromValue(int value, bool& mended) {
    // With modes 0 to 2, a value of 3 or -1 sets mended and gives 1, while 2 passes unchanged.
    mended = value < kModeRoom || value > kModeGearPuzzle;
    return mended ? kModeComics : value;
}

float Progress(int elapsedMs, int durationMs) {
    // Keeps the division below from a zero divisor; a step without length counts as finished.
    if (durationMs <= 0)
        return 1.0f;
    return std::clamp(static_cast<float>(elapsedMs) / static_cast<float>(durationMs), 0.0f, 1.0f);
}

float EaseIn(float q) {
    return std::sin(q * kPi / 2.0f - kPi / 2.0f) + 1.0f;
}

float EaseOut(float q) {
    return std::sin(q * kPi / 2.0f);
}

float HammerDownRotation(float q) {
    return -kToolSwing * q;
}

float HammerUpRotation(float q) {
    // Starts at -kToolSwing, where the swing down ends at q = 1, and returns to 0, so the two
    // halves join without a jump.
    return kToolSwing * q - kToolSwing;
}

float HookThrowQ(int elapsedMs) {
    const float q = Progress(elapsedMs, kHookThrowMs);
    // Squaring makes the throw speed up: q passes 0.75 after about 1732 of the 2000 ms.
    return q * q;
}

float HookRotation(float q) {
    return 10.227629f * q;
}

bool HookLiftArmed(float q) {
    return q > kHookLiftArm;
}

HookLift HookLiftPoints(float easedQ) {
    return {{730.0f, 351.0f - 130.0f * easedQ}, {719.0f, 349.0f - 130.0f * easedQ}};
}

PointF BoomerangPoint(float q) {
    return {241.0f + 1000.0f * q, 353.0f - 226.0f * std::sin(q * kPi)};
}

bool BoomerangHitsBucket(float x) {
    // By BoomerangPoint, x passes 623 once q is above 0.382.
    return x > 623.0f;
}

int PickaxeStrikeMs(int strike) {
    return strike == 0 ? 150 : 50;
}

int WheelTurns(bool gearsMissing) {
    return gearsMissing ? 5 : 8;
}

bool WheelLiftDue(int elapsedMs) {
    // Stays true for the rest of the step, so the caller must remember that the lift has started.
    return elapsedMs > kWheelTurnMs / 2;
}

bool SplashDue(int elapsedMs) {
    return static_cast<float>(elapsedMs) / 1100.0f > 1.0f;
}

int SplashLengthMs(bool gearsMissing) {
    return gearsMissing ? 1300 : 2300;
}

BoxFireLook BoxFireAt(float p) {
    BoxFireLook look{};
    look.flameRate = static_cast<int>(20.0f * p + 10.0f);
    look.thirdRate = static_cast<int>(10.0f * p + 10.0f);
    look.flameScale = 2.0f * p;
    look.secondScale = p;
    // The casts drop fractions: p = 0.5 gives x 787 (from 787.5), y 520, width 106 and height 73.
    look.area = {static_cast<int>(818.0f - 61.0f * p), static_cast<int>(529.0f - 18.0f * p),
                 static_cast<int>(42.0f + 128.0f * p), static_cast<int>(31.0f + 84.0f * p)};
    return look;
}

float BoxFireShrink(float seconds) {
    // 3.25 s gives 0.75 and 4 s gives 0; later times go negative, as nothing clamps here.
    return seconds > 3.0f ? 4.0f - seconds : 1.0f;
}

} // namespace level09
