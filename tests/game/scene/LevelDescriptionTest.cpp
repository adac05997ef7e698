// The level file: where it is read from, its init data, find-list set-up and recipes, and what
// makes it fail.
#include "game/scene/LevelDescription.h"
#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "game/scene/LevelTitle.h"
#include "tests/game/scene/LevelModelTestEnv.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace leveltest {
namespace {

using LevelDescriptionTest = LevelReadTest;

// ReadLevelModel refuses a level without a screen, so the bodies under test borrow this smallest
// accepted one.
constexpr const char* kOneScreen = "<screens><screen filename=\"b\" id=\"root\"/></screens>";

// The body goes in front of the screens, so init data, find lists and recipes stand where a level
// file has them. A body that needs screens of its own is written out as a whole level in its test
// instead.
std::string Level(const std::string& body) {
    return "<level>" + body + kOneScreen + "</level>";
}

// Runs three init_data elements through the reader: an empty one for the defaults, a full one for
// the mapping from attribute to field, and one with words the reader does not act on, which must
// end at the same values as missing attributes.
TEST_F(LevelDescriptionTest, InitDataGivesTheLevelSettings) {
    struct Case {
        const char* initData;
        std::function<void(const LevelSettings&)> check;
    };
    const std::vector<Case> cases = {
        {"<init_data/>",
         [](const LevelSettings& s) {
             EXPECT_EQ(s.hints, 0);
             EXPECT_EQ(s.eventsFile, u"");
             EXPECT_FALSE(s.collectMode);
             EXPECT_FALSE(s.backFilling);
             // Here 0 stands for the attribute being absent. In the later cases "low" gives 1 and
             // "high" gives 0 again, so an unmatched word cannot be told from a missing one.
             EXPECT_EQ(s.finalItemTakeMode, 0);
         }},
        {"<init_data hints=\"4\" events=\"levels/e.xml\" mode_items_result_id=\"r1\" "
         "second_scene_id_for_result_id=\"s2\" second_mode_items_result_id=\"r2\" sceneid3_for_items_collect=\"s3\" "
         "sceneid3_result_items_id=\"r3\" objects_collect_mode=\"only_current_screen\" "
         "back_filling_contact_objects=\"true\" take_mode_for_collect_all_final_item=\"low\"/>",
         [](const LevelSettings& s) {
             EXPECT_EQ(s.hints, 4);
             EXPECT_EQ(s.eventsFile, u"levels/e.xml");
             EXPECT_EQ(s.resultItemId, u"r1");
             EXPECT_EQ(s.secondScreenId, u"s2");
             EXPECT_EQ(s.secondResultItemId, u"r2");
             EXPECT_EQ(s.thirdScreenId, u"s3");
             EXPECT_EQ(s.thirdResultItemId, u"r3");
             // The word "only_current_screen" switches this on, and "true" does the same for back
             // filling. In the last case "all" and "yes" leave both off, so a truthy-looking word
             // is not enough.
             EXPECT_TRUE(s.collectMode);
             EXPECT_TRUE(s.backFilling);
             EXPECT_EQ(s.finalItemTakeMode, 1);
         }},
        {"<init_data hints=\"-2\" objects_collect_mode=\"all\" back_filling_contact_objects=\"yes\" "
         "take_mode_for_collect_all_final_item=\"high\"/>",
         [](const LevelSettings& s) {
             EXPECT_EQ(s.hints, -2); // kept; only a value above 0 reaches the game object
             EXPECT_FALSE(s.collectMode);
             EXPECT_FALSE(s.backFilling);
             EXPECT_EQ(s.finalItemTakeMode, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initData);
        // A fresh model for each case keeps the settings of the full case from showing up in the
        // one after it.
        LevelModel model;
        ASSERT_TRUE(ReadLevelModel(Parse(Level(c.initData)), &m_owner, model, nullptr));
        c.check(model.settings);
    }
}

// The item's title attribute holds a text id, and the model must end up with the text behind it.
// That works when the reader loads the file named in init_data before it reaches the screens; with
// the order turned round, "id_vase" would be looked up in a table that does not have it yet.
TEST_F(LevelDescriptionTest, TheTextsFileIsLoadedBeforeItemsReadTheirTitles) {
    // The attribute says "levels/t.xml" and the pack entry is "data\scr_eng\levels\t.xml": the
    // reader adds the folder and the pack uses backslashes.
    m_pack = std::make_unique<testsupport::ScopedPack>(std::vector<std::pair<std::u16string, std::string>>{
        {u"data\\scr_eng\\levels\\t.xml",
         "<texts language=\"rus\"><text id=\"id_vase\"><value>Vase</value></text></texts>"}});
    LevelModel model;
    ASSERT_TRUE(ReadLevelModel(Parse(R"(<level><init_data events="e" texts="levels/t.xml"/><screens>
        <screen filename="b" id="root"><items_list><item filename="i" id="vase" title="id_vase" mode="object" state="active"/>
        </items_list></screen></screens></level>)"),
                               &m_owner, model, nullptr));
    // The setting keeps the path as written in the attribute, without the folder it was loaded
    // from.
    EXPECT_EQ(model.settings.textsFile, u"levels/t.xml");
    EXPECT_EQ(model.screens.at(0)->items.at(0)->title, u"Vase");
}

// Covers the three lists inside the find-list element, which treat a missing id differently, and
// then the stage that is filled in when the level gives none.
TEST_F(LevelDescriptionTest, FindListSetUp) {
    LevelModel model;
    const auto warnings = Warnings([&] {
        ASSERT_TRUE(ReadLevelModel(Parse(Level(R"(<first_find_list_objects count_by_width="7" count_by_height="2">
            <object id="a" name="Name A"/>
            <object name="nameless"/>
            <priority_items_list><item id="p1"/><item/><item id="p2"/></priority_items_list>
            <priority_items_list7>
              <stage><item id="s1"/><item id="random_object"/></stage>
              <stage/>
            </priority_items_list7>
          </first_find_list_objects>)")),
                                   &m_owner, model, nullptr));
    });
    // The priority list also has an item without an id, but that one is passed over without a
    // warning.
    EXPECT_EQ(warnings.size(), 1u); // the object without an id
    const FindListSetup& setup = model.findList;
    EXPECT_EQ(setup.countByWidth, 7);
    EXPECT_EQ(setup.countByHeight, 2);
    // The object without an id is still added, with an empty id, so the list keeps its length and
    // order. The priority list does the opposite: three entries go in and two ids come out.
    ASSERT_EQ(setup.objects.size(), 2u);
    EXPECT_EQ(setup.objects[0].name, u"Name A");
    EXPECT_EQ(setup.objects[1].id, u"");
    EXPECT_EQ(setup.priorityItems, (std::vector<std::u16string>{u"p1", u"p2"}));
    // Each stage element becomes one inner list. The empty stage stays as an empty list, so a
    // stage's index still matches its place in the file. The word "random_object" is stored like
    // an ordinary id at this point.
    EXPECT_EQ(setup.stages, (std::vector<std::vector<std::u16string>>{{u"s1", u"random_object"}, {}}));
    EXPECT_EQ(setup.currentStage, 0);

    // Without staged priorities, or with an empty list of them: one stage of seven random objects.
    const std::vector<std::u16string> sevenRandom(7, u"random_object");
    // The first body leaves the whole find-list element out and the second gives an empty staged
    // list; both must end with the same single default stage.
    for (const char* body : {"", "<first_find_list_objects><priority_items_list7/></first_find_list_objects>"}) {
        SCOPED_TRACE(body);
        LevelModel plain;
        ASSERT_TRUE(ReadLevelModel(Parse(Level(body)), &m_owner, plain, nullptr));
        EXPECT_EQ(plain.findList.stages, (std::vector<std::vector<std::u16string>>{sevenRandom}));
    }
}

// Reads three recipes: a complete one, one whose event list stands in the wrong place, and an
// empty one. The complete one carries an unknown ingredient mode, a second result item and an
// event rule, so each fallback shows in a single read.
TEST_F(LevelDescriptionTest, Recipes) {
    LevelModel model;
    ASSERT_TRUE(ReadLevelModel(Parse(Level(R"(<item_constructor><construct_items>
        <built_up_item>
          <in_items><in id="a" mode="killed"/><in id="b" mode="dont_killed"/><in id="c" mode="other"/></in_items>
          <out_items>
            <item filename="k.xml" id="knife" mode="item" state="active"/>
            <item filename="x.xml" id="second" mode="item" state="active"/>
            <event_list><event name="made" value="1"><add_params><param value="add"/></add_params></event></event_list>
            <change_mode_in_items>
              <ins_events>
                <event_list><event name="keep" value="1"><add_params><param value="add"/></add_params></event></event_list>
                <ins><in id="a" mode="dont_killed"/></ins>
              </ins_events>
            </change_mode_in_items>
          </out_items>
        </built_up_item>
        <built_up_item>
          <event_list><event name="misplaced" value="1"/></event_list>
          <in_items><in id="d" mode="killed"/></in_items>
        </built_up_item>
        <built_up_item/>
      </construct_items></item_constructor>)")),
                               &m_owner, model, nullptr));
    // Keeping the empty recipe means a recipe's index is its position in the file.
    ASSERT_EQ(model.recipes.size(), 3u); // appended even when empty
    const BuiltUpItemRecipe& knife = model.recipes[0];
    ASSERT_EQ(knife.ingredients.size(), 3u);
    // The modes map as "killed" to consumed and "dont_killed" to kept. The unknown word "other"
    // also ends as consumed, so a misspelt mode uses the item up.
    EXPECT_EQ(knife.ingredients[0].mode, RecipeIngredient::kConsumed);
    EXPECT_EQ(knife.ingredients[1].mode, RecipeIngredient::kKept);
    EXPECT_EQ(knife.ingredients[2].mode, RecipeIngredient::kConsumed);
    EXPECT_EQ(knife.ingredients[2].itemId, u"c");
    // Only the first result item is read; it waits inactive.
    ASSERT_EQ(knife.result.size(), 1u);
    EXPECT_EQ(knife.result[0]->id, u"knife");
    // The XML says state="active", so the reader overrides the item's own attribute for a recipe
    // result.
    EXPECT_EQ(knife.result[0]->state, CScreenItem::kStateNotActive);
    // The result item gets the owner that was handed to ReadLevelModel.
    EXPECT_EQ(knife.result[0]->owner, &m_owner);
    // The event takes its "add" parameter here, while the same parameter inside a rule is ignored
    // below and leaves kApplySet.
    EXPECT_EQ(knife.events, (EventList{{u"made", 1, kApplyAdd}}));
    ASSERT_EQ(knife.rules.size(), 1u);
    EXPECT_EQ(knife.rules[0].terms, (EventList{{u"keep", 1, kApplySet}})); // rule terms take no add_params
    ASSERT_EQ(knife.rules[0].ingredients.size(), 1u);
    // The rule names item "a" as kept although the recipe itself consumes it. The two ingredient
    // lists are held apart, so reading the rule must not change the mode checked above.
    EXPECT_EQ(knife.rules[0].ingredients[0].mode, RecipeIngredient::kKept);
    EXPECT_FALSE(knife.built);
    // An event list outside "out_items" is not the recipe's.
    EXPECT_TRUE(model.recipes[1].events.empty());
    EXPECT_TRUE(model.recipes[1].result.empty());
    // The misplaced event list is skipped without stopping the read: the ingredient after it still
    // arrives.
    EXPECT_EQ(model.recipes[1].ingredients.size(), 1u);
    EXPECT_TRUE(model.recipes[2].ingredients.empty());
}

// Calls the ingredient reader directly, reusing one struct so that values left from an earlier
// call would be seen.
TEST_F(LevelDescriptionTest, IngredientsWithoutIdOrModeWarn) {
    // Starts filled in, so the checks can tell a field that was reset from one that was never
    // touched.
    RecipeIngredient ingredient{u"old", RecipeIngredient::kKept};
    const auto warnings =
        Warnings([&] { EXPECT_TRUE(ParseIngredient(Parse("<in mode=\"dont_killed\"/>"), &ingredient)); });
    // One exact text is compared here, including the document name that Parse gives by default and
    // the element's line number.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "warning: level.xml: <in> (line 1) has no \"id\"; read as empty and consumed"}));
    // A missing id replaces "old" with an empty string, and the call still returns true.
    EXPECT_EQ(ingredient.itemId, u"");
    EXPECT_EQ(ingredient.mode, RecipeIngredient::kKept);
    EXPECT_EQ(Warnings([&] { ParseIngredient(Parse("<in id=\"x\"/>"), &ingredient); }).size(), 1u);
    // The mode was kept after the previous call, so consumed here shows that a missing mode is
    // written as the default rather than left alone.
    EXPECT_EQ(ingredient.mode, RecipeIngredient::kConsumed);
    // A missing element or a missing target makes the call return false.
    EXPECT_FALSE(ParseIngredient(nullptr, &ingredient));
    EXPECT_FALSE(ParseIngredient(Parse("<in id=\"x\" mode=\"killed\"/>"), nullptr));
}

// Tries a level with no screens element, one with an empty element, and one whose screen has no
// filename. Each gives exactly one warning.
TEST_F(LevelDescriptionTest, ALevelNeedsAScreen) {
    struct Case {
        const char* xml;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"<level><init_data events=\"e\"/></level>", "warning: level.xml: the level has no screen"},
        {"<level><screens/></level>", "warning: level.xml: the level has no screen"},
        {"<level><screens><screen/></screens></level>", "warning: level.xml: <screen> (line 1) has no \"filename\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        LevelModel model;
        bool read = false;
        const auto warnings = Warnings([&] { read = ReadLevelModel(Parse(c.xml), &m_owner, model, nullptr); });
        ASSERT_EQ(warnings.size(), 1u);
        // Compares the beginning alone, since a warning may go on after the part given in the
        // case.
        EXPECT_TRUE(warnings[0].starts_with(c.warning)) << warnings[0];
        // The result is held against the model rather than a fixed answer: success must go
        // together with having at least one screen.
        EXPECT_EQ(read, !model.screens.empty());
        // A level that fails gets no default stage.
        EXPECT_EQ(model.findList.stages.empty(), !read);
    }
    LevelModel model;
    EXPECT_FALSE(ReadLevelModel(nullptr, &m_owner, model, nullptr));
}

// Recipe results, screen items, subitems and items of subscreens share one set of ids. A repeat is
// reported but does not make the read fail.
TEST_F(LevelDescriptionTest, ItemIdsUsedTwiceAreReported) {
    LevelModel model;
    const auto warnings = Warnings([&] {
        ASSERT_TRUE(ReadLevelModel(Parse(R"(<level>
<item_constructor><construct_items><built_up_item><out_items>
<item filename="k" id="knife" mode="item" state="active"/>
</out_items></built_up_item></construct_items></item_constructor>
<screens><screen filename="b" id="root"><items_list>
<item filename="i" id="vase" mode="object" state="active"/>
<item filename="i" id="knife" mode="item" state="active"/>
<item filename="i" id="cup" mode="object" state="active"><subitems>
<item filename="i" id="vase" mode="object" state="active"/>
</subitems></item>
</items_list>
<subscreens><subscreen><screen filename="b" id="sub"><items_list>
<item filename="i" id="vase" mode="object" state="active"/>
</items_list></screen></subscreen></subscreens>
</screen></screens></level>)"),
                                   &m_owner, model, nullptr));
    });
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{
            "warning: level.xml: item id \"knife\" (line 7) is used before (line 3); a saved game restores only one",
            "warning: level.xml: item id \"vase\" (line 9) is used before (line 6); a saved game restores only one",
            "warning: level.xml: item id \"vase\" (line 13) is used before (line 6); a saved game restores only "
            "one"}));
}

// Passes a title card as the last argument, where the other tests pass null to read a level
// without one.
TEST_F(LevelDescriptionTest, TheTitleCardReadsItsPartOfTheInitData) {
    LevelModel model;
    CLevelTitle title;
    ASSERT_TRUE(ReadLevelModel(Parse(Level(R"(<init_data events="e"><level_title font_filename="f.xml">
        <title text="One"/><title text="Two" x="10" y="20"/></level_title></init_data>)")),
                               &m_owner, model, &title));
    EXPECT_EQ(title.GetFontFileName(), u"f.xml");
    // The first line has no position and is still kept, so x and y are optional.
    EXPECT_EQ(title.GetLines().size(), 2u);
    EXPECT_FALSE(title.IsRunning()); // read, then reset at once
}

// Adds a game folder for the tests that write loose level files to disk.
class LevelFileTest : public LevelDescriptionTest {
protected:
    testsupport::ScopedGameFolder m_folder;
};

// Every source marks its init data with "pack" or "disk", so the events attribute tells where a
// level came from. The name "both.xml" exists in both places and must give "pack".
TEST_F(LevelFileTest, ReadFromThePackFirstThenFromALooseFile) {
    m_pack = std::make_unique<testsupport::ScopedPack>(std::vector<std::pair<std::u16string, std::string>>{
        {u"data\\scr_eng\\levels\\in_pack.xml", "<level><init_data events=\"pack\"/></level>"},
        {u"data\\scr_eng\\levels\\both.xml", "<level><init_data events=\"pack\"/></level>"},
        {u"data\\scr_eng\\levels\\no_root.xml", "<something/>"}});
    std::filesystem::create_directories(m_folder.Path() / "data" / "scr_eng" / "Levels");
    for (const char* name : {"Loose.xml", "both.xml"})
        std::ofstream(m_folder.Path() / "data" / "scr_eng" / "Levels" / name)
            << "<level><init_data events=\"disk\"/></level>";
    // What a name climbing out of the texts folder would reach.
    std::filesystem::create_directories(m_folder.Path() / "data" / "levels");
    // Seen from data\scr_eng, the name "../levels/loose.xml" leads to this file. It has a proper
    // level root, so the last case would get a root if such a name were followed.
    std::ofstream(m_folder.Path() / "data" / "levels" / "loose.xml") << "<level/>";

    struct Case {
        const char* name;
        const char* events; // null: no root
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"levels/in_pack.xml", "pack", nullptr},
        {"levels/both.xml", "pack", nullptr},
        {"levels\\loose.xml", "disk", nullptr}, // found whatever the case on disk
        {"levels/missing.xml", nullptr, "warning: data\\scr_eng\\levels\\missing.xml: level file not found"},
        {"levels/no_root.xml", nullptr, "warning: data\\scr_eng\\levels\\no_root.xml: no \"level\" element"},
        {"../levels/loose.xml", nullptr, "level file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The root points into this document, so the document is declared outside the captured
        // call and must outlive the checks on the root.
        XmlDocument document;
        const TiXmlElement* root = nullptr;
        const auto warnings = Warnings([&] { root = LoadLevelFile(c.name, document); });
        // A level that is found must load without any warning; one that is not must give null and
        // exactly one.
        if (c.events) {
            ASSERT_NE(root, nullptr);
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(XmlAttributeUtf8(root->FirstChildElement("init_data"), "events"), WideFromAscii(c.events));
        } else {
            EXPECT_EQ(root, nullptr);
            ASSERT_EQ(warnings.size(), 1u);
            // Searches inside the line because the last case gives just the end of its message.
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        }
    }
}

} // namespace
} // namespace leveltest
