/*
 * Turns environment settings into a finished script run and its exit status. The lookup values are
 * checked first, then the script is parsed, and only after both succeed is a game built. The
 * runner drives that game through a callback, one pass at a time, and its result is combined with
 * the game's shutdown code.
 */
#include "tools/input_script/RunInputScript.h"

#include "engine/core/GameBoot.h"

#include <charconv>
#include <cstdio>

namespace inputscript {

namespace {

// Longest pass a run may ask for: a second of game time.
constexpr int kMaxFrameMs = 1000;

// The whole text must be one number: "20" gives 20, while "20ms", "0", "1001" and an empty text
// are refused and leave out unchanged.
bool ParseFrameMs(std::string_view text, int& out) {
    int value = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || next != text.data() + text.size() || value < 1 || value > kMaxFrameMs)
        return false;
    out = value;
    return true;
}

} // namespace

std::optional<int> RunInputScriptFromEnvironment(const BootOptions& boot, const EnvironmentLookup& lookup) {
    const std::optional<std::string> script = lookup("VORREL_INPUT_SCRIPT");
    if (!script || script->empty())
        return std::nullopt;
    InputScriptOptions options;
    options.script = *script;
    if (const auto folder = lookup("VORREL_CAPTURE_DIR"))
        options.captureDir = *folder;
    // An unset variable keeps the default, but one set to an empty text is an error here, whereas
    // an empty VORREL_START counts as unset.
    if (const auto frameMs = lookup("VORREL_FRAME_MS"); frameMs && !ParseFrameMs(*frameMs, options.frameMs)) {
        std::fprintf(stderr, "VORREL_FRAME_MS=%s: milliseconds per pass from 1 to %d expected\n", frameMs->c_str(),
                     kMaxFrameMs);
        return kStatusBadScript;
    }
    if (const auto start = lookup("VORREL_START"); start && !start->empty()) {
        StartRequest request;
        if (!ParseStartRequest(*start, request)) {
            std::fprintf(stderr, "VORREL_START=%s: <scene>:<value> with a scene id of the game expected\n",
                         start->c_str());
            return kStatusBadScript;
        }
        options.start = request;
    }
    return RunInputScript(boot, options);
}

int RunInputScript(const BootOptions& boot, const InputScriptOptions& options) {
    InputScript script;
    std::string error;
    if (!LoadInputScript(options.script, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kStatusBadScript;
    }
    BootOptions bootOptions = boot;
    bootOptions.backend = platform::BackendKind::Headless;
    bootOptions.manualClock = true;
    bootOptions.frameMs = options.frameMs;
    GameBoot game(bootOptions);
    // Start is not tried when the content fails to open; either failure still goes through
    // Shutdown.
    if (!game.OpenContent() || !game.Start())
        return game.Shutdown();

    ScriptRunner::Settings settings;
    settings.frameMs = options.frameMs;
    settings.start = options.start;
    settings.captureDir = options.captureDir;
    // The callback holds a reference to game, so game must outlive the runner.
    ScriptRunner runner(
        game.Game(), [&game](int advanceMs) { game.RunPass(advanceMs); }, settings);
    const ScriptRunner::Result result = runner.Run(script);
    // Shutdown runs whatever the outcome, but its code only becomes the status when the game quit
    // during the script.
    return result.Status(game.Shutdown());
}

} // namespace inputscript
