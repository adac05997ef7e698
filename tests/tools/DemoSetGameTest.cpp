// The game host on a game folder generated from chosen demo sets: the start-up set alone is
// enough for the real game to start, and a set that is not there is refused.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/data/DataPack.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScenes.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoSetGame, TheStartUpSetAloneStartsTheGame) {
    testsupport::SceneLog log;
    testsupport::GameHost host;
    ASSERT_TRUE(host.GenerateDemoSets({"startup"}));
    testsupport::RegisterTestScenes(log);
    ASSERT_TRUE(host.Start());
    EXPECT_EQ(GameTitle(), u"Vorrel Demo");
    // Only the set asked for went into the pack.
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(GlobalDataPack().ReadEntry(u"data\\scr_eng\\showcase_init_params.xml", bytes));
    EXPECT_TRUE(host.PassUntilScene(kSceneLogos));
    EXPECT_EQ(host.Shutdown(), 0);
}

TEST(DemoSetGame, UnknownSetsAreRefused) {
    testsupport::TempDir folder;
    for (const char* set : {"no_such_set", "", "..", "../demo", "startup/data"}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(testsupport::GenerateDemoGame({"startup", set}, folder.Path() / "game")) << set;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("no demo set"), std::string::npos) << set;
    }
}

} // namespace
