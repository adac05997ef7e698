// A player's name in Cyrillic, end to end: typed on the new-profile screen of a first run, saved,
// and shown by the main menu in its big font, every letter of it.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "game/frontend/MainMenuScene.h"
#include "tests/e2e/RunFolders.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

// The main screen's name: centred on x 747 from y 300 in the demo's big font, 24 pixels a letter
// (demo/frontend/data/scr_eng/mainmenu_init_params.xml), white on the dark panel.
constexpr int kNameCentreX = 747;
constexpr int kNameTop = 280;
constexpr int kNameBottom = 345;
constexpr int kLetterAdvance = 24;

bool IsBright(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200;
}

TEST(FrontendNameRun, ACyrillicNameTypedOnTheFirstRunShowsEveryLetterOnTheMainMenu) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoGame(host));
    ASSERT_TRUE(host.Start());
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [](std::int64_t) { GlobalTextureManager().JoinWorker(); };
    ASSERT_EQ(host.RunScriptFile(e2e::kScripts / "startup_quick.txt", hooks).result.outcome, Outcome::ScriptEnded);
    ASSERT_EQ(GetGame()->GetCurrentSceneId(), kSceneMainMenu);

    // Six letters, one of them the dotted one that lies outside the others' range.
    const std::string name = "Жёлудь";
    const GameHost::ScriptRun run =
        host.RunScript("wait 1000\ntype " + name + "\nclick 747 540\nwait 600\ncapture main\n", hooks);
    ASSERT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(host.Shutdown(), 0);
    EXPECT_NE(
        testsupport::ReadFileText(host.UserFolder(e2e::kDemoTitle) / "profiles.xml").find("value=\"" + name + "\""),
        std::string::npos);

    ASSERT_EQ(run.captures.count("main"), 1u);
    const platform::gfx::PixelBuffer& frame = run.captures.at("main");
    constexpr int kLetters = 6;
    const int left = kNameCentreX - kLetters * kLetterAdvance / 2;
    for (int letter = 0; letter < kLetters; ++letter) {
        int bright = 0;
        for (int y = kNameTop; y < kNameBottom; ++y)
            for (int x = left + letter * kLetterAdvance; x < left + (letter + 1) * kLetterAdvance; ++x)
                bright += IsBright(frame.At(x, y)) ? 1 : 0;
        // A glyph at four times its size sets well over a hundred pixels; a missing one none.
        EXPECT_GT(bright, 100) << "letter " << letter;
    }
}

// A player typing fast: the name typed and Create pressed the moment the new-profile screen is
// there, with no pause between the start-up, the typing and the press. The frame loop takes one
// event a pass, so the burst reaches the screen over the next passes, in order, and the profile
// is saved under the typed name.
TEST(FrontendNameRun, ANameTypedAndCreatedInOneBurstIsSaved) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoGame(host));
    ASSERT_TRUE(host.Start());
    GameHost::ScriptHooks hooks;
    hooks.afterPass = [](std::int64_t) { GlobalTextureManager().JoinWorker(); };
    const std::string script =
        testsupport::ReadFileText(e2e::kScripts / "startup_quick.txt") + "type Ann\nclick 747 540\nwait 600\n";
    ASSERT_EQ(host.RunScript(script, hooks).result.outcome, Outcome::ScriptEnded);
    auto* menu = dynamic_cast<CMainMenuScene*>(GetGame()->GetCurrentScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMainScreen);
    EXPECT_EQ(host.Shutdown(), 0);
    EXPECT_NE(testsupport::ReadFileText(host.UserFolder(e2e::kDemoTitle) / "profiles.xml")
                  .find("name=\"profile\" value=\"Ann\" param=\"profile1.xml\""),
              std::string::npos);
}

} // namespace
