// Loading, timed in CPU time of the main thread (the thread a player's frames wait on), on the
// demo set, headless, every texture decoded as it loads.
// - LevelBuild/<scene>/<start value>: from command 17 to the hand-over with the textures in, for
//   every level and the temple's states (target at most 300 ms each). "wall_ms" beside it.
// - FirstLoadToReady: the real start-up, every logo and the intro clip cut short by a click,
//   until the first loading screen shows it is ready (all the main menu's textures loaded), every
//   frame drawn as a software renderer draws it. The benchmark's time is the wall time from the
//   release of the texture queue to "ready"; "passes" the frames it took, "main_cpu_ms" the main
//   thread's CPU time and "start_ms" the wall time from the start of the game.
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "engine/scene/AbstractScene.h"
#include "game/GameLayer.h"
#include "game/frontend/MMFirstLoadingScene.h"
#include "platform/Events.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"
#include "tests/support/GameHost.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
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

const CMMFirstLoadingScene* FirstLoadingScreen(EGame& game) {
    return dynamic_cast<const CMMFirstLoadingScene*>(game.GetCurrentScene());
}

void Click(testsupport::GameHost& host) {
    platform::events::Event press;
    press.type = platform::events::EventType::MouseButtonDown;
    press.button = platform::events::MouseButton::Left;
    press.x = 20;
    press.y = 20;
    host.PushEvent(press);
    platform::events::Event release = press;
    release.type = platform::events::EventType::MouseButtonUp;
    host.PushEvent(release);
}

void FirstLoadToReady(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::GameHost host;
        host.UseGameFolder(testsupport::BuiltDemoGame());
        host.Options().manualClock = false;
        host.Options().registerGameLayer = [] { game::RegisterGameLayer(); };
        const double startWall = WallSeconds();
        if (!host.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        testsupport::SetGameDrawing(host.Game(), platform::gfx::HeadlessDrawing::Immediate);
        double releaseWall = 0.0;
        double releaseCpu = 0.0;
        int passes = 0;
        bool ready = false;
        for (int pass = 0; pass < 100'000 && !ready; ++pass) {
            const CMMFirstLoadingScene* first = FirstLoadingScreen(host.Game());
            const int stage = first ? first->GetState() : -1;
            if (stage == CMMFirstLoadingScene::kLoaded) {
                ready = true;
                break;
            }
            if (stage == CMMFirstLoadingScene::kLoading) {
                if (passes++ == 0) {
                    releaseWall = WallSeconds();
                    releaseCpu = MainThreadCpuSeconds();
                }
            } else if (stage != CMMFirstLoadingScene::kScreenFadingIn && pass % 10 == 0) {
                // The logos and the clip give way to a click.
                Click(host);
            }
            host.Pass();
        }
        if (!ready) {
            state.SkipWithError("the first loading screen did not get ready");
            return;
        }
        const double end = WallSeconds();
        state.SetIterationTime(end - releaseWall);
        state.counters["passes"] = passes;
        state.counters["main_cpu_ms"] = (MainThreadCpuSeconds() - releaseCpu) * 1000.0;
        state.counters["start_ms"] = (end - startWall) * 1000.0;
        host.Shutdown();
    }
}
BENCHMARK(FirstLoadToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
