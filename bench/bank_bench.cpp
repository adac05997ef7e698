// The bank (scene 4) in the game object, headless on the software renderer, on the demo set.
// - BankBuild: from command 17 to the hand-over with the textures loaded (target at most
//   300 ms).
// - BankSlowestUpdate: the level's update alone over 600 frames in the running dynamite timer
//   (argument 0), on the safe board with the pointer over a button (1) and in the room (2);
//   reports the slowest as "max_ms" (target at most 4 ms) and the median as "median_ms".
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level03/Level03Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class BankGame : public bench::LevelBenchGame<Level003Scene> {
public:
    explicit BankGame(int mode) : LevelBenchGame(kSceneLevel003, mode, bench::LevelBenchDrawing::EveryFrame) {}
};

void BankBuild(benchmark::State& state) {
    BankGame game(Level003Scene::kModeRoom);
    game.TimeBuilds(state, "the bank");
}
BENCHMARK(BankBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BankSlowestUpdate(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    BankGame game(which == 0 ? Level003Scene::kModeTimer : Level003Scene::kModeRoom);
    Level003Scene* level = game.m_level;
    if (!level) {
        state.SkipWithError("the bank did not start");
        return;
    }
    if (which == 1) {
        level->SetModeForTest(Level003Scene::kModeSafe);
        level->SetSafeStateForTest(Level003Scene::kSafeOpening);
    }
    // Past the timer's intro and the board's opening and first hint.
    for (int i = 0; i < 240; ++i)
        game.Frame();
    level->CancelDialog();
    level->OnMouseMove(which == 0 ? 590 : 240, which == 0 ? 380 : 210, 0);
    std::vector<double> updates;
    for (auto _ : state) {
        game.TimeUpdate(updates);
    }
    bench::ReportSlowestAndMedian(state, updates);
}
BENCHMARK(BankSlowestUpdate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
