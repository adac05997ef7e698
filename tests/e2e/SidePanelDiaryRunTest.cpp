// The minigame strip's diary button over every puzzle that shows the strip, on the real game from
// the logos: the diary it opens is drawn alone (the player sees it, and its close button is in
// the frame), Escape leaves it open, and its close button brings the puzzle back with the strip's
// buttons drawn again. The sheriff's ring lock kept drawing itself over an open diary, whose
// buttons then took every press unseen.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/scene/Button.h"
#include "game/interface/MinigameHelpScene.h"
#include "game/scene/GameScene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/Walker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using testsupport::GameHost;

// Whether the button is shown and was in the last frame the level drew.
bool ButtonInTheFrame(GameScene& level, int handle) {
    const auto* button = dynamic_cast<const EButton*>(level.GetAniObject(handle));
    return button && button->IsVisible() && button->IsDrawn();
}

// A press on the button's middle, the pointer moved there first as a player's is.
bool PressButton(walk::Walker& walker, GameScene& level, int handle) {
    const std::optional<testsupport::ScreenPoint> centre = testsupport::LiveButtonCentre(level, handle);
    if (!centre)
        return walker.Fail("no place to press the button " + std::to_string(handle));
    const std::string at = walk::At(centre->x, centre->y);
    return walker.Run("move " + at + "\nwait 60\nclick " + at + "\nwait 100\n");
}

TEST(SidePanelDiaryRun, TheStripsDiaryShowsOverEveryPuzzleAndClosesByItsButton) {
    const struct {
        int scene;
        int value;
        const char* what;
    } starts[] = {
        {kSceneLevel002, 2, "the lock room's door lock"},       {kSceneLevel003, 2, "the bank's safe"},
        {kSceneLevel005Sheriff, 3, "the sheriff's ring lock"},  {kSceneLevel006Railroad, 1, "the rail puzzle"},
        {kSceneLevel07Hut, 2, "the hut's ring lock"},           {kSceneLevel09Mine, 2, "the mine's gears"},
        {kSceneLevel10Temple, 2, "the temple's blue minigame"}, {kSceneLevel10Temple, 3, "the green minigame"},
        {kSceneLevel10Temple, 4, "the red minigame"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        GameHost host;
        auto next = std::make_shared<testsupport::LevelStandInRecord>();
        ASSERT_TRUE(testsupport::StartLevelRun(host, start.scene, start.value, kSceneMainMenu, next));
        walk::Walker walker(host);
        GameScene* level = nullptr;
        const auto strip = [&]() -> EMinigameHelpScene& { return *level; };
        // The strip at rest with its diary button drawn and answering.
        ASSERT_TRUE(walker.Run("when scene " + std::to_string(start.scene) + "\n") &&
                    walker.PassUntil(
                        [&] {
                            level = walker.Scene();
                            if (!level || !strip().IsFullyShown() || level->IsInGameMenuOpen())
                                return false;
                            const int diary = strip().GetDiaryButton();
                            const auto* button = dynamic_cast<const EButton*>(level->GetAniObject(diary));
                            return button && button->IsEnabled() && ButtonInTheFrame(*level, diary);
                        },
                        "the strip's diary button", 6000))
            << walker.Failure();

        ASSERT_TRUE(PressButton(walker, *level, strip().GetDiaryButton())) << walker.Failure();
        ASSERT_TRUE(walker.PassUntil([&] { return level->DnevnikScene::IsDiaryOpen(); }, "the diary open", 100))
            << walker.Failure();
        walker.Pass();
        // The diary is what the frame shows: its close button drawn, the strip's buttons not.
        EXPECT_TRUE(ButtonInTheFrame(*level, level->GetDiaryCloseButton()));
        EXPECT_FALSE(ButtonInTheFrame(*level, strip().GetMainMenuButton()));
        // Escape does nothing while the diary is open; its close button closes it.
        ASSERT_TRUE(walker.Run("key Escape\nwait 200\n")) << walker.Failure();
        EXPECT_TRUE(level->DnevnikScene::IsDiaryOpen());
        EXPECT_FALSE(level->IsInGameMenuOpen());
        ASSERT_TRUE(PressButton(walker, *level, level->GetDiaryCloseButton())) << walker.Failure();
        EXPECT_TRUE(walker.PassUntil([&] { return !level->DnevnikScene::IsDiaryOpen(); }, "the diary closed", 100))
            << walker.Failure();
        walker.Pass();
        EXPECT_TRUE(ButtonInTheFrame(*level, strip().GetMainMenuButton()));
        EXPECT_EQ(host.Shutdown(), 0);
    }
}

} // namespace
