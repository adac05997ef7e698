// The railway in the game object, headless on the software renderer.
// - RailwayBuild: from command 17 (with the puzzle's start value) to the hand-over with the
//   textures loaded (target at most 300 ms).
// - RailwaySlowestUpdate: the level's update alone through the busiest stretch of the puzzle: the
//   track laid by the skip, the burst, the train's run with its steam and wheels, the finish
//   comics' start. Reports the slowest as "max_ms" (target at most 4 ms) and the median.
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level06/Level06Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

class RailwayGame : public bench::LevelBenchGame<Level006Scene_Railroad> {
public:
    RailwayGame()
        : LevelBenchGame(kSceneLevel006Railroad, Level006Scene_Railroad::kModePuzzle,
                         bench::LevelBenchDrawing::EveryFrame) {}
};

void RailwayBuild(benchmark::State& state) {
    RailwayGame game;
    game.TimeBuilds(state, "the railway");
}
BENCHMARK(RailwayBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void RailwaySlowestUpdate(benchmark::State& state) {
    RailwayGame game;
    if (!game.m_level) {
        state.SkipWithError("the railway did not start");
        return;
    }
    std::vector<double> updates;
    for (auto _ : state) {
        state.PauseTiming();
        game.m_level->CancelDialog();
        game.m_level->SkipMinigame(1.0f);
        state.ResumeTiming();
        // The skip, the burst and the train's 15 s run, with room to spare.
        std::uint32_t now = static_cast<std::uint32_t>(game.m_host.Game().GetTimeMs(true));
        for (int frame = 0; frame < 1200; ++frame) {
            now += 16;
            const auto start = std::chrono::steady_clock::now();
            game.m_level->Update(now);
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            updates.push_back(elapsed.count());
        }
        if (game.m_level->GetPuzzleState() != Level006Scene_Railroad::kPuzzleTrainGone) {
            state.SkipWithError("the train did not leave");
            return;
        }
    }
    bench::ReportSlowestAndMedian(state, updates);
}
BENCHMARK(RailwaySlowestUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
