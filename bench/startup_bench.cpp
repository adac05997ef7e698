// From process start to the first presented frame: the game program, headless, on the demo
// game folder, told to end right after its first frame (VORREL_EXIT_AFTER_FIRST_FRAME=1). The
// time runs from the fork to the reaped exit, so it also holds the shutdown; the target for the
// first frame is at most 0.5 s.
#include "tests/support/ChildProcess.h"
#include "tests/support/DemoGame.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The exit status of one run, or -1 when the program could not be started or did not exit.
int RunGameOnce(const fs::path& home) {
    const std::string game = testsupport::BuiltDemoGame().string();
    const int status = testsupport::RunInChild([&] {
        if (chdir(game.c_str()) != 0)
            _exit(126);
        setenv("VORREL_HEADLESS", "1", 1);
        setenv("VORREL_EXIT_AFTER_FIRST_FRAME", "1", 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        execl(VORREL_GAME_EXE, VORREL_GAME_EXE, static_cast<char*>(nullptr));
        _exit(127);
    });
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void StartToFirstFrame(benchmark::State& state) {
    // A per-user folder of its own, so the run touches nobody's profiles.
    testsupport::TempDir home;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = RunGameOnce(home.Path());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (status != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace
