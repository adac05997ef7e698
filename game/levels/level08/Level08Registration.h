#pragma once

namespace game {

// The camp as scene 11.
void RegisterLevel08Module();

} // namespace game
