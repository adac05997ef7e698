// The sheriff's office end to end: the real game object, headless on the generated demo game
// folder, enters the office (scene 7) through its own loading screen in the room: the finds, the
// candle box by presses (glass, candles, scraps, the nine pieces), the ring lock by drags worked
// out from the angles the lock drew, the brush and the lever in the back room, the levers
// close-up (the lever installed, the nine plates, the three levers) and the scripted return that
// opens the cage, the star in the open safe, the finish comics and the request for the railway;
// and the box left through the in-game menu and continued where it was.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/AniObject.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::GameHost;

class SheriffRun : public ::testing::Test {
protected:
    // The office through the logos with its start value; a stand-in railway takes the hand-over.
    void Start(int startValue) {
        ASSERT_TRUE(
            testsupport::StartLevelRun(m_host, kSceneLevel005Sheriff, startValue, kSceneLevel006Railroad, m_railway));
    }
    Level005Scene_Sherif* Office() { return dynamic_cast<Level005Scene_Sherif*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_railway = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(SheriffRun, BoxAndRingLockLeadToTheRailway) {
    Start(Level005Scene_Sherif::kModeRoom);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 7\nwait 1000\n")) << walker.Failure();
    ASSERT_NE(Office(), nullptr);
    ASSERT_TRUE(walk::SheriffFinds(walker) && walk::SheriffBoxToPieces(walker) &&
                walk::SheriffBoxPieces(walker, "e2e_sheriff_candle_box") && walk::SheriffBoxClosed(walker))
        << walker.Failure();
    Level005Scene_Sherif* office = Office();
    ASSERT_NE(office, nullptr);
    EXPECT_TRUE(office->IsInteractive());
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(level05::kEvSherifRichagi), 1);
    bool railwayAsked = false;
    walker.afterPass = [&] {
        railwayAsked = railwayAsked || m_host.Game().GetTargetSceneId() == kSceneLevel006Railroad;
    };
    ASSERT_TRUE(walk::SheriffRingLock(walker, "e2e_sheriff_ring_lock_drag") && walk::SheriffBrushAndLever(walker) &&
                walk::SheriffLeversOpen(walker) && walk::SheriffPlates(walker, 0, 4) &&
                walker.Run("move 640 650\nwait 300\ncapture e2e_sheriff_levers_plates\n") &&
                walk::SheriffPlates(walker, 5, 8) && walk::SheriffLeversAndCage(walker) && walk::SheriffFinish(walker))
        << walker.Failure();
    // The request for the railway with its start value 0.
    EXPECT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel006Railroad; },
                                 "the railway shown", 600));
    EXPECT_TRUE(railwayAsked);
    EXPECT_EQ(m_railway->builds, 1);
    EXPECT_EQ(m_railway->startStage, 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    testsupport::ExpectCapturedGoldens(
        walker.captures, {"e2e_sheriff_candle_box", "e2e_sheriff_ring_lock_drag", "e2e_sheriff_levers_plates"});
    EXPECT_EQ(errors, "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The ring lock skipped once its charge is full, and the side panel's menu pressed as the rings
// fade in: the lock opens its latches by a move of its own as the press is on its way, and the
// press still opens the menu.
TEST_F(SheriffRun, TheMenuPressedAsTheSkippedRingLockOpensOpensIt) {
    Start(Level005Scene_Sherif::kModeLock);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 7\n") &&
                walker.PassUntil([&] { return Office() && Office()->GetMode() == Level005Scene_Sherif::kModeLock; },
                                 "the ring lock open"))
        << walker.Failure();
    Level005Scene_Sherif* office = Office();
    const EAniObject* ring = office->GetAniObject(office->GetRings()[0].ringObject);
    ASSERT_TRUE(walker.PassUntil([&] { return office->GetProgress() == 1.0f && walker.Idle(); }, "the skip charged",
                                 office->GetPeriod() / 20 + 200) &&
                walker.PressButton(*office, office->EMinigameHelpScene::GetSkipButton(), 100) &&
                walker.PassUntil([&] { return office->GetSolveState() == 1; }, "the rings fading in") &&
                walker.Run("move 88 693\n") &&
                walker.PassUntil([&] { return ring->GetAlpha() >= 230; }, "the rings nearly in") &&
                walker.Check(office->GetSolveState() == 1, "the latches opened before the press") &&
                walker.Run("click 88 693\nwait 600\n"))
        << walker.Failure();
    EXPECT_TRUE(office->IsAllOpen());
    EXPECT_TRUE(office->IsInGameMenuOpen());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(SheriffRun, TheBoxLeftOnItsPiecesContinuesThere) {
    Start(Level005Scene_Sherif::kModeRoom);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 7\nwait 1000\n") && walk::SheriffFinds(walker) &&
                walk::SheriffBoxToPieces(walker))
        << walker.Failure();
    // Left through the in-game menu with its save, continued from the main menu's start.
    ASSERT_TRUE(walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                           "when scene 14\nwait 1000\nclick 747 430\nwhen scene 7\nwait 1500\n"))
        << walker.Failure();
    Level005Scene_Sherif* office = Office();
    ASSERT_NE(office, nullptr);
    EXPECT_TRUE(office->IsIntroSuppressed());
    EXPECT_EQ(office->GetMode(), Level005Scene_Sherif::kModeBox);
    EXPECT_EQ(office->GetBoxState(), Level005Scene_Sherif::kBoxPieces);
    EXPECT_EQ(office->GetCandlesLit(), 3);
    EXPECT_EQ(office->GetEventStore().GetEventValue(level05::kEvBoxMinigameStarted), 1);
    EXPECT_TRUE(office->IsMinigameMode());
    // The pieces go on from there once the box's help line has run out.
    ASSERT_TRUE(walker.Run("wait 600\n") &&
                walker.PassUntil([&] { return !office->IsDialogRunning(); }, "the box's help line over") &&
                walk::SheriffBoxPieces(walker, "") && walk::SheriffBoxClosed(walker))
        << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
