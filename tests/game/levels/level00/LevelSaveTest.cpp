// The prologue's part of a saved game: "state" and "tutorial_save".
#include "tests/game/levels/level00/LevelTestEnv.h"

#include <tinyxml.h>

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
