// Play-throughs headless on the demo game, once an iteration, by presses (the walks of the
// end-to-end runs), each level left and continued once:
// - FirstRunPlayThrough: the real logos with no profile, a new game, the prologue with its
//   tutorial, the lock room and the bar, on until the bar asks for the next level;
// - BankToSheriffPlayThrough: levels 03 to 05, from the bar's request for the bank (the logos
//   ask in its place) through the bank, the smithy and the sheriff's office (left a second time
//   in its plates stage) to the office's request for the railway (a stand-in).
// - WholeGamePlayThrough: the real logos with no profile through every level in the story's
//   order, the temple with its five minigames, the camp's return and the temple again, to the
//   closing title and the main menu, on the real scenes with no stand-in.
// The clock is hand-driven (20 ms a pass, 30 ms in full screen, where the game waits 10 ms more);
// the wall time is the real time the walk took.
// Counters, over passes outside loading (no loading screen, no scene change under way, every
// texture in):
// - slowest_frame_ms: the slowest pass of the frame loop (drawing, update, one event), and the
//   scene it ran in (slowest_frame_scene);
// - slowest_update_ms: the slowest update alone (target at most 4 ms), and its scene
//   (slowest_update_scene);
// - slowest_level_update_ms: the same within the levels alone (the front end left out);
// - updates_over_4ms: how many updates took longer than that target (a loaded machine shows
//   single outliers here rather than a slow scene);
// - slowest_event_ms: the slowest handling of the pass's one input event;
// - passes: the passes of the whole walk; measured: those outside loading;
// - peak_memory_mb (WholeGamePlayThrough): the process's peak resident memory over the walk
//   (VmHWM, reset before each repetition where the kernel allows it).
#include "engine/core/Game.h"
#include "engine/core/GameBoot.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/scene/GameScene.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/LevelWalks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct PassTimes {
    double slowestFrameMs = 0.0;
    int slowestFrameScene = kSceneNone;
    double slowestUpdateMs = 0.0;
    int slowestUpdateScene = kSceneNone;
    double slowestLevelUpdateMs = 0.0;
    double slowestEventMs = 0.0;
    int updatesOver4Ms = 0;
    int passes = 0;
    int measured = 0;
};

bool Loading(const EGame& game) {
    const int id = game.GetCurrentSceneId();
    return id == kSceneLoading || id == kSceneFirstLoading || game.GetTargetSceneId() != kSceneNone ||
           game.GetRequestedSceneId() != id || !GlobalTextureManager().IsLoadingDone();
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One pass of the frame loop as the boot makes it (the clock moved, the drawing, the update,
// one event), with its parts timed.
void TimedPass(GameBoot& boot, std::optional<int> advanceMs, PassTimes& times) {
    if (!boot.IsRunning())
        return;
    const int advance = advanceMs.value_or(boot.Options().frameMs);
    if (boot.Options().manualClock && advance > 0 && platform::clock::IsManual())
        platform::clock::AdvanceMilliseconds(advance);
    EGame& game = boot.Game();
    const bool loadingBefore = Loading(game);
    const int scene = game.GetCurrentSceneId();
    const Clock::time_point start = Clock::now();
    Clock::duration update{};
    const ERenderWindow* window = game.GetRenderWindow();
    if (window && window->IsActive()) {
        game.Render();
        const Clock::time_point updateStart = Clock::now();
        game.Update(static_cast<std::uint32_t>(game.GetTimeMs(true)));
        update = Clock::now() - updateStart;
    }
    const Clock::time_point eventStart = Clock::now();
    platform::events::Event event;
    if (platform::events::PollEvent(event))
        if (const EBaseGame::WindowProc proc = game.GetWindowProc())
            proc(event);
    const Clock::time_point end = Clock::now();
    ++times.passes;
    if (loadingBefore || Loading(game) || game.GetCurrentSceneId() != scene)
        return;
    ++times.measured;
    if (Ms(end - start) > times.slowestFrameMs) {
        times.slowestFrameMs = Ms(end - start);
        times.slowestFrameScene = scene;
    }
    if (dynamic_cast<const GameScene*>(game.GetCurrentScene()))
        times.slowestLevelUpdateMs = std::max(times.slowestLevelUpdateMs, Ms(update));
    times.slowestEventMs = std::max(times.slowestEventMs, Ms(end - eventStart));
    if (Ms(update) > 4.0)
        ++times.updatesOver4Ms;
    if (Ms(update) > times.slowestUpdateMs) {
        times.slowestUpdateMs = Ms(update);
        times.slowestUpdateScene = scene;
    }
}

void ReportTimes(benchmark::State& state, const PassTimes& times) {
    state.counters["slowest_frame_ms"] = times.slowestFrameMs;
    state.counters["slowest_frame_scene"] = times.slowestFrameScene;
    state.counters["slowest_event_ms"] = times.slowestEventMs;
    state.counters["measured"] = times.measured;
    state.counters["slowest_update_ms"] = times.slowestUpdateMs;
    state.counters["slowest_update_scene"] = times.slowestUpdateScene;
    state.counters["updates_over_4ms"] = times.updatesOver4Ms;
    state.counters["slowest_level_update_ms"] = times.slowestLevelUpdateMs;
    state.counters["passes"] = times.passes;
}

// One walk a repetition on a game the setup prepared; false (the run stopped) when it failed.
bool TimedWalk(benchmark::State& state, PassTimes& times, const std::function<void(testsupport::GameHost&)>& setUp,
               const std::function<bool(walk::Walker&)>& play) {
    testsupport::GameHost host;
    host.UseGameFolder(testsupport::BuiltDemoGame());
    setUp(host);
    if (!host.Start()) {
        state.SkipWithError("the demo game did not start");
        return false;
    }
    host.SetPass([&times](GameBoot& boot, std::optional<int> advanceMs) { TimedPass(boot, advanceMs, times); });
    walk::Walker walker(host);
    if (!play(walker)) {
        std::fprintf(stderr, "the walk stopped: %s\n", walker.Failure().c_str());
        state.SkipWithError("the walk stopped");
        return false;
    }
    host.Shutdown();
    return true;
}

void FirstRunPlayThrough(benchmark::State& state) {
    PassTimes times;
    for (auto _ : state) {
        const bool walked = TimedWalk(
            state, times,
            [](testsupport::GameHost& host) { host.Options().registerGameLayer = game::RegisterGameLayer; },
            [](walk::Walker& walker) {
                walk::BarFarewellSeen farewell;
                return walk::PlayAFirstRun(walker, farewell);
            });
        if (!walked)
            return;
    }
    ReportTimes(state, times);
}
BENCHMARK(FirstRunPlayThrough)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kSecond);

void BankToSheriffPlayThrough(benchmark::State& state) {
    PassTimes times;
    for (auto _ : state) {
        const bool walked = TimedWalk(
            state, times,
            [](testsupport::GameHost& host) {
                testsupport::PrepareLevelStart(host, kSceneLevel003, 3, [] {
                    testsupport::RegisterLevelStandIn(kSceneLevel006Railroad,
                                                      std::make_shared<testsupport::LevelStandInRecord>());
                });
            },
            [](walk::Walker& walker) {
                return walk::PlayBankToSheriff(walker) &&
                       walker.PassUntil(
                           [&] { return walker.Host().Game().GetCurrentSceneId() == kSceneLevel006Railroad; },
                           "the railway shown", 600);
            });
        if (!walked)
            return;
    }
    ReportTimes(state, times);
}
BENCHMARK(BankToSheriffPlayThrough)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kSecond);

// Writing 5 to clear_refs starts the peak resident size afresh, so each repetition measures its
// own walk rather than the largest of the process so far.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kilobytes = 0.0;
            fields >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0.0;
}

void WholeGamePlayThrough(benchmark::State& state) {
    PassTimes times;
    double peakMb = 0.0;
    for (auto _ : state) {
        ResetPeakMemory();
        const bool walked = TimedWalk(
            state, times,
            [](testsupport::GameHost& host) { host.Options().registerGameLayer = game::RegisterGameLayer; },
            [](walk::Walker& walker) {
                return walk::PlayToTheTemple(walker) && walk::TempleToTheCamp(walker) &&
                       walk::PlayTheCampReturn(walker) && walk::TempleFromTheCampToTheEnd(walker);
            });
        if (!walked)
            return;
        peakMb = std::max(peakMb, PeakMemoryMb());
    }
    ReportTimes(state, times);
    state.counters["peak_memory_mb"] = peakMb;
}
BENCHMARK(WholeGamePlayThrough)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
