#pragma once

// A level (or one of the temple's states) in the real game object on the demo game, headless on
// the software renderer with every frame drawn, for the benchmarks of bench/levels_bench.cpp:
// its build, its save, its load, and a scripted minute of play (its walk by presses, the passes
// of the frame loop timed). Every time is the main thread's CPU time: a loaded machine's
// preemption does not count, the work does.
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameBoot.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/scene/GameScene.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/HeadlessDrawing.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/Walker.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// A minute of passes at the host's 20 ms a pass.
constexpr int kMinutePasses = 3000;

struct LevelCase {
    const char* name;
    int scene;
    std::optional<int> startValue;
    // The level played by presses from its start, part after part: the minute's script.
    std::function<bool(walk::Walker&)> play;
};

class LevelMinute {
public:
    explicit LevelMinute(const LevelCase& level) : m_case(level) {
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        testsupport::PrepareLevelStart(m_host, level.scene, level.startValue);
        m_host.SetPass([this](GameBoot& boot, std::optional<int> advanceMs) { TimedPass(boot, advanceMs); });
        m_started = m_host.Start() && UntilLevel(false);
    }

    bool Started() const { return m_started; }
    GameScene* Level() { return dynamic_cast<GameScene*>(m_host.Game().GetCurrentScene()); }

    // Command 17 (with the start value the level began with) to the hand-over with the textures
    // in; with withSave, the level's save is applied after its Init, as continuing a game does.
    // The main thread's CPU time, or a negative value when the level did not come back.
    double TimeBuild(bool withSave) {
        const double start = ThreadCpuMs();
        if (withSave)
            m_host.Game().Command(kCmdApplySave, 1);
        if (m_case.startValue)
            m_host.Game().Command(kCmdSetSceneParameter, *m_case.startValue);
        m_host.Game().Command(kCmdGoToScene, m_case.scene);
        if (!UntilLevel(true))
            return -1.0;
        return ThreadCpuMs() - start;
    }

    // The level's save into the profile's file; negative when it was not written.
    double TimeSave() {
        GameScene* level = Level();
        const double start = ThreadCpuMs();
        if (!level || !level->SaveGame(nullptr, 0))
            return -1.0;
        return ThreadCpuMs() - start;
    }

    // The case's walk until it ends or the level has run a minute of passes, then passes in the
    // level until the minute is full (or the level is left). The walk's failure, if any, other
    // than the minute running out.
    std::string PlayAMinute() {
        m_frames.clear();
        m_updates.clear();
        m_recording = true;
        walk::Walker walker(m_host);
        walker.afterPass = [&] {
            if (MinuteIsUp())
                walker.Fail(kMinuteUp);
        };
        const bool played = m_case.play(walker);
        std::string failure = played || walker.Failure() == kMinuteUp ? std::string() : walker.Failure();
        for (int pass = 0; !MinuteIsUp() && pass < kMinutePasses && m_host.Game().GetCurrentSceneId() == m_case.scene;
             ++pass)
            m_host.Pass();
        m_recording = false;
        return failure;
    }

    // Counters of the minute: the slowest and the 99th-percentile pass of the frame loop (drawing,
    // update and one event) and update alone, and how many passes were in the level.
    void Report(benchmark::State& state) const {
        ReportSlowestAndPercentile(state, "frame", m_frames);
        ReportSlowestAndPercentile(state, "update", m_updates);
        state.counters["passes"] = static_cast<double>(m_frames.size());
    }

    testsupport::GameHost& Host() { return m_host; }

private:
    static constexpr const char* kMinuteUp = "the minute is up";

    bool MinuteIsUp() const { return m_frames.size() >= static_cast<std::size_t>(kMinutePasses); }

    bool Loading() {
        EGame& game = m_host.Game();
        const int id = game.GetCurrentSceneId();
        return id == kSceneLoading || id == kSceneFirstLoading || game.GetTargetSceneId() != kSceneNone ||
               game.GetRequestedSceneId() != id || !GlobalTextureManager().IsLoadingDone();
    }

    // Passes until the level is current with its textures in; after a switch was asked, only a
    // level that came after the loading screen counts. False after 600 passes.
    bool UntilLevel(bool switching) {
        for (int pass = 0; pass < 600; ++pass) {
            const int id = m_host.Game().GetCurrentSceneId();
            if (id != m_case.scene)
                switching = false;
            else if (!switching && !Loading())
                return Level() != nullptr;
            m_host.Pass();
        }
        return false;
    }

    // One pass of the frame loop as the boot makes it, the clock moved first (by the frame time
    // unless told otherwise); its drawing and update timed while the level runs.
    void TimedPass(GameBoot& boot, std::optional<int> advanceMs) {
        if (!boot.IsRunning())
            return;
        const int advance = advanceMs.value_or(boot.Options().frameMs);
        if (advance > 0 && platform::clock::IsManual())
            platform::clock::AdvanceMilliseconds(advance);
        EGame& game = boot.Game();
        // Every frame drawn, whatever a capture of the walk set on the way.
        testsupport::SetGameDrawing(game, platform::gfx::HeadlessDrawing::Immediate);
        const bool measured = m_recording && game.GetCurrentSceneId() == m_case.scene && !Loading();
        const double start = ThreadCpuMs();
        double update = 0.0;
        game.Render();
        const double updateStart = ThreadCpuMs();
        game.Update(static_cast<std::uint32_t>(game.GetTimeMs(true)));
        update = ThreadCpuMs() - updateStart;
        platform::events::Event event;
        if (platform::events::PollEvent(event))
            if (const EBaseGame::WindowProc proc = game.GetWindowProc())
                proc(event);
        const double end = ThreadCpuMs();
        // The texture the worker reads is done within the pass, so that the frames follow from
        // the passes alone; its time is the worker's.
        GlobalTextureManager().JoinWorker();
        if (measured && game.GetCurrentSceneId() == m_case.scene && !Loading()) {
            m_frames.push_back(end - start);
            m_updates.push_back(update);
        }
    }

    LevelCase m_case;
    testsupport::GameHost m_host;
    bool m_started = false;
    bool m_recording = false;
    std::vector<double> m_frames;
    std::vector<double> m_updates;
};

} // namespace bench
