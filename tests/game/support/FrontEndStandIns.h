#pragma once

#include <optional>

namespace testsupport {

// Until the front end exists: the logos scene (15) that start-up asks for first asks at once
// for the scene under test through the loading screen (command 17), and the loading screen (1)
// is a blank scene that the game hands over as soon as the target's textures are in.
void RegisterFrontEndStandIns(int targetScene);

// Only the logos: the game's own loading screen leads into the scene under test. With a start
// value, the logos store it as the scene parameter (command 22) before they ask, as the level
// before would: a level then starts at that stage.
void RegisterLogosStandIn(int targetScene, std::optional<int> startValue = std::nullopt);

} // namespace testsupport
