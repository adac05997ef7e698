// Minigame mode end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 on the minigame test level behind
// the front-end stand-ins, and the level enters minigame mode when it becomes current. An input
// script watches the side panel slide in and charge, opens the diary from it, lets the charge
// fill and skips. Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_minigame_*.png).
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/TextTable.h"
#include "tests/e2e/AspectHostRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

TEST(AspectHostMinigameRun, TheSidePanelSlidesInChargesOpensTheDiaryAndSkips) {
    GameHost host;
    ASSERT_TRUE(aspectrun::StartOnDemo(host, [] {
        SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
            // The side panel's captions name texts the game has loaded before a level starts.
            ETextTable::Instance().Load(u"rus", u"levels/demo_minigame_texts.xml");
            auto level = std::make_unique<AspectHostScene>(u"levels/demo_minigame_init_params.xml");
            level->onBecameCurrent = [](AspectHostScene& current) { current.EnterMinigame(true); };
            return std::unique_ptr<EAbstractScene>(std::move(level));
        });
    }));

    const GameHost::ScriptRun run = aspectrun::RunToItsEnd(host, "aspects_minigame.txt");

    const AspectHostScene* level = aspectrun::CurrentLevel(host);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsMinigameMode());
    EXPECT_FALSE(level->IsDiaryOpen());
    EXPECT_FALSE(level->IsHintStarted());
    EXPECT_EQ(aspectrun::LogLines(*level, {"diary", "skip"}),
              (std::vector<std::string>{"diary 1", "diary 0", "skip minigame 100"}));

    aspectrun::ExpectGoldenCaptures(run, {"e2e_minigame_sliding", "e2e_minigame_half_charge", "e2e_minigame_diary",
                                          "e2e_minigame_full_charge", "e2e_minigame_skipped"});
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
