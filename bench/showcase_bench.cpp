// One frame of the game with the engine showcase current, headless on the software renderer:
// the frame loop's pass (the scene's update, its drawing and the present) on the demo content.
// Reports the median frame as "median_ms"; the target is at most 8 ms.
#include "engine/core/EntryPoint.h"
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/GameTitle.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/DataPack.h"
#include "engine/data/TextTable.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "tests/e2e/ShowcaseScene.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kFrameMs = 1000.0 / 60.0;

// The entry function's start-up, on the demo game folder with the showcase as the first scene,
// in a window of the logical size on a hand-driven clock.
class ShowcaseGame {
public:
    ShowcaseGame() : m_xdg("XDG_DATA_HOME", m_home.Path().string()) {
        platform::clock::UseManualClock(1'000'000);
        platform::gfx::SetHeadlessDisplay(1280, 1024);
        m_oldGameFolder = platform::files::GameFolder();
        platform::files::SetGameFolder(VORREL_DEMO_GAME);
        m_home.WriteFile("Vorrel/Vorrel Demo/profiles.xml",
                         "<object><object_params><param name=\"current_profile\" value=\"A\" />"
                         "<param name=\"profile\" value=\"A\" param=\"profile1.xml\"><settings fullscreen=\"0\" "
                         "special_cursor=\"1\" /></param></object_params></object>");
        SceneRegistry::Instance().Register(kSceneLogos, [](const SceneBuildContext& context) {
            return std::unique_ptr<EAbstractScene>(std::make_unique<ShowcaseScene>(context.game));
        });
        const auto pack = platform::files::FindLooseFile("data/data_eng.pak");
        if (!pack || !GlobalDataPack().Open(*pack))
            return;
        ETextTable::Instance().Load(u"rus", u"common_texts.xml");
        SetGameTitle(ETextTable::Instance().GetText(u"id_dlg_text_interface_init_params_00165"));
        if (!platform::Init(platform::BackendKind::Headless))
            return;
        m_game = std::make_unique<EGame>();
        if (!InitApplication(*m_game))
            return;
        for (int pass = 0; pass < 10 && !Ready(); ++pass)
            Frame();
    }

    ~ShowcaseGame() {
        ShutdownApplication(m_game);
        platform::Shutdown();
        SceneRegistry::Instance().Unregister(kSceneLogos);
        ETextTable::Instance().Clear();
        SetGameTitle(u"");
        platform::files::SetGameFolder(m_oldGameFolder);
        platform::clock::UseRealClock();
    }

    ShowcaseGame(const ShowcaseGame&) = delete;
    ShowcaseGame& operator=(const ShowcaseGame&) = delete;

    bool Ready() const {
        const auto* scene = m_game ? dynamic_cast<const ShowcaseScene*>(m_game->GetCurrentScene()) : nullptr;
        return scene && scene->GetSkippedCount() == 0 && scene->GetEntryCount() > 0;
    }

    void Frame() {
        platform::clock::AdvanceMilliseconds(kFrameMs);
        RunFramePass(*m_game);
    }

private:
    testsupport::TempDir m_home;
    testsupport::ScopedEnv m_xdg;
    fs::path m_oldGameFolder;
    std::unique_ptr<EGame> m_game;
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
    if (frames.empty())
        return;
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
}
BENCHMARK(ShowcaseFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
