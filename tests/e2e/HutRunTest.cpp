// The hut end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the hut through its own loading screen with the start value the
// railway gives it; the wardrobe, the bookshelf, the cellar, the ring lock turned by drags
// worked out from its angles, the safe, the chest and the diary read in the viewer lead to the
// request for the camp with its start value, which a stand-in for the camp takes. A game left
// in the ring lock continues there. Nothing is written to stderr on the way. The roads the random
// player found into a held hut answer now.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level07/Level07Scene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"
#include "tests/support/walk/RandomPlayer.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

using testsupport::GameHost;

class HutRun : public ::testing::Test {
protected:
    void Start(int startValue) {
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel07Hut, startValue, kSceneLevel08Indians, m_camp));
    }
    CLevel07_Hizhina* Hut() { return dynamic_cast<CLevel07_Hizhina*>(m_host.Game().GetCurrentScene()); }

    GameHost m_host;
    std::shared_ptr<testsupport::LevelStandInRecord> m_camp = std::make_shared<testsupport::LevelStandInRecord>();
};

TEST_F(HutRun, FromTheRailwaysStartValueToTheCamp) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 10\nwait 1500\ncapture e2e_hut_room\n")) << walker.Failure();
    ASSERT_TRUE(walk::HutWardrobe(walker)) << walker.Failure();
    ASSERT_TRUE(walk::HutOpenTheLock(walker)) << walker.Failure();
    ASSERT_TRUE(walker.Run("wait 20\ncapture e2e_hut_ring_lock\n")) << walker.Failure();
    ASSERT_TRUE(walk::HutSolveTheLock(walker)) << walker.Failure();
    ASSERT_TRUE(walk::HutSafeAndChest(walker)) << walker.Failure();
    ASSERT_TRUE(walk::HutReadTheDiary(walker, "e2e_hut_viewer_spread")) << walker.Failure();
    // Taking the diary after the chest ends the hut: the camp is asked for with its start value.
    EXPECT_TRUE(walker.PassUntil([&] { return m_camp->builds == 1; }, "the camp built", 1500)) << walker.Failure();
    EXPECT_EQ(m_camp->startStage, 1);
    EXPECT_TRUE(walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel08Indians; },
                                 "the camp shown", 500));
    testsupport::ExpectCapturedGoldens(walker.captures, {"e2e_hut_room", "e2e_hut_ring_lock", "e2e_hut_viewer_spread"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

TEST_F(HutRun, AGameLeftInTheRingLockContinuesThere) {
    Start(1);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::HutWardrobe(walker) && walk::HutOpenTheLock(walker) && walk::HutTurnRing(walker, 0))
        << walker.Failure();
    ASSERT_TRUE(walker.PassUntil(
        [&] { return Hut() && Hut()->GetRingLock().state == HutRingLock::kReady && !Hut()->IsDialogRunning(); },
        "the lock waiting after the first ring"));
    const int target = Hut()->GetRingLock().targetIcon;
    const float arrow = Hut()->GetRingLock().arrowAngle;
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel07Hut)) << walker.Failure();
    // The save the menu wrote on leaving: the hut's entry in the lock, with its 32 ints, 16
    // floats and three arrays of eight marks.
    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml").string()));
    const TiXmlElement* user = save.RootElement() ? save.RootElement()->FirstChildElement("user_data") : nullptr;
    ASSERT_NE(user, nullptr);
    int state = -1;
    EXPECT_EQ(user->QueryIntAttribute("state", &state), TIXML_SUCCESS);
    EXPECT_EQ(state, CLevel07_Hizhina::kModeRingLock);
    const auto count = [](const char* text) {
        std::istringstream in(text ? text : "");
        std::string piece;
        int n = 0;
        while (in >> piece)
            ++n;
        return n;
    };
    EXPECT_EQ(count(user->Attribute("group_int")), 32);
    EXPECT_EQ(count(user->Attribute("group_float")), 16);
    int arrays = 0;
    if (const TiXmlElement* vectors = user->FirstChildElement("vec_group_int")) {
        for (const TiXmlElement* entry = vectors->FirstChildElement("group_int"); entry;
             entry = entry->NextSiblingElement("group_int")) {
            EXPECT_EQ(count(entry->Attribute("group_int")), 8);
            ++arrays;
        }
    }
    EXPECT_EQ(arrays, 3);
    // The saved lock comes back with its panel and its help once the cellar is entered again.
    CLevel07_Hizhina* hut = Hut();
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->GetMode(), CLevel07_Hizhina::kModeRingLock);
    EXPECT_EQ(hut->GetRingLock().targetIcon, target);
    EXPECT_FLOAT_EQ(hut->GetRingLock().arrowAngle, arrow);
    EXPECT_EQ(hut->GetRingLock().rings[0].state, HutRing::kLocked);
    EXPECT_EQ(hut->GetEventStore().GetEventValue(u"safe_minigame_started"), 1);
    EXPECT_TRUE(hut->IsMinigameMode());
    ASSERT_TRUE(walk::HutTurnRing(walker, 1) && walk::HutTurnRing(walker, 2)) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return walker.Value(u"minigame_complete") == 1; }, "the lock won"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// Roads the seeded random player found into a held hut, replayed as it wrote them through the real
// start-up: the diary opened over the viewer at the diary start, and HELP pressed twice in the
// bookshelf. Their checks ride along in the scripts; each must hold.
TEST(HutRoads, TheHutAnswersOnTheRoadsThatOnceHeldIt) {
    const struct {
        const char* file;
        int startValue;
    } roads[] = {
        {"diary_over_the_diary_start.txt", 3},
        {"bookshelf_help_twice.txt", 1},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.file);
        const std::string script =
            testsupport::ReadFileText(std::filesystem::path(VORREL_E2E_SCRIPTS) / "random_player" / road.file);
        ASSERT_FALSE(script.empty());
        GameHost host;
        const randomplay::RunReport report =
            randomplay::Replay(host, *randomplay::FindLevelStart(kSceneLevel07Hut, road.startValue), script);
        EXPECT_TRUE(report.faults.empty()) << randomplay::Describe(report.faults);
        EXPECT_GT(report.expectationsMet, 0);
    }
}

} // namespace
