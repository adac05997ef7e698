// Clicks, presses, moves, timers and pause of the panel, its blink and diary highlight, and
// the caption box tween, on a hand-driven clock.
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"

#include <gmock/gmock.h>

namespace {

using paneltest::PanelTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Clock step in milliseconds. It has to stay well below the shortest timing checked with it, the
// 50 ms fade of the diary light, or no update would fall inside the fade.
constexpr std::uint32_t kInputStep = 10;

class PanelInputTest : public PanelTest {
protected:
    // The run to 1000 lets the panel settle, and Take then empties the log, so each test sees only
    // the entries it causes itself.
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(MakePanel());
        RunUntil(1000, kInputStep);
        m_panel->Take();
    }
};

// The inventory comes last because its click leaves the panel open, which would change the state
// the other buttons are clicked in. Its 300 ms also cover the whole slide, so the slide's end is
// in the same log.
TEST_F(PanelInputTest, ButtonClicksCallTheirHooksAndCuesInOrder) {
    const struct {
        const char* name;
        std::vector<std::string> log;
    } cases[] = {
        {"main menu", {"cue button", "panel button", "main menu 1 0"}},
        {"diary", {"panel button", "diary 1"}},
        {"inventory", {"panel button", "inventory button", "cue slide", "slide end 1"}},
    };
    for (const auto& c : cases) {
        const auto [x, y] = m_panel->Centre(c.name);
        m_panel->Click(x, y);
        // A plain button reports its click once its pressed look has played.
        RunUntil(m_now + 300, kInputStep);
        EXPECT_THAT(m_panel->Take(), ElementsAreArray(c.log)) << c.name;
        m_panel->Move(600, 300);
    }
    EXPECT_TRUE(m_panel->IsInventoryOpen());

    const auto [backX, backY] = m_panel->Centre("back");
    m_panel->Click(backX, backY);
    // The back hook logs the time of the update that called it, so the loop steps by hand and
    // keeps m_now before advancing it. The 5000 limit ends the loop if the hook is never called.
    std::uint32_t clicked = 0;
    while (clicked == 0 && m_now < 5000) {
        m_panel->Update(m_now);
        if (!m_panel->log.empty())
            clicked = m_now;
        m_now += kInputStep;
    }
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue button", "back " + std::to_string(clicked)));
}

TEST_F(PanelInputTest, ClickWhileThePaperSlidesIsHandledWhenItRests) {
    const std::uint32_t start = m_now;
    // The last argument sets the slide's length: it ends 1000 ms after the start. The click made
    // at 50 ms is held until then, and the log must show the slide's end before the click's own
    // entries.
    m_panel->SetInventoryOpen(true, false, true, 0, 1000);
    RunUntil(start + 50, kInputStep);
    const auto [x, y] = m_panel->Centre("main menu");
    m_panel->Click(x, y);
    RunUntil(start + 990, kInputStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide"));
    RunUntil(start + 1000, kInputStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("slide end 1", "cue button", "panel button", "main menu 1 0"));
}

TEST_F(PanelInputTest, DisabledOrHiddenButtonsReportNothing) {
    m_panel->SetButtonsEnabled(false, true);
    for (const char* button : {"main menu", "diary", "inventory"}) {
        const auto [x, y] = m_panel->Centre(button);
        m_panel->Click(x, y);
    }
    // This waits longer than the 300 ms in which ButtonClicksCallTheirHooksAndCuesInOrder sees its
    // clicks reported, so an empty log is not just a late one.
    RunUntil(m_now + 400, kInputStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
}

// A result of 0 means the press found nothing to take, as on the empty item row at 400,720 even
// with the inventory open. A result of -1 comes back at the same point once the panel is disabled
// or hidden.
TEST_F(PanelInputTest, PressResults) {
    EXPECT_EQ(m_panel->Press(600, 300), 0);
    EXPECT_EQ(m_panel->Press(400, 720), 0);
    m_panel->SetInventoryOpenNow(true);
    EXPECT_EQ(m_panel->Press(400, 720), 0);
    EXPECT_EQ(m_panel->OnRButtonDown(400, 720, 0), 0);
    m_panel->SetButtonsEnabled(false, true);
    EXPECT_EQ(m_panel->Press(400, 720), -1);
    m_panel->SetButtonsEnabled(true, true);
    m_panel->SetPanelVisible(false, false);
    EXPECT_EQ(m_panel->Press(400, 720), -1);
}

TEST_F(PanelInputTest, PressesReachTheTaskListWhileThePanelIsVisible) {
    CFadeTaskList& tasks = m_panel->GetTaskList();
    const std::vector<std::u16string> active{u"Find the key"};
    ASSERT_TRUE(tasks.AddTasks(&active, nullptr));
    // The entry needs time to reach kShown before a press can send it away. The point used below
    // is off the panel and gives 0 in PressResults, so the -1 here comes from the task list.
    RunUntil(m_now + 700, kInputStep);
    ASSERT_EQ(tasks.GetEntries().front().stage, FadeTaskEntry::kShown);
    // Also while the panel is disabled: the task list comes first.
    m_panel->SetButtonsEnabled(false, true);
    EXPECT_EQ(m_panel->Press(600, 300), -1);
    EXPECT_EQ(tasks.GetEntries().front().stage, FadeTaskEntry::kFadingOut);
}

TEST_F(PanelInputTest, MouseMoveTellsWhetherThePointerRestsOnTheHintOrMenuButton) {
    const auto [hintX, hintY] = m_panel->Centre("word hint");
    const auto [menuX, menuY] = m_panel->Centre("main menu");
    EXPECT_EQ(m_panel->Move(hintX, hintY), 1);
    EXPECT_EQ(m_panel->Move(menuX, menuY), 1);
    EXPECT_EQ(m_panel->Move(600, 300), 0);
    // Only the menu button is switched off, so its point stops counting while the hint button
    // still answers 1.
    m_panel->EnableMainMenuButton(false);
    EXPECT_EQ(m_panel->Move(menuX, menuY), 0);
    EXPECT_EQ(m_panel->Move(hintX, hintY), 1);
}

TEST_F(PanelInputTest, DiaryLightFollowsThePointerWithinFiftyMs) {
    EAniObject* light = m_panel->Object("diary light");
    const auto [x, y] = m_panel->Centre("diary");
    m_panel->Move(x, y);
    // The fade starts at the light's third update (its delay phase takes two).
    const std::uint32_t start = m_now + 2 * kInputStep;
    // Sampling at 40 ms and again at 50 ms pins the fade's length: still between the ends at the
    // first, full at the second.
    RunUntil(start + 40, kInputStep);
    EXPECT_GT(light->GetAlpha(), 0);
    EXPECT_LT(light->GetAlpha(), 255);
    RunUntil(start + 50, kInputStep);
    EXPECT_EQ(light->GetAlpha(), 255);

    m_panel->Move(600, 300);
    RunUntil(m_now + 2 * kInputStep + 50, kInputStep);
    EXPECT_EQ(light->GetAlpha(), 0);

    // A click on the button puts the light out as if the pointer had left.
    m_panel->Click(x, y);
    RunUntil(m_now + 300, kInputStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("panel button", "diary 1"));
    EXPECT_EQ(light->GetAlpha(), 0);
}

TEST_F(PanelInputTest, BlinkLightsTheSecondFourthAndSixthSeventh) {
    EXPECT_TRUE(m_panel->BlinkInventoryButton(false));
    EAniObject* light = m_panel->Object("inventory light");
    const std::uint32_t start = m_now;
    const struct {
        std::uint32_t at;
        int alpha;
    } samples[] = {{0, 0},   {100, 0}, {150, 255}, {280, 255}, {300, 0}, {430, 255},
                   {580, 0}, {600, 0}, {720, 255}, {850, 255}, {860, 0}, {990, 0}};
    // The 1000 ms blink falls into seven parts of about 143 ms, and the light is on in the even
    // ones. So 150 and 280 lie in the second part (143 to 285) and are lit, while 300 is in the
    // third and dark. The 1 ms step matters because samples such as 850 and 860 sit on either side
    // of an edge at 857.
    for (const auto& s : samples) {
        RunUntil(start + s.at, 1);
        EXPECT_TRUE(light->IsVisible()) << s.at;
        EXPECT_EQ(light->GetAlpha(), s.alpha) << s.at;
    }
    RunUntil(start + 1000, 1);
    EXPECT_FALSE(m_panel->Blinking());
    EXPECT_FALSE(light->IsVisible());

    // Cancelling stops it where it stands.
    m_panel->BlinkInventoryButton(false);
    // At 200 ms the blink is in its lit second part. Cancelling ends the timing but does not put
    // the light out, so it is still visible at full alpha long afterwards.
    const std::uint32_t again = m_now;
    RunUntil(again + 200, 1);
    EXPECT_TRUE(m_panel->BlinkInventoryButton(true));
    EXPECT_FALSE(m_panel->Blinking());
    RunUntil(again + 2000, 10);
    EXPECT_TRUE(light->IsVisible());
    EXPECT_EQ(light->GetAlpha(), 255);
}

TEST_F(PanelInputTest, DiaryHighlightRunsRoundTheCaption) {
    EXPECT_TRUE(m_panel->StartDiaryHighlight());
    EXPECT_TRUE(m_panel->IsDiaryHighlighted());
    EXPECT_TRUE(m_panel->GetParticleSystem(m_panel->Handle("diary glow"))->IsRunning());
    EXPECT_TRUE(m_panel->GetParticleSystem(m_panel->Handle("diary sparkle"))->IsRunning());

    // The glow jumps about a capsule: two half-rounds at x 912 and 958, edges 14 above and below.
    EAniObject* glow = m_panel->Object("diary glow");
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    // The 400 updates cover 4 s of jumps, enough to expect a hit on each part of the outline. The
    // half-rounds reach 10 outwards, from 912 to 902 and from 958 to 968. The flat edges are
    // tested first and by exact y, so the x tests count only points on the rounds.
    for (int i = 0; i < 400; ++i) {
        m_panel->Update(m_now);
        m_now += kInputStep;
        const PointF p = glow->GetPosition();
        ASSERT_GE(p.x, 902.0f - 0.01f);
        ASSERT_LE(p.x, 968.0f + 0.01f);
        ASSERT_GE(p.y, 723.0f - 0.01f);
        ASSERT_LE(p.y, 751.0f + 0.01f);
        if (p.y == 723.0f)
            ++top;
        else if (p.y == 751.0f)
            ++bottom;
        else if (p.x < 912.0f)
            ++left;
        else if (p.x > 958.0f)
            ++right;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
    EXPECT_GT(m_panel->GetParticleSystem(m_panel->Handle("diary glow"))->GetLiveCount(), 0);

    m_panel->StopDiaryHighlight();
    EXPECT_FALSE(m_panel->IsDiaryHighlighted());
    EXPECT_FALSE(m_panel->GetParticleSystem(m_panel->Handle("diary glow"))->IsRunning());
}

TEST_F(PanelInputTest, WordHintRechargeWaitsWhileThePanelIsAway) {
    // A recharge of 60 s; the panel hides 10 s in and comes back 5 s later.
    const std::uint32_t start = m_now;
    ASSERT_TRUE(m_panel->StartTimer(m_panel->WordHintTimer(), 60000, false));
    RunUntil(start + 10000, 100);
    EXPECT_TRUE(m_panel->IsWordHintCharging());
    m_panel->SetShown(false, -1, -1);
    RunUntil(start + 15000, 100);
    // A pause of the game while the panel is away leaves the recharge alone.
    m_panel->OnPause(false);
    RunUntil(start + 15500, 100);
    m_panel->SetShown(true, -1, -1);
    // The owner's pause while the panel is back in view.
    m_panel->OnPause(true);
    RunUntil(start + 20500, 100);
    m_panel->OnPause(false);
    // Hiding and showing the panel may have logged entries of their own; they are dropped so that
    // the checks below see only the recharge.
    m_panel->Take();
    // Worked through: 10 s pass before the panel hides, the next 5.5 s away do not count, and
    // neither do the 5 s of the owner's pause. The remaining 50 s run from 20.5 s, so the recharge
    // ends at 70.5 s and not a step earlier.
    RunUntil(start + 70400, 100);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    RunUntil(start + 70500, 100);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue filled"));
    EXPECT_FALSE(m_panel->IsWordHintCharging());
    EXPECT_EQ(m_panel->WordHintState(), InterfacePanelScene::kHintReady);
}

TEST_F(PanelInputTest, WordCaptionBoxTweensItsWidthOverTwoHundredMs) {
    bool running = false;
    const auto draw = [&](float width, int kind) {
        Frame([&](const SpriteHolder& holder) {
            m_panel->RenderTitleBack(holder, 100.0f, 100.0f, width, 1.0f, &running, kind);
        });
    };
    // The first draw only starts the tween: the width is still 1 and running turns true. Halfway,
    // at 100 ms, it is 1 + (101 - 1) / 2 = 51.
    draw(101.0f, -1);
    EXPECT_TRUE(running);
    EXPECT_EQ(m_panel->CaptionBoxSize().x, 1.0f);
    const std::uint32_t start = m_now;
    RunUntil(start + 100, kInputStep);
    EXPECT_FLOAT_EQ(m_panel->CaptionBoxSize().x, 51.0f);
    draw(300.0f, -1);
    // A new size waits for the running tween.
    EXPECT_TRUE(running);
    RunUntil(start + 210, kInputStep);
    EXPECT_FLOAT_EQ(m_panel->CaptionBoxSize().x, 101.0f);
    // The 300 asked for during the tween was not stored, so the box stopped at 101. Drawing with
    // 101 again finds nothing to change and clears the flag.
    draw(101.0f, -1);
    EXPECT_FALSE(running);
    // Object boxes take their size at once.
    draw(40.0f, 0);
    EXPECT_FALSE(running);
    // The object box leaves the word box's size alone, so the width is still 101 after a draw with
    // 40.
    EXPECT_FLOAT_EQ(m_panel->CaptionBoxSize().x, 101.0f);
}

} // namespace
