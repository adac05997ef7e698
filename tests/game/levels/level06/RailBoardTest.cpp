// The rail board's rules and the scripted motions as tables: the grid points and hit
// rectangles, neighbours, the vagonettes' moves, the swap's, pulse's, mop's and lever's timing.
#include "game/levels/level06/Level06Motion.h"
#include "game/levels/level06/Level06RailBoard.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace level06;

std::array<int, kCellCount> StartTypes() {
    std::array<int, kCellCount> types{};
    for (std::size_t i = 0; i < types.size(); ++i)
        types[i] = kCellTable[i].type;
    return types;
}

TEST(RailBoard, CellRectanglesFollowTheGridPoints) {
    const struct {
        int cell;
        HitRect rect;
        int type;
    } cases[] = {
        {0, {399, 49, 541, 158}, 1},    {1, {548, 41, 690, 150}, -1},  {2, {698, 41, 840, 150}, 2},
        {3, {847, 41, 989, 150}, 2},    {5, {548, 163, 690, 272}, 1},  {8, {399, 276, 541, 385}, 0},
        {11, {847, 276, 989, 385}, 0},  {14, {698, 390, 840, 499}, 1}, {17, {548, 504, 690, 613}, 2},
        {18, {698, 504, 840, 613}, -1}, {19, {847, 504, 989, 613}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(CellRect(kCellTable[static_cast<std::size_t>(c.cell)].point), c.rect);
        EXPECT_EQ(kCellTable[static_cast<std::size_t>(c.cell)].type, c.type);
    }
    // Every cell, the two empty ones too, on the grid: columns 149 or 150 apart, rows 113 or 114;
    // the first row is not level.
    const float columns[] = {399.0f, 548.0f, 698.0f, 847.0f};
    const float rows[] = {155.0f, 268.0f, 382.0f, 496.0f};
    const float firstRow[] = {41.0f, 33.0f, 33.0f, 33.0f};
    for (int cell = 0; cell < kCellCount; ++cell) {
        const float y = cell < 4 ? firstRow[cell] : rows[cell / 4 - 1];
        EXPECT_EQ(kCellTable[static_cast<std::size_t>(cell)].point.x, columns[cell % 4]) << cell;
        EXPECT_EQ(kCellTable[static_cast<std::size_t>(cell)].point.y, y) << cell;
    }
    // Half a pixel is cut off, not rounded.
    EXPECT_EQ(CellRect({10.9f, 20.9f}), (HitRect{10, 28, 152, 137}));
}

TEST(RailBoard, HitRectanglesTakeLeftAndTopEdgesOnly) {
    const HitRect rect{10, 20, 30, 40};
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {29, 39, true}, {30, 39, false}, {29, 40, false}, {9, 25, false}, {15, 19, false}};
    for (const auto& c : cases)
        EXPECT_EQ(rect.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    // A vagonette's rectangle runs from its top cell's point to 116 below its bottom cell's.
    EXPECT_EQ(VagonetteRect({548.9f, 155.5f}, {548.0f, 268.7f}), (HitRect{548, 155, 690, 384}));
}

TEST(RailBoard, NeighboursComeUpDownLeftRight) {
    const struct {
        int cell;
        std::array<int, 4> neighbours;
    } cases[] = {
        {0, {4, 1, -1, -1}}, {3, {7, 2, -1, -1}},    {5, {1, 9, 4, 6}},      {7, {3, 11, 6, -1}},
        {8, {4, 12, 9, -1}}, {16, {12, 17, -1, -1}}, {17, {13, 16, 18, -1}}, {19, {15, 18, -1, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Neighbours(c.cell), c.neighbours) << c.cell;
}

TEST(RailBoard, VagonettesPreferTheFarCellAndTheirOwnDirection) {
    // At the start vagonette 0 is blocked (empty above, straight below) and vagonette 1 goes one
    // up, onto 6 and 10, as the cell two above holds a curve.
    EXPECT_EQ(VagonetteTarget(StartTypes(), 0, 5, 9), -1);
    EXPECT_EQ(VagonetteTarget(StartTypes(), 1, 10, 14), 6);

    // The grid has five rows: a vagonette on 9 and 13 has up 5, far up 1 and down 17 (far down
    // lies outside); one on 1 and 5 has down 9 and far down 13 (up lies outside). Only the cells
    // named hold a vagonette piece.
    const struct {
        const char* name;
        int top, bottom;
        std::vector<int> vagonettePieces;
        int vagonette;
        int target;
    } cases[] = {
        {"far up: 0 goes two up", 9, 13, {5, 1, 17}, 0, 1},
        {"far up: 1 goes two up", 9, 13, {5, 1, 17}, 1, 1},
        {"far down: 1 goes two down", 1, 5, {9, 13}, 1, 13},
        {"a far cell counts beside the other near one", 9, 13, {1, 17}, 1, 1},
        {"near cells: 0 goes down", 9, 13, {5, 17}, 0, 17},
        {"near cells: 1 goes up", 9, 13, {5, 17}, 1, 5},
        {"up only", 9, 13, {5}, 0, 5},
        {"down only", 9, 13, {17}, 1, 17},
        {"a far cell without a near one does not count", 9, 13, {1}, 0, -1},
        {"a curve or a straight piece does not count", 1, 5, {}, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<int, kCellCount> types{};
        types.fill(kStraightPiece);
        for (const int cell : c.vagonettePieces)
            types[static_cast<std::size_t>(cell)] = kVagonettePiece;
        EXPECT_EQ(VagonetteTarget(types, c.vagonette, c.top, c.bottom), c.target);
    }
    // Both far cells: vagonette 0 looks down first, vagonette 1 up (column 2 of a board whose
    // straight middle row is replaced: top 6, bottom 10, up 2, down 14, far down 18 (empty)).
    std::array<int, kCellCount> both{};
    both.fill(2);
    for (const int cell : {2, 14, 18})
        both[static_cast<std::size_t>(cell)] = kVagonettePiece;
    EXPECT_EQ(VagonetteTarget(both, 0, 6, 10), 18);
    EXPECT_EQ(VagonetteTarget(both, 1, 6, 10), 18);
    both[18] = 2;
    EXPECT_EQ(VagonetteTarget(both, 0, 6, 10), 14);
    EXPECT_EQ(VagonetteTarget(both, 1, 6, 10), 2);
}

TEST(RailBoard, MovesEndOnTheNewTopAndTakeTenMsAPixel) {
    const struct { int cell, bottom, top; } tops[] = {{6, 14, 6}, {2, 14, 2}, {13, 9, 9}, {17, 9, 13}, {9, 9, 9}};
    for (const auto& c : tops)
        EXPECT_EQ(NewTopCell(c.cell, c.bottom), c.top) << c.cell;
    const struct {
        float from, to;
        int ms;
    } times[] = {{270.0f, 155.0f, 1150},
                 {155.0f, 268.0f, 1130},
                 {268.0f, 268.0f, 0},
                 {100.0f, 100.09f, 0},
                 {100.0f, 100.19f, 1}};
    for (const auto& c : times)
        EXPECT_EQ(VagonetteMoveMs(c.from, c.to), c.ms) << c.from << "->" << c.to;
}

TEST(RailBoard, SwapsTakeThreeHundredMsAndPulsesStayInTheirRange) {
    const struct {
        int elapsed;
        float t;
        bool done;
    } swaps[] = {{0, 0.0f, false}, {150, 0.5f, false}, {300, 1.0f, false}, {301, 1.0f, true}, {900, 1.0f, true}};
    for (const auto& c : swaps) {
        const SwapProgress p = SwapAt(c.elapsed);
        EXPECT_FLOAT_EQ(p.t, c.t) << c.elapsed;
        EXPECT_EQ(p.done, c.done) << c.elapsed;
    }
    const float pi = std::numbers::pi_v<float>;
    const struct {
        int elapsed;
        float pulse;
    } pulses[] = {{0, 1.0f},
                  {static_cast<int>(std::lround(pi / 20.0f * 1000.0f)), 0.75f},
                  {static_cast<int>(std::lround(pi / 10.0f * 1000.0f)), 0.5f}};
    for (const auto& c : pulses)
        EXPECT_NEAR(SelectionPulse(c.elapsed), c.pulse, 0.001f) << c.elapsed;
}

TEST(RailBoard, OnlyFourStraightPiecesInTheMiddleRowWin) {
    std::array<int, kCellCount> types = StartTypes();
    EXPECT_FALSE(IsTrackComplete(types));
    types[9] = 0;
    EXPECT_FALSE(IsTrackComplete(types));
    types[10] = 0;
    EXPECT_TRUE(IsTrackComplete(types));
    for (const int cell : {8, 11}) {
        std::array<int, kCellCount> broken = types;
        broken[static_cast<std::size_t>(cell)] = 2;
        EXPECT_FALSE(IsTrackComplete(broken)) << cell;
    }
    types[4] = 1;
    types[12] = 2;
    EXPECT_TRUE(IsTrackComplete(types));
}

TEST(RailMotion, TheMopSwingsOutAndBackOverThreeSeconds) {
    const struct {
        float t;
        PointF at;
        MopAlphas alphas;
    } cases[] = {
        {0.0f, {761.0f, 229.0f}, {0, 255, -1}},   {0.25f, {731.0f, 260.0f}, {63, 127, -1}},
        {0.5f, {701.0f, 231.0f}, {127, -1, 255}}, {0.75f, {731.0f, 260.0f}, {191, -1, 127}},
        {1.0f, {761.0f, 229.0f}, {255, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const PointF at = MopPosition(c.t);
        EXPECT_NEAR(at.x, c.at.x, 0.01f);
        EXPECT_NEAR(at.y, c.at.y, 0.01f);
        const MopAlphas alphas = MopAlphasAt(c.t);
        EXPECT_EQ(alphas.key, c.alphas.key);
        EXPECT_EQ(alphas.left, c.alphas.left);
        EXPECT_EQ(alphas.right, c.alphas.right);
    }
}

TEST(RailMotion, TheLeverWaitsASecondThenTurnsInOne) {
    const struct {
        int elapsed;
        float pull;
        float back;
    } cases[] = {
        {0, -1.0f, 0.0f},   {500, -1.0f, 0.5f}, {1000, -1.0f, 1.0f}, {1001, 0.001f, 1.0f},
        {1500, 0.5f, 1.0f}, {2000, 1.0f, 1.0f}, {2600, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(LeverPullProgress(c.elapsed), c.pull, 0.0001f) << c.elapsed;
        EXPECT_FLOAT_EQ(LeverReturnProgress(c.elapsed), c.back) << c.elapsed;
    }
    // -47 and 39 degrees.
    EXPECT_NEAR(kLeverAngle * 180.0f / std::numbers::pi_v<float>, -47.0f, 0.0001f);
    EXPECT_NEAR(kConveyorAngle * 180.0f / std::numbers::pi_v<float>, 39.0f, 0.0001f);
}

} // namespace
