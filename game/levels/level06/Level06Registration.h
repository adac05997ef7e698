#pragma once

namespace game {

// The railway as scene 8.
void RegisterLevel06Module();

} // namespace game
