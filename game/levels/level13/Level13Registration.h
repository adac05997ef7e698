#pragma once

namespace game {

// The hut again as scene 19.
void RegisterLevel13Module();

} // namespace game
