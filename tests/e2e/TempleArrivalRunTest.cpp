// The temple's first half played by presses on the demo game: the real game object, booted
// in-process and headless, enters the temple (scene 16) as the mine hands it over; the player
// takes the ring, finds the energy cells with the gadget, puts the merged cell into the
// sceptre's ring, solves the beetle's minigame and watches the earthquake open the stair.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/temple/level/Level10Temple.h"
#include "platform/Graphics.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

using testsupport::GameHost;

class TempleArrivalRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel10Temple, 0, kSceneMainMenu, m_menu));
        ::testing::internal::CaptureStderr();
        m_capturing = true;
    }
    void TearDown() override {
        if (m_capturing)
            ::testing::internal::GetCapturedStderr();
    }
    // The run wrote nothing to stderr; the game shuts down cleanly.
    void Finish() {
        m_capturing = false;
        std::istringstream lines(::testing::internal::GetCapturedStderr());
        std::string line;
        while (std::getline(lines, line))
            ADD_FAILURE() << line;
        EXPECT_EQ(m_host.Shutdown(), 0);
    }

    std::shared_ptr<testsupport::LevelStandInRecord> m_menu = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
    walk::Walker m_walker{m_host};
    bool m_capturing = false;
};

TEST_F(TempleArrivalRun, TheBlueRoomByPressesOpensTheStair) {
    ASSERT_TRUE(walk::TempleBlueRoomSpheres(m_walker, "e2e_temple_blue_merge_played", "e2e_temple_blue_cells"))
        << m_walker.Failure();
    CLevel10_Temple* temple = walk::Temple(m_walker);
    ASSERT_NE(temple, nullptr);
    // The ring, the three cells and the merged cell, each once.
    EXPECT_EQ(temple->Event(u"gudget_take"), 1);
    EXPECT_EQ(temple->Event(u"find_spheres"), 2);
    EXPECT_EQ(temple->Event(u"level_state"), 1);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"temple_gudget"), 1);
    EXPECT_FALSE(temple->IsGroupModeActive());
    EXPECT_TRUE(m_walker.Collected(u"kit_power"));
    ASSERT_TRUE(walk::TempleBlueRoomStatue(m_walker)) << m_walker.Failure();
    EXPECT_EQ(temple->Event(u"minigame_blue"), 2);
    EXPECT_EQ(temple->Event(u"blue_room_bug_state"), 5);
    EXPECT_EQ(temple->Event(u"skatulka_state"), 1);
    EXPECT_EQ(temple->Event(u"statuya_dialog_o_skatulke"), 2);
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room");
    EXPECT_EQ(temple->GetLevelMode(), CLevel10_Temple::kModeRoom);
    testsupport::ExpectCapturedGoldens(
        m_walker.captures, {"e2e_temple_first_room", "e2e_temple_blue_cells", "e2e_temple_blue_merge_played"});
    Finish();
}

TEST_F(TempleArrivalRun, TheGreenRoomByPressesSendsTheStairwayToTheRedRoom) {
    ASSERT_TRUE(walk::TempleBlueRoomSpheres(m_walker) && walk::TempleBlueRoomStatue(m_walker)) << m_walker.Failure();
    ASSERT_TRUE(walk::TempleToThePortalRoom(m_walker)) << m_walker.Failure();
    CLevel10_Temple* temple = walk::Temple(m_walker);
    ASSERT_NE(temple, nullptr);
    // Walked into, the portal room was shown: its first line has been said.
    EXPECT_EQ(temple->Event(u"take_all_items2"), 1);
    ASSERT_TRUE(walk::TempleToTheGreenRoom(m_walker, "e2e_temple_green_room")) << m_walker.Failure();
    EXPECT_EQ(temple->Event(u"level_state"), 8);
    ASSERT_TRUE(walk::TempleGreenRoomCells(m_walker)) << m_walker.Failure();
    EXPECT_FALSE(temple->IsGroupModeActive());
    EXPECT_TRUE(m_walker.Collected(u"kit_00__1"));
    ASSERT_TRUE(walk::TempleGreenRoomMinigame(m_walker)) << m_walker.Failure();
    EXPECT_EQ(temple->Event(u"minigame_green"), 2);
    EXPECT_EQ(temple->Event(u"move_stones"), 1);
    ASSERT_TRUE(walk::TempleGreenRoomLift(m_walker, "e2e_temple_green_flight")) << m_walker.Failure();
    EXPECT_EQ(*temple->GetCurrentScreenId(), u"id_room3");
    EXPECT_EQ(temple->GetLevelMode(), CLevel10_Temple::kModeRoom);
    testsupport::ExpectCapturedGoldens(m_walker.captures,
                                       {"e2e_temple_first_room", "e2e_temple_green_room", "e2e_temple_green_flight"});
    Finish();
}

// The whole first half, with one leave and continue once the stair is open; the main menu is
// the real one here. The demo diary's bookmarks book has fewer pages than the temple opens, so
// the continued save's bookmark page is read back bounded, with its one warning.
TEST(TempleArrivalToTheCamp, TheFirstHalfByPressesEndsInTheCampWithTheSideSave) {
    GameHost host;
    auto mine = std::make_shared<testsupport::LevelStandInRecord>();
    ASSERT_TRUE(testsupport::StartLevelRun(host, kSceneLevel10Temple, 0, kSceneLevel09Mine, mine));
    ::testing::internal::CaptureStderr();
    walk::Walker walker(host);
    const bool reached = walk::TempleToTheCamp(walker);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reached) << walker.Failure() << "\n" << stderrText;
    EXPECT_EQ(host.Game().GetCurrentSceneId(), kSceneLevel11IndiansReturn);
    EXPECT_EQ(host.Game().GetDialogSystem().GetEventValue(u"return_to_temple_from_indeez2"), 1);
    EXPECT_EQ(host.Game().GetDialogSystem().GetEventValue(u"indeez_return_key"), 1);
    EXPECT_EQ(mine->builds, 0);

    // The side save holds the temple as the return must rebuild it: the red room, the comics
    // mode with the after-return comics next, and the first half's story.
    const std::filesystem::path sideSave = host.UserFolder(testsupport::kDemoProfileTitle) / "profile1_save_temple.xml";
    ASSERT_TRUE(std::filesystem::is_regular_file(sideSave));
    const std::string saved = testsupport::ReadFileText(sideSave);
    for (const char* expected : {
             "level_number=\"16\" current_scene=\"id_room4\"",
             "<user_data state=\"1\" comics_state=\"2\"",
             "<event name=\"level_state\" value=\"44\" />",
             "<event name=\"red_room_open\" value=\"1\" />",
             "<event name=\"room5_opened\" value=\"1\" />",
             "<event name=\"find_father\" value=\"2\" />",
             "<event name=\"minigame_blue\" value=\"2\" />",
             "<event name=\"minigame_green\" value=\"2\" />",
             "<event name=\"return_to_temple_from_indeez2\" value=\"1\" />",
         })
        EXPECT_NE(saved.find(expected), std::string::npos) << expected;

    std::istringstream lines(stderrText);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_EQ(line.rfind("warning: saved diary: \"opened_page\" 26 ", 0), 0u) << line;
    EXPECT_EQ(host.Shutdown(), 0);
}

// Escape, leave, yes: the game is saved and the main menu comes.
constexpr const char* kLeaveToTheMenu =
    "key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\nwhen scene 14\n";

// The red room walked into on the game program, continued from a save left in the green room
// once the stairway has flown: its first comics plays, is skipped, and the room's first line
// follows on the room; the next save has the comics and the line behind it.
TEST(TempleRedRoomProgramRun, TheRedRoomsFirstLineFollowsItsComics) {
    testsupport::TempDir home;
    const std::filesystem::path userFolder = home.Path() / "Vorrel" / testsupport::kDemoProfileTitle;
    {
        GameHost host;
        auto mine = std::make_shared<testsupport::LevelStandInRecord>();
        ASSERT_TRUE(testsupport::StartLevelRun(host, kSceneLevel10Temple, 0, kSceneLevel09Mine, mine));
        ::testing::internal::CaptureStderr();
        walk::Walker walker(host);
        const bool left = walk::TempleBlueRoomSpheres(walker) && walk::TempleBlueRoomStatue(walker) &&
                          walk::TempleToThePortalRoom(walker) && walk::TempleToTheGreenRoom(walker) &&
                          walk::TempleGreenRoomCells(walker) && walk::TempleGreenRoomMinigame(walker) &&
                          walk::TempleGreenRoomLift(walker) &&
                          walker.PassUntil([&] { return walker.Idle(); }, "the room idle") &&
                          walker.Run(kLeaveToTheMenu);
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(left) << walker.Failure();
        std::filesystem::create_directories(userFolder.parent_path());
        std::filesystem::copy(host.UserFolder(testsupport::kDemoProfileTitle), userFolder,
                              std::filesystem::copy_options::recursive);
        EXPECT_EQ(host.Shutdown(), 0);
    }

    const std::filesystem::path captures = home.Path() / "captures";
    const std::string script = testsupport::ScriptToTheMainMenu() +
                               "wait 1000\nclick 747 430\nwhen scene 16\nwait 2000\n"
                               // Through the green room's right edge; the comics' skip button.
                               "move 960 400\nwait 100\nclick 960 400\nwait 2000\ncapture comics\n"
                               "move 78 730\nwait 60\nclick 78 730\nwait 2400\ncapture line\nwait 3000\n"
                               "capture after\n" +
                               kLeaveToTheMenu + "wait 500\n";
    const testsupport::ProgramRun run =
        testsupport::RunGameScript(VORREL_GAME_EXE, home.Path(), home.WriteFile("red_room.txt", script), captures);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The comics over the room; the line's box, cream where the room is dark red after it.
    const auto shots = testsupport::ReadCaptures(captures, {"comics", "line", "after"});
    ASSERT_EQ(shots.size(), 3u);
    const platform::gfx::PixelBuffer& after = shots.at("after");
    constexpr std::uint32_t kLineBox = 0xF3E6C8u;
    EXPECT_NE(shots.at("comics").At(512, 120), after.At(512, 120)) << "no comics over the room";
    EXPECT_EQ(shots.at("line").At(250, 520) & 0xFFFFFFu, kLineBox);
    EXPECT_NE(after.At(250, 520) & 0xFFFFFFu, kLineBox);

    const std::string saved = testsupport::ReadFileText(userFolder / "profile1.xml");
    for (const char* expected : {"current_scene=\"id_room4\"", "<event name=\"room3_comics\" value=\"1\" />",
                                 "<event name=\"take_all_items3\" value=\"1\" />"})
        EXPECT_NE(saved.find(expected), std::string::npos) << expected;
}

} // namespace
