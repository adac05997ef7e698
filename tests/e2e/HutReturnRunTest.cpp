// The return to the hut end to end: the real game object, booted in-process and headless on the
// generated demo game folder, enters the hut at night through its own loading screen with the
// start value the camp gives it; the room's finds (the room at night captured), the brick and the sinking cupboard, the
// flashlight on the cellar hatch and the dark cellar lit around the pointer, the cellar's key,
// the second cellar's statuettes and its glue collection, the five postaments (the first tried
// with a wrong statuette) and the cache, whose key leads to the request for the bar with its
// start value, which a stand-in for the bar takes. A game left with a statuette placed
// continues there.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level13/Level13Scene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>

namespace {

using testsupport::GameHost;

class HutReturnRun : public ::testing::Test {
protected:
    void Start(int startValue) {
        ASSERT_TRUE(
            testsupport::StartLevelRun(m_host, kSceneLevel13HutReturn, startValue, kSceneLevel12BarReturn, m_bar));
    }
    CLevel13_HizhinaReturn* Hut() { return dynamic_cast<CLevel13_HizhinaReturn*>(m_host.Game().GetCurrentScene()); }
    // From the start to the cupboard with the statuettes and the glue in hand.
    bool ToThePostaments(walk::Walker& walker) {
        return walk::HutReturnCupboard(walker) && walker.Run("move 600 300\nwait 500\ncapture e2e_hutreturn_room\n") &&
               walk::HutReturnIntoTheDarkCellar(walker) &&
               walker.Run("move 400 300\nwait 500\ncapture e2e_hutreturn_dark_cellar\n") &&
               walk::HutReturnSecondCellar(walker) && walk::HutReturnStatuettesAndGlue(walker);
    }

    GameHost m_host;
    std::shared_ptr<testsupport::LevelStandInRecord> m_bar = std::make_shared<testsupport::LevelStandInRecord>();
};

TEST_F(HutReturnRun, FromTheCampsStartValueToTheBar) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(ToThePostaments(walker)) << walker.Failure();
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(Hut()->GetStage(), 0);
    for (int postament = 0; postament < 5; ++postament)
        ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, postament)) << walker.Failure() << " at " << postament;
    ASSERT_TRUE(walker.Run("move 900 300\nwait 20\ncapture e2e_hutreturn_postaments\n")) << walker.Failure();
    ASSERT_TRUE(walk::HutReturnCache(walker)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_bar->builds == 1; }, "the bar built", 1500)) << walker.Failure();
    EXPECT_EQ(m_bar->startStage, 0);
    EXPECT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel12BarReturn; },
                                 "the bar shown", 500));
    testsupport::ExpectCapturedGoldens(walker.captures,
                                       {"e2e_hutreturn_room", "e2e_hutreturn_dark_cellar", "e2e_hutreturn_postaments"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(HutReturnRun, AGameLeftWithAStatuettePlacedContinuesThere) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(ToThePostaments(walker)) << walker.Failure();
    ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, 0)) << walker.Failure();
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel13HutReturn)) << walker.Failure();
    // The save the menu wrote on leaving: stage 0, no glue start pending, no tool running, the
    // next reply the second.
    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml").string()));
    const TiXmlElement* user = save.RootElement() ? save.RootElement()->FirstChildElement("user_data") : nullptr;
    ASSERT_NE(user, nullptr);
    int state = -1;
    EXPECT_EQ(user->QueryIntAttribute("state", &state), TIXML_SUCCESS);
    EXPECT_EQ(state, 0);
    // Pending glue start, tool step, next reply.
    EXPECT_STREQ(user->Attribute("group_int"), "-1 -1 1 ");
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(Hut()->GetWrongStatuetteCount(), 1);
    EXPECT_EQ(Hut()->GetPendingGlueStart(), -1);
    EXPECT_EQ(Hut()->GetToolStep(), -1);
    EXPECT_EQ(walker.Value(u"postament1_state"), 4);
    EXPECT_EQ(walker.Value(u"postament1_room_state"), 1);
    EXPECT_TRUE(Hut()->IsInteractive());
    // The game goes on: the second statuette.
    ASSERT_TRUE(walk::HutReturnPlaceStatuette(walker, 1)) << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_bar->builds, 0);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
