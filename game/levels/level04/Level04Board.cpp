/*
 * Holds the lever board's fixed data and the arithmetic done on it, with no changing state of its
 * own. The tables refer to each other by index: a cell names a lever and a notch, the notch gives
 * a point in kLevers, and a lever and notch found in kSolution lead to a spark button and a sign
 * cell. The glow functions step through a brightness table and turn the blended percentage into an
 * alpha byte; the rest work out swing angles, skip steps and the failure remark.
 */
#include "game/levels/level04/Level04Board.h"

#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

namespace level04 {

// Rows with fewer than four notches are filled up with {0, 0}, so notchCount must bound each
// access. The right notch has to agree with kSolution: lever 3 has 0 here and {3, 0} there.
const std::array<LeverTable, kLeverCount> kLevers = {{
    {{{{205, 46}, {363, 46}, {363, 155}, {475, 155}}}, 4, 1, 2, 4},
    {{{{523, 321}, {678, 166}, {587, 75}, {0, 0}}}, 3, 0, 1, 3},
    {{{{802, 254}, {802, 68}, {0, 0}, {0, 0}}}, 2, 0, 1, 1},
    {{{{94, 328}, {94, 237}, {271, 237}, {0, 0}}}, 3, 2, 0, 6},
    {{{{172, 509}, {172, 414}, {371, 414}, {371, 511}}}, 4, 1, 3, 5},
    {{{{520, 472}, {723, 472}, {812, 385}, {0, 0}}}, 3, 1, 2, 2},
}};

// The row order is also the order in which the automatic solution moves the levers.
const std::array<SolutionEntry, kLeverCount> kSolution = {{
    {3, 0, 957, 114, 46, 49, true, 2},
    {5, 2, 957, 179, 46, 49, false, 3},
    {1, 1, 957, 241, 46, 49, false, 5},
    {0, 2, 957, 306, 46, 49, true, 6},
    {2, 1, 957, 368, 46, 49, false, 8},
    {4, 3, 957, 432, 46, 49, true, 9},
}};

// A cell's index also selects its highlight animation, so rows cannot be reordered alone. Lever 3
// has no cell for notch 1 and merely passes it between 2 and 0.
const std::array<NotchCell, kCellCount> kCells = {{
    {770, 285, 2, 0},
    {802, 363, 5, 2},
    {728, 432, 5, 1},
    {548, 432, 5, 0},
    {469, 432, 4, 2},
    {469, 536, 4, 3},
    {493, 342, 1, 0},
    {511, 256, 0, 3},
    {631, 184, 1, 1},
    {770, 103, 2, 1},
    {562, 103, 1, 2},
    {452, 90, 0, 1},
    {401, 256, 0, 2},
    {241, 148, 0, 0},
    {305, 316, 3, 2},
    {194, 363, 3, 0},
    {272, 481, 4, 1},
    {271, 536, 4, 0},
}};

const std::array<std::uint8_t, kGlowNormalCount> kGlowNormal = {30, 27, 24, 20, 24, 27, 30, 25, 24, 25, 27, 30, 34, 37,
                                                                40, 37, 34, 30, 27, 25, 23, 20, 23, 25, 23, 25, 27};
// The first 27 entries are the normal table plus 40; eleven more follow.
const std::array<std::uint8_t, kGlowHotCount> kGlowHot = {70, 67, 64, 60, 64, 67, 70, 65, 64, 65, 67, 70, 74,
                                                          77, 80, 77, 74, 70, 67, 65, 63, 60, 63, 65, 63, 65,
                                                          67, 64, 60, 50, 40, 44, 47, 53, 56, 58, 63, 65};

int FindSolutionEntry(int lever, int notch) {
    for (int e = 0; e < kLeverCount; ++e) {
        if (kSolution[static_cast<std::size_t>(e)].lever == lever &&
            kSolution[static_cast<std::size_t>(e)].notch == notch)
            return e;
    }
    return -1;
}

bool CellContains(int cell, int x, int y) {
    if (cell < 0 || cell >= kCellCount)
        return false;
    const NotchCell& c = kCells[static_cast<std::size_t>(cell)];
    return engine::HalfOpenRectContains(c.x, c.y, c.x + kCellSize, c.y + kCellSize, x, y);
}

PointF SignCellPoint(bool topRow, int cell) {
    // Cells lie 59 apart: cell 3 starts at x 172 + 177 = 349.
    return {static_cast<float>(172 + 59 * cell), topRow ? 619.0f : 692.0f};
}

int SignSymbol(bool topRow, int cell) {
    static constexpr std::array<int, kSignCellCount> kTop = {0, 0, 1, 0, 0, 0, 2, 0, 0, 3};
    static constexpr std::array<int, kSignCellCount> kBottom = {0, 0, 0, 4, 0, 5, 0, 0, 6, 0};
    if (cell < 0 || cell >= kSignCellCount)
        return 0;
    return (topRow ? kTop : kBottom)[static_cast<std::size_t>(cell)];
}

PointF LeverPointBetween(PointF from, PointF to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

int GlowValue(bool hot, int previousIndex, int index, float t, float ramp) {
    const auto entry = [hot](int i) {
        const int count = hot ? kGlowHotCount : kGlowNormalCount;
        const int safe = std::clamp(i, 0, count - 1);
        return static_cast<float>(hot ? kGlowHot[static_cast<std::size_t>(safe)]
                                      : kGlowNormal[static_cast<std::size_t>(safe)]);
    };
    const float from = entry(previousIndex);
    // Halfway from 30 to 27 is 28.5, which rounds to 29.
    const int blend = static_cast<int>(std::lround(from + (entry(index) - from) * t));
    if (!hot)
        return blend;
    return static_cast<int>(std::lround((ramp * 0.6f + 0.4f) * static_cast<float>(blend)));
}

int GlowAlpha(int value) {
    return static_cast<int>(std::lround(static_cast<float>(value) * 255.0f / 100.0f)) & 0xff;
}

int NextGlowIndex(bool hot, int index) {
    const int last = (hot ? kGlowHotCount : kGlowNormalCount) - 1;
    // In the normal table index 26 is the last, so 0 follows it.
    return index + 1 > last ? 0 : index + 1;
}

float FireRamp(int elapsedMs) {
    return std::min(1.0f, static_cast<float>(elapsedMs) / static_cast<float>(kFireRampMs));
}

SwingRotations SwingAt(int elapsedMs) {
    const float r = static_cast<float>(elapsedMs) / 10000.0f;
    constexpr float kTilt = 0.05235988f;
    // Adding 1 to the sine keeps the rays' tilt between 0 and twice kTilt, about 6 degrees.
    return {r, 1.1f * r + 1.5707963f, (std::sin(5.0f * r) + 1.0f) * kTilt,
            (std::sin(5.0f * r * 0.8f + 1.0471975f) + 1.0f) * kTilt};
}

int SkipSteps(float amount) {
    // Exact comparison works because 0.25, 0.5 and 1.0 have exact float values.
    if (amount == 0.25f)
        return 2;
    if (amount == 0.5f)
        return 3;
    if (amount == 1.0f)
        return 6;
    return 0;
}

const char16_t* FailureDialogue(int index) {
    static constexpr const char16_t* kDialogues[] = {u"id_dlg_game_bad1", u"id_dlg_game_bad2", u"id_dlg_game_bad3"};
    return kDialogues[std::clamp(index, 0, 2)];
}

} // namespace level04
