/*
 * Drives the lock puzzle through the scene's own mouse entry point and waits on its reported
 * state, so tests can start from a chosen stage. The stages build on one another: EnterKeys runs
 * SolveBoard, which runs EnterBoard, so a test calls just the furthest one it needs. Waiting goes
 * through PassUntil, and a fatal assertion in a helper ends that helper alone.
 */
#include "tests/game/levels/level02/LockRoomTestEnv.h"

#include <algorithm>

namespace level02test {

bool LockRoomTest::Played(const char16_t* cue) const {
    return m_services.Played(cue);
}

bool LockRoomTest::Said(const char16_t* remark) const {
    return m_services.Said(remark);
}

void LockRoomTest::EnterBoard() {
    m_level->StartLockPuzzle();
    ASSERT_TRUE(PassUntil([&] { return m_level->GetLockState() == Level002Scene::kLockBoard; }));
    // The first remark starts after its delay; a running remark takes the presses.
    ASSERT_TRUE(PassUntil([&] { return m_level->IsDialogRunning(); }, 400));
    m_level->CancelDialog();
}

void LockRoomTest::PressCell(int column, int row) {
    const PointF p = Level002Scene::CellPoint(column, row);
    m_level->OnLButtonDown(static_cast<int>(p.x) + 36, static_cast<int>(p.y) + 36, 1);
}

void LockRoomTest::Swap(int c1, int r1, int c2, int r2) {
    PressCell(c1, r1);
    PressCell(c2, r2);
    // No time passes between the second press and this check, so the press itself must start the
    // swap; otherwise a refused swap would slip through the wait below.
    ASSERT_EQ(m_level->GetLockState(), Level002Scene::kLockSwap);
    ASSERT_TRUE(PassUntil([&] { return m_level->GetLockState() != Level002Scene::kLockSwap; }));
}

void LockRoomTest::SolveBoard() {
    EnterBoard();
    // Bring every piece home, one swap at a time, as a player would from the grid.
    for (int guard = 0; guard < 30 && !m_level->ArePiecesHome(); ++guard) {
        const level02::Grid& grid = m_level->GetPieceGrid();
        const level02::Grid& home = m_level->GetHomeGrid();
        bool swapped = false;
        for (int c = 0; c < 5 && !swapped; ++c) {
            for (int r = 0; r < 5 && !swapped; ++r) {
                if (grid[c][r] == home[c][r])
                    continue;
                for (int c2 = 0; c2 < 5 && !swapped; ++c2)
                    for (int r2 = 0; r2 < 5 && !swapped; ++r2)
                        if (grid[c2][r2] == home[c][r]) {
                            Swap(c, r, c2, r2);
                            // Ends all four loops, so the next pass compares the changed grid from
                            // the start.
                            swapped = true;
                        }
            }
        }
    }
    ASSERT_EQ(m_level->GetLockState(), Level002Scene::kLockKeysAppear);
}

void LockRoomTest::EnterKeys() {
    SolveBoard();
    m_level->CancelDialog();
    ASSERT_TRUE(PassUntil([&] { return m_level->GetLockState() == Level002Scene::kLockKeysWait; }));
}

void LockRoomTest::PressKey(int key) {
    // Keys lie 76 pixels apart: key 2 is pressed at y 452.
    m_level->OnLButtonDown(600, 300 + 76 * key, 1);
}

void LockRoomTest::PressSlot(int slot) {
    static const int kX[3] = {300, 380, 300};
    static const int kY[3] = {270, 390, 510};
    m_level->OnLButtonDown(kX[slot], kY[slot], 1);
}

void LockRoomTest::DropOnSlot(int slot) {
    // The same columns as in PressSlot, 20 pixels higher; slot must be 0 to 2 in both.
    static const int kX[3] = {300, 380, 300};
    static const int kY[3] = {250, 370, 490};
    m_level->OnLButtonDown(kX[slot], kY[slot], 1);
}

} // namespace level02test
