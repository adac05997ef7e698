/*
 * Works out the candle box's fitting and lighting and the ring lock's hit tests and angles from
 * the values passed in. A piece can be judged alone by IsNearFinal or against another by
 * IsPairFit, with IsNeighbour telling which pairs belong together. For the lock, DrawRingAngles
 * fills angles and offsets, RingTarget turns them into the angle a ring needs, and IsAligned
 * compares two angles.
 */
#include "game/levels/level05/Level05Math.h"

#include "engine/data/Random.h"

#include <algorithm>
#include <cmath>

namespace level05 {

// The row index is the piece number used in the neighbour lists. Each link stands in both rows (0
// lists 4, 4 lists 0). Unused slots hold 0, itself a piece number, so neighbourCount must match
// the list.
const std::array<PieceSpec, kPieceCount> kPieces{{
    {{76, 528}, {439, 42}, {100, 103}, {23, 13, 177, 181}, {22, 22, 155, 175}, {4, 1}, 2},
    {{664, 594}, {594, 58}, {66, 88}, {6, 56, 175, 116}, {20, 12, 117, 137}, {0, 4, 3, 2}, 4},
    {{871, 387}, {630, 56}, {145, 76}, {40, 65, 100, 202}, {67, 18, 144, 114}, {1, 3}, 2},
    {{328, 614}, {662, 196}, {91, 65}, {40, 6, 138, 118}, {28, 4, 126, 160}, {2, 1, 8, 5, 4}, 5},
    {{825, 0}, {426, 194}, {132, 72}, {4, 3, 191, 89}, {19, 12, 224, 138}, {0, 5, 3, 1, 6}, 5},
    {{539, 240}, {545, 295}, {135, 56}, {54, 6, 151, 120}, {74, 9, 129, 114}, {4, 3, 8, 6}, 4},
    {{519, 126}, {426, 320}, {112, 42}, {6, 3, 204, 75}, {7, 8, 198, 62}, {4, 5, 7, 8}, 4},
    {{151, 21}, {427, 361}, {102, 93}, {29, 9, 166, 204}, {11, 11, 199, 172}, {6, 8}, 2},
    {{0, 273}, {525, 365}, {179, 142}, {25, 11, 172, 241}, {72, 35, 177, 199}, {7, 6, 5, 3}, 4},
}};

std::uint8_t FlickerAlpha(int prev, int cur, float t) {
    const float from = static_cast<float>(kFlicker[static_cast<std::size_t>(prev)]);
    const float to = static_cast<float>(kFlicker[static_cast<std::size_t>(cur)]);
    return static_cast<std::uint8_t>(static_cast<int>(from + (to - from) * t));
}

int NextFlickerIndex(int index) {
    const int next = index + 1;
    return next >= kFlickerCount ? 0 : next;
}

int CandleContactAlpha(std::uint8_t flicker, int candlesLit) {
    // 50 is the flicker table's peak and maps to 255. A flicker of 25 gives 127, and with one
    // candle lit 42.
    const int light = static_cast<int>(static_cast<float>(flicker) / 50.0f * 255.0f);
    return static_cast<int>(static_cast<float>(light) / 3.0f * static_cast<float>(candlesLit));
}

int FullLightAlpha(int candlesLit) {
    return static_cast<int>(static_cast<float>(candlesLit) / 3.0f * 255.0f);
}

bool IsNearFinal(PointF position, PointF final) {
    return std::fabs(position.x - final.x) <= kSingleLockReach && std::fabs(position.y - final.y) <= kSingleLockReach;
}

bool IsPairFit(PointF finalA, PointF finalB, PointF positionA, PointF positionB) {
    // The two differences are taken in opposite directions; fabs removes the sign. The finals of
    // pieces 0 and 1 are 155 and 16 apart, so they fit at 125 to 185 across and at most 46 down.
    const float fx = finalB.x - finalA.x;
    const float fy = finalB.y - finalA.y;
    const float dx = positionA.x - positionB.x;
    const float dy = positionA.y - positionB.y;
    return std::fabs(std::fabs(fx) - std::fabs(dx)) <= kPairLockReach &&
           std::fabs(std::fabs(fy) - std::fabs(dy)) <= kPairLockReach;
}

bool IsNeighbour(int piece, int other) {
    if (piece < 0 || piece >= kPieceCount)
        return false;
    const PieceSpec& spec = kPieces[static_cast<std::size_t>(piece)];
    for (int i = 0; i < spec.neighbourCount; ++i) {
        if (spec.neighbours[static_cast<std::size_t>(i)] == other)
            return true;
    }
    return false;
}

PointF SnapPoint(PointF from, PointF to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

bool IsPieceOrder(const std::vector<int>& order) {
    if (order.size() != static_cast<std::size_t>(kPieceCount))
        return false;
    std::array<bool, kPieceCount> seen{};
    for (const int piece : order) {
        // The range test must come first, as it guards the index into seen. Nine entries without a
        // repeat must cover every piece.
        if (piece < 0 || piece >= kPieceCount || seen[static_cast<std::size_t>(piece)])
            return false;
        seen[static_cast<std::size_t>(piece)] = true;
    }
    return true;
}

// Adds or removes a single turn, so the input must lie within three pi of zero to come out in
// range.
float WrapAngle(float angle) {
    if (angle < -kPi)
        angle += kTwoPi;
    if (angle > kPi)
        angle -= kTwoPi;
    return angle;
}

bool IsAligned(float angle, float target) {
    const float d = std::fabs(angle - target);
    // The second test serves angles on both sides of the pi seam: 3.1 and -3.1 differ by 6.2,
    // above 6.178, yet nearly coincide.
    return d < kAlignedBelow || d > kAlignedAbove;
}

int HitTestRing(int x, int y) {
    const float dx = static_cast<float>(x - kLockCentreX);
    const float dy = static_cast<float>(y - kLockCentreY);
    const float d2 = dx * dx + dy * dy;
    for (int i = 0; i < kRingCount; ++i) {
        const Annulus& ring = kRingAnnuli[static_cast<std::size_t>(i)];
        // Compares squared distances, so no root is needed. The gaps between rings give -1: 155
        // pixels out is 24025, between 22801 and 25600.
        if (ring.inner2 < d2 && d2 <= ring.outer2)
            return i;
    }
    return -1;
}

float PointerAngle(int x, int y) {
    const float dx = static_cast<float>(x - kLockCentreX);
    const float dy = static_cast<float>(y - kLockCentreY);
    if (std::fabs(dx) < 0.00001f)
        return y < kLockCentreY ? -kPi / 2.0f : kPi / 2.0f;
    // atan covers only the right half, so points on the left are shifted by pi. Ten left and ten
    // above the centre gives pi/4, then -3 pi/4.
    float angle = std::atan(dy / dx);
    if (x < kLockCentreX && y < kLockCentreY)
        angle -= kPi;
    if (x <= kLockCentreX && y >= kLockCentreY)
        angle += kPi;
    return angle;
}

RingAngles DrawRingAngles() {
    RingAngles rings;
    rings.baseAngle = static_cast<float>(RandomInt() % 360) * kDegree;
    for (int i = kRingCount - 1; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        // Each outer ring starts from the offset of the ring inside it, so the loop must run from
        // the innermost ring outwards.
        const float from = i == kRingCount - 1 ? rings.baseAngle : rings.offset[index + 1];
        rings.angle[index] = WrapAngle(from + kPi / 2.0f + RandomUnit() * kRingStep);
        rings.offset[index] = WrapAngle(rings.angle[index] + kPi / 2.0f + RandomUnit() * kRingStep);
    }
    return rings;
}

float RingTarget(const std::array<float, kRingCount>& angle, const std::array<float, kRingCount>& offset,
                 float baseAngle, int ring) {
    if (ring >= kRingCount - 1)
        return baseAngle;
    const auto inside = static_cast<std::size_t>(ring + 1);
    return WrapAngle(angle[inside] + offset[inside]);
}

} // namespace level05
