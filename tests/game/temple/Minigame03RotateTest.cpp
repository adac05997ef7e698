// The red room's rotate puzzle through the host: the seeded start turns, the upright count that
// follows each button's angle (also when a turning button is clicked again), clicks in gaps and
// after the end, and a whole puzzle solved by clicks, with a golden frame of the board mid-game.
#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"
#include "game/temple/minigames/Minigame03Scene.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "tests/game/temple/support/MinigameHost.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace templetest {
namespace {

using Red = CTemple_Minigame03Scene;

// rand() % 3 + 1 for buttons 0 to 15 after SeedRandom(99), worked out by hand from the
// generator's formula.
constexpr std::array<int, 16> kTurnsOfNinetyNine{2, 1, 1, 3, 1, 2, 2, 1, 2, 3, 3, 2, 3, 3, 2, 2};

class RedRotate : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(99);
        host = std::make_unique<MinigameHost>(3);
        ASSERT_TRUE(host->Ready());
        ASSERT_TRUE(host->Init());
        ASSERT_TRUE(host->PassUntil([&] { return red().GetState() == Red::kStatePlay; }, 2000));
        host->Pass(400);
    }
    Red& red() { return host->As<Red>(); }
    ItemPoint Place(int i) {
        return {Red::kColumns[static_cast<std::size_t>(i % 4)], Red::kRows[static_cast<std::size_t>(i / 4)]};
    }
    void ClickButton(int i) { host->Click(Place(i).x + 54, Place(i).y + 54); }
    // One click and the turn's end.
    void Turn(int i) {
        ClickButton(i);
        host->Pass(60);
        ASSERT_TRUE(host->PassUntil([&] { return !red().Button(i).IsBusy() && !red().Button(i).IsRotating(); }, 2000));
    }

    std::unique_ptr<MinigameHost> host;
};

TEST_F(RedRotate, TheSeededStartTurnsLeaveNoButtonUpright) {
    for (int i = 0; i < Red::kButtonCount; ++i) {
        EXPECT_EQ(red().Button(i).GetQuarterTurns(), kTurnsOfNinetyNine[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(red().Button(i).GetAngle(), 90 * kTurnsOfNinetyNine[static_cast<std::size_t>(i)]) << i;
        EXPECT_TRUE(PointsEqual(red().Button(i).GetPosition(), Place(i))) << i;
    }
    EXPECT_EQ(red().GetUprightCount(), 0);
    // Turned to their angles while fading in.
    EXPECT_EQ(red().Button(3).GetAniObject()->GetAlpha(), 255);
}

TEST_F(RedRotate, TheUprightCountFollowsTheAngleThroughEveryTurn) {
    // Button 3 starts with three quarters: one click makes it upright, the next takes it away.
    const struct {
        int button;
        int count;
    } steps[] = {{3, 1}, {3, 0}, {3, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 2}};
    for (const auto& step : steps) {
        Turn(step.button);
        EXPECT_EQ(red().GetUprightCount(), step.count) << step.button;
    }
    EXPECT_EQ(red().CuePlays(u"mg_3_sound_rotate_btn"), 11);
}

TEST_F(RedRotate, AButtonClickedWhileTurningTurnsAgainAtOnce) {
    // Button 9 starts at 270 degrees.
    ClickButton(9);
    host->Pass(60);
    ASSERT_TRUE(red().Button(9).IsBusy());
    EXPECT_EQ(red().GetUprightCount(), 1);
    ClickButton(9);
    host->Pass(60);
    EXPECT_EQ(red().Button(9).GetAngle(), 450);
    EXPECT_EQ(red().GetUprightCount(), 0);
    ASSERT_TRUE(host->PassUntil([&] { return !red().Button(9).IsBusy(); }, 2000));
}

TEST_F(RedRotate, AClickInAGapTurnsTheButtonHoveredLast) {
    // Buttons are 108 wide on a 109 pixel pitch: x 431 is a gap inside the grid.
    host->Press(431, 200);
    host->Pass(60);
    EXPECT_EQ(red().Button(0).GetAngle(), 270);
    host->Pass(600);
    host->Move(Place(6).x + 5, Place(6).y + 5);
    EXPECT_EQ(red().GetHovered(), 6);
    host->Move(Place(7).x - 1, Place(6).y + 5);
    EXPECT_EQ(red().GetHovered(), 6);
    host->Press(Place(7).x - 1, Place(6).y + 5);
    host->Pass(60);
    EXPECT_EQ(red().Button(6).GetAngle(), 270);
    // Outside the grid a press turns nothing.
    host->Pass(600);
    host->Press(300, 300);
    host->Pass(100);
    EXPECT_EQ(red().Button(6).GetAngle(), 270);
}

TEST_F(RedRotate, SixteenUprightButtonsEndTheMinigameAfterTheCrossFadeAndTheFlight) {
    for (int i = 0; i < Red::kButtonCount; ++i) {
        while (red().Button(i).GetAngle() % 360 != 0)
            Turn(i);
        if (i == 7) {
            // Mid-game: the top half upright, button 8 in the middle of a turn.
            ClickButton(8);
            host->Pass(200);
            testsupport::ExpectMatchesGolden(host->Frame(), "temple_red_rotate_midgame");
        }
    }
    ASSERT_TRUE(host->PassUntil([&] { return red().IsSolved(); }, 200));
    EXPECT_EQ(red().GetUprightCount(), -1);
    const std::uint32_t solved = host->Now();
    // After the solution clicks turn nothing.
    ClickButton(2);
    ASSERT_TRUE(host->PassUntil([&] { return red().GetState() == Red::kStateFinalHold; }, 6000));
    EXPECT_EQ(red().Button(2).GetAngle(), 360);
    EXPECT_EQ(red().FinalPicture().GetAniObject()->GetAlpha(), 255);
    EXPECT_EQ(red().Button(0).GetAniObject()->GetAlpha(), 0);
    // A cross-fade of 3000 ms, with a wait of 1062.5 ms in it while the buttons stand still.
    EXPECT_GE(host->Now() - solved, 3000u);
    EXPECT_LE(host->Now() - solved, 4300u);
    const std::uint32_t held = host->Now();
    ASSERT_TRUE(host->PassUntil([&] { return red().GetState() == Red::kStateVanish; }, 2000));
    EXPECT_GT(host->Now() - held, 1062u);
    EXPECT_LE(host->Now() - held, 1120u);
    EXPECT_EQ(red().CuePlays(u"mg_3_sound_golo"), 2);
    ASSERT_TRUE(host->PassUntil([&] { return !host->Results().empty(); }, 2000));
    EXPECT_EQ(red().FinalPicture().GetAniObject()->GetPosition().x, 563.0f);
    EXPECT_EQ(red().FinalPicture().GetAniObject()->GetPosition().y, 549.0f);
    host->Pass(2000);
    EXPECT_EQ(host->Results(), std::vector<int>{kMinigameFinished});
    EXPECT_EQ(red().GetState(), Red::kStateDone);
}

} // namespace
} // namespace templetest
