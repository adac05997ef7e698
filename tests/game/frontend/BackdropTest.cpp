// The main menu's backdrop and the logo glint both menus use.
#include "engine/data/Random.h"
#include "game/frontend/LogoGlint.h"
#include "game/frontend/MainMenuScene.h"
#include "tests/game/frontend/FrontendTestEnv.h"

namespace {

// Fixture for the menu tests. The menu is a member, so it is constructed before StartGame and
// destroyed after TearDown has shut the game down.
class BackdropTest : public fetest::FrontendTest {
protected:
    // StartGame comes first, since it opens the pack and the texts. Tests that need a changed pack
    // call UsePack and then do these two steps themselves.
    void Build() {
        ASSERT_TRUE(StartGame());
        ASSERT_TRUE(menu.Init());
    }

    CMainMenuScene menu{nullptr};
};

// A timer reads -1 on the frame it fires and takes its new start time from the frame after. With
// 16 ms frames the colon timer starts at 0, is exactly 2000 ms old at frame 2000 and fires only at
// 2016. It restarts at 2032, is 2000 old at 4032 and fires at 4048.
TEST_F(BackdropTest, ATimerFiresOnlyPastItsPeriodAndRestartsOnTheNextFrame) {
    Build();
    const std::uint32_t start = 10000;
    std::vector<std::uint32_t> colonFires;
    std::vector<std::uint32_t> hologramFires;
    for (std::uint32_t t = start; t <= start + 6100; t += 16) {
        menu.UpdateBackdrop(t);
        if (menu.GetBackdropTimers().colon == -1)
            colonFires.push_back(t - start);
        // The hologram fires far more often than the colon, so three fires are enough: 96, then a
        // restart at 112 and 112 + 96 = 208, then 224 + 96 = 320.
        if (menu.GetBackdropTimers().hologram == -1 && hologramFires.size() < 3)
            hologramFires.push_back(t - start);
    }
    EXPECT_EQ(colonFires, (std::vector<std::uint32_t>{2016, 4048, 6080}));
    EXPECT_EQ(hologramFires, (std::vector<std::uint32_t>{96, 208, 320}));
}

// Each fire of the hologram timer moves the light one step on through a table of 12 alphas. The
// step is advanced before it is used, so the first value seen is entry 1 (100) and entry 0 (51)
// first comes up on the twelfth fire.
TEST_F(BackdropTest, TheHologramFlickersThroughItsTableStartingAt100) {
    Build();
    const EAniObject& light = *menu.GetAniObject(menu.GetHologramLight());
    const std::vector<int> table = {51, 100, 76, 128, 178, 51, 153, 204, 100, 153, 51, 76};
    std::vector<int> seen;
    // Runs until 14 fires are seen, two more than the table holds, so the wrap from the last entry
    // to the first is covered.
    for (std::uint32_t t = 0; seen.size() < 14; t += 16) {
        menu.UpdateBackdrop(t);
        if (menu.GetBackdropTimers().hologram == -1)
            seen.push_back(light.GetAlpha());
    }
    std::vector<int> expected;
    for (int step = 1; step <= 14; ++step)
        expected.push_back(table[static_cast<std::size_t>(step % 12)]);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.front(), 100);
}

// One fog layer moves at a time, and the fog state tells which: 0 for the first, 1 for the second.
// When a layer's move ends, the other is put back at its starting point and begins to move and
// fade.
TEST_F(BackdropTest, TheFogLayersDriftByTurns) {
    Build();
    const EAniObject& fog = *menu.GetAniObject(menu.GetFog(0));
    const EAniObject& fog2 = *menu.GetAniObject(menu.GetFog(1));
    EXPECT_EQ(menu.GetFogState(), 0);
    EXPECT_TRUE(fog.IsMoving());
    std::vector<std::pair<std::uint32_t, int>> switches;
    int state = 0;
    // 21 seconds hold two switches, at about 10 and 20 s, and end well before a third.
    for (std::uint32_t t = 0; t <= 21000; t += 20) {
        menu.UpdateBackdrop(t);
        // The fog shows over five seconds, from its fade's start on the third update.
        if (t == 2500) {
            // Updates come at 0, 20 and 40, so the fade begins at 40 and is 2460 ms old here: 178
            // * 2460 / 5000 is 87 in whole numbers.
            EXPECT_EQ(fog.GetAlpha(), 178 * 2460 / 5000);
        }
        if (menu.GetFogState() != state) {
            state = menu.GetFogState();
            switches.emplace_back(t, state);
            // The state names the layer now moving, so that is the one that must have just been
            // put back to its start.
            const EAniObject& restarted = state == 1 ? fog2 : fog;
            const PointF expected = state == 1 ? PointF{-724.0f, 430.0f} : PointF{212.0f, 416.0f};
            EXPECT_EQ(restarted.GetPosition().x, expected.x);
            EXPECT_EQ(restarted.GetPosition().y, expected.y);
            EXPECT_TRUE(restarted.IsMoving());
            EXPECT_TRUE(restarted.IsFading());
        }
    }
    // Each layer moves for 10 s; the switch comes on the frame that sees the move ended.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].second, 1);
    // The 40 ms of slack is two frames: the move may start a frame late, and its end is seen only
    // on the next update.
    EXPECT_GE(switches[0].first, 10000u);
    EXPECT_LE(switches[0].first, 10040u);
    EXPECT_EQ(switches[1].second, 0);
    EXPECT_GE(switches[1].first - switches[0].first, 10000u);
    EXPECT_LE(switches[1].first - switches[0].first, 10040u);
}

// A pulse has two halves, each as long as the given time: up to the peak, then back to the low
// value. An object already fading takes no new pulse.
TEST_F(BackdropTest, APulseFadesToItsPeakAndBackUnlessTheObjectIsFadingAlready) {
    Build();
    menu.UpdateBackdrop(0);
    const std::size_t before = menu.GetPulses().size();
    // The last light patch pulses all the time.
    menu.PulseAlpha(menu.GetLightFlash(5), 25, 255, 5000);
    EXPECT_EQ(menu.GetPulses().size(), before);

    const int patch = menu.GetLightFlash(0);
    ASSERT_FALSE(menu.GetAniObject(patch)->IsFading());
    menu.PulseAlpha(patch, 25, 255, 1000);
    ASSERT_EQ(menu.GetPulses().size(), before + 1);
    const MenuPulse& pulse = menu.GetPulses().back();
    EXPECT_EQ(pulse.object, patch);
    EXPECT_FALSE(pulse.done);
    EXPECT_TRUE(menu.GetAniObject(patch)->IsFading());
    for (std::uint32_t t = 20; t <= 1100; t += 20)
        menu.UpdateBackdrop(t);
    // At 1100 the 1000 ms climb is over. The pulse counts as done from then on, though the alpha
    // is only starting back from 255 and is still above 200.
    EXPECT_TRUE(menu.GetPulses()[before].done);
    EXPECT_GT(menu.GetAniObject(patch)->GetAlpha(), 200);
    for (std::uint32_t t = 1120; t <= 2200; t += 20)
        menu.UpdateBackdrop(t);
    EXPECT_EQ(menu.GetAniObject(patch)->GetAlpha(), 25);
    // A pulse on a missing object does nothing.
    menu.PulseAlpha(-1, 0, 255, 100);
    EXPECT_EQ(menu.GetPulses().size(), before + 1);
}

// Walks the glint through four full cycles of waiting, growing and shrinking. Each phase takes its
// start time from the first call made in it, not from the call that switched to it, and ends only
// when strictly more than its length has passed.
TEST_F(BackdropTest, AGlintWaitsUnseenThenGrowsAndShrinksAtTheNextPointOfItsList) {
    ASSERT_TRUE(StartGame());
    fetest::StandInScene scene;
    LogoGlint glint;
    glint.sparkle = scene.AddAniObject(u"mainmenu/logo/cobj_00.xml");
    glint.points = {{10.0f, 20.0f}, {30.0f, 40.0f}, {50.0f, 60.0f}};
    EAniObject& sparkle = *scene.GetAniObject(glint.sparkle);

    // The expected delays are drawn first, then the same seed is set again so the glint draws the
    // same numbers. This holds only while the glint takes one random number per cycle. A draw of
    // 7250 gives 7250 % 3000 + 1000 = 2250 ms.
    SeedRandom(7);
    std::vector<int> delays;
    for (int i = 0; i < 4; ++i)
        delays.push_back(RandomInt() % 3000 + 1000);
    SeedRandom(7);

    std::vector<PointF> shownAt;
    std::uint32_t t = 1000;
    for (int cycle = 0; cycle < 4; ++cycle) {
        const std::uint32_t waitStart = t;
        AnimateLogoGlint(scene, glint, t);
        EXPECT_FALSE(sparkle.IsVisible());
        EXPECT_EQ(glint.delay, delays[static_cast<std::size_t>(cycle)]);
        // Strictly more than the delay.
        t = waitStart + static_cast<std::uint32_t>(glint.delay);
        AnimateLogoGlint(scene, glint, t);
        EXPECT_EQ(glint.state, LogoGlint::kWaiting);
        t += 1;
        AnimateLogoGlint(scene, glint, t);
        ASSERT_EQ(glint.state, LogoGlint::kGrowing);
        EXPECT_TRUE(sparkle.IsVisible());
        EXPECT_EQ(sparkle.GetScale().x, 0.0f);
        EXPECT_TRUE(sparkle.IsRotating());
        shownAt.push_back(sparkle.GetPosition());

        // The growth is timed from this call, 10 ms after the switch. At 250 of 500 ms the scale
        // is 0.5.
        const std::uint32_t growStart = t + 10;
        AnimateLogoGlint(scene, glint, growStart);
        AnimateLogoGlint(scene, glint, growStart + 250);
        EXPECT_FLOAT_EQ(sparkle.GetScale().x, 0.5f);
        EXPECT_FLOAT_EQ(sparkle.GetScale().y, 0.5f);
        AnimateLogoGlint(scene, glint, growStart + 500);
        EXPECT_EQ(glint.state, LogoGlint::kGrowing) << "exactly 500 ms is not past the phase";
        AnimateLogoGlint(scene, glint, growStart + 501);
        EXPECT_EQ(glint.state, LogoGlint::kShrinking);
        EXPECT_EQ(sparkle.GetScale().x, 1.0f);
        const std::uint32_t shrinkStart = growStart + 520;
        AnimateLogoGlint(scene, glint, shrinkStart);
        // 125 of 500 ms into the shrinking the scale is 1 - 0.25 = 0.75.
        AnimateLogoGlint(scene, glint, shrinkStart + 125);
        EXPECT_FLOAT_EQ(sparkle.GetScale().x, 0.75f);
        AnimateLogoGlint(scene, glint, shrinkStart + 500);
        EXPECT_EQ(glint.state, LogoGlint::kShrinking);
        AnimateLogoGlint(scene, glint, shrinkStart + 501);
        EXPECT_EQ(glint.state, LogoGlint::kWaiting);
        EXPECT_EQ(sparkle.GetScale().x, 0.0f);
        t = shrinkStart + 520;
    }
    ASSERT_EQ(shownAt.size(), 4u);
    // Three points for four cycles: the fourth glint goes back to the first point.
    const float xs[] = {10.0f, 30.0f, 50.0f, 10.0f};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(shownAt[i].x, xs[i]);
}

// The pack has to be replaced before StartGame, which opens it. The missing layer keeps its place
// with the id -1.
TEST_F(BackdropTest, AMissingLayerWarnsOnceAndTheMenuAnimatesWithoutIt) {
    UsePack({u"data\\anim\\mainmenu\\main\\tuman.xml"});
    ASSERT_TRUE(StartGame());
    const std::vector<std::string> warnings = fetest::WarningsDuring([&] { ASSERT_TRUE(menu.Init()); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("tuman.xml"), std::string::npos);
    EXPECT_EQ(menu.GetFog(0), -1);
    std::uint32_t now = 0;
    // Twelve seconds run past the 10 s a layer moves, so the turn-taking is also tried with one
    // layer gone.
    fetest::Updates(menu, now, 12000, 40);
    RenderScene(menu);
    EXPECT_NE(menu.GetFog(1), -1);
}

// A missing picture costs only the logo: Init still succeeds, the id stays -1 and the scene must
// still draw.
TEST_F(BackdropTest, WithoutTheLogoPictureTheLogoIsLeftOut) {
    UsePack({u"data\\tex\\localization_tex\\04_eng.png"});
    ASSERT_TRUE(StartGame());
    const std::vector<std::string> warnings = fetest::WarningsDuring([&] { ASSERT_TRUE(menu.Init()); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("04_eng.png"), std::string::npos);
    EXPECT_EQ(menu.GetLogo(), -1);
    RenderScene(menu);
}

} // namespace
