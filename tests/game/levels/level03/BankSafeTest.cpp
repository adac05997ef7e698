/*
 * Drives the level's safe puzzle through simulated time and input, from the opening of the board
 * to the notes behind the solved door. Cases either force a mode and state by the test setters or
 * enter the board by the shared fixture, then let updates run and read the level back through its
 * getters. On the board a press puts a chip into the row's next cell and holds kSafePressed for a
 * moment before kSafeBoard returns. Once the five rows are solved the states run on by their own
 * timers through lid, key and latches to the notes, and at last to the room. Because a state
 * counts from its first update, a forced state needs one pass before its time can be measured.
 */
#include "tests/game/levels/level03/BankTestEnv.h"

#include "game/levels/level03/Level03Names.h"

using namespace level03;

namespace level03test {
namespace {

using BankSafeTest = BankTest;

// Walks the whole 5 by 5 board, so 25 means that the hint lights it all and 1 that just the
// hovered button is lit.
int LitCount(Level003Scene& level) {
    int lit = 0;
    for (int r = 0; r < kSafeRows; ++r)
        for (int c = 0; c < kSafeColumns; ++c)
            lit += level.IsButtonLit(r, c) ? 1 : 0;
    return lit;
}

TEST_F(BankSafeTest, TheBoardOpensWithAOneSecondHintThenItsHelp) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    Level().SetModeForTest(Level003Scene::kModeSafe);
    Level().SetSafeStateForTest(Level003Scene::kSafeOpening);
    // This pass gives kSafeOpening its start. The 700 ms after it still fall within the state, and
    // the next 40 ms carry it over the limit.
    Pass();
    PassFor(700);
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeOpening);
    PassFor(40);
    ASSERT_EQ(Level().GetSafeState(), Level003Scene::kSafeBoard);
    EXPECT_EQ(Event(u"safe_game_started"), 1);
    // Reached through the door, the board makes its hint timer now.
    EXPECT_NE(Level().GetHintTimer(), -1);
    // The hint lights the full board at once, while the help waits until the hint has ended: 1100
    // ms later the lights are out and the line is said.
    EXPECT_EQ(LitCount(Level()), 25);
    EXPECT_FALSE(Said(u"id_dlg_safe_help"));
    PassFor(1100);
    EXPECT_FALSE(Level().IsFirstHintPending());
    EXPECT_EQ(LitCount(Level()), 0);
    EXPECT_TRUE(Said(u"id_dlg_safe_help"));
}

// The paper's use hides the pointer until the board's first hint gives it back. Left for the room
// before that second is over, the room has the pointer; come back, the board still gives its
// first hint and its help.
TEST_F(BankSafeTest, BackBeforeTheFirstHintLeavesThePointerAndTheBoardStillGivesIt) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    Level().SetModeForTest(Level003Scene::kModeSafe);
    Level().SetSafeStateForTest(Level003Scene::kSafeOpening);
    Level().SetCursorVisible(false, true);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeBoard; }));
    ASSERT_TRUE(Level().IsFirstHintPending());
    const std::u16string room(kScrRoom);
    Level().OnScreenEntered(&room);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeRoom);
    EXPECT_TRUE(Level().IsCursorVisible());
    // More than the hint's second goes by in the room, yet the hint stays pending: its time must
    // not run out away from the board.
    PassFor(1100);
    EXPECT_TRUE(Level().IsFirstHintPending());

    Level().SetModeForTest(Level003Scene::kModeSafe);
    // Hidden again on purpose. The room has already given the pointer back, so without this the
    // last check would pass even if the hint did nothing.
    Level().SetCursorVisible(false, true);
    PassFor(1100);
    EXPECT_FALSE(Level().IsFirstHintPending());
    EXPECT_TRUE(Level().IsCursorVisible());
    EXPECT_TRUE(Said(u"id_dlg_safe_help"));
}

TEST_F(BankSafeTest, ChipOrderFillsTheRowAndItStaysSolved) {
    EnterSafeBoard();
    SolveRow(0);
    // A solved row holds chips 0 to 4 from left to right, whichever buttons they came from.
    for (int i = 0; i < kSafeColumns; ++i)
        EXPECT_EQ(Level().GetCellContent(0, i), i);
    EXPECT_EQ(Level().GetFillCount(0), 5);
    EXPECT_TRUE(Level().IsSafeRowSolved(0));
    EXPECT_FALSE(Level().IsSafeSolved());
    // Time enough for a wrong row to be emptied, as the next test shows with 100 ms after the cell
    // stops; a solved row must keep its five chips.
    PassFor(500);
    EXPECT_EQ(Level().GetFillCount(0), 5);
    EXPECT_EQ(PlayedCount(kCueChipTurn), 5);
}

TEST_F(BankSafeTest, AWrongChipEmptiesTheRowOnlyOnceItsCellHasStopped) {
    EnterSafeBoard();
    // Row 1 starts with button 1 (chip 0); button 0 holds chip 4.
    PressButton(1, 1);
    WaitCells(1);
    // Chip 4 lands in cell 1, where chip 1 belongs. The fill count rises to 2 at once, but the
    // chip is not judged while its cell is turning.
    PressButton(1, 0);
    EXPECT_EQ(Level().GetFillCount(1), 2);
    EXPECT_EQ(Level().GetCellContent(1, 1), 4);
    // The checks below mean something only while the cell is in motion, so the test stops here if
    // it is not.
    ASSERT_TRUE(Level().IsObjectPlaying(Level().GetSafeCell(1, 1)));
    EXPECT_FALSE(Level().IsLastChipWrong(1)) << "the cell still turns";
    Pass();
    EXPECT_EQ(Level().GetFillCount(1), 2);
    WaitCells(1);
    PassFor(100);
    EXPECT_EQ(Level().GetFillCount(1), 0);
    // Emptying releases the button of the right chip too, not just that of the wrong one.
    EXPECT_EQ(Level().GetPressed(1, 0), 0);
    EXPECT_EQ(Level().GetPressed(1, 1), 0);
    // The row's buttons can be pressed again.
    PressButton(1, 1);
    EXPECT_EQ(Level().GetFillCount(1), 1);
    WaitCells(1);

    // A wrong first chip empties the row as well: row 2's button 0 holds chip 1.
    PressButton(2, 0);
    EXPECT_EQ(Level().GetFillCount(2), 1);
    WaitCells(2);
    PassFor(100);
    EXPECT_EQ(Level().GetFillCount(2), 0);
    EXPECT_EQ(Level().GetPressed(2, 0), 0);
}

TEST_F(BankSafeTest, APressedButtonCannotBePressedAgainAndHoverLightsOnlyUnpressedOnes) {
    EnterSafeBoard();
    PressButton(2, 1);
    WaitCells(2);
    // The second press must neither add a chip nor start kSafePressed again, so both the count and
    // the state are checked.
    PressButton(2, 1);
    EXPECT_EQ(Level().GetFillCount(2), 1);
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeBoard);

    const PointF pressed = SafeButtonPoint(2, 1);
    Level().OnMouseMove(static_cast<int>(pressed.x) + 10, static_cast<int>(pressed.y) + 10, 0);
    Pass();
    EXPECT_EQ(LitCount(Level()), 0);
    const PointF free = SafeButtonPoint(2, 0);
    // Offset 46,47 is the last point inside the button's area; one step further in x, at 47, the
    // light goes out.
    Level().OnMouseMove(static_cast<int>(free.x) + 46, static_cast<int>(free.y) + 47, 0);
    Pass();
    EXPECT_EQ(LitCount(Level()), 1);
    EXPECT_TRUE(Level().IsButtonLit(2, 0));
    Level().OnMouseMove(static_cast<int>(free.x) + 47, static_cast<int>(free.y) + 47, 0);
    Pass();
    EXPECT_EQ(LitCount(Level()), 0);
}

// Tries the same points for hover and for press, so that the two hit areas cannot drift apart.
// Inside means dx from 0 to 46 and dy from 0 to 47.
TEST_F(BankSafeTest, HoverAndPressTakeTheSameFortySevenByFortyEightArea) {
    EnterSafeBoard();
    // Offsets from the button's corner: left and top inside, right and bottom outside.
    const struct {
        int row, column, dx, dy;
        bool inside;
    } cases[] = {
        {0, 0, 0, 0, true},    {1, 1, 46, 47, true},  {4, 4, 46, 0, true},   {4, 0, 0, 47, true},
        {2, 2, 47, 10, false}, {2, 2, 10, 48, false}, {3, 3, -1, 10, false}, {3, 3, 10, -1, false},
    };
    for (const auto& c : cases) {
        const PointF corner = SafeButtonPoint(c.row, c.column);
        const int x = static_cast<int>(corner.x) + c.dx;
        const int y = static_cast<int>(corner.y) + c.dy;
        // Hover comes before the press, since a pressed button no longer lights.
        Level().OnMouseMove(x, y, 0);
        Pass();
        EXPECT_EQ(LitCount(Level()), c.inside ? 1 : 0) << c.row << "," << c.column << " +" << c.dx << "," << c.dy;
        EXPECT_EQ(Level().IsButtonLit(c.row, c.column), c.inside) << c.row << "," << c.column;
        // Read anew for each case because row 4 is pressed twice, and what the first press left
        // there must not be assumed.
        const int filled = Level().GetFillCount(c.row);
        Level().OnLButtonDown(x, y, 1);
        EXPECT_EQ(Level().GetPressed(c.row, c.column), c.inside ? 1 : 0) << c.row << "," << c.column;
        EXPECT_EQ(Level().GetFillCount(c.row), filled + (c.inside ? 1 : 0)) << c.row << "," << c.column;
        EXPECT_EQ(Level().GetSafeState(), c.inside ? Level003Scene::kSafePressed : Level003Scene::kSafeBoard);
        // Lets the press run out, so that a following outside case finds kSafeBoard and not a
        // leftover kSafePressed.
        WaitCells(c.row);
    }
}

TEST_F(BankSafeTest, TimedStatesMoveOnOnlyOnceMoreThanTheirTimeHasPassed) {
    // The first update of each state takes its start; the state holds at exactly its time.
    const struct {
        int state, ms, next;
    } cases[] = {
        {Level003Scene::kSafeNoPaper, 3000, Level003Scene::kSafeWaiting},
        {Level003Scene::kSafePaperBrought, 2000, Level003Scene::kSafeOpening},
        {Level003Scene::kSafeOpening, 700, Level003Scene::kSafeBoard},
        {Level003Scene::kSafePressed, 100, Level003Scene::kSafeBoard},
        {Level003Scene::kSafeLidTop, 1500, Level003Scene::kSafeLidSide},
        {Level003Scene::kSafeLidSide, 2000, Level003Scene::kSafeKeyWait},
        {Level003Scene::kSafeKeyWait, 1000, Level003Scene::kSafeKeyFade},
        {Level003Scene::kSafeLatches, 3000, Level003Scene::kSafeToNotes},
    };
    for (const auto& c : cases) {
        // A new level for each case keeps timers and flags of the state before from reaching the
        // next one.
        ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
        Level().SetModeForTest(Level003Scene::kModeSafe);
        Level().SetSafeStateForTest(c.state);
        // Pass updates first and then moves the clock on by its argument. For kSafePressed the
        // three updates therefore come at 0, 100 and 101 ms: the second still holds the state, the
        // third leaves it.
        Pass(static_cast<std::uint32_t>(c.ms));
        Pass(1);
        EXPECT_EQ(Level().GetSafeState(), c.state) << "state " << c.state << " at " << c.ms;
        Pass();
        EXPECT_EQ(Level().GetSafeState(), c.next) << "state " << c.state << " at " << c.ms + 1;
    }
}

TEST_F(BankSafeTest, SkipsSolveTheFirstUnsolvedRowsInOrder) {
    EnterSafeBoard();
    SolveRow(0);
    // Row 0 is already solved by hand, so a skip of 0.5 goes to rows 1, 2 and 3. The 0.2 that
    // follows is not enough for row 4, while the 0.25 after it is.
    EXPECT_EQ(Level().SkipMinigame(0.5f), -1);
    PassFor(400);
    for (int row = 0; row < kSafeRows; ++row)
        EXPECT_EQ(Level().IsSafeRowSolved(row), row <= 3) << row;
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeBoard);
    Level().SkipMinigame(0.2f);
    PassFor(400);
    EXPECT_FALSE(Level().IsSafeRowSolved(4));
    Level().SkipMinigame(0.25f);
    PassFor(400);
    EXPECT_TRUE(Level().IsSafeRowSolved(4));
}

TEST_F(BankSafeTest, SolvingTheLastRowOpensTheDoorAndUnlocksTheSafeItems) {
    EnterSafeBoard();
    Level().SkipMinigame(1.0f);
    // Waits for the board to be left, not for kSafeSolved, so that the next check proves which
    // state comes directly after it.
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() != Level003Scene::kSafeBoard; }, 2000));
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeSolved);
    EXPECT_EQ(Event(u"safe_opened"), 1);
    for (const char16_t* id : {kItemKeyInSafe, kItemMuz, kItemTrubka}) {
        CScreenItem* item = Level().FindItem(id, -1, false);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->locked);
    }
    EXPECT_FALSE(Level().IsInteractive());
}

TEST_F(BankSafeTest, TheOpenedSafeShowsItsLatchesThenTheNotesOnTheFirstOpening) {
    EnterSafeBoard();
    Level().SkipMinigame(1.0f);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeLatches; }, 15000));
    std::vector<int> steps;
    ASSERT_TRUE(PassUntil(
        [&] {
            // Notes a step when it differs from the last one noted. This runs before the state is
            // tested, so a step reached in the same update that leaves kSafeLatches is still
            // caught.
            if (steps.empty() || steps.back() != Level().GetUnlockStep())
                steps.push_back(Level().GetUnlockStep());
            return Level().GetSafeState() != Level003Scene::kSafeLatches;
        },
        5000));
    // The count starts at -1, before the first latch, and ends at 7 without leaving out a step.
    const std::vector<int> expected{-1, 0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(PlayedCount(kCueLatches), 5);
    EXPECT_EQ(PlayedCount(kCueSideLocks), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeNotes; }, 3000));
    EXPECT_EQ(Event(u"first_show_note"), 1);
    EXPECT_EQ(Event(u"pre_scheme_dialog"), 2);
    EXPECT_TRUE(Said(u"id_dlg_empty"));
    ASSERT_NE(Level().GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*Level().GetCurrentScreenId(), kScrSafe);
    // While the notes are read the prompt sits at 419,592; it must be back at 370,720 once the
    // room has returned.
    EXPECT_EQ(Level().GetLayout().promptPosition.x, 419.0f);
    EXPECT_EQ(Level().GetLayout().promptPosition.y, 592.0f);
    // The notes' end fades them; then the prompt goes back to the foot of the screen.
    FinishDialog();
    ASSERT_EQ(Level().GetSafeState(), Level003Scene::kSafeNotesFading);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level003Scene::kModeRoom; }, 2000));
    EXPECT_EQ(Level().GetLayout().promptPosition.x, 370.0f);
    EXPECT_EQ(Level().GetLayout().promptPosition.y, 720.0f);
}

// The flower key fades in over 500 ms before it turns; each latch image over 200 ms.
TEST_F(BankSafeTest, TheFlowerKeyAndTheLatchesFadeInForTheirTimes) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    Level().SetModeForTest(Level003Scene::kModeSafe);
    Level().SetSafeStateForTest(Level003Scene::kSafeKeyWait);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeKeyFade; }, 2000));
    const std::uint32_t fading = m_now;
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeKeyTurn; }, 2000));
    // The clock moves in the steps of PassUntil, so the measured time is 40 ms above the 500 ms
    // fade, as the 240 below is above 200. Another step may change both numbers.
    EXPECT_EQ(m_now - fading, 540u);
    EXPECT_EQ(Level().GetAniObject(Level().GetKeyIn())->GetAlpha(), 255);

    Level().SetSafeStateForTest(Level003Scene::kSafeLatches);
    // The first pass gives the forced state its start and the second brings the unlock step from
    // -1 to 0, which begins the first image's fade.
    Pass();
    Pass();
    ASSERT_EQ(Level().GetUnlockStep(), 0);
    EAniObject* first = Level().GetAniObject(Level().GetUnlockImage(0));
    // Must hold before the timing starts; an image that is not fading would end the wait below at
    // once.
    ASSERT_TRUE(first->IsFading());
    const std::uint32_t latching = m_now;
    ASSERT_TRUE(PassUntil([&] { return !first->IsFading(); }, 1000));
    EXPECT_EQ(m_now - latching, 240u);
    EXPECT_EQ(first->GetAlpha(), 255);
}

} // namespace
} // namespace level03test
