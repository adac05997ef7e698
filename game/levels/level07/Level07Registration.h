#pragma once

namespace game {

// The hut as scene 10.
void RegisterLevel07Module();

} // namespace game
