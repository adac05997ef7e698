// The level aspects end to end: the real game object, booted in-process and headless on the
// generated demo game folder, builds the aspect host as level 2 behind the front-end stand-ins,
// and an input script clicks through the demo level's dialogue. Captured frames are compared
// exactly with golden PNGs (tests/fixtures/golden/e2e_aspects_*.png).
#include "tests/e2e/AspectHostRun.h"
#include "engine/core/GameCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

TEST(AspectHostRun, ClicksPageThroughTheDemoDialogue) {
    GameHost host;
    ASSERT_TRUE(aspectrun::StartOnDemo(host, [] {
        testsupport::RegisterAspectHost(kSceneLevel001, [](AspectHostScene& level) {
            level.SetDialogMode(0, true);
            level.StartDialog(u"demo_pages", false);
        });
    }));

    const GameHost::ScriptRun run = aspectrun::RunToItsEnd(host, "aspects_dialogue.txt");

    const AspectHostScene* level = aspectrun::CurrentLevel(host);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsDialogRunning());
    EXPECT_TRUE(level->IsInteractive());
    std::vector<std::string> dialogue;
    for (const std::string& line : aspectrun::LogLines(*level, {"dialog"}))
        dialogue.push_back(line.substr(0, line.find(' ', 7)));
    EXPECT_EQ(dialogue, (std::vector<std::string>{"dialog start", "dialog end"}));

    aspectrun::ExpectGoldenCaptures(run, {"e2e_aspects_dialogue_first_page", "e2e_aspects_dialogue_guide",
                                          "e2e_aspects_dialogue_stranger", "e2e_aspects_dialogue_ended"});
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
