#pragma once

#include "engine/scene/SceneMath.h"
#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>
#include <vector>

// The sheriff's office in numbers: the candle box's tables and rules and the ring lock's
// geometry, as plain functions the level and its tests share.
namespace level05 {

// ---- Candle box ----

// Left, top, right, bottom; a point is inside when left <= x < right and top <= y < bottom.
struct BoxRect {
    int left;
    int top;
    int right;
    int bottom;
    bool Contains(float x, float y) const {
        return engine::HalfOpenRectContains<float>(left, top, right, bottom, x, y);
    }
};

// A pick rectangle relative to a piece's position: dx, dy, width, height.
struct PickRect {
    int dx;
    int dy;
    int width;
    int height;
    bool Contains(PointF origin, float x, float y) const {
        const float left = origin.x + static_cast<float>(dx);
        const float top = origin.y + static_cast<float>(dy);
        return engine::HalfOpenRectContains(left, top, left + static_cast<float>(width),
                                            top + static_cast<float>(height), x, y);
    }
};

struct PieceSpec {
    PointF start;
    PointF final;
    PointF grab;
    PickRect loosePick;
    PickRect glassPick;
    std::array<int, 5> neighbours;
    int neighbourCount;
};

inline constexpr int kPieceCount = 9;
extern const std::array<PieceSpec, kPieceCount> kPieces;

inline constexpr BoxRect kGlassRect{335, 100, 765, 675};
inline constexpr BoxRect kDropArea{424, 70, 793, 589};
inline constexpr std::array<BoxRect, 3> kCandleRects{
    {{523, 299, 598, 381}, {616, 266, 696, 363}, {579, 372, 694, 458}}};
inline constexpr std::array<PointF, 3> kCandlePoints{{{550.0f, 319.0f}, {651.0f, 304.0f}, {629.0f, 408.0f}}};

inline constexpr int kFlickerCount = 29;
inline constexpr std::array<int, kFlickerCount> kFlicker{10, 15, 20, 25, 30, 35, 40, 45, 40, 35, 30, 35, 40, 35, 30,
                                                         25, 20, 15, 25, 35, 45, 50, 40, 35, 30, 25, 20, 15, 10};
inline constexpr int kFlickerStepMs = 40;
inline constexpr int kSnapMs = 100;
inline constexpr int kGreyAfterMs = 300;
inline constexpr float kSingleLockReach = 15.0f;
inline constexpr float kPairLockReach = 30.0f;

// The flicker's alpha a fraction t (0 to 1) of the way from entry prev to entry cur.
std::uint8_t FlickerAlpha(int prev, int cur, float t);
// The next entry of the flicker table, wrapping from the last to the first.
int NextFlickerIndex(int index);
// The box's contact object under the flicker: the light of the lit candles.
int CandleContactAlpha(std::uint8_t flicker, int candlesLit);
// The full light after candlesLit of the three candles: 0, 85, 170, 255.
int FullLightAlpha(int candlesLit);
// A lone piece locks only this near its final position, on each axis.
bool IsNearFinal(PointF position, PointF final);
// Two pieces lie as their final places lie to each other, compared as sizes without sign.
bool IsPairFit(PointF finalA, PointF finalB, PointF positionA, PointF positionB);
bool IsNeighbour(int piece, int other);
// A snapping piece's place t (0 to 1) of its way.
PointF SnapPoint(PointF from, PointF to, float t);
// Whether the order holds each piece exactly once.
bool IsPieceOrder(const std::vector<int>& order);

// ---- Ring lock ----

using engine::kPi;
inline constexpr float kTwoPi = 6.283185005187988f;
inline constexpr float kDegree = 0.01745329238474369f;
inline constexpr float kRingStep = 0.6283184885978699f;
inline constexpr float kAlignedBelow = 0.10471975058317184f;
inline constexpr float kAlignedAbove = 6.178465366363525f;
inline constexpr float kSparkAngle = 1.5969761610031128f;
inline constexpr int kLockCentreX = 527;
inline constexpr int kLockCentreY = 385;
inline constexpr int kRingCount = 3;
inline constexpr int kFinishWaitMs = 1500;

struct Annulus {
    float inner2;
    float outer2;
};
// Index 0 is the outermost ring.
inline constexpr std::array<Annulus, kRingCount> kRingAnnuli{
    {{25600.0f, 41616.0f}, {13225.0f, 22801.0f}, {5476.0f, 11025.0f}}};
inline constexpr std::array<float, kRingCount> kRingInnerRadius{160.0f, 115.0f, 74.0f};
inline constexpr std::array<PointF, kRingCount> kLatchPivots{{{173.0f, 173.0f}, {124.0f, 122.0f}, {85.0f, 83.0f}}};

// Below -pi add 2 pi, then above pi subtract 2 pi.
float WrapAngle(float angle);
bool IsAligned(float angle, float target);
// The ring whose annulus holds the point, -1 none.
int HitTestRing(int x, int y);
// The pointer's angle about the lock centre, as the lock measures it on screen.
float PointerAngle(int x, int y);

struct RingAngles {
    float baseAngle = 0.0f;
    // Index 0 outermost.
    std::array<float, kRingCount> angle{};
    std::array<float, kRingCount> offset{};
};
// The rings' start angles drawn from the engine's generator, innermost ring first.
RingAngles DrawRingAngles();
// The angle ring i must stand at: the base angle for the innermost, else the ring inside it
// plus that ring's offset.
float RingTarget(const std::array<float, kRingCount>& angle, const std::array<float, kRingCount>& offset,
                 float baseAngle, int ring);

} // namespace level05
