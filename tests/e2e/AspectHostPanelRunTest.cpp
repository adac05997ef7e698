// The bottom panel end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 behind the front-end
// stand-ins, and an input script opens and closes the inventory paper and lights the diary
// button. Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_aspects_panel_*.png).
#include "engine/core/GameCodes.h"
#include "tests/e2e/AspectHostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

TEST(AspectHostPanelRun, ClicksOpenAndCloseThePaperAndTheDiaryButtonLights) {
    GameHost host;
    ASSERT_TRUE(aspectrun::StartOnDemo(host, [] { testsupport::RegisterAspectHost(kSceneLevel001); }));

    const GameHost::ScriptRun run = aspectrun::RunToItsEnd(host, "aspects_panel.txt");

    const AspectHostScene* level = aspectrun::CurrentLevel(host);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsInventoryOpen());
    EXPECT_EQ(aspectrun::LogLines(*level, {"panel", "inventory", "slide", "diary"}),
              (std::vector<std::string>{"panel button", "inventory button", "slide end 1", "panel button",
                                        "inventory button", "slide end 0"}));

    aspectrun::ExpectGoldenCaptures(run, {"e2e_aspects_panel_rest", "e2e_aspects_panel_open",
                                          "e2e_aspects_panel_closed", "e2e_aspects_panel_diary_lit"});
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
