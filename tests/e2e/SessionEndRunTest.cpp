// The window's close button and the end of the session over a level of the demo game: closing
// asks whether to quit and the level goes on behind the question; a signal then ends the game
// without an answer, the level saved with the find taken just before.
#include "engine/core/Game.h"
#include "game/levels/level02/Level02Scene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

namespace {

using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

TEST(SessionEndRun, ClosingTheWindowAsksOverTheLevelAndASignalThenSavesAndEndsTheGame) {
    GameHost host;
    ASSERT_TRUE(host.UseBuiltDemoGame());
    testsupport::PrepareLevelStart(host, kSceneLevel002, Level002Scene::kStageRoom);
    ASSERT_TRUE(host.Start());
    ::testing::internal::CaptureStderr();
    // The music box taken, then the window's close button.
    const GameHost::ScriptRun run = host.RunScript("when scene 3\nwait 3000\nclick 150 425\nwait 2000\n"
                                                   "close\nwait 1000\ncapture e2e_session_close_question\n");
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    auto* level = dynamic_cast<Level002Scene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"mus_shkatulka_take"), 1);
    CInGameMenuScene& menu = level->GetInGameMenu();
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_TRUE(menu.IsExitOnly());
    EXPECT_EQ(menu.GetCurrentScreenIndex(), CInGameMenuScene::kExitScreen);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_session_close_question"});
    EXPECT_TRUE(host.Game().IsRunning());

    ASSERT_EQ(raise(SIGTERM), 0);
    host.Pass();
    EXPECT_FALSE(host.Game().IsRunning());
    const std::string save = testsupport::ReadFileText(host.UserFolder(e2e::kDemoTitle) / "profile1.xml");
    EXPECT_NE(save.find("<event name=\"mus_shkatulka_take\" value=\"1\" />"), std::string::npos) << save;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
