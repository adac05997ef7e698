#pragma once

#include "engine/scene/SceneMath.h"
#include "engine/scene/SpriteHolder.h"

#include <array>

// The numbers of the hut's ring lock and diary viewer as plain functions, so that their tables
// can be checked without a scene.
namespace level07 {

using engine::kPi;
inline constexpr float kTwoPi = 6.283185f;
// The arrow sits half a place off every icon place.
inline constexpr float kArrowOffset = 0.39269906f;
inline constexpr PointF kRingCentre{505.0f, 398.0f};
inline constexpr std::array<float, 3> kRingRadius{148.0f, 221.0f, 306.0f};
// Half the width of a ring's grab band.
inline constexpr float kRingBand = 30.0f;
inline constexpr int kPlaceCount = 8;

// One step back into -pi..pi (the lock's angles never stray further).
float WrapAngle(float angle);
// Within 6 degrees of no turn or of a whole turn.
bool IsNearWholeTurn(float angle);
// The angle of icon place k on a ring turned by ringAngle, wrapped.
float PlaceAngle(int place, float ringAngle);
// Place k of a ring with that angle stands under the arrow.
bool IsUnderArrow(int place, float ringAngle, float arrowAngle);
// The last place of the ring that stands under the arrow; -1 when none does.
int PlaceUnderArrow(float ringAngle, float arrowAngle);
// The screen point of a place on ring i.
PointF PlacePoint(int ring, int place, float ringAngle);
// The ring whose grab band holds the point; -1 when none.
int HitTestRing(float x, float y);
// The pointer's angle about the lock's centre.
float PointerAngle(float x, float y);
// The arrow angle that points between the target icon and the next place.
float ArrowAngleForTarget(int targetIcon);

// The room's drifting clouds: the travel time of cloud i, each 1.3 times the one before (whole
// milliseconds), the first 30 seconds.
int CloudTravelMs(int cloud);

// The diary viewer: page columns and the spread's pages.
inline constexpr float kPageWidth = 271.0f;
inline constexpr int kSpreadCount = 4;
inline constexpr int kPageCount = 8;
// Line i of the left (column 0) or right (column 1) page of a spread.
PointF DiaryLinePoint(int spread, int column, int line);
// The page index (0-based) that a spread shows in a column.
inline int DiaryPageOf(int spread, int column) {
    return spread * 2 + column;
}

} // namespace level07
