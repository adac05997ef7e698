// The dialogue panel inside the aspect host, the aspects' test level: loading order, the one
// parameter hook, the scene slots in a level's order, the saved state, and the panel's frames.
#include "engine/data/Strings.h"
#include "tests/game/story/StoryTestEnv.h"
#include "tests/game/support/AspectHostScene.h"
#include "tests/support/GoldenImage.h"

#include <tinyxml.h>

namespace storytest {
namespace {

class AspectHostTest : public StoryTest {
protected:
    void TearDown() override {
        m_host.reset();
        StoryTest::TearDown();
    }
    // A host of the demo level, initialised; its log cleared.
    AspectHostScene& Host() {
        if (!m_host) {
            EXPECT_TRUE(testsupport::BootAspectHost(m_host));
        }
        return *m_host;
    }
    // Updates every 20 ms from..to (inclusive).
    void Run(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t t = from; t <= to; t += 20)
            Host().Update(t);
    }
    platform::gfx::PixelBuffer HostFrame() {
        return Frame([&](const SpriteHolder& holder) { Host().Render(holder); });
    }

    std::unique_ptr<AspectHostScene> m_host;
};

// The level's parameters, the panel's, the minigame panel's, then the diary's, which its Init
// reads after the level file, the dialogue panel and the panel; last the three items handed to
// the inventory, each landing with a look at the diary's tasks.
TEST_F(AspectHostTest, InitLoadsInALevelsOrder) {
    OpenDemoPack();
    AspectHostScene host;
    ASSERT_TRUE(host.Init());
    EXPECT_EQ(host.log, (std::vector<std::string>{"param level_filename",
                                                  "param dialogs_filename",
                                                  "param button_mainmenu_text",
                                                  "param button_inventory_text",
                                                  "param button_dnevnik_text",
                                                  "param button_hint_word_text",
                                                  "param button_back_text",
                                                  "param hint_time_restore",
                                                  "param hint_item_time_restore",
                                                  "param minigame_button_mainmenu_text",
                                                  "param minigame_button_help_text",
                                                  "param minigame_button_skip_text",
                                                  "param minigame_button_dnevnik",
                                                  "param minigame_hint_time",
                                                  "param targets_title",
                                                  "param dnevnik_close",
                                                  "param history_title",
                                                  "param bookmarks_title",
                                                  "tasks changed",
                                                  "tasks changed",
                                                  "tasks changed"}));
    EXPECT_EQ(host.GetLevelFileName(), "levels/demo_aspects.xml");
    EXPECT_EQ(host.GetLevelEventsFile(), u"levels/demo_aspects_events.xml");
    // The level's own dialogues, then the shared ones (the ten of the game scene among them).
    EXPECT_EQ(host.GetDialogs().size(), 16u);
    EXPECT_EQ(host.GetPersons().size(), 3u);
    EXPECT_EQ(host.GetLevelEventStore().GetEventValue(u"demo_aspects_talked"), 0);
    EXPECT_EQ(host.GetPromptText(), u"Click to continue");
}

// Whatever aspect's loader a file is read through, every entry reaches the one hook, which
// hands it to each aspect.
TEST_F(AspectHostTest, ParameterEntriesReachEveryAspect) {
    OpenDemoPack();
    ObjectParamsLoader& loader = Host();
    EXPECT_TRUE(loader.OnParam("dialogs_filename", "levels/other_events.xml", ""));
    EXPECT_TRUE(static_cast<EQelDialogScene&>(Host()).OnParam("level_filename", "levels/other.xml", ""));
    EXPECT_EQ(Host().log, (std::vector<std::string>{"param dialogs_filename", "param level_filename"}));
    EXPECT_EQ(Host().GetEventFileName(), u"levels/other_events.xml");
    EXPECT_EQ(Host().GetLevelFileName(), "levels/other.xml");
}

// Each file a level cannot do without stops the initialisation at its step, with a warning
// naming it.
TEST_F(AspectHostTest, InitStopsAtTheFirstMissingFile) {
    struct Row {
        std::vector<std::pair<std::u16string, std::string>> replaced;
        std::vector<std::u16string> removed;
        int failedStep;
        std::string warned;
    };
    const std::vector<Row> rows{
        {{}, {u"data\\scr_eng\\levels\\demo_aspects_init_params.xml"}, 1, "demo_aspects_init_params.xml"},
        {{}, {u"data\\scr_eng\\levels\\demo_aspects.xml"}, 5, "demo_aspects.xml"},
        {{{u"data\\scr_eng\\levels\\demo_aspects.xml",
           "<level><init_data texts='levels/demo_aspects_texts.xml'/><screens><screen "
           "filename='levels/demo_aspects/hall_back.xml' id='hall'/></screens></level>"}},
         {},
         6,
         "names no \"events\""},
        {{}, {u"data\\scr_eng\\levels\\demo_aspects_events.xml"}, 10, "demo_aspects_events.xml"},
        {{}, {u"data\\scr_eng\\common_dialogs.xml"}, 12, "common_dialogs.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.warned);
        OpenDemoPackWith(row.replaced, row.removed);
        AspectHostScene host;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host.Init());
        const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(host.GetFailedInitStep(), row.failedStep);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(row.warned), std::string::npos) << warnings[0];
    }
}

// A delayed start fires through the host's timer slot, which hands it to the panel; the level
// is locked while the dialogue runs, and presses through the host page through it.
TEST_F(AspectHostTest, DialogueLocksTheLevelUntilItEnds) {
    OpenDemoPack();
    Host().SetDialogMode(0, true);
    EXPECT_TRUE(Host().StartDialog(u"demo_minigame", false, 500));
    Run(0, 400);
    EXPECT_TRUE(Host().IsInteractive());
    Run(420, 600);
    EXPECT_FALSE(Host().IsInteractive());
    EXPECT_EQ(Host().log, (std::vector<std::string>{"timer " + std::to_string(Host().GetStartTimer()),
                                                    "dialog start demo_minigame"}));
    Host().log.clear();
    EXPECT_EQ(Host().OnLButtonDown(500, 300, 0), 1);
    Host().Update(620);
    EXPECT_TRUE(Host().IsInteractive());
    // The end of a dialogue checks the level's tasks.
    EXPECT_EQ(Host().log, (std::vector<std::string>{"dialog end 620", "tasks changed"}));
    // Not in a dialogue, the press goes on to the level (which takes it).
    EXPECT_EQ(Host().OnLButtonDown(500, 300, 0), 0);
}

// The diary updates through the minigame panel's hook; the panel draws with the heroine under
// it, the dialogue over both.
TEST_F(AspectHostTest, FrameHooksRunInALevelsOrder) {
    OpenDemoPack();
    Host().logFrames = true;
    Host().Update(0);
    HostFrame();
    EXPECT_EQ(Host().log,
              (std::vector<std::string>{"update diary", "render panel", "render heroine", "render dialog"}));
}

TEST_F(AspectHostTest, SavedDialogueModeRoundTrips) {
    OpenDemoPack();
    Host().SetDialogMode(2, true);
    TiXmlDocument saved;
    ASSERT_TRUE(Host().SaveGame(saved));
    const TiXmlElement* data = saved.FirstChildElement("root_save_data")->FirstChildElement("game_scene_data");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->FirstChildElement("dialog_panel_data"), nullptr);
    EXPECT_STREQ(data->FirstChildElement("dialog_panel_data")->Attribute("dialog_mode"), "2");

    // A fresh level: mode 0's layout is applied first, then the saved number.
    AspectHostScene loaded;
    ASSERT_TRUE(loaded.Init());
    ASSERT_TRUE(loaded.LoadGame(&saved));
    EXPECT_EQ(loaded.GetDialogMode(), 2);
    EXPECT_FALSE(loaded.GetLayout().promptVisible);
    EXPECT_EQ(loaded.GetLayout().personPositions.size(), 2u);

    // Saved inside a minigame: the minigame's layout.
    saved.FirstChildElement("root_save_data")->FirstChildElement("common_data")->SetAttribute("minigame_now", 1);
    ASSERT_TRUE(loaded.LoadGame(&saved));
    EXPECT_EQ(loaded.GetDialogMode(), 2);
    EXPECT_EQ(loaded.GetLayout().personPositions.size(), 1u);
    EXPECT_TRUE(loaded.GetLayout().centerText);

    EXPECT_FALSE(loaded.LoadGame(nullptr));
    // A save without the level's data leaves the level as it is, with a warning.
    TiXmlDocument other;
    other.InsertEndChild(TiXmlElement("root_save_data"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loaded.LoadGame(&other));
    EXPECT_FALSE(WarningLines(testing::internal::GetCapturedStderr()).empty());
    EXPECT_EQ(loaded.GetDialogMode(), 2);
}

// Frames of the demo level's dialogues, each in one mode. The heroine stands bottom left.
TEST_F(AspectHostTest, GoldenModeZeroPageWithPortrait) {
    OpenDemoPack();
    Host().SetDialogMode(0, true);
    ASSERT_TRUE(Host().StartDialog(u"demo_pages", false));
    Run(0, 100);
    // The heroine's first page of three lines on the back with her portrait on the left.
    testsupport::ExpectMatchesGolden(HostFrame(), "story_dialog_mode0_page");
}

TEST_F(AspectHostTest, GoldenModeOneCentredLine) {
    OpenDemoPack();
    Host().SetDialogMode(1, true);
    ASSERT_TRUE(Host().StartDialog(u"demo_minigame", false));
    // The bar of minigame mode fades in over 500 ms.
    Run(0, 700);
    testsupport::ExpectMatchesGolden(HostFrame(), "story_dialog_mode1_centred");
}

TEST_F(AspectHostTest, GoldenModeTwoPrompt) {
    OpenDemoPack();
    Host().SetDialogMode(0, true);
    Host().SetDialogMode(2, true);
    // Prompt mode has no panel of its own: its line stands on whatever the level shows.
    Host().SetTextColor(0xFFFFFFFFu);
    ASSERT_TRUE(Host().StartDialog(u"demo_prompt", false));
    Run(0, 100);
    EXPECT_EQ(Host().OnLButtonDown(1, 1, 0), 1);
    // The last phrase: its page turns at 120, the prompt's pulse starts at 140 and is at its
    // brightest a quarter period later.
    Run(120, 140 + 740);
    Host().Update(140 + 750);
    EXPECT_FLOAT_EQ(Host().GetRunState().promptPulse, 1.0f);
    testsupport::ExpectMatchesGolden(HostFrame(), "story_dialog_mode2_prompt");
}

} // namespace
} // namespace storytest
