#pragma once

namespace game {

// The camp again as scene 17.
void RegisterLevel11Module();

} // namespace game
