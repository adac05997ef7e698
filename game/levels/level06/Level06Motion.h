#pragma once

#include "engine/scene/SpriteHolder.h"

// The railway's scripted motions as plain functions of time, apart from the scene.
namespace level06 {

inline constexpr int kMopMs = 3000;
inline constexpr int kMopSecondCueMs = 1500;
// The mop's place at phase t (0 to 1): it swings from x 761 to 701 and back.
PointF MopPosition(float t);
// The alphas of the key under the puddle and the puddle's two halves at phase t; -1 where the
// half is not changed in that half of the wipe.
struct MopAlphas {
    int key;
    int left;
    int right;
};
MopAlphas MopAlphasAt(float t);

inline constexpr float kLeverAngle = -0.8203048f;
inline constexpr PointF kLeverPivot{43.0f, 101.0f};
inline constexpr PointF kLeverPosition{859.0f, 472.0f};
inline constexpr int kLeverWaitMs = 1000;
inline constexpr int kLeverTurnMs = 1000;
inline constexpr int kTrainReadyDelayMs = 300;
// The pull's progress (0 to 1) `elapsed` ms after its start; it waits 1000 ms, then turns over
// 1000 ms. Negative while it waits.
float LeverPullProgress(int elapsed);
// The return's progress (0 to 1) over 1000 ms.
float LeverReturnProgress(int elapsed);

inline constexpr float kConveyorAngle = 0.6806784f;
inline constexpr PointF kConveyorPivot{23.0f, 315.0f};
inline constexpr PointF kConveyorPosition{866.0f, 445.0f};
inline constexpr int kConveyorStageMs = 2000;
inline constexpr int kOrePours = 4;
inline constexpr int kPourHandoverFrame = 8;
inline constexpr int kWagonOreHideFrame = 14;

} // namespace level06
