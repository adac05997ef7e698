/*
 * Checks the bank's arithmetic without building a scene: times, frames, mouse points and random
 * numbers go in as plain values and the results are compared with tables. The dial tests cover the
 * timer's wires, speed, pulses and ticks; the safe tests cover its buttons, chips and latches; the
 * rest cover moving objects, hint choice and the layout of note pages. Most tables sit on both
 * sides of a boundary, so a changed comparison or rounding shows up as one failing row. TickWatch
 * is the one object here that carries state from call to call.
 */
#include "game/levels/level03/Level03Math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace level03;

namespace {

// The windows mirror around the dial, frame f matching 60 - f: wire 1 has 9 to 14 and 46 to 51,
// wire 2 has 15 to 20 and 40 to 45. Wire 3 has the single run from 21 to 39, and indices outside
// the four wires have no window.
TEST(BankDialTest, WindowsFollowOneAnotherDownTheDial) {
    // (wire, frame, inside): every band edge from both sides.
    const struct {
        int wire, frame;
        bool inside;
    } cases[] = {
        {0, 0, true},   {0, 8, true},   {0, 9, false},  {0, 51, false}, {0, 52, true},  {0, 59, true},  {1, 8, false},
        {1, 9, true},   {1, 14, true},  {1, 15, false}, {1, 45, false}, {1, 46, true},  {1, 51, true},  {1, 52, false},
        {2, 14, false}, {2, 15, true},  {2, 20, true},  {2, 21, false}, {2, 39, false}, {2, 40, true},  {2, 45, true},
        {2, 46, false}, {3, 20, false}, {3, 21, true},  {3, 39, true},  {3, 40, false}, {4, 30, false}, {-1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InDialWindow(c.wire, c.frame), c.inside) << "wire " << c.wire << " frame " << c.frame;
}

// Rectangles include their left and top edges but not the right and bottom ones, so x 572 hits
// wire 0 and x 617 misses. A wire already cut gives Nothing, as does any press once all four are
// cut. An uncut wire out of turn is Wrong, and so is the next wire outside its window: with one
// cut, wire 1 is Wrong on frame 8 and Right on frame 9.
TEST(BankDialTest, CutsAreRightOnlyForTheNextWireInsideItsWindow) {
    // Wire 0's rectangle (572, 367)-(617, 397), wire 1's (625, 407)-(670, 437), wire 3's
    // (634, 448)-(689, 478).
    const struct {
        int wiresCut, frame, x, y;
        Cut expected;
    } cases[] = {
        {0, 8, 580, 380, Cut::Right},    {0, 52, 580, 380, Cut::Right},  {0, 9, 580, 380, Cut::Wrong},
        {0, 51, 580, 380, Cut::Wrong},   {0, 8, 572, 367, Cut::Right},   {0, 8, 617, 380, Cut::Nothing},
        {0, 8, 580, 397, Cut::Nothing},  {0, 8, 640, 420, Cut::Wrong},   {0, 8, 650, 460, Cut::Wrong},
        {0, 8, 100, 100, Cut::Nothing},  {1, 8, 580, 380, Cut::Nothing}, {1, 9, 640, 420, Cut::Right},
        {1, 8, 640, 420, Cut::Wrong},    {3, 30, 650, 460, Cut::Right},  {3, 40, 650, 460, Cut::Wrong},
        {4, 30, 650, 460, Cut::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyCut(c.wiresCut, c.frame, c.x, c.y), c.expected)
            << c.wiresCut << " cut, frame " << c.frame << " at " << c.x << "," << c.y;
}

// The limit tests the old rate, not the result: 30 is below 35 and becomes 40.5, which then stays.
// A rate of exactly 35 is no longer raised.
TEST(BankDialTest, RateRisesByAThirdAndAHalfBelowThirtyFive) {
    EXPECT_FLOAT_EQ(RaisedFps(RaisedFps(RaisedFps(10.0f))), 10.0f * 1.35f * 1.35f * 1.35f);
    EXPECT_FLOAT_EQ(RaisedFps(30.0f), 40.5f);
    EXPECT_FLOAT_EQ(RaisedFps(RaisedFps(30.0f)), 40.5f);
    EXPECT_FLOAT_EQ(RaisedFps(35.0f), 35.0f);
    EXPECT_FLOAT_EQ(RaisedFps(34.9f), 34.9f * 1.35f);
}

// Only exact amounts count, so 0.75 cuts one wire although 0.5 cuts two, and 2.0 also cuts one.
// The safe's skips below compare with "at least" instead.
TEST(BankDialTest, SkipsCutByExactAmount) {
    const struct {
        float amount;
        int wires;
    } cases[] = {{1.0f, 4}, {0.5f, 2}, {0.25f, 1}, {0.75f, 1}, {0.99f, 1}, {2.0f, 1}, {0.0f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(WiresForSkip(c.amount), c.wires) << c.amount;
}

// Three pulses share 2000 ms, about 667 each. Alpha is cut to a whole number, not rounded: 333 ms
// falls just short of the first peak and gives 254, and half of 255 gives 127.
TEST(BankDialTest, IntroPulsesThreeTimesAndHoverPulsesOnce) {
    const struct {
        int ms;
        int alpha;
    } intro[] = {{0, 0}, {333, 254}, {500, 127}, {667, 0}, {1000, 255}, {2000, 0}};
    for (const auto& c : intro)
        EXPECT_EQ(IntroAlpha(c.ms), c.alpha) << c.ms;
    const struct {
        float p;
        int alpha;
    } pulse[] = {{0.0f, 0}, {0.25f, 127}, {0.5f, 255}, {0.75f, 127}, {1.0f, 0}};
    for (const auto& c : pulse)
        EXPECT_EQ(PulseAlpha(c.p), c.alpha) << c.p;
}

// The random number is taken modulo 200, so 199 gives the longest burst and 200 starts again at
// 300; 32767 leaves 167, hence 467.
TEST(BankDialTest, BurstsLastThreeToFiveHundredMilliseconds) {
    EXPECT_EQ(BurstLength(0), 300);
    EXPECT_EQ(BurstLength(199), 499);
    EXPECT_EQ(BurstLength(200), 300);
    EXPECT_EQ(BurstLength(32767), 300 + 32767 % 200);
}

TEST(BankDialTest, TicksOncePerArrival) {
    // (frame, running, expected cue) in the order the hand shows them; count 60. Only a play sets
    // the one-shot flag, so a hand that stood on 31 while the timer was stopped ticks once it runs.
    const struct {
        int frame;
        bool running;
        int cue;
    } steps[] = {
        {30, true, 0},  {31, true, 1}, {31, true, 0},  {31, true, 0}, {32, true, 0},
        {31, true, 1},  {58, true, 0}, {59, true, 2},  {59, true, 0}, {0, true, 0},
        {31, false, 0}, {31, true, 1}, {59, false, 0}, {0, true, 0},  {59, true, 2},
    };
    // One watch runs through the whole table, so the rows depend on their order. Frame 31 sounds
    // once and stays silent while the hand rests there; moving on to 32 lets it sound again.
    TickWatch watch;
    int index = 0;
    for (const auto& s : steps) {
        EXPECT_EQ(watch.Arrive(s.frame, 60, s.running), s.cue) << "step " << index;
        ++index;
    }
}

// For 0, 1 and 3 cuts the point lies inside the rectangle of the wire with that number, which is
// the next one to cut: (650, 419) is within wire 1's.
TEST(BankDialTest, SparksFollowTheWiresCut) {
    const struct {
        int cut;
        float x, y;
    } cases[] = {{0, 598, 379}, {1, 650, 419}, {2, 641, 387}, {3, 661, 463}};
    for (const auto& c : cases) {
        EXPECT_EQ(SparkPoint(c.cut).x, c.x) << c.cut;
        EXPECT_EQ(SparkPoint(c.cut).y, c.y) << c.cut;
    }
}

// ChipOf is the inverse of this table: it takes a button and gives its place in the row's order.
// Row 0 reads the same both ways, so it cannot reveal a swapped direction; row 1 can, as button 4
// must give chip 1 and button 1 chip 0. A row or button out of range gives -1.
TEST(BankSafeMathTest, EachRowIsSolvedByItsButtonOrder) {
    const int order[kSafeRows][kSafeColumns] = {
        {2, 1, 0, 4, 3}, {1, 4, 2, 3, 0}, {1, 0, 4, 2, 3}, {4, 1, 0, 2, 3}, {3, 1, 0, 4, 2},
    };
    for (int row = 0; row < kSafeRows; ++row)
        for (int chip = 0; chip < kSafeColumns; ++chip)
            EXPECT_EQ(ChipOf(row, order[row][chip]), chip) << "row " << row << " chip " << chip;
    EXPECT_EQ(ChipOf(5, 0), -1);
    EXPECT_EQ(ChipOf(0, -1), -1);
}

// Both edges belong to the button: the first spans x 221 to 267 and y 193 to 240. Columns are not
// aligned across rows: at 47 wide, the last button of row 4 starts at x 490, yet x 489 hits the
// last one in row 3.
TEST(BankSafeMathTest, ButtonAreasAreFortySevenByFortyEight) {
    const struct {
        int x, y;
        bool hit;
        int row, column;
    } cases[] = {
        {221, 193, true, 0, 0},  {267, 240, true, 0, 0},  {268, 200, false, 0, 0}, {230, 241, false, 0, 0},
        {220, 200, false, 0, 0}, {221, 192, false, 0, 0}, {536, 515, true, 4, 4},  {537, 500, false, 0, 0},
        {426, 267, true, 1, 3},  {425, 267, false, 0, 0}, {489, 401, true, 3, 4},
    };
    for (const auto& c : cases) {
        int row = -1;
        int column = -1;
        EXPECT_EQ(SafeButtonAt(c.x, c.y, row, column), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
            EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        }
    }
}

// The highest threshold reached decides: 0.99 still solves three rows, 0.49 two, and anything
// below 0.25 none.
TEST(BankSafeMathTest, SkipsSolveRowsByAmountAtLeast) {
    const struct {
        float amount;
        int rows;
    } cases[] = {{1.0f, 5}, {1.5f, 5}, {0.99f, 3}, {0.5f, 3}, {0.49f, 2}, {0.25f, 2}, {0.24f, 0}, {0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SafeRowsForSkip(c.amount), c.rows) << c.amount;
}

// A step takes 3000 / 7, about 428.6 ms, so 428 is still step 0 and 429 is step 1. The step stops
// at 7 however late the time is.
TEST(BankSafeMathTest, LatchesOpenOneInSevenOfThreeSeconds) {
    const struct {
        int ms, step;
    } cases[] = {{0, 0}, {428, 0}, {429, 1}, {857, 1}, {858, 2}, {2571, 5}, {2572, 6}, {2999, 6}, {3000, 7}, {9000, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(LatchStep(c.ms), c.step) << c.ms;
}

// x and the rotation grow evenly with t while y grows with its square: the drop is 182, so half
// way adds 45.5 to 359. The full turn is -0.6 pi.
TEST(BankMotionTest, TheVaseFallsAlongItsParabolaWhileTurning) {
    const struct {
        float t, x, y, rotation;
    } cases[] = {
        {0.0f, 137.0f, 359.0f, 0.0f}, {0.5f, 183.0f, 404.5f, -0.94247775f}, {1.0f, 229.0f, 541.0f, -1.8849555f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(VasePoint(c.t).x, c.x) << c.t;
        EXPECT_FLOAT_EQ(VasePoint(c.t).y, c.y) << c.t;
        EXPECT_FLOAT_EQ(VaseRotation(c.t), c.rotation) << c.t;
    }
}

// Fits 7 * sin(3 * pi * t): the peaks fall at 1/6, 1/2 and 5/6, the middle one negative.
TEST(BankMotionTest, KnifeDipsThreeHalfWaves) {
    EXPECT_NEAR(KnifeDip(0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(KnifeDip(1.0f / 6.0f), 7.0f, 1e-4f);
    EXPECT_NEAR(KnifeDip(0.5f), -7.0f, 1e-4f);
    EXPECT_NEAR(KnifeDip(5.0f / 6.0f), 7.0f, 1e-4f);
}

TEST(BankMotionTest, ScrewdriversAndBoltsTravelTheirPaths) {
    const struct {
        int stage;
        float t;
        PointF screwdriver, bolt;
    } cases[] = {
        {2, 0.0f, {587, -76}, {559, 149}}, {2, 1.0f, {651, -112}, {573, 133}}, {2, 0.5f, {619, -94}, {566, 141}},
        {1, 0.0f, {19, -105}, {399, 172}}, {1, 1.0f, {-26, -132}, {380, 156}},
    };
    // Both parts move in a straight line, so the middle row of stage 2 is the average of its ends:
    // (587 + 651) / 2 = 619.
    for (const auto& c : cases) {
        const HandleParts parts = HandleStep(c.stage, c.t);
        EXPECT_FLOAT_EQ(parts.screwdriver.x, c.screwdriver.x) << c.stage << " " << c.t;
        EXPECT_FLOAT_EQ(parts.screwdriver.y, c.screwdriver.y) << c.stage << " " << c.t;
        EXPECT_FLOAT_EQ(parts.bolt.x, c.bolt.x) << c.stage << " " << c.t;
        EXPECT_FLOAT_EQ(parts.bolt.y, c.bolt.y) << c.stage << " " << c.t;
    }
}

// The pick is random / 500 modulo n: 1499 gives 2, 1500 gives 3 and wraps to 0, and 32767 gives
// 65, which leaves 2 of 3. With no candidates it is -1.
TEST(BankMotionTest, HintCandidatesGetFiveHundredValuesEach) {
    const struct {
        int random, n, pick;
    } cases[] = {{0, 3, 0},     {499, 3, 0}, {500, 3, 1},  {1499, 3, 2},  {1500, 3, 0},
                 {32767, 3, 2}, {999, 2, 1}, {1000, 2, 0}, {32767, 1, 0}, {5, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PickCandidate(c.random, c.n), c.pick) << c.random << " of " << c.n;
}

NotePage Page(std::vector<PointF> points, std::vector<std::u16string> texts) {
    NotePage page;
    page.points = std::move(points);
    page.texts = std::move(texts);
    return page;
}

TEST(BankNotesTest, LinesFollowTheFirstPointIndentedWithTheSignatureMovedRight) {
    const TextLookup lookup = [](std::u16string_view id) {
        if (id == u"id_a")
            return std::u16string(u"A1|A2|A3");
        if (id == u"id_b")
            return std::u16string(u"B1");
        // Any other id gets this text, so looking up "literal" by mistake would add two extra
        // lines.
        return std::u16string(u"C1|C2");
    };
    const TextWrap wrap = [](const std::u16string& text) {
        std::vector<std::u16string> lines;
        std::u16string line;
        for (const char16_t c : text) {
            if (c == u'|') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        lines.push_back(line);
        return lines;
    };
    const NotePage laid = LayoutNotePage(
        Page({{100, 200}, {500, 500}, {600, 600}, {700, 700}}, {u"id_a", u"literal", u"id_b", u"id_c"}), lookup, wrap);
    const std::vector<std::u16string> texts{u"A1", u"A2", u"A3", u"B1", u"C1", u"C2"};
    // Only the page's first point counts. Lines go down by 25, the first line of each text is
    // indented by 20, and the last line of the page moves 110 to the right.
    const std::vector<PointF> points{{120, 200}, {100, 225}, {100, 250}, {120, 275}, {120, 300}, {210, 325}};
    ASSERT_EQ(laid.texts, texts);
    ASSERT_EQ(laid.points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(laid.points[i].x, points[i].x) << i;
        EXPECT_FLOAT_EQ(laid.points[i].y, points[i].y) << i;
    }

    // A single line is both indented and the signature.
    const NotePage single = LayoutNotePage(Page({{10, 20}}, {u"id_b"}), lookup, wrap);
    ASSERT_EQ(single.points.size(), 1u);
    EXPECT_FLOAT_EQ(single.points[0].x, 140.0f);
    EXPECT_FLOAT_EQ(single.points[0].y, 20.0f);

    // Literal texts only: an empty page, nothing moved.
    EXPECT_TRUE(LayoutNotePage(Page({{10, 20}, {30, 40}}, {u"one", u"two"}), lookup, wrap).points.empty());
    EXPECT_TRUE(LayoutNotePage(Page({}, {}), lookup, wrap).texts.empty());
}

// Read as every number of the content is (engine/data/NumberText.h).
TEST(BankNotesTest, NotePointsAreReadAsTwoIntegersOrNotAtAll) {
    // Prefixes choose the base, so 010 is 8. In "08" the octal number ends before the 8, which is
    // then read as the second number. Values too large are held at the int limit.
    const struct {
        const char* text;
        bool ok;
        int x, y;
    } cases[] = {
        {"360 170", true, 360, 170}, {" 7\t8", true, 7, 8},
        {"-3 +4", true, -3, 4},      {"0x10 010", true, 16, 8},
        {"08", true, 0, 8},          {"", false, 0, 0},
        {"5", false, 0, 0},          {"a 5", false, 0, 0},
        {"5 b", false, 0, 0},        {"99999999999 1", true, 2147483647, 1},
        {"5 0x", true, 5, 0},        {"2147483647 -2147483648", true, 2147483647, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        // The marker shows that a failed read leaves both outputs alone, even for "5 b", where the
        // first number was readable.
        int x = -77;
        int y = -77;
        EXPECT_EQ(ReadTwoInts(c.text, x, y), c.ok) << c.text;
        EXPECT_EQ(x, c.ok ? c.x : -77) << c.text;
        EXPECT_EQ(y, c.ok ? c.y : -77) << c.text;
    }
}

} // namespace
