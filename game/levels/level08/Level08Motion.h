#pragma once

#include "engine/scene/SceneMath.h"
#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <span>

class GameScene;

// The camp's numbers as plain functions: the letter's layout, the fire's growth, the timed
// props and the step tables of the cactus and the staples. The scene only applies them, apart
// from the two ambient motions at the end, which the return visit (level 11) shares.
namespace level08 {

using engine::kPi;

// Modes of the level (its saved "state").
inline constexpr int kModeRoom = 0;
inline constexpr int kModeComics = 1;
inline constexpr int kModeLetter = 2;

// The start value as a mode: 0 to 2 as they are; anything else (-1 when none was stored)
// would leave no mode drawing the screen, so it reads as the intro comics. mended tells.
int StartModeFromValue(int value, bool& mended);

// Line i of n: the block's first line (mark 0) is indented 20 px, the last line stands 160 px
// further right; lines are 24 px apart from y 195.
PointF LetterLinePoint(int index, int count, int mark);

// The fire's strength k (0 to 1) after elapsedMs of growth: full after 2000 ms.
float FireStrength(int elapsedMs);
struct FireLook {
    int rate;
    float scaleBirth;
    float scaleDeath;
    int lifeMin;
    int lifeMax;
    int speedMin;
    int speedMax;
};
FireLook FireLookFor(float strength);

// The sorrel's fall into the cauldron at t seconds (t stops at 1.1).
struct SorrelPose {
    PointF position;
    float rotation;
};
inline constexpr float kSorrelFallSeconds = 1.1f;
SorrelPose SorrelPoseAt(float seconds);

// The bucket's tilt (radians) at t of its 2000 ms pour (0 to 1): up to 22 degrees and back.
inline constexpr int kBucketPourMs = 2000;
float BucketTilt(float t);
// The ladle's tilt (radians) elapsedMs into its second move.
float LadleTilt(int elapsedMs);
// The transmitter's swing (radians) t seconds after the first update.
float TransmitterSwing(float seconds);
// Spark effect 1's point for a random unit u and the swing.
PointF SparkPoint(float u, float swing);
// The pulsing prop's scale at v = elapsed / 750.
float PulseScale(float v);
// The swinging props' rotation in degrees at v for an amplitude in degrees.
float SwingDegrees(float v, float amplitude);

// The cactus cutting: which machete a step moves, and how.
enum class CactusAction { ShowAndSwing, Back, Swing, SwitchAndSwing, Wait, Finish };
struct CactusStep {
    int step;
    int machete; // 0 the first machete, 1 the second
    CactusAction action;
    float degrees;
    int next;
};
inline constexpr int kCactusLastStep = 13;
std::span<const CactusStep> CactusSteps();
// Null for a step the table does not hold.
const CactusStep* FindCactusStep(int step);

// The staples: a strike fades one staple, an impact throws dust, a move carries the hammer on.
enum class StaplesAction { ShowAndStrike, Strike, StrikeAfterMove, Impact, Move, WaitRotation, Finish };
struct StaplesStep {
    int step;
    StaplesAction action;
    const char16_t* staple; // the staple a strike fades
    PointF target;          // where a move goes
    int next;
};
inline constexpr int kStaplesFinalStep = 22;
std::span<const StaplesStep> StaplesSteps();
const StaplesStep* FindStaplesStep(int step);

// The two props crossing the camp's sky, on either visit: each moves on, and one that has
// arrived at the right edge starts its next crossing from its start point.
void MoveSkyProps(GameScene& scene, std::uint32_t now);
// The transmitter on the current screen swung to its angle seconds after its first update, and
// the two spark effects set around it.
void SwingTransmitter(GameScene& scene, float seconds, int firstSpark, int secondSpark);

} // namespace level08
