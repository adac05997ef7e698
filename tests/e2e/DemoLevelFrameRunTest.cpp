// The demo level's frame end to end: the real game object builds it from the demo game and runs
// it on a hand clock. The study once the level is current; a faded change to the yard (asked by
// the test, as a level script would) half way into the black, the yard once the overlay has
// gone, and its entry dialogue half a second after the yard was first updated. Nothing is
// written to stderr on the way.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/graphics/TextureManager.h"
#include "game/GameLayer.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/game/support/FrontEndStandIns.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/DemoGame.h"
#include "tests/support/Drawing.h"
#include "tests/support/GameHost.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GameHost;

// The demo level, noting when the yard gets its turns.
class FrameDemoLevel : public DemoLevelScene {
public:
    void OnScreenEntered(const std::u16string* id) override {
        if (id && *id == u"id_yard")
            yardEntered = GetLastUpdate();
        DemoLevelScene::OnScreenEntered(id);
    }
    void OnScreenShown(const std::u16string* id) override {
        if (id && *id == u"id_yard")
            yardShown = GetLastUpdate();
        DemoLevelScene::OnScreenShown(id);
    }
    void OnDialogStart(const std::u16string& id) override {
        dialogues.push_back(std::string(id.begin(), id.end()));
        dialogueStart = GetLastUpdate();
        DemoLevelScene::OnDialogStart(id);
    }

    int yardEntered = -1;
    int yardShown = -1;
    int dialogueStart = -1;
    std::vector<std::string> dialogues;
};

TEST(DemoLevelFrameRun, TheRoomAFadeToTheYardAndItsEntryDialogue) {
    GameHost host;
    ASSERT_TRUE(testsupport::PrepareDemoLevelStart(
        host, kSceneLevel001, std::nullopt,
        [] {
            SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
                return std::unique_ptr<EAbstractScene>(std::make_unique<FrameDemoLevel>());
            });
        },
        testsupport::kRunSettingsSystemCursor));

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(host.Start());
    host.PassToSceneNotingScenes(kSceneLevel001);
    auto* level = dynamic_cast<FrameDemoLevel*>(host.Game().GetCurrentScene());
    ASSERT_NE(level, nullptr);
    // The pointer rests on the bare floor, away from anything it would light up.
    platform::events::Event move;
    move.type = platform::events::EventType::MouseMove;
    move.x = 500;
    move.y = 470;
    host.PushEvent(move);
    host.Pass(9);
    const platform::gfx::PixelBuffer room = testsupport::CheckedPassFrame(host);

    ASSERT_TRUE(level->GoToScreen(u"id_yard", 500, nullptr, false, false));
    const int asked = level->GetLastUpdate();
    // T1 ends on the next update; T2 runs 500 ms: half way in, the overlay is half dark.
    host.Pass(15);
    const platform::gfx::PixelBuffer midFade = testsupport::CheckedPassFrame(host);
    const int overlay = level->GetAniObject(level->GetBlackOverlay())->GetAlpha();
    EXPECT_EQ(*level->GetCurrentScreenId(), u"id_room");
    // The yard as the overlay leaves it, then its entry dialogue half a second later.
    testsupport::SetGameDrawing(host.Game(), platform::gfx::HeadlessDrawing::Checked);
    for (int pass = 0; pass < 60 && level->yardShown == -1; ++pass)
        host.Pass();
    const platform::gfx::PixelBuffer yard = host.Frame();
    testsupport::SetGameDrawing(host.Game(), platform::gfx::HeadlessDrawing::Deferred);
    ASSERT_EQ(*level->GetCurrentScreenId(), u"id_yard");
    host.Pass(24);
    const platform::gfx::PixelBuffer dialogue = testsupport::CheckedPassFrame(host);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "");

    EXPECT_GT(overlay, 100) << overlay;
    EXPECT_LT(overlay, 180);
    EXPECT_GT(level->yardEntered, asked + 500);
    EXPECT_LE(level->yardEntered, asked + 540);
    EXPECT_GE(level->yardShown, level->yardEntered + 500);
    EXPECT_LE(level->yardShown, level->yardEntered + 520);
    ASSERT_EQ(level->dialogues, (std::vector<std::string>{"demo01_yard_entry"}));
    EXPECT_GT(level->dialogueStart, level->yardEntered + 500);
    EXPECT_LE(level->dialogueStart, level->yardEntered + 540);
    EXPECT_TRUE(level->IsDialogRunning());

    testsupport::ExpectMatchesGolden(room, "e2e_demo_level_room");
    testsupport::ExpectMatchesGolden(midFade, "e2e_demo_level_mid_fade");
    testsupport::ExpectMatchesGolden(yard, "e2e_demo_level_yard");
    testsupport::ExpectMatchesGolden(dialogue, "e2e_demo_level_yard_dialogue");
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
