// Minigame mode on the demo level: the panels switch once, a second call changes nothing, and the
// in-game menu's toggle holds the game clock.
#include "engine/scene/Button.h"
#include "platform/Clock.h"
#include "tests/game/scene/FrameTestLevel.h"
#include "tests/support/HeadlessPlatform.h"

namespace scenetest {
namespace {

// The tests take a level built from the demo data in and out of minigame mode, directly or by
// changing screen, and read the effects back from the level: the remembered screen id, the
// dialogue mode, the hint charge and the help button. The menu test adds a hand-driven clock to
// compare game time with time that ignores the pause. A help button that is absent or of another
// type counts as disabled here.
bool HelpButtonEnabled(const GameScene& level) {
    const auto* button = dynamic_cast<const EButton*>(level.GetAniObject(level.GetHelpButton()));
    return button && button->IsEnabled();
}

class MinigameModeTest : public FrameSceneTest {
protected:
    void SetUp() override {
        FrameSceneTest::SetUp();
        ASSERT_TRUE(BuildFrameLevel());
        m_level->Update(1000);
    }
    // The scope is needed because this member hides the free function of the same name; an
    // unqualified call would find only the member, which takes no argument.
    bool HelpButtonEnabled() { return scenetest::HelpButtonEnabled(*m_level); }
};

TEST_F(MinigameModeTest, EnteringTwiceAndLeavingTwiceChangeNothingTheSecondTime) {
    FrameLevel& level = Level();
    ASSERT_FALSE(level.IsMinigameMode());
    EXPECT_TRUE(level.EnterMinigame(false));
    EXPECT_TRUE(level.IsMinigameMode());
    EXPECT_EQ(level.GetMinigameScreenId(), u"id_room");
    EXPECT_EQ(level.GetDialogMode(), 1);
    EXPECT_TRUE(level.IsHintStarted());
    EXPECT_TRUE(HelpButtonEnabled());

    // Whatever changed since stays as it is: the panels are not touched again.
    level.MakeCurrent(GameScene::FindScreen(u"id_shelf", level.GetRootScreen()));
    level.SetDialogMode(0, true);
    // Screen and dialogue mode were both altered by hand first. Had this call done its entry work
    // again, they would read id_shelf and 1.
    EXPECT_TRUE(level.EnterMinigame(false));
    EXPECT_EQ(level.GetMinigameScreenId(), u"id_room");
    EXPECT_EQ(level.GetDialogMode(), 0);

    EXPECT_TRUE(level.LeaveMinigame(false));
    EXPECT_FALSE(level.IsMinigameMode());
    EXPECT_TRUE(level.GetMinigameScreenId().empty());
    EXPECT_EQ(level.GetDialogMode(), 0);
    EXPECT_FALSE(HelpButtonEnabled());
    EXPECT_FALSE(level.IsHintStarted());

    // Leaving while off leaves the panels alone but still empties the hint charge.
    level.SetDialogMode(1, true);
    // The earlier leave ended the charge, so a new one is started to give the next leave something
    // to empty.
    level.StartHintCharge();
    ASSERT_TRUE(level.IsHintStarted());
    EXPECT_TRUE(level.LeaveMinigame(false));
    EXPECT_EQ(level.GetDialogMode(), 1);
    EXPECT_FALSE(level.IsHintStarted());
}

TEST_F(MinigameModeTest, AChargeAlreadyStartedResumes) {
    FrameLevel& level = Level();
    level.StartHintCharge();
    level.SetHintPaused(true);
    ASSERT_TRUE(level.IsHintPaused());
    level.EnterMinigame(false);
    EXPECT_FALSE(level.IsHintPaused());
    EXPECT_EQ(level.GetDialogMode(), 1);
}

TEST_F(MinigameModeTest, LeavingTheMinigameScreenEndsTheMode) {
    FrameLevel& level = Level();
    level.EnterMinigame(false);
    // Nobody calls LeaveMinigame here: the screen change itself ends the mode. MakeCurrent in the
    // first test does not, which is why id_room is still remembered there.
    ASSERT_TRUE(level.GoToScreen(u"id_shelf", -1, nullptr, false, false));
    EXPECT_FALSE(level.IsMinigameMode());
    EXPECT_EQ(level.GetDialogMode(), 0);
}

class InGameMenuToggleTest : public FrameSceneTest {
protected:
    // As a member it is constructed before SetUp and the level's building, so time already stands
    // under the test's control by then.
    testsupport::ScopedManualClock m_clock{2'000'000};
};

TEST_F(InGameMenuToggleTest, TheMenuHoldsTheGameClock) {
    ASSERT_TRUE(BuildFrameLevel());
    FrameLevel& level = Level();
    m_game->Resume(false);
    platform::clock::AdvanceMilliseconds(500);
    const std::uint64_t before = m_game->GetTimeMs(true);
    // Entering the mode enables the help button, so the menu has something to switch off and later
    // give back.
    level.EnterMinigame(false);
    ASSERT_TRUE(HelpButtonEnabled(level));

    level.OnInGameMenuToggle(true);
    EXPECT_TRUE(m_game->IsPaused());
    EXPECT_FALSE(level.IsInteractive());
    EXPECT_FALSE(HelpButtonEnabled(level));
    platform::clock::AdvanceMilliseconds(3000);
    EXPECT_EQ(m_game->GetTimeMs(true), before);
    // The menu itself still sees time pass.
    EXPECT_GE(m_game->GetTimeMs(false), before + 3000);

    level.OnInGameMenuToggle(false);
    EXPECT_FALSE(m_game->IsPaused());
    EXPECT_TRUE(level.IsInteractive());
    EXPECT_TRUE(HelpButtonEnabled(level));
    platform::clock::AdvanceMilliseconds(200);
    // Only the 200 ms after closing count. With a reading of 500 before the menu, the 3000 ms
    // spent in it would leave 500, and this line would expect 700.
    EXPECT_EQ(m_game->GetTimeMs(true), before + 200);
}

} // namespace
} // namespace scenetest
