// The mine end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the mine through the logos stand-in with start value 1: the start
// comics, the crystal dusts on the box, the light bugs' flight and the box fire, the gear puzzle
// opened, left and continued with it open, solved by presses and moves, the water, the wheel and
// the lift, the planks and the hammer, and the finish comics, to the request for the temple.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level09/Level09Scene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::GameHost;

class MineRun : public ::testing::Test {
protected:
    void Start(int value) {
        // A stand-in temple, so that the mine's request is carried out.
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel09Mine, value, kSceneLevel10Temple, m_temple));
    }
    CLevel09_Shaxta* Mine() { return dynamic_cast<CLevel09_Shaxta*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_temple = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(MineRun, FromTheStartComicsThroughTheBoxTheGearsAndTheWaterToTheTemple) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::MineStart(walker) && walk::MineBugsAndBox(walker) && walk::MineOpenGearPuzzle(walker))
        << walker.Failure();

    // Left and continued with the gear puzzle open: the next screen entry opens it again.
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel09Mine)) << walker.Failure();
    CLevel09_Shaxta* mine = Mine();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(
        walker.PassUntil([&] { return mine->GetMode() == 2 && mine->IsMinigameMode(); }, "the gear puzzle open again"))
        << walker.Failure();
    EXPECT_EQ(mine->GetEventStore().GetEventValue(u"minigame_started"), 1);
    EXPECT_EQ(mine->GetBoxState(), CLevel09_Shaxta::kBoxDone);
    const CScreenItem* kit = mine->FindItemById(u"kit_06", -1, false);
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(kit->keyForLocked);

    ASSERT_TRUE(walk::MineSolveGearPuzzle(walker) && walk::MineWaterLiftAndFinish(walker)) << walker.Failure();
    // The finish comics ends with the temple asked for with value 0.
    EGame& game = m_host.Game();
    EXPECT_TRUE(
        walker.PassUntil([&] { return game.GetCurrentSceneId() == kSceneLevel10Temple; }, "the temple asked for", 500))
        << walker.Failure();
    EXPECT_EQ(m_temple->builds, 1);
    EXPECT_EQ(m_temple->startStage, 0);
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_mine_bugs_glow", "e2e_mine_gears_solved"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The puzzle's first line is asked for 200 ms after the puzzle opens, on the scene's timer: it
// follows when the player opens the puzzle, and again when the puzzle is continued open.
TEST_F(MineRun, ThePuzzlesFirstLineFollowsItsOpeningAndItsContinuing) {
    Start(1);
    walk::Walker walker(m_host);
    const auto firstLineFollows = [&](CLevel09_Shaxta* level) {
        if (!level || !walker.PassUntil([&] { return level->IsDialogRunning(); }, "the puzzle's first line", 20))
            return false;
        const int dialog = level->GetRunState().dialogIndex;
        return level->GetDialogs()[static_cast<std::size_t>(dialog)].id == u"id_dlg_first_minigame";
    };
    ASSERT_TRUE(walk::MineStart(walker) && walk::MineBugsAndBox(walker) && walk::MineOpenGearPuzzle(walker))
        << walker.Failure();
    EXPECT_TRUE(firstLineFollows(Mine())) << walker.Failure();
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel09Mine)) << walker.Failure();
    ASSERT_TRUE(walker.PassUntil([&] { return Mine() && Mine()->GetMode() == 2; }, "the gear puzzle open again"))
        << walker.Failure();
    EXPECT_TRUE(firstLineFollows(Mine())) << walker.Failure();
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
