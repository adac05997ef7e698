#pragma once

#include "game/levels/level03/Level03Scene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace level03test {

// The bank on the real game (see LevelHostTest).
class BankTest : public leveltest::ActingLevelTest<Level003Scene> {
protected:
    // Built in mode 0 with the timer running (intro over, help dialogue gone).
    void EnterRunningTimer();
    // Built in room mode, then the board reached and open (state 7, first hint over).
    void EnterSafeBoard();
    // The dial hand's frame set by hand.
    void SetDialFrame(int frame);
    // A press inside the safe button (row, column).
    void PressButton(int row, int column);
    // Presses a row's buttons in chip order.
    void SolveRow(int row);
    // Waits until no cell of the row plays.
    void WaitCells(int row);

    // The running dialogue cut short with its end reported, as its last click would.
    void FinishDialog() {
        m_level->CancelDialog();
        m_level->OnDialogEnd(m_now);
    }
    // The wire's current animation.
    int WireAnimation(int wire);

    Level003Scene& Level() { return *m_level; }
    bool Played(const char16_t* cue) const;
    int PlayedCount(const char16_t* cue) const;
    bool Said(const char16_t* id) const;
};

} // namespace level03test
