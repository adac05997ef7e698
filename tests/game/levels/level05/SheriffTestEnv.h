#pragma once

#include "game/levels/level05/Level05Scene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace level05test {

// The sheriff's office on the real game (see LevelHostTest).
class SheriffTest : public leveltest::ActingLevelTest<Level005Scene_Sherif> {
protected:
    // Cancels a running dialogue, as a click through it would end it.
    void SkipDialog();
    // The box open at its pieces stage: glass off, candles lit, paper applied.
    void OpenPiecesStage();
    // The ring lock opened through the safe's lock in the back room.
    void OpenRingLock();
    // A drag on ring i from its middle radius that brings it to the angle: press, moves, release.
    void DragRing(int ring, float angle);
    // Passes until done() and tells how long that took; 0 when it did not come within ms.
    template <typename Done> std::uint32_t MsUntil(Done done, std::uint32_t ms = 10000) {
        const std::uint32_t start = m_now;
        return PassUntil(done, ms) ? m_now - start : 0;
    }
    // Holds an inventory item in the hand.
    void Hold(const char16_t* itemId);

    Level005Scene_Sherif& Level() { return *m_level; }
    int GlobalEvent(const char16_t* name) { return m_host.Game().GetDialogSystem().GetEventValue(name); }
    void SetGlobalEvent(const char16_t* name, int value) { m_host.Game().GetDialogSystem().SetEventValue(name, value); }
    bool Played(const char16_t* cue) const;
    bool Said(const char16_t* remark) const;
};

using leveltest::CapturedLines;

} // namespace level05test
