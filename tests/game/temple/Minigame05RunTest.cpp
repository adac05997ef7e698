// The last temple minigame played through: three boards solved by clicks worked out from each
// board, a reload, a rebuild of a full board, and a skip; a golden frame of each board.
#include "engine/data/Random.h"
#include "tests/game/temple/Minigame05Driver.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace templetest {
namespace {

using Scene5 = CTemple_Minigame05Scene;

TEST(Minigame05RunTest, ThreeBoardsSolvedAReloadAndARebuildThenTheEnd) {
    SeedRandom(53);
    Minigame05Driver run;
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.OpenToPlay());
    // Each golden once the board's shapes and markers have faded in.
    run.Host().Pass(1200);
    testsupport::ExpectMatchesGolden(run.Host().Frame(), "minigame05_board_1");

    // The reload button: the same board built again with new chips.
    MG5_AbstractLevel* reloaded = run.Scene().GetBoard();
    run.ClickReload();
    ASSERT_TRUE(run.RunUntilState(Scene5::kReload, 1000));
    ASSERT_TRUE(run.WaitPlayable());
    EXPECT_NE(run.Scene().GetBoard(), reloaded);
    EXPECT_EQ(run.Scene().GetBoardIndex(), 0);

    // A full board: the notice, then the board is rebuilt.
    MG5_AbstractLevel* full = run.Scene().GetBoard();
    std::vector<std::pair<int, int>> all;
    for (int cell = 0; cell < full->GetCellCount(); ++cell)
        all.push_back({cell, cell % 2 + 1});
    full->ArrangeChips(all);
    ASSERT_TRUE(run.RunUntilState(Scene5::kFullNotice, 200));
    ASSERT_TRUE(run.WaitPlayable());
    EXPECT_NE(run.Scene().GetBoard(), full);

    const char* const goldens[] = {nullptr, "minigame05_board_2", "minigame05_board_3"};
    for (int k = 0; k < Scene5::kBoardCount; ++k) {
        ASSERT_EQ(run.Scene().GetBoardIndex(), k);
        if (goldens[k]) {
            ASSERT_TRUE(run.WaitPlayable());
            run.Host().Pass(1200);
            testsupport::ExpectMatchesGolden(run.Host().Frame(), goldens[k]);
        }
        ASSERT_TRUE(run.SolveBoard()) << "board " << k;
        EXPECT_EQ(run.Board().GetOpenCount(), 4);
        ASSERT_TRUE(run.RunUntilState(Scene5::kMessageAppearing, 20000)) << "board " << k;
        EXPECT_EQ(run.Scene().Constellation(k).GetAlpha(), 255) << k;
        if (k + 1 < Scene5::kBoardCount) {
            ASSERT_TRUE(run.RunUntilState(Scene5::kPlay, 20000)) << "board " << k;
        }
    }
    EXPECT_EQ(run.Scene().GetBoardIndex(), 3);
    EXPECT_EQ(run.Scene().MessageText(), u"The sky is complete");
    ASSERT_TRUE(run.RunUntilState(Scene5::kDone, 10000));
    EXPECT_EQ(run.Host().Results(),
              (std::vector<int>{kMinigameCoverClosed, kMinigameBriefingGone, Scene5::kResultEnded}));
}

TEST(Minigame05RunTest, ASkipOnTheSecondBoardShowsTheRestOfTheSkyAtOnce) {
    SeedRandom(54);
    Minigame05Driver run;
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.OpenToPlay());
    ASSERT_TRUE(run.SolveBoard());
    ASSERT_TRUE(run.RunUntilState(Scene5::kPlay, 30000));
    ASSERT_TRUE(run.WaitPlayable());
    ASSERT_EQ(run.Scene().GetBoardIndex(), 1);
    run.Host().Message(kMinigameSkip);
    ASSERT_TRUE(run.RunUntilState(Scene5::kSkipConstellations, 5000));
    // Constellation 0 is shown already: code 1 comes with the next frame.
    run.Host().Step();
    EXPECT_EQ(run.Scene().GetState(), Scene5::kDone);
    EXPECT_EQ(run.Host().ResultCount(Scene5::kResultEnded), 1);
    // The boards not yet solved have their constellations fading in; the first one stays shown.
    EXPECT_EQ(run.Scene().Constellation(0).GetAlpha(), 255);
    EXPECT_FALSE(run.Scene().Constellation(0).IsFading());
    EXPECT_TRUE(run.Scene().Constellation(1).IsFading());
    EXPECT_TRUE(run.Scene().Constellation(2).IsFading());
    run.Host().Pass(1500);
    EXPECT_EQ(run.Host().ResultCount(Scene5::kResultEnded), 1);
}

} // namespace
} // namespace templetest
