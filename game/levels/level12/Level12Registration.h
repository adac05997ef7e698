#pragma once

namespace game {

// The bar again as scene 18.
void RegisterLevel12Module();

} // namespace game
