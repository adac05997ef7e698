// The hut in the game object, headless on the software renderer.
// - HutBuild: from command 17 to the hand-over with the textures loaded, started in the room
//   (argument 1) or in the ring lock (666) (target at most 300 ms).
// - HutSlowestUpdate: the level's update alone over 600 frames, in the room with its lamps,
//   clouds, snake and steam (argument 1) or in the ring lock with a ring dragged round
//   (argument 666); reports the slowest as "max_ms" (target at most 4 ms) and the median.
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

class HutGame : public bench::LevelBenchGame<CLevel07_Hizhina> {
public:
    explicit HutGame(int start) : LevelBenchGame(kSceneLevel07Hut, start) {}
};

void HutBuild(benchmark::State& state) {
    HutGame game(static_cast<int>(state.range(0)));
    game.TimeBuilds(state, "the hut");
}
BENCHMARK(HutBuild)->Arg(1)->Arg(666)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void HutSlowestUpdate(benchmark::State& state) {
    const int start = static_cast<int>(state.range(0));
    HutGame game(start);
    if (!game.m_level) {
        state.SkipWithError("the hut did not start");
        return;
    }
    CLevel07_Hizhina& hut = *game.m_level;
    for (int i = 0; i < 200; ++i)
        game.Frame();
    hut.CancelDialog();
    const bool lock = hut.GetMode() == CLevel07_Hizhina::kModeRingLock;
    if (lock) {
        // The outer ring held; the pointer goes round it while the frames run.
        const PointF grab{level07::kRingCentre.x, level07::kRingCentre.y - level07::kRingRadius[2]};
        hut.OnMouseMove(static_cast<int>(grab.x), static_cast<int>(grab.y), 0);
        hut.OnLButtonDown2(static_cast<int>(grab.x), static_cast<int>(grab.y), 1);
    }
    std::vector<double> updates;
    int step = 0;
    for (auto _ : state) {
        if (lock) {
            const float a = -1.5f + 0.02f * static_cast<float>(step++ % 100);
            hut.OnMouseMove(static_cast<int>(level07::kRingCentre.x + 306.0f * std::cos(a)),
                            static_cast<int>(level07::kRingCentre.y + 306.0f * std::sin(a)), 1);
        }
        game.TimeUpdate(updates);
    }
    bench::ReportSlowestAndMedian(state, updates);
}
BENCHMARK(HutSlowestUpdate)->Arg(1)->Arg(666)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
