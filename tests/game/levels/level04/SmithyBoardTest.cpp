// The smithy's plain arithmetic: the glow's flicker and its hot ramp, the board's cells, signs
// and solution, the skip's steps and the decorations' swing.
#include "game/levels/level04/Level04Board.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace level04;

// Half-way blends land on .5, so truncating instead of rounding shows; the hot rows pin the
// ramp's 0.4 + 0.6 * ramp and its rounding.
TEST(SmithyGlow, BlendedValueAndAlpha) {
    // The alpha column follows from the rounded value, not from the raw blend: 38.5 rounds to 39
    // and 39 * 2.55 = 99.45 gives 99, where 38.5 * 2.55 = 98.175 would give 98. Hot rows round the
    // blend before the ramp too: 0.4 * 79 = 31.6 gives 32, while 0.4 * 78.5 = 31.4 would give 31.
    const struct {
        bool hot;
        int previous, index;
        float t, ramp;
        int value, alpha;
    } cases[] = {
        {false, 0, 1, 0.0f, 0.0f, 30, 77},   // 30 * 2.55 = 76.5
        {false, 0, 1, 0.5f, 0.0f, 29, 74},   // 28.5
        {false, 0, 1, 1.0f, 0.0f, 27, 69},   // 68.85
        {false, 13, 14, 0.5f, 0.0f, 39, 99}, // 38.5 -> 39, 99.45
        {false, 26, 0, 0.25f, 1.0f, 28, 71}, // the wrap's blend; the ramp is ignored
        {true, 14, 15, 0.5f, 0.0f, 32, 82},  // 78.5 -> 79; 0.4 * 79 = 31.6
        {true, 14, 15, 0.5f, 0.5f, 55, 140}, // 0.7 * 79 = 55.3
        {true, 14, 15, 0.5f, 1.0f, 79, 201}, // 201.45
        {true, 29, 30, 1.0f, 0.25f, 22, 56}, // 0.55 * 40 = 22
        {true, 37, 0, 0.0f, 1.0f, 65, 166},  // 165.75
    };
    for (const auto& c : cases) {
        const int value = GlowValue(c.hot, c.previous, c.index, c.t, c.ramp);
        EXPECT_EQ(value, c.value) << c.hot << " " << c.previous << "->" << c.index << " t " << c.t << " ramp "
                                  << c.ramp;
        EXPECT_EQ(GlowAlpha(value), c.alpha) << value;
    }
}

// The two tables differ in length: index 26 is the plain one's last and goes to 0, but in the hot
// one it goes on to 27, and the wrap comes after 37.
TEST(SmithyGlow, IndexWrapsAfterTheTablesLastEntry) {
    const struct {
        bool hot;
        int index, next;
    } cases[] = {{false, 0, 1}, {false, 25, 26}, {false, 26, 0}, {true, 26, 27}, {true, 36, 37}, {true, 37, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NextGlowIndex(c.hot, c.index), c.next) << c.hot << " " << c.index;
}

TEST(SmithyGlow, HotRampRisesOverTwoSeconds) {
    const struct {
        int ms;
        float ramp;
    } cases[] = {{0, 0.0f}, {500, 0.25f}, {1999, 0.9995f}, {2000, 1.0f}, {2600, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FireRamp(c.ms), c.ramp) << c.ms;
}

// Left and top edges inside, right and bottom outside.
TEST(SmithyBoard, CellSquaresHaveTheirEdges) {
    // A cell is 46 pixels wide and high: cell 0 starts at (770, 285), so 815 and 330 are its last
    // pixels. Cells -1 and 18 have no square; -1 answers false even at cell 0's own corner.
    const struct {
        int cell, x, y;
        bool inside;
    } cases[] = {
        {0, 770, 285, true},   {0, 815, 330, true},  {0, 816, 300, false},  {0, 800, 331, false},
        {0, 769, 300, false},  {15, 194, 363, true}, {15, 240, 363, false}, {17, 271, 581, true},
        {17, 271, 582, false}, {18, 0, 0, false},    {-1, 770, 285, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellContains(c.cell, c.x, c.y), c.inside) << c.cell << " (" << c.x << ", " << c.y << ")";
}

TEST(SmithyBoard, SolutionEntriesInTheirOrder) {
    // The entry is the place in the solution's order, so lever 3 at notch 0 comes first and lever
    // 4 at notch 3 last. A notch that is not the lever's right one, or a lever past the sixth,
    // gives -1.
    const struct {
        int lever, notch, entry;
    } cases[] = {{3, 0, 0}, {5, 2, 1},  {1, 1, 2},  {0, 2, 3},  {2, 1, 4},
                 {4, 3, 5}, {0, 1, -1}, {3, 1, -1}, {4, 2, -1}, {6, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindSolutionEntry(c.lever, c.notch), c.entry) << c.lever << ", " << c.notch;
    // A lever's home is never its right notch: every rest at home is a failure of its own.
    for (const LeverTable& lever : kLevers)
        EXPECT_NE(lever.home, lever.right);
}

TEST(SmithyBoard, SignsAndTheirCells) {
    // Cells stand 59 pixels apart from x 172, so cell 6 is at 172 + 6 * 59 = 526; the row changes
    // only y. Symbol 0 means no sign there: cell 2 carries symbol 1 in the top row and none in the
    // bottom one.
    const struct {
        bool top;
        int cell, symbol;
        float x, y;
    } cases[] = {
        {true, 0, 0, 172, 619},  {true, 2, 1, 290, 619},  {true, 6, 2, 526, 619},
        {true, 9, 3, 703, 619},  {false, 3, 4, 349, 692}, {false, 5, 5, 467, 692},
        {false, 8, 6, 644, 692}, {false, 2, 0, 290, 692}, {true, 10, 0, 762, 619},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignSymbol(c.top, c.cell), c.symbol) << c.top << " " << c.cell;
        EXPECT_FLOAT_EQ(SignCellPoint(c.top, c.cell).x, c.x) << c.cell;
        EXPECT_FLOAT_EQ(SignCellPoint(c.top, c.cell).y, c.y) << c.cell;
    }
    // The first argument is the notch state and picks a run of 18 animations, one per cell: 1 * 18
    // + 17 = 35.
    EXPECT_EQ(HighlightAnimation(0, 17), 17);
    EXPECT_EQ(HighlightAnimation(1, 0), 18);
    EXPECT_EQ(HighlightAnimation(1, 17), 35);
}

TEST(SmithyBoard, LeverTravelsLinearlyBetweenNotches) {
    const PointF from{205, 46};
    const PointF to{363, 46};
    const struct { float t, x; } cases[] = {{0.0f, 205.0f}, {0.25f, 244.5f}, {1.0f, 363.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(LeverPointBetween(from, to, c.t).x, c.x) << c.t;
        EXPECT_FLOAT_EQ(LeverPointBetween(from, to, c.t).y, 46.0f);
    }
}

TEST(SmithyBoard, SkipAmountsGiveTheirSteps) {
    // 0.75 gives 0 though it lies between two accepted amounts: the amounts are matched, not
    // scaled to the six levers.
    const struct {
        float amount;
        int steps;
    } cases[] = {{0.25f, 2}, {0.5f, 3}, {1.0f, 6}, {0.75f, 0}, {0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SkipSteps(c.amount), c.steps) << c.amount;
}

TEST(SmithyBoard, FailureRemarksInTurn) {
    EXPECT_EQ(std::u16string(FailureDialogue(0)), u"id_dlg_game_bad1");
    EXPECT_EQ(std::u16string(FailureDialogue(1)), u"id_dlg_game_bad2");
    EXPECT_EQ(std::u16string(FailureDialogue(2)), u"id_dlg_game_bad3");
}

TEST(SmithySwing, CandlesAndRaysTurnWithTime) {
    // Candle 1 turns 0.1 rad a second from 0, candle 2 0.11 from a quarter turn, so 2500 ms gives
    // 1.5708 + 0.275 = 1.8458. The rays are not linear in time: ray 2 rises from 0.052 to 0.102,
    // then is down at 0.002 by 10000 ms.
    const struct {
        int ms;
        float candle1, candle2, ray2, ray3;
    } cases[] = {
        {0, 0.0f, 1.5707963f, 0.05235988f, 0.0977049f},
        {2500, 0.25f, 1.8457963f, 0.1020486f, 0.0988895f},
        {10000, 1.0f, 2.6707963f, 0.0021507f, 0.0029074f},
    };
    for (const auto& c : cases) {
        const SwingRotations r = SwingAt(c.ms);
        EXPECT_NEAR(r.candle1, c.candle1, 1e-6) << c.ms;
        EXPECT_NEAR(r.candle2, c.candle2, 1e-6) << c.ms;
        EXPECT_NEAR(r.ray2, c.ray2, 1e-6) << c.ms;
        EXPECT_NEAR(r.ray3, c.ray3, 1e-6) << c.ms;
    }
}

} // namespace
