#pragma once

#include "game/levels/level06/Level06Scene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace level06test {

// The railway on the real game (see LevelHostTest).
class RailwayTest : public leveltest::ActingLevelTest<Level006Scene_Railroad> {
protected:
    // The puzzle open in play with no dialogue running.
    void OpenPuzzle() {
        ASSERT_TRUE(Build(false, Level006Scene_Railroad::kModePuzzle));
        Pass();
        Level().CancelDialog();
        Pass();
    }
    // A press in the middle of a cell, after the pointer came there.
    void PressCell(int cell) {
        const level06::HitRect rect = Level().GetCell(cell).rect;
        const int x = (rect.left + rect.right) / 2;
        const int y = (rect.top + rect.bottom) / 2;
        Level().OnMouseMove(x, y, 0);
        Level().OnLButtonDown(x, y, 1);
    }
    // Swaps two neighbouring cells and waits for both halves to arrive.
    void Swap(int a, int b) {
        PressCell(a);
        PressCell(b);
        ASSERT_EQ(Level().GetSwapTarget(), b);
        ASSERT_TRUE(PassUntil([&] { return Level().GetSwapTarget() == -1; }, 1000));
    }
    // Presses the vagonette on its top cell and waits for the move to end.
    void MoveVagonette(int v) {
        PressCell(Level().GetVagonette(v).top);
        ASSERT_TRUE(
            PassUntil([&] { return Level().GetPuzzleState() != Level006Scene_Railroad::kPuzzleVagonetteMoves; }, 3000));
    }

    Level006Scene_Railroad& Level() { return *m_level; }
    bool Played(const char16_t* cue) const { return m_services.Played(cue); }
    bool Said(const char16_t* id) const { return m_services.Said(id); }
    static int Count(const std::vector<std::u16string>& log, const char16_t* entry) {
        return static_cast<int>(std::count(log.begin(), log.end(), std::u16string(entry)));
    }
};

} // namespace level06test
