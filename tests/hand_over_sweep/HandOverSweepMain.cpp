// The hand-over sweep by hand, on the built demo game (run it from anywhere):
//
//   hand_over_sweep [--hand-over <id>]... [--every <frames>] [--thorough-every <frames>] [--out <folder>]
//   hand_over_sweep --hand-over <id> --at <ms from the arrival> [--place <index>]
//   hand_over_sweep --list
//
// Every hand-over of the table (or those named) is swept: a press on each button place shown
// before and after, at every frame (or every <frames>th) from a second before the next screen comes
// to a second after, each followed by the checks that the next screen answers (thoroughly at every
// frame, or every <frames>th: tests/support/sweep/NextScreenCheck.h). One line a hand-over
// (its arrival, places, presses, failures and CPU time), one a failure (the place, the time from
// the arrival, the check and what the game showed), and the totals. A failing press of a scripted
// hand-over writes the input script that replays it to <folder> (default: the current directory):
// in the game program from build/demo_game, VORREL_INPUT_SCRIPT=<script> VORREL_START=<start>
// ../game/game, or in-process with its checks, random_player --replay <script> --start <start>.
// --at (with --place, one place by its index in the line's list) sweeps one frame only.
// The exit status is 1 when a press failed or a hand-over could not be brought about, 2 for bad
// arguments.
#include "tests/support/sweep/HandOvers.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Options {
    std::vector<const sweep::HandOver*> handOvers;
    int everyFrames = 1;
    int thoroughEvery = 1;
    std::optional<int> at;
    std::optional<std::size_t> place;
    fs::path out = fs::current_path();
    bool list = false;
};

bool ParseNumber(std::string_view text, auto& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--list") {
            options.list = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--hand-over") {
            const sweep::HandOver* handOver = sweep::FindHandOver(value);
            ok = handOver != nullptr;
            options.handOvers.push_back(handOver);
        } else if (name == "--every") {
            ok = ParseNumber(value, options.everyFrames) && options.everyFrames > 0;
        } else if (name == "--thorough-every") {
            ok = ParseNumber(value, options.thoroughEvery) && options.thoroughEvery > 0;
        } else if (name == "--at") {
            int at = 0;
            ok = ParseNumber(value, at);
            options.at = at;
        } else if (name == "--place") {
            std::size_t place = 0;
            ok = ParseNumber(value, place);
            options.place = place;
        } else if (name == "--out") {
            options.out = value;
        } else {
            ok = false;
        }
        if (!ok)
            return false;
    }
    if (options.at && options.handOvers.size() != 1)
        return false;
    if (options.handOvers.empty())
        for (const sweep::HandOver& handOver : sweep::HandOvers())
            options.handOvers.push_back(&handOver);
    return true;
}

std::string PlacesText(const std::vector<sweep::ButtonPlace>& places) {
    std::string text;
    for (std::size_t index = 0; index < places.size(); ++index)
        text += (index ? "; " : "") + std::to_string(index) + " " + places[index].name + " (" +
                std::to_string(places[index].x) + ", " + std::to_string(places[index].y) + ")";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: hand_over_sweep [--hand-over <id>]... [--every <frames>] "
                             "[--thorough-every <frames>] [--out <folder>]\n"
                             "       hand_over_sweep --hand-over <id> --at <ms> [--place <index>]\n"
                             "       hand_over_sweep --list\n");
        return 2;
    }
    if (options.list) {
        for (const sweep::HandOver& handOver : sweep::HandOvers())
            std::printf("%-28s %d:%d  %s\n", handOver.id, handOver.scene, handOver.value, handOver.what);
        return 0;
    }
    sweep::SweepSettings settings;
    settings.replayFolder = options.out;
    settings.pick = [&options](int frame, int offsetMs, std::size_t place) {
        if (options.at)
            return offsetMs == *options.at && (!options.place || place == *options.place);
        return frame % options.everyFrames == 0;
    };
    settings.thorough = [&options](int frame, int, std::size_t) { return frame % options.thoroughEvery == 0; };
    int handOvers = 0;
    int unbrought = 0;
    int presses = 0;
    int failures = 0;
    int unchecked = 0;
    double cpu = 0;
    for (const sweep::HandOver* handOver : options.handOvers) {
        const sweep::SweepReport report = sweep::SweepHandOver(*handOver, settings);
        ++handOvers;
        presses += report.presses;
        failures += static_cast<int>(report.failures.size());
        cpu += report.cpuSeconds;
        if (!report.setupFailure.empty()) {
            ++unbrought;
            std::printf("%s (%s): not brought about: %s\n", handOver->id, handOver->what, report.setupFailure.c_str());
        } else {
            std::printf("%s (%s): arrival at %lld ms; places %s; %d presses, %zu failed, %.1f s CPU\n", handOver->id,
                        handOver->what, static_cast<long long>(report.arrivalMs), PlacesText(report.places).c_str(),
                        report.presses, report.failures.size(), report.cpuSeconds);
        }
        for (const sweep::PressFailure& failure : report.failures)
            std::printf("  %s\n", sweep::Describe(*handOver, failure).c_str());
        unchecked += static_cast<int>(report.unchecked.size());
        if (!report.unchecked.empty())
            std::printf("  %zu presses not checked, the hand-over's walk stopped after them; the first: %s\n",
                        report.unchecked.size(), sweep::Describe(*handOver, report.unchecked.front()).c_str());
        std::fflush(stdout);
    }
    std::printf("%d hand-overs (%d not brought about), %d presses, %d failed, %d not checked, %.1f s CPU\n", handOvers,
                unbrought, presses, failures, unchecked, cpu);
    return failures == 0 && unbrought == 0 ? 0 : 1;
}
