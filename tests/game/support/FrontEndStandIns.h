#pragma once

#include <memory>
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

// What a level stand-in saw: how often the game built it, and the start stage the level before
// handed over (command 22's value when it was built; -1 for none).
struct LevelStandInRecord {
    int builds = 0;
    int startStage = -1;
};

// A blank level in place of the next one, so a run can follow a level's request for it to the
// end: it takes the start stage as a level would and writes what it saw into the record.
void RegisterLevelStandIn(int sceneId, std::shared_ptr<LevelStandInRecord> record);

} // namespace testsupport
