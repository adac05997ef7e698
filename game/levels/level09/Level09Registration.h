#pragma once

namespace game {

// The mine as scene 13.
void RegisterLevel09Module();

} // namespace game
