#pragma once

namespace game {

// The bank as scene 4.
void RegisterLevel03Module();

} // namespace game
