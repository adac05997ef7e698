// The railway end to end: the real game object, booted in-process and headless on the generated
// demo game folder, enters the railway through its own loading screen with the start value the
// sheriff's office gives it: the yard played by presses (the mop, the lever and the conveyor
// included) to the rail puzzle, the puzzle solved by clicks, the train's run and the finish
// comics to the request for the hut; and a game left and continued in the middle of the puzzle.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Scene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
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
    ASSERT_TRUE(walker.Run("when scene 8\n")) << walker.Failure();
    // As the dialogue chain leaves it when the puzzle opens in play.
    ASSERT_NE(Level(), nullptr);
    Level()->GetEventStore().SetEventValue(u"final_state", 1);
    ASSERT_TRUE(walk::RailwayPuzzleOpen(walker) && walk::RailwaySolveByClicks(walker, 0, 3)) << walker.Failure();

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

} // namespace
