// The boards of the last temple minigame: their paths, shapes, refills, closing and the seeded
// chips, run on the demo game through a stage that hosts one board.
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/temple/Minigame05BoardStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace templetest {
namespace {

#include "tests/game/temple/fixtures/Minigame05SeededBoards.inc"

using Arrangement = std::vector<std::pair<int, int>>;
constexpr int kRed = 1;
constexpr int kGreen = 2;

std::vector<int> CellsOf(const MG5_AbstractLevel& board, const std::vector<ItemPoint>& points) {
    std::vector<int> cells;
    for (const ItemPoint p : points) {
        int found = -1;
        for (int i = 0; i < board.GetCellCount(); ++i) {
            if (PointsEqual(board.GetCell(i).GetPosition(), p))
                found = i;
        }
        cells.push_back(found);
    }
    return cells;
}

// Every chip stands on its own cell point, and exactly the cells under a chip are occupied.
void ExpectConsistent(MG5_AbstractLevel& board, const std::string& where) {
    std::set<int> chipCells;
    for (const Ball& chip : board.GetChips()) {
        const std::vector<int> cell = CellsOf(board, {chip.GetPosition()});
        ASSERT_NE(cell[0], -1) << where;
        EXPECT_EQ(cell[0], chip.GetCell()) << where;
        EXPECT_TRUE(chipCells.insert(cell[0]).second) << where << ": two chips on cell " << cell[0];
    }
    for (int i = 0; i < board.GetCellCount(); ++i)
        EXPECT_EQ(board.GetCell(i).IsOccupied(), chipCells.count(i) == 1) << where << ": cell " << i;
}

class Minigame05BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(1);
        ASSERT_TRUE(m_run.Ready());
    }
    // Board k opened and waiting for input, then laid out as given.
    MG5_AbstractLevel& OpenBoard(int k, const Arrangement& chips) {
        MG5_AbstractLevel& board = m_run.Build(k);
        EXPECT_TRUE(m_run.Settle());
        board.ArrangeChips(chips);
        return board;
    }

    MG5BoardRun m_run;
};

TEST_F(Minigame05BoardTest, PathsGoBackThroughTheFirstNearerNeighbourInLinkOrder) {
    struct Case {
        int board;
        Arrangement chips;
        int from;
        int to;
        std::vector<int> visits; // empty: no path
    };
    const std::vector<Case> cases = {
        // Distances 1 (cells 1, 5), 2 (7, 6), 3 (cell 3); back through 6, then 5 (6's neighbours
        // are 3, 4, 5, 7), then the start.
        {0, {{2, kRed}, {4, kRed}}, 0, 3, {5, 6, 3}},
        // On a free board 6 is reached through 4 before 5: 4 comes first among 6's neighbours.
        {0, {}, 0, 6, {4, 6}},
        // A neighbour is one step without a search, even when a chip stands on it.
        {0, {{1, kGreen}}, 0, 1, {1}},
        // Walled in: no way to 3.
        {0, {{1, kRed}, {2, kRed}, {4, kRed}, {5, kRed}}, 0, 3, {}},
        // Board 2: corner to corner around a chip on 5; back from 10 through 6, its first neighbour.
        {1, {{5, kRed}}, 0, 10, {1, 2, 6, 10}},
        // Board 3: top to bottom, the left side first.
        {2, {}, 0, 8, {1, 6, 8}},
    };
    for (const Case& c : cases) {
        MG5_AbstractLevel& board = OpenBoard(c.board, c.chips);
        board.FindPath(board.GetCell(c.from).GetPosition(), board.GetCell(c.to).GetPosition());
        EXPECT_EQ(board.HasNoPath(), c.visits.empty()) << c.board << ": " << c.from << " -> " << c.to;
        EXPECT_EQ(CellsOf(board, board.GetPath()), c.visits) << c.board << ": " << c.from << " -> " << c.to;
    }
}

TEST_F(Minigame05BoardTest, APressPicksTheCellWhoseSquareHoldsItLargerOnAChip) {
    // A chip on cell 0 (501, 127), 36 x 36; cell 1 (262, 223) free.
    MG5_AbstractLevel& board = OpenBoard(0, {{0, kRed}});
    m_run.Host().Step();
    struct Case {
        float chipScale;
        int x;
        int y;
        int cell;
    };
    const std::vector<Case> cases = {
        // A free cell's square has half sides of 19.5: from 242 up to, not with, 281.
        {1.0f, 262 + 18, 223, 1},
        {1.0f, 262 + 19, 223, -1},
        {1.0f, 262 - 20, 223, 1},
        {1.0f, 262 - 21, 223, -1},
        {1.0f, 262, 223 - 20, 1},
        {1.0f, 262, 223 + 19, -1},
        // Beside the chip's picture they are 19.5 too; on a chip (grown to 54 x 54) they are 25.
        {1.0f, 501 + 24, 127, -1},
        {1.5f, 501 + 24, 127, 0},
        {1.5f, 501 - 25, 127, 0},
        {1.5f, 501 + 25, 127, -1},
    };
    for (const Case& c : cases) {
        board.GetChips()[0].SetScale(c.chipScale, c.chipScale);
        m_run.Host().Press(c.x, c.y);
        EXPECT_EQ(board.GetClickedCell(), c.cell) << c.chipScale << ": " << c.x << ", " << c.y;
        EXPECT_TRUE(board.IsClickPending());
    }
}

TEST_F(Minigame05BoardTest, AChipWalksItsPathCellByCellAndTheRefillAddsOne) {
    MG5_AbstractLevel& board = OpenBoard(0, {{0, kRed}, {2, kGreen}, {4, kGreen}});
    ASSERT_TRUE(m_run.ClickCell(0));
    EXPECT_EQ(board.GetSelection(), MG5_AbstractLevel::kSelectionChip);
    EXPECT_EQ(board.GetChips()[0].GetState(), Ball::kStatePulseDown);
    ASSERT_TRUE(m_run.ClickCell(3));
    ASSERT_EQ(board.GetState(), MG5_AbstractLevel::kMove);
    EXPECT_EQ(CellsOf(board, board.GetPath()), (std::vector<int>{5, 6, 3}));
    EXPECT_FALSE(board.GetCell(0).IsOccupied());
    // 200 ms a cell, from 0 through 5 and 6.
    std::vector<int> passed;
    ASSERT_TRUE(m_run.Host().PassUntil(
        [&] {
            const ItemPoint at = board.GetChips()[0].GetPosition();
            const int cell = CellsOf(board, {at})[0];
            if (passed.empty() || passed.back() != cell)
                passed.push_back(cell);
            return board.GetState() != MG5_AbstractLevel::kMove;
        },
        2000));
    EXPECT_EQ(passed, (std::vector<int>{0, 5, 6, 3}));
    ASSERT_TRUE(m_run.Settle());
    EXPECT_EQ(board.GetChips()[0].GetCell(), 3);
    EXPECT_EQ(board.GetChips().size(), 4u);
    ExpectConsistent(board, "after the move");
}

TEST_F(Minigame05BoardTest, ThreeChipsOfTheShapesColourOpenItOtherColoursOnlyVanish) {
    for (const int kind : {kRed, kGreen}) {
        SCOPED_TRACE(kind);
        [&] {
            MG5_AbstractLevel& board = OpenBoard(0, {{1, kind}, {2, kind}, {3, kind}});
            // 3 -> 7 fills shape 1 (cells 1, 2, 7; it asks for red).
            ASSERT_TRUE(m_run.ClickCell(3));
            ASSERT_TRUE(m_run.ClickCell(7));
            ASSERT_TRUE(m_run.Host().PassUntil([&] { return !board.GetShapes()[1].IsActive(); }, 2000));
            const MG5_Shape& shape = board.GetShapes()[1];
            EXPECT_TRUE(shape.IsFilled());
            EXPECT_EQ(shape.IsOpen(), kind == kRed) << kind;
            for (Ball& chip : board.GetChips()) {
                EXPECT_EQ(chip.GetState(), Ball::kStateVanish);
                ASSERT_NE(chip.GetParticles().GetParticleSystem(), nullptr);
                EXPECT_TRUE(chip.GetParticles().GetParticleSystem()->IsRunning());
            }
            // They vanish over 750 ms: still there after 700, gone and refilled to three after that.
            m_run.Host().Pass(700);
            EXPECT_EQ(board.GetChips().size(), 3u);
            EXPECT_EQ(board.GetChips()[0].GetState(), Ball::kStateVanish);
            ASSERT_TRUE(m_run.Settle());
            EXPECT_EQ(board.GetChips().size(), 3u);
            EXPECT_EQ(board.GetOpenCount(), kind == kRed ? 1 : 0);
            EXPECT_EQ(board.GetShapes()[1].ClosedPicture().IsInPlace(), kind == kRed);
            ExpectConsistent(board, "after the refill");
        }();
    }
}

TEST_F(Minigame05BoardTest, EveryShapeIsTestedInTheSameUpdate) {
    struct Case {
        Arrangement chips;
        std::vector<int> filled;
    };
    const std::vector<Case> cases = {
        // Shape 0 (0, 2, 3, 4) in green, its own colour.
        {{{0, kGreen}, {2, kGreen}, {3, kGreen}, {4, kGreen}}, {0}},
        // One red chip among them: nothing.
        {{{0, kGreen}, {2, kGreen}, {3, kGreen}, {4, kRed}}, {}},
        // Hidden shapes 4 (0, 1, 2) and 6 (3, 4, 6) at once, each in its own colour.
        {{{0, kRed}, {1, kRed}, {2, kRed}, {3, kGreen}, {4, kGreen}, {6, kGreen}}, {4, 6}},
        // 2, 3, 7 green fill hidden shape 7 and, with 1 also green, shape 1 (1, 2, 7) too.
        {{{1, kGreen}, {2, kGreen}, {3, kGreen}, {7, kGreen}}, {1, 7}},
    };
    for (const Case& c : cases) {
        MG5_AbstractLevel& board = OpenBoard(0, c.chips);
        m_run.Host().Step();
        std::vector<int> filled;
        for (const MG5_Shape& shape : board.GetShapes()) {
            if (!shape.IsActive())
                filled.push_back(shape.GetIndex());
        }
        EXPECT_EQ(filled, c.filled) << c.chips.size();
        EXPECT_EQ(board.GetShapes()[0].IsOpen(), c.filled == std::vector<int>{0});
    }
}

TEST_F(Minigame05BoardTest, AFullBoardIsFullOnlyWhileIdleAndTakesNoNewChip) {
    Arrangement all;
    for (int cell = 0; cell < 8; ++cell)
        all.push_back({cell, cell % 2 == 0 ? kRed : kGreen});
    MG5_AbstractLevel& board = OpenBoard(0, all);
    board.SetState(MG5_AbstractLevel::kIdle);
    EXPECT_TRUE(board.IsBoardFull());
    board.SetState(MG5_AbstractLevel::kInput);
    EXPECT_FALSE(board.IsBoardFull());
    board.SetState(MG5_AbstractLevel::kIdle);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(board.NewRandomChip());
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("no free cell"), std::string::npos) << warning;
    EXPECT_EQ(board.GetChips().size(), 8u);

    // Seven chips and cell 7 free: a move there frees cell 6, which the refill fills, and no more.
    all.pop_back();
    board.ArrangeChips(all);
    EXPECT_FALSE(board.IsBoardFull());
    ASSERT_TRUE(m_run.MoveChip(6, 7));
    EXPECT_EQ(board.GetChips().size(), 8u);
    m_run.Host().PassUntil([&] { return board.GetState() == MG5_AbstractLevel::kIdle; }, 100);
    EXPECT_TRUE(board.IsBoardFull());
    ExpectConsistent(board, "full again");
}

TEST_F(Minigame05BoardTest, AClearingMoveRefillsToTheBaseCount) {
    // Five chips; the move clears three and leaves two, and one more comes to make three.
    MG5_AbstractLevel& board = OpenBoard(0, {{1, kRed}, {2, kRed}, {3, kRed}, {5, kGreen}, {6, kRed}});
    ASSERT_TRUE(m_run.MoveChip(3, 7));
    EXPECT_EQ(board.GetChips().size(), 3u);
    EXPECT_EQ(board.GetOpenCount(), 1);
    ExpectConsistent(board, "after the clearing move");
}

TEST_F(Minigame05BoardTest, AReloadClosesOverTheDurationOverOnePointFive) {
    MG5_AbstractLevel& board = OpenBoard(0, {{0, kRed}, {3, kGreen}, {5, kRed}});
    EXPECT_EQ(board.GetBoardDuration(), 1000.0f);
    board.SetState(MG5_AbstractLevel::kReloadClose);
    const std::uint32_t start = m_run.Host().Now();
    m_run.Host().Step();
    EXPECT_TRUE(board.IsBusy());
    EXPECT_FLOAT_EQ(board.GetBoardDuration(), 1000.0f / 1.5f);
    for (const Ball& chip : board.GetChips()) {
        EXPECT_EQ(chip.GetDuration(), 666);
        EXPECT_TRUE(chip.IsFading());
    }
    EXPECT_EQ(board.GetMarkers()[4].GetPosition().x, board.GetLayer(MG5_AbstractLevel::kPathsLayer).GetPosition().x);
    // The chips fade for 666 ms, then the layers shrink for as long.
    ASSERT_TRUE(m_run.Host().PassUntil([&] { return board.GetState() == MG5_AbstractLevel::kReloadLayersGo; }, 2000));
    const std::uint32_t chipsGone = m_run.Host().Now() - start;
    EXPECT_GE(chipsGone, 666u);
    // (An object's fade takes its start at its next updates: a few frames more.)
    EXPECT_LE(chipsGone, 666u + 6 * MinigameHost::kStepMs);
    ASSERT_TRUE(m_run.Host().PassUntil([&] { return board.GetState() == MG5_AbstractLevel::kGone; }, 2000));
    const std::uint32_t layersGone = m_run.Host().Now() - start - chipsGone;
    EXPECT_GT(layersGone, 666u);
    EXPECT_LE(layersGone, 666u + 2 * MinigameHost::kStepMs);
    EXPECT_LT(board.GetLayer(MG5_AbstractLevel::kPathsLayer).GetScaleX(), 0.05f);
    // The rebuilt board starts from the full duration again.
    EXPECT_EQ(m_run.Build(0).GetBoardDuration(), 1000.0f);
}

TEST_F(Minigame05BoardTest, SeededBoardsMakeTheChipsWorkedOutOutsideTheCode) {
    testing::internal::CaptureStderr();
    for (const SeededBoard& expected : kSeededBoards) {
        SCOPED_TRACE(expected.seed);
        [&] {
            SeedRandom(expected.seed);
            MG5_AbstractLevel& board = m_run.Build(expected.board - 1);
            const int cells = board.GetCellCount();
            while (board.NewRandomChip()) {
            }
            ASSERT_EQ(static_cast<int>(board.GetChips().size()), cells);
            for (int i = 0; i < cells; ++i) {
                const Ball& chip = board.GetChips()[static_cast<std::size_t>(i)];
                EXPECT_EQ(chip.GetCell(), expected.chips[i].cell)
                    << expected.board << "/" << expected.seed << " chip " << i;
                EXPECT_EQ(chip.GetKind(), expected.chips[i].kind)
                    << expected.board << "/" << expected.seed << " chip " << i;
                EXPECT_TRUE(PointsEqual(chip.GetPosition(), board.GetCell(expected.chips[i].cell).GetPosition()));
            }
            // The first three stand linked on their cells from the start.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(board.GetCell(expected.chips[i].cell).GetBall(), i);
        }();
    }
    // One warning a full board.
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), std::size(kSeededBoards)) << warnings;
}

TEST_F(Minigame05BoardTest, AReloadDuringAMoveLeavesTheNextBoardsFirstMoveWhole) {
    MG5_AbstractLevel& first = OpenBoard(0, {{0, kRed}, {2, kGreen}, {4, kGreen}});
    ASSERT_TRUE(m_run.ClickCell(0));
    ASSERT_TRUE(m_run.ClickCell(3));
    ASSERT_TRUE(m_run.Host().PassUntil([&] { return first.GetPathStep() == 2; }, 1000));
    first.SetState(MG5_AbstractLevel::kReloadClose);
    ASSERT_TRUE(m_run.Host().PassUntil([&] { return first.GetState() == MG5_AbstractLevel::kGone; }, 3000));

    MG5_AbstractLevel& next = OpenBoard(0, {{0, kRed}, {6, kGreen}});
    ASSERT_TRUE(m_run.ClickCell(0));
    ASSERT_TRUE(m_run.ClickCell(1));
    EXPECT_EQ(next.GetPathStep(), 0);
    ASSERT_TRUE(m_run.Settle());
    EXPECT_TRUE(PointsEqual(next.GetChips()[0].GetPosition(), next.GetCell(1).GetPosition()));
    EXPECT_FALSE(next.GetCell(0).IsOccupied());
    ExpectConsistent(next, "after the one-cell move");
}

TEST_F(Minigame05BoardTest, ManyMovesReloadsAndRefillsKeepChipsAndCellsInStep) {
    SeedRandom(99);
    m_run.Build(1);
    ASSERT_TRUE(m_run.Settle());
    for (int turn = 0; turn < 40; ++turn) {
        MG5_AbstractLevel& board = m_run.Board();
        const std::string where = "turn " + std::to_string(turn);
        ExpectConsistent(board, where);
        if (board.IsBoardFull()) {
            m_run.Build(RandomInt() % 3);
            ASSERT_TRUE(m_run.Settle()) << where;
            continue;
        }
        // A chip and a free cell its path reaches.
        const int chip = RandomInt() % static_cast<int>(board.GetChips().size());
        const int from = board.GetChips()[static_cast<std::size_t>(chip)].GetCell();
        int to = -1;
        for (int cell = 0; cell < board.GetCellCount() && to == -1; ++cell) {
            const int candidate = (cell + turn) % board.GetCellCount();
            if (board.GetCell(candidate).IsOccupied())
                continue;
            board.FindPath(board.GetCell(from).GetPosition(), board.GetCell(candidate).GetPosition());
            if (!board.HasNoPath())
                to = candidate;
        }
        if (to == -1) {
            m_run.Build(RandomInt() % 3);
            ASSERT_TRUE(m_run.Settle()) << where;
            continue;
        }
        ASSERT_TRUE(m_run.ClickCell(from)) << where;
        ASSERT_TRUE(m_run.ClickCell(to)) << where;
        if (turn % 5 == 4 && board.GetState() == MG5_AbstractLevel::kMove) {
            // Closed mid-move and built again, as the reload does.
            m_run.Host().Pass(MinigameHost::kStepMs * 3);
            board.SetState(MG5_AbstractLevel::kReloadClose);
            ASSERT_TRUE(m_run.Host().PassUntil([&] { return board.GetState() == MG5_AbstractLevel::kGone; }, 3000));
            m_run.Build(turn % 3);
        }
        ASSERT_TRUE(m_run.Settle()) << where;
    }
}

} // namespace
} // namespace templetest
