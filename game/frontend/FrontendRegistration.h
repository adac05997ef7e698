#pragma once

namespace game {

// Registers the scenes and game-level parts of the frontend module with the engine. Called once at
// start-up by RegisterGameLayer, and by tests that need this module's scenes.
void RegisterFrontendModule();

} // namespace game
