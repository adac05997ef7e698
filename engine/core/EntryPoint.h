#pragma once

#include "platform/Platform.h"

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

// The whole program: opens "data/data_eng.pak" below the game folder, resolves the title,
// installs the crash handler, starts the game and runs the frame loop until the game quits.
// 0 when the game ended (or there is no pack, with a message saying where it looked);
// -1 when it could not start. frameLimit above 0 ends the game like a quit once it has presented
// that many frames (start-up timing and smoke runs).
int RunGame(platform::BackendKind backend, int frameLimit = 0);
