// The demo level in the game object, headless on the software renderer.
// - DemoLevelBusyFrame: one pass of the frame loop (the level's update, its drawing and the
//   present) with every layer of the study drawn, seven entries on the paper, the hint particles
//   running and a faded screen change always under way (first argument 1; 0 leaves the fade
//   out). The second argument 0 draws the one-colour overlay as a scaled copy, as the renderer
//   did before it filled such pictures, to show the gain. Reports the median as "median_ms"
//   (target at most 8 ms).
// - DemoLevelBusyUpdate: the same frame's update alone, "median_ms" (target at most 1 ms).
// - DemoLevelBuild: from command 17 to the hand-over with the textures loaded (target at most
//   300 ms).
#include "bench/LevelBenchGame.h"
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/scene/GameScene.h"
#include "platform/src/GraphicsInternal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// The demo level with no script of its own.
class BenchLevel : public GameScene {
public:
    bool Init() override { return LoadDialogResources(u"levels/demo01_init_params.xml"); }
    bool OnParam(const std::string& name, const std::string& value, const std::string& param) override {
        EMinigameHelpScene::OnParam(name, value, param);
        return GameScene::ReadInitParam(name, value, param);
    }
    void Render(const SpriteHolder& holder) override {
        GameScene::Render(holder);
        DrawFadeAndMenu(holder);
    }
    void OnScreenShown(const std::u16string* id) override {
        GameScene::OnScreenShown(id);
        fading = false;
    }

    bool fading = false;
};

class DemoLevelGame : public bench::LevelBenchGame<BenchLevel> {
public:
    // Frames are timed with their drawing: every one is rasterised.
    DemoLevelGame()
        : LevelBenchGame(kSceneLevel001, std::nullopt, bench::LevelBenchDrawing::EveryFrame, [] {
              SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
                  return std::unique_ptr<EAbstractScene>(std::make_unique<BenchLevel>());
              });
          }) {}

    // Everything the study can show at once.
    void MakeBusy() {
        for (int i = 0; i < GameScene::kHintParticleCount; ++i) {
            if (ParticleSystem2d* particles = m_level->GetParticleSystem(m_level->GetHintParticlesId(i)))
                particles->Start(-1);
        }
        m_level->SetHintParticles(true);
        // The pointer over the chest: its focus image pulses.
        platform::events::Event move;
        move.type = platform::events::EventType::MouseMove;
        move.x = 600;
        move.y = 550;
        m_host.PushEvent(move);
        for (int i = 0; i < 120; ++i)
            Frame();
    }

    // Keeps a faded change between the study and the shelf going.
    void KeepFading() {
        if (m_level->fading)
            return;
        const bool inRoom = *m_level->GetCurrentScreenId() == u"id_room";
        m_level->fading = m_level->GoToScreen(inRoom ? u"id_shelf" : u"id_room", 500, nullptr, false, false);
    }
};

void DemoLevelBusyFrame(benchmark::State& state) {
    DemoLevelGame game;
    if (!game.m_level) {
        state.SkipWithError("the demo level did not start");
        return;
    }
    game.MakeBusy();
    std::vector<double> frames;
    // Argument 0 leaves the fade out, to tell its share.
    const bool fade = state.range(0) != 0;
    platform::gfx::Renderer* renderer = CurrentRenderer();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer->GetImpl()->fillUniform = state.range(1) != 0;
    for (auto _ : state) {
        if (fade)
            game.KeepFading();
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        frames.push_back(elapsed.count());
    }
    bench::ReportMedian(state, frames);
}
BENCHMARK(DemoLevelBusyFrame)->Args({1, 1})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(600);

void DemoLevelBusyUpdate(benchmark::State& state) {
    DemoLevelGame game;
    if (!game.m_level) {
        state.SkipWithError("the demo level did not start");
        return;
    }
    game.MakeBusy();
    std::vector<double> updates;
    for (auto _ : state) {
        game.KeepFading();
        game.TimeUpdate(updates);
    }
    bench::ReportMedian(state, updates);
}
BENCHMARK(DemoLevelBusyUpdate)->Unit(benchmark::kMillisecond)->Iterations(600);

void DemoLevelBuild(benchmark::State& state) {
    DemoLevelGame game;
    game.TimeBuilds(state, "the demo level");
}
BENCHMARK(DemoLevelBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace
