#pragma once

#include "game/levels/level02/Level002Scene.h"
#include "tests/support/GameHost.h"
#include "tests/support/TestScenes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace level02test {

// The real game started on the built demo game, with idle scenes for every id; the tests build
// the lock room themselves, as the game object does, and drive it with their own clock.
class LockRoomTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start stage given with command 22, message 20 with the apply-save flag, then Init;
    // the warnings on the way are kept.
    bool Build(bool applySave, int stage);
    // One frame of the level at the current time, then the clock moves on.
    void Pass(std::uint32_t ms = 20);
    void PassFor(std::uint32_t ms);
    template <typename Done> bool PassUntil(Done done, std::uint32_t ms = 10000) {
        for (std::uint32_t spent = 0; spent <= ms; spent += 20) {
            if (done())
                return true;
            Pass();
        }
        return done();
    }
    // The level in the lock with the board waiting (lids open, first remark cancelled).
    void EnterBoard();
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
    int Event(const char16_t* name) { return m_level->GetEventStore().GetEventValue(name); }
    void SetEvent(const char16_t* name, int value) { m_level->GetEventStore().SetEventValue(name, value); }
    bool Played(const char16_t* cue) const;
    bool Said(const char16_t* remark) const;
    std::vector<std::string> Warnings() const { return m_warnings; }

    testsupport::SceneLog m_scenes;
    testsupport::GameHost m_host;
    std::unique_ptr<Level002Scene> m_level;
    std::vector<std::string> m_warnings;
    std::uint32_t m_now = 10000;
};

std::vector<std::string> CapturedLines(const std::string& captured);

} // namespace level02test
