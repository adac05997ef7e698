// The opening sequence: what Init reads, the title card and then the three comics, the cursor
// while the title shows, presses in both phases, the first level asked for once at the end, and
// the files that give it no comics to play.
#include "engine/core/GameCodes.h"
#include "engine/data/TextTable.h"
#include "game/story/Level00ComicsScene.h"
#include "tests/game/story/StoryTestEnv.h"
#include "tests/game/story/TitlesTestEnv.h"

namespace titlestest {
namespace {

using Commands = std::vector<std::pair<int, int>>;

const Commands kFirstLevel{{kCmdSetSceneParameter, 0}, {kCmdGoToScene, kSceneLevel00Excavation}};

class OpeningSequenceTest : public TitlesTest {
protected:
    // Updates until the phase changes or the time runs out; the time reached.
    std::uint32_t RunTitle(CLevel00_ComicsScene& scene, std::uint32_t from) {
        std::uint32_t t = from;
        for (; t < from + 30000 && scene.GetPhase() == CLevel00_ComicsScene::kPhaseTitle; t += 20)
            scene.Update(t);
        return t;
    }
    // Updates, pressing on the picture now and then, until the first level is asked for.
    std::uint32_t ClickThroughComics(CLevel00_ComicsScene& scene, std::uint32_t from) {
        std::uint32_t t = from;
        for (int step = 0; step < 6000 && !scene.IsLevelRequested(); ++step, t += 20) {
            scene.Update(t);
            if (step % 25 == 0)
                scene.OnLButtonDown(500, 300, 1);
        }
        return t;
    }
};

TEST_F(OpeningSequenceTest, InitReadsTheTextsTheTitleAndTheActionComics) {
    CLevel00_ComicsScene scene;
    ASSERT_TRUE(scene.Init());
    EXPECT_EQ(scene.GetPhase(), CLevel00_ComicsScene::kPhaseTitle);
    // The short first line took the second one's text.
    const auto& lines = scene.GetTitle().GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"Arizona, 1887. The dig site.");
    EXPECT_EQ(lines[0].wait, 500);
    EXPECT_EQ(lines[1].position.x, 550.0f);
    EXPECT_EQ(lines[1].wait, 5500);
    EXPECT_TRUE(scene.GetComics().IsActionFormat());
    EXPECT_EQ(scene.GetComics().GetComics2().GetComicsList().size(), 3u);
    EXPECT_FALSE(scene.GetComics().IsComicsPlaying());
}

TEST_F(OpeningSequenceTest, WithoutItsFileTheOpeningCannotRun) {
    OpenDemoPackWith({}, {u"data\\scr_eng\\levels\\level00_raskopki21_mm.xml"});
    CLevel00_ComicsScene scene;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene.Init());
    const auto warnings = storytest::WarningLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("level00_raskopki21_mm.xml"), std::string::npos);
}

TEST_F(OpeningSequenceTest, TheTitleThenTheComicsThenTheFirstLevelOnce) {
    CLevel00_ComicsScene scene;
    ASSERT_TRUE(scene.Init());
    m_game->commands.clear();
    scene.Update(1000);
    // The cursor kind -1 on every update while the title shows.
    EXPECT_EQ(m_game->commands.back(), (std::pair<int, int>{kCmdSetCursorKind, -1}));
    scene.Update(1500);
    EXPECT_EQ(scene.GetTitle().GetLines()[0].state, TitleLine::kWaiting);
    scene.Update(1520);
    EXPECT_EQ(scene.GetTitle().GetLines()[0].state, TitleLine::kShown);
    // The last line is fully shown at 10580; 3 s on the title goes and 1 s later it is over.
    const std::uint32_t comics = RunTitle(scene, 1540);
    EXPECT_EQ(comics, 1000u + 5520u + 4060u + 3020u + 1100u + 20u);
    EXPECT_EQ(scene.GetPhase(), CLevel00_ComicsScene::kPhaseComics);
    EXPECT_TRUE(scene.GetComics().IsComicsPlaying());
    EXPECT_EQ(scene.GetComics().GetComics2().GetCurrentComics()->id, u"id_comics_start");
    m_game->commands.clear();
    scene.Update(comics);
    EXPECT_EQ(m_game->commands.back(), (std::pair<int, int>{kCmdSetCursorKind, 0}));

    m_game->TakeCommands();
    const std::uint32_t end = ClickThroughComics(scene, comics + 20);
    EXPECT_TRUE(scene.IsLevelRequested());
    EXPECT_EQ(m_game->TakeCommands(), kFirstLevel);
    // Nothing more comes of it.
    for (std::uint32_t t = end; t < end + 2000; t += 20) {
        scene.Update(t);
        scene.OnLButtonDown(500, 300, 1);
    }
    EXPECT_TRUE(m_game->TakeCommands().empty());
}

TEST_F(OpeningSequenceTest, APressDuringTheTitleDismissesItAndTheComicsBeginASecondLater) {
    CLevel00_ComicsScene scene;
    ASSERT_TRUE(scene.Init());
    scene.Update(1000);
    scene.Update(2000);
    EXPECT_EQ(scene.OnLButtonDown(400, 400, 1), -1);
    EXPECT_EQ(scene.GetTitle().GetLines()[0].state, TitleLine::kDismissed);
    EXPECT_EQ(RunTitle(scene, 2020), 2020u + 20u + 1060u + 20u);
    // In the comics a press goes to the player: on a slide without text it skips ahead.
    const auto* comics = scene.GetComics().GetComics2().GetCurrentComics();
    ASSERT_NE(comics, nullptr);
    EXPECT_FALSE(comics->IsSkipping());
    scene.OnLButtonDown(500, 300, 1);
    EXPECT_TRUE(comics->IsSkipping());
}

struct BrokenCase {
    const char* name;
    std::string file;
    int warnings;
};

// A file that gives no comics to play used to leave the player before a blank screen for good.
TEST_F(OpeningSequenceTest, AFileWithoutComicsToPlayGoesOnToTheFirstLevelAfterTheTitle) {
    const BrokenCase cases[] = {
        {"no level element", "<?xml version=\"1.0\"?><story/>", 1},
        {"no action comics", "<?xml version=\"1.0\"?><level><comics_data/></level>", 1},
        // Each id is reported as it is skipped; the player's end then leads on by itself.
        {"none of the three comics",
         "<?xml version=\"1.0\"?><level><comics_data2><comics id=\"other\"><slides><slide/></slides></comics>"
         "</comics_data2></level>",
         3},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDemoPackWith({{u"data\\scr_eng\\levels\\level00_raskopki21_mm.xml", c.file}});
        CLevel00_ComicsScene scene;
        ASSERT_TRUE(scene.Init());
        scene.OnLButtonDown(0, 0, 0);
        m_game->commands.clear();
        testing::internal::CaptureStderr();
        RunTitle(scene, 1000);
        EXPECT_EQ(static_cast<int>(storytest::WarningLines(testing::internal::GetCapturedStderr()).size()), c.warnings);
        EXPECT_EQ(scene.GetPhase(), CLevel00_ComicsScene::kPhaseComics);
        EXPECT_EQ(m_game->TakeCommands(), kFirstLevel);
        for (std::uint32_t t = 3000; t < 6000; t += 20)
            scene.Update(t);
        EXPECT_TRUE(m_game->TakeCommands().empty());
    }
}

} // namespace
} // namespace titlestest
