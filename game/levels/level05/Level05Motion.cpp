/*
 * Computes each tool's place or angle directly from the time passed in, keeping no state between
 * frames.
 */
#include "game/levels/level05/Level05Motion.h"

#include "game/levels/level05/Level05Math.h"

#include <algorithm>
#include <cmath>

namespace level05 {

PointF BrushOnPicture(float t) {
    return {221.0f, 163.0f + 24.0f * std::sin(8.0f * kPi * t)};
}

PointF CrowbarLeverPoint(float t) {
    return {439.0f, 576.0f + 43.0f * t};
}

PointF CrowbarDrivenIn(float t) {
    return {409.0f, 476.0f + 43.0f * t};
}

float CrowbarSwing(float u) {
    if (u <= 0.5f)
        return 2.0f * u * kPi / 6.0f;
    return (1.0f - 2.0f * (u - 0.5f)) * kPi / 6.0f;
}

PointF BrushInBucket(float t) {
    // The sine starts at 1, reaches 0 at t = 0.5 and ends at -1, so y goes from 447 to 516 and
    // back.
    const float v = std::clamp(1.0f - std::fabs(std::sin(kPi * t + kPi / 2.0f)), 0.0f, 1.0f);
    return {908.0f, 447.0f + 69.0f * v};
}

} // namespace level05
