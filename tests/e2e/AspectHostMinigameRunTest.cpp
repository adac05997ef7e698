// Minigame mode end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 on the minigame test level behind
// the front-end stand-ins, and the level enters minigame mode when it becomes current. An input
// script watches the side panel slide in and charge, opens the diary from it, lets the charge
// fill and skips. Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_minigame_*.png).
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/TextTable.h"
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

TEST(AspectHostMinigameRun, TheSidePanelSlidesInChargesOpensTheDiaryAndSkips) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneLevel001);
        SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
            // The side panel's captions name texts the game has loaded before a level starts.
            ETextTable::Instance().Load(u"rus", u"levels/demo_minigame_texts.xml");
            auto level = std::make_unique<AspectHostScene>(u"levels/demo_minigame_init_params.xml");
            level->onBecameCurrent = [](AspectHostScene& current) { current.EnterMinigame(true); };
            return std::unique_ptr<EAbstractScene>(std::move(level));
        });
    };
    ASSERT_TRUE(host.Start());

    const GameHost::ScriptRun run = host.RunScriptFile(kScripts / "aspects_minigame.txt");
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);

    const auto* level = dynamic_cast<const AspectHostScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsMinigameMode());
    EXPECT_FALSE(level->IsDiaryOpen());
    EXPECT_FALSE(level->IsHintStarted());
    std::vector<std::string> minigame;
    for (const std::string& line : level->log) {
        if (line.starts_with("minigame") || line.starts_with("diary") || line.starts_with("skip"))
            minigame.push_back(line);
    }
    EXPECT_EQ(minigame, (std::vector<std::string>{"minigame on", "diary 1", "diary 0", "skip minigame 100"}));

    EXPECT_EQ(run.captures.size(), 5u);
    for (const char* name : {"e2e_minigame_sliding", "e2e_minigame_half_charge", "e2e_minigame_diary",
                             "e2e_minigame_full_charge", "e2e_minigame_skipped"}) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
