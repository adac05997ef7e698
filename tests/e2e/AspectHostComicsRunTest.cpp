// The comics player end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 behind the front-end stand-ins;
// the host plays the demo level's classic comics when it becomes current, and input scripts
// click it to its end or skip it. Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_comics_*.png).
#include "engine/core/GameCodes.h"
#include "tests/e2e/AspectHostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

struct ComicsRun {
    const char* script;
    std::vector<const char*> captures;
};

class AspectHostComicsRun : public ::testing::TestWithParam<ComicsRun> {};

TEST_P(AspectHostComicsRun, PlaysTheDemoComicsToItsEnd) {
    GameHost host;
    ASSERT_TRUE(aspectrun::StartOnDemo(host, [] {
        testsupport::RegisterAspectHost(kSceneLevel001,
                                        [](AspectHostScene& level) { level.PlayComicsByValue(u"demo_comics"); });
    }));

    const GameHost::ScriptRun run = aspectrun::RunToItsEnd(host, GetParam().script);

    const AspectHostScene* level = aspectrun::CurrentLevel(host);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsComicsMode());
    EXPECT_FALSE(level->IsComicsPlaying());
    EXPECT_EQ(aspectrun::LogLines(*level, {"comics"}),
              (std::vector<std::string>{"comics start demo_comics", "comics end"}));

    aspectrun::ExpectGoldenCaptures(run, GetParam().captures);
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
