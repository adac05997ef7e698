#pragma once

namespace game {

// Registers the scenes and game-level parts of the story module with the engine. Called once at
// start-up by RegisterGameLayer, and by tests that need this module's scenes.
void RegisterStoryModule();

} // namespace game
