/*
 * Answers the board's questions about geometry, moves, timing and the win from the values passed
 * in, without touching the scene. Cells are numbered row by row, four to a row, so a step up or
 * down is 4 and a step sideways is 1. The scene hands over the current piece types and applies the
 * results itself.
 */
#include "game/levels/level06/Level06RailBoard.h"

#include <cmath>
#include <cstdlib>

namespace level06 {

// The two empty cells stand on the board like the rest, so that a piece moved into one is drawn
// there and a press on its place reaches it.
const std::array<CellSpec, kCellCount> kCellTable{{
    {{399.0f, 41.0f}, 1},  {{548.0f, 33.0f}, -1}, {{698.0f, 33.0f}, 2},  {{847.0f, 33.0f}, 2},   {{399.0f, 155.0f}, 2},
    {{548.0f, 155.0f}, 1}, {{698.0f, 155.0f}, 1}, {{847.0f, 155.0f}, 2}, {{399.0f, 268.0f}, 0},  {{548.0f, 268.0f}, 1},
    {{698.0f, 268.0f}, 1}, {{847.0f, 268.0f}, 0}, {{399.0f, 382.0f}, 1}, {{548.0f, 382.0f}, 0},  {{698.0f, 382.0f}, 1},
    {{847.0f, 382.0f}, 0}, {{399.0f, 496.0f}, 2}, {{548.0f, 496.0f}, 2}, {{698.0f, 496.0f}, -1}, {{847.0f, 496.0f}, 2},
}};

HitRect CellRect(PointF p) {
    HitRect rect;
    // Cell 0 at (399, 41) gives x 399 to 541 and y 49 to 158.
    rect.left = static_cast<int>(p.x);
    rect.top = static_cast<int>(p.y) + 8;
    rect.right = rect.left + 142;
    rect.bottom = rect.top + 109;
    return rect;
}

HitRect VagonetteRect(PointF top, PointF bottom) {
    HitRect rect;
    rect.left = static_cast<int>(top.x);
    rect.top = static_cast<int>(top.y);
    rect.right = rect.left + 142;
    // On cells 5 and 9 the rectangle runs from y 155 to 268 + 116 = 384.
    rect.bottom = static_cast<int>(bottom.y) + 116;
    return rect;
}

std::array<int, 4> Neighbours(int cell) {
    // Cell 0 gives {4, 1, -1, -1}; the -1 fillers match no cell number.
    std::array<int, 4> found{-1, -1, -1, -1};
    std::size_t n = 0;
    if (cell - kColumns >= 0)
        found[n++] = cell - kColumns;
    if (cell + kColumns < kCellCount)
        found[n++] = cell + kColumns;
    if (cell % kColumns > 0)
        found[n++] = cell - 1;
    if (cell % kColumns < kColumns - 1)
        found[n++] = cell + 1;
    return found;
}

int VagonetteTarget(const std::array<int, kCellCount>& types, int vagonette, int top, int bottom) {
    const auto counts = [&types](int cell) {
        // The range test comes first because the far cells can lie off the board.
        return cell >= 0 && cell < kCellCount && types[static_cast<std::size_t>(cell)] == kVagonettePiece;
    };
    const int up = top - kColumns;
    const int down = bottom + kColumns;
    const int farUp = up - kColumns;
    const int farDown = down + kColumns;
    // At the start vagonette 1, on 10 and 14, finds cell 6 open but not cell 2, so it goes to 6;
    // vagonette 0 is blocked.
    if (!counts(up) && !counts(down))
        return -1;
    const bool downFirst = vagonette == 0;
    const int farFirst = downFirst ? farDown : farUp;
    const int farSecond = downFirst ? farUp : farDown;
    if (counts(farFirst))
        return farFirst;
    if (counts(farSecond))
        return farSecond;
    const int nearFirst = downFirst ? down : up;
    const int nearSecond = downFirst ? up : down;
    return counts(nearFirst) ? nearFirst : nearSecond;
}

int NewTopCell(int cell, int bottom) {
    // From bottom 14, a move to 18 gives top 14, while a move to 6 gives top 6.
    return cell > bottom ? cell - kColumns : cell;
}

int VagonetteMoveMs(float fromY, float toY) {
    return static_cast<int>(std::fabs(toY - fromY) * 1000.0f / 100.0f);
}

SwapProgress SwapAt(int elapsed) {
    const float t = static_cast<float>(elapsed) / static_cast<float>(kSwapMs);
    if (t > 1.0f)
        return {1.0f, true};
    return {t, false};
}

float SelectionPulse(int elapsed) {
    const float s = static_cast<float>(elapsed) / 1000.0f;
    // Starts at 1, falls to 0.5 after about 314 ms and is back at 1 after about 628.
    return (std::sin(10.0f * s + 1.5707963f) * 0.5f + 0.5f) * 0.5f + 0.5f;
}

bool IsTrackComplete(const std::array<int, kCellCount>& types) {
    for (const int cell : kTrackRow) {
        if (types[static_cast<std::size_t>(cell)] != kStraightPiece)
            return false;
    }
    return true;
}

} // namespace level06
