// The developer location grid: its scheme, its buttons and captions, what a click asks of the
// game object, and what it does without its scheme or its font.
#include "game/story/CheatLocationScene.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/scene/Button.h"
#include "tests/game/story/StoryTestEnv.h"
#include "tests/game/story/TitlesTestEnv.h"
#include "tests/support/GoldenImage.h"

namespace titlestest {
namespace {

using CheatLocationSceneTest = TitlesTest;

// Spot checks on the demo scheme's entries, several of which the click test below relies on: entry
// 0 with its parameter 7, and entry 5 with its scene id of -1.
TEST_F(CheatLocationSceneTest, TheSchemeBuildsACaptionedButtonPerLocation) {
    CheatLocationScene scene;
    ASSERT_TRUE(scene.Init());
    const auto& locations = scene.GetLocations();
    ASSERT_EQ(locations.size(), 17u);
    EXPECT_EQ(locations[0].caption, u"Aspect level, start 7");
    EXPECT_EQ(locations[0].sceneId, 2);
    EXPECT_EQ(locations[0].parameter, 7);
    EXPECT_EQ(locations[0].x, 40);
    EXPECT_EQ(locations[0].y, 40);
    EXPECT_EQ(locations[0].width, 300);
    EXPECT_EQ(locations[0].height, 45);
    EXPECT_EQ(locations[5].sceneId, -1);
    // The temple's developer start.
    EXPECT_EQ(locations[13].sceneId, 16);
    EXPECT_EQ(locations[13].parameter, 666);
    for (const CheatLocation& location : locations) {
        // A location stores only a handle to its button, which the scene resolves. The button's
        // scale carries the width and height themselves, not a ratio, so 300 by 45 is expected as
        // it stands.
        const EAniObject* button = scene.GetAniObject(location.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetPosition().x, static_cast<float>(location.x));
        EXPECT_EQ(button->GetScale().x, static_cast<float>(location.width));
        EXPECT_EQ(button->GetScale().y, static_cast<float>(location.height));
    }
    // One object per location in both lists means the captions add no objects of their own.
    EXPECT_EQ(scene.GetDrawList().size(), 17u);
    EXPECT_EQ(scene.GetUpdateList().size(), 17u);
    EXPECT_EQ(scene.GetCaptionFont().GetColor(), 0xFF000000u);
}

TEST_F(CheatLocationSceneTest, LocationParamsReadMissingNumbersAsZero) {
    struct ParamCase {
        const char* param;
        int scene, parameter, x, y, width, height;
    };
    // The numbers come in the order scene, parameter, x, y, width, height, and their prefixes
    // choose the base: 0x0c reads as 12 and 010 as octal 8. Reading stops at the first word that
    // is not a number, so in "5 nine 1 1 1 1" the ones after "nine" are lost too and stay zero.
    for (const ParamCase& c : {ParamCase{"3 4 5 6 7 8", 3, 4, 5, 6, 7, 8}, ParamCase{"12 -1", 12, -1, 0, 0, 0, 0},
                               ParamCase{"0x0c 010 1 2 3 x", 12, 8, 1, 2, 3, 0}, ParamCase{"", 0, 0, 0, 0, 0, 0},
                               ParamCase{"5 nine 1 1 1 1", 5, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.param);
        CheatLocationScene scene;
        scene.OnParam("add_location", "Somewhere", c.param);
        // An entry under another name must add no location, which the size check below proves.
        scene.OnParam("something_else", "Ignored", "1 2 3 4 5 6");
        ASSERT_EQ(scene.GetLocations().size(), 1u);
        const CheatLocation& location = scene.GetLocations()[0];
        EXPECT_EQ(location.sceneId, c.scene);
        EXPECT_EQ(location.parameter, c.parameter);
        EXPECT_EQ(location.x, c.x);
        EXPECT_EQ(location.y, c.y);
        EXPECT_EQ(location.width, c.width);
        EXPECT_EQ(location.height, c.height);
        EXPECT_EQ(location.caption, u"Somewhere");
    }
}

// Hovers and presses a location's button, then updates until the grid has read the click.
void ClickLocation(CheatLocationScene& scene, const CheatLocation& location, std::uint32_t& now) {
    // The centre of the button, in whole pixels: entry 0 at 40, 40 with a size of 300 by 45 is
    // pressed at 190, 62.
    const int x = location.x + location.width / 2;
    const int y = location.y + location.height / 2;
    GlobalInputState().OnMouseMove(x, y);
    scene.OnMouseMove(x, y, 0);
    EXPECT_EQ(scene.OnLButtonDown(x, y, 1), -1);
    // Thirty updates of 20 ms give the click 600 ms to take effect. The clock is the caller's, so
    // time keeps running forward over successive clicks: 1000, 1600, 2200.
    for (int i = 0; i < 30; ++i) {
        now += 20;
        scene.Update(now);
    }
}

TEST_F(CheatLocationSceneTest, AClickSetsTheParameterBeforeAskingForTheScene) {
    CheatLocationScene scene;
    ASSERT_TRUE(scene.Init());
    std::uint32_t now = 1000;
    scene.Update(now);
    // The normal cursor on every update.
    EXPECT_EQ(m_game->commands.back(), (std::pair<int, int>{kCmdSetCursorKind, 0}));
    // Drops what the first update recorded, so that the lists compared below come from the clicks
    // alone.
    m_game->TakeCommands();
    ClickLocation(scene, scene.GetLocations()[0], now);
    // Comparing whole lists checks the order as well as the absence of further commands.
    EXPECT_EQ(m_game->TakeCommands(),
              (std::vector<std::pair<int, int>>{{kCmdSetSceneParameter, 7}, {kCmdGoToScene, kSceneLevel001}}));
    // A parameter of 0 is sent like any other, so the 7 of the previous click does not stay set.
    ClickLocation(scene, scene.GetLocations()[2], now);
    EXPECT_EQ(m_game->TakeCommands(),
              (std::vector<std::pair<int, int>>{{kCmdSetSceneParameter, 0}, {kCmdGoToScene, kSceneLevel00Comics}}));
    // A location that leads nowhere shows its button and does nothing.
    ClickLocation(scene, scene.GetLocations()[5], now);
    EXPECT_TRUE(m_game->TakeCommands().empty());
}

TEST_F(CheatLocationSceneTest, WithoutItsSchemeOrItsFontTheGridFails) {
    OpenDemoPackWith({}, {u"data\\scr_eng\\cheat_location_scheme.xml"});
    {
        // The inner scope ends this scene before the pack is replaced for the second case.
        CheatLocationScene scene;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(scene.Init());
        const auto warnings = storytest::WarningLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("cheat_location_scheme.xml"), std::string::npos);
        EXPECT_TRUE(scene.GetLocations().empty());
    }
    // Only the font is missing now and the scheme is back, so Init gets past the buttons before it
    // fails.
    OpenDemoPackWith({}, {u"data\\fonts\\verdana_bold_15.xml"});
    CheatLocationScene scene;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene.Init());
    EXPECT_EQ(storytest::WarningLines(testing::internal::GetCapturedStderr()).size(), 1u);
    // The buttons were built all the same.
    EXPECT_EQ(scene.GetLocations().size(), 17u);
    EXPECT_NE(scene.GetAniObject(scene.GetLocations()[0].button), nullptr);
}

TEST_F(CheatLocationSceneTest, GoldenFrameOfTheGrid) {
    CheatLocationScene scene;
    ASSERT_TRUE(scene.Init());
    // The pointer over the first button lights it.
    GlobalInputState().OnMouseMove(100, 60);
    // The point lies inside entry 0, which spans 40 to 340 across and 40 to 85 down. The move
    // comes before the single update, so the rendered frame already shows the lit button.
    scene.OnMouseMove(100, 60, 0);
    scene.Update(1000);
    testsupport::ExpectMatchesGolden(Frame([&](const SpriteHolder& holder) { scene.Render(holder); }),
                                     "cheat_location_grid");
}

} // namespace
} // namespace titlestest
