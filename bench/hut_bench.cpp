// The hut in the game object, headless on the software renderer.
// - HutBuild: from command 17 to the hand-over with the textures loaded, started in the room
//   (argument 1) or in the ring lock (666) (target at most 300 ms).
// - HutSlowestUpdate: the level's update alone over 600 frames, in the room with its lamps,
//   clouds, snake and steam (argument 1) or in the ring lock with a ring dragged round
//   (argument 666); reports the slowest as "max_ms" (target at most 4 ms) and the median.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Hizhina.h"
#include "platform/Clock.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr double kHutFrameMs = 1000.0 / 60.0;

class HutGame {
public:
    explicit HutGame(int start) : m_start(start) {
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile("Vorrel Demo", "fullscreen=\"0\" special_cursor=\"1\"");
        m_host.Options().manualClock = false;
        m_host.Options().registerGameLayer = [start] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel07Hut, start);
        };
        if (m_host.Start())
            UntilHut(false);
    }

    // Passes until the hut is current with its textures in; after a switch was asked, only a
    // hut that came after the loading screen counts.
    bool UntilHut(bool switching) {
        for (int pass = 0; pass < 600; ++pass) {
            const int id = m_host.Game().GetCurrentSceneId();
            if (id != kSceneLevel07Hut)
                switching = false;
            else if (!switching && GlobalTextureManager().IsLoadingDone()) {
                m_hut = dynamic_cast<CLevel07_Hizhina*>(m_host.Game().GetCurrentScene());
                return m_hut != nullptr;
            }
            Frame();
            GlobalTextureManager().JoinWorker();
        }
        return false;
    }

    void Frame() {
        platform::clock::AdvanceMilliseconds(kHutFrameMs);
        m_host.Pass();
    }

    testsupport::GameHost m_host;
    CLevel07_Hizhina* m_hut = nullptr;
    int m_start;
};

void HutBuild(benchmark::State& state) {
    const int start = static_cast<int>(state.range(0));
    HutGame game(start);
    if (!game.m_hut) {
        state.SkipWithError("the hut did not start");
        return;
    }
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        game.m_host.Game().Command(kCmdSetSceneParameter, start);
        game.m_host.Game().Command(kCmdGoToScene, kSceneLevel07Hut);
        if (!game.UntilHut(true)) {
            state.SkipWithError("the hut was not handed over");
            return;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(HutBuild)->Arg(1)->Arg(666)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void HutSlowestUpdate(benchmark::State& state) {
    const int start = static_cast<int>(state.range(0));
    HutGame game(start);
    if (!game.m_hut) {
        state.SkipWithError("the hut did not start");
        return;
    }
    CLevel07_Hizhina& hut = *game.m_hut;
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
        platform::clock::AdvanceMilliseconds(kHutFrameMs);
        const auto now = static_cast<std::uint32_t>(game.m_host.Game().GetTimeMs(true));
        const auto begin = std::chrono::steady_clock::now();
        hut.Update(now);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - begin;
        updates.push_back(elapsed.count());
    }
    if (updates.empty())
        return;
    state.counters["max_ms"] = *std::max_element(updates.begin(), updates.end());
    std::nth_element(updates.begin(), updates.begin() + static_cast<std::ptrdiff_t>(updates.size() / 2), updates.end());
    state.counters["median_ms"] = updates[updates.size() / 2];
}
BENCHMARK(HutSlowestUpdate)->Arg(1)->Arg(666)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
