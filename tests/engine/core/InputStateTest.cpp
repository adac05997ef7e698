/*
 * Feeds mouse and key events to an input state and checks what it remembers between them until it
 * is cleared.
 */
#include "engine/core/InputState.h"

#include <gtest/gtest.h>

namespace {

TEST(InputState, MovesKeepSignedPositionsAndDeltas) {
    EInputState state;
    state.OnMouseMove(100, 50);
    state.OnMouseMove(-20, 800);
    EXPECT_EQ(state.mouseX, -20);
    EXPECT_EQ(state.mouseY, 800);
    // Deltas run from the previous position: -20 - 100 = -120.
    EXPECT_EQ(state.mouseDx, -120);
    EXPECT_EQ(state.mouseDy, 750);
}

TEST(InputState, KeyReleasedStaysSetAndLastKeyClearsOnAnyRelease) {
    EInputState state;
    state.OnKeyDown(0x41);
    state.OnKeyDown(0x41); // auto-repeat
    state.OnKeyDown(0x1B);
    EXPECT_EQ(state.lastKey, 0x1B);
    state.OnKeyUp(0x41);
    EXPECT_EQ(state.keyDown[0x41], 0);
    EXPECT_EQ(state.keyDown[0x1B], 1);
    EXPECT_EQ(state.keyReleased[0x41], 1);
    // The released key was not the last one pressed, yet lastKey is reset.
    EXPECT_EQ(state.lastKey, 0);
    state.OnKeyDown(0x41);
    EXPECT_EQ(state.keyReleased[0x41], 1);
    state.Clear();
    EXPECT_EQ(state.keyReleased[0x41], 0);
    EXPECT_EQ(state.keyDown[0x1B], 0);
}

} // namespace
