// The demo level end to end: the real game object, booted in-process and headless on the
// generated demo game folder, is asked for it through command 17 by a logos stand-in; the
// game's own loading screen shows while its textures load, then hands the level over. Nothing
// is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;

TEST(DemoLevelRun, TheGameBuildsTheLevelBehindTheLoadingScreen) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoLevelStart(
        host, kSceneLevel001, std::nullopt, [] { RegisterDemoLevel(kSceneLevel001); },
        testsupport::kRunSettingsSystemCursor));

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(host.Start());
    const std::vector<int> scenes = host.PassToSceneNotingScenes(kSceneLevel001);
    host.Pass(5);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "");

    EXPECT_EQ(scenes, (std::vector<int>{kSceneLogos, kSceneLoading, kSceneLevel001}));
    auto* level = dynamic_cast<DemoLevelScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->log, (std::vector<std::string>{"message 20 0", "init", "current"}));
    EXPECT_TRUE(level->deferredDuringInit);
    EXPECT_FALSE(level->IsIntroSuppressed());
    EXPECT_EQ(level->GetFailedInitStep(), 0);
    ASSERT_NE(level->GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*level->GetCurrentScreenId(), u"id_room");
    EXPECT_GT(level->GetLastUpdate(), 0);
    EXPECT_TRUE(GlobalTextureManager().IsLoadingDone());
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
