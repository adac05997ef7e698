// The lock room's curves and the board's shuffle, apart from the scene.
#include "game/levels/level02/Level02Math.h"
#include "engine/data/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Level02MathTest, OpeningProgressAtTheStepBoundaries) {
    const struct {
        float t;
        float first;
        float second;
    } cases[] = {
        {0.0f, 0.0f, 0.85f},
        {0.5f, 0.5f, 1.425f},
        // The ease starts at three quarters.
        {0.75f, 0.75f, 1.7125f},
        {1.0f, 0.85f, 1.85f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(level02::OpeningProgressFirst(c.t), c.first, 1e-5f);
        EXPECT_NEAR(level02::OpeningProgressSecond(c.t), c.second, 1e-5f);
    }
    // Half way through the ease.
    EXPECT_NEAR(level02::OpeningEase(0.875f), 0.15f * (1.0f - 0.7071068f), 1e-5f);
}

TEST(Level02MathTest, LampAlphaFollowsTheFlicker) {
    // Values worked out apart from the code.
    const struct {
        int ms;
        int alpha;
    } cases[] = {{0, 204}, {750, 218}, {1500, 170}, {2250, 220}, {4000, 191}, {10000, 198}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_NEAR(level02::LampAlpha(c.ms), c.alpha, 1);
        EXPECT_GE(level02::LampAlpha(c.ms), 153);
    }
}

TEST(Level02MathTest, PendulumParityAndSwing) {
    // s = ms / 400; one half-swing is π of s, about 1256.6 ms.
    const struct {
        int ms;
        int halfSwings;
        int parity;
    } cases[] = {{0, 0, 1}, {1256, 0, 1}, {1257, 1, 0}, {2513, 1, 0}, {2514, 2, 1}, {4000, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        const level02::Pendulum p = level02::PendulumAt(c.ms);
        EXPECT_EQ(p.halfSwings, c.halfSwings);
        EXPECT_EQ(p.parity, c.parity);
    }
    EXPECT_NEAR(level02::PendulumAt(628).angle, 0.1f, 1e-4f);
    EXPECT_NEAR(level02::PendulumAt(1885).angle, -0.1f, 1e-4f);
}

TEST(Level02MathTest, BlinkRisesAndFallsEachSecond) {
    EXPECT_EQ(level02::BlinkValue(0.0f), 0);
    EXPECT_EQ(level02::BlinkValue(0.5f), 255);
    EXPECT_NEAR(level02::BlinkValue(0.25f), 127, 1);
    EXPECT_NEAR(level02::BlinkValue(0.75f), 127, 1);
    EXPECT_LE(level02::BlinkValue(1.0f), 1);
}

// The grid as Init makes it: the piece of row r, column c at [c][r], numbered row by row.
level02::Grid HomeGrid() {
    level02::Grid grid{};
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = r * 5 + c;
    return grid;
}

TEST(Level02MathTest, ShuffleMatchesTheFixtureWorkedOutApart) {
    // Seed 6 draws two equal cells on the way, so all four numbers are drawn again twice.
    SeedRandom(6);
    level02::Grid grid = HomeGrid();
    std::vector<int> columns;
    std::vector<int> rows;
    level02::ShuffleGrid(grid, 18, columns, rows);
    const level02::Grid expected{
        {{2, 5, 21, 4, 19}, {0, 14, 23, 16, 10}, {1, 13, 12, 17, 22}, {24, 8, 6, 15, 11}, {3, 9, 20, 18, 7}}};
    EXPECT_EQ(grid, expected);
    EXPECT_EQ(columns, (std::vector<int>{3, 4, 1, 0, 1, 1, 4, 3, 3, 1, 3, 0, 1, 0, 1, 3, 3, 2,
                                         2, 3, 1, 4, 3, 0, 1, 0, 0, 2, 2, 3, 0, 1, 4, 3, 1, 4}));
    EXPECT_EQ(rows, (std::vector<int>{3, 0, 4, 2, 2, 0, 0, 0, 4, 1, 3, 3, 0, 0, 2, 0, 4, 1,
                                      1, 2, 2, 3, 4, 0, 1, 4, 0, 0, 0, 0, 4, 2, 4, 0, 1, 2}));
    EXPECT_TRUE(level02::IsPermutationOf(grid, HomeGrid()));
}

TEST(Level02MathTest, PermutationCheck) {
    const level02::Grid home = HomeGrid();
    level02::Grid swapped = home;
    std::swap(swapped[0][0], swapped[4][4]);
    level02::Grid doubled = home;
    doubled[1][1] = doubled[2][2];
    level02::Grid foreign = home;
    foreign[3][3] = 99;
    EXPECT_TRUE(level02::IsPermutationOf(swapped, home));
    EXPECT_FALSE(level02::IsPermutationOf(doubled, home));
    EXPECT_FALSE(level02::IsPermutationOf(foreign, home));
}

} // namespace
