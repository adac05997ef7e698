// The minigames' decoration: lines, star rays and noise springing from a centre and back, the
// closing picture, and the red room's turning tiles.
#include "game/items/EffectGroups.h"
#include "game/items/FinalImage.h"
#include "game/items/RotateButton.h"
#include "tests/game/temple/TempleItemsTestEnv.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace templetest {
namespace {

using EffectItemsTest = TempleItemsTest;

// Every group runs its items' objects too, as the scene's update would: the items update them.
TEST_F(EffectItemsTest, LinesVanishOnceMoreThanTheirDurationHasPassed) {
    // The group is given 1000 ms. SetCentre comes before Load because the items are placed at the
    // centre on loading, as the position checks below expect.
    Lines lines(&m_scene, 2, 1000);
    lines.SetCentre({500, 400});
    ASSERT_TRUE(lines.Load({u"item.xml", u"item.xml"}, {{100, 100}, {900, 100}}));
    // Loaded at the centre, scale 0, flying out.
    EXPECT_EQ(PositionOf(lines.Items()[0].GetObjectIndex()).x, 500.0f);
    EXPECT_EQ(ScaleOf(lines.Items()[0].GetObjectIndex()).x, 0.0f);
    std::vector<int> states;
    // The updates run from 0 to 1020 in steps of 20, one step beyond the duration. At 1000 exactly
    // the full time has passed but not more than it, so the step at 1020 is needed to see the
    // group at rest.
    for (std::uint32_t t = 0; t <= 1020; t += 20) {
        lines.Update(t);
        states.push_back(lines.GetState());
    }
    EXPECT_EQ(states.back(), SpringGroup::kStateRest);
    EXPECT_EQ(std::count(states.begin(), states.end(), 7), 0);
    EXPECT_EQ(PositionOf(lines.Items()[0].GetObjectIndex()).x, 100.0f);

    // The first call only starts the shrink at 5000, so 500 ms later the scale is half. At 6000
    // exactly 1000 ms have passed and the state still holds; 6001 is the first millisecond beyond
    // it.
    lines.SetStateAndUpdate(5000, SpringGroup::kStateVanish);
    lines.SetStateAndUpdate(5500, SpringGroup::kStateVanish);
    EXPECT_FLOAT_EQ(ScaleOf(lines.Items()[0].GetObjectIndex()).x, 0.5f);
    lines.SetStateAndUpdate(6000, SpringGroup::kStateVanish);
    EXPECT_EQ(lines.GetState(), SpringGroup::kStateVanish);
    lines.SetStateAndUpdate(6001, SpringGroup::kStateVanish);
    EXPECT_EQ(lines.GetState(), SpringGroup::kStateRest);
    // Flying back toward the centre (a move counts from the object's next update, so it is half
    // way when the shrink ends); the items keep their own points.
    EXPECT_NEAR(PositionOf(lines.Items()[1].GetObjectIndex()).x, 700.0f, 1.0f);
    EXPECT_EQ(lines.Items()[1].GetPosition().x, 900);
}

TEST_F(EffectItemsTest, AllRaysButTheLastTwinkle) {
    StarRays rays(&m_scene, 3, 200);
    rays.SetCentre({500, 400});
    ASSERT_TRUE(rays.Load({u"item.xml", u"item.xml", u"item.xml"}, {{100, 100}, {200, 100}, {300, 100}}));
    // The added ray comes after the three loaded ones, so it has index 3 and is the last, the one
    // expected not to fade.
    rays.AddRay(u"item.xml", {400, 100});
    ASSERT_EQ(rays.GetCount(), 4);
    rays.Update(0);
    // With a duration of 200 and a first update at 0, 201 is the earliest time that ends the
    // appear.
    rays.Update(201);
    EXPECT_EQ(rays.GetState(), StarRays::kStateTwinkle);
    // At the end of the appear every ray stands at scale 1.
    EXPECT_EQ(ScaleOf(rays.Items()[3].GetObjectIndex()).x, 1.0f);
    // Each flag stays set once its ray has been seen fading at any step, since a single look at
    // the end could fall between two fades.
    std::vector<bool> faded(4, false);
    for (std::uint32_t t = 220; t < 2000; t += 20) {
        rays.Update(t);
        for (std::size_t i = 0; i < 4; ++i)
            faded[i] = faded[i] || rays.Items()[i].IsFading();
    }
    EXPECT_EQ(faded, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(rays.Items()[3].GetAlpha(), 255);
}

TEST_F(EffectItemsTest, NoiseSwingsNeighboursInOppositePhaseTenPixelsEitherSide) {
    Noise noise(&m_scene, 2, 100);
    noise.SetCentre({350, 300});
    ASSERT_TRUE(noise.Load({u"dot.xml", u"dot.xml"}, {{300, 200}, {400, 200}}));
    EXPECT_TRUE(noise.IsBusy());
    // The time runs on through both loops, so the jitter is followed without a jump back. The
    // limit of 1000 lets a group that never reaches the jitter fail at the assertion below instead
    // of looping forever.
    std::uint32_t t = 0;
    for (; noise.GetState() != Noise::kStateJitter && t < 1000; t += 20)
        noise.Update(t);
    ASSERT_EQ(noise.GetState(), Noise::kStateJitter);
    EXPECT_FALSE(noise.IsBusy());
    // The first sprite swings right of its point first, the second left.
    int firstSwing[2] = {0, 0};
    float low[2] = {1e9f, 1e9f};
    float high[2] = {-1e9f, -1e9f};
    // Cleared for good by one bad step. For example, 305 and 395 agree, as do 295 and 405, while a
    // first sprite exactly on 300 is on neither side and is let through.
    bool opposite = true;
    for (; t < 3000; t += 10) {
        noise.Update(t);
        float x[2];
        for (int i = 0; i < 2; ++i) {
            x[i] = PositionOf(noise.Items()[static_cast<std::size_t>(i)].GetObjectIndex()).x;
            low[i] = std::min(low[i], x[i]);
            high[i] = std::max(high[i], x[i]);
            const float point = i == 0 ? 300.0f : 400.0f;
            // Just the first departure from the point is recorded, 1 for right and -1 for left;
            // later swings leave it alone.
            if (firstSwing[i] == 0 && x[i] != point)
                firstSwing[i] = x[i] > point ? 1 : -1;
        }
        // The first right of its point exactly when the second is left of its own.
        opposite = opposite && ((x[0] > 300.0f) == (x[1] < 400.0f) || x[0] == 300.0f);
    }
    EXPECT_FLOAT_EQ(low[0], 290.0f);
    EXPECT_FLOAT_EQ(high[0], 310.0f);
    EXPECT_FLOAT_EQ(low[1], 390.0f);
    EXPECT_FLOAT_EQ(high[1], 410.0f);
    EXPECT_TRUE(opposite);
    EXPECT_EQ(firstSwing[0], 1);
    EXPECT_EQ(firstSwing[1], -1);
    EXPECT_FALSE(noise.IsBusy());
    // Vanishing counts as busy where the jitter does not. It starts at t, and 101 ms later is just
    // past the group's 100.
    noise.SetStateAndUpdate(t, SpringGroup::kStateVanish);
    EXPECT_TRUE(noise.IsBusy());
    noise.SetStateAndUpdate(t + 101, SpringGroup::kStateVanish);
    EXPECT_FALSE(noise.IsBusy());
    EXPECT_EQ(noise.GetState(), SpringGroup::kStateRest);
}

TEST_F(EffectItemsTest, TheFinalImageGrowsHoldsAndFliesOverThreeDurations) {
    FinalImage image(&m_scene, 100);
    ASSERT_TRUE(image.Load(u"item.xml", {100, 100}));
    EXPECT_FALSE(image.GetAniObject()->IsVisible());
    image.SetTarget({900, 700});
    // Each phase counts from the update after the one that entered it: growing counts from 1001,
    // so 1051 gives 50/100 = 0.5. A phase ends at 101 ms with its progress not cut to 1, hence
    // 1.01 after growing and 1 - 1.01 = -0.01 after flying.
    const struct {
        std::uint32_t time;
        int state;
        float scale;
    } steps[] = {{1000, FinalImage::kStateGrow, 0.0f},  {1001, FinalImage::kStateGrow, 0.0f},
                 {1051, FinalImage::kStateGrow, 0.5f},  {1102, FinalImage::kStateHold, 1.01f},
                 {1103, FinalImage::kStateHold, 1.01f}, {1204, FinalImage::kStateFly, 1.01f},
                 {1205, FinalImage::kStateFly, 1.0f},   {1255, FinalImage::kStateFly, 0.5f},
                 {1306, FinalImage::kStateDone, -0.01f}};
    for (const auto& step : steps) {
        image.Update(step.time);
        EXPECT_EQ(image.GetState(), step.state) << step.time;
        EXPECT_NEAR(ScaleOf(image.GetObjectIndex()).x, step.scale, 1e-4f) << step.time;
    }
    EXPECT_TRUE(image.GetAniObject()->IsVisible());
    // Shown centred on the middle of where it was loaded.
    EXPECT_EQ(image.GetAniObject()->GetOrientation(), 1);
}

TEST_F(EffectItemsTest, ATileIsInPlaceOnlyOnWholeTurns) {
    // The last argument is a number of quarter turns: 2 starts the tile at 180 degrees.
    RotateButton tile(&m_scene, 100, 2);
    ASSERT_TRUE(tile.Load(u"item.xml", {100, 100}));
    EXPECT_EQ(tile.GetAngle(), 180);
    EXPECT_FALSE(tile.IsInPlace());
    const struct {
        int angle;
        bool inPlace;
    } turns[] = {{270, false}, {360, true}, {450, false}, {540, false}, {630, false}, {720, true}};
    // The angle changes in the call itself, with no update between, and keeps adding up past 360
    // instead of wrapping, so in place means a multiple of 360.
    for (const auto& turn : turns) {
        tile.Turn(RotateButton::kTurnRequested);
        EXPECT_EQ(tile.GetAngle(), turn.angle);
        EXPECT_EQ(tile.IsInPlace(), turn.inPlace) << turn.angle;
    }
}

TEST_F(EffectItemsTest, ATurnSwellsToOnePointTwoAndSettlesAfterTheRotation) {
    RotateButton tile(&m_scene, 300, 0);
    ASSERT_TRUE(tile.Load(u"item.xml", {100, 100}));
    tile.Update(0);
    // Centred on its middle once measured.
    EXPECT_EQ(PositionOf(tile.GetObjectIndex()).x, 120.0f);
    // The request is only taken up by the next update, so the tile is not busy until 1000.
    tile.Turn(RotateButton::kTurnRequested);
    EXPECT_FALSE(tile.IsBusy());
    tile.Update(1000);
    EXPECT_TRUE(tile.IsBusy());
    tile.Update(1010);
    // The swell counts from 1010: after 75 of its 150 ms, half of the 300 given, the scale is 1 +
    // 0.2 * 75 / 150 = 1.1. At 1161, 151 ms have passed and it has ended.
    tile.Update(1085);
    EXPECT_NEAR(ScaleOf(tile.GetObjectIndex()).x, 1.1f, 1e-4f);
    tile.Update(1161);
    EXPECT_EQ(tile.GetTurnState(), RotateButton::kTurnSettle);
    EXPECT_EQ(ScaleOf(tile.GetObjectIndex()).x, 1.2f);
    tile.Update(1180);
    EXPECT_EQ(tile.GetTurnState(), RotateButton::kTurnWaitRotation);
    // The quarter turn takes the tile's 300 ms from its first update at 1000.
    tile.Update(1250);
    EXPECT_EQ(tile.GetTurnState(), RotateButton::kTurnWaitRotation);
    std::uint32_t t = 1260;
    for (; tile.GetTurnState() == RotateButton::kTurnWaitRotation && t < 2000; t += 20)
        tile.Update(t);
    EXPECT_EQ(tile.GetTurnState(), RotateButton::kTurnShrink);
    for (; tile.GetTurnState() != RotateButton::kTurnRest && t < 3000; t += 20)
        tile.Update(t);
    EXPECT_EQ(ScaleOf(tile.GetObjectIndex()).x, 1.0f);
    EXPECT_FALSE(tile.IsBusy());
}

TEST_F(EffectItemsTest, ATileFadesOverFourDurationsWhenGivenNoTime) {
    // A time of 0 stands for four times the tile's 300 ms, 1200 in all; any other value here is
    // used as given.
    const struct {
        int ms;
        std::uint32_t lasts;
    } fades[] = {{0, 1200}, {500, 500}};
    for (const auto& fade : fades) {
        RotateButton tile(&m_scene, 300, 1);
        ASSERT_TRUE(tile.Load(u"item.xml", {100, 100}));
        tile.Update(0);
        tile.Update(400);
        tile.FadeToOver(0, fade.ms);
        std::uint32_t t = 1000;
        // The tile must already report fading before its first update here, or the loop would end
        // at once with a length of 0.
        for (; tile.IsFading() && t < 3000; t += 20)
            tile.Update(t);
        // The object takes a frame or two to start the fade.
        EXPECT_GE(t - 1000, fade.lasts) << fade.ms;
        // The 60 ms allow three steps of 20, including the one added to t after the last update.
        EXPECT_LE(t - 1000, fade.lasts + 60) << fade.ms;
    }
}

TEST_F(EffectItemsTest, AGroupOfNoLengthEndsAtOnce) {
    Lines lines(&m_scene, 1, 0);
    ASSERT_TRUE(lines.Load({u"item.xml"}, {{100, 100}}));
    // No time has passed at the first update, yet a duration of 0 must already bring the group to
    // rest.
    lines.Update(0);
    EXPECT_EQ(lines.GetState(), SpringGroup::kStateRest);
}

} // namespace
} // namespace templetest
