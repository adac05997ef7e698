// The main menu end to end: the real game object booted with the game layer on the built demo
// game, through the logos and the first loading screen as quickly as a player gets through them
// (scripts/startup_quick.txt), then driven by scripts/frontend_profiles.txt. Checked: the exit, the saved
// "profiles.xml" against tests/fixtures/frontend_profiles.xml, golden frames of five screens
// (tests/fixtures/golden/frontend_*.png) and the click and hover sounds in the mixed output.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "platform/Audio.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/AudioAnalysis.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using testsupport::PeakToneLevel;
using Outcome = inputscript::ScriptRunner::Outcome;

// The demo's menu sounds (demo/frontend/generated.txt).
constexpr double kClickHz = 900.0;
constexpr double kHoverHz = 1500.0;

class FrontendRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::PrepareDemoGame(m_host));
        ASSERT_TRUE(m_host.Start());
        // The texture worker is waited for after every pass, so the menu loads the same way on
        // every run.
        GameHost::ScriptHooks hooks;
        hooks.afterPass = [](std::int64_t) { GlobalTextureManager().JoinWorker(); };
        const GameHost::ScriptRun start = m_host.RunScriptFile(e2e::kScripts / "startup_quick.txt", hooks);
        ASSERT_EQ(start.result.outcome, Outcome::ScriptEnded);
        ASSERT_EQ(GetGame()->GetCurrentSceneId(), kSceneMainMenu);
    }

    GameHost m_host;
};

TEST_F(FrontendRun, AFirstRunMakesPlayersChangesOptionsShowsTheCreditsAndQuits) {
    ASSERT_FALSE(fs::exists(m_host.UserFolder(e2e::kDemoTitle) / "profiles.xml"));
    // The first pass of the run, in the run's time: the menu has just become current.
    std::int64_t menuAt = -1;
    GameHost::ScriptHooks hooks;
    hooks.keepAudio = true;
    hooks.afterPass = [&](std::int64_t elapsedMs) {
        if (menuAt < 0)
            menuAt = elapsedMs;
    };
    const GameHost::ScriptRun run = m_host.RunScriptFile(e2e::kScripts / "frontend_profiles.txt", hooks);

    // The quit confirmation ended the game, cleanly.
    EXPECT_EQ(run.result.outcome, Outcome::GameQuit);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(m_host.Shutdown(), 0);

    // One player left, with the options the script set, saved as the game quit.
    const std::string saved = testsupport::ReadFileText(m_host.UserFolder(e2e::kDemoTitle) / "profiles.xml");
    EXPECT_EQ(saved, testsupport::ReadFileText(e2e::kFixtures / "frontend_profiles.xml"));

    EXPECT_EQ(run.captures.size(), 5u);
    for (const char* name :
         {"frontend_new_profile", "frontend_main", "frontend_options", "frontend_players", "frontend_credits"})
        testsupport::ExpectCapturedGolden(run.captures, name);

    // Nothing clicks or hovers in the second the menu stands alone; then the input does both.
    ASSERT_GE(menuAt, 0);
    const int menu = static_cast<int>(menuAt);
    const int end = static_cast<int>(run.audio.size() / 2 * 1000 / platform::audio::kOutputRate);
    EXPECT_LT(PeakToneLevel(run.audio, menu, menu + 900, kClickHz), 0.003);
    EXPECT_LT(PeakToneLevel(run.audio, menu, menu + 900, kHoverHz), 0.003);
    EXPECT_GT(PeakToneLevel(run.audio, menu + 1000, end, kClickHz), 0.02);
    EXPECT_GT(PeakToneLevel(run.audio, menu + 1000, end, kHoverHz), 0.02);
}

} // namespace
