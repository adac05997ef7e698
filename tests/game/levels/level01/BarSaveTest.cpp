// The bar's saved state: "state", then eight values through the save queue in a fixed order.
#include "tests/game/levels/level01/BarTestEnv.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace level01test {
namespace {

// What the game scene's save does around the level's part: the queue emptied, the level's
// pushes, the queue written after them.
bool SaveTo(Level001Scene& bar, TiXmlElement* element) {
    bar.ClearSaveQueues();
    const bool saved = bar.SaveLevelState(element);
    bar.WriteSaveInts(element, nullptr);
    return saved;
}

// And its restore: the queue read first, then the level's pops.
bool LoadFrom(Level001Scene& bar, const TiXmlElement* element) {
    bar.ClearSaveQueues();
    bar.ReadSaveInts(element, nullptr);
    return bar.LoadLevelState(element);
}

TEST_F(BarTest, SaveRoundTrip) {
    BuildInHall();
    SetEvent(u"lemon_dolka_insert", 1);
    const std::u16string lemon = u"id_co_lemon";
    Bar().UpdateContactObjectAction(m_now, &lemon);
    ASSERT_EQ(Bar().GetLeftBarrelStep(), 1);
    Bar().PlayTakeSound(Item(u"id_cxema2"));
    EXPECT_FALSE(Bar().SaveLevelState(nullptr));
    EXPECT_FALSE(Bar().LoadLevelState(nullptr));
    TiXmlElement element("user_data");
    ASSERT_TRUE(SaveTo(Bar(), &element));
    EXPECT_STREQ(element.Attribute("state"), "0");
    EXPECT_STREQ(element.Attribute("group_int"), "-1 -1 0 2 0 1 0 0 ");

    ASSERT_TRUE(Build(true));
    ASSERT_TRUE(LoadFrom(Bar(), &element));
    EXPECT_EQ(Bar().GetViewState(), 0);
    EXPECT_EQ(Bar().GetRecipeHalfPending(), 2);
    EXPECT_EQ(Bar().GetLeftBarrelStep(), 1);
    EXPECT_TRUE(Bar().IsInteractive());
}

TEST_F(BarTest, HandWrittenSaves) {
    const struct {
        const char* name;
        const char* state;
        const char* ints;
        int view, firstSay, leave, entry, recipe;
        bool tube;
        int left, right, cups;
    } cases[] = {
        {"every field", "1", "0 1 2 1 1 3 4 2 ", 1, 0, 1, 2, 1, true, 3, 4, 2},
        {"a tube flag of 7 starts again", "2", "-1 -1 0 0 7 0 0 4 ", 2, -1, -1, 0, 0, false, 0, 0, 4},
        {"short queue", "0", "0 -1 ", 0, 0, -1, 0, 0, false, 0, 0, 0},
        // No comics runs in these: the comics stage, the saved one or the constructor's, goes
        // back to the hall.
        {"no queue", "4", nullptr, 0, -1, -1, 0, 0, false, 0, 0, 0},
        {"no state", nullptr, "-1 -1 0 0 0 4 4 4 ", 0, -1, -1, 0, 0, false, 4, 4, 4},
        {"a piece that is no number", "0", "x -1 0 0 1 0 0 4 ", 0, 0, -1, 0, 0, true, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(true));
        TiXmlElement element("user_data");
        if (c.state)
            element.SetAttribute("state", c.state);
        if (c.ints)
            element.SetAttribute("group_int", c.ints);
        EXPECT_TRUE(LoadFrom(Bar(), &element));
        EXPECT_EQ(Bar().GetViewState(), c.view);
        EXPECT_EQ(Bar().GetFirstSayPending(), c.firstSay);
        EXPECT_EQ(Bar().GetMinigameLeaveStep(), c.leave);
        EXPECT_EQ(Bar().GetMachineEntryMode(), c.entry);
        EXPECT_EQ(Bar().GetRecipeHalfPending(), c.recipe);
        EXPECT_EQ(Bar().GetTubeKeyFlag(), c.tube);
        EXPECT_EQ(Bar().GetLeftBarrelStep(), c.left);
        EXPECT_EQ(Bar().GetRightBarrelStep(), c.right);
        EXPECT_EQ(Bar().GetCupDeliveryStep(), c.cups);
    }
}

// Steps the bar never takes start again, each with one warning; a barrel whose slice went in
// rests at its last step.
TEST_F(BarTest, ValuesTheBarNeverReachesStartAgain) {
    ASSERT_TRUE(Build(true));
    SetEvent(u"orange_dolka_insert", 1);
    TiXmlElement element("user_data");
    element.SetAttribute("state", "7");
    element.SetAttribute("group_int", "1 2 3 3 2 5 -1 5 ");
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadFrom(Bar(), &element));
    const std::vector<std::string> warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(warnings.size(), 9u) << ::testing::PrintToString(warnings);
    EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewHall);
    EXPECT_EQ(Bar().GetFirstSayPending(), -1);
    EXPECT_EQ(Bar().GetMinigameLeaveStep(), -1);
    EXPECT_EQ(Bar().GetMachineEntryMode(), 0);
    EXPECT_EQ(Bar().GetRecipeHalfPending(), 0);
    EXPECT_FALSE(Bar().GetTubeKeyFlag());
    EXPECT_EQ(Bar().GetLeftBarrelStep(), 0);
    EXPECT_EQ(Bar().GetRightBarrelStep(), 4);
    EXPECT_EQ(Bar().GetCupDeliveryStep(), 0);
}

// The bar continued in a comics stage whose comics does not run, or with a stage it has not,
// goes on in the hall with one warning; continued with its block missing, it goes on in the hall
// with the game scene's warning alone.
TEST_F(BarTest, AStageNothingWouldEndGoesOnInTheHall) {
    const struct {
        const char* name;
        const char* state; // null: no block
    } cases[] = {
        {"the finish comics", "4"}, {"the start comics", "3"},       {"past the stages", "5"},
        {"below the stages", "-1"}, {"the int limit", "2147483647"}, {"no number", "up"},
        {"no block", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(true));
        std::string text = "<root_save_data><common_data current_scene=\"id_scr_hall\"/><game_scene_data/>";
        if (c.state)
            text += std::string("<user_data state=\"") + c.state + "\" group_int=\"-1 -1 0 0 0 0 0 4 \"/>";
        TiXmlDocument save;
        save.Parse((text + "</root_save_data>").c_str());
        ASSERT_FALSE(save.Error());
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Bar().LoadGame(&save));
        const std::vector<std::string> warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewHall);
        EXPECT_FALSE(Bar().IsComicsPlaying());
    }
}

// The cups go to the barman in group mode, which counts them as no finds; a restore counts the
// same, or the farewell's "fewer than 14 finds" and the all-collected check would see ten more.
TEST_F(BarTest, ARestoreCountsTheCollectedCupsAsNoFinds) {
    ASSERT_TRUE(Build(true));
    TiXmlDocument save;
    ASSERT_TRUE(save.Parse("<root_save_data><common_data current_scene=\"id_scr_hall\"/><game_scene_data><items>"
                           "<item id_name=\"mod_it_id_beer_cup1\" state=\"7\"/>"
                           "<item id_name=\"mod_it_id_beer_cup2\" state=\"7\"/>"
                           "<item id_name=\"obj_glass\" state=\"7\"/>"
                           "<item id_name=\"obj_fork\" state=\"1\"/>"
                           "<item id_name=\"id_cxema1\" state=\"7\"/>"
                           "<item id_name=\"mod_it_id_beer_cups\" state=\"7\"/>"
                           "</items></game_scene_data></root_save_data>") != nullptr ||
                !save.Error());
    ASSERT_TRUE(Bar().LoadGame(&save));
    EXPECT_EQ(Bar().GameScene::GetCollectedItemCount(), 1);
    EXPECT_EQ(Bar().GameScene::GetCollectedKeyItemCount(), 2);
}

TEST_F(BarTest, ARunningMachineClearsTheRegionsOnLoad) {
    ASSERT_TRUE(Build(true));
    CGameScreen* machine = Level001Scene::FindScreen(u"id_scr_apparat", Bar().GetRootScreen());
    ASSERT_NE(machine, nullptr);
    machine->hint.lightRegions.push_back({1, 2, 3, 4});
    TiXmlElement element("user_data");
    element.SetAttribute("state", 0);
    Bar().LoadLevelState(&element);
    EXPECT_EQ(machine->hint.lightRegions.size(), 1u);
    SetEvent(u"onoff_value", 1);
    Bar().LoadLevelState(&element);
    EXPECT_TRUE(machine->hint.lightRegions.empty());
    CGameScreen* hall = Level001Scene::FindScreen(u"id_scr_hall", Bar().GetRootScreen());
    EXPECT_TRUE(hall->hint.extraRegions.empty());
}

} // namespace
} // namespace level01test
