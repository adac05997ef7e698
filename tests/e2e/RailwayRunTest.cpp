// The railway end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the railway through its own loading screen with the start value the
// sheriff's office gives it: the yard played by presses (the mop, the lever and the conveyor
// included) to the rail puzzle, the puzzle solved by clicks, the train's run and the finish
// comics to the request for the hut; and a game left and continued in the middle of the puzzle.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Scene.h"
#include "platform/Graphics.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GameProgram.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::GameHost;
using Scene = Level006Scene_Railroad;

class RailwayRun : public ::testing::Test {
protected:
    void Start(int startValue) {
        // A stand-in for the hut, so that the request is carried out and its start stage seen.
        ASSERT_TRUE(testsupport::StartLevelRun(m_host, kSceneLevel006Railroad, startValue, kSceneLevel07Hut, m_hut));
    }
    Scene* Level() { return dynamic_cast<Scene*>(m_host.Game().GetCurrentScene()); }
    // Started in the puzzle, its panel open, as the dialogue chain leaves it when the puzzle
    // opens in play.
    bool OpenThePuzzle(walk::Walker& walker) {
        if (!walker.Run("when scene 8\n") || !walker.Check(Level() != nullptr, "the railway not shown"))
            return false;
        Level()->GetEventStore().SetEventValue(u"final_state", 1);
        return walk::RailwayPuzzleOpen(walker);
    }
    std::shared_ptr<testsupport::LevelStandInRecord> m_hut = std::make_shared<testsupport::LevelStandInRecord>();
    GameHost m_host;
};

TEST_F(RailwayRun, TheYardThePuzzleByClicksAndTheTrainLeadToTheHut) {
    Start(0);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    bool sawConveyor = false;
    bool sawMop = false;
    bool sawLeverTurned = false;
    walker.afterPass = [&] {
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
    ASSERT_TRUE(walk::RailwayPuzzleOpen(walker) &&
                walk::RailwaySolveByClicks(walker, 0, 9, "e2e_railway_puzzle_swap") &&
                walk::RailwayTrainAndComics(walker))
        << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_hut->builds > 0; }, "the hut built", 200));
    EXPECT_EQ(m_hut->builds, 1);
    EXPECT_EQ(m_hut->startStage, 1);
    GameHost::ScriptRun run;
    run.captures = std::move(walker.captures);
    testsupport::ExpectCapturedGoldens(run.captures, {"e2e_railway_yard", "e2e_railway_puzzle_swap"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The values the save's "user_data" holds for the level: its "state" and its queued ints.
struct SavedLevel {
    std::string state;
    std::vector<int> ints;
};

SavedLevel ReadSavedLevel(const std::filesystem::path& file) {
    SavedLevel saved;
    TiXmlDocument save;
    if (!save.LoadFile(file.string().c_str()))
        return saved;
    const TiXmlElement* user =
        TiXmlHandle(&save).FirstChildElement("root_save_data").FirstChildElement("user_data").ToElement();
    if (!user)
        return saved;
    saved.state = user->Attribute("state") ? user->Attribute("state") : "";
    std::istringstream pushed(user->Attribute("group_int") ? user->Attribute("group_int") : "");
    for (int value = 0; pushed >> value;)
        saved.ints.push_back(value);
    return saved;
}

TEST_F(RailwayRun, LeftAndContinuedInThePuzzleItGoesOnFromTheSavedBoard) {
    Start(Scene::kModePuzzle);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(OpenThePuzzle(walker) && walk::RailwaySolveByClicks(walker, 0, 3)) << walker.Failure();

    // Left through the in-game menu with its save.
    ASSERT_TRUE(walker.Run("key Escape\nwait 1000\nclick 512 400\nwait 800\nmove 512 396\nclick 512 400\n"
                           "when scene 14\n"))
        << walker.Failure();
    const SavedLevel saved = ReadSavedLevel(m_host.UserFolder(testsupport::kDemoProfileTitle) / "profile1.xml");
    EXPECT_EQ(saved.state, "1");
    ASSERT_EQ(saved.ints.size(), 174u);
    EXPECT_EQ(saved.ints[1], Scene::kPuzzlePlay);
    // Cells 1 and 9 (type, then vagonette) as the three moves left them.
    EXPECT_EQ(saved.ints[4 + 8 * 1 + 1], 1);
    EXPECT_EQ(saved.ints[4 + 8 * 1 + 3], 0);
    EXPECT_EQ(saved.ints[4 + 8 * 9 + 1], 0);
    EXPECT_EQ(saved.ints[4 + 8 * 9 + 3], -1);

    // Continued: the puzzle comes back as it was, its panel reopened with the rules; the rest of
    // the track is laid and the train leaves for the hut.
    ASSERT_TRUE(walker.Run("wait 1000\nclick 747 430\nwhen scene 8\n")) << walker.Failure();
    Scene* level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsIntroSuppressed());
    EXPECT_EQ(level->GetMode(), Scene::kModePuzzle);
    EXPECT_EQ(level->GetVagonette(0).top, 1);
    EXPECT_EQ(level->GetCell(9).type, 0);
    ASSERT_TRUE(walker.PassUntil([&] { return level->IsDialogRunning(); }, "the rules again", 100)) << walker.Failure();
    EXPECT_EQ(level->GetEventStore().GetEventValue(u"final_state"), 1);
    ASSERT_TRUE(walk::RailwayPuzzleOpen(walker) && walk::RailwaySolveByClicks(walker, 3, 9) &&
                walk::RailwayTrainAndComics(walker))
        << walker.Failure();
    EXPECT_TRUE(walker.PassUntil([&] { return m_hut->builds > 0; }, "the hut built", 200));
    EXPECT_EQ(m_hut->startStage, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The puzzle leaves the panel in place under its side panel, the hint button under the side
// panel's text box: a press there asks for no hint, whose choice would dim the yard and hold the
// puzzle, unseen and not to be ended; the puzzle goes on taking its presses.
TEST_F(RailwayRun, APressWhereTheHintLiesUnderTheSidePanelLeavesThePuzzleToThePlayer) {
    Start(Scene::kModePuzzle);
    ::testing::internal::CaptureStderr();
    walk::Walker walker(m_host);
    ASSERT_TRUE(OpenThePuzzle(walker)) << walker.Failure();
    Scene* level = Level();
    ASSERT_EQ(level->GetWordHintState(), Scene::kHintReady);
    ASSERT_TRUE(walker.Run("move 227 719\nwait 100\nclick 227 719\nwait 800\n")) << walker.Failure();
    EXPECT_FALSE(level->IsWordHintChoosing());
    EXPECT_TRUE(walk::RailwaySolveByClicks(walker, 0, 3)) << walker.Failure();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The puzzle solved on the game program by presses at fixed points, the middles of the places
// the board shows: the piece moved into the top row's gap is drawn there, the solved board is
// captured, the train leaves, and the finish comics leads to the hut, which saves on arrival.
TEST(RailwayProgramRun, ThePuzzleIsSolvedByPressesOnWhatIsDrawn) {
    testsupport::TempDir home;
    const std::filesystem::path captures = home.Path() / "captures";
    std::string script = testsupport::ScriptThroughTheStartUp() + "when scene 8\n";
    // The opening lines clicked away beside the board.
    for (int i = 0; i < 12; ++i)
        script += "wait 400\nclick 250 450\n";
    const auto press = [](int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        return "move " + at + "\nwait 60\nclick " + at + "\nwait 60\n";
    };
    // The places' middles: columns 470, 619, 769, 918; rows 95 (103 in the first column), 217,
    // 330, 444, 558. The top row's second place and the bottom row's third start empty. A swap is
    // two presses, a cart one; the wait lets the move end.
    const struct {
        int x, y;
        int waitMs;
    } presses[] = {
        // The top-left piece into the gap beside it; the left cart rolls up onto it.
        {470, 103, 0},
        {619, 95, 400},
        {619, 217, 1500},
        // A cart piece down the second column and into the bottom row's gap.
        {619, 330, 0},
        {619, 444, 400},
        {619, 444, 0},
        {619, 558, 400},
        {619, 558, 0},
        {769, 558, 400},
        // The right cart's way up blocked; it rolls down onto the piece.
        {769, 217, 0},
        {918, 217, 400},
        {769, 330, 1500},
        // Two straight pieces close the middle row.
        {769, 330, 0},
        {918, 330, 400},
        {918, 330, 0},
        {918, 444, 400},
    };
    script += "capture start\n";
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        script += press(presses[i].x, presses[i].y);
        if (presses[i].waitMs > 0)
            script += "wait " + std::to_string(presses[i].waitMs) + "\n";
        if (i == 1)
            script += "capture first\n";
    }
    script += "capture solved\nwait 17000\n";
    for (int i = 0; i < 25; ++i)
        script += "wait 700\nclick 512 384\n";
    script += "when scene 10\nwait 2000\n";
    const testsupport::ProgramRun run = testsupport::RunGameScript(
        VORREL_GAME_EXE, home.Path(), home.WriteFile("solve.txt", script), captures, "VORREL_START=8:1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const auto shots = testsupport::ReadCaptures(captures, {"start", "first", "solved"});
    ASSERT_EQ(shots.size(), 3u);
    const platform::gfx::PixelBuffer& start = shots.at("start");
    const platform::gfx::PixelBuffer& first = shots.at("first");
    // The piece moved into the top row's gap is drawn there, over the board's dark place, and
    // nothing new stands in the screen's corner under the caption.
    constexpr std::uint32_t kBoard = 0x2A2418u;
    EXPECT_EQ(start.At(660, 120) & 0xFFFFFFu, kBoard);
    EXPECT_NE(first.At(660, 120) & 0xFFFFFFu, kBoard);
    EXPECT_EQ(first.At(70, 40), start.At(70, 40));
    // The left cart that rolled up onto it stands in the top row, its body down to row 243.
    const std::uint32_t cart = shots.at("solved").At(619, 230) & 0xFFFFFFu;
    EXPECT_TRUE(cart == 0xAAAAAAu || cart == 0xFFFFFFu) << std::hex << cart;

    TiXmlDocument save;
    ASSERT_TRUE(save.LoadFile((home.Path() / "Vorrel" / "Vorrel Demo" / "profile1.xml").string().c_str()));
    const TiXmlElement* common =
        TiXmlHandle(&save).FirstChildElement("root_save_data").FirstChildElement("common_data").ToElement();
    ASSERT_NE(common, nullptr);
    EXPECT_STREQ(common->Attribute("level_number"), "10");
}

// The finish comics after the rail puzzle's skip, on the game program: the pointer goes to NEXT's
// place (the side panel's diary button's too) during the train's run and stays there, and every
// press turns a page until the hut comes. NEXT was not hovered when it came under the resting
// pointer, and a press without a hover pressed nothing.
TEST(RailwayProgramRun, TheFinishComicsAfterTheSkipTurnsByNextUnderTheRestingPointer) {
    testsupport::TempDir home;
    // The skip is full a little over a minute into the puzzle.
    std::string script = testsupport::ScriptThroughTheStartUp() + "when scene 8\nwait 70000\nclick 857 738\n";
    for (int i = 0; i < 16; ++i)
        script += "wait 3000\nclick 947 730\n";
    script += "when scene 10\n";
    const testsupport::ProgramRun run = testsupport::RunGameScript(
        VORREL_GAME_EXE, home.Path(), home.WriteFile("next.txt", script), home.Path() / "captures", "VORREL_START=8:1");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

} // namespace
