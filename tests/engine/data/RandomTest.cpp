/*
 * Pins the seeded random generator to fixed integer sequences and checks that the float variant
 * draws from the same stream.
 */
#include "engine/data/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, KnownSequences) {
    struct Case {
        unsigned seed;
        int expected[5];
    };
    // The classic C library sequences; seeded runs and replays depend on them.
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {12345, {7584, 19164, 25795, 22125, 5828}},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        for (int expected : c.expected) {
            EXPECT_EQ(RandomInt(), expected) << "seed " << c.seed;
        }
    }
}

TEST(Random, UnitFollowsTheSameSequence) {
    SeedRandom(7);
    int ints[100];
    for (int& v : ints) {
        v = RandomInt();
    }
    // Reseeding replays the same draws, so RandomUnit must consume exactly one integer per call to
    // stay in step.
    SeedRandom(7);
    for (int v : ints) {
        const float unit = RandomUnit();
        // Dividing by 32767 makes the range closed: a draw of 32767 gives exactly 1.
        EXPECT_FLOAT_EQ(unit, v / 32767.0f);
        EXPECT_GE(unit, 0.0f);
        EXPECT_LE(unit, 1.0f);
    }
}

} // namespace
