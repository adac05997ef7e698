// Saving the demo level into the profile's file, and applying that save to the level built anew,
// with the real game object headless on the demo content. The timed save must never stall a
// frame noticeably: each is meant to take at most 20 ms. Reports the median as "median_ms".
#include "bench/SampleCounters.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/XmlDocument.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr const char* kDemoTitle = "Vorrel Demo";

// The game on the demo content with the demo level current, some of its items taken.
class DemoLevelGame {
public:
    // Any step that fails here leaves Level() returning null, so callers test that pointer before
    // using the game.
    DemoLevelGame() {
        m_host.UseGameFolder(testsupport::BuiltDemoGame());
        m_host.WriteProfile(kDemoTitle, "fullscreen=\"0\"");
        m_host.Options().registerGameLayer = [] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneLevel001);
            RegisterDemoLevel(kSceneLevel001);
        };
        if (!m_host.Start())
            return;
        // The loop ends on the pass that makes the level current, or gives up after 200. Joining
        // the texture worker after each pass keeps the number of passes needed from depending on
        // how fast that thread runs.
        for (int pass = 0; pass < 200 && !Level(); ++pass) {
            m_host.Pass();
            GlobalTextureManager().JoinWorker();
        }
        if (DemoLevelScene* level = Level()) {
            // Collected items and a set event value give the save some changed state to write,
            // beyond what a freshly started level holds.
            for (const char16_t* id : {u"obj_vase", u"obj_book", u"obj_clock"})
                level->FindItem(id, -1, false)->state = CScreenItem::kStateCollected;
            level->GetEventStore().SetEventValue(u"chest_open", 1);
        }
    }

    // Null until the host has started, the current scene id is the level's and the scene really is
    // a DemoLevelScene. The pointer is borrowed from the running game, so it must not outlive this
    // object.
    DemoLevelScene* Level() {
        if (!m_host.IsStarted() || m_host.Game().GetCurrentSceneId() != kSceneLevel001)
            return nullptr;
        return dynamic_cast<DemoLevelScene*>(m_host.Game().GetCurrentScene());
    }
    std::filesystem::path SaveFile() const { return m_host.UserFolder(kDemoTitle) / "profile1.xml"; }

    // A level built as the game object builds one to restore (message 20, then Init).
    std::unique_ptr<DemoLevelScene> BuildAnew() {
        // The message goes before Init so that the level already knows a save will follow while it
        // builds. The caller owns the result, which never becomes the game's current scene; a
        // failed Init gives null.
        auto level = std::make_unique<DemoLevelScene>();
        level->OnMessage(kMsgApplySaveFollows, 1);
        if (!level->Init())
            return nullptr;
        return level;
    }

private:
    testsupport::GameHost m_host;
};

void SaveDemoLevel(benchmark::State& state) {
    DemoLevelGame game;
    DemoLevelScene* level = game.Level();
    if (!level) {
        state.SkipWithError("the demo level did not start");
        return;
    }
    std::vector<double> times;
    // The same level is saved over and over, and the clock pair encloses SaveGame alone. A failed
    // save ends the run before its time joins the samples.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = level->SaveGame(nullptr, 0);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        if (!saved) {
            state.SkipWithError("the save was not written");
            return;
        }
        times.push_back(elapsed.count());
    }
    bench::ReportMedian(state, times);
}
BENCHMARK(SaveDemoLevel)->Unit(benchmark::kMillisecond)->Iterations(50);

void LoadDemoLevelSave(benchmark::State& state) {
    DemoLevelGame game;
    DemoLevelScene* level = game.Level();
    // This save writes the file that is read back below, so it has to come before the parse.
    if (!level || !level->SaveGame(nullptr, 0)) {
        state.SkipWithError("the demo level did not start or save");
        return;
    }
    TiXmlDocument document;
    // Parsed once, ahead of the loop: the samples leave out reading and parsing, and one document
    // serves all 20 loads.
    if (!ParseXmlText(document, testsupport::ReadFileText(game.SaveFile()), "profile1.xml", TIXML_DEFAULT_ENCODING)) {
        state.SkipWithError("the save does not parse");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        // Each load gets a level of its own, so no sample starts from state an earlier load
        // restored.
        std::unique_ptr<DemoLevelScene> fresh = game.BuildAnew();
        state.ResumeTiming();
        if (!fresh) {
            state.SkipWithError("the level could not be built anew");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        fresh->LoadGame(&document);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count());
        // Tearing the level down is kept out of the benchmark's own timing, as building it was.
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    bench::ReportMedian(state, times);
}
BENCHMARK(LoadDemoLevelSave)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
