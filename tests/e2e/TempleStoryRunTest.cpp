// The temple's fifth room end to end by presses: the real game object, booted headless on the
// demo game, enters the room as after the return from the camp; the player's clicks pick the
// statuettes up, put them down, swap two and complete the right arrangement, and the
// sarcophagus opens and hands the room back.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::GameHost;

// Home statuette k (1 .. 5) and postament p (1 .. 5) as the demo room places them.
std::string ClickStatuette(int k) {
    return "move " + std::to_string(205 + 120 * (k - 1)) + " 345\nwait 60\nclick " +
           std::to_string(205 + 120 * (k - 1)) + " 345\nwait 1000\n";
}
std::string ClickPostament(int p) {
    return "click " + std::to_string(215 + 120 * (p - 1)) + " 470\nwait 100\n";
}

class TempleStoryRun : public ::testing::Test {
protected:
    CLevel10_Temple* Temple() { return dynamic_cast<CLevel10_Temple*>(m_host.Game().GetCurrentScene()); }

    std::shared_ptr<testsupport::LevelStandInRecord> m_menu = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(TempleStoryRun, TheStatuettesOpenTheSarcophagus) {
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, CLevel10_Temple::kModeFifthRoomStart,
                                           kSceneMainMenu, m_menu));
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 16\n") && walk::TempleReady(walker, "the fifth room")) << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    ASSERT_EQ(*temple->GetCurrentScreenId(), u"id_room5");
    EXPECT_TRUE(temple->IsMinigameMode());
    // Statuette 2 first goes where 3 belongs; 3 put there brings 2 back into the hand.
    ASSERT_TRUE(walker.Run(ClickStatuette(2) + ClickPostament(1) + ClickStatuette(3) + ClickPostament(1)))
        << walker.Failure();
    EXPECT_EQ(temple->Event(u"room5_postament1_state"), 13);
    EXPECT_EQ(temple->Event(u"room5_taked_obj"), 2);
    ASSERT_TRUE(walker.Run(ClickPostament(2) + ClickStatuette(5) + ClickPostament(3) + ClickStatuette(1)))
        << walker.Failure();
    // A right click sends the carried statuette home.
    ASSERT_TRUE(walker.Run("move 600 200\nwait 60\nrclick 600 200\nwait 100\n")) << walker.Failure();
    EXPECT_EQ(temple->Event(u"room5_taked_obj"), 0);
    EXPECT_EQ(temple->Event(u"room5_statuetka1_state"), 0);
    ASSERT_TRUE(walker.Run(ClickStatuette(1) + ClickPostament(4) + ClickStatuette(4) + "move 640 420\nwait 100\n" +
                           "capture e2e_temple_fifth_room\n" + ClickPostament(5)))
        << walker.Failure();
    EXPECT_EQ(temple->GetSarcophagusState(), 0);
    EXPECT_TRUE(walker.PassUntil([&] { return temple->GetSarcophagusState() == 5; }, "the sarcophagus open", 10000))
        << walker.Failure();
    EXPECT_EQ(temple->Event(u"unlock_rychag_in_room5"), 1);
    EXPECT_FALSE(temple->IsMinigameMode());
    // This start puts every find of the level among the taken: none stands in the open room.
    for (const char16_t* find : {u"obj_room05_0", u"obj_room05_1", u"obj_room05_2"}) {
        const CScreenItem* item = temple->FindItemById(find, -1, false);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->state, CScreenItem::kStateCollected) << walk::Narrow(find);
    }
    ASSERT_TRUE(walker.Run("wait 500\ncapture e2e_temple_fifth_room_open\n")) << walker.Failure();
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_temple_fifth_room", "e2e_temple_fifth_room_open"});
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The three energy cells collected as a group: the spheres spiral in, flash and leave the
// energy cell, which the player receives once the statue's line has been clicked away.
TEST_F(TempleStoryRun, TheBlueRoomsSpheresMergeIntoTheEnergyCell) {
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, 0, kSceneMainMenu, m_menu));
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::TempleFirstArrival(walker)) << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    temple->SetEvent(u"level_state", 1);
    temple->EndGroupMode(false);
    EXPECT_EQ(temple->Event(u"level_blue_state"), 1);
    EXPECT_EQ(temple->Event(u"find_spheres"), 2);
    ASSERT_TRUE(walker.Run("wait 4000\ncapture e2e_temple_blue_merge\n")) << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return temple->Event(u"level_blue_state") == 3; }, "the flash over", 4000))
        << walker.Failure();
    EXPECT_TRUE(walker.PassUntil(
        [&] {
            if (temple->IsDialogRunning())
                walker.Run("click 512 300\nwait 60\n");
            return temple->Event(u"level_blue_state") == 4;
        },
        "the energy cell given", 8000))
        << walker.Failure();
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    // The first room's own frame is the first arrival run's golden.
    testsupport::ExpectCapturedGolden(run.captures, "e2e_temple_blue_merge");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The menu's presses are presses outside the postaments: the carried statuette goes home before
// the save, and the continued room is whole.
TEST_F(TempleStoryRun, AStatuetteInHandIsBackHomeAfterALeaveAndContinue) {
    // The main menu is the real one here: the run leaves through it and continues.
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, CLevel10_Temple::kModeFifthRoomStart,
                                           kSceneLevel09Mine, m_menu));
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 16\n") && walk::TempleReady(walker, "the fifth room")) << walker.Failure();
    ASSERT_TRUE(walker.Run(ClickStatuette(1) + ClickPostament(4) + ClickStatuette(2))) << walker.Failure();
    ASSERT_EQ(Temple()->Event(u"room5_taked_obj"), 2);
    ASSERT_TRUE(walker.LeaveAndContinue(kSceneLevel10Temple)) << walker.Failure();
    ASSERT_TRUE(walk::TempleReady(walker, "the fifth room again")) << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room5");
    EXPECT_EQ(temple->Event(u"room5_taked_obj"), 0);
    EXPECT_EQ(temple->Event(u"room5_statuetka2_state"), 0);
    EXPECT_EQ(temple->Event(u"room5_postament4_state"), 11);
    EXPECT_TRUE(temple->IsMinigameMode());
    ASSERT_TRUE(walker.Run(ClickStatuette(2) + ClickPostament(3))) << walker.Failure();
    EXPECT_EQ(temple->Event(u"room5_postament3_state"), 12);
    EXPECT_EQ(temple->Event(u"room5_statuetka2_state"), 2);
    EXPECT_EQ(temple->Event(u"room5_taked_obj"), 0);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
