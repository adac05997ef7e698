// The door lock: opening the lids, the board's swaps, the keys' drops and exchanges, the wrong
// assignment, the mechanism, the skip and the way back to the room.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "tests/game/levels/level02/LockRoomTestEnv.h"

#include <cmath>

namespace level02test {
namespace {

class LockPuzzleTest : public LockRoomTest {
protected:
    void SetUp() override {
        LockRoomTest::SetUp();
        ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    }
    // A cell whose piece is away from home, and one whose piece is home (-1 when none).
    std::pair<int, int> AwayCell(int skip = -1) {
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                if (c * 5 + r != skip && Level().GetPieceGrid()[c][r] != Level().GetHomeGrid()[c][r])
                    return {c, r};
        return {-1, -1};
    }
    // Puts the key into the slot from its start place.
    void Place(int key, int slot) {
        PressKey(key);
        ASSERT_EQ(Level().GetHeldKey(), key);
        DropOnSlot(slot);
    }
};

TEST_F(LockPuzzleTest, StartKeyAndLidsOpenTheBoard) {
    Level().StartLockPuzzle();
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageLock);
    Pass();
    EXPECT_TRUE(Played(u"поворот ручки"));
    PassFor(500);
    EAniObject* key = Level().GetAniObject(Level().GetStartKey());
    ASSERT_NE(key, nullptr);
    EXPECT_NEAR(key->GetRotation(), 0.25f, 0.02f);
    ASSERT_TRUE(PassUntil([&] { return Level().GetLockState() == Level002Scene::kLockLids; }, 700));
    EXPECT_FLOAT_EQ(key->GetRotation(), 0.5f);
    Pass();
    EXPECT_TRUE(Played(u"разъезжаются крышки"));
    ASSERT_TRUE(PassUntil([&] { return Level().GetLockState() == Level002Scene::kLockBoard; }, 2200));
    EXPECT_TRUE(Played(u"дзынь"));
    EXPECT_FLOAT_EQ(Level().GetAniObject(Level().GetLid(0))->GetPosition().y, -140.0f);
    EXPECT_FLOAT_EQ(Level().GetAniObject(Level().GetLid(1))->GetPosition().y, 618.0f);
    EXPECT_EQ(Event(u"show_first_help"), 1);
    EXPECT_TRUE(Said(u"id_dlg_minigame_first_help"));
    EXPECT_TRUE(Level().IsHintStarted());
}

TEST_F(LockPuzzleTest, TheOpeningStepsFollowTheirClockAndEndOnlyPastTheirLength) {
    Level().StartLockPuzzle();
    EAniObject* key = Level().GetAniObject(Level().GetStartKey());
    EAniObject* shadow = Level().GetAniObject(Level().GetStartKeyShadow());
    EAniObject* upper = Level().GetAniObject(Level().GetLid(0));
    EAniObject* lower = Level().GetAniObject(Level().GetLid(1));
    ASSERT_TRUE(key && shadow && upper && lower);
    const float upperX = upper->GetPosition().x;
    // Each Pass updates at the current time, then moves the clock on.
    Pass(250); // the first update only starts the step
    Pass(750);
    EXPECT_FLOAT_EQ(key->GetRotation(), 0.125f);
    EXPECT_FLOAT_EQ(shadow->GetRotation(), 0.125f);
    Pass(1); // exactly 1000 ms: not past the length yet
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockStartKey);
    EXPECT_FLOAT_EQ(key->GetRotation(), 0.5f);
    Pass(1);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockLids);

    Pass(500);
    Pass(1500);
    EXPECT_FLOAT_EQ(upper->GetPosition().y, 110.0f - 250.0f * 0.25f);
    EXPECT_FLOAT_EQ(lower->GetPosition().y, 388.0f + 230.0f * 0.25f);
    EXPECT_FLOAT_EQ(upper->GetPosition().x, upperX);
    Pass(1); // exactly 2000 ms
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockLids);
    EXPECT_FALSE(Played(u"дзынь"));
    Pass(1);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockBoard);
    EXPECT_TRUE(Played(u"дзынь"));
}

TEST_F(LockPuzzleTest, SelectReselectAndHomePieces) {
    EnterBoard();
    const auto [c, r] = AwayCell();
    ASSERT_NE(c, -1);
    PressCell(c, r);
    EXPECT_EQ(Level().GetFirstColumn(), c);
    EXPECT_EQ(Level().GetFirstRow(), r);
    EXPECT_TRUE(Played(u"Клик на металлическую фишку"));
    // The selected piece again clears the selection.
    PressCell(c, r);
    EXPECT_EQ(Level().GetFirstRow(), -1);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockBoard);
    // A piece at home cannot be taken.
    for (int hc = 0; hc < 5; ++hc)
        for (int hr = 0; hr < 5; ++hr)
            if (Level().GetPieceGrid()[hc][hr] == Level().GetHomeGrid()[hc][hr]) {
                PressCell(hc, hr);
                EXPECT_EQ(Level().GetFirstRow(), -1);
            }
    // Off the board.
    Level().OnLButtonDown(480, 190, 1);
    EXPECT_EQ(Level().GetFirstRow(), -1);

    // A cell takes a point strictly inside the 73-pixel square from its point.
    const PointF p = Level002Scene::CellPoint(c, r);
    const struct {
        int dx;
        int dy;
        bool selects;
    } edges[] = {{0, 36, false}, {1, 36, true}, {72, 36, true}, {73, 36, false},
                 {36, 0, false}, {36, 1, true}, {36, 72, true}, {36, 73, false}};
    for (const auto& e : edges) {
        Level().OnLButtonDown(static_cast<int>(p.x) + e.dx, static_cast<int>(p.y) + e.dy, 1);
        EXPECT_EQ(Level().GetFirstRow(), e.selects ? r : -1) << e.dx << "," << e.dy;
        if (Level().GetFirstRow() != -1)
            PressCell(c, r);
        ASSERT_EQ(Level().GetFirstRow(), -1);
    }
}

TEST_F(LockPuzzleTest, SwapTakesHalfASecondAndCuesOnlyAHomeArrival) {
    EnterBoard();
    const level02::Grid& grid = Level().GetPieceGrid();
    const level02::Grid& home = Level().GetHomeGrid();
    // Two cells neither of which receives its home piece, then one that does.
    int a = -1, b = -1, homeFor = -1;
    for (int i = 0; i < 25 && homeFor == -1; ++i)
        if (grid[i / 5][i % 5] != home[i / 5][i % 5])
            for (int j = 0; j < 25; ++j)
                if (j != i && grid[j / 5][j % 5] == home[i / 5][i % 5])
                    homeFor = i, b = j;
    ASSERT_NE(homeFor, -1);
    for (int i = 0; i < 25 && a == -1; ++i)
        for (int j = i + 1; j < 25; ++j) {
            if (grid[i / 5][i % 5] == home[i / 5][i % 5] || grid[j / 5][j % 5] == home[j / 5][j % 5] ||
                grid[i / 5][i % 5] == home[j / 5][j % 5] || grid[j / 5][j % 5] == home[i / 5][i % 5])
                continue;
            a = i;
            b = j;
            break;
        }
    if (a != -1) {
        const int first = grid[a / 5][a % 5];
        Services().Clear();
        PressCell(a / 5, a % 5);
        PressCell(b / 5, b % 5);
        EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockSwap);
        const std::size_t logged = Level().GetSwapLogA().size();
        PressCell(a / 5, a % 5); // ignored during the swap
        EXPECT_EQ(Level().GetSwapLogA().size(), logged);
        const int second = grid[b / 5][b % 5];
        Pass(125); // the first update starts the step
        Pass(375);
        const PointF p1 = Level002Scene::CellPoint(a / 5, a % 5);
        const PointF p2 = Level002Scene::CellPoint(b / 5, b % 5);
        // A quarter of the way: the first piece from P1 toward P2, the second from P2 back.
        const PointF quarter = Level().GetAniObject(first)->GetPosition();
        EXPECT_FLOAT_EQ(quarter.x, p1.x + (p2.x - p1.x) * 0.25f);
        EXPECT_FLOAT_EQ(quarter.y, p1.y + (p2.y - p1.y) * 0.25f);
        const PointF back = Level().GetAniObject(second)->GetPosition();
        EXPECT_FLOAT_EQ(back.x, p1.x + (p2.x - p1.x) * 0.75f);
        EXPECT_FLOAT_EQ(back.y, p1.y + (p2.y - p1.y) * 0.75f);
        Pass(1); // exactly 500 ms: still moving, at the far end
        EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockSwap);
        EXPECT_EQ(Level().GetAniObject(first)->GetPosition().x, p2.x);
        Pass(1);
        ASSERT_EQ(Level().GetLockState(), Level002Scene::kLockBoard);
        EXPECT_EQ(grid[b / 5][b % 5], first);
        EXPECT_EQ(Level().GetAniObject(first)->GetPosition().x, p2.x);
        EXPECT_FALSE(Played(u"взяли ключ"));
        EXPECT_EQ(Level().GetFirstRow(), -1);
        EXPECT_EQ(Level().GetSecondRow(), -1);
    }
    // Now a swap that brings a piece home.
    for (int j = 0; j < 25; ++j)
        if (grid[j / 5][j % 5] == home[homeFor / 5][homeFor % 5])
            b = j;
    Services().Clear();
    Swap(homeFor / 5, homeFor % 5, b / 5, b % 5);
    EXPECT_TRUE(Played(u"взяли ключ"));
    EXPECT_EQ(grid[homeFor / 5][homeFor % 5], home[homeFor / 5][homeFor % 5]);
}

TEST_F(LockPuzzleTest, SolvedBoardShowsTheKeys) {
    SolveBoard();
    Level().CancelDialog();
    // The keys fade in over a second with alpha 255 t cut; the wait begins only past it.
    Pass(500);
    Pass(500);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Level().GetAniObject(Level().GetKeyObject(k))->GetColor(), 0x7FFFFFFFu);
    Pass(1);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeysAppear);
    Pass(1);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeysWait);
    EXPECT_EQ(Event(u"show_first_help"), 2);
    EXPECT_TRUE(Said(u"id_dlg_minigame_second_help"));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Level().GetAniObject(Level().GetKeyObject(k))->GetColor(), 0xFFFFFFFFu);
}

TEST_F(LockPuzzleTest, TakeReturnDropAndExchange) {
    EnterKeys();
    // Key 0's pick rectangle (561, 269, 225, 72) takes points strictly inside.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{561, 300}, {786, 300}, {600, 269}, {600, 341}}) {
        Level().OnLButtonDown(x, y, 1);
        EXPECT_EQ(Level().GetHeldKey(), -1) << x << "," << y;
    }
    Level().OnLButtonDown(562, 270, 1);
    EXPECT_EQ(Level().GetHeldKey(), 0);
    Level().OnLButtonDown(785, 340, 1);
    EXPECT_EQ(Level().GetHeldKey(), -1) << "the held key goes back";
    PressKey(0);
    EXPECT_EQ(Level().GetHeldKey(), 0);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeyHeld);
    EXPECT_EQ(Level().GetKeyStates()[0], Level002Scene::kKeyHeld);
    // A held key drops into slot 0 (251, 213, 116, 113) strictly inside it moved 20 pixels up.
    const struct {
        int x;
        int y;
        bool drops;
    } drops[] = {{251, 250, false}, {252, 250, true}, {366, 250, true}, {367, 250, false},
                 {300, 193, false}, {300, 194, true}, {300, 305, true}, {300, 306, false}};
    for (const auto& d : drops) {
        Level().OnLButtonDown(d.x, d.y, 1);
        EXPECT_EQ(Level().GetSlots()[0], d.drops ? 0 : -1) << d.x << "," << d.y;
        if (Level().GetSlots()[0] == 0)
            PressSlot(0);
        ASSERT_EQ(Level().GetHeldKey(), 0);
    }
    // Back on its own place.
    PressKey(0);
    EXPECT_EQ(Level().GetHeldKey(), -1);
    EXPECT_EQ(Level().GetKeyStates()[0], Level002Scene::kKeyAtStart);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeysWait);
    // The right press puts it back too.
    PressKey(1);
    Level().OnRButtonDown(300, 300, 0);
    EXPECT_EQ(Level().GetHeldKey(), -1);
    EXPECT_EQ(Level().GetKeyStates()[1], Level002Scene::kKeyAtStart);

    // Key 0 into slot 0 (wrong there), then key 1 onto it: exchanged, key 0 now held.
    Place(0, 0);
    EXPECT_EQ(Level().GetSlots()[0], 0);
    EXPECT_EQ(Level().GetKeyStates()[0], Level002Scene::kKeyInSlot);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeysWait);
    Place(1, 0);
    EXPECT_EQ(Level().GetSlots()[0], 1);
    EXPECT_EQ(Level().GetHeldKey(), 0);
    EXPECT_EQ(Level().GetKeyStates()[0], Level002Scene::kKeyHeld);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeyHeld);
    // Key 0 into its right slot: turned to 45 degrees and fixed.
    Services().Clear();
    DropOnSlot(1);
    EXPECT_EQ(Level().GetSlots()[1], 0);
    EXPECT_TRUE(Played(u"ключ повернул замок"));
    EXPECT_TRUE(Level().IsObjectRotating(Level().GetKeyObject(0)));
    PassFor(600);
    EXPECT_NEAR(Level().GetAniObject(Level().GetKeyObject(0))->GetRotation(), 0.785398f, 0.01f);
    EXPECT_TRUE(Level().IsKeyInRightSlot(0));
    // A fixed key cannot be taken out; a wrong one can.
    PressSlot(1);
    EXPECT_EQ(Level().GetHeldKey(), -1);
    PressSlot(0);
    EXPECT_EQ(Level().GetHeldKey(), 1);
    EXPECT_EQ(Level().GetSlots()[0], -1);
    // Nothing is dropped onto a fixed key.
    DropOnSlot(1);
    EXPECT_EQ(Level().GetSlots()[1], 0);
    EXPECT_EQ(Level().GetHeldKey(), 1);
}

TEST_F(LockPuzzleTest, EmptySlotClicksCycleTheRemarks) {
    EnterKeys();
    const char16_t* remarks[] = {u"id_dlg_key_gnezdo_click", u"id_dlg_key_gnezdo_click1", u"id_dlg_key_gnezdo_click2",
                                 u"id_dlg_key_gnezdo_click"};
    for (const char16_t* remark : remarks) {
        Services().Clear();
        Level().CancelDialog();
        PressSlot(2);
        EXPECT_EQ(Services().Remarks(), std::vector<std::u16string>{remark});
        EXPECT_TRUE(Played(u"клик на паз"));
    }
}

TEST_F(LockPuzzleTest, AllWrongResetsTheKeysAfterHalfASecond) {
    EnterKeys();
    Place(0, 0);
    Place(1, 1);
    Place(2, 2);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockWrongKeys);
    Pass(500); // the first update starts the wait
    Pass(1);   // exactly 500 ms is not more
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockWrongKeys);
    Pass();
    ASSERT_EQ(Level().GetLockState(), Level002Scene::kLockKeysWait);
    EXPECT_EQ(Level().GetSlots(), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(Level().GetKeyStates(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(Said(u"id_dlg_wrong_keys_kombo"));
    EAniObject* key = Level().GetAniObject(Level().GetKeyObject(1));
    EXPECT_EQ(key->GetPosition().x, 565.0f);
    EXPECT_TRUE(key->IsFading());
}

TEST_F(LockPuzzleTest, OneRightOfThreeWaitsForThePlayer) {
    EnterKeys();
    Place(0, 1); // right
    Place(1, 0);
    Place(2, 2);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockKeysWait);
    PassFor(1000);
    EXPECT_EQ(Level().GetSlots(), (std::array<int, 3>{1, 0, 2}));
}

TEST_F(LockPuzzleTest, RightAssignmentTurnsTheMechanismAndLeaves) {
    EnterKeys();
    Place(2, 0);
    Place(0, 1);
    Place(1, 2);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockMechanism);
    EXPECT_EQ(Level().GetMechanismState(), 0);
    // The keys turn to 45 degrees first; sub-state 0 waits for them.
    Pass();
    EXPECT_EQ(Level().GetMechanismState(), 0);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMechanismState() == 1; }, 800));
    EXPECT_TRUE(Played(u"сработал механизм замка"));
    Pass();
    EXPECT_TRUE(Level().IsTimerRunning(Level().GetLeverTimer()));
    ASSERT_TRUE(PassUntil([&] { return Level().GetMechanismState() == 2; }, 1700));
    ASSERT_TRUE(PassUntil([&] { return Level().GetLockState() == Level002Scene::kLockFinished; }, 1700));
    ASSERT_TRUE(PassUntil([&] { return Level().GetStage() == Level002Scene::kStageRoom; }, 1000));
    EXPECT_TRUE(Level().HasLeftLock());
    EXPECT_EQ(Level().GetKeyStates(), (std::array<int, 3>{3, 3, 3}));
    EXPECT_FLOAT_EQ(Level().GetAniObject(Level().GetToothedPanel(0))->GetPosition().x, 285.0f);
    // The door opens a second later.
    ASSERT_TRUE(PassUntil([&] { return Level().IsDoorOpened(); }, 1200));
    EXPECT_EQ(Event(u"key_steam_to_door_zamok"), 2);
}

TEST_F(LockPuzzleTest, SkipLeavesTheBoardAndPutsEachKeyInItsOwnSlot) {
    EnterBoard();
    PressCell(AwayCell().first, AwayCell().second);
    // The help remark runs through the skip: the finished lock waits for it.
    Level().ShowMinigameHelp();
    ASSERT_TRUE(Level().IsDialogRunning());
    EXPECT_EQ(Level().SkipMinigame(1.0f), 0);
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockFinished);
    PassFor(1000);
    ASSERT_TRUE(Level().IsDialogRunning());
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageLock);
    EXPECT_FALSE(Level().HasLeftLock());
    EXPECT_EQ(Level().GetKeyStates()[0], Level002Scene::kKeyInSlot);
    Level().CancelDialog();
    Pass(300); // the first update after the remark starts the step
    EXPECT_EQ(Level().GetKeyStates(), (std::array<int, 3>{3, 3, 3}));
    // The toothed panels close over the board.
    for (const auto& [index, y] : {std::pair{0, 148.0f}, {1, 548.0f}}) {
        const PointF at = Level().GetAniObject(Level().GetToothedPanel(index))->GetPosition();
        EXPECT_EQ(at.x, 285.0f) << index;
        EXPECT_EQ(at.y, y) << index;
    }
    Pass(1); // exactly 300 ms is not more
    EXPECT_FALSE(Level().HasLeftLock());
    Pass();
    EXPECT_TRUE(Level().HasLeftLock());
    EXPECT_EQ(Level().GetSlots(), (std::array<int, 3>{0, 1, 2}));
    EXPECT_FALSE(Level().ArePiecesHome());
    EXPECT_EQ(Event(u"show_first_help"), 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Level().GetAniObject(Level().GetKeyObject(k))->GetPosition().x,
                  (std::array<float, 3>{306, 382, 304})[static_cast<std::size_t>(k)]);
    ASSERT_TRUE(PassUntil([&] { return Level().GetStage() == Level002Scene::kStageRoom; }, 1000));
    ASSERT_TRUE(PassUntil([&] { return Level().IsDoorOpened(); }, 1200));
}

// The minigame panel slides in over the lock while the toolbar slides away; leaving the lock
// brings the toolbar back, and the opened door gives the cursor and the contact objects back.
TEST_F(LockPuzzleTest, PanelsSwapForTheLockAndTheRoomIsPlayableAfterIt) {
    Level().StartLockPuzzle();
    EXPECT_TRUE(Level().IsMinigameMode());
    PassFor(900);
    EXPECT_TRUE(Level().IsFullyShown());
    EXPECT_EQ(Level().GetSlideGroupState(0), 2);
    EAniObject* skip = Level().GetAniObject(Level().EMinigameHelpScene::GetSkipButton());
    ASSERT_NE(skip, nullptr);
    EXPECT_LT(skip->GetScreenRect().bottom, 768);

    Level().SkipMinigame(1.0f);
    ASSERT_TRUE(PassUntil([&] { return Level().GetStage() == Level002Scene::kStageRoom; }, 1500));
    EXPECT_FALSE(Level().IsMinigameMode());
    EXPECT_FALSE(Level().IsCursorVisible());
    EXPECT_FALSE(Level().IsCollectByClick());
    ASSERT_TRUE(PassUntil([&] { return Level().IsDoorOpened(); }, 1200));
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_TRUE(Level().IsCursorVisible());
    EXPECT_TRUE(Level().IsCollectByClick());
    PassFor(900);
    EXPECT_EQ(Level().GetSlideGroupState(0), 0);
    EXPECT_EQ(Level().GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 2);
}

TEST_F(LockPuzzleTest, HelpAndBackButton) {
    EnterBoard();
    Services().Clear();
    Level().ShowMinigameHelp();
    EXPECT_EQ(Services().Remarks(), std::vector<std::u16string>{u"id_dlg_minigame_first_help"});
    // Not over a running remark.
    Level().ShowMinigameHelp();
    EXPECT_EQ(Services().Remarks().size(), 1u);
    Level().CancelDialog();
    SetEvent(u"show_first_help", 2);
    Level().ShowMinigameHelp();
    EXPECT_EQ(Services().Remarks().back(), u"id_dlg_minigame_second_help");
    Level().CancelDialog();
    // The back button leaves with the lock's state kept; the next entry goes on from it.
    Level().OnBackButton(static_cast<int>(m_now));
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageRoom);
    EXPECT_FALSE(Level().IsBackButtonActive());
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockBoard);
    Level().StartLockPuzzle();
    EXPECT_EQ(Level().GetLockState(), Level002Scene::kLockBoard);
}

} // namespace
} // namespace level02test
