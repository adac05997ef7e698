#pragma once

#include "platform/SystemCursor.h"

#include <SDL.h>

#include <string>

// Shared state of the cursor layer and what each back end does with a cursor.
namespace platform::cursor {

struct Cursor::Impl {
    SDL_Cursor* cursor = nullptr;
    // The platform session the cursor was made in; SDL frees every cursor when it stops.
    unsigned session = 0;
};

namespace detail {

// Called by platform::Init once the back end runs, and by platform::Shutdown before it stops.
void OnPlatformStarted();
void OnPlatformStopping();

// sdl/: real system cursors. surface is ARGB8888.
SDL_Cursor* SdlCreateColorCursor(SDL_Surface* surface, int hotX, int hotY);
SDL_Cursor* SdlCreateSystemCursor(SystemShape shape);
void SdlSetCursor(SDL_Cursor* cursor);
void SdlShowCursor(bool visible);
void SdlFreeCursor(SDL_Cursor* cursor);

// headless/: the record of what was asked.
HeadlessRecord& HeadlessState();
void HeadlessSetCursor(const std::string& name);
void HeadlessShowCursor(bool show, int displayCount);
void HeadlessWarpPointer(int x, int y);

} // namespace detail
} // namespace platform::cursor
