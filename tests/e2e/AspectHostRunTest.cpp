// The level aspects end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 behind the front-end stand-ins,
// and an input script clicks through the demo level's dialogue. Captured frames are compared
// exactly with golden PNGs (tests/fixtures/golden/e2e_aspects_*.png).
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

TEST(AspectHostRun, ClicksPageThroughTheDemoDialogue) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneLevel001);
        testsupport::RegisterAspectHost(kSceneLevel001, [](AspectHostScene& level) {
            level.SetDialogMode(0, true);
            level.StartDialog(u"demo_pages", false);
        });
    };
    ASSERT_TRUE(host.Start());

    const GameHost::ScriptRun run = host.RunScriptFile(kScripts / "aspects_dialogue.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);

    const auto* level = dynamic_cast<const AspectHostScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsDialogRunning());
    EXPECT_TRUE(level->IsInteractive());
    std::vector<std::string> dialogue;
    for (const std::string& line : level->log) {
        if (line.starts_with("dialog"))
            dialogue.push_back(line.substr(0, line.find(' ', 7)));
    }
    EXPECT_EQ(dialogue, (std::vector<std::string>{"dialog start", "dialog end"}));

    EXPECT_EQ(run.captures.size(), 4u);
    for (const char* name : {"e2e_aspects_dialogue_first_page", "e2e_aspects_dialogue_guide",
                             "e2e_aspects_dialogue_stranger", "e2e_aspects_dialogue_ended"}) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
