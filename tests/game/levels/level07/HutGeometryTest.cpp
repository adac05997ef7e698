// The ring lock's and the diary viewer's numbers: grab bands, the pointer's angle, the
// whole-turn test, the arrow's rule and the page layout.
#include "game/levels/level07/HutGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace level07;

TEST(HutGeometry, GrabBandsEndOnTheirOuterEdge) {
    // Distances measured to the right of the centre (505, 398): (R - 30, R + 30] for 148, 221, 306.
    const struct {
        float d;
        int ring;
    } cases[] = {
        {117.0f, -1}, {118.0f, -1}, {118.5f, 0}, {148.0f, 0},  {178.0f, 0},  {178.5f, -1},
        {190.5f, -1}, {191.0f, -1}, {191.5f, 1}, {251.0f, 1},  {251.5f, -1}, {275.5f, -1},
        {276.0f, -1}, {276.5f, 2},  {336.0f, 2}, {336.5f, -1}, {0.0f, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitTestRing(505.0f + c.d, 398.0f), c.ring) << c.d;
        EXPECT_EQ(HitTestRing(505.0f, 398.0f - c.d), c.ring) << "up " << c.d;
    }
}

TEST(HutGeometry, PointerAngleInEveryQuadrantAndStraightUpOrDown) {
    const struct {
        float dx, dy, angle;
    } cases[] = {
        {100, 0, 0.0f},                // right
        {100, 100, kPi / 4},           // below right
        {-100, 100, 3 * kPi / 4},      // below left: atan + pi
        {-100, -100, -3 * kPi / 4},    // above left: atan - pi
        {100, -100, -kPi / 4},         // above right
        {-100, 0, kPi},                // left on the centre line counts as below: + pi
        {0, 50, 1.5707963f},           // dx = 0 below
        {0, -50, -1.5707963f},         // dx = 0 above
        {0, 0, 1.5707963f},            // the centre itself: y >= centre
        {0.000009f, -50, -1.5707963f}, // still flat below 0.00001
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PointerAngle(505.0f + c.dx, 398.0f + c.dy), c.angle, 1e-5f) << c.dx << "," << c.dy;
}

TEST(HutGeometry, NearMeansSixDegreesFromNoTurnOrAWholeTurn) {
    const struct {
        float angle;
        bool near;
    } cases[] = {
        {0.0f, true},       {0.1047f, true},      {0.10472f, false},  {-0.1047f, true},
        {-0.10472f, false}, {0.10471975f, false}, {6.178465f, false}, {6.17847f, true},
        {6.1784f, false},   {-6.17847f, true},    {3.14f, false},     {12.6f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNearWholeTurn(c.angle), c.near) << c.angle;
}

TEST(HutGeometry, WrapTakesOneStepBackIntoHalfTurns) {
    EXPECT_FLOAT_EQ(WrapAngle(3.2f), 3.2f - 6.283185f);
    EXPECT_FLOAT_EQ(WrapAngle(-3.2f), -3.2f + 6.283185f);
    EXPECT_FLOAT_EQ(WrapAngle(kPi), kPi);
    EXPECT_FLOAT_EQ(WrapAngle(-kPi), -kPi);
    EXPECT_FLOAT_EQ(WrapAngle(1.0f), 1.0f);
}

// The arrow sits half a place off the target; every ring starts on a whole place: no start is
// solvable without turning, whatever the draws.
TEST(HutGeometry, NoStartHasAPlaceUnderTheArrow) {
    for (int target = 0; target < kPlaceCount; ++target) {
        const float arrow = ArrowAngleForTarget(target);
        for (int home = 0; home < kPlaceCount; ++home) {
            const float ringAngle = WrapAngle(static_cast<float>(home) * kPi / 4.0f);
            EXPECT_EQ(PlaceUnderArrow(ringAngle, arrow), -1) << target << " " << home;
        }
    }
}

TEST(HutGeometry, TheTargetPlaceComesUnderTheArrowOnlyNearTheRightTurn) {
    const float arrow = ArrowAngleForTarget(2);
    // Place 2 under the arrow: 2 * pi / 4 + angle + arrow = 0 (or a whole turn).
    const float right = WrapAngle(-arrow - 2.0f * kPi / 4.0f);
    EXPECT_TRUE(IsUnderArrow(2, right, arrow));
    EXPECT_TRUE(IsUnderArrow(2, right + 0.1f, arrow));
    EXPECT_FALSE(IsUnderArrow(2, right + 0.11f, arrow));
    EXPECT_FALSE(IsUnderArrow(2, right - 0.11f, arrow));
    EXPECT_EQ(PlaceUnderArrow(right, arrow), 2);
}

TEST(HutGeometry, PlacesStandOnTheRingAboutTheCentre) {
    const PointF p0 = PlacePoint(0, 0, 0.0f);
    EXPECT_NEAR(p0.x, 505.0f + 148.0f, 1e-3f);
    EXPECT_NEAR(p0.y, 398.0f, 1e-3f);
    const PointF p2 = PlacePoint(2, 2, 0.0f);
    EXPECT_NEAR(p2.x, 505.0f, 1e-3f);
    EXPECT_NEAR(p2.y, 398.0f + 306.0f, 1e-3f);
    const PointF p1 = PlacePoint(1, 4, 0.0f);
    EXPECT_NEAR(p1.x, 505.0f - 221.0f, 1e-3f);
}

TEST(HutGeometry, EachCloudTakesThirtyPercentLongerInWholeMilliseconds) {
    EXPECT_EQ(CloudTravelMs(0), 30000);
    EXPECT_EQ(CloudTravelMs(1), 39000);
    EXPECT_EQ(CloudTravelMs(2), 50700);
    EXPECT_EQ(CloudTravelMs(3), 65910);
}

TEST(HutGeometry, DiaryLinesThirtyApartLeftColumnLowerOnTheFirstTwoSpreads) {
    const struct {
        int spread, column, line;
        float x, y;
    } cases[] = {
        {0, 0, 0, 203, 115}, {0, 0, 2, 203, 175}, {0, 1, 0, 550, 80},  {1, 0, 1, 203, 145},
        {1, 1, 1, 550, 110}, {2, 0, 0, 203, 80},  {3, 0, 3, 203, 170}, {3, 1, 3, 550, 170},
    };
    for (const auto& c : cases) {
        const PointF p = DiaryLinePoint(c.spread, c.column, c.line);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.spread << c.column << c.line;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.spread << c.column << c.line;
    }
    EXPECT_EQ(DiaryPageOf(0, 0), 0);
    EXPECT_EQ(DiaryPageOf(3, 1), 7);
}

} // namespace
