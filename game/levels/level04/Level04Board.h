#pragma once

#include "engine/scene/SpriteHolder.h"

#include <array>
#include <cstdint>

// The smithy's fixed tables and the plain arithmetic of its board, glow and swing: what the
// level computes without touching the scene, so that the tables can pin each number.
namespace level04 {

inline constexpr int kLeverCount = 6;
inline constexpr int kMaxNotches = 4;
inline constexpr int kCellCount = 18;
inline constexpr int kCellSize = 46;
inline constexpr int kSignCellCount = 10;
inline constexpr int kSignSquare = 56;
inline constexpr int kTallyRows = 2;
// A lever crosses one notch in this time.
inline constexpr int kNotchStepMs = 1000;
inline constexpr int kHandOverMs = 2000;
inline constexpr int kGlowStepMs = 100;
inline constexpr int kFireRampMs = 2000;
inline constexpr int kGlowNormalCount = 27;
inline constexpr int kGlowHotCount = 38;

struct LeverTable {
    std::array<PointF, kMaxNotches> notches;
    int notchCount;
    int home;
    int right;
    int tallyValue;
};

struct SolutionEntry {
    int lever;
    int notch;
    // The spark button: left, top, width, height.
    int buttonX, buttonY, buttonWidth, buttonHeight;
    bool topRow;
    int signCell;
};

struct NotchCell {
    int x;
    int y;
    int lever;
    int notch;
};

extern const std::array<LeverTable, kLeverCount> kLevers;
extern const std::array<SolutionEntry, kLeverCount> kSolution;
extern const std::array<NotchCell, kCellCount> kCells;
extern const std::array<std::uint8_t, kGlowNormalCount> kGlowNormal;
extern const std::array<std::uint8_t, kGlowHotCount> kGlowHot;

// The solution entry of (lever, notch), first in entry order; -1 for none.
int FindSolutionEntry(int lever, int notch);
// The square of the cell holds the point (left and top inside, right and bottom outside).
bool CellContains(int cell, int x, int y);
// The top-left point of a sign cell of the top or bottom row.
PointF SignCellPoint(bool topRow, int cell);
// The sign's symbol (its animation) at a cell; 0 for a cell without an answer sign.
int SignSymbol(bool topRow, int cell);
// A lever's place t of the way from one notch point to the next.
PointF LeverPointBetween(PointF from, PointF to, float t);
// The highlight animation of a cell in a state (0 under the pointer, 1 locked).
inline int HighlightAnimation(int state, int cell) {
    return state * kCellCount + cell;
}

// The glow's brightness in percent t of the way from one table entry to the next; on the hot
// table scaled from 40 % to 100 % by the ramp.
int GlowValue(bool hot, int previousIndex, int index, float t, float ramp);
// A brightness in percent as an alpha byte.
int GlowAlpha(int value);
// The next entry, wrapping after the table's last.
int NextGlowIndex(bool hot, int index);
// The hot ramp after so many ms: 0 to 1 over 2000 ms.
float FireRamp(int elapsedMs);

// The candle lights' and the sunrays' rotations after so many ms of swing.
struct SwingRotations {
    float candle1;
    float candle2;
    float ray2;
    float ray3;
};
SwingRotations SwingAt(int elapsedMs);

// Levers the automatic solution may move for a skip of that amount; 0 for other amounts.
int SkipSteps(float amount);
// The failure remark of an index (0 to 2).
const char16_t* FailureDialogue(int index);

} // namespace level04
