#pragma once

namespace game {

// The sheriff's office as scene 7.
void RegisterLevel05Module();

} // namespace game
