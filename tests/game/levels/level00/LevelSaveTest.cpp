// The prologue's part of a saved game: "state", "tutorial_save" and its nine queued values.
#include "game/levels/level00/Level00Paths.h"
#include "tests/game/levels/level00/LevelTestEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace level00test {
namespace {

TEST_F(LevelTest, SavedStateAttributes) {
    ASSERT_TRUE(Build(true, 1));
    EXPECT_FALSE(Level().SaveLevelState(nullptr));
    EXPECT_FALSE(Level().LoadLevelState(nullptr));
    Level().GetTutorial().RestoreState({9, 0});
    TiXmlElement element("user_data");
    ASSERT_TRUE(Level().SaveLevelState(&element));
    EXPECT_STREQ(element.Attribute("state"), "1");
    EXPECT_STREQ(element.Attribute("tutorial_save"), "00002 00009 00000 ");

    // Into a fresh level, as the saved game is applied after Init: the comics' own save has
    // restarted them by then.
    ASSERT_TRUE(Build(true, 0));
    Level().PlayComicsByValue(u"id_comics_teleport");
    ASSERT_TRUE(Level().LoadLevelState(&element));
    EXPECT_EQ(Level().GetStage(), 1);
    EXPECT_EQ(Level().GetTutorial().GetCurrentStep(), 9);
    EXPECT_FALSE(Level().GetTutorial().IsStepVisible());

    // A tutorial never started is saved as such and restores nothing.
    ASSERT_TRUE(Build(true, 0));
    TiXmlElement untouched("user_data");
    ASSERT_TRUE(Level().SaveLevelState(&untouched));
    EXPECT_STREQ(untouched.Attribute("tutorial_save"), "00002 -0001 00001 ");
}

TEST_F(LevelTest, HandWrittenSavedStates) {
    // A stage of 1 is saved with its comics running, which the comics' own save restarts; they
    // keep the room from the player until they end.
    const struct {
        const char* name;
        const char* state;
        const char* tutorial;
        bool comics;
        int stage;
        int step;
        bool shown;
        std::size_t warnings;
        bool interactive;
    } cases[] = {
        {"last step", "1", "00002 00014 00001 ", true, 1, 14, true, 0, false},
        {"hidden display", "0", "00002 00003 00000 ", false, 0, 3, false, 0, true},
        {"never started", "0", "00002 -0001 00001 ", false, 0, -1, true, 0, true},
        {"finished", "0", "00002 00015 00001 ", false, 0, 15, true, 0, true},
        {"past the end", "0", "00002 00016 00001 ", false, 0, -1, true, 1, true},
        {"below the start", "0", "00002 -0005 00001 ", false, 0, -1, true, 1, true},
        {"a display flag of 7", "0", "00002 00003 00007 ", false, 0, -1, true, 1, true},
        {"one value only", "0", "00001 00005 ", false, 0, -1, true, 1, true},
        {"count only", "0", "00000 ", false, 0, -1, true, 1, true},
        {"no tutorial", "1", nullptr, true, 1, -1, true, 0, false},
        {"no state", nullptr, "00002 00001 00001 ", false, 7, 1, true, 0, true},
        // Nothing would end a comics stage without its comics, nor go on from a stage past it.
        {"the comics stage without its comics", "1", nullptr, false, 0, -1, true, 1, true},
        {"past the stages", "2", nullptr, false, 0, -1, true, 1, true},
        {"below the stages", "-1", nullptr, true, 0, -1, true, 1, true},
        {"no number", "up", nullptr, false, 0, -1, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(true, 7));
        if (c.comics)
            Level().PlayComicsByValue(u"id_comics_teleport");
        TiXmlElement element("user_data");
        if (c.state)
            element.SetAttribute("state", c.state);
        if (c.tutorial)
            element.SetAttribute("tutorial_save", c.tutorial);
        // The queued values as a fresh level holds them.
        element.SetAttribute("group_int", "0 0 0 0 0 0 0 0 -1 ");
        Level().ClearSaveQueues();
        Level().ReadSaveInts(&element, nullptr);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Level().LoadLevelState(&element));
        const std::vector<std::string> warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(Level().GetStage(), c.stage);
        EXPECT_EQ(Level().GetTutorial().GetCurrentStep(), c.step);
        EXPECT_EQ(Level().GetTutorial().IsStepVisible(), c.shown);
        EXPECT_EQ(warnings.size(), c.warnings) << ::testing::PrintToString(warnings);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
    }
}

// A tutorial continued at any step recharges the word hint as fast as the one the level started;
// one never started or already ended keeps the speed of play.
TEST_F(LevelTest, ARestoredTutorialGivesTheHintTheSpeedOfTheStartedOne) {
    ASSERT_TRUE(Build(false));
    const float beforeStart = Level().GetHintSpeed();
    Pass();
    ASSERT_TRUE(PassUntil([&] { return !Level().IsDialogRunning(); }));
    ASSERT_TRUE(PassUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }));
    const float started = Level().GetHintSpeed();
    ASSERT_NE(started, beforeStart);
    Level().GetTutorial().Finish();
    const float ended = Level().GetHintSpeed();

    for (int step = -1; step <= CTutorialScene::kStepCount; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(Build(true, 0));
        TiXmlElement element("user_data");
        element.SetAttribute("state", "0");
        element.SetAttribute("tutorial_save", level00::FormatTutorialSave({step, 1}).c_str());
        element.SetAttribute("group_int", "0 0 0 0 0 0 0 0 -1 ");
        Level().ClearSaveQueues();
        Level().ReadSaveInts(&element, nullptr);
        ASSERT_TRUE(Level().LoadLevelState(&element));
        const bool running = step >= 0 && step < CTutorialScene::kStepCount;
        EXPECT_EQ(Level().GetTutorial().IsActive(), running);
        EXPECT_EQ(Level().GetHintSpeed(), step < 0 ? beforeStart : running ? started : ended);
    }
}

// The nine values in their push order: comics list, arc phase, fade phase, policeman phase,
// spare, transmitter flown, portal phase, flicker tick, start marker.
TEST_F(LevelTest, QueuedValuesRoundTripInTheirPushOrder) {
    ASSERT_TRUE(Build(true, 0));
    TiXmlElement written("user_data");
    written.SetAttribute("state", 1);
    written.SetAttribute("group_int", "1 3 4 2 0 1 2266 57 8821 ");
    Level().ClearSaveQueues();
    Level().ReadSaveInts(&written, nullptr);
    Level().PlayComicsByValue(u"id_comics_teleport");
    ASSERT_TRUE(Level().LoadLevelState(&written));
    EXPECT_TRUE(Level().GetSaveInts().empty()) << "every queued value is the level's";
    EXPECT_EQ(Level().GetComicsList(), 1);
    EXPECT_EQ(Level().GetArcPhase(), 3);
    EXPECT_EQ(Level().GetFadePhase(), 4);
    EXPECT_EQ(Level().GetCopPhase(), 2);
    EXPECT_EQ(Level().GetTransmitterFlown(), 1);
    EXPECT_EQ(Level().GetPortalPhase(), CLevel00_Raskopki21::kPortalBars);
    EXPECT_EQ(Level().GetFlickerTick(), 57);
    EXPECT_EQ(Level().GetStartMarker(), CLevel00_Raskopki21::kMarkerAfterFadeIn);

    // Saved again as the game saves: the level pushes, the scene writes the queue.
    Level().ClearSaveQueues();
    TiXmlElement again("user_data");
    ASSERT_TRUE(Level().SaveLevelState(&again));
    Level().WriteSaveInts(&again, nullptr);
    EXPECT_STREQ(again.Attribute("group_int"), "1 3 4 2 0 1 2266 57 8821 ");
    EXPECT_STREQ(again.Attribute("state"), "1");

    // A fresh level is saved with its start dialogue still to come (marker 0).
    ASSERT_TRUE(Build(false, 0));
    Level().ClearSaveQueues();
    TiXmlElement fresh("user_data");
    ASSERT_TRUE(Level().SaveLevelState(&fresh));
    Level().WriteSaveInts(&fresh, nullptr);
    EXPECT_STREQ(fresh.Attribute("group_int"), "0 0 0 0 0 0 0 0 0 ");
}

TEST_F(LevelTest, HandWrittenQueuedValues) {
    const struct {
        const char* name;
        const char* ints;
        int comics, arc, fade, cop, flown, portal, tick, marker;
        int warnings;
    } cases[] = {
        {"teleport comics pending", "1 4 4 0 0 1 0 0 1 ", 1, 4, 4, 0, 1, 0, 0, 1, 0},
        {"mid flight", "0 2 0 0 0 0 0 0 -1 ", 0, 2, 0, 0, 0, 0, 0, -1, 0},
        // The clip is not saved: a portal caught while it plays goes on as if it had ended.
        {"during the clip", "1 4 4 0 0 1 7 80 -1 ", 1, 4, 4, 0, 1, 9, 80, -1, 1},
        {"waiting for the clip's end", "1 4 4 0 0 1 8 80 -1 ", 1, 4, 4, 0, 1, 9, 80, -1, 1},
        {"after the clip", "1 4 4 0 0 1 10 80 -1 ", 1, 4, 4, 0, 1, 10, 80, -1, 0},
        // Missing values leave the fields as Init set them, with one warning.
        {"short queue", "1 2 ", 1, 2, 0, 0, 0, 0, 0, -1, 1},
        {"no queue", nullptr, 0, 0, 0, 0, 0, 0, 0, -1, 1},
        // Values no step of the prologue reaches start again, each with a warning.
        {"steps past their ends", "2 5 2 4 9 2 5 -3 7 ", 0, 0, 0, 0, 0, 0, 0, -1, 8},
        {"the int limits", "2147483647 -2147483648 3 -1 0 -1 2267 -1 8822 ", 0, 0, 0, 0, 0, 0, 0, -1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(true, 0));
        TiXmlElement element("user_data");
        element.SetAttribute("state", 0);
        if (c.ints)
            element.SetAttribute("group_int", c.ints);
        Level().ClearSaveQueues();
        Level().ReadSaveInts(&element, nullptr);
        ::testing::internal::CaptureStderr();
        const bool loaded = Level().LoadLevelState(&element);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(Level().GetComicsList(), c.comics);
        EXPECT_EQ(Level().GetArcPhase(), c.arc);
        EXPECT_EQ(Level().GetFadePhase(), c.fade);
        EXPECT_EQ(Level().GetCopPhase(), c.cop);
        EXPECT_EQ(Level().GetTransmitterFlown(), c.flown);
        EXPECT_EQ(Level().GetPortalPhase(), c.portal);
        EXPECT_EQ(Level().GetFlickerTick(), c.tick);
        EXPECT_EQ(Level().GetStartMarker(), c.marker);
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings) << warnings;
    }
}

TEST_F(LevelTest, AMovedBackpackClearsTheSitesRegions) {
    ASSERT_TRUE(Build(true, 0));
    CGameScreen* room = CLevel00_Raskopki21::FindScreen(u"id_room", Level().GetRootScreen());
    ASSERT_NE(room, nullptr);
    room->hint.extraRegions.push_back({836, 472, 107, 104});
    TiXmlElement element("user_data");
    element.SetAttribute("state", 0);
    Level().LoadLevelState(&element);
    EXPECT_EQ(room->hint.extraRegions.size(), 1u);
    SetEvent(u"rukzak_state", 1);
    Level().LoadLevelState(&element);
    EXPECT_TRUE(room->hint.extraRegions.empty());
}

} // namespace
} // namespace level00test
