#pragma once

namespace game {

// Registers every game module's scenes and game-level parts with the engine (scene factories,
// the diary books). Explicit, so that nothing depends on static initialisers that the linker
// may drop from static libraries.
void RegisterGameLayer();

} // namespace game
