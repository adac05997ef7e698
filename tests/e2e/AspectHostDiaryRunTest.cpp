// The diary inside a level end to end: the real game object, booted in-process and headless on
// the generated demo game folder, builds the aspect host as level 2 behind the front-end
// stand-ins; the level's tasks reach the panel's fading task list, unread pages light the panel's
// diary button, and an input script opens the diary from the panel, switches a tab and closes it.
// Captured frames are compared exactly with golden PNGs (tests/fixtures/golden/e2e_aspects_diary_*.png).
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/interface/DiaryBooks.h"
#include "tests/e2e/AspectHostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

TEST(AspectHostDiaryRun, TheLevelsTasksAndPagesReachThePanelAndTheDiaryOpensFromIt) {
    GameHost host;
    ASSERT_TRUE(aspectrun::StartOnDemo(host, [] {
        testsupport::RegisterAspectHost(kSceneLevel001, [](AspectHostScene& level) {
            // As a level does on entering a screen and at a story point.
            level.RefreshTasks(level.GameWideStore(), &level.GetLevelEventStore());
            level.GameWideStore()->SetEventValue(u"open_bookmarks_state", 1);
            level.OpenTabPages(kDiaryTabBookmarks, 2, level.GameWideStore(), false);
        });
    }));

    const GameHost::ScriptRun run = aspectrun::RunToItsEnd(host, "aspects_diary.txt");

    const AspectHostScene* level = aspectrun::CurrentLevel(host);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsDiaryOpen());
    EXPECT_TRUE(level->IsInteractive());
    EXPECT_EQ(level->GetCurrentTab(), kDiaryTabBookmarks);
    // Every check with an open task reports: as each of the inventory's three items lands, on
    // entry, on opening, on the tab change, on closing.
    EXPECT_EQ(
        aspectrun::LogLines(*level, {"diary", "unread", "tasks"}),
        (std::vector<std::string>{"tasks changed", "tasks changed", "tasks changed", "tasks changed", "unread pages",
                                  "diary 1", "tasks changed", "tasks changed", "tasks changed", "diary 0"}));
    CDiaryBooks* books = game::GameDiaryBooks();
    ASSERT_NE(books, nullptr);
    EXPECT_FALSE(books->GetBookmarks().HasUnreadItems());

    aspectrun::ExpectGoldenCaptures(run, {"e2e_aspects_diary_new_tasks", "e2e_aspects_diary_task_page",
                                          "e2e_aspects_diary_bookmarks", "e2e_aspects_diary_closed"});
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
