// The prologue's part of a saved game: "state", "tutorial_save" and its nine queued values.
#include "tests/game/levels/level00/LevelTestEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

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

    // Into a fresh level, as the saved game is applied after Init.
    ASSERT_TRUE(Build(true, 0));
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
    const struct {
        const char* name;
        const char* state;
        const char* tutorial;
        int stage;
        int step;
        bool shown;
    } cases[] = {
        {"last step", "1", "00002 00014 00001 ", 1, 14, true},
        {"hidden display", "0", "00002 00003 00000 ", 0, 3, false},
        {"never started", "0", "00002 -0001 00001 ", 0, -1, true},
        {"past the end", "0", "00002 00015 00001 ", 0, -1, true},
        {"below the start", "0", "00002 -0005 00001 ", 0, -1, true},
        {"one value only", "0", "00001 00005 ", 0, -1, true},
        {"count only", "0", "00000 ", 0, -1, true},
        {"no tutorial", "1", nullptr, 1, -1, true},
        {"no state", nullptr, "00002 00001 00001 ", 7, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(true, 7));
        TiXmlElement element("user_data");
        if (c.state)
            element.SetAttribute("state", c.state);
        if (c.tutorial)
            element.SetAttribute("tutorial_save", c.tutorial);
        EXPECT_TRUE(Level().LoadLevelState(&element));
        EXPECT_EQ(Level().GetStage(), c.stage);
        EXPECT_EQ(Level().GetTutorial().GetCurrentStep(), c.step);
        EXPECT_EQ(Level().GetTutorial().IsStepVisible(), c.shown);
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
        // Missing values leave the fields as Init set them.
        {"short queue", "1 2 ", 1, 2, 0, 0, 0, 0, 0, -1, 0},
        {"no queue", nullptr, 0, 0, 0, 0, 0, 0, 0, -1, 0},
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
