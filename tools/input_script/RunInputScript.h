#pragma once

#include "tools/input_script/ScriptRunner.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct BootOptions;

namespace inputscript {

// A script run of the whole game, as the environment asks for it:
//   VORREL_INPUT_SCRIPT  the script file (unset or empty: no script run)
//   VORREL_CAPTURE_DIR   where captures go (default: the working directory)
//   VORREL_FRAME_MS      clock milliseconds per pass of the frame loop (default 20)
//   VORREL_START         <scene>:<value>, where the game starts (see StartRequest)
struct InputScriptOptions {
    std::filesystem::path script;
    std::filesystem::path captureDir;
    int frameMs = kDefaultFrameMs;
    std::optional<StartRequest> start;
};

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view)>;

// nullopt when no script is named. A malformed VORREL_FRAME_MS or VORREL_START gives status 2
// with a line on stderr, like a script that does not parse.
std::optional<int> RunInputScriptFromEnvironment(const BootOptions& boot, const EnvironmentLookup& lookup);

// Boots the game headless on a hand-driven clock, runs the script and shuts the game down.
// The exit status: the game's own when it ends during the script (or cannot start), 0 when
// the script ends, 3 when an expect (or a capture) fails, 4 when a "when" times out, 2 when
// the script cannot be read or parsed (nothing is started then).
int RunInputScript(const BootOptions& boot, const InputScriptOptions& options);

} // namespace inputscript
