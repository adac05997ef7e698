// Building the bar: its objects, the start comics, the first save, the cups off the find list,
// its cues and its own parameters; the frame's lights, chandeliers and wheels.
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level01/Level01Motion.h"
#include "platform/Clock.h"
#include "tests/game/levels/level01/BarTestEnv.h"

#include <algorithm>

namespace level01test {
namespace {

// Builds the ten cup ids in number order. The order matters, because the exclusion list is
// compared with this vector element by element.
std::vector<std::u16string> Cups() {
    std::vector<std::u16string> ids;
    for (int i = 1; i <= 10; ++i) {
        std::u16string id = u"mod_it_id_beer_cup";
        // std::to_string gives narrow digits, so each one is widened on its own; for 10 that
        // appends '1' and then '0', giving mod_it_id_beer_cup10.
        for (const char c : std::to_string(i))
            id.push_back(static_cast<char16_t>(c));
        ids.push_back(id);
    }
    return ids;
}

TEST_F(BarTest, FreshStartPlaysTheComicsAndSaves) {
    ASSERT_TRUE(Build(false));
    // The streamed front() is evaluated only when the check fails, that is, when there is at least
    // one warning, so an empty list is never asked for its first element.
    EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
    EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewStartComics);
    EXPECT_EQ(Comics(), u"id_comics_start");
    EXPECT_FALSE(Bar().IsInteractive());
    EXPECT_EQ(Bar().saves, 1);
    EXPECT_EQ(Bar().GetFindExclusions(), Cups());
    // The game scene's twelve, then the bar's.
    EXPECT_EQ(Bar().GetLevelCues().CueCount(), 24);
    // The own objects are recorded for the save, and recording ends with them.
    const std::vector<int>& recorded = Bar().GetRecordedObjects();
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), Bar().GetOwn(Level001Scene::kBarman)), recorded.end());
    const std::size_t recordedCount = recorded.size();
    // An object added after the start must leave the recorded list as long as it was; the count is
    // taken just before for that comparison.
    Bar().AddAniObject(u"levels/level01_bar/back1/lustra1.xml");
    EXPECT_EQ(Bar().GetRecordedObjects().size(), recordedCount);
    for (int own = 0; own < Level001Scene::kOwnCount; ++own)
        EXPECT_NE(Bar().GetOwn(static_cast<Level001Scene::Own>(own)), -1) << own;
    EXPECT_EQ(Own(Level001Scene::kLeftFruit)->GetAlpha(), 0);
    EXPECT_EQ(Own(Level001Scene::kRightFruit)->GetAlpha(), 0);
    // The cups paper waits where the open inventory strip puts it.
    EXPECT_EQ(Own(Level001Scene::kCupsPaper)->GetPosition().y, 760.0f);
    EXPECT_TRUE(Own(Level001Scene::kMouseEyes)->IsPlaying());
    EXPECT_TRUE(Own(Level001Scene::kBarman)->IsPlaying());
    // The mouse hole's region on the hall.
    CGameScreen* hall = Level001Scene::FindScreen(u"id_scr_hall", Bar().GetRootScreen());
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->hint.extraRegions, (std::vector<LevelRect>{{639, 597, 45, 45}}));
    // Two portrait places, in order.
    const std::vector<PointF>& places = Bar().GetLayout().personPositions;
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[0].x, 168.0f);
    EXPECT_EQ(places[0].y, 481.0f);
    EXPECT_EQ(places[1].x, 250.0f);
    EXPECT_EQ(places[1].y, 187.0f);
}

TEST_F(BarTest, ALevelForASavedGamePlaysNothingAndSavesNothing) {
    ASSERT_TRUE(Build(true));
    EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
    EXPECT_EQ(Comics(), u"");
    EXPECT_TRUE(Bar().IsInteractive());
    EXPECT_EQ(Bar().saves, 0);
    // No comics runs, yet the view is still the start-comics stage the scene was constructed with.
    // Restoring the saved state is what moves it on.
    EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewStartComics);
}

TEST_F(BarTest, OwnParameters) {
    ASSERT_TRUE(Build(true));
    // The demo's parameter file.
    EXPECT_EQ(Bar().GetLightSpeedUp(), 1200);
    EXPECT_EQ(Bar().GetLightSpeedLeft(), 900);
    EXPECT_EQ(Bar().GetChandelierSpeed(), 3000);
    EXPECT_EQ(Bar().GetChandelierAmplitude(), 2);
    const struct {
        const char* name;
        const char* value;
        int up, left, speed, amplitude;
    } cases[] = {
        {"light_speed_up", "500", 500, 900, 3000, 2},
        // A speed of 0 or below would divide by zero: it is left as it was.
        {"light_speed_up", "0", 500, 900, 3000, 2},
        {"light_speed_left", "-4", 500, 900, 3000, 2},
        {"lustra_speed", "0", 500, 900, 3000, 2},
        {"lustra_speed", "6000ms", 500, 900, 6000, 2},
        {"lustra_amplitude", "0", 500, 900, 6000, 0},
    };
    Bar().OnParam("light_speed_up", "500", "");
    Bar().OnParam("light_speed_left", "900", "");
    // The rows build on each other, since all go to the same bar. After the first row
    // light_speed_up is 500, and the refused 0 and -4 leave 500 and 900 standing. "6000ms" is read
    // up to its first letter, giving 6000, and an amplitude of 0 is accepted because nothing is
    // divided by it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        Bar().OnParam(c.name, c.value, "");
        EXPECT_EQ(Bar().GetLightSpeedUp(), c.up);
        EXPECT_EQ(Bar().GetLightSpeedLeft(), c.left);
        EXPECT_EQ(Bar().GetChandelierSpeed(), c.speed);
        EXPECT_EQ(Bar().GetChandelierAmplitude(), c.amplitude);
    }
}

TEST_F(BarTest, LightsGlowInTheHallOnlyAndChandeliersSwingOutsideComics) {
    BuildInHall();
    const std::uint32_t start = m_now;
    Pass(1000);
    Pass(1000);
    // Two steps of 1000 have passed, but the expected phase is 1000: a frame is drawn for the time
    // before its own step. The last check follows the same rule, with 3500 passed and 1500 taken
    // off, so 2000.
    const std::array<int, 5> alphas = level01::LightAlphas(1000, 1200, 900);
    EXPECT_EQ(Own(Level001Scene::kLightUp1)->GetAlpha(), alphas[0]);
    EXPECT_EQ(Own(Level001Scene::kLightDown3)->GetAlpha(), alphas[4]);
    const std::array<float, 2> swing = level01::ChandelierAngles(1000, 3000, 2);
    EXPECT_FLOAT_EQ(Own(Level001Scene::kChandelier1)->GetRotation(), swing[0]);
    EXPECT_FLOAT_EQ(Own(Level001Scene::kChandelier2)->GetRotation(), swing[1]);

    // In the machine view the lights stand, the chandeliers go on.
    Bar().Enter(u"id_scr_apparat");
    ASSERT_EQ(Bar().GetViewState(), Level001Scene::kViewMachine);
    // Read after the entry to the machine, so the check compares the light with itself and needs
    // no fixed alpha.
    const int standing = Own(Level001Scene::kLightUp1)->GetAlpha();
    Pass(1500);
    EXPECT_EQ(Own(Level001Scene::kLightUp1)->GetAlpha(), standing);
    EXPECT_FLOAT_EQ(Own(Level001Scene::kChandelier2)->GetRotation(),
                    level01::ChandelierAngles(static_cast<int>(m_now - 1500 - start), 3000, 2)[1]);
}

// The expected values are those of lights and chandeliers that no frame has touched: full alpha
// and no rotation, even with two seconds gone by.
TEST_F(BarTest, NothingMovesWhileAComicsPlays) {
    ASSERT_TRUE(Build(false));
    Pass(1000);
    Pass(1000);
    EXPECT_EQ(Own(Level001Scene::kChandelier1)->GetRotation(), 0.0f);
    EXPECT_EQ(Own(Level001Scene::kLightUp1)->GetAlpha(), 255);
}

TEST_F(BarTest, WheelsTurnWhileTheMachineRuns) {
    BuildInHall();
    Bar().Enter(u"id_scr_apparat");
    SetEvent(u"onoff_value", 1);
    // The first frame after switching on only starts the count; the second, 1500 later, shows the
    // turn of 1.0. The second right wheel turns the other way, and the cover does not turn.
    Pass(1500);
    Pass(1500);
    EXPECT_FLOAT_EQ(Own(Level001Scene::kLeftWheel)->GetRotation(), 1.0f);
    EXPECT_FLOAT_EQ(Own(Level001Scene::kRightWheel1)->GetRotation(), 1.0f);
    EXPECT_FLOAT_EQ(Own(Level001Scene::kRightWheel2)->GetRotation(), -1.0f);
    EXPECT_EQ(Own(Level001Scene::kLeftWheelCover)->GetRotation(), 0.0f);
    SetEvent(u"onoff_value", 0);
    // Time spent switched off must not count. After 5000 off and another 1500 on, the wheel stands
    // at 2.0, one turn step more than before; the short frame of 20 is there to show it.
    Pass(5000);
    SetEvent(u"onoff_value", 1);
    Pass(1500);
    Pass(20);
    EXPECT_FLOAT_EQ(Own(Level001Scene::kLeftWheel)->GetRotation(), 2.0f);
}

} // namespace
} // namespace level01test

namespace level01test {
namespace {

TEST_F(BarTest, TheMenuOpenedDuringAComicsRunsOnTheRawClockAndCloses) {
    ASSERT_TRUE(Build(false));
    Pass();
    ASSERT_EQ(Bar().GetViewState(), Level001Scene::kViewStartComics);
    CInGameMenuScene& menu = Bar().GetInGameMenu();
    menu.SetVisible(true, true, false, false);
    ASSERT_TRUE(menu.IsOpen());
    // The game clock stands while the menu is open; only the raw clock moves.
    for (int frame = 0; frame < 50; ++frame) {
        platform::clock::AdvanceMilliseconds(20);
        Bar().Update(m_now);
    }
    menu.SetVisible(false, true, false, false);
    // Closing is not expected at once: the menu gets up to 50 frames of 20 ms, one second of raw
    // time, to finish.
    for (int frame = 0; frame < 50 && menu.IsOpen(); ++frame) {
        platform::clock::AdvanceMilliseconds(20);
        Bar().Update(m_now);
    }
    EXPECT_FALSE(menu.IsOpen());
}

} // namespace
} // namespace level01test
