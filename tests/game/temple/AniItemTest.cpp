/*
 * Checks how an AniItem places, scales, moves, fades and turns the animation object it holds in a
 * scene. An item is typically loaded at a point, measured by its first update and then driven by
 * updates with made-up times. A tween started between updates counts its time from the next
 * update. Several checks compare the item's stored values with those of its object, which differ
 * while a tween runs.
 */
#include "game/items/AniItem.h"
#include "tests/game/temple/TempleItemsTestEnv.h"

namespace templetest {
namespace {

class AniItemTest : public TempleItemsTest {
protected:
    // Where the object stands, as opposed to the point the item was given, which GetPosition
    // returns.
    PointF PositionOf(const AniItem& item) const { return item.GetAniObject()->GetPosition(); }
};

TEST_F(AniItemTest, FirstUpdateMeasuresAndCentresOnlyACentredItem) {
    const struct {
        bool centred;
        // The item is 40 by 20, so centring adds 20 and 10: (100, 50) becomes (120, 60).
        PointF expected;
    } cases[] = {{true, {120.0f, 60.0f}}, {false, {100.0f, 50.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centred ? "centred" : "not centred");
        // ASSERT_TRUE returns from the function it stands in; the lambda confines that to one
        // case, so the other still runs.
        [&] {
            AniItem item(&m_scene, 500, c.centred);
            ASSERT_TRUE(item.Load(u"item.xml", {100, 50}));
            EXPECT_EQ(item.GetType(), AniItem::kTypeLoaded);
            EXPECT_EQ(PositionOf(item).x, 100.0f);
            item.Update(0);
            EXPECT_EQ(item.GetType(), AniItem::kTypeIdle);
            EXPECT_EQ(item.GetWidth(), 40);
            EXPECT_EQ(item.GetHeight(), 20);
            EXPECT_EQ(PositionOf(item).x, c.expected.x) << c.centred;
            EXPECT_EQ(PositionOf(item).y, c.expected.y) << c.centred;
            // The stored point stays the one given.
            EXPECT_EQ(item.GetPosition().x, 100);
        }();
    }
}

// An odd size is halved to whole pixels, rounded toward zero, left of the screen as well.
TEST_F(AniItemTest, ACentredItemOfOddSizeMovesByWholeHalves) {
    const struct {
        ItemPoint point;
        // 41 by 21 halves to 20 and 10, so -101 gives -81 and -51 gives -41. Cutting the sum -80.5
        // toward zero instead would give -80.
        PointF expected;
    } cases[] = {{{100, 50}, {120.0f, 60.0f}}, {{-101, -51}, {-81.0f, -41.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        AniItem item(&m_scene, 500, true);
        ASSERT_TRUE(item.Load(u"odd.xml", c.point));
        item.Update(0);
        EXPECT_EQ(item.GetWidth(), 41);
        EXPECT_EQ(item.GetHeight(), 21);
        EXPECT_EQ(PositionOf(item).x, c.expected.x);
        EXPECT_EQ(PositionOf(item).y, c.expected.y);
    }
}

TEST_F(AniItemTest, CentredItemWithCentreAnchorKeepsItsTopLeftOnThePoint) {
    AniItem item(&m_scene, 500, true);
    ASSERT_TRUE(item.Load(u"item.xml", {100, 50}));
    // Centring puts the object at (120, 60); anchored at its centre, the 40 by 20 picture then
    // spans 100 to 140 and 50 to 70.
    item.SetOrientation(1);
    item.Update(0);
    const platform::gfx::Rect rect = item.GetScreenRect();
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right, 140);
    EXPECT_EQ(rect.bottom, 70);
}

TEST_F(AniItemTest, ScaleTweenRunsOverTheDurationAndEndsExactlyOnItsTarget) {
    AniItem item(&m_scene, 100, false);
    ASSERT_TRUE(item.Load(u"item.xml", {0, 0}));
    item.Update(0);
    item.StartScaleTween(1.5f, 1.5f);
    EXPECT_TRUE(item.IsTweening());
    item.Update(1000);
    item.Update(1050);
    // The clock starts with the update at 1000, so 1050 is half of the 100: 1 + 0.5 * 0.5 = 1.25.
    // The item's own scale stays 1 until the end.
    EXPECT_FLOAT_EQ(item.GetAniObject()->GetScale().x, 1.25f);
    EXPECT_EQ(item.GetScaleX(), 1.0f);
    EXPECT_EQ(item.GetType(), AniItem::kTypeScaleTween);
    item.Update(1099);
    EXPECT_EQ(item.GetType(), AniItem::kTypeScaleTween);
    // It ends as its time is up, not a frame later.
    item.Update(1100);
    EXPECT_EQ(item.GetAniObject()->GetScale().x, 1.5f);
    EXPECT_EQ(item.GetAniObject()->GetScale().y, 1.5f);
    EXPECT_EQ(item.GetScaleX(), 1.5f);
    EXPECT_EQ(item.GetType(), AniItem::kTypeIdle);
    EXPECT_FALSE(item.IsTweening());
}

TEST_F(AniItemTest, MoveAndFadeRunOverTheItemsDuration) {
    AniItem item(&m_scene, 200, false);
    ASSERT_TRUE(item.Load(u"item.xml", {10, 700}));
    item.Update(0);
    // A point left of the screen, as drifting things start from.
    item.MoveTo({-300, 128});
    item.FadeTo(0);
    // The stored point jumps to the target at once; only the object travels.
    EXPECT_EQ(item.GetPosition().x, -300);
    item.Update(1000);
    item.Update(1100);
    EXPECT_TRUE(item.IsMoving());
    EXPECT_TRUE(item.IsFading());
    // Halfway from 10 to -300: 10 - 155 = -145.
    EXPECT_NEAR(PositionOf(item).x, -145.0f, 0.5f);
    item.Update(1200);
    EXPECT_FALSE(item.IsMoving());
    EXPECT_EQ(PositionOf(item).x, -300.0f);
    EXPECT_EQ(PositionOf(item).y, 128.0f);
    item.Update(1400);
    EXPECT_FALSE(item.IsFading());
    EXPECT_EQ(item.GetAlpha(), 0);
}

TEST_F(AniItemTest, TurningTheOtherWayTwiceKeepsTheAngle) {
    AniItem item(&m_scene, 100, false);
    // Nothing is loaded, so the angle must work without an object. Direction 3 flips its sign, and
    // 4 leaves the 90 as it is.
    item.SetRotationAngle(90);
    item.SetRotationDirection(3);
    EXPECT_EQ(item.GetRotationAngle(), -90);
    item.SetRotationDirection(3);
    EXPECT_EQ(item.GetRotationAngle(), 90);
    item.SetRotationDirection(4);
    EXPECT_EQ(item.GetRotationAngle(), 90);
}

TEST_F(AniItemTest, AnItemWithoutObjectDoesNothing) {
    AniItem item(&m_scene, 100, true);
    EXPECT_FALSE(item.Load(u"missing.xml", {5, 5}));
    EXPECT_EQ(item.GetObjectIndex(), -1);
    // A failed load does not keep the point (5, 5) it was given.
    EXPECT_EQ(item.GetPosition().x, 0);
    item.Update(0);
    EXPECT_EQ(item.GetWidth(), -1);
    EXPECT_EQ(item.GetHeight(), -1);
    item.FadeTo(0);
    item.MoveTo({1, 1});
    EXPECT_FALSE(item.IsMoving());
    EXPECT_EQ(item.GetScreenRect().left, -1);
    EXPECT_EQ(m_scene.GetObjectCount(), 0);
}

TEST_F(AniItemTest, LoadingConstructorLoadsAndCopiesShareTheObject) {
    AniItem item(&m_scene, u"item.xml", {7, 8}, false);
    ASSERT_NE(item.GetObjectIndex(), -1);
    EXPECT_EQ(item.GetDuration(), -1);
    // Both items refer to one object: alpha 10 set through the copy reads back from item, and the
    // scene still counts one.
    AniItem copy = item;
    copy.SetAlpha(10);
    EXPECT_EQ(item.GetAlpha(), 10);
    EXPECT_EQ(m_scene.GetObjectCount(), 1);
}

} // namespace
} // namespace templetest
