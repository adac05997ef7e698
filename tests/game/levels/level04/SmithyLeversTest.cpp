// The lever board on the real game: one notch a second, a rest tested only where it ends, the
// failure cascade and its remarks, the hand-over, the skip, and the two mends (a count grown
// during a return home does not hand over; a skip during a wrong travel is not stuck).
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level04/Level04Names.h"
#include "tests/game/levels/level04/SmithyTestEnv.h"

namespace level04test {
namespace {

using Scene = Level004Scene_Kuznica;
using level04::kCells;
using level04::kLevers;
using level04::kSolution;

class SmithyLevers : public SmithyTest {
protected:
    void SetUp() override {
        SmithyTest::SetUp();
        ASSERT_TRUE(Build(false, Scene::kModeRoom));
        SetEvent(u"start_dialog", 1);
        SetEvent(u"first_show_rules", 1);
        Pass();
        OpenBoard();
    }
    PointF LeverPosition(int lever) { return m_level->GetAniObject(m_level->GetLever(lever).object)->GetPosition(); }
    bool AllHome() {
        for (int i = 0; i < level04::kLeverCount; ++i) {
            if (Level().GetLever(i).state != SmithyLever::kIdle ||
                Level().GetLever(i).currentNotch != kLevers[static_cast<std::size_t>(i)].home)
                return false;
        }
        return true;
    }
    // A lever sent to a wrong notch; on until every lever is home again.
    void FailOnce(int lever, int notch) {
        PressCell(CellOf(lever, notch));
        ASSERT_EQ(Level().GetLever(lever).state, SmithyLever::kMoving);
        ASSERT_TRUE(PassUntil([&] { return AllHome(); }, 12000));
    }
};

// Lever 0 from notch 0 to notch 3 passes its right notch 2 on the way: one notch a second
// (each step beginning at the update after the one before ended), and only the rest at 3 is
// tested (a failure).
TEST_F(SmithyLevers, LeverCrossesOneNotchASecondAndOnlyItsRestIsTested) {
    RestoreBoardWithNotches({0, 0, 0, 2, 1, 1});
    ASSERT_EQ(Level().GetLever(0).currentNotch, 0);
    PressCell(CellOf(0, 3));
    ASSERT_EQ(Level().GetLever(0).state, SmithyLever::kMoving);
    EXPECT_EQ(CountCue(level04::kCueLeverMove), 1);
    const std::uint32_t start = m_now;
    // ms after the step start; the steps begin at 0, 1040 and 2080.
    const struct {
        std::uint32_t ms;
        int notch;
        float x, y;
    } samples[] = {
        {500, 0, 284.0f, 46.0f},   {1000, 0, 363.0f, 46.0f},   {1540, 1, 363.0f, 100.5f},
        {2580, 2, 419.0f, 155.0f}, {3060, 2, 472.76f, 155.0f},
    };
    for (const auto& s : samples) {
        while (m_now < start + s.ms)
            Pass();
        Pass(0);
        EXPECT_EQ(Level().GetLever(0).state, SmithyLever::kMoving) << s.ms;
        EXPECT_EQ(Level().GetLever(0).currentNotch, s.notch) << s.ms;
        EXPECT_NEAR(LeverPosition(0).x, s.x, 0.01f) << s.ms;
        EXPECT_NEAR(LeverPosition(0).y, s.y, 0.01f) << s.ms;
        EXPECT_EQ(Level().GetMatchedCount(), 0) << s.ms;
        EXPECT_EQ(Level().GetCountAtFirstFailure(), -1) << s.ms;
    }
    while (m_now <= start + 3100)
        Pass();
    // Rest at 3: wrong; every lever goes home and lever 0 starts back.
    EXPECT_EQ(Level().GetLever(0).currentNotch, 3);
    EXPECT_EQ(Level().GetLever(0).state, SmithyLever::kMoving);
    EXPECT_EQ(Level().GetLever(0).targetNotch, 1);
    EXPECT_EQ(Level().GetMatchedCount(), 0);
    EXPECT_EQ(Level().GetCountAtFirstFailure(), 0);
}

// Presses that the board refuses: the notch a lever rests at, a lever on its way, a locked
// lever. None moves anything or plays the lever's sound.
TEST_F(SmithyLevers, RefusedPressesChangeNothing) {
    PressCell(CellOf(3, 2)); // lever 3 rests at its home notch 2
    EXPECT_EQ(Level().GetLever(3).state, SmithyLever::kIdle);
    EXPECT_EQ(CountCue(level04::kCueLeverMove), 0);
    LockLevers(1); // lever 3 locked at notch 0
    EXPECT_EQ(CountCue(level04::kCueLeverMove), 1);
    PressCell(CellOf(3, 2));
    PressCell(CellOf(3, 0));
    EXPECT_EQ(Level().GetLever(3).state, SmithyLever::kLocked);
    PressCell(CellOf(5, 2));
    ASSERT_EQ(Level().GetLever(5).state, SmithyLever::kMoving);
    PressCell(CellOf(5, 0));
    EXPECT_EQ(Level().GetLever(5).targetNotch, 2);
    EXPECT_EQ(CountCue(level04::kCueLeverMove), 2);
    // A lock lights its cell (state 1, highlight 18 + cell) and starts its spinner.
    EXPECT_EQ(Level().GetNotchStates()[static_cast<std::size_t>(CellOf(3, 0))], 1);
    EXPECT_GT(Level().GetSpinnerStarts()[0], 0);
    EXPECT_EQ(CountCue(level04::kCueLeverRight), 1);
}

// The notch must lie below the lever's own count: its last notch is taken, the count is not.
TEST_F(SmithyLevers, MovesReachEachLeversLastNotchAndNoFurther) {
    const struct {
        int lever, notch;
        bool taken;
    } moves[] = {
        {0, 4, false},  {1, 3, false}, {2, 2, false}, {3, 3, false}, {4, 4, false}, {5, 3, false}, {0, -1, false},
        {-1, 0, false}, {6, 0, false}, {0, 3, true},  {1, 2, true},  {2, 1, true},  {4, 3, true},  {5, 2, true},
    };
    int cues = 0;
    for (const auto& move : moves) {
        EXPECT_EQ(Level().MoveLever(move.lever, move.notch), move.taken) << move.lever << " to " << move.notch;
        cues += move.taken ? 1 : 0;
        EXPECT_EQ(CountCue(level04::kCueLeverMove), cues) << move.lever << " to " << move.notch;
        if (move.taken) {
            EXPECT_EQ(Level().GetLever(move.lever).state, SmithyLever::kMoving);
            EXPECT_EQ(Level().GetLever(move.lever).targetNotch, move.notch);
        }
    }
}

// From the board's first update the big gear turns at -3 rad per 3 s, the middle one at +3, and
// every spinner whose lever is locked at -1 (even index) or +1 (odd), counted from that update
// too; the others stand.
TEST_F(SmithyLevers, GearsAndSpinnersTurnByTheTimeSinceTheBoardsFirstUpdate) {
    LockLevers(2);
    const int base = Level().GetGearBase();
    ASSERT_NE(base, -1);
    ASSERT_LT(static_cast<int>(m_now) - base, 9000);
    const auto rotation = [&](int handle) { return Level().GetAniObject(handle)->GetRotation(); };
    const struct {
        int ms;
        float big, middle, spinner0, spinner1;
    } rows[] = {{9000, -9.0f, 9.0f, -3.0f, 3.0f}, {10500, -10.5f, 10.5f, -3.5f, 3.5f}};
    for (const auto& row : rows) {
        m_now = static_cast<std::uint32_t>(base + row.ms);
        Pass(0);
        EXPECT_NEAR(rotation(Level().GetBigGear()), row.big, 1e-3f) << row.ms;
        EXPECT_NEAR(rotation(Level().GetMiddleGear()), row.middle, 1e-3f) << row.ms;
        EXPECT_NEAR(rotation(Level().GetSpinner(0)), row.spinner0, 1e-3f) << row.ms;
        EXPECT_NEAR(rotation(Level().GetSpinner(1)), row.spinner1, 1e-3f) << row.ms;
        for (int i = 2; i < level04::kLeverCount; ++i)
            EXPECT_EQ(rotation(Level().GetSpinner(i)), 0.0f) << row.ms << " spinner " << i;
    }
}

// One wrong lever with five locked: everything goes home, spinners stop, highlights clear, and
// only the last lever home brings the remark. The remarks come in turn, bad1 again on the
// fourth; each attempt's tally moves to the second row, a failed attempt with a single 0.
TEST_F(SmithyLevers, FailureCascadeAndItsRemarksInTurn) {
    LockLevers(5);
    ASSERT_EQ(Level().GetMatchedCount(), 5);
    PressCell(CellOf(4, 2));
    ASSERT_TRUE(PassUntil([&] { return Level().GetCountAtFirstFailure() != -1; }, 3000));
    EXPECT_EQ(Level().GetCountAtFirstFailure(), 5);
    for (const int state : Level().GetNotchStates())
        EXPECT_EQ(state, -1);
    for (const int start : Level().GetSpinnerStarts())
        EXPECT_EQ(start, -1);
    EXPECT_FALSE(Said(u"id_dlg_game_bad1"));
    ASSERT_TRUE(PassUntil([&] { return AllHome(); }, 12000));
    EXPECT_TRUE(Said(u"id_dlg_game_bad1"));
    EXPECT_EQ(Level().GetMatchedCount(), 0);
    EXPECT_EQ(Level().GetCountAtFirstFailure(), -1);
    EXPECT_EQ(Level().GetTallyRow(1), (std::array<int, 6>{6, 2, 3, 4, 1, 0}));
    EXPECT_EQ(Level().GetTallyCount(1), 6);
    EXPECT_EQ(Level().GetTallyRow(0), (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    Level().CancelDialog();

    const char16_t* next[] = {u"id_dlg_game_bad2", u"id_dlg_game_bad3", u"id_dlg_game_bad1"};
    for (const char16_t* remark : next) {
        Services().Clear();
        FailOnce(0, 0);
        EXPECT_EQ(Services().Remarks(), std::vector<std::u16string>{remark});
        EXPECT_EQ(Level().GetTallyRow(1)[0], 0);
        EXPECT_EQ(Level().GetTallyCount(1), 1);
        Level().CancelDialog();
    }
}

// During the return home the levers already home take presses: levers 1 and 2 locked again
// before lever 3 is back make the count 7 with levers unlocked. That starts no hand-over, and
// the tally keeps its six values (its row and its count), which the reset then moves on.
TEST_F(SmithyLevers, CountGrownDuringTheReturnHomeDoesNotHandOver) {
    LockLevers(5);
    PressCell(CellOf(4, 2));
    // Levers 2 and 1 are home one notch later, lever 3 two.
    ASSERT_TRUE(PassUntil([&] {
        return Level().GetLever(2).state == SmithyLever::kIdle && Level().GetLever(2).currentNotch == 0 &&
               Level().GetLever(1).state == SmithyLever::kIdle && Level().GetLever(1).currentNotch == 0;
    }));
    ASSERT_NE(Level().GetLever(3).currentNotch, 2);
    PressCell(CellOf(2, 1));
    PressCell(CellOf(1, 1));
    // Both lock in the frame in which lever 3 comes home, whose rest sends them home again.
    ASSERT_TRUE(PassUntil([&] { return Level().GetLever(3).currentNotch == 2; }, 2000));
    EXPECT_EQ(Level().GetLever(2).targetNotch, 0);
    EXPECT_EQ(Level().GetMatchedCount(), 7);
    EXPECT_EQ(Level().GetTallyCount(0), 6);
    EXPECT_EQ(Level().GetTallyRow(0), (std::array<int, 6>{6, 2, 3, 4, 1, 0}));
    Pass();
    EXPECT_FALSE(Level().IsTimerRunning(Level().GetPuzzleTimer()));
    ASSERT_TRUE(PassUntil([&] { return Level().GetMatchedCount() == 0; }, 5000));
    EXPECT_EQ(Level().GetTallyCount(1), 6);
    EXPECT_EQ(Level().GetTallyRow(1), (std::array<int, 6>{6, 2, 3, 4, 1, 0}));
    PassFor(3000);
    EXPECT_EQ(Event(u"rychagi_state"), 0);
    EXPECT_EQ(Level().GetMode(), Scene::kModeBoard);
}

// A skip pressed while a wrong lever travels: the return home takes the automatic lever back,
// and once everything is home the automatic solution starts again from the first entry.
TEST_F(SmithyLevers, SkipDuringAWrongTravelSolvesTheBoard) {
    PressCell(CellOf(4, 2));
    Pass();
    ASSERT_EQ(Level().SkipMinigame(1.0f), 0);
    EXPECT_TRUE(Level().IsAutoSolving());
    ASSERT_TRUE(PassUntil([&] { return Event(u"rychagi_state") == 2; }, 30000));
    for (int i = 0; i < level04::kLeverCount; ++i)
        EXPECT_EQ(Level().GetLever(i).state, SmithyLever::kLocked) << i;
}

// The skip: refused while one runs; with two locked, the four missing levers follow one after
// another, each when the one before locks; the cursor stays hidden from the skip on.
TEST_F(SmithyLevers, SkipMovesTheMissingLeversOneAfterAnother) {
    LockLevers(2);
    ASSERT_EQ(Level().SkipMinigame(1.0f), 0);
    EXPECT_EQ(Level().SkipMinigame(1.0f), -1);
    Pass();
    std::vector<int> order;
    int mostMoving = 0;
    ASSERT_TRUE(PassUntil(
        [&] {
            int moving = 0;
            for (int i = 0; i < level04::kLeverCount; ++i) {
                if (Level().GetLever(i).state == SmithyLever::kMoving) {
                    ++moving;
                    if (order.empty() || order.back() != i)
                        order.push_back(i);
                }
            }
            mostMoving = std::max(mostMoving, moving);
            EXPECT_EQ(Level().GetCursorKind(), -1);
            return Level().GetMatchedCount() == 6;
        },
        20000));
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 4}));
    EXPECT_EQ(mostMoving, 1);
    // Presses are ignored while the automatic solution runs.
    EXPECT_EQ(Level().GetAutoSteps(), 2);
}

// A partial skip sets its levers in entry order and then gives the board back: the back button,
// the panel's buttons, a fresh skip charge, and presses that move the levers left.
TEST_F(SmithyLevers, APartialSkipGivesTheBoardBackOnceItsLeversAreSet) {
    const struct {
        float amount;
        int locked;
    } cases[] = {{0.25f, 2}, {0.5f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        TearDown();
        SetUp();
        Level().ResetHint();
        ASSERT_EQ(Level().SkipMinigame(c.amount), 0);
        EXPECT_FALSE(Level().IsBackButtonActive());
        ASSERT_TRUE(PassUntil([&] { return Level().GetMatchedCount() == c.locked; }, 10000));
        EXPECT_FALSE(Level().IsAutoSolving());
        EXPECT_TRUE(Level().IsBackButtonActive());
        EXPECT_TRUE(Level().IsCharging());
        PassFor(3000);
        EXPECT_EQ(Level().GetMatchedCount(), c.locked);
        const level04::SolutionEntry& next = kSolution[static_cast<std::size_t>(c.locked)];
        PressCell(CellOf(next.lever, next.notch));
        EXPECT_EQ(Level().GetLever(next.lever).state, SmithyLever::kMoving);
    }
}

// The sixth lock waits 2000 ms; then the events change, the press pole is used and the
// workshop is entered, where the room takes over with the press sounds.
TEST_F(SmithyLevers, SixthLockHandsOverAfterTwoSeconds) {
    LockLevers(6);
    // The wait starts with the next update's timers and ends at 2000 ms.
    const std::uint32_t start = m_now;
    Pass();
    EXPECT_TRUE(Level().IsTimerRunning(Level().GetPuzzleTimer()));
    m_now = start + 1999;
    Pass(1);
    EXPECT_EQ(Event(u"rychagi_state"), 0);
    EXPECT_EQ(Event(u"detail_state"), 0);
    Pass();
    EXPECT_EQ(Event(u"rychagi_state"), 2);
    EXPECT_EQ(Event(u"ingame_now"), 0);
    EXPECT_GE(Event(u"detail_state"), 1);
    // With the find list done, an inventory left open closes 1500 ms after the room has taken
    // over.
    Level().GetScreenStageTable().SetStage(std::u16string(ScreenStageTable::kOtherScreen), 1);
    Level().InterfacePanelScene::SetInventoryOpenNow(true);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Scene::kModeRoom; }, 3000));
    const std::uint32_t back = m_now;
    EXPECT_TRUE(Level().IsInventoryOpen());
    int closedAt = -1;
    const auto noteClosing = [&] {
        if (closedAt == -1 && !Level().IsInventoryOpen())
            closedAt = static_cast<int>(m_now - back);
    };
    ASSERT_NE(Level().GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*Level().GetCurrentScreenId(), u"id_room2");
    ASSERT_TRUE(PassUntil(
        [&] {
            noteClosing();
            return Level().GetPressReturn() == -1;
        },
        3000));
    EXPECT_EQ(CountCue(level04::kCuePressSteam), 1);
    EXPECT_EQ(CountCue(level04::kCuePressHit), 1);
    EXPECT_EQ(CountCue(level04::kCueFormOut), 1);
    // The press steams at once, hits 400 ms later and lets the form out after 800 ms.
    const std::vector<const char16_t*> cues{level04::kCuePressSteam, level04::kCuePressHit, level04::kCueFormOut};
    std::vector<int> startedAt(cues.size(), -1);
    const std::uint32_t shown = m_now;
    for (int frame = 0; frame < 60; ++frame) {
        for (std::size_t i = 0; i < cues.size(); ++i) {
            if (startedAt[i] == -1 && CuePlaying(cues[i]))
                startedAt[i] = static_cast<int>(m_now - shown);
        }
        noteClosing();
        Pass();
    }
    // Each delay counts from the update after the request.
    EXPECT_EQ(startedAt, (std::vector<int>{0, 440, 840}));
    EXPECT_TRUE(PassUntil(
        [&] {
            noteClosing();
            return closedAt != -1;
        },
        2000));
    EXPECT_EQ(closedAt, 1500);
}

// Spark A jumps about its entry's button (left + rand % width, top + rand % height, the first
// value for y); spark B starts off screen, then jumps about the 56-pixel square of the sign.
TEST_F(SmithyLevers, SparksJumpAboutTheButtonAndTheSign) {
    // Entry 0: button (957, 114, 46 x 49), top sign cell 2 at (290, 619).
    Level().CheckLever(3, 0);
    EAniObject* a = Level().GetAniObject(Level().GetSparkA());
    EAniObject* b = Level().GetAniObject(Level().GetSparkB());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPosition().x, -100.0f);
    EXPECT_EQ(b->GetPosition().y, -100.0f);
    // Spark A at 100 a second, spark B at 60, both for 500 ms.
    const struct { int handle, rate; } sparks[] = {{Level().GetSparkA(), 100}, {Level().GetSparkB(), 60}};
    for (const auto& spark : sparks) {
        const ParticleSystem2d* emitter = Level().GetParticleSystem(spark.handle);
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->GetRate(), spark.rate);
        EXPECT_EQ(emitter->GetDuration(), 500);
        EXPECT_TRUE(emitter->IsRunning());
    }
    for (const unsigned seed : {3u, 11u, 977u}) {
        SeedRandom(seed);
        int r[4];
        for (int& value : r)
            value = RandomInt();
        SeedRandom(seed);
        Level().UpdateLeverPuzzle(m_now);
        EXPECT_EQ(a->GetPosition().x, static_cast<float>(957 + r[1] % 46)) << seed;
        EXPECT_EQ(a->GetPosition().y, static_cast<float>(114 + r[0] % 49)) << seed;
        EXPECT_EQ(b->GetPosition().x, static_cast<float>(290 + r[3] % 56)) << seed;
        EXPECT_EQ(b->GetPosition().y, static_cast<float>(619 + r[2] % 56)) << seed;
    }
}

// Leaving with the back button and coming back keeps every locked lever.
TEST_F(SmithyLevers, LeavingAndReturningKeepsLockedLevers) {
    LockLevers(2);
    Level().OnBackButton(0);
    EXPECT_EQ(Level().GetMode(), Scene::kModeRoom);
    EXPECT_EQ(Event(u"ingame_now"), 0);
    PassFor(200);
    OpenBoard();
    EXPECT_EQ(Level().GetLever(3).state, SmithyLever::kLocked);
    EXPECT_EQ(Level().GetLever(5).state, SmithyLever::kLocked);
    EXPECT_EQ(Level().GetMatchedList(), (std::vector<int>{0, 1}));
}

// The hover light pulses from dark to full over 500 ms and back, for ever; each turn of the
// pulse costs three 20 ms frames.
TEST_F(SmithyLevers, TheHoverLightPulsesEveryHalfSecond) {
    const EAniObject* light = Level().GetAniObject(Level().GetHoverLight());
    ASSERT_NE(light, nullptr);
    // The frames on which it comes to full.
    std::vector<std::uint32_t> full;
    int before = light->GetAlpha();
    for (int frame = 0; frame < 160; ++frame) {
        Pass();
        if (light->GetAlpha() == 255 && before != 255)
            full.push_back(m_now);
        before = light->GetAlpha();
    }
    ASSERT_GE(full.size(), 3u);
    for (std::size_t i = 1; i < full.size(); ++i)
        EXPECT_EQ(full[i] - full[i - 1], 1120u) << i;
}

// The pointer over a free cell marks it; locked cells keep their mark.
TEST_F(SmithyLevers, PointerMarksTheCellUnderIt) {
    LockLevers(1);
    const level04::NotchCell& free = kCells[0];
    Level().OnMouseMove(free.x + 1, free.y + 1, 0);
    EXPECT_EQ(Level().GetNotchStates()[0], 0);
    EXPECT_EQ(Level().GetNotchStates()[static_cast<std::size_t>(CellOf(3, 0))], 1);
    Level().OnMouseMove(free.x + 46, free.y, 0);
    EXPECT_EQ(Level().GetNotchStates()[0], -1);
}

} // namespace
} // namespace level04test

namespace level04test {
namespace {

// The skip waits for the board: refused before the glass covers come (board states 1 and 2),
// taken once it is ready, with the back button off from then on.
TEST_F(SmithyTest, SkipWaitsForTheBoard) {
    ASSERT_TRUE(Build(false, Level004Scene_Kuznica::kModeRoom));
    SetEvent(u"start_dialog", 1);
    SetEvent(u"first_show_rules", 1);
    Pass();
    const std::u16string board = level04::kCoRychagi;
    Level().OnContactObjectUsed(&board, true);
    EXPECT_EQ(Level().GetBoardState(), Level004Scene_Kuznica::kBoardConstructed);
    EXPECT_EQ(Level().SkipMinigame(1.0f), -1);
    Pass();
    EXPECT_EQ(Level().GetBoardState(), Level004Scene_Kuznica::kBoardFirstOpen);
    EXPECT_EQ(Level().SkipMinigame(1.0f), -1);
    EXPECT_FALSE(Level().IsAutoSolving());
    // The first-open timer of 1 ms starts with the next update's timers and ends at the one after.
    Pass();
    EXPECT_EQ(Level().GetBoardState(), Level004Scene_Kuznica::kBoardFirstOpen);
    Pass();
    ASSERT_EQ(Level().GetBoardState(), Level004Scene_Kuznica::kBoardReady);
    EXPECT_EQ(Level().GetSelectedTopSign(), 0);
    EXPECT_EQ(Level().SkipMinigame(1.0f), 0);
    EXPECT_TRUE(Level().IsAutoSolving());
    EXPECT_EQ(Level().GetAutoSteps(), 5);
    EXPECT_EQ(Level().GetLever(3).state, SmithyLever::kMoving);
}

} // namespace
} // namespace level04test

namespace level04test {
namespace {

// Lever 5 pressed out from home while lever 3 is still on its way back is caught half way by
// lever 3's arrival: it stands on its home notch again, and its next move takes its full second.
TEST_F(SmithyTest, LeverCaughtLeavingHomeStandsOnItsNotch) {
    ASSERT_TRUE(Build(false, Level004Scene_Kuznica::kModeRoom));
    SetEvent(u"start_dialog", 1);
    SetEvent(u"first_show_rules", 1);
    Pass();
    OpenBoard();
    LockLevers(1); // lever 3 at notch 0, two notches from home
    PressCell(CellOf(4, 2));
    ASSERT_TRUE(PassUntil([&] {
        return Level().GetLever(5).state == SmithyLever::kIdle && Level().GetLever(5).currentNotch == 1 &&
               Level().GetLever(4).state == SmithyLever::kIdle && Level().GetLever(4).currentNotch == 1;
    }));
    ASSERT_EQ(Level().GetLever(3).state, SmithyLever::kMoving);
    PressCell(CellOf(5, 2));
    ASSERT_TRUE(PassUntil([&] { return Level().GetLever(3).currentNotch == 2; }, 2000));
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(Level().GetLever(5).currentNotch, 1);
    EXPECT_EQ(Level().GetLever(5).stepStart, -1);
    const PointF at = Level().GetAniObject(Level().GetLever(5).object)->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 723.0f);
    EXPECT_FLOAT_EQ(at.y, 472.0f);
    Level().CancelDialog();
    PressCell(CellOf(5, 2));
    PassFor(500);
    EXPECT_EQ(Level().GetLever(5).state, SmithyLever::kMoving);
    EXPECT_EQ(Level().GetLever(5).currentNotch, 1);
}

} // namespace
} // namespace level04test
