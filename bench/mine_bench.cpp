// The mine in the game object, headless on the software renderer.
// - MineBuild: from command 17 to the hand-over with the textures loaded (target at most
//   300 ms).
// - MineUpdate: the mine's update in room mode with the swarm flying to the box and back, the
//   guide bug on its path, the box fire, the waterfall with its flicker and the steam running;
//   reports the slowest as "max_ms" (target at most 4 ms) and the median as "median_ms".
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level09/Level09Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class MineGame : public bench::LevelBenchGame<CLevel09_Shaxta> {
public:
    MineGame() : LevelBenchGame(kSceneLevel09Mine, 0) {}
};

void MineBuild(benchmark::State& state) {
    MineGame game;
    game.TimeBuilds(state, "the mine");
}
BENCHMARK(MineBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void MineUpdate(benchmark::State& state) {
    MineGame game;
    if (!game.m_level) {
        state.SkipWithError("the mine did not start");
        return;
    }
    CLevel09_Shaxta& mine = *game.m_level;
    mine.StartWater();
    mine.SetBoxOnFire();
    std::vector<double> updates;
    int frame = 0;
    for (auto _ : state) {
        // The swarm is kept flying: sent off again every 3 s, to the box and home by turns.
        if (frame++ % 150 == 0)
            mine.GetBugSwarm().MoveSwarmTo(frame % 300 == 1 ? CLevel09_Shaxta::kBoxPoint : CLevel09_Shaxta::kSwarmHome,
                                           false);
        game.TimeUpdate(updates);
    }
    bench::ReportSlowestAndMedian(state, updates);
}
BENCHMARK(MineUpdate)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
