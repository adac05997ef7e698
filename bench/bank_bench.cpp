// The bank (scene 4) in the game object, headless on the software renderer, on the demo set.
// - BankBuild: from command 17 to the hand-over with the textures loaded (target at most
//   300 ms).
// - BankSlowestUpdate: the level's update alone over 600 frames in the running dynamite timer
//   (argument 0), on the safe board with the pointer over a button (1) and in the room (2);
//   reports the slowest as "max_ms" (target at most 4 ms) and the median as "median_ms".
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/levels/level03/Level003Scene.h"
#include "platform/Clock.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"
#include "tests/support/GameHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

class BankGame {
public:
    explicit BankGame(int mode) {
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile("Vorrel Demo", "fullscreen=\"0\" special_cursor=\"1\"");
        m_host.Options().manualClock = false;
        m_host.Options().registerGameLayer = [mode] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel003, mode);
        };
        if (m_host.Start()) {
            testsupport::SetGameDrawing(m_host.Game(), platform::gfx::HeadlessDrawing::Immediate);
            UntilLevel();
        }
    }

    // Passes until the bank is current with its textures in; after a switch was asked, only a
    // bank that came after the loading screen counts. False after 600 passes.
    bool UntilLevel(bool switching = false) {
        for (int pass = 0; pass < 600; ++pass) {
            const int id = m_host.Game().GetCurrentSceneId();
            if (id != kSceneLevel003)
                switching = false;
            else if (!switching && GlobalTextureManager().IsLoadingDone()) {
                m_level = dynamic_cast<Level003Scene*>(m_host.Game().GetCurrentScene());
                return m_level != nullptr;
            }
            Frame();
            GlobalTextureManager().JoinWorker();
        }
        return false;
    }

    void Frame() {
        platform::clock::AdvanceMilliseconds(kFrameMs);
        m_host.Pass();
    }

    testsupport::GameHost m_host;
    Level003Scene* m_level = nullptr;
};

void BankBuild(benchmark::State& state) {
    BankGame game(Level003Scene::kModeRoom);
    if (!game.m_level) {
        state.SkipWithError("the bank did not start");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.m_host.Game().Command(kCmdSetSceneParameter, Level003Scene::kModeRoom);
        game.m_host.Game().Command(kCmdGoToScene, kSceneLevel003);
        if (!game.UntilLevel(true)) {
            state.SkipWithError("the bank was not handed over");
            return;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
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
        platform::clock::AdvanceMilliseconds(kFrameMs);
        const auto now = static_cast<std::uint32_t>(game.m_host.Game().GetTimeMs(true));
        const auto start = std::chrono::steady_clock::now();
        level->Update(now);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        updates.push_back(elapsed.count());
    }
    if (updates.empty())
        return;
    state.counters["max_ms"] = *std::max_element(updates.begin(), updates.end());
    std::nth_element(updates.begin(), updates.begin() + static_cast<std::ptrdiff_t>(updates.size() / 2), updates.end());
    state.counters["median_ms"] = updates[updates.size() / 2];
}
BENCHMARK(BankSlowestUpdate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
