// One frame of the game with the engine showcase current, headless on the software renderer:
// the frame loop's pass (the scene's update, its drawing and the present) on the demo content.
// Reports the median frame as "median_ms"; the target is at most 8 ms.
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "platform/Clock.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"
#include "tests/support/GameHost.h"
#include "tests/support/ShowcaseScene.h"
#include "tests/support/TestScenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// The game booted as the program boots it, on the demo game folder with the showcase as the
// first scene, in a window of the logical size on a hand-driven clock.
class ShowcaseGame {
public:
    ShowcaseGame() {
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile("Vorrel Demo", "fullscreen=\"0\" special_cursor=\"1\"");
        // The frames move the clock themselves, by a 60 Hz frame.
        m_host.Options().manualClock = false;
        testsupport::RegisterScene<ShowcaseScene>(kSceneLogos);
        if (!m_host.Start())
            return;
        // Frames are timed with their drawing: every one is rasterised.
        testsupport::SetGameDrawing(m_host.Game(), platform::gfx::HeadlessDrawing::Immediate);
        for (int pass = 0; pass < 10 && !Ready(); ++pass)
            Frame();
    }

    bool Ready() {
        const auto* scene =
            m_host.IsStarted() ? dynamic_cast<const ShowcaseScene*>(m_host.Game().GetCurrentScene()) : nullptr;
        return scene && scene->GetSkippedCount() == 0 && scene->GetEntryCount() > 0;
    }

    void Frame() {
        platform::clock::AdvanceMilliseconds(kFrameMs);
        m_host.Pass();
    }

private:
    testsupport::GameHost m_host;
};

void ShowcaseFrame(benchmark::State& state) {
    ShowcaseGame game;
    if (!game.Ready()) {
        state.SkipWithError("the showcase did not start on the demo content");
        return;
    }
    // The particles fill up and the clip runs for a while before the measuring starts.
    for (int i = 0; i < 120; ++i)
        game.Frame();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        frames.push_back(elapsed.count());
    }
    bench::ReportMedian(state, frames);
}
BENCHMARK(ShowcaseFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
