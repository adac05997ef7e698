// Loading, on the demo set, headless, every texture decoded as it loads.
// - LevelBuild/<scene>/<start value>: from command 17 to the hand-over with the textures in, for
//   every level and the temple's states (target at most 300 ms each), in CPU time of the main
//   thread (the thread a player's frames wait on). "wall_ms" beside it.
// - FirstLoadToReady: the first load, the game program from its start to the first level ready,
//   as a first run plays it (the end-to-end runs' new-game script: the real logos, the intro clip
//   skipped, the main menu's textures behind the first loading screen, a new profile and a new
//   game, the opening skipped) until the dig site is current, loaded and drawn, where the script
//   ends the program. A fresh process each time, on the script's hand-driven clock, so every pass
//   runs as fast as the machine makes it. The benchmark's time is the wall time from the start to
//   the program's exit (its shutdown included); "cpu_ms" the program's CPU time, every thread.
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/AbstractScene.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DemoGame.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double MainThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LevelBuild(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int startValue = static_cast<int>(state.range(1));
    bench::LevelBenchGame<EAbstractScene> game(scene, startValue);
    const std::string what = "scene " + std::to_string(scene);
    if (!game.m_level) {
        state.SkipWithError((what + " did not start").c_str());
        return;
    }
    std::vector<double> wallMs;
    for (auto _ : state) {
        const double cpuStart = MainThreadCpuSeconds();
        const double wallStart = WallSeconds();
        game.m_host.Game().Command(kCmdSetSceneParameter, startValue);
        game.m_host.Game().Command(kCmdGoToScene, scene);
        if (!game.UntilLevel(true)) {
            state.SkipWithError((what + " was not handed over").c_str());
            return;
        }
        state.SetIterationTime(MainThreadCpuSeconds() - cpuStart);
        wallMs.push_back((WallSeconds() - wallStart) * 1000.0);
    }
    state.counters["wall_ms"] = bench::Median(wallMs);
}

void EveryLevel(benchmark::internal::Benchmark* b) {
    b->ArgNames({"scene", "start"});
    for (const int scene :
         {kSceneLevel00Excavation, kSceneLevel001, kSceneLevel002, kSceneLevel003, kSceneLevel004Smithy,
          kSceneLevel005Sheriff, kSceneLevel006Railroad, kSceneLevel07Hut, kSceneLevel08Indians, kSceneLevel09Mine,
          kSceneLevel11IndiansReturn, kSceneLevel12BarReturn, kSceneLevel13HutReturn})
        b->Args({scene, 0});
    // The temple's room, each room's minigame, the last one and the fifth room.
    for (const int start : {0, 2, 3, 4, 5, 6, 666})
        b->Args({kSceneLevel10Temple, start});
}
BENCHMARK(LevelBuild)
    ->Apply(EveryLevel)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void FirstLoadToReady(benchmark::State& state) {
    const std::string game = testsupport::BuiltDemoGame().string();
    for (auto _ : state) {
        // No profile yet, as on a first run.
        testsupport::TempDir home;
        const double cpuStart = ChildrenCpuSeconds();
        const double wallStart = WallSeconds();
        const int status = testsupport::RunInChild([&] {
            if (chdir(game.c_str()) != 0)
                _exit(126);
            setenv("VORREL_INPUT_SCRIPT", VORREL_FIRST_RUN_SCRIPT, 1);
            setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
            execl(VORREL_GAME_EXE, VORREL_GAME_EXE, static_cast<char*>(nullptr));
            _exit(127);
        });
        const double wall = WallSeconds() - wallStart;
        if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the first run's script did not reach the dig site");
            return;
        }
        state.SetIterationTime(wall);
        state.counters["cpu_ms"] = (ChildrenCpuSeconds() - cpuStart) * 1000.0;
    }
}
BENCHMARK(FirstLoadToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
