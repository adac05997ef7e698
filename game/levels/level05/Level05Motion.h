#pragma once

#include "engine/scene/SpriteHolder.h"

// The office's scripted tools as plain functions of the time since their action began: the wet
// brush on the picture, the crowbar on the old boards and the brush dipped into the bucket.
namespace level05 {

inline constexpr int kBrushStrokesMs = 2000;
inline constexpr int kCrowbarMs = 2000;
inline constexpr int kBucketDipMs = 1000;

// The brush on the picture at t (0 to 1 of its 2000 ms): four strokes up and down.
PointF BrushOnPicture(float t);

// The place the crowbar takes when it starts levering at t.
PointF CrowbarLeverPoint(float t);
// Driven in: straight down from (409, 476).
PointF CrowbarDrivenIn(float t);
// Levering, u = t - 1: up to 30 degrees by half a second, back to 0 by a second.
float CrowbarSwing(float u);

// The brush dipped into the bucket at t (0 to 1): down and up once.
PointF BrushInBucket(float t);
// The splash plays on the first frame past this share of the dip.
inline constexpr float kBucketSplashAt = 0.25f;

} // namespace level05
