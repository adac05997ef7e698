/*
 * Does the angle and layout sums for the ring lock and the diary, keeping no state between calls.
 * Angles are in radians and y grows down the screen. A place counts as under the arrow when its
 * angle and the arrow's add up to no turn or a whole one, so the arrow's angle runs opposite to
 * the places'.
 */
#include "game/levels/level07/HutGeometry.h"

#include <cmath>

namespace level07 {

namespace {
constexpr float kNearLow = 0.10471975f;
constexpr float kNearHigh = 6.178465f;
constexpr float kFlatDx = 0.00001f;
constexpr float kHalfPi = 1.5707963f;
constexpr PointF kLeftPage{203.0f, 80.0f};
constexpr PointF kRightPage{550.0f, 80.0f};
constexpr float kLineStep = 30.0f;
constexpr float kFirstSpreadsDrop = 35.0f;
} // namespace

float WrapAngle(float angle) {
    // One correction at most: 5π/4 becomes -3π/4, but 7π/2 would still come out as 3π/2.
    if (angle < -kPi)
        return angle + kTwoPi;
    if (angle > kPi)
        return angle - kTwoPi;
    return angle;
}

bool IsNearWholeTurn(float angle) {
    const float a = std::fabs(angle);
    return a < kNearLow || a > kNearHigh;
}

float PlaceAngle(int place, float ringAngle) {
    return WrapAngle(static_cast<float>(place) * kPi / 4.0f + ringAngle);
}

bool IsUnderArrow(int place, float ringAngle, float arrowAngle) {
    return IsNearWholeTurn(PlaceAngle(place, ringAngle) + arrowAngle);
}

int PlaceUnderArrow(float ringAngle, float arrowAngle) {
    int found = -1;
    for (int k = 0; k < kPlaceCount; ++k) {
        if (IsUnderArrow(k, ringAngle, arrowAngle))
            found = k;
    }
    return found;
}

PointF PlacePoint(int ring, int place, float ringAngle) {
    const float a = WrapAngle(static_cast<float>(place) * 0.7853981f + ringAngle);
    // Place 2 of an unturned inner ring gets π/2, which is straight below the centre at 505, 546.
    const float r = kRingRadius[static_cast<std::size_t>(ring)];
    return {kRingCentre.x + r * std::cos(a), kRingCentre.y + r * std::sin(a)};
}

int HitTestRing(float x, float y) {
    const float dx = x - kRingCentre.x;
    const float dy = y - kRingCentre.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    for (int i = 0; i < 3; ++i) {
        const float r = kRingRadius[static_cast<std::size_t>(i)];
        // The bands leave gaps: the inner ring takes distances above 118 up to 178, the middle one
        // starts above 191, so 185 hits nothing.
        if (r - kRingBand < d && d <= r + kRingBand)
            return i;
    }
    return -1;
}

float PointerAngle(float x, float y) {
    const float dx = x - kRingCentre.x;
    const float dy = y - kRingCentre.y;
    // Guards the division below. The arctangent covers just the right half, so the left half is
    // shifted by π: 100 left and 100 below gives -π/4 + π = 3π/4.
    if (std::fabs(dx) < kFlatDx)
        return y >= kRingCentre.y ? kHalfPi : -kHalfPi;
    float angle = std::atan(dy / dx);
    if (x < kRingCentre.x && y < kRingCentre.y)
        angle -= kPi;
    if (x <= kRingCentre.x && y >= kRingCentre.y)
        angle += kPi;
    return angle;
}

float ArrowAngleForTarget(int targetIcon) {
    return WrapAngle(static_cast<float>(targetIcon) * kPi / 4.0f + kArrowOffset);
}

int CloudTravelMs(int cloud) {
    int travel = 30000;
    for (int i = 0; i < cloud; ++i)
        travel = static_cast<int>(static_cast<float>(travel) * 1.3f);
    return travel;
}

PointF DiaryLinePoint(int spread, int column, int line) {
    const PointF origin = column == 0 ? kLeftPage : kRightPage;
    float y = origin.y + kLineStep * static_cast<float>(line);
    if (column == 0 && spread <= 1)
        y += kFirstSpreadsDrop;
    return {origin.x, y};
}

} // namespace level07
