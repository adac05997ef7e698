#pragma once

namespace game {

// The smithy as scene 5.
void RegisterLevel04Module();

} // namespace game
