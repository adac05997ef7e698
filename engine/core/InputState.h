#pragma once

#include <cstdint>

// The global block of mouse and keyboard state the window procedure keeps. Positions are
// logical 1024x768 coordinates and signed: a pointer over a side bar or outside the window
// has negative or larger-than-screen values. Readers elsewhere use only the mouse position.
struct EInputState {
    int mouseX = 0;
    int mouseY = 0;
    int mouseDx = 0;
    int mouseDy = 0;
    std::uint8_t leftButton = 0;
    std::uint8_t middleButton = 0;
    std::uint8_t rightButton = 0;
    // Indexed by virtual-key code.
    std::uint8_t keyDown[256] = {};
    // Set when the key goes up and never cleared until the block is cleared.
    std::uint8_t keyReleased[256] = {};
    // The virtual-key code of the last key pressed; 0 after any key goes up.
    std::uint16_t lastKey = 0;

    void Clear() { *this = EInputState{}; }
    // Field by field: the block's padding bytes are not part of its state.
    bool operator==(const EInputState&) const = default;

    // The position fields change only on moves; the previous position stays readable during
    // the move's handling, so the caller updates the block after dispatching.
    void OnMouseMove(int x, int y) {
        mouseDx = x - mouseX;
        mouseDy = y - mouseY;
        mouseX = x;
        mouseY = y;
    }
    void OnKeyDown(std::uint8_t key) {
        keyDown[key] = 1;
        lastKey = key;
    }
    void OnKeyUp(std::uint8_t key) {
        keyDown[key] = 0;
        keyReleased[key] = 1;
        lastKey = 0;
    }
};

// The one block the window procedure fills.
EInputState& GlobalInputState();
// Points at the global block once the application is initialised; null before.
extern EInputState* InputStatePointer;
