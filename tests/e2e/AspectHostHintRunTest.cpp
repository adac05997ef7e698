// The find list, the inventory and the word hint end to end: the real game object, booted
// in-process and headless on the generated demo game folder, builds the aspect host as level 2
// behind the front-end stand-ins with the level's items, and an input script asks for a hint,
// chooses a find-list entry, and takes an inventory item into the hand and puts it back.
// Captured frames are compared exactly with golden PNGs
// (tests/fixtures/golden/e2e_aspects_hint_*.png).
#include "engine/core/GameCodes.h"
#include "tests/e2e/AspectHostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

TEST(AspectHostHintRun, HintChoiceOnAnEntryThenPickAndDropAnItem) {
    GameHost host;
    ASSERT_TRUE(aspectrun::StartOnDemo(host, [] {
        testsupport::RegisterAspectHost(kSceneLevel001, [](AspectHostScene& level) { level.findHintAnswer = 2; });
    }));

    const GameHost::ScriptRun run = aspectrun::RunToItsEnd(host, "aspects_hint.txt");

    const AspectHostScene* level = aspectrun::CurrentLevel(host);
    ASSERT_NE(level, nullptr);
    std::vector<std::string> hints;
    for (const std::string& line : aspectrun::LogLines(*level, {"find ", "picked"}))
        hints.push_back(line.starts_with("find hint") ? "find hint" : line);
    EXPECT_EQ(hints, (std::vector<std::string>{"find hint", "find entry chosen demo_lamp", "picked demo_map"}));
    EXPECT_EQ(level->GetHeldItem(), nullptr);
    EXPECT_TRUE(level->IsWordHintCharging());
    EXPECT_TRUE(level->IsInventoryOpen());

    aspectrun::ExpectGoldenCaptures(run, {"e2e_aspects_hint_list", "e2e_aspects_hint_choice", "e2e_aspects_hint_orbit",
                                          "e2e_aspects_hint_held", "e2e_aspects_hint_dropped"});
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
