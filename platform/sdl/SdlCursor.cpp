/*
 * Thin calls into SDL for the system cursor: making one gives null on failure, and setting or
 * freeing null does nothing.
 */
#include "../src/SystemCursorInternal.h"

#include <cstdio>

namespace platform::cursor::detail {

SDL_Cursor* SdlCreateColorCursor(SDL_Surface* surface, int hotX, int hotY) {
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    if (!cursor)
        std::fprintf(stderr, "warning: cannot create a colour cursor: %s\n", SDL_GetError());
    return cursor;
}

SDL_Cursor* SdlCreateSystemCursor(SystemShape shape) {
    return SDL_CreateSystemCursor(shape == SystemShape::Wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
}

void SdlSetCursor(SDL_Cursor* cursor) {
    if (cursor)
        SDL_SetCursor(cursor);
}

// SDL gets a plain on or off here, so a display count must be reduced to a bool before the call.
void SdlShowCursor(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlFreeCursor(SDL_Cursor* cursor) {
    if (cursor)
        SDL_FreeCursor(cursor);
}

} // namespace platform::cursor::detail
