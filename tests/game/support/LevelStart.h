#pragma once

// How the end-to-end level runs and the level benchmarks start a level in the real game object.
// Header only: the game layer it registers is linked by those programs, not by this library.
#include "game/GameLayer.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/GameHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace testsupport {

// The title the demo's profile is written under (its user folder is named after it).
inline constexpr const char* kDemoProfileTitle = "Vorrel Demo";
// The profile's settings a run starts with: windowed, with the game's own cursor.
inline constexpr std::string_view kRunSettings = "fullscreen=\"0\" special_cursor=\"1\"";
// Windowed with the system's cursor, which the frames do not show.
inline constexpr std::string_view kRunSettingsSystemCursor = "fullscreen=\"0\"";

// The built demo game with the whole game layer, its own front end first: a first run unless the
// test writes a profile. Call before Start. False, failing the test, when the demo is not built.
inline bool PrepareDemoGame(GameHost& host) {
    if (!host.UseBuiltDemoGame())
        return false;
    host.Options().registerGameLayer = game::RegisterGameLayer;
    return true;
}

// The demo's profile, and the game layer with the logos asking for the level (with the start
// value the level before would hand over), then whatever the caller registers besides. Call
// before Start.
inline void PrepareLevelStart(GameHost& host, int levelScene, std::optional<int> startValue,
                              std::function<void()> alsoRegister = {}, std::string_view settings = kRunSettings) {
    host.WriteProfile(kDemoProfileTitle, settings);
    host.Options().registerGameLayer = [levelScene, startValue, also = std::move(alsoRegister)] {
        game::RegisterGameLayer();
        RegisterLogosStandIn(levelScene, startValue);
        if (also)
            also();
    };
}

// The built demo game as the game folder, then PrepareLevelStart. False, failing the test, when
// the demo is not built.
inline bool PrepareDemoLevelStart(GameHost& host, int levelScene, std::optional<int> startValue,
                                  std::function<void()> alsoRegister = {}, std::string_view settings = kRunSettings) {
    if (!host.UseBuiltDemoGame())
        return false;
    PrepareLevelStart(host, levelScene, startValue, std::move(alsoRegister), settings);
    return true;
}

// A level run on the built demo game: a blank stand-in takes the level's request for the next
// scene and writes what it was handed into the record. False, failing the test, when the demo is
// not built or the game does not start.
inline bool StartLevelRun(GameHost& host, int levelScene, int startValue, int nextScene,
                          std::shared_ptr<LevelStandInRecord> next) {
    return PrepareDemoLevelStart(host, levelScene, startValue,
                                 [nextScene, next = std::move(next)] { RegisterLevelStandIn(nextScene, next); }) &&
           host.Start();
}

} // namespace testsupport
