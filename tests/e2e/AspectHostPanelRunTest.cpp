// The bottom panel end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 behind the front-end
// stand-ins, and an input script opens and closes the inventory paper and lights the diary
// button. Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_aspects_panel_*.png).
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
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

TEST(AspectHostPanelRun, ClicksOpenAndCloseThePaperAndTheDiaryButtonLights) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneLevel001);
        testsupport::RegisterAspectHost(kSceneLevel001);
    };
    ASSERT_TRUE(host.Start());

    const GameHost::ScriptRun run = host.RunScriptFile(kScripts / "aspects_panel.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);

    const auto* level = dynamic_cast<const AspectHostScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsInventoryOpen());
    std::vector<std::string> panel;
    for (const std::string& line : level->log) {
        if (line.starts_with("panel") || line.starts_with("inventory") || line.starts_with("slide") ||
            line.starts_with("diary"))
            panel.push_back(line);
    }
    EXPECT_EQ(panel, (std::vector<std::string>{"panel button", "inventory button", "slide end 1", "panel button",
                                               "inventory button", "slide end 0"}));

    EXPECT_EQ(run.captures.size(), 4u);
    for (const char* name : {"e2e_aspects_panel_rest", "e2e_aspects_panel_open", "e2e_aspects_panel_closed",
                             "e2e_aspects_panel_diary_lit"}) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
