// The bar end to end, started directly: the real game object, booted in-process and headless on
// the generated demo game folder, is asked for scene 2 through command 17 by a logos stand-in;
// the bar loads behind the loading screen, plays its start comics, which run out by
// themselves, and then the barman's first line with the beer-cup collection waiting behind it.
// Nothing is written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/levels/level01/Level001Scene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;

TEST(BarRun, TheBarStartsWithItsComicsAndTheFirstLine) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile("Vorrel Demo", "fullscreen=\"0\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterLogosStandIn(kSceneLevel001);
    };

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(host.Start());
    std::vector<int> scenes;
    for (int pass = 0; pass < 200 && host.Game().GetCurrentSceneId() != kSceneLevel001; ++pass) {
        host.Pass();
        GlobalTextureManager().JoinWorker();
        const int id = host.Game().GetCurrentSceneId();
        if (scenes.empty() || scenes.back() != id)
            scenes.push_back(id);
    }
    EXPECT_EQ(scenes, (std::vector<int>{kSceneLogos, kSceneLoading, kSceneLevel001}));
    auto* bar = dynamic_cast<Level001Scene*>(host.Game().GetCurrentScene());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsIntroSuppressed());
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewStartComics);
    EXPECT_TRUE(bar->IsComicsPlaying());
    EXPECT_FALSE(bar->IsInteractive());

    // The comics runs out; the first line starts the collection.
    for (int pass = 0; pass < 2000 && bar->GetViewState() == Level001Scene::kViewStartComics; ++pass)
        host.Pass();
    EXPECT_EQ(bar->GetViewState(), Level001Scene::kViewHall);
    // The hall comes out of the black.
    for (int pass = 0; pass < 200 && !bar->IsInteractive(); ++pass)
        host.Pass();
    EXPECT_TRUE(bar->IsInteractive());
    EXPECT_TRUE(bar->IsDialogRunning());
    EXPECT_EQ(bar->GetEventStore().GetEventValue(u"collect_cups_state"), 1);
    EXPECT_EQ(bar->GetEventStore().GetEventValue(u"beer_cups_state"), 1);
    host.Pass(20);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
