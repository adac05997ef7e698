// The find list, the inventory and the word hint end to end: the real game object, booted
// in-process and headless on the generated demo game folder, builds the aspect host as level 2
// behind the front-end stand-ins with its demo items, and an input script asks for a hint,
// chooses a find-list entry, and takes an inventory item into the hand and puts it back.
// Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_aspects_hint_*.png).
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

TEST(AspectHostHintRun, HintChoiceOnAnEntryThenPickAndDropAnItem) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneLevel001);
        testsupport::RegisterAspectHost(kSceneLevel001, [](AspectHostScene& level) {
            level.findHintAnswer = 2;
            EXPECT_TRUE(level.FillDemoItems());
        });
    };
    ASSERT_TRUE(host.Start());

    const GameHost::ScriptRun run = host.RunScriptFile(kScripts / "aspects_hint.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);

    const auto* level = dynamic_cast<const AspectHostScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    std::vector<std::string> hints;
    for (const std::string& line : level->log) {
        if (line.starts_with("find ") || line.starts_with("picked") || line.starts_with("panel press"))
            hints.push_back(line.starts_with("find hint") ? "find hint" : line);
    }
    EXPECT_EQ(hints, (std::vector<std::string>{"find hint", "find entry chosen demo_lamp", "picked demo_map",
                                               "panel press 3", "panel press 4"}));
    EXPECT_EQ(level->GetHeldItem(), nullptr);
    EXPECT_TRUE(level->IsWordHintCharging());
    EXPECT_TRUE(level->IsInventoryOpen());

    EXPECT_EQ(run.captures.size(), 5u);
    for (const char* name : {"e2e_aspects_hint_list", "e2e_aspects_hint_choice", "e2e_aspects_hint_orbit",
                             "e2e_aspects_hint_held", "e2e_aspects_hint_dropped"}) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
