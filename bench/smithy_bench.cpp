// The smithy in the game object, headless on the software renderer.
// - SmithyBuild: from command 17 to the hand-over with the textures loaded (target at most
//   300 ms).
// - SmithyUpdate: the level's update alone, in the forge (glow, steam, swing) and on the lever
//   board with a wrong lever sending every lever home again and again and the sparks flying
//   (first argument 0 and 1). Reports "median_ms" and the slowest, "max_ms" (target at most 4 ms).
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level04/Level04Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Scene = Level004Scene_Kuznica;

class SmithyGame : public bench::LevelBenchGame<Scene> {
public:
    SmithyGame() : LevelBenchGame(kSceneLevel004Smithy, Scene::kModeRoom) {}

    // The board open; lever 4 sent to a wrong notch whenever the board rests, so that every
    // lever travels home and each arrival runs the failure cascade.
    void OpenBoardBusy() {
        m_level->CancelDialog();
        const std::u16string board = u"id_co_rychagi";
        m_level->OnContactObjectUsed(&board, true);
        for (int i = 0; i < 60; ++i)
            Frame();
        m_level->CancelDialog();
    }
    void KeepLeversMoving() {
        m_level->CancelDialog();
        if (m_level->GetLever(4).state == SmithyLever::kIdle)
            m_level->MoveLever(4, m_level->GetLever(4).currentNotch == 1 ? 2 : 1);
        if (m_level->GetLever(3).state == SmithyLever::kIdle && m_level->GetLever(3).currentNotch != 0)
            m_level->MoveLever(3, 0);
    }
};

void SmithyUpdate(benchmark::State& state) {
    SmithyGame game;
    if (!game.m_level) {
        state.SkipWithError("the smithy did not start");
        return;
    }
    const bool board = state.range(0) != 0;
    if (board)
        game.OpenBoardBusy();
    std::vector<double> updates;
    for (auto _ : state) {
        if (board)
            game.KeepLeversMoving();
        game.TimeUpdate(updates);
    }
    bench::ReportSlowestAndMedian(state, updates);
}
BENCHMARK(SmithyUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

void SmithyBuild(benchmark::State& state) {
    SmithyGame game;
    game.TimeBuilds(state, "the smithy");
}
BENCHMARK(SmithyBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
