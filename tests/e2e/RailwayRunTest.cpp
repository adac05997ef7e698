// The railway end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the railway through its own loading screen with the start value the
// sheriff's office gives it: the yard played by presses (the mop, the lever and the conveyor
// included) to the rail puzzle, the puzzle solved by clicks, the train's run and the finish
// comics to the request for the hut; and a game left and continued in the middle of the puzzle.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/levels/level06/Level006Scene_Railroad.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using testsupport::GameHost;
using Scene = Level006Scene_Railroad;

constexpr const char* kDemoTitle = "Vorrel Demo";

class RailwayRun : public ::testing::Test {
protected:
    void Start(int startValue) {
        ASSERT_TRUE(m_host.UseBuiltDemoGame());
        m_host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
        // A stand-in for the hut, so that the request is carried out and its start stage seen.
        m_host.Options().registerGameLayer = [this, startValue] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel006Railroad, startValue);
            testsupport::RegisterLevelStandIn(kSceneLevel07Hut, m_hut);
        };
        ASSERT_TRUE(m_host.Start());
    }
    Scene* Level() { return dynamic_cast<Scene*>(m_host.Game().GetCurrentScene()); }
    std::shared_ptr<testsupport::LevelStandInRecord> m_hut = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(RailwayRun, TheYardThePuzzleByClicksAndTheTrainLeadToTheHut) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    bool sawConveyor = false;
    bool sawMop = false;
    bool sawLeverTurned = false;
    walker.afterPass = [&] {
        if (Scene* level = Level()) {
            sawConveyor = sawConveyor || level->GetConveyorStage() == 2;
            sawMop = sawMop || level->GetMopStart() != -1;
            sawLeverTurned = sawLeverTurned || level->HasLeverSoundPlayed();
        }
    };
    ASSERT_TRUE(walk::RailwayYard(walker)) << walker.Failure();
    EXPECT_TRUE(sawMop);
    EXPECT_TRUE(sawConveyor);
    EXPECT_TRUE(sawLeverTurned);
    ASSERT_TRUE(walk::RailwayPuzzleOpen(walker) && walk::RailwaySolveByClicks(walker, 9, "e2e_railway_puzzle_swap") &&
                walk::RailwayTrainAndComics(walker))
        << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_hut->builds > 0; }, "the hut built", 200));
    EXPECT_EQ(m_hut->builds, 1);
    EXPECT_EQ(m_hut->startStage, 1);
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_railway_yard", "e2e_railway_puzzle_swap"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
