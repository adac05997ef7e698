// The diary inside a level end to end: the real game object, booted in-process and headless on
// the generated demo game folder, builds the aspect host as level 2 behind the front-end
// stand-ins; the level's tasks reach the panel's fading task list, unread pages light the panel's
// diary button, and an input script opens the diary from the panel, switches a tab and closes it.
// Captured frames are compared exactly with golden PNGs (tests/fixtures/golden/e2e_aspects_diary_*.png).
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/interface/DiaryBooks.h"
#include "tests/game/support/AspectHostScene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

const fs::path kScripts = VORREL_E2E_SCRIPTS;
constexpr const char* kDemoTitle = "Vorrel Demo";

TEST(AspectHostDiaryRun, TheLevelsTasksAndPagesReachThePanelAndTheDiaryOpensFromIt) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneLevel001);
        testsupport::RegisterAspectHost(kSceneLevel001, [](AspectHostScene& level) {
            // As a level does on entering a screen and at a story point.
            level.RefreshTasks(level.GameWideStore(), &level.GetLevelEventStore());
            level.GameWideStore()->SetEventValue(u"open_bookmarks_state", 1);
            level.OpenTabPages(kDiaryTabBookmarks, 2, level.GameWideStore(), false);
        });
    };
    ASSERT_TRUE(host.Start());

    const GameHost::ScriptRun run = host.RunScriptFile(kScripts / "aspects_diary.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);

    const auto* level = dynamic_cast<const AspectHostScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsDiaryOpen());
    EXPECT_TRUE(level->IsInteractive());
    EXPECT_EQ(level->GetCurrentTab(), kDiaryTabBookmarks);
    std::vector<std::string> diary;
    for (const std::string& line : level->log) {
        if (line.starts_with("diary") || line.starts_with("unread") || line.starts_with("tasks"))
            diary.push_back(line);
    }
    // Every check with an open task reports: on entry, on opening, on the tab change, on closing.
    EXPECT_EQ(diary, (std::vector<std::string>{"tasks changed", "unread pages", "diary 1", "tasks changed",
                                               "tasks changed", "tasks changed", "diary 0"}));
    CDiaryBooks* books = game::GameDiaryBooks();
    ASSERT_NE(books, nullptr);
    EXPECT_FALSE(books->GetBookmarks().HasUnreadItems());

    EXPECT_EQ(run.captures.size(), 4u);
    for (const char* name : {"e2e_aspects_diary_new_tasks", "e2e_aspects_diary_task_page",
                             "e2e_aspects_diary_bookmarks", "e2e_aspects_diary_closed"}) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
