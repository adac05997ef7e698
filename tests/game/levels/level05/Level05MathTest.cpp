// The office's numbers: the box's drop area and lock reaches, the ring lock's annuli, angles and
// alignment, and the rings drawn from a seed against values computed apart from this code.
#include "game/levels/level05/Level05Math.h"
#include "engine/data/Random.h"

#include <gtest/gtest.h>

namespace {

using namespace level05;

// The area is half-open: x 424 and y 70 are in, x 793 and y 589 are out. Rounding the point to
// whole pixels first would turn 792.5 into 793 and fail that case.
TEST(SheriffBoxMath, DropAreaHoldsItsLeftAndTopEdgesOnly) {
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {424, 70, true},   {423, 70, false}, {424, 69, false},    {792, 588, true},     {793, 300, false},
        {600, 589, false}, {600, 588, true}, {792.5f, 300, true}, {423.5f, 300, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kDropArea.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(SheriffBoxMath, LonePieceLocksWithinFifteenOnEachAxis) {
    // The limit of 15 is inclusive and taken per axis, not as a radius: (15, 15) passes although
    // it lies about 21 away, while (15.5, 0) fails.
    const PointF final{439.0f, 42.0f};
    const struct {
        float dx, dy;
        bool near;
    } cases[] = {
        {15, 15, true}, {-15, -15, true}, {15.5f, 0, false}, {0, -15.5f, false}, {-16, 3, false}, {0, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNearFinal({final.x + c.dx, final.y + c.dy}, final), c.near) << c.dx << "," << c.dy;
}

TEST(SheriffBoxMath, PairFitsWithinThirtyComparedAsSizes) {
    // a lies at b + (ax, ay); pieces 4 and 0 lie (13, -152) apart at their places, 6 and 5
    // (119, -25).
    const PointF b{500.0f, 300.0f};
    // Each axis compares the size of the offset with the size at the final places, and a
    // difference of up to 30 passes: for 4 and 0, |43| - |13| = 30 fits and 43.5 does not. Pieces
    // 6 and 5 are needed for the mirror in x. With signs kept, 13 against -13 differs by only 26
    // and would pass anyway, but 119 against -119 differs by 238.
    const struct {
        int a, bPiece;
        float ax, ay;
        bool fits;
    } cases[] = {
        {4, 0, -13, 152, true},     // exactly as their final places
        {4, 0, 13, -152, true},     // mirrored on both axes: sizes only
        {4, 0, -13, -152, true},    // mirrored in y
        {6, 5, 119, 25, true},      // mirrored in x, where the offset is large
        {6, 5, -119, -25, true},    // exactly
        {4, 0, -43, 152, true},     // 30 off in x
        {4, 0, -43.5f, 152, false}, // just beyond
        {4, 0, -13, 122, true},     // 30 short in y
        {4, 0, -13, 121.5f, false}, {4, 0, -13, 182, true},    {4, 0, -13, 182.5f, false},
        {6, 5, 149, 25, true},      {6, 5, 149.5f, 25, false},
    };
    for (const auto& c : cases) {
        const PointF finalA = kPieces[static_cast<std::size_t>(c.a)].final;
        const PointF finalB = kPieces[static_cast<std::size_t>(c.bPiece)].final;
        EXPECT_EQ(IsPairFit(finalA, finalB, {b.x + c.ax, b.y + c.ay}, b), c.fits)
            << c.a << "/" << c.bPiece << " at " << c.ax << "," << c.ay;
    }
}

TEST(SheriffBoxMath, FlickerRunsItsTableAndWraps) {
    EXPECT_EQ(NextFlickerIndex(0), 1);
    EXPECT_EQ(NextFlickerIndex(27), 28);
    // Index 28 is the last, so the table has 29 entries and the step after it returns to 0.
    EXPECT_EQ(NextFlickerIndex(28), 0);
    // The alpha runs linearly from entry prev to entry cur and loses its fraction: between 10 and
    // 15, t = 0.5 gives 12.5 and so 12, and t = 0.99 gives 14.95 and so 14. The pair 28 and 0
    // checks the blend across the wrap.
    const struct {
        int prev, cur;
        float t;
        int alpha;
    } cases[] = {
        {0, 1, 0.0f, 10},   {0, 1, 0.5f, 12},  {0, 1, 0.99f, 14}, {0, 1, 1.0f, 15},
        {21, 22, 0.5f, 45}, {7, 8, 0.25f, 43}, {28, 0, 1.0f, 10}, {20, 21, 0.9f, 49},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlickerAlpha(c.prev, c.cur, c.t), c.alpha) << c.prev << "->" << c.cur << " at " << c.t;
}

TEST(SheriffBoxMath, CandleLightsFollowTheLitCount) {
    // Each lit candle adds 85, so three reach 255. The contact object scales that by the flicker's
    // alpha over 50, fraction dropped: one candle at 33 gives 85 * 33 / 50 = 56.1, so 56.
    const struct {
        int lit;
        int fullLight;
        int contactAtMax; // the box object at the flicker's brightest (50)
        int contactAt33;
    } cases[] = {{0, 0, 0, 0}, {1, 85, 85, 56}, {2, 170, 170, 112}, {3, 255, 255, 168}};
    for (const auto& c : cases) {
        EXPECT_EQ(FullLightAlpha(c.lit), c.fullLight) << c.lit;
        EXPECT_EQ(CandleContactAlpha(50, c.lit), c.contactAtMax) << c.lit;
        EXPECT_EQ(CandleContactAlpha(33, c.lit), c.contactAt33) << c.lit;
    }
}

TEST(SheriffBoxMath, PieceOrderMustNameEachPieceOnce) {
    EXPECT_TRUE(IsPieceOrder({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(IsPieceOrder({8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // Right length and range, refused only because 0 comes twice and 1 is missing.
    EXPECT_FALSE(IsPieceOrder({0, 0, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(IsPieceOrder({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(IsPieceOrder({0, 1, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_FALSE(IsPieceOrder({-1, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Names every piece, yet a tenth entry is enough to refuse it.
    EXPECT_FALSE(IsPieceOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

TEST(SheriffLockMath, AnnulusEdgesBelongToTheirRing) {
    // Points on the horizontal through the centre at the given distance.
    const struct {
        // Rings count from the outside in: 0 covers 161 to 204, 1 covers 116 to 151 and 2 covers
        // 75 to 105, both ends included. The gaps, the middle and everything beyond 204 give -1.
        // Points on an axis keep the distance a whole number, so the edges are tested exactly.
        int distance;
        int ring;
    } cases[] = {
        {0, -1},  {74, -1},  {75, 2},   {105, 2}, {106, -1}, {115, -1}, {116, 1},
        {151, 1}, {152, -1}, {160, -1}, {161, 0}, {204, 0},  {205, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitTestRing(kLockCentreX + c.distance, kLockCentreY), c.ring) << "right " << c.distance;
        EXPECT_EQ(HitTestRing(kLockCentreX, kLockCentreY - c.distance), c.ring) << "up " << c.distance;
    }
}

TEST(SheriffLockMath, PointerAngleIsTheScreenOffsetsAtan2) {
    // Screen y grows downward, so a pointer above the centre has a negative angle. The centre
    // itself gives pi/2, where a plain atan2(0, 0) would give 0. Left of the centre the angle
    // jumps by almost a full turn between one pixel above (-3.131593) and one below (3.131593).
    const struct {
        int dx, dy;
        float angle;
    } cases[] = {
        {100, 0, 0.0f},         {0, -50, -kPi / 2},       {0, 50, kPi / 2},     {0, 0, kPi / 2},
        {-100, 0, kPi},         {-100, -1, -3.131593f},   {-100, 1, 3.131593f}, {50, 50, kPi / 4},
        {-50, 50, 3 * kPi / 4}, {-50, -50, -3 * kPi / 4}, {50, -50, -kPi / 4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PointerAngle(kLockCentreX + c.dx, kLockCentreY + c.dy), c.angle, 1e-5f) << c.dx << "," << c.dy;
}

TEST(SheriffLockMath, WrapAndAlignment) {
    EXPECT_FLOAT_EQ(WrapAngle(3.2f), 3.2f - kTwoPi);
    EXPECT_FLOAT_EQ(WrapAngle(-3.2f), -3.2f + kTwoPi);
    // Both ends of the range stay as they are, so pi and -pi remain two values for one direction.
    EXPECT_FLOAT_EQ(WrapAngle(kPi), kPi);
    EXPECT_FLOAT_EQ(WrapAngle(-kPi), -kPi);
    // The gap is measured the short way round: 3.1 and -3.1 are 6.2 apart as numbers but only
    // about 0.083 across the wrap, so they align. A gap of 0.1047 passes and 0.10471976 (pi/30)
    // already fails.
    const struct {
        float angle, target;
        bool aligned;
    } cases[] = {
        {1.0f, 1.0f, true},           {1.1f, 1.0f, true},         {1.0f, 1.105f, false},
        {1.0f + 0.1047f, 1.0f, true}, {0.0f, 0.10471976f, false}, {3.1f, -3.1f, true},
        {3.0f, -3.0f, false},         {0.0f, 6.17f, false},       {0.0f, 6.1785f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAligned(c.angle, c.target), c.aligned) << c.angle << " to " << c.target;
}

TEST(SheriffLockMath, SeededRingsMatchTheFixture) {
    // Drawn with the generator's contract and the lock's constants by a separate script.
    const struct {
        std::uint32_t seed;
        float base;
        float angle[3];
        float offset[3];
    } cases[] = {
        {1, 0.715585f, {-2.344004f, 0.128503f, 2.640492f}, {-0.553113f, 2.066871f, -1.950440f}},
        {7, 1.064651f, {-2.464351f, 0.254675f, 2.969520f}, {-0.315380f, 2.123091f, -1.451116f}},
        {12345, 0.418879f, {-2.446598f, 0.134442f, 2.357152f}, {-0.348921f, 1.816992f, -1.860609f}},
    };
    for (const auto& c : cases) {
        // Seeded again for each case, because the draw takes its numbers from the generator's
        // running state and would otherwise depend on the cases before it.
        SeedRandom(c.seed);
        const RingAngles rings = DrawRingAngles();
        EXPECT_NEAR(rings.baseAngle, c.base, 2e-5f) << c.seed;
        for (int i = 0; i < kRingCount; ++i) {
            EXPECT_NEAR(rings.angle[static_cast<std::size_t>(i)], c.angle[i], 2e-5f) << c.seed << " ring " << i;
            EXPECT_NEAR(rings.offset[static_cast<std::size_t>(i)], c.offset[i], 2e-5f) << c.seed << " ring " << i;
        }
        // The targets follow the ring inside.
        EXPECT_FLOAT_EQ(RingTarget(rings.angle, rings.offset, rings.baseAngle, 2), rings.baseAngle);
        // A ring's target is the angle plus offset of its inner neighbour, so turning a ring also
        // moves the target of the one outside it. With seed 1, ring 1 aims at 2.640492 - 1.950440
        // = 0.690052 and ring 0 at 0.128503 + 2.066871 = 2.195374.
        EXPECT_FLOAT_EQ(RingTarget(rings.angle, rings.offset, rings.baseAngle, 1),
                        WrapAngle(rings.angle[2] + rings.offset[2]));
        EXPECT_FLOAT_EQ(RingTarget(rings.angle, rings.offset, rings.baseAngle, 0),
                        WrapAngle(rings.angle[1] + rings.offset[1]));
    }
}

} // namespace
