// Levels 03 to 05 played through in one run: the real game object, headless on the generated
// demo game, from the bar's request for the bank (scene 4 with start value 3, asked by the logos
// in the bar's place) through the bank, the smithy and the sheriff's office by presses and drags
// to the office's request for the railway (scene 8 with start value 0, a stand-in). Each level is
// left through the in-game menu and continued once, the office a second time in its plates
// stage; each hand-over is checked where it happens.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level05/Level05Names.h"
#include "game/levels/level05/Level05Scene.h"
#include "tests/game/support/LevelStart.h"
#include "tests/support/GameHost.h"
#include "tests/support/walk/LevelWalks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::GameHost;

TEST(BankToSheriffRun, TheBankTheSmithyAndTheSheriffToTheRailway) {
    GameHost host;
    const auto railway = std::make_shared<testsupport::LevelStandInRecord>();
    ASSERT_TRUE(testsupport::StartLevelRun(host, kSceneLevel003, 3, kSceneLevel006Railroad, railway));
    ::testing::internal::CaptureStderr();
    walk::Walker walker(host);
    // Each request noted in the pass it is made: the level asking is gone a pass later.
    int smithyAsked = -1;
    int sheriffAsked = -1;
    int railwayAsked = -1;
    walker.afterPass = [&] {
        EGame& game = host.Game();
        const int target = game.GetTargetSceneId();
        const int value = game.Command(kCmdGetSceneParameter, 0);
        if (target == kSceneLevel004Smithy && smithyAsked == -1)
            smithyAsked = value;
        if (target == kSceneLevel005Sheriff && sheriffAsked == -1)
            sheriffAsked = value;
        if (target == kSceneLevel006Railroad && railwayAsked == -1)
            railwayAsked = value;
    };

    bool platesChecked = false;
    ASSERT_TRUE(walk::PlayBankToSheriff(walker, [&] {
        // Left in the plates stage: the five plates laid stay in their slots and the stage reopens.
        auto* office = dynamic_cast<Level005Scene_Sherif*>(host.Game().GetCurrentScene());
        ASSERT_NE(office, nullptr);
        EXPECT_EQ(office->GetLeversStage(), 3);
        EXPECT_EQ(walker.Value(level05::kEvMinigameRychagsMode), 1);
        EXPECT_TRUE(office->IsMinigameMode());
        for (int slot = 0; slot <= 4; ++slot)
            EXPECT_EQ(walker.Value(u"tabloid" + std::u16string(1, static_cast<char16_t>(u'0' + slot))),
                      level05::kSlotTargetPlate[static_cast<std::size_t>(slot)])
                << slot;
        platesChecked = true;
    })) << walker.Failure();
    EXPECT_TRUE(platesChecked);
    EXPECT_EQ(smithyAsked, 2);
    EXPECT_EQ(sheriffAsked, 2);

    // The railway asked with 0, built once with it.
    EXPECT_TRUE(walker.PassUntil([&] { return host.Game().GetCurrentSceneId() == kSceneLevel006Railroad; },
                                 "the railway shown", 600));
    EXPECT_EQ(railwayAsked, 0);
    EXPECT_EQ(railway->builds, 1);
    EXPECT_EQ(railway->startStage, 0);
    EXPECT_EQ(host.Game().Command(kCmdGetSceneParameter, 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
