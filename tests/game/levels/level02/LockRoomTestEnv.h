#pragma once

#include "game/levels/level02/Level02Scene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace level02test {

// The lock room on the real game (see LevelHostTest).
class LockRoomTest : public leveltest::ActingLevelTest<Level002Scene> {
protected:
    // The level in the lock with the board waiting (lids open, first remark cancelled).
    void EnterBoard();
    // The board solved, the keys about to appear.
    void SolveBoard();
    // The board solved and the keys waiting.
    void EnterKeys();
    // A press inside a cell, on a key's place, on a slot, and on a slot's drop target.
    void PressCell(int column, int row);
    void PressKey(int key);
    void PressSlot(int slot);
    void DropOnSlot(int slot);
    // Swaps the two cells and waits for the swap to end.
    void Swap(int c1, int r1, int c2, int r2);

    Level002Scene& Level() { return *m_level; }
    bool Played(const char16_t* cue) const;
    bool Said(const char16_t* remark) const;
};

using leveltest::CapturedLines;

} // namespace level02test
