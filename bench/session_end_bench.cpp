// From a SIGTERM (a logout, a shutdown, `timeout`) to the reaped exit of the game program,
// headless on the demo game folder: in a level, which saves first, at the main menu, and in a
// plain run stopped as scripts/play.sh stops it. The game is started afresh for every iteration;
// only the time after the signal counts.
#include "tests/support/GameProgram.h"
#include "tests/support/SignalledGame.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Session {
    // An input script (the marker captured where the signal is to come), or a plain run.
    std::optional<std::string> script;
    const char* start;
};

void SignalToExit(benchmark::State& state, const Session& session) {
    for (auto _ : state) {
        testsupport::TempDir home;
        const testsupport::SignalledSetUp setUp = testsupport::HeadlessRunSetUp(home, session.script, session.start);
        const testsupport::SignalledRun run = testsupport::RunUntilMarkerThenSignal(
            VORREL_GAME_EXE, home, setUp.environment, setUp.marker, SIGTERM, false, {});
        if (!run.markerSeen || run.endedEarly || !run.ended || run.status != 0) {
            state.SkipWithError(("the game did not end cleanly on the signal: " + run.err).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(run.toEnd).count());
    }
}

// The lock room with its first find taken, so that the end saves a level that changed.
const Session kInALevel{testsupport::ScriptThroughTheStartUp() +
                            "when scene 3\nwait 3000\nclick 150 425\nwait 2000\ncapture marker\nwait 250000\n",
                        "VORREL_START=3:1"};
const Session kAtTheMainMenu{testsupport::ScriptToTheMainMenu() + "capture marker\nwait 3600000\n", ""};
const Session kPlainRun{std::nullopt, ""};

BENCHMARK_CAPTURE(SignalToExit, in_a_level, kInALevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(SignalToExit, at_the_main_menu, kAtTheMainMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(SignalToExit, plain_run, kPlainRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
