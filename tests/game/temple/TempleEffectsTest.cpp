// The temple's effect scenes on the demo content: the portal's grow-in and flicker, the fire's
// patch, the star burst's size, the swirl's full light, the teleport's rings, and a golden frame
// of the portal, the fire and the teleport.
#include "game/temple/level/TempleEffects.h"
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/temple/level/TempleTeleport.h"
#include "tests/game/temple/TempleItemsTestEnv.h"
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace templetest {
namespace {

class TempleEffectsTest : public TempleItemsTest {
protected:
    void SetUp() override {
        TempleItemsTest::SetUp();
        m_pack.reset();
        m_pack = std::make_unique<testsupport::ScopedPack>(testsupport::DemoPackEntries());
        SeedRandom(7);
    }
    static int AlphaOf(const EAbstractScene& scene, int handle) { return scene.GetAniObject(handle)->GetAlpha(); }
    static PointF At(const EAbstractScene& scene, int handle) { return scene.GetAniObject(handle)->GetPosition(); }
    static PointF Scale(const EAbstractScene& scene, int handle) { return scene.GetAniObject(handle)->GetScale(); }
    // Draws the effect scene alone on black.
    platform::gfx::PixelBuffer Shot(EAbstractScene& effect) {
        return Frame([&](const SpriteHolder& holder) { effect.Render(holder); });
    }
};

TEST_F(TempleEffectsTest, ThePortalGrowsInAtAQuarterOfItsLightThenFlickers) {
    CTemplePortalDistortionParticles portal;
    ASSERT_TRUE(portal.Init());
    ASSERT_NE(portal.GetBall(), -1);
    EXPECT_FALSE(portal.GetAniObject(portal.GetBall())->IsVisible());
    portal.Start(512, 400, -1);
    EXPECT_EQ(AlphaOf(portal, portal.GetBall()), 0);
    EXPECT_TRUE(portal.GetAniObject(portal.GetBall())->IsVisible());
    // floor(255 p / 4) over the first second, 63 at its end.
    const struct {
        std::uint32_t time;
        int alpha;
        float scale;
    } steps[] = {{1000, 0, 0.0f}, {1250, 15, 0.585f}, {1500, 31, 1.17f}, {2000, 63, 2.34f}, {2001, 63, 2.34f}};
    for (const auto& step : steps) {
        portal.Update(step.time);
        EXPECT_EQ(AlphaOf(portal, portal.GetBall()), step.alpha) << step.time;
        EXPECT_NEAR(Scale(portal, portal.GetBall()).x, step.scale, 1e-4f) << step.time;
        // Growing ends only once the second is exceeded.
        EXPECT_EQ(portal.IsGrowing(), step.time <= 2000) << step.time;
    }
    EXPECT_FALSE(portal.IsGrowing());
    // The grow-in took the flicker's first interval (300 to 1300 ms) past; from now on only the
    // flicker changes the ball, at most once per 300 ms.
    std::vector<std::uint32_t> changes;
    int last = AlphaOf(portal, portal.GetBall());
    for (std::uint32_t t = 2020; t < 8000; t += 20) {
        portal.Update(t);
        if (AlphaOf(portal, portal.GetBall()) != last) {
            changes.push_back(t);
            last = AlphaOf(portal, portal.GetBall());
        }
    }
    ASSERT_GE(changes.size(), 3u);
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_GT(changes[i] - changes[i - 1], 300u);
    // A second start grows it in again from nothing.
    portal.Start(512, 400, -1);
    portal.Update(9000);
    EXPECT_TRUE(portal.IsGrowing());
    EXPECT_EQ(AlphaOf(portal, portal.GetBall()), 0);
    portal.Stop(true);
    EXPECT_FALSE(portal.IsRunning());
    EXPECT_FALSE(portal.GetAniObject(portal.GetBall())->IsVisible());
}

// Stopped without the kill, the portal goes on running out of sight: the ball is hidden but still
// flickers, and what the systems had emitted lives out. The kill stops all of it.
TEST_F(TempleEffectsTest, AStopWithoutTheKillLeavesThePortalRunningUnseen) {
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "kill" : "no kill");
        CTemplePortalDistortionParticles portal;
        ASSERT_TRUE(portal.Init());
        portal.Start(512, 400, -1);
        std::uint32_t t = 1000;
        for (; t <= 2500; t += 20)
            portal.Update(t);
        auto* glow = dynamic_cast<ParticleSystem2d*>(portal.GetObject(portal.GetGlow()));
        ASSERT_NE(glow, nullptr);
        ASSERT_GT(glow->GetLiveCount(), 0);
        portal.Stop(kill);
        EXPECT_EQ(portal.IsRunning(), !kill);
        EXPECT_FALSE(portal.GetAniObject(portal.GetBall())->IsVisible());
        EXPECT_FALSE(glow->IsRunning());
        EXPECT_EQ(glow->GetLiveCount() > 0, !kill);
        int changes = 0;
        int last = AlphaOf(portal, portal.GetBall());
        for (; t <= 6000; t += 20) {
            portal.Update(t);
            changes += AlphaOf(portal, portal.GetBall()) != last ? 1 : 0;
            last = AlphaOf(portal, portal.GetBall());
        }
        EXPECT_EQ(changes > 0, !kill);
        EXPECT_FALSE(portal.GetAniObject(portal.GetBall())->IsVisible());
    }
}

TEST(BallFlickerTest, ChangesOnTheFirstUpdatePastItsInterval) {
    SeedRandom(3);
    BallFlicker flicker;
    flicker.Restart();
    const int interval = flicker.GetInterval();
    EXPECT_GE(interval, 300);
    EXPECT_LE(interval, 1300);
    EXPECT_FALSE(flicker.Due(5000));
    EXPECT_FALSE(flicker.Due(5000 + static_cast<std::uint32_t>(interval)));
    EXPECT_TRUE(flicker.Due(5001 + static_cast<std::uint32_t>(interval)));
    // The next interval counts from the next call.
    EXPECT_FALSE(flicker.Due(9000));
}

TEST_F(TempleEffectsTest, TheFireFlickersInsideItsPatchTheFieryGlowTwentyHigher) {
    CTempleGreenFire fire;
    ASSERT_TRUE(fire.Init());
    fire.Start(71, 275, 10, 5);
    struct Bounds {
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        void Add(PointF p) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    } flames, fiery, fiery2;
    for (std::uint32_t t = 0; t < 4000; t += 20) {
        fire.Update(t);
        flames.Add(At(fire, fire.GetFlames()));
        fiery.Add(At(fire, fire.GetFiery()));
        fiery2.Add(At(fire, fire.GetFiery2()));
    }
    for (const Bounds* b : {&flames, &fiery2}) {
        EXPECT_GE(b->left, 71.0f);
        EXPECT_LE(b->right, 81.0f);
        EXPECT_GE(b->top, 275.0f);
        EXPECT_LE(b->bottom, 280.0f);
        // The whole patch, not a corner of it.
        EXPECT_GT(b->right - b->left, 9.0f);
        EXPECT_GT(b->bottom - b->top, 4.0f);
    }
    EXPECT_GE(fiery.top, 255.0f);
    EXPECT_LE(fiery.bottom, 260.0f);
    EXPECT_GT(fiery.bottom - fiery.top, 4.0f);
    auto* flameSystem = dynamic_cast<ParticleSystem2d*>(fire.GetObject(fire.GetFlames()));
    ASSERT_NE(flameSystem, nullptr);
    EXPECT_TRUE(flameSystem->IsRunning());
    // A negative size lights nothing.
    CTempleGreenFire unlit;
    ASSERT_TRUE(unlit.Init());
    unlit.Start(71, 275, -1, 5);
    EXPECT_FALSE(dynamic_cast<ParticleSystem2d*>(unlit.GetObject(unlit.GetFlames()))->IsRunning());
}

// Half its size, in whole hundredths rounded down.
// Colour mode 1 turns the fire yellow; every other mode leaves it green. Told by the particles in
// the middle of their lives, where the colours ramp through the middle colour.
TEST_F(TempleEffectsTest, OnlyColourModeOneMakesTheFireYellow) {
    for (const int mode : {0, 1, 2, -1}) {
        SCOPED_TRACE(mode);
        CTempleGreenFire fire;
        ASSERT_TRUE(fire.Init());
        fire.SetColorMode(mode);
        fire.Start(71, 275, 10, 5);
        std::uint32_t last = 0;
        for (std::uint32_t t = 0; t <= 3000; t += 20)
            fire.Update(last = t);
        for (const int handle : {fire.GetFlames(), fire.GetFiery(), fire.GetFiery2()}) {
            const auto* system = dynamic_cast<const ParticleSystem2d*>(fire.GetObject(handle));
            ASSERT_NE(system, nullptr);
            int middleAged = 0;
            for (int i = 0; i < system->GetLiveCount(); ++i) {
                const Particle& p = system->GetLiveParticle(i);
                const float t = static_cast<float>(last - p.birthTime) / static_cast<float>(p.life);
                if (t < 0.3f || t > 0.7f)
                    continue;
                ++middleAged;
                const auto red = (p.color >> 16) & 0xFFu;
                const auto green = (p.color >> 8) & 0xFFu;
                EXPECT_EQ(red > green, mode == 1) << std::hex << p.color;
            }
            EXPECT_GT(middleAged, 0) << handle;
        }
    }
}

TEST_F(TempleEffectsTest, TheStarBurstsParticlesAreHalfItsSize) {
    const struct {
        float size;
        float scale;
    } cases[] = {{1.0f, 0.5f}, {1.3f, 0.65f}, {1.019f, 0.5f}, {0.999f, 0.49f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        [&] {
            CTempleStatuyaSheetNovaStar star;
            ASSERT_TRUE(star.Init());
            star.Start(612, 155, 2000, c.size);
            for (std::uint32_t t = 0; t <= 400; t += 20)
                star.Update(t);
            auto* sheet = dynamic_cast<ParticleSystem2d*>(star.GetObject(star.GetSheet1()));
            ASSERT_NE(sheet, nullptr);
            ASSERT_GT(sheet->GetLiveCount(), 0);
            EXPECT_NEAR(sheet->GetLiveParticle(0).scale, c.scale, 1e-4f) << c.size;
            // Emission ends by itself after its 2000 ms.
            for (std::uint32_t t = 420; t <= 2100; t += 20)
                star.Update(t);
            EXPECT_FALSE(sheet->IsRunning()) << c.size;
        }();
    }
}

TEST_F(TempleEffectsTest, ASwirlWithFullLightFlickersToFullLightAndStays) {
    CSphereSwirl swirl;
    ASSERT_TRUE(swirl.Init());
    swirl.Start(false);
    // Only the ball goes off screen at the start; the systems stay where Init put them.
    EXPECT_EQ(At(swirl, swirl.GetBall()).x, -1000.0f);
    EXPECT_EQ(At(swirl, swirl.GetElectric()).x, 612.0f);
    swirl.SetPosition(300.0f, 200.0f);
    swirl.SetFullAlpha(true);
    for (std::uint32_t t = 0; t < 3000; t += 20) {
        swirl.Update(t);
        if (t > 1400) {
            EXPECT_EQ(AlphaOf(swirl, swirl.GetBall()), 255) << t;
        }
    }
}

TEST_F(TempleEffectsTest, TheTeleportOpensFromItsNinthRingAtDoubleSpeed) {
    CTempleTeleportParticles teleport;
    ASSERT_TRUE(teleport.Init());
    teleport.Start(477, 647, 2000);
    // The doubles sit on the column's middle rings.
    for (int i = 20; i < 30; ++i) {
        EXPECT_EQ(At(teleport, teleport.GetRing(i)).x, At(teleport, teleport.GetRing(i - 15)).x) << i;
        EXPECT_EQ(At(teleport, teleport.GetRing(i)).y, At(teleport, teleport.GetRing(i - 15)).y) << i;
    }
    // The foot's widths before they narrow.
    const float footScales[] = {0.5f, 0.8f, 1.1f, 1.4f, 1.7f};
    for (int n = 0; n < 5; ++n)
        EXPECT_NEAR(Scale(teleport, teleport.GetRing(30 + n)).x, footScales[n], 1e-5f) << n;
    teleport.Update(1000); // the tweener's clock starts here
    teleport.Update(1250);
    EXPECT_EQ(AlphaOf(teleport, teleport.GetRing(9)), 255);
    EXPECT_FLOAT_EQ(Scale(teleport, teleport.GetRing(9)).x, 1.0f);
    teleport.Update(1500);
    EXPECT_EQ(Scale(teleport, teleport.GetRing(19)).x, 0.0f);
    teleport.Update(1510);
    EXPECT_GT(Scale(teleport, teleport.GetRing(19)).x, 0.0f);
    // The foot's peaks, and when each is reached and dark again: it fades out from its peak at
    // once, over 500 ms of game time.
    int peaks[5] = {};
    std::uint32_t peakAt[5] = {};
    std::uint32_t darkAt[5] = {};
    for (std::uint32_t t = 1520; t < 5000; t += 10) {
        teleport.Update(t);
        for (int n = 0; n < 5; ++n) {
            const int alpha = AlphaOf(teleport, teleport.GetRing(30 + n));
            if (alpha > peaks[n]) {
                peaks[n] = alpha;
                peakAt[n] = t;
            }
            if (alpha == 0 && peaks[n] > 0 && darkAt[n] == 0)
                darkAt[n] = t;
        }
    }
    EXPECT_EQ(std::vector<int>(peaks, peaks + 5), (std::vector<int>{128, 147, 166, 185, 204}));
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(peakAt[n], 3250u) << "foot ring " << n;
        EXPECT_EQ(darkAt[n], 3750u) << "foot ring " << n << " does not fade out from its peak at once";
    }
    EXPECT_FALSE(teleport.GetTweener().IsRunning() && teleport.GetTweener().GetTweenCount() > 0);
    for (int i = 0; i < CTempleTeleportParticles::kRingCount; ++i)
        EXPECT_EQ(AlphaOf(teleport, teleport.GetRing(i)), 0) << i;
}

TEST_F(TempleEffectsTest, GoldenFramesOfThePortalTheFireAndTheTeleport) {
    CTemplePortalDistortionParticles portal;
    ASSERT_TRUE(portal.Init());
    portal.Start(512, 384, -1);
    for (std::uint32_t t = 0; t <= 1500; t += 20)
        portal.Update(t);
    testsupport::ExpectMatchesGolden(Shot(portal), "temple_portal_distortion");

    CTempleGreenFire fire;
    ASSERT_TRUE(fire.Init());
    fire.Start(507, 380, 10, 5);
    for (std::uint32_t t = 0; t <= 1500; t += 20)
        fire.Update(t);
    testsupport::ExpectMatchesGolden(Shot(fire), "temple_green_fire");

    CTempleTeleportParticles teleport;
    ASSERT_TRUE(teleport.Init());
    teleport.Start(512, 500, 2000);
    for (std::uint32_t t = 1000; t <= 1900; t += 20)
        teleport.Update(t);
    testsupport::ExpectMatchesGolden(Shot(teleport), "temple_teleport_ring");
}

} // namespace
} // namespace templetest
