// A player folder whose "profiles.xml" holds many records: the real game object, headless on the
// demo content, from its start to the main menu (the logos asking for it at once). The list is
// read at the start; with 200,000 records the menu must come within a few seconds. Every
// thousandth record names the save file of the one before, which the reading refuses (with a
// warning) and gives a fresh file, so that path is timed too.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "platform/Files.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr const char* kDemoTitle = "Vorrel Demo";

std::string ProfilesFile(int records) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<object>\n<object_params>\n"
                       "<param name=\"current_profile\" value=\"Player 1\" param=\"\" />\n";
    for (int i = 1; i <= records; ++i) {
        const int file = i % 1000 == 0 ? i - 1 : i;
        text += "<param name=\"profile\" value=\"Player " + std::to_string(i) + "\" param=\"profile" +
                std::to_string(file) +
                ".xml\"><settings music_volume=\"15\" sound_volume=\"60\" sfx_volume=\"40\" fullscreen=\"0\" "
                "special_cursor=\"0\" widescreen=\"0\" member_wide_for_fullscreen=\"0\" /></param>\n";
    }
    return text + "</object_params>\n</object>\n";
}

void ManyProfilesToTheMainMenu(benchmark::State& state) {
    const std::string profiles = ProfilesFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        testsupport::GameHost host;
        host.UseGameFolder(testsupport::BuiltDemoGame());
        host.Options().registerGameLayer = [] {
            game::RegisterGameLayer();
            testsupport::RegisterLogosStandIn(kSceneMainMenu);
        };
        const auto folder = host.UserFolder(kDemoTitle);
        if (!platform::files::CreateFolderPath(folder) ||
            !platform::files::WriteFileAtomically(folder / "profiles.xml", profiles.data(), profiles.size())) {
            state.SkipWithError("cannot write the profile list");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!host.Start() || !host.PassUntilScene(kSceneMainMenu, 200)) {
            state.SkipWithError("the main menu did not come");
            return;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (host.Game().GetProfiles().GetCount() != state.range(0)) {
            state.SkipWithError("the list did not hold every record");
            return;
        }
    }
}
BENCHMARK(ManyProfilesToTheMainMenu)
    ->Arg(1)
    ->Arg(10'000)
    ->Arg(200'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
