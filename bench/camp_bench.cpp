// The camp in the game object, headless on the software renderer.
// - CampBuild: from command 17 to the hand-over with the textures loaded (target at most
//   300 ms).
// - CampUpdate: the camp's update in room mode with its ambient motions, the fire at full
//   strength, the steam, the sparks and the dust running; reports the slowest as "max_ms"
//   (target at most 4 ms) and the median as "median_ms".
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level08/Level08Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class CampGame : public bench::LevelBenchGame<CLevel08_Indeez> {
public:
    CampGame() : LevelBenchGame(kSceneLevel08Indians, 0) {}
};

void CampBuild(benchmark::State& state) {
    CampGame game;
    game.TimeBuilds(state, "the camp");
}
BENCHMARK(CampBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void CampUpdate(benchmark::State& state) {
    CampGame game;
    if (!game.m_level) {
        state.SkipWithError("the camp did not start");
        return;
    }
    CLevel08_Indeez& camp = *game.m_level;
    camp.GetEventStore().SetEventValue(u"flame_state", 1);
    const std::u16string skin(u"cobj_01");
    camp.OnContactObjectUsed(&skin, true);
    for (const CLevel08_Indeez::Own own : {CLevel08_Indeez::kSteam, CLevel08_Indeez::kSmoke, CLevel08_Indeez::kEarth})
        if (ParticleSystem2d* particles = camp.GetParticleSystem(camp.GetOwn(own)))
            particles->Start(-1);
    std::vector<double> updates;
    for (auto _ : state) {
        game.TimeUpdate(updates);
    }
    bench::ReportSlowestAndMedian(state, updates);
}
BENCHMARK(CampUpdate)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
