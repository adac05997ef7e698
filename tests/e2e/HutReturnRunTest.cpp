// The return to the hut end to end: the real game object, booted in-process and headless on the
// generated demo game folder, enters the hut at night through its own loading screen with the
// start value the camp gives it; the intro, the room's finds, the brick and the sinking
// cupboard by presses; then the game is left through the in-game menu and continued with the
// cupboard open.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level13/CLevel13_HizhinaReturn.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

namespace {

using testsupport::GameHost;

class HutReturnRun : public ::testing::Test {
protected:
    void Start(int startValue) {
        ASSERT_TRUE(
            testsupport::StartLevelRun(m_host, kSceneLevel13HutReturn, startValue, kSceneLevel12BarReturn, m_bar));
    }
    CLevel13_HizhinaReturn* Hut() { return dynamic_cast<CLevel13_HizhinaReturn*>(m_host.Game().GetCurrentScene()); }

    GameHost m_host;
    std::shared_ptr<testsupport::LevelStandInRecord> m_bar = std::make_shared<testsupport::LevelStandInRecord>();
};

TEST_F(HutReturnRun, TheCupboardOpensAndTheGameContinuesThere) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::HutReturnCupboard(walker)) << walker.Failure();
    ASSERT_TRUE(walker.Run("move 600 300\nwait 500\ncapture e2e_hutreturn_room\n")) << walker.Failure();
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(Hut()->GetStage(), 0);
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel13HutReturn)) << walker.Failure();
    // The save the menu wrote on leaving: stage 0 and the three saved ints.
    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml").string()));
    const TiXmlElement* user = save.RootElement() ? save.RootElement()->FirstChildElement("user_data") : nullptr;
    ASSERT_NE(user, nullptr);
    int state = -1;
    EXPECT_EQ(user->QueryIntAttribute("state", &state), TIXML_SUCCESS);
    EXPECT_EQ(state, 0);
    ASSERT_NE(Hut(), nullptr);
    EXPECT_EQ(walker.Value(u"shkaf_open_state"), 6);
    EXPECT_TRUE(Hut()->IsInteractive());
    EXPECT_EQ(Hut()->GetToolStep(), -1);
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_hutreturn_room"});
    // The level opens 20 bookmark pages of a diary whose demo book has 10: its save says so when
    // the game continues.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "warning: saved diary: \"opened_page\" 20 (line 213) is beyond the book (10 pages); read as 10\n");
    EXPECT_EQ(m_bar->builds, 0);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
