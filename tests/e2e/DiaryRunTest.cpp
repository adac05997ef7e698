// The developer diary end to end: the real game object, booted in-process and headless on the
// generated demo game folder, goes from the logos stand-in to scene 20, which opens every diary
// page; an input script turns a spread and switches tabs. Captured frames are compared exactly
// with golden PNGs (tests/fixtures/golden/e2e_diary_*.png). Leaving the scene must leave
// nothing of it behind: the game-wide events and both books are as before.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "game/GameLayer.h"
#include "game/interface/CheatDnevnikScene.h"
#include "game/interface/DiaryBooks.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestScenes.h"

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

} // namespace
