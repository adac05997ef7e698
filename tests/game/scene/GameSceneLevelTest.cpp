// The level as the game scene holds it: its parameters, the lookups over the whole level in
// their search order, and the hook defaults that do work.
#include "engine/data/Random.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <string>

namespace scenetest {
namespace {

using leveltest::Warnings;

class SceneParamsTest : public ::testing::Test {
protected:
    TestLevel m_level;
};

TEST_F(SceneParamsTest, FindingTimesAndTheLevelFile) {
    struct Row {
        const char* name;
        const char* value;
        int open;
        int show;
        int hide;
    };
    const Row rows[] = {
        {"time_show_finding_object", "0", 500, 500, 500},
        {"time_show_finding_object", "x", 500, 500, 500},
        {"time_show_finding_object", "250", 500, 250, 500},
        {"time_show_finding_object", " 42ms", 500, 42, 500},
        {"time_hide_finding_object", "0", 500, 500, 500},
        {"time_hide_finding_object", "x", 500, 500, 500},
        {"time_hide_finding_object", "-3", 500, 500, -3},
        {"time_open_panel_before_flying_item", "0", 0, 500, 500},
        {"time_open_panel_before_flying_item", "x", 0, 500, 500},
        {"time_open_panel_before_flying_item", "700", 700, 500, 500},
        // Held at int's end, as every number from content is; "0x20" is read as C's %i reads it.
        {"time_open_panel_before_flying_item", "99999999999", 2147483647, 500, 500},
        {"time_show_finding_object", "0x20", 500, 32, 500},
    };
    for (const Row& row : rows) {
        TestLevel level;
        EXPECT_TRUE(level.ReadInitParam(row.name, row.value, ""));
        EXPECT_EQ(level.GetTimeOpenPanel(), row.open) << row.name << " " << row.value;
        EXPECT_EQ(level.GetTimeShowFinding(), row.show) << row.name << " " << row.value;
        EXPECT_EQ(level.GetTimeHideFinding(), row.hide) << row.name << " " << row.value;
    }
    m_level.OnParam("level_filename", "levels/demo01.xml", "");
    EXPECT_EQ(m_level.GetLevelFileName(), "levels/demo01.xml");
}

TEST_F(SceneParamsTest, EveryKeyAlsoReachesTheAspects) {
    // The dialogue panel's own key, and the panel's caption key, arrive through the scene's hook.
    EXPECT_TRUE(m_level.ReadInitParam("dialogs_filename", "levels/other_events.xml", ""));
    EXPECT_EQ(m_level.GetEventFileName(), u"levels/other_events.xml");
    // The panel loads the caption's font at once: here there is none to load.
    const auto warnings =
        Warnings([&] { EXPECT_TRUE(m_level.ReadInitParam("button_back_text", "caption.xml 505 21", "id_back")); });
    EXPECT_EQ(warnings, std::vector<std::string>{"warning: font not found: data\\fonts\\caption.xml"});
    EXPECT_EQ(m_level.BackCaption().buttonPosition.x, 505.0f);
    // The scene's keys reach them too, and unknown keys change nothing.
    EXPECT_TRUE(m_level.ReadInitParam("no_such_key", "1", ""));
    EXPECT_EQ(m_level.GetTimeShowFinding(), 500);
}

// Every lookup has something to find in the wrong place first: the item "dup" is a recipe's
// result, a sub-item on the first screen, an item of that screen, of its sub-screen and of the
// second screen.
constexpr const char* kOrderLevel = R"(<level>
  <init_data events="levels/order_events.xml"/>
  <item_constructor><construct_items><built_up_item><out_items>
    <item filename="o.xml" id="dup" mode="item" state="not_active" title="output"/>
  </out_items></built_up_item></construct_items></item_constructor>
  <screens>
    <screen filename="a.xml" id="id_a">
      <environment>
        <animation_object filename="f.xml" id="anim_a" animation_mode="cycle" draw_mode="back" min_time_interval="-1" max_time_interval="-1"/>
      </environment>
      <items_list>
        <item filename="p.xml" id="parent" mode="object" state="active" title="parent">
          <subitems><item filename="s.xml" id="dup" mode="object" state="active" title="sub"/></subitems>
        </item>
        <item filename="a.xml" id="dup" mode="item" state="active" title="a"/>
      </items_list>
      <contact_objects>
        <contact_object filename="ca.xml" id="cobj_a"/>
      </contact_objects>
      <subscreens><subscreen>
        <screen filename="b.xml" id="id_b">
          <environment>
            <animation_object filename="g.xml" id="anim_b" animation_mode="cycle" draw_mode="back" min_time_interval="-1" max_time_interval="-1"/>
            <animation_object filename="h.xml" id="anim_a" animation_mode="cycle" draw_mode="back" min_time_interval="-1" max_time_interval="-1"/>
          </environment>
          <items_list><item filename="b.xml" id="dup" mode="item" state="active" title="b"/></items_list>
          <contact_objects>
            <contact_object filename="cb.xml" id="cobj_b"/>
            <contact_object filename="cc.xml" id="cobj_a"/>
          </contact_objects>
        </screen>
      </subscreen></subscreens>
    </screen>
    <screen filename="c.xml" id="id_c">
      <items_list>
        <item filename="c.xml" id="dup" mode="item" state="active" title="c"/>
        <item filename="c2.xml" id="only_c" mode="object" state="active" title="only c"/>
      </items_list>
    </screen>
  </screens>
</level>)";

class LevelLookupTest : public leveltest::LevelReadTest {
protected:
    void SetUp() override {
        Warnings([&] { ASSERT_TRUE(m_level.ReadModel(Parse(kOrderLevel, "order.xml")->ToElement())); });
    }
    CGameScreen* Screen(const char16_t* id) { return GameScene::FindScreen(id, m_level.GetRootScreen()); }

    TestLevel m_level;
};

TEST_F(LevelLookupTest, ItemsInTheLevelsOrder) {
    const auto title = [](const CScreenItem* item) { return item ? item->fileName : std::u16string(u"(none)"); };
    EXPECT_EQ(title(m_level.FindItem(u"dup", -1, false)), u"o.xml");
    EXPECT_EQ(title(m_level.FindItem(u"dup", -1, true)), u"s.xml");
    EXPECT_EQ(title(m_level.FindItem(u"dup", 1, true)), u"a.xml");
    EXPECT_EQ(title(m_level.FindItem(u"dup", 0, false)), u"s.xml");
    EXPECT_EQ(title(m_level.FindItemById(u"only_c", 0, false)), u"c2.xml");
    EXPECT_EQ(m_level.FindItemById(u"only_c", 1, false), nullptr);
    EXPECT_EQ(m_level.FindItemById(nullptr, -1, false), nullptr);
    EXPECT_EQ(m_level.FindItem(u"nothing", -1, false), nullptr);
    // Below a screen comes before the next top-level screen.
    EXPECT_EQ(title(GameScene::FindItemOnScreen(Screen(u"id_b"), u"dup", 1)), u"b.xml");
}

TEST_F(LevelLookupTest, ScreensContactObjectsAndAnimations) {
    EXPECT_EQ(Screen(u"id_a"), m_level.GetRootScreen());
    ASSERT_NE(Screen(u"id_b"), nullptr);
    EXPECT_EQ(Screen(u"id_b")->id, u"id_b");
    // The second top-level screen is not in the root's tree.
    EXPECT_EQ(Screen(u"id_c"), nullptr);
    EXPECT_EQ(GameScene::FindScreen(u"id_a", nullptr), nullptr);

    // The screen's own contact objects first, then those below it; the root for no screen.
    CContactObject* rootA = m_level.FindContactObject(u"cobj_a", nullptr);
    ASSERT_NE(rootA, nullptr);
    EXPECT_EQ(rootA->fileName, u"ca.xml");
    EXPECT_EQ(m_level.FindContactObject(u"cobj_a", Screen(u"id_b"))->fileName, u"cc.xml");
    EXPECT_EQ(m_level.FindContactObjectById(u"cobj_b", nullptr)->fileName, u"cb.xml");
    EXPECT_EQ(m_level.FindContactObject(u"nothing", nullptr), nullptr);
    rootA->object = 12;
    EXPECT_EQ(m_level.GetContactObjectAniId(u"cobj_a", nullptr), 12);
    EXPECT_EQ(m_level.FindObjectByName(u"cobj_a", nullptr), 12);
    EXPECT_EQ(m_level.FindObjectByName(u"cobj_b", nullptr), -1);
    EXPECT_EQ(m_level.FindObjectByName(u"nothing", nullptr), -1);

    ASSERT_NE(m_level.FindAnimationObject(u"anim_b", nullptr), nullptr);
    EXPECT_EQ(m_level.FindAnimationObject(u"anim_a", nullptr)->fileName, u"f.xml");
    EXPECT_EQ(m_level.FindAnimationObject(u"anim_a", Screen(u"id_b"))->fileName, u"h.xml");
    EXPECT_EQ(m_level.FindAnimationObject(u"nothing", nullptr), nullptr);
}

TEST(SceneLookupWithoutLevel, NothingIsFound) {
    TestLevel level;
    EXPECT_EQ(level.FindContactObject(u"cobj_a", nullptr), nullptr);
    EXPECT_EQ(level.GetContactObjectAniId(u"cobj_a", nullptr), -1);
    EXPECT_EQ(level.FindObjectByName(u"cobj_a", nullptr), -1);
    EXPECT_EQ(level.FindAnimationObject(u"anim_a", nullptr), nullptr);
    EXPECT_EQ(level.FindItem(u"dup", -1, false), nullptr);
    std::u16string collect;
    level.GetCollectScreenId(collect, nullptr);
    EXPECT_EQ(collect, u"unknown");
    EXPECT_EQ(level.GetScreenStage(), 0);
}

TEST_F(LevelLookupTest, HookDefaultsThatDoWork) {
    // Leaving is blocked only while a group is collected.
    EXPECT_FALSE(m_level.IsLeaveScreenBlocked(m_level.GetRootScreen()));
    m_level.SetGroupItems({u"dup"});
    EXPECT_TRUE(m_level.IsLeaveScreenBlocked(m_level.GetRootScreen()));
    m_level.SetGroupItems({});

    // Interaction: never while not interactive; with the cursor hidden the level, then the
    // gadget, decide.
    EXPECT_TRUE(m_level.CanInteractNow(nullptr));
    m_level.SetCursorShown(false);
    EXPECT_FALSE(m_level.CanInteractNow(nullptr));
    m_level.SetCursorShown(true);
    m_level.SetInteractive(false);
    int kind = 3;
    EXPECT_FALSE(m_level.CanInteractNow(&kind));
    EXPECT_EQ(kind, 3);
    m_level.SetInteractive(true);

    EXPECT_FLOAT_EQ(m_level.GetGroupItemPulse(0.0f), 1.0f);
    EXPECT_NEAR(m_level.GetGroupItemPulse(0.5f), 1.2f, 1e-6f);
    EXPECT_EQ(m_level.OnTakenItemStored(nullptr), -1);
    EXPECT_EQ(m_level.ShowLevelHint(nullptr), 0);
    PointF start{512.0f, 384.0f};
    EXPECT_FALSE(m_level.GetItemFlightStart(nullptr, start));
    EXPECT_FLOAT_EQ(start.x, 512.0f);
    EXPECT_TRUE(m_level.UpdateContactObjectAction(0, nullptr));

    // A use rebuilds the current screen's sparkle regions for an empty hand.
    m_level.GetRootScreen()->hint.lightRegions.push_back({1, 2, 3, 4});
    m_level.OnContactObjectUsed(nullptr, true);
    EXPECT_TRUE(m_level.GetRootScreen()->hint.lightRegions.empty());
}

TEST(SceneLightRegions, PushBackIndexGivesTheNewEntrysIndex) {
    std::vector<LevelRect> list;
    EXPECT_EQ(PushBackIndex(list, {1, 2, 3, 4}), 0);
    EXPECT_EQ(PushBackIndex(list, {5, 6, 7, 8}), 1);
    EXPECT_EQ(list.back(), (LevelRect{5, 6, 7, 8}));
}

} // namespace
} // namespace scenetest
