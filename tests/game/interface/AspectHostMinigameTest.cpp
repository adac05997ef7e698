// Minigame mode in the aspect host, the aspects' test level: the panels change places, the skip
// charge starts once and is resumed afterwards, the side panel's buttons open the diary over the
// minigame and the in-game menu, and a press on them during a dialogue cancels the dialogue.
#include "engine/core/InputState.h"
#include "engine/scene/Button.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/interface/DiaryTestEnv.h"
#include "tests/game/support/AspectHostScene.h"

namespace diarytest {
namespace {

using Lines = std::vector<std::string>;

class HostMinigameTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenDemoPack();
        InitBooks();
        ASSERT_TRUE(testsupport::BootAspectHost(m_host));
        Run(0, 100);
    }
    void TearDown() override {
        m_host.reset();
        DiaryTest::TearDown();
    }

    AspectHostScene& Host() { return *m_host; }
    Lines Take() {
        Lines lines;
        lines.swap(m_host->log);
        return lines;
    }
    void Run(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t t = from; t <= to; t += 20)
            Host().Update(t);
        m_now = to;
    }
    // A hover and a press on a button of the side panel, as the game delivers them, then the
    // updates that latch the click and let the panel read it.
    void Click(int handle) {
        auto* button = dynamic_cast<EButton*>(Host().GetAniObject(handle));
        ASSERT_NE(button, nullptr);
        const int x = static_cast<int>(button->GetPosition().x) + 2;
        const int y = static_cast<int>(button->GetPosition().y) + 2;
        GlobalInputState().OnMouseMove(x, y);
        Host().OnMouseMove(x, y, 0);
        Host().OnLButtonDown(x, y, 1);
        Run(m_now + 20, m_now + 400);
    }

    std::unique_ptr<AspectHostScene> m_host;
    std::uint32_t m_now = 0;
};

TEST_F(HostMinigameTest, EnteringSwapsThePanelsAndStartsTheChargeOnce) {
    EXPECT_EQ(Host().GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 2);
    ASSERT_TRUE(Host().EnterMinigame(true));
    EXPECT_TRUE(Host().IsMinigameMode());
    // The panel slides away, the side panel slides in over 800 ms.
    EXPECT_EQ(Host().GetSlideGroupState(0), 1);
    EXPECT_EQ(Host().GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 3);
    EXPECT_EQ(Host().GetDialogMode(), 1);
    EXPECT_TRUE(Host().IsCharging());
    Run(120, 1000);
    EXPECT_TRUE(Host().IsFullyShown());
    EXPECT_EQ(Host().GetSlideGroupState(0), 2);
    EXPECT_GT(Host().GetProgress(), 0.0f);
    // The heroine goes down with the panel.
    EXPECT_GT(Host().GetAniObject(Host().GetHeroineBody())->GetPosition().y, 700.0f);

    // Asked again, nothing changes: the side panel does not slide in anew.
    Host().EnterMinigame(true);
    EXPECT_EQ(Host().GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 0);
    EXPECT_EQ(Host().GetSlideGroupState(0), 2);

    Host().LeaveMinigame(false);
    EXPECT_FALSE(Host().IsMinigameMode());
    EXPECT_EQ(Host().GetDialogMode(), 0);
    EXPECT_FALSE(Host().IsHintStarted());
    // At once: the side panel is gone in the same call, and the panel's return, started just
    // before, lands with it.
    EXPECT_EQ(Host().GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 2);
    EXPECT_EQ(Host().GetSlideGroupState(0), 0);
    // Leaving while out resets the charge all the same and touches no panel.
    Host().LeaveMinigame(true);
    EXPECT_FALSE(Host().IsHintStarted());
    EXPECT_EQ(Host().GetSlideGroupState(EMinigameHelpScene::kSlideGroup), 2);
    EXPECT_EQ(Host().GetSlideGroupState(0), 0);
}

TEST_F(HostMinigameTest, AChargeStartedBeforeIsResumedNotRestarted) {
    Host().EnterMinigame(false);
    Run(120, 10000);
    // Away from the minigame without leaving it for good, the charge runs on unless the level
    // pauses it, as the levels' scripts do; it then waits from the next update.
    Host().SetMinigameMode(false, false);
    EXPECT_FALSE(Host().IsHintPaused());
    Host().SetHintPaused(true);
    Run(10020, 10020);
    const float progress = Host().GetProgress();
    EXPECT_NEAR(progress, 9.9f / 60.0f, 0.002f);
    Run(10040, 20000);
    EXPECT_EQ(Host().GetProgress(), progress);
    Host().SetMinigameMode(true, false);
    EXPECT_FALSE(Host().IsHintPaused());
    EXPECT_EQ(Host().GetDialogMode(), 1);
    Run(20020, 21000);
    EXPECT_NEAR(Host().GetProgress(), progress + 1.0f / 60.0f, 0.002f);
}

TEST_F(HostMinigameTest, TheSidePanelsDiaryButtonOpensTheDiaryOverTheMinigame) {
    Host().EnterMinigame(false);
    Run(120, 400);
    Take();
    Click(Host().EMinigameHelpScene::GetDiaryButton());
    EXPECT_EQ(Take(), (Lines{"diary 1", "tasks changed"}));
    EXPECT_TRUE(Host().IsDiaryOpen());
    EXPECT_TRUE(Host().IsDiaryOpenOverMinigame());
    EXPECT_FALSE(dynamic_cast<EButton*>(Host().GetAniObject(Host().GetHelpButton()))->IsEnabled());
    // Only the diary (and the screen frame) is drawn; its back covers the side panel too.
    Host().logFrames = true;
    Host().Update(m_now + 20);
    const auto frame = Frame([&](const SpriteHolder& holder) { Host().Render(holder); });
    EXPECT_EQ(Take(), (Lines{"update diary", "update diary", "render diary"}));
    EXPECT_NE(frame.At(512, 740), 0xFF000000u);
    Host().logFrames = false;

    // Closing it tells the side panel, whose buttons work again.
    Host().OnCloseButton();
    EXPECT_FALSE(Host().IsDiaryOpen());
    EXPECT_FALSE(Host().IsDiaryOpenOverMinigame());
    EXPECT_TRUE(dynamic_cast<EButton*>(Host().GetAniObject(Host().GetHelpButton()))->IsEnabled());
}

TEST_F(HostMinigameTest, TheOtherButtonsReachTheMenuTheHelpAndTheSkip) {
    Host().EnterMinigame(false);
    Run(120, 400);
    Take();
    Click(Host().GetHelpButton());
    EXPECT_EQ(Take(), Lines{"minigame help"});
    Run(m_now + 20, 61000);
    Click(Host().EMinigameHelpScene::GetSkipButton());
    EXPECT_EQ(Take(), Lines{"skip minigame 100"});
    EXPECT_FALSE(Host().IsHintStarted());
    // The in-game menu opens over the minigame.
    Click(Host().EMinigameHelpScene::GetMainMenuButton());
    EXPECT_EQ(Take(), Lines{"main menu 1 0"});
    EXPECT_TRUE(Host().GetInGameMenu().IsOpen());
}

TEST_F(HostMinigameTest, APressOnTheSidePanelDuringADialogueCancelsIt) {
    Host().EnterMinigame(false);
    Run(120, 400);
    ASSERT_TRUE(Host().StartDialog(u"demo_pages", false));
    Take();
    Click(Host().GetHelpButton());
    EXPECT_FALSE(Host().IsDialogRunning());
    // Dropped: the game scene gives back the input the line took (the level's own end of a read
    // line is not told), and the press reached the button.
    EXPECT_EQ(Take(), (Lines{"tasks changed", "minigame help"}));
}

TEST_F(HostMinigameTest, PausesAndUnreadPagesReachTheSidePanel) {
    Host().EnterMinigame(false);
    Run(120, 400);
    // A pause opens the in-game menu, behind which the charge waits until the menu is closed.
    Host().OnPause(true);
    EXPECT_TRUE(Host().IsHintPaused());
    EXPECT_TRUE(Host().GetInGameMenu().IsOpen());
    Host().OnPause(false);
    EXPECT_TRUE(Host().IsHintPaused());
    Host().OnMainMenuButton(false, 0);
    Host().OnPause(false);
    EXPECT_FALSE(Host().GetInGameMenu().IsOpen());
    EXPECT_FALSE(Host().IsHintPaused());

    // Unread pages light the panel's diary button, not the side panel's.
    GlobalStore().SetEventValue(u"open_bookmarks_state", 1);
    Host().OpenTabPages(kDiaryTabBookmarks, 2, &GlobalStore(), false);
    EXPECT_TRUE(Host().InterfacePanelScene::IsDiaryHighlighted());
    EXPECT_FALSE(Host().GetParticleSystem(Host().EMinigameHelpScene::GetDiaryGlow())->IsRunning());
    // Read and closed: the light stops.
    Host().OnDiaryButton(true);
    Host().SelectTab(kDiaryTabBookmarks);
    Host().OnDiaryButton(false);
    EXPECT_FALSE(Host().InterfacePanelScene::IsDiaryHighlighted());
    EXPECT_FALSE(Host().GetParticleSystem(Host().EMinigameHelpScene::GetDiaryGlow())->IsRunning());
    EXPECT_FALSE(Host().GetParticleSystem(Host().GetDiarySparkles())->IsRunning());
}

} // namespace
} // namespace diarytest
