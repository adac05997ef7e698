#pragma once

// The only door from the engine to the operating system and its media libraries.
// Two back ends: Sdl opens real devices, Headless renders into memory and has no devices,
// so tests can run anywhere and read back what was drawn.

namespace platform {

enum class BackendKind { Sdl, Headless };

// Starts the chosen back end. Fails (false, with a message on stderr) when the back end
// cannot start; a second Init without Shutdown fails too.
bool Init(BackendKind kind);
void Shutdown();

// Takes SIGTERM, SIGINT and SIGHUP over for the whole program, first thing in main: one that
// comes while the game starts ends it as one that comes later does, with exit status 0 (the
// back end's Init keeps it for the event pump).
void TakeOverSessionEndSignals();

bool IsInitialised();
BackendKind CurrentBackend();

// The back end a plain run should use: Headless when VORREL_HEADLESS is set to a non-empty
// value other than "0", or when no display is available; Sdl otherwise.
BackendKind DefaultBackend();

} // namespace platform
