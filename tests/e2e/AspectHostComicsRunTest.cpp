// The comics player end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 behind the front-end stand-ins;
// the host plays the demo level's classic comics when it becomes current, and input scripts
// click it to its end or skip it. Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_comics_*.png).
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "tests/game/support/AspectHostScene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/support/DemoGame.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::GameHost;
using Outcome = inputscript::ScriptRunner::Outcome;

const fs::path kScripts = VORREL_E2E_SCRIPTS;
constexpr const char* kDemoTitle = "Vorrel Demo";

struct ComicsRun {
    const char* script;
    std::vector<const char*> captures;
};

// The comics lines of the host's log.
std::vector<std::string> ComicsLog(const AspectHostScene& level) {
    std::vector<std::string> lines;
    for (const std::string& line : level.log) {
        if (line.starts_with("comics"))
            lines.push_back(line);
    }
    return lines;
}

class AspectHostComicsRun : public ::testing::TestWithParam<ComicsRun> {};

TEST_P(AspectHostComicsRun, PlaysTheDemoComicsToItsEnd) {
    GameHost host;
    const fs::path demo = testsupport::BuiltDemoGame();
    ASSERT_TRUE(fs::exists(demo / "data" / "data_eng.pak")) << "the demo game folder is not generated";
    host.UseGameFolder(demo);
    host.WriteProfile(kDemoTitle, "fullscreen=\"0\" special_cursor=\"1\"");
    host.Options().registerGameLayer = [] {
        game::RegisterGameLayer();
        testsupport::RegisterFrontEndStandIns(kSceneLevel001);
        testsupport::RegisterAspectHost(kSceneLevel001,
                                        [](AspectHostScene& level) { level.PlayComicsByValue(u"demo_comics"); });
    };
    ASSERT_TRUE(host.Start());

    const GameHost::ScriptRun run = host.RunScriptFile(kScripts / GetParam().script);
    EXPECT_EQ(run.result.outcome, Outcome::ScriptEnded);
    EXPECT_EQ(run.status, 0);

    const auto* level = dynamic_cast<const AspectHostScene*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsComicsMode());
    EXPECT_FALSE(level->IsComicsPlaying());
    EXPECT_EQ(ComicsLog(*level), (std::vector<std::string>{"comics start demo_comics", "comics end"}));

    EXPECT_EQ(run.captures.size(), GetParam().captures.size());
    for (const char* name : GetParam().captures) {
        const auto found = run.captures.find(name);
        ASSERT_NE(found, run.captures.end()) << name;
        testsupport::ExpectMatchesGolden(found->second, name);
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AspectHostComicsRun,
    ::testing::Values(ComicsRun{"aspects_comics.txt",
                                {"e2e_comics_first_picture", "e2e_comics_page_with_portrait", "e2e_comics_short_page",
                                 "e2e_comics_picture_without_text", "e2e_comics_key_frame", "e2e_comics_last_page",
                                 "e2e_comics_last_picture", "e2e_comics_ended"}},
                      ComicsRun{"aspects_comics_skip.txt", {"e2e_comics_skipped"}}),
    [](const ::testing::TestParamInfo<ComicsRun>& info) { return info.index == 0 ? "ClickedThrough" : "Skipped"; });

} // namespace
