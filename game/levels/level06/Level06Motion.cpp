/*
 * Turns elapsed time into mop positions, fade values and lever progress; nothing is stored between
 * calls, so the scene keeps the start times.
 */
#include "game/levels/level06/Level06Motion.h"

#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

namespace level06 {

PointF MopPosition(float t) {
    // s runs -1, 0, 1 at t = 0, 0.25, 0.5, giving (761, 229), (731, 260) and (701, 231).
    const float s = std::sin(2.0f * engine::kPi * t - engine::kPi / 2.0f);
    return {731.0f - 30.0f * s, 260.0f - 30.0f * s * s + s};
}

MopAlphas MopAlphasAt(float t) {
    MopAlphas alphas{static_cast<int>(t * 255.0f), -1, -1};
    if (t < 0.5f)
        alphas.left = static_cast<int>(std::clamp((0.5f - t) * 2.0f, 0.0f, 1.0f) * 255.0f);
    else
        alphas.right = static_cast<int>((1.0f - std::clamp((t - 0.5f) * 2.0f, 0.0f, 1.0f)) * 255.0f);
    return alphas;
}

float LeverPullProgress(int elapsed) {
    const float t = static_cast<float>(elapsed) / 500.0f;
    // Exactly 1000 ms still counts as waiting; 1500 ms gives 0.5.
    if (t <= 2.0f)
        return -1.0f;
    return std::clamp((t - 2.0f) / 2.0f, 0.0f, 1.0f);
}

float LeverReturnProgress(int elapsed) {
    return std::clamp(static_cast<float>(elapsed) / static_cast<float>(kLeverTurnMs), 0.0f, 1.0f);
}

} // namespace level06
