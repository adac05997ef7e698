// The developer diary end to end: the real game object, booted in-process and headless on the
// generated demo game folder, goes from the logos stand-in to scene 20, which opens every diary
// page; an input script turns a spread and switches tabs. Captured frames are compared exactly
// with golden PNGs (tests/fixtures/golden/e2e_diary_*.png). Leaving the scene must leave
// nothing of it behind: the game-wide events and both books are as before.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "game/GameLayer.h"
#include "game/frontend/InGameMenuScene.h"
#include "game/interface/CheatDnevnikScene.h"
#include "game/interface/DiaryBooks.h"
#include "game/interface/DnevnikTabScenes.h"
#include "game/scene/GameScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestScenes.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

TEST(DiaryRun, TheDeveloperDiaryShowsEveryPageAndLeavesNothingBehind) {
    GameHost host;
    ASSERT_TRUE(host.UseBuiltDemoGame());
    host.WriteProfile(e2e::kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    testsupport::SceneLog log;
    host.Options().registerGameLayer = [&log] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneCheatDiary);
        // Where the test goes afterwards.
        SceneRegistry::Instance().Register(kSceneLevel001, [&log](const SceneBuildContext& context) {
            return std::unique_ptr<EAbstractScene>(std::make_unique<testsupport::TestGameScene>(2, log, context));
        });
    };
    ASSERT_TRUE(host.Start());

    const GameHost::ScriptRun run = host.RunScriptFile(e2e::kScripts / "diary_cheat.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);
    testsupport::ExpectCapturedGoldens(run.captures,
                                       {"e2e_diary_bookmarks_last_spread", "e2e_diary_bookmarks_turned_back",
                                        "e2e_diary_task_page", "e2e_diary_history"});

    auto* scene = dynamic_cast<CCheatDnevnikScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(scene, nullptr);
    DnevnikScene& diary = scene->GetDiary();
    EXPECT_TRUE(diary.IsDiaryOpen());
    EXPECT_EQ(diary.GetCurrentTab(), kDiaryTabHistory);
    CDiaryBooks* books = game::GameDiaryBooks();
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->GetBookmarks().GetOpened(), 20);
    EXPECT_EQ(books->GetBookmarks().GetCurrentPage(), 16);
    EXPECT_EQ(books->GetHistory().GetOpened(), 30);
    EXPECT_EQ(host.Game().GetDialogSystem().GetEventValue(u"temple_posox"), 1);

    // Leaving: the next scene finds the game-wide events as loaded and both books closed.
    host.Game().Command(kCmdGoToScene, kSceneLevel001);
    ASSERT_TRUE(host.PassUntilScene(kSceneLevel001));
    // (The heroine's costume is set from the scene the game builds.)
    for (const NamedEvent& event : host.Game().GetDialogSystem().GetEvents()) {
        if (event.name != u"main_pers_change_clothes") {
            EXPECT_EQ(event.value, 0) << Utf8FromWide(event.name);
        }
    }
    for (CPictureAndTextScene* book : {static_cast<CPictureAndTextScene*>(&books->GetBookmarks()),
                                       static_cast<CPictureAndTextScene*>(&books->GetHistory())}) {
        EXPECT_EQ(book->GetOpened(), 0);
        EXPECT_EQ(book->GetCurrentPage(), -1);
        EXPECT_FALSE(book->HasUnreadItems());
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

// A game left with the diary turned to a later spread is continued with it there, the books
// emptied first as a new start of the program finds them: the save alone brings the pages back.
TEST(DiaryRun, AContinuedGameReopensTheDiaryWhereItWasLeft) {
    const struct {
        const char* what;
        const char* tabClick; // the tab's button
        int spreadsBack;      // previous-arrow clicks after turning to the book's end
        DiaryTab tab;
        int page;
    } cases[] = {
        {"the history book's ninth spread", "click 234 67\n", 3, kDiaryTabHistory, 16},
        {"the bookmarks' last spread", "click 816 62\n", 0, kDiaryTabBookmarks, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHost host;
        auto temple = std::make_shared<testsupport::LevelStandInRecord>();
        ASSERT_TRUE(testsupport::StartLevelRun(host, kSceneLevel09Mine, 1, kSceneLevel10Temple, temple));
        walk::Walker walker(host);
        ASSERT_TRUE(walk::MineStart(walker)) << walker.Failure();
        // The diary button; both books read to their ends (a book with unread pages would be
        // the one the diary opens on); the tab, turned back; the close button.
        GameScene* mine = walker.Scene();
        ASSERT_NE(mine, nullptr);
        const std::string diary = walker.ButtonAt(*mine, mine->GetPanelDiaryButton());
        std::string turning = "move " + diary + "\nwait 40\nclick " + diary + "\nwait 600\n";
        for (const char* tab : {"click 816 62\n", "click 234 67\n"}) {
            turning += std::string(tab) + "wait 300\n";
            for (int i = 0; i < 12; ++i)
                turning += "click 596 566\nwait 300\n";
        }
        turning += std::string(c.tabClick) + "wait 300\n";
        for (int i = 0; i < c.spreadsBack; ++i)
            turning += "click 428 566\nwait 300\n";
        ASSERT_TRUE(walker.Run(turning)) << walker.Failure();
        CDiaryBooks* books = game::GameDiaryBooks();
        ASSERT_NE(books, nullptr);
        const CPictureAndTextScene& book = c.tab == kDiaryTabHistory
                                               ? static_cast<const CPictureAndTextScene&>(books->GetHistory())
                                               : static_cast<const CPictureAndTextScene&>(books->GetBookmarks());
        ASSERT_EQ(book.GetCurrentPage(), c.page);
        const std::string close = walker.ButtonAt(*mine, mine->GetDiaryCloseButton());
        ASSERT_TRUE(walker.Run("move " + close + "\nwait 40\nclick " + close +
                               "\nwait 600\n"
                               "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                               "when scene 14\n"))
            << walker.Failure();
        host.Game().Command(kCmdResetDiaryBooks, 0);
        ASSERT_EQ(book.GetCurrentPage(), -1);
        ASSERT_TRUE(walker.Run("wait 1000\nclick 747 430\nwhen scene 13\nwait 2000\n"
                               "move 933 740\nwait 40\nclick 933 740\nwait 600\n"))
            << walker.Failure();
        mine = walker.Scene();
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->IsDiaryOpen());
        EXPECT_EQ(mine->GetCurrentTab(), c.tab);
        EXPECT_EQ(book.GetCurrentPage(), c.page);
        EXPECT_EQ(host.Shutdown(), 0);
    }
}

// Escape pressed at each pass from a diary button's click until well after the diary opened,
// in the lock room at that start: the level answers with the menu or with the diary, never both,
// since under the menu the open diary would keep Escape from closing it. A click the menu cut
// short leaves the button working: a later press, with Escape later still, opens the diary.
void ExpectMenuOrDiaryAfterEachEscape(int startValue, int (*diaryButtonOf)(GameScene&)) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoLevelStart(host, kSceneLevel002, startValue));
    ASSERT_TRUE(host.Start());
    walk::Walker walker(host);
    ASSERT_TRUE(walker.Run("when scene 3\nwait 3000\n")) << walker.Failure();
    GameScene* level = walker.Scene();
    ASSERT_NE(level, nullptr);
    const CInGameMenuScene& menu = level->GetInGameMenu();
    const std::string diaryButton = walker.ButtonAt(*level, diaryButtonOf(*level));
    const std::string close = walker.ButtonAt(*level, level->GetDiaryCloseButton());
    bool menuSeen = false;
    bool diarySeen = false;
    // The press animation, its end and the diary opening, one 20 ms pass at a time.
    for (int delay = 0; delay <= 300; delay += 20) {
        SCOPED_TRACE("Escape " + std::to_string(delay) + " ms after the click");
        ASSERT_TRUE(walker.Run("move " + diaryButton + "\nwait 100\nclick " + diaryButton + "\nwait " +
                               std::to_string(delay) + "\nkey Escape\nwait 800\n"))
            << walker.Failure();
        ASSERT_NE(menu.IsOpen(), level->IsDiaryActive()) << "menu open: " << menu.IsOpen();
        if (menu.IsOpen()) {
            EXPECT_FALSE(diarySeen) << "the menu again once the diary had opened";
            menuSeen = true;
            ASSERT_TRUE(walker.Run("key Escape\nwait 800\n")) << walker.Failure();
            ASSERT_FALSE(menu.IsOpen());
        } else {
            diarySeen = true;
            ASSERT_TRUE(walker.Run("move " + close + "\nwait 100\nclick " + close + "\nwait 800\n"))
                << walker.Failure();
            ASSERT_FALSE(level->IsDiaryActive());
        }
    }
    EXPECT_TRUE(menuSeen && diarySeen) << "menu seen " << menuSeen << ", diary seen " << diarySeen;
    EXPECT_EQ(host.Shutdown(), 0);
}

// In the room the panel's diary button, in the door lock the side panel's.
TEST(DiaryRun, EscapeRightAfterADiaryButtonOpensTheMenuOrTheDiaryNeverBoth) {
    const struct {
        const char* what;
        int startValue;
        int (*diaryButton)(GameScene&);
    } cases[] = {
        {"the room's panel", 1, [](GameScene& level) { return level.GetPanelDiaryButton(); }},
        {"the door lock's side panel", 2, [](GameScene& level) { return level.EMinigameHelpScene::GetDiaryButton(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectMenuOrDiaryAfterEachEscape(c.startValue, c.diaryButton);
    }
}

} // namespace
