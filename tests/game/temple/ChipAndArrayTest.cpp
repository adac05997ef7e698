// The chip of the last minigame (appear, pulse, vanish, stars), the item array and group, and the
// additive pass the glowing effects draw in.
#include "engine/scene/AdditivePass.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/items/AniArray.h"
#include "game/items/Ball.h"
#include "tests/game/temple/TempleItemsTestEnv.h"

#include <cstdint>
#include <vector>

namespace templetest {
namespace {

using ChipTest = TempleItemsTest;

// The ball's scale after updates at the given times (its first update at 1000).
std::vector<float> ScalesAt(Ball& ball, const std::vector<std::uint32_t>& times) {
    std::vector<float> scales;
    for (const std::uint32_t t : times) {
        ball.Update(t);
        scales.push_back(ball.GetAniObject()->GetScale().x);
    }
    return scales;
}

TEST_F(ChipTest, AHiddenBallGrowsOverOneAndAQuarterDurationsAVisibleOneRests) {
    Ball hidden(&m_scene, 200);
    ASSERT_TRUE(hidden.Load(u"item.xml", {100, 100}, false));
    EXPECT_EQ(hidden.GetState(), Ball::kStateAppear);
    EXPECT_TRUE(hidden.IsAnimating());
    // 250 ms of appear: scale p from 0, ended only once more than 250 ms have passed.
    const std::vector<float> scales = ScalesAt(hidden, {1000, 1125, 1250, 1251});
    EXPECT_FLOAT_EQ(scales[0], 0.0f);
    EXPECT_FLOAT_EQ(scales[1], 0.5f);
    EXPECT_FLOAT_EQ(scales[2], 1.0f);
    EXPECT_EQ(scales[3], 1.0f);
    EXPECT_EQ(hidden.GetState(), Ball::kStateRest);
    // The item's stored scale is not the ball's.
    EXPECT_EQ(hidden.GetScaleX(), 1.0f);

    Ball shown(&m_scene, 200);
    ASSERT_TRUE(shown.Load(u"item.xml", {100, 100}, true));
    EXPECT_FALSE(shown.IsAnimating());
    EXPECT_EQ(ScalesAt(shown, {1000, 1300}), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(shown.GetAniObject()->GetAlpha(), 255);
    // Centred on its point, and the stars loaded at 300 a second.
    EXPECT_EQ(shown.GetAniObject()->GetOrientation(), 1);
    ASSERT_NE(shown.GetParticles().GetParticleSystem(), nullptr);
    EXPECT_EQ(shown.GetParticles().GetParticleSystem()->GetRate(), Ball::kStarRate);
}

TEST_F(ChipTest, APulseFallsFirstThenSwingsBetweenOneAndOnePointTwo) {
    Ball ball(&m_scene, 100);
    ASSERT_TRUE(ball.Load(u"item.xml", {0, 0}, true));
    ball.Update(0);
    ball.SetPulse(true);
    // Down from 1.2 over 100 ms, ended past it at 1.0; up again to 1.2; down again.
    const std::vector<float> scales = ScalesAt(ball, {1000, 1050, 1100, 1101, 1102, 1152, 1203, 1204});
    const std::vector<float> expected = {1.2f, 1.1f, 1.0f, 1.0f, 1.0f, 1.1f, 1.2f, 1.2f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(scales[i], expected[i], 1e-4f) << i;
    EXPECT_EQ(ball.GetState(), Ball::kStatePulseDown);
    // Off: it rests at the scale reached.
    ball.Update(1254);
    ball.SetPulse(false);
    ball.Update(1400);
    EXPECT_NEAR(ball.GetAniObject()->GetScale().x, 1.1f, 1e-4f);
    EXPECT_FALSE(ball.IsAnimating());
}

TEST_F(ChipTest, AVanishingBallShrinksToNothing) {
    Ball ball(&m_scene, 100);
    ASSERT_TRUE(ball.Load(u"item.xml", {0, 0}, true));
    ball.SetState(Ball::kStateVanish);
    const std::vector<float> scales = ScalesAt(ball, {500, 575, 601});
    EXPECT_FLOAT_EQ(scales[1], 0.25f);
    EXPECT_EQ(scales[2], 0.0f);
    EXPECT_EQ(ball.GetState(), Ball::kStateRest);
}

TEST_F(ChipTest, AnArrayShowsItsItemsAtTheirPointsUntilItsFirstUpdateCentresThem) {
    for (const bool centred : {true, false}) {
        SCOPED_TRACE(centred ? "centred" : "not centred");
        [&] {
            AniArray array(&m_scene, 2, centred);
            ASSERT_TRUE(array.Load({u"item.xml", u"item.xml"}, {{100, 50}, {300, 60}}));
            EXPECT_EQ(PositionOf(array.Items()[1].GetObjectIndex()).x, 300.0f);
            array.Update(0);
            EXPECT_EQ(array.GetLoadState(), AniArray::kLoadStateMeasured);
            EXPECT_EQ(array.Items()[1].GetWidth(), 40);
            const PointF at = PositionOf(array.Items()[1].GetObjectIndex());
            EXPECT_EQ(at.x, centred ? 320.0f : 300.0f) << centred;
            EXPECT_EQ(at.y, centred ? 70.0f : 60.0f) << centred;
        }();
    }
}

TEST_F(ChipTest, AGroupCentresAndAnchorsItsItemsAndTurnsThem) {
    AniGroup group(&m_scene, 2);
    ASSERT_TRUE(group.Load({u"item.xml", u"item.xml"}, {{100, 50}, {300, 60}}));
    group.SetItemRotation(0, 90, 1000, 3);
    group.SetItemRotation(1, 90, 1000, 4);
    group.Update(0);
    EXPECT_EQ(group.GetState(), AniGroup::kStateRunning);
    EXPECT_EQ(PositionOf(group.Items().Items()[0].GetObjectIndex()).x, 120.0f);
    EXPECT_EQ(group.Items().Items()[0].GetAniObject()->GetOrientation(), 1);
    group.StartRotations();
    EXPECT_EQ(group.Items().Items()[0].GetRotationAngle(), -90);
    EXPECT_EQ(group.Items().Items()[1].GetRotationAngle(), 90);
    EXPECT_TRUE(group.Items().Items()[0].IsRotating());
}

// Light adds up: three additive draws of one dim square give about three times one draw, below
// saturation; the pass restores the blend mode it found.
TEST_F(ChipTest, ThreeAdditiveDrawsGiveAboutThreeTimesOne) {
    AniItem dot(&m_scene, 0, false);
    ASSERT_TRUE(dot.Load(u"dot.xml", {200, 200}));
    dot.Update(0);
    const auto channelAt = [](const platform::gfx::PixelBuffer& frame) {
        return static_cast<int>((frame.At(205, 205) >> 8) & 0xFFu);
    };
    const int once = channelAt(Frame([&](const SpriteHolder& holder) {
        const ScopedAdditivePass additive(holder);
        dot.Draw(holder);
    }));
    platform::gfx::BlendMode after = platform::gfx::BlendMode::Additive;
    const int thrice = channelAt(Frame([&](const SpriteHolder& holder) {
        {
            const ScopedAdditivePass additive(holder);
            for (int i = 0; i < 3; ++i)
                dot.Draw(holder);
        }
        after = holder.renderer->GetBlendMode();
    }));
    EXPECT_EQ(once, 0x20);
    EXPECT_NEAR(thrice, 3 * once, 2);
    EXPECT_EQ(after, platform::gfx::BlendMode::Normal);
    // Over a normal draw of the same square, the normal blend keeps it at one draw's light.
    const int normal = channelAt(Frame([&](const SpriteHolder& holder) {
        for (int i = 0; i < 3; ++i)
            dot.Draw(holder);
    }));
    EXPECT_EQ(normal, once);
}

} // namespace
} // namespace templetest
