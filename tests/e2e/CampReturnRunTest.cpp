// The camp again end to end: the real game object, booted in-process and headless on the
// generated demo game folder, enters the camp's second visit through the logos stand-in with the
// start value the temple gives it (0): the start dialogue and the gadget, the tent's crystals and
// its line, a leave and continue, the dig site's crystal and its line, the cave's crystals and the
// way back out, and the final item, whose collection reads the temple's side save and asks for
// the temple (a stand-in) with the saved state. Started with 1, the start comics leads into the camp.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level11/Level11Scene.h"
#include "game/scene/Gudget.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using testsupport::GameHost;

class CampReturnRun : public ::testing::Test {
protected:
    void Start(int value) {
        ASSERT_TRUE(
            testsupport::StartLevelRun(m_host, kSceneLevel11IndiansReturn, value, kSceneLevel10Temple, m_temple));
        // The temple's side save, written as the temple leaves for the camp: level 16, state 3.
        const std::filesystem::path fixture = std::filesystem::path(VORREL_E2E_SCRIPTS) / ".." / ".." / "game" /
                                              "levels" / "level11" / "fixtures" / "profile1_save_temple.xml";
        std::filesystem::copy_file(fixture,
                                   m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1_save_temple.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    CLevel11_IndeezReturn* Camp() { return dynamic_cast<CLevel11_IndeezReturn*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_temple = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(CampReturnRun, FromTheTemplesStartValueThroughTheCrystalsBackToTheTemple) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::CampReturnStart(walker, "e2e_campreturn_day", "e2e_campreturn_arrival") &&
                walk::CampReturnTent(walker))
        << walker.Failure();

    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel11IndiansReturn)) << walker.Failure();
    CLevel11_IndeezReturn* camp = Camp();
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->GetStage(), 0);
    EXPECT_EQ(camp->GetReturnState(), -1);
    EXPECT_EQ(camp->GetEventStore().GetEventValue(u"find_crystals"), 1);
    EXPECT_EQ(camp->GetEventStore().GetEventValue(u"collect_all"), 1);
    EXPECT_TRUE(camp->IsGroupModeActive());

    ASSERT_TRUE(walk::CampReturnDigSite(walker) && walk::CampReturnCave(walker)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel10Temple; },
                                 "the temple asked for", 1500))
        << walker.Failure();
    EXPECT_EQ(m_temple->builds, 1);
    // The temple reads its stage from the side save: no start value comes with it.
    EXPECT_EQ(m_temple->startStage, kNoStartValue);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"return_to_temple_from_indeez2"), 1);
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_campreturn_arrival", "e2e_campreturn_day"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The dig site's take-all line holds the final item back until it is said. Left before it starts
// and continued, the camp says no line: the final item still comes once the cave's crystals are in,
// and the temple is asked for.
TEST_F(CampReturnRun, LeftBeforeTheDigSitesTakeAllLineTheFinalItemStillComes) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::CampReturnStart(walker, "") && walk::CampReturnTent(walker) &&
                walk::CampReturnDigSiteCrystal(walker))
        << walker.Failure();
    ASSERT_NE(Camp(), nullptr);
    ASSERT_FALSE(Camp()->IsDialogRunning());
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel11IndiansReturn)) << walker.Failure();
    // The crystal's take, saved under way, runs to its end, and the gadget flies in again and,
    // with nothing left to find here, fades; the way into the cave opens after both.
    ASSERT_TRUE(walker.PassUntil(
        [&] {
            return Camp() && !Camp()->IsTakeInProgress() && Camp()->GetGudget().IsEnabled() &&
                   Camp()->GetGudget().GetFadeState() == CGudget::kHidden && walker.Idle();
        },
        "the crystal's take over and the gadget faded"))
        << walker.Failure();
    ASSERT_TRUE(walk::CampReturnCave(walker)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel10Temple; },
                                 "the temple asked for", 1500))
        << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(CampReturnRun, TheStartComicsLeadsIntoTheCamp) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 17\n") && walker.ReadComics("the start comics")) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil(
        [&] { return Camp() && Camp()->GetStage() == 0 && walker.Value(u"first_dialog") == 1 && walker.Idle(); },
        "the camp after the comics and its first line", 1000))
        << walker.Failure();
    EXPECT_EQ(walker.Value(u"find_crystals"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
