#pragma once

// A level in the real game object for a benchmark: the built demo game folder, the wall clock,
// the game layer and the logos asking for the level (with its start value, as the level before
// would hand it over), headless on the software renderer.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Clock.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"
#include "tests/support/GameHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

constexpr double kLevelFrameMs = 1000.0 / 60.0;

// Deferred as the program draws, or every frame rasterised: frames timed with their drawing.
enum class LevelBenchDrawing { Deferred, EveryFrame };

template <class Level> class LevelBenchGame {
public:
    // alsoRegister runs after the game layer and the logos, e.g. a scene in place of the layer's own.
    LevelBenchGame(int scene, std::optional<int> startValue, LevelBenchDrawing drawing = LevelBenchDrawing::Deferred,
                   std::function<void()> alsoRegister = {})
        : m_scene(scene), m_startValue(startValue) {
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.Options().manualClock = false;
        testsupport::PrepareLevelStart(m_host, scene, startValue, std::move(alsoRegister));
        if (m_host.Start()) {
            if (drawing == LevelBenchDrawing::EveryFrame)
                testsupport::SetGameDrawing(m_host.Game(), platform::gfx::HeadlessDrawing::Immediate);
            UntilLevel();
        }
    }

    // Passes until the level is current with its textures in; after a switch was asked, only a
    // level that came after the loading screen counts. False after 600 passes.
    bool UntilLevel(bool switching = false) {
        for (int pass = 0; pass < 600; ++pass) {
            const int id = m_host.Game().GetCurrentSceneId();
            if (id != m_scene)
                switching = false;
            else if (!switching && GlobalTextureManager().IsLoadingDone()) {
                m_level = dynamic_cast<Level*>(m_host.Game().GetCurrentScene());
                return m_level != nullptr;
            }
            Frame();
            GlobalTextureManager().JoinWorker();
        }
        return false;
    }

    // The benchmark's iterations, each timed by hand from command 17 (with the start value the
    // level began with) to the hand-over with the textures in; what names the level in the errors.
    void TimeBuilds(benchmark::State& state, const std::string& what) {
        if (!m_level) {
            state.SkipWithError((what + " did not start").c_str());
            return;
        }
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            if (m_startValue)
                m_host.Game().Command(kCmdSetSceneParameter, *m_startValue);
            m_host.Game().Command(kCmdGoToScene, m_scene);
            if (!UntilLevel(true)) {
                state.SkipWithError((what + " was not handed over").c_str());
                return;
            }
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(elapsed.count());
        }
    }

    // One frame's time on the clock, then the level's update alone, its time (ms) kept.
    void TimeUpdate(std::vector<double>& samples) {
        platform::clock::AdvanceMilliseconds(kLevelFrameMs);
        const auto now = static_cast<std::uint32_t>(m_host.Game().GetTimeMs(true));
        const auto start = std::chrono::steady_clock::now();
        m_level->Update(now);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        samples.push_back(elapsed.count());
    }

    void Frame() {
        platform::clock::AdvanceMilliseconds(kLevelFrameMs);
        m_host.Pass();
    }

    testsupport::GameHost m_host;
    // Null when the level did not start.
    Level* m_level = nullptr;

private:
    int m_scene;
    std::optional<int> m_startValue;
};

} // namespace bench
