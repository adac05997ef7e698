#pragma once

namespace game {

// The temple as scene 16.
void RegisterTempleModule();

} // namespace game
