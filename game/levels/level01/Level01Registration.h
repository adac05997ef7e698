#pragma once

namespace game {

// The bar as scene 2.
void RegisterLevel01Module();

} // namespace game
