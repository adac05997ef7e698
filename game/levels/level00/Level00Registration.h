#pragma once

namespace game {

// The excavation prologue as scene 12.
void RegisterLevel00Module();

} // namespace game
