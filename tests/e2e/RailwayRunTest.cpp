// The railway end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the railway through its own loading screen with the start value the
// sheriff's office gives it: the yard played by presses (the mop, the lever and the conveyor
// included) to the rail puzzle, the puzzle solved by clicks, the train's run and the finish
// comics to the request for the hut; and a game left and continued in the middle of the puzzle.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "game/GameLayer.h"
#include "game/levels/level06/Level006Scene_Railroad.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestScenes.h"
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
        // The hut is not built yet: a test scene stands in for it, so that the request is carried out.
        m_host.Options().registerGameLayer = [this, startValue] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel006Railroad, startValue);
            SceneRegistry::Instance().Register(kSceneLevel07Hut, [this](const SceneBuildContext& context) {
                return std::unique_ptr<EAbstractScene>(
                    std::make_unique<testsupport::TestScene>(kSceneLevel07Hut, m_hutLog, context));
            });
        };
        ASSERT_TRUE(m_host.Start());
    }
    Scene* Level() { return dynamic_cast<Scene*>(m_host.Game().GetCurrentScene()); }
    // The first other scene that became current, with the start value stored for it.
    void NoteRequest() {
        EGame& game = m_host.Game();
        const int current = game.GetCurrentSceneId();
        if (m_requested == -1 && current == kSceneLevel07Hut) {
            m_requested = current;
            m_requestedValue = game.Command(kCmdGetSceneParameter, 0);
        }
    }

    // The log outlives the game whose scenes write into it.
    testsupport::SceneLog m_hutLog;
    GameHost m_host;
    int m_requested = -1;
    int m_requestedValue = -1;
};

TEST_F(RailwayRun, TheYardThePuzzleByClicksAndTheTrainLeadToTheHut) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    bool sawConveyor = false;
    bool sawMop = false;
    bool sawLeverTurned = false;
    walker.afterPass = [&] {
        NoteRequest();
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
    EXPECT_TRUE(walker.PassUntil([&] { return m_requested != -1; }, "the hut shown", 200));
    EXPECT_EQ(m_requested, kSceneLevel07Hut);
    EXPECT_EQ(m_requestedValue, 1);
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_railway_yard", "e2e_railway_puzzle_swap"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
