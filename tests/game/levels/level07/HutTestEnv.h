#pragma once

#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Names.h"
#include "game/levels/level07/Level07Scene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace level07test {

// The hut on the real game (see LevelHostTest).
class HutTest : public leveltest::ActingLevelTest<CLevel07_Hizhina> {
protected:
    void SetUp() override {
        ActingLevelTest::SetUp();
        // A cue's time is the level's frame when it was asked for, input between frames included.
        m_services.SetClock([this] { return m_level->GetFrameTime(); });
    }
    // Built on 666 with the lock's sluice open and the first help dismissed.
    void EnterReadyLock();
    // Passes until the lock waits for a ring, then dismisses a remark that came meanwhile (the
    // start remark comes in every mode).
    bool WaitReady();
    // A press on ring i at the given screen angle, a move to another angle, and the release.
    void Grab(int ring, float angle);
    void MoveTo(int ring, float angle);
    int Release(int ring, float angle);
    // Turns ring i so that the target icon comes under the arrow (or misses by offset) and drops.
    int TurnRing(int ring, float offset = 0.0f);
    // The ring angle that puts the target icon under the arrow.
    float RightAngle() const;

    CLevel07_Hizhina& Level() { return *m_level; }
    // The pointer moves there, as the window tells the level and then keeps it.
    void PointerTo(int x, int y);
    // A player's click: the pointer there, the button down and up.
    void ClickAt(int x, int y);
    HutRingLock& Lock() { return m_level->GetRingLock(); }
    // The times at which a cue was asked for (with its delay); empty when never.
    std::vector<std::uint32_t> CueTimes(const char16_t* cue) const;
    bool Played(const char16_t* cue) const { return !CueTimes(cue).empty(); }
    bool Stopped(const char16_t* cue) const;
    bool Said(const char16_t* remark) const;
    // The request the level left with the game object: scene and stored start value.
    int RequestedScene();
    int StoredStartValue();
};

using leveltest::CapturedLines;

} // namespace level07test
