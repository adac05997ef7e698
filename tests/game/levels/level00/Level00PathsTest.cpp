/*
 * Pins the prologue's motion formulas and its save text to fixed numbers. Most tests walk a small
 * table of inputs and expected results and need neither a game nor a scene. The spark test differs
 * because it depends on the shared random generator: it seeds it, draws the expected points by
 * hand, seeds it again and lets the code under test repeat them.
 */
#include "game/levels/level00/Level00Paths.h"
#include "engine/data/Random.h"
#include "engine/scene/SceneMath.h"
#include "game/scene/LevelScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace level00;

// Along both arcs x moves evenly while y follows the square of p: half-way on arc 1, y is 315 +
// 100 * 0.25 = 340, not 365.
TEST(Level00PathsTest, TransmitterArcs) {
    const struct {
        int arc;
        float p;
        float x, y;
    } cases[] = {
        {1, 0.0f, 110.0f, 315.0f}, {1, 0.5f, 35.0f, 340.0f}, {1, 1.0f, -40.0f, 415.0f},
        {2, 0.0f, -40.0f, 215.0f}, {2, 0.5f, 35.0f, 240.0f}, {2, 1.0f, 110.0f, 315.0f},
    };
    for (const auto& c : cases) {
        const PointF at = TransmitterArcPoint(c.arc, c.p);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.arc << " " << c.p;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.arc << " " << c.p;
    }
}

// Each bar travels 128 pixels evenly, the top one from -128 and the bottom one up from 768.
TEST(Level00PathsTest, StormBarsAndFlash) {
    const struct {
        float p;
        float top, bottom;
    } bars[] = {{0.0f, -128.0f, 768.0f}, {0.5f, -64.0f, 704.0f}, {1.0f, 0.0f, 640.0f}};
    for (const auto& c : bars) {
        EXPECT_FLOAT_EQ(TopBarY(c.p), c.top);
        EXPECT_FLOAT_EQ(BottomBarY(c.p), c.bottom);
    }
    // The values fit 255 * (ms / 1300)^4 cut to an int: 650 ms gives 255 * 0.0625 = 15.9, so 15.
    const struct {
        int ms;
        int alpha;
    } flash[] = {{0, 0}, {650, 15}, {1000, 89}, {1300, 255}};
    for (const auto& c : flash)
        EXPECT_EQ(WhiteFlashAlpha(c.ms), c.alpha) << c.ms;
}

TEST(Level00PathsTest, SparksJumpWhereTheSeededGeneratorSays) {
    // The same draws, made by hand from the same seed, in the same order.
    SeedRandom(2024);
    std::vector<PointF> expected;
    int kinds[3] = {0, 0, 0};
    for (int i = 0; i < 40; ++i) {
        const int kind = RandomInt() % 3;
        ++kinds[kind];
        if (kind == 0) {
            const int x = RandomInt() % 1014 + 6;
            const int y = RandomInt() % 42 + 699;
            expected.push_back({static_cast<float>(x), static_cast<float>(y)});
        } else if (kind == 1) {
            // x is drawn first because it limits y: at x = 100 a draw of 0.5 gives y = 75, under
            // the diagonal from 250 to 250.
            const float x = RandomUnit() * 250.0f;
            expected.push_back({x, RandomUnit() * (250.0f - x)});
        } else {
            const float x = RandomUnit() * 250.0f + 774.0f;
            expected.push_back({x, RandomUnit() * x});
        }
    }
    // Makes sure the 40 points include all three kinds, or a branch would go uncompared.
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
    // Back to the same start. One extra or reordered draw in NextSparkPoint would shift the points
    // after it.
    SeedRandom(2024);
    for (const PointF& want : expected) {
        const PointF at = NextSparkPoint();
        EXPECT_EQ(at.x, want.x);
        EXPECT_EQ(at.y, want.y);
    }
}

TEST(Level00PathsTest, BirdsCircleInTwentySecondsOppositeWays) {
    const struct {
        float t;
        float x1, y1;
    } cases[] = {{0.0f, 580.0f, 30.0f}, {5.0f, 680.0f, 10.0f}, {10.0f, 780.0f, 30.0f}, {20.0f, 580.0f, 30.0f}};
    // The table is an ellipse around (680, 30) with radii 100 and 20, entered at angle pi: x = 680
    // - 100 = 580.
    for (const auto& c : cases) {
        const PointF bird = Bird1Point(c.t);
        EXPECT_NEAR(bird.x, c.x1, 0.01f) << c.t;
        EXPECT_NEAR(bird.y, c.y1, 0.01f) << c.t;
    }
    // The second bird starts 72 degrees on and turns the other way.
    const PointF start = Bird2Point(0.0f);
    EXPECT_NEAR(start.x, 100.0f * std::cos(engine::kPi + 1.256637f) + 680.0f, 0.01f);
    EXPECT_NEAR(start.y, 20.0f * std::sin(engine::kPi + 1.256637f) + 50.0f, 0.01f);
    // One second is a twentieth of a turn, 2 * pi / 20 = 0.31415925, subtracted here because this
    // bird turns backwards.
    const PointF later = Bird2Point(1.0f);
    EXPECT_NEAR(later.x, 100.0f * std::cos(engine::kPi + 1.256637f - 0.31415925f) + 680.0f, 0.01f);
}

// The text begins with the number of values; each field is padded to five characters, sign
// included, and followed by a blank.
TEST(Level00PathsTest, TutorialSaveTextRoundTrip) {
    const struct {
        std::vector<int> values;
        const char* text;
    } cases[] = {
        {{7, 1}, "00002 00007 00001 "},
        {{-1, 1}, "00002 -0001 00001 "},
        {{}, "00000 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTutorialSave(c.values), c.text);
        EXPECT_EQ(ParseTutorialSave(c.text), c.values) << c.text;
    }
    // Written by hand: odd blanks, a word that is no number, a count that lies.
    EXPECT_EQ(ParseTutorialSave("3  12 x 1"), (std::vector<int>{12, 0, 1}));
    EXPECT_EQ(ParseTutorialSave("00001 00014"), (std::vector<int>{14}));
    // Zero-padded fields are decimal: 00009 is no octal number, 00010 is ten.
    EXPECT_EQ(ParseTutorialSave("00003 00009 00010 -0001"), (std::vector<int>{9, 10, -1}));
    EXPECT_EQ(ParseTutorialSave(""), std::vector<int>{});
}

// Reading stops at the first character that is no digit, text without a number gives 0, and values
// beyond int stop at its limits.
TEST(Level00PathsTest, NumbersReadAsAtoiWithoutOverflow) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42},
                 {"  -7x", -7},
                 {"+3", 3},
                 {"abc", 0},
                 {"", 0},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(level_family::ReadInt(c.text), c.value) << c.text;
}

} // namespace
