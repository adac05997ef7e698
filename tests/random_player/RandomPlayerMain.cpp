// The random player by hand, on the built demo game (run it from anywhere):
//
//   random_player [--start <scene>:<value>]... [--seeds <first>-<last>] [--bursts <n>] [--out <folder>]
//                 [--player presses-only]
//   random_player --replay <script> --start <scene>:<value>
//
// Every start of the level table (or those named) is played with every seed (1-20 by default),
// presses-only without leaves, continues and presses while loading (the player that met the
// earlier faults); one line a run: the start, the seed, its bursts and how it ended. A failing
// run's script goes to <folder>/random_<scene>_<value>_seed<seed>.txt, and its shortest form,
// replaying the same fault, beside it as ..._short.txt; either replays here with --replay, or in
// the game program from build/demo_game:
//   VORREL_INPUT_SCRIPT=<script> VORREL_START=<scene>:<value> ../game/game
// The exit status is 1 when a run failed, 2 for bad arguments.
#include "tests/support/TempDir.h"
#include "tests/support/walk/RandomPlayer.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Options {
    std::vector<randomplay::LevelStart> starts;
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 20;
    randomplay::PlaySettings play;
    fs::path out = fs::current_path();
    fs::path replay;
};

bool ParseNumber(std::string_view text, auto& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseStart(std::string_view text, std::vector<randomplay::LevelStart>& starts) {
    const std::size_t colon = text.find(':');
    int scene = 0;
    int value = 0;
    if (colon == std::string_view::npos || !ParseNumber(text.substr(0, colon), scene) ||
        !ParseNumber(text.substr(colon + 1), value))
        return false;
    const std::optional<randomplay::LevelStart> start = randomplay::FindLevelStart(scene, value);
    if (start)
        starts.push_back(*start);
    return start.has_value();
}

bool ParseSeeds(std::string_view text, Options& options) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return ParseNumber(text, options.firstSeed) && ParseNumber(text, options.lastSeed);
    return ParseNumber(text.substr(0, dash), options.firstSeed) &&
           ParseNumber(text.substr(dash + 1), options.lastSeed) && options.firstSeed <= options.lastSeed;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--start")
            ok = ParseStart(value, options.starts);
        else if (name == "--seeds")
            ok = ParseSeeds(value, options);
        else if (name == "--bursts")
            ok = ParseNumber(value, options.play.bursts) && options.play.bursts > 0;
        else if (name == "--out")
            options.out = value;
        else if (name == "--replay")
            options.replay = value;
        else if (name == "--player" && value == "presses-only")
            options.play.player = randomplay::PlayerKind::kPressesOnly;
        else
            ok = false;
        if (!ok)
            return false;
    }
    if (options.starts.empty() && !options.replay.empty())
        return false;
    if (options.starts.empty())
        options.starts = randomplay::LevelStarts();
    return true;
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
}

// On a host of its own, gone before the next game starts: the engine's state is one per process.
randomplay::RunReport PlayOnce(const randomplay::LevelStart& start, std::uint64_t seed,
                               const randomplay::PlaySettings& settings) {
    testsupport::GameHost host;
    return randomplay::PlayRandomly(host, start, seed, settings);
}

int ReplayScript(const Options& options) {
    const std::string script = testsupport::ReadFileText(options.replay);
    if (script.empty()) {
        std::fprintf(stderr, "cannot read %s\n", options.replay.string().c_str());
        return 2;
    }
    testsupport::GameHost host;
    const randomplay::RunReport report = randomplay::Replay(host, options.starts.front(), script);
    std::printf("%s replayed: %s", options.replay.string().c_str(),
                report.faults.empty() ? "the game answered throughout\n" : randomplay::Describe(report.faults).c_str());
    return report.faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: random_player [--start <scene>:<value>]... [--seeds <first>-<last>] "
                             "[--bursts <n>] [--out <folder>]\n                     [--player presses-only]\n       "
                             "random_player --replay <script> --start "
                             "<scene>:<value>\n(the starts: game/levels/README.md, Start values)\n");
        return 2;
    }
    if (!options.replay.empty())
        return ReplayScript(options);
    std::error_code ignored;
    fs::create_directories(options.out, ignored);
    int failed = 0;
    for (const randomplay::LevelStart& start : options.starts) {
        for (std::uint64_t seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            const randomplay::RunReport report = PlayOnce(start, seed, options.play);
            const std::string name = "random_" + std::to_string(start.scene) + "_" + std::to_string(start.value) +
                                     "_seed" + std::to_string(seed);
            std::printf("%s (%s) seed %llu: %d bursts, %s", randomplay::StartText(start).c_str(), start.what,
                        static_cast<unsigned long long>(seed), report.bursts,
                        report.faults.empty() ? (report.finished ? "handed over at its end\n" : "answered throughout\n")
                                              : randomplay::Describe(report.faults).c_str());
            std::fflush(stdout);
            if (report.faults.empty())
                continue;
            ++failed;
            Write(options.out / (name + ".txt"), report.script);
            Write(options.out / (name + "_short.txt"), randomplay::Shorten(start, report));
            std::printf("  written: %s\n", (options.out / (name + "_short.txt")).string().c_str());
            std::fflush(stdout);
        }
    }
    return failed == 0 ? 0 : 1;
}
