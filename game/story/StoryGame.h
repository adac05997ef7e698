#pragma once

#include <cstdint>

// What the story scenes ask of the game object; nothing happens without one, so a scene can
// live in a test alone.
namespace story {

// EGame::Command; -1 without a game object.
int PostCommand(int code, std::intptr_t parameter = 0);

} // namespace story
