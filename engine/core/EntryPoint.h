#pragma once

// The whole program (RunGame) and its steps (GameBoot) are declared with the boot.
#include "engine/core/GameBoot.h"

#include <memory>

class EBaseGame;
class EGame;

namespace platform::events {
struct Event;
}

// The game's window procedure: keeps the input block (GlobalInputState) and turns window
// events into calls of the game object. Returns 0.
int MainWindowProc(const platform::events::Event& event);

// Hands the window procedure and the input block to the game and starts it.
bool InitApplication(EGame& game);
// Closes the pack, frees the sounds, shuts the game down and deletes it.
void ShutdownApplication(std::unique_ptr<EGame>& game);

// One pass of the frame loop: while the window is active the game renders and updates with
// the game time, otherwise the pass sleeps 100 ms; then at most one event is handled.
void RunFramePass(EBaseGame& game);
// How far one pass moves the clock by itself as the game stands now: the sleep of a pass
// without an active window, or the wait of a full-screen update.
int FramePassWaitMs(const EGame& game);
