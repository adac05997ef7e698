// The rail-switch puzzle on the level: vagonettes, selection, swaps, the win and the train, the
// skip, and the hand-over to the finish comics and the hut.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Names.h"
#include "tests/game/levels/level06/RailwayTestEnv.h"

#include <functional>

namespace level06test {
namespace {

using namespace level06;
using Scene = Level006Scene_Railroad;

TEST_F(RailwayTest, AtTheStartVagonetteZeroIsBlockedAndVagonetteOneGoesUpOneCell) {
    OpenPuzzle();
    Services().Clear();
    MoveVagonette(0);
    EXPECT_TRUE(Said(kDlgCannotMove));
    EXPECT_TRUE(Played(kCueBlocked));
    EXPECT_EQ(Level().GetVagonette(0).top, 5);
    EXPECT_EQ(Level().GetPuzzleState(), Scene::kPuzzlePlay);
    Level().CancelDialog();

    PressCell(10);
    EXPECT_EQ(Level().GetPuzzleState(), Scene::kPuzzleVagonetteMoves);
    EXPECT_EQ(Level().GetCursorRequest(), -1);
    EXPECT_TRUE(Played(kCueVagonette));
    EXPECT_EQ(Level().GetVagonette(1).top, 6);
    EXPECT_EQ(Level().GetVagonette(1).bottom, 10);
    EXPECT_EQ(Level().GetCell(6).vagonette, 1);
    EXPECT_EQ(Level().GetCell(10).vagonette, 1);
    EXPECT_EQ(Level().GetCell(14).vagonette, -1);
    // 270 to 155: 115 pixels at ten ms each.
    const int start = static_cast<int>(m_now);
    ASSERT_TRUE(PassUntil([&] { return Level().GetPuzzleState() == Scene::kPuzzlePlay; }, 3000));
    EXPECT_NEAR(static_cast<int>(m_now) - start, 1150, 60);
    const PointF* at = Level().GetObjectPositionPtr(Level().GetVagonette(1).object);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->x, 711.0f);
    EXPECT_EQ(at->y, 155.0f);
}

TEST_F(RailwayTest, ASwapTakesThreeHundredMsAndExchangesTheTypesOnlyAtItsEnd) {
    OpenPuzzle();
    PressCell(12);
    EXPECT_EQ(Level().GetSelectedCell(), 12);
    EXPECT_EQ(Level().GetNeighbours(), (std::array<int, 4>{8, 16, 13, -1}));
    // Every other cell is unlit while one is selected.
    EXPECT_TRUE(Level().GetCell(0).unlit);
    PressCell(13);
    EXPECT_EQ(Level().GetSelectedCell(), -1);
    EXPECT_EQ(Level().GetSwapTarget(), 13);
    EXPECT_EQ(Level().GetSwapSource(), 12);
    EXPECT_TRUE(Played(kCueRailsSwap));
    Pass(); // the swap's first update takes its start time
    const std::uint32_t start = m_now;
    // A press during the swap is refused.
    PressCell(8);
    EXPECT_EQ(Level().GetSelectedCell(), -1);
    while (m_now - start < 300) {
        Pass();
        EXPECT_EQ(Level().GetCell(12).type, 1);
        EXPECT_EQ(Level().GetCell(13).type, 0);
    }
    // Half-way the pieces stood half-way; at 300 ms they have arrived but not ended.
    EXPECT_EQ(Level().GetSwapTarget(), 13);
    Pass();
    EXPECT_EQ(Level().GetSwapTarget(), -1);
    EXPECT_EQ(Level().GetCell(12).type, 0);
    EXPECT_EQ(Level().GetCell(13).type, 1);
    for (const int cell : {12, 13}) {
        EXPECT_EQ(Level().GetCell(cell).position.x, kCellTable[static_cast<std::size_t>(cell)].point.x);
        EXPECT_EQ(Level().GetCell(cell).position.y, kCellTable[static_cast<std::size_t>(cell)].point.y);
    }
}

TEST_F(RailwayTest, SelectionRules) {
    const struct {
        const char* name;
        int first;
        int second;
        int swapTarget;
        int selectedAfter;
    } cases[] = {
        {"a neighbour swaps", 8, 12, 12, -1},
        {"the same cell again clears", 8, 8, -1, -1},
        {"a cell that is not a neighbour clears", 8, 15, -1, -1},
        {"a cell with a vagonette is not a second cell", 4, 5, -1, 4},
        {"a cell with a vagonette is not a first cell (its vagonette moves)", 14, 13, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenPuzzle();
        PressCell(c.first);
        PressCell(c.second);
        EXPECT_EQ(Level().GetSwapTarget(), c.swapTarget);
        EXPECT_EQ(Level().GetSelectedCell(), c.selectedAfter);
    }
}

// The two empty places are dark gaps on the board (the top row's second place and the bottom
// row's third): presses on the pieces and the gaps where they are drawn swap them, and the piece
// that went in is drawn in the gap.
TEST_F(RailwayTest, PiecesGoIntoTheEmptyPlacesWhereTheyAreDrawn) {
    struct Point {
        int x, y;
    };
    constexpr Point kTopGap{619, 95};
    constexpr Point kBottomGap{769, 558};
    const struct {
        const char* name;
        int first;
        Point firstAt;
        int second;
        Point secondAt;
        int gap;
        PointF drawnAt;
        int typeIn;
    } cases[] = {
        {"the top row's first piece right", 0, {470, 103}, 1, kTopGap, 1, {548.0f, 33.0f}, 1},
        {"the top row's third piece left", 2, {769, 95}, 1, kTopGap, 1, {548.0f, 33.0f}, 2},
        {"the top gap chosen first, then its left piece", 1, kTopGap, 0, {470, 103}, 1, {548.0f, 33.0f}, 1},
        {"the bottom row's second piece right", 17, {619, 558}, 18, kBottomGap, 18, {698.0f, 496.0f}, 2},
        {"the bottom row's last piece left", 19, {918, 558}, 18, kBottomGap, 18, {698.0f, 496.0f}, 2},
        {"the bottom gap chosen first, then its right piece", 18, kBottomGap, 19, {918, 558}, 18, {698.0f, 496.0f}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenPuzzle();
        Level().OnMouseMove(c.firstAt.x, c.firstAt.y, 0);
        Level().OnLButtonDown(c.firstAt.x, c.firstAt.y, 1);
        EXPECT_EQ(Level().GetSelectedCell(), c.first);
        Level().OnMouseMove(c.secondAt.x, c.secondAt.y, 0);
        EXPECT_FALSE(Level().GetCell(c.second).unlit);
        Level().OnLButtonDown(c.secondAt.x, c.secondAt.y, 1);
        EXPECT_EQ(Level().GetSelectedCell(), -1);
        ASSERT_EQ(Level().GetSwapTarget(), c.second);
        ASSERT_TRUE(PassUntil([&] { return Level().GetSwapTarget() == -1; }, 1000));
        EXPECT_EQ(Level().GetCell(c.gap).type, c.typeIn);
        EXPECT_EQ(Level().GetCell(c.gap == c.first ? c.second : c.first).type, kNoPiece);
        EXPECT_EQ(Level().GetCell(c.gap).position.x, c.drawnAt.x);
        EXPECT_EQ(Level().GetCell(c.gap).position.y, c.drawnAt.y);
        // The piece now in the gap answers a press on its place.
        const Point gapAt = c.gap == 1 ? kTopGap : kBottomGap;
        Level().OnMouseMove(gapAt.x, gapAt.y, 0);
        Level().OnLButtonDown(gapAt.x, gapAt.y, 1);
        EXPECT_EQ(Level().GetSelectedCell(), c.gap);
    }
}

// A vagonette pressed on its top cell rolls down off it; the pointer, still there, lights the
// cell it left, and the next press there, with no move between, selects it.
TEST_F(RailwayTest, TheCellAVagonetteLeftUnderThePointerTakesTheNextPress) {
    OpenPuzzle();
    Swap(0, 1);
    MoveVagonette(0);
    ASSERT_EQ(Level().GetVagonette(0).top, 1);
    MoveVagonette(0);
    ASSERT_EQ(Level().GetVagonette(0).top, 5);
    const level06::HitRect left = Level().GetCell(1).rect;
    const int x = (left.left + left.right) / 2;
    const int y = (left.top + left.bottom) / 2;
    EXPECT_FALSE(Level().GetCell(1).unlit);
    EXPECT_TRUE(Level().GetVagonette(0).greyed);
    Level().OnLButtonDown(x, y, 1);
    EXPECT_EQ(Level().GetSelectedCell(), 1);
}

TEST_F(RailwayTest, HoverLightsCellsAndAsksForTheTakeCursorOverAVagonette) {
    OpenPuzzle();
    const level06::HitRect cell5 = Level().GetCell(5).rect;
    Level().OnMouseMove(cell5.left + 5, cell5.top + 5, 0);
    EXPECT_FALSE(Level().GetVagonette(0).greyed);
    EXPECT_TRUE(Level().GetVagonette(1).greyed);
    EXPECT_EQ(Level().GetCursorRequest(), 2);
    int kind = 0;
    Level().CanInteractNow(&kind);
    EXPECT_EQ(kind, 2);
    Level().OnMouseMove(cell5.left + 5, 1000, 0);
    EXPECT_TRUE(Level().GetVagonette(0).greyed);
    EXPECT_EQ(Level().GetCursorRequest(), 0);
    // With a selection the neighbours light and the vagonettes do not.
    PressCell(8);
    const level06::HitRect cell12 = Level().GetCell(12).rect;
    Level().OnMouseMove(cell12.left + 5, cell12.top + 5, 0);
    EXPECT_FALSE(Level().GetCell(12).unlit);
    const level06::HitRect cell15 = Level().GetCell(15).rect;
    Level().OnMouseMove(cell15.left + 5, cell15.top + 5, 0);
    EXPECT_TRUE(Level().GetCell(15).unlit);
    Level().OnMouseMove(cell5.left + 5, cell5.top + 5, 0);
    EXPECT_EQ(Level().GetCursorRequest(), 0);
    // The right press clears the selection.
    Level().OnRButtonDown(cell5.left + 5, cell5.top + 5, 0);
    EXPECT_EQ(Level().GetSelectedCell(), -1);
    EXPECT_EQ(Level().GetCursorRequest(), 2);
}

// The nine steps that lay the track from the start, each a press where the piece or the
// vagonette is drawn: the empty top cell takes a vagonette piece, vagonette 0 rolls up out of the
// middle row, a vagonette piece walks down to the empty bottom cell, vagonette 1 rolls down, and
// two straight pieces close the row.
TEST_F(RailwayTest, SolvedByClicksTheTrainLeavesAndTheHutIsAskedFor) {
    OpenPuzzle();
    Swap(0, 1);
    EXPECT_EQ(Level().GetSelectedCell(), -1);
    MoveVagonette(0);
    EXPECT_EQ(Level().GetVagonette(0).top, 1);
    // It stands on the board's top row, not above it.
    const PointF* cart = Level().GetObjectPositionPtr(Level().GetVagonette(0).object);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->y, 33.0f);
    Swap(9, 13);
    Swap(13, 17);
    Swap(17, 18);
    Swap(6, 7);
    MoveVagonette(1);
    EXPECT_EQ(Level().GetVagonette(1).top, 14);
    Services().Clear();
    Swap(10, 11);
    PressCell(11);
    PressCell(15);
    ASSERT_TRUE(PassUntil([&] { return Level().GetPuzzleState() == Scene::kPuzzleTrackAssembled; }, 1000));
    EXPECT_TRUE(Played(kCueTrack));
    EXPECT_EQ(Level().GetCursorRequest(), -1);
    EXPECT_TRUE(Level().GetAniObject(Level().GetStraightTrack())->IsVisible());
    EXPECT_FALSE(Level().IsCursorVisible());
    ASSERT_TRUE(PassUntil([&] { return Level().GetPuzzleState() == Scene::kPuzzleTrainRuns; }, 5000));
    EXPECT_TRUE(Played(kCueTrain));
    int kind = 0;
    Level().CanInteractNow(&kind);
    EXPECT_EQ(kind, -1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetPuzzleState() == Scene::kPuzzleTrainGone; }, 16000));
    // The wheels stand on the train.
    const PointF train = *Level().GetObjectPositionPtr(Level().GetTrain());
    EXPECT_EQ(train.x, 1200.0f);
    EXPECT_EQ(train.y, 151.0f);
    const PointF wheel = *Level().GetObjectPositionPtr(Level().GetSmallWheel(2));
    EXPECT_EQ(wheel.x, 1200.0f + 509.0f);
    EXPECT_EQ(wheel.y, 151.0f + 166.0f);
    // The screen entry after the train left starts the finish comics.
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Scene::kModeFinishComics; }, 2000));
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_FALSE(Level().IsTrainGone());
    Level().OnComicsEnd();
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 1);
    EXPECT_EQ(m_host.Game().Command(kCmdGetTargetScene, 0), kSceneLevel07Hut);
}

TEST_F(RailwayTest, TheSkipLaysTheTrackAndTheTrainFollows) {
    OpenPuzzle();
    EXPECT_EQ(Level().SkipMinigame(1.0f), 0);
    EXPECT_TRUE(Level().IsAutoSolved());
    for (const int cell : kTrackRow)
        EXPECT_EQ(Level().GetCell(cell).type, 0) << cell;
    // The vagonettes keep their cells though they fade out.
    EXPECT_EQ(Level().GetVagonette(0).top, 5);
    EXPECT_EQ(Level().GetCell(9).vagonette, 0);
    ASSERT_TRUE(PassUntil([&] { return Level().GetPuzzleState() == Scene::kPuzzleTrainRuns; }, 5000));
    EXPECT_EQ(Level().GetAniObject(Level().GetVagonette(0).object)->GetAlpha(), 0);
}

// Whatever the board looks like, the skip lays the row and the train follows: the empty cell
// walked into the row, or a swap whose pieces have arrived but not yet changed places (it would
// change them in the update after the skip).
TEST_F(RailwayTest, TheSkipEndsSolvedFromAnyArrangement) {
    const struct {
        const char* name;
        std::function<void()> play;
    } cases[] = {
        {"the gap walked 18, 14, 13, 12, 8 after vagonette 1 went up",
         [this] {
             MoveVagonette(1);
             Swap(14, 18);
             Swap(14, 13);
             Swap(13, 12);
             Swap(12, 8);
             ASSERT_EQ(Level().GetCell(8).type, -1);
         }},
        {"the gap walked into the row's last cell",
         [this] {
             Swap(2, 1);
             Swap(3, 2);
             Swap(7, 3);
             Swap(11, 7);
             ASSERT_EQ(Level().GetCell(11).type, -1);
         }},
        {"a swap into the row arrived but not ended",
         [this] {
             PressCell(12);
             PressCell(8);
             ASSERT_EQ(Level().GetSwapTarget(), 8);
             Pass();
             const std::uint32_t start = m_now;
             while (m_now - start < 300)
                 Pass();
             ASSERT_EQ(Level().GetSwapTarget(), 8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenPuzzle();
        c.play();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Level().SkipMinigame(1.0f), 0);
        Pass();
        for (const int cell : kTrackRow)
            EXPECT_EQ(Level().GetCell(cell).type, 0) << cell;
        EXPECT_EQ(Level().GetPuzzleState(), Scene::kPuzzleTrackAssembled);
        for (int cell = 0; cell < kCellCount; ++cell) {
            EXPECT_EQ(Level().GetCell(cell).position.x, kCellTable[static_cast<std::size_t>(cell)].point.x) << cell;
            EXPECT_EQ(Level().GetCell(cell).position.y, kCellTable[static_cast<std::size_t>(cell)].point.y) << cell;
        }
        EXPECT_TRUE(PassUntil([&] { return Level().GetPuzzleState() == Scene::kPuzzleTrainRuns; }, 5000));
    }
}

} // namespace
} // namespace level06test
