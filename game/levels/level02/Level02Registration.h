#pragma once

namespace game {

// The lock room as scene 3.
void RegisterLevel02Module();

} // namespace game
