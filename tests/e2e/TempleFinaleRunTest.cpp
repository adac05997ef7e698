// The temple's second half end to end by presses: the real game object, booted headless on the
// demo game, plays the temple to its treu comics, goes through the real camp and comes back
// through the side save; from there the player's presses carry the story on to the closing
// title and the main menu, where the finished game's save is gone. The last minigame is skipped
// as a hurried player skips it: too early, then charged, a press while it closes, and the finish
// comics' next button, on the game object and on the game program.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/scene/AutoSaveHelper.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"
#include "platform/Clock.h"
#include "tests/e2e/FinishedGame.h"
#include "tests/game/support/ComicsPages.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/SavedFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using testsupport::SavedAttribute;

class TempleFinaleRun : public ::testing::Test {
protected:
    CLevel10_Temple* Temple() { return dynamic_cast<CLevel10_Temple*>(m_host.Game().GetCurrentScene()); }
    fs::path UserFile(const char* name) { return m_host.UserFolder(testsupport::kDemoProfileTitle) / name; }

    // The temple played to its treu comics (the key item's arrival given), the real camp's run,
    // and the camp's hand-back: the temple is being rebuilt from its side save. The main menu is
    // the real one.
    void ToTheCampAndBack(walk::Walker& walker) {
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, 0, kSceneLevel09Mine, m_standIn));
        ASSERT_TRUE(walk::TempleFirstArrival(walker)) << walker.Failure();
        Temple()->GetEventStore().SetEventValue(u"room3_comics", 1);
        CScreenItem* key = Temple()->FindItemById(u"kit_01__3", 1, false);
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(Temple()->OnTakenItemArrived(key), 1);
        ASSERT_TRUE(walker.PassUntil([&] { return Temple() && Temple()->IsComicsPlaying(); }, "the treu comics") &&
                    walker.Run("wait 1500\nclick 512 384\nwait 500\n") &&
                    walker.PassUntil([&] { return m_host.Game().GetCurrentSceneId() == kSceneLevel11IndiansReturn; },
                                     "the camp", 3000))
            << walker.Failure();
        ASSERT_TRUE(walk::CampReturnStart(walker, "") && walk::CampReturnTent(walker) &&
                    walk::CampReturnDigSite(walker) && walk::CampReturnCave(walker))
            << walker.Failure();
    }

    std::shared_ptr<testsupport::LevelStandInRecord> m_standIn = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(TempleFinaleRun, TheSecondHalfIsPlayedByPressesToTheMainMenu) {
    walk::Walker walker(m_host);
    ToTheCampAndBack(walker);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(walk::TempleFromTheCampToTheEnd(walker, walk::LastMinigameEnd::kSkipped)) << walker.Failure();
    // The first arrival's frame is its own run's golden.
    for (const char* name : {"e2e_temple_finale_fifth_room", "e2e_temple_finale_closing_title"})
        testsupport::ExpectCapturedGolden(walker.captures, name);

    // The finished game: the profile stays, its save is gone and so is its progress; the
    // game-wide events are back at their loaded values.
    ExpectTheFinishedGame(m_host, m_host.UserFolder(testsupport::kDemoProfileTitle), "A");
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The last minigame (start 6) skipped: the press while the skip is half charged is not kept for
// the full charge, the charged one closes the minigame, and the press where the comics' next
// button will be, made while the minigame closes, opens the side panel's diary under it. The
// finish comics that follows shows its page, not the diary, and its next button turns it.
TEST_F(TempleFinaleRun, AnEarlySkipAndAPressWhileTheLastMinigameClosesLeaveTheFinishComicsToItsNextButton) {
    ASSERT_TRUE(
        testsupport::StartLevelRun(m_host, kSceneLevel10Temple, CLevel10_Temple::kModeLast, kSceneMainMenu, m_standIn));
    walk::Walker walker(m_host);
    ASSERT_TRUE(walk::TempleMinigameOpen(walker, CLevel10_Temple::kModeLast) && walk::TempleSkipLast(walker))
        << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_TRUE(temple->IsDiaryActive());
    ASSERT_TRUE(walker.PassUntil([&] { return temple->IsComicsPlaying() && testsupport::ComicsPageShown(*temple); },
                                 "the finish comics' page", 500) &&
                walker.Run("move 700 300\nwait 500\ncapture e2e_temple_finish_comics_after_the_skip\n"))
        << walker.Failure();
    EXPECT_FALSE(temple->IsDiaryActive());
    testsupport::ExpectCapturedGolden(walker.captures, "e2e_temple_finish_comics_after_the_skip");
    ASSERT_TRUE(walk::TempleFinishToTheMenu(walker)) << walker.Failure();
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The same presses on the game program, at fixed times after the minigame opens: the next
// button's presses carry the finish comics on, and the closing title ends the game in the main
// menu.
TEST(TempleFinaleProgramRun, TheFinishComicsAfterAnEarlySkipGoesOnByItsNextButton) {
    testsupport::TempDir home;
    const fs::path captures = home.Path() / "captures";
    const std::string skip = "move 858 739\nwait 40\nclick 858 739\n";
    const std::string next = "move 947 730\nwait 40\nclick 947 730\n";
    // The skip starts charging about 17 s after the minigame opens and is full a minute later.
    const std::string script = testsupport::ScriptThroughTheStartUp() + "when scene 16\nwait 40000\n" + skip +
                               "wait 45000\n" + skip + "wait 1500\n" + next + "wait 6000\n" + next + "wait 3000\n" +
                               next + "when scene 14\n";
    const testsupport::ProgramRun run = testsupport::RunGameScript(
        VORREL_GAME_EXE, home.Path(), home.WriteFile("finale.txt", script), captures, "VORREL_START=16:6");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// A press where NEXT will be, in the frames in which the last minigame's fade ends and the finish
// comics comes, on the game program: the comics still turns by NEXT under the resting pointer and
// goes on to the closing title and the main menu. Before, a press there in those frames (it reached
// the side panel's diary button, or NEXT while it was not drawn) left the comics deaf to NEXT.
TEST(TempleFinaleProgramRun, APressAtTheFinishComicsHandOverLeavesItToItsNextButton) {
    const std::string skip = "move 858 739\nwait 40\nclick 858 739\n";
    for (const int afterSkipMs : {3760, 3900, 4040}) {
        SCOPED_TRACE(afterSkipMs);
        testsupport::TempDir home;
        std::string script = testsupport::ScriptThroughTheStartUp() + "when scene 16\nwait 85000\n" + skip + "wait " +
                             std::to_string(afterSkipMs) + "\nmove 947 730\nclick 947 730\nwait " +
                             std::to_string(6000 - afterSkipMs) + "\n";
        for (int i = 0; i < 10; ++i)
            script += "wait 2500\nclick 947 730\n";
        script += "when scene 14\n";
        const testsupport::ProgramRun run =
            testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("handover.txt", script),
                                       home.Path() / "captures", "VORREL_START=16:6");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

// The fifth room entered as after the return (start 666): the minigame panel's skip, pressed on
// screen once its charge is full, sets the statuettes right and opens the sarcophagus.
TEST_F(TempleFinaleRun, TheSkipButtonOnScreenSolvesTheStatuettes) {
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, CLevel10_Temple::kModeFifthRoomStart,
                                           kSceneLevel09Mine, m_standIn));
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 16\n") && walk::TempleReady(walker, "the fifth room")) << walker.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    // One statuette out of place: the skip sets it right wherever it stands.
    ASSERT_TRUE(walker.Run(walk::StatuetteClick(1) + walk::PostamentClick(1))) << walker.Failure();
    ASSERT_EQ(temple->Event(u"room5_postament1_state"), 11);
    ASSERT_TRUE(walk::TempleSkipFifthRoom(walker)) << walker.Failure();
    const int rightStatuettes[] = {3, 2, 5, 1, 4};
    for (int p = 1; p <= 5; ++p) {
        const std::u16string postament =
            u"room5_postament" + std::u16string(1, static_cast<char16_t>(u'0' + p)) + u"_state";
        EXPECT_EQ(temple->Event(postament.c_str()), 10 + rightStatuettes[p - 1]) << p;
    }
    EXPECT_TRUE(walker.PassUntil([&] { return temple->GetSarcophagusState() == 5; }, "the sarcophagus open", 10000))
        << walker.Failure();
    EXPECT_EQ(temple->Event(u"unlock_rychag_in_room5"), 1);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

// The menu's presses send a carried statuette home, so only the five-minute autosave catches one
// in hand: the clock is moved past it while statuette 2 is carried, the game is closed, started
// again from the real logos and continued from the main menu. The room comes back sound, the
// statuette in hand or at home, and is solved.
TEST_F(TempleFinaleRun, AnAutosaveWithAStatuetteInHandContinuesIntoASolvableRoom) {
    ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, CLevel10_Temple::kModeFifthRoomStart,
                                           kSceneLevel09Mine, m_standIn));
    walk::Walker walker(m_host);
    ASSERT_TRUE(walker.Run("when scene 16\n") && walk::TempleReady(walker, "the fifth room")) << walker.Failure();
    ASSERT_TRUE(walker.Run(walk::StatuetteClick(1) + walk::PostamentClick(4) + walk::StatuetteClick(2)))
        << walker.Failure();
    ASSERT_EQ(Temple()->Event(u"room5_taked_obj"), 2);
    const fs::path save = UserFile("profile1.xml");
    const auto savedInHand = [&] {
        return fs::exists(save) &&
               SavedAttribute(save, {"game_scene_data", "level_events", "events", "event@name=room5_taked_obj"},
                              "value") == "2";
    };
    ASSERT_FALSE(savedInHand());
    platform::clock::AdvanceMilliseconds(CAutoSaveHelper::kPeriodMs);
    ASSERT_TRUE(walker.PassUntil(savedInHand, "the autosave with the statuette in hand", 50)) << walker.Failure();
    EXPECT_EQ(m_host.Shutdown(), 0);

    // The game again, from the real logos: the main menu's start continues the saved temple.
    m_host.Options().registerGameLayer = [] { game::RegisterGameLayer(); };
    ASSERT_TRUE(m_host.Start());
    walk::Walker again(m_host);
    ASSERT_TRUE(again.Run("at 7500\nclick 20 20\nat 15000\nclick 20 20\nat 24500\nclick 20 20\nwhen scene 14\n"
                          "wait 1000\nclick 747 430\nwhen scene 16\n") &&
                walk::TempleReady(again, "the fifth room continued"))
        << again.Failure();
    CLevel10_Temple* temple = Temple();
    ASSERT_NE(temple, nullptr);
    ASSERT_EQ(*temple->GetCurrentScreenId(), u"id_room5");
    EXPECT_TRUE(temple->IsMinigameMode());
    EXPECT_EQ(temple->Event(u"room5_postament4_state"), 11);
    EXPECT_EQ(temple->Event(u"room5_statuetka1_state"), 2);
    const int carried = temple->Event(u"room5_taked_obj");
    // In hand or home, the statuette and the hand agree.
    ASSERT_TRUE(carried == 0 || carried == 2) << carried;
    EXPECT_EQ(temple->Event(u"room5_statuetka2_state"), carried == 2 ? 1 : 0);
    std::string rest = carried == 2 ? walk::PostamentClick(2) : walk::StatuetteClick(2) + walk::PostamentClick(2);
    rest += walk::StatuetteClick(3) + walk::PostamentClick(1) + walk::StatuetteClick(5) + walk::PostamentClick(3) +
            walk::StatuetteClick(4) + walk::PostamentClick(5);
    ASSERT_TRUE(again.Run(rest)) << again.Failure();
    EXPECT_TRUE(again.PassUntil([&] { return temple->GetSarcophagusState() == 5; }, "the sarcophagus open", 10000))
        << again.Failure();
    // Every statuette stands on a postament and none is left in hand, the continued one included.
    EXPECT_EQ(temple->Event(u"room5_taked_obj"), 0);
    for (const char16_t* statuette : {u"room5_statuetka1_state", u"room5_statuetka2_state", u"room5_statuetka3_state",
                                      u"room5_statuetka4_state", u"room5_statuetka5_state"})
        EXPECT_EQ(temple->Event(statuette), 2) << walk::Narrow(statuette);
    EXPECT_EQ(temple->Event(u"unlock_rychag_in_room5"), 1);
    EXPECT_EQ(m_host.Shutdown(), 0);
}

} // namespace
