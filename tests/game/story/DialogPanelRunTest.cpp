// Running dialogues on a hand-driven clock: paging, presses, buttons, the timed last phrase, the
// fade-out, delayed starts, and the starts that fail.
#include "engine/scene/Button.h"
#include "tests/game/story/StoryTestEnv.h"

namespace storytest {
namespace {

class DialogPanelRunTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenDemoPack();
        m_panel = std::make_unique<TestPanel>();
        ASSERT_TRUE(LoadDemoPanel(*m_panel));
        // The level's usual layout: a finish ends at once.
        m_panel->SetDialogMode(0, true);
    }
    void TearDown() override {
        m_panel.reset();
        StoryTest::TearDown();
    }

    TestPanel& Panel() { return *m_panel; }
    const DialogRunState& Run() { return m_panel->GetRunState(); }
    void AddDialogs(std::string_view xml) { ASSERT_TRUE(m_panel->ParseDialogs(Parse(xml))); }
    // A press served by the next update.
    void PressAndStep(std::uint32_t now) {
        EXPECT_EQ(m_panel->OnMouseDown(0, 0, 0), 1);
        m_panel->UpdateDialog(now);
    }
    bool SkipVisible() { return m_panel->GetAniObject(m_panel->GetSkipButton())->IsVisible(); }
    bool CloseVisible() { return m_panel->GetAniObject(m_panel->GetCloseButton())->IsVisible(); }

    std::unique_ptr<TestPanel> m_panel;
};

// One press per row, each served by one update: the seven lines go three, three and one, the
// press on the page of one line moves on, and the press on the last page ends the dialogue.
TEST_F(DialogPanelRunTest, PressesPageThroughThreeLinesAtATime) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    EXPECT_EQ(Panel().Take(), std::vector<std::string>{"start demo_pages"});
    // The owner hears of the start while the panel is still idle.
    EXPECT_EQ(Panel().runningAtStart, std::vector<bool>{false});
    EXPECT_TRUE(Panel().IsDialogRunning());
    Panel().UpdateDialog(100);
    EXPECT_EQ(Run().pageStart, 100);

    struct Row {
        int phrase, page, person, lines;
        bool skip, close;
    };
    const std::vector<Row> rows{{0, 0, 0, 3, true, false},
                                {0, 1, 0, 3, true, false},
                                {0, 2, 0, 1, true, false},
                                {1, 0, 1, 3, true, false},
                                {2, 0, 2, 2, false, true}};
    std::uint32_t now = 100;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            PressAndStep(now += 100);
        EXPECT_EQ(Run().phraseIndex, rows[i].phrase);
        EXPECT_EQ(Run().pageIndex, rows[i].page);
        EXPECT_EQ(Run().personIndex, rows[i].person);
        EXPECT_EQ(Panel().LayoutPage().size(), static_cast<std::size_t>(rows[i].lines));
        EXPECT_EQ(SkipVisible(), rows[i].skip);
        EXPECT_EQ(CloseVisible(), rows[i].close);
    }
    EXPECT_TRUE(Panel().Take().empty());
    PressAndStep(now += 100);
    EXPECT_FALSE(Panel().IsDialogRunning());
    EXPECT_EQ(Panel().Take(), std::vector<std::string>{"end " + std::to_string(now)});
    EXPECT_EQ(Panel().OnMouseDown(0, 0, 0), -1);
}

TEST_F(DialogPanelRunTest, PressesBeforeAnUpdateTurnOnePage) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    Panel().UpdateDialog(0);
    EXPECT_EQ(Panel().OnMouseDown(5, 5, 0), 1);
    EXPECT_EQ(Panel().OnMouseDown(900, 700, 0), 1);
    Panel().UpdateDialog(20);
    EXPECT_EQ(Run().pageIndex, 1);
    Panel().UpdateDialog(40);
    EXPECT_EQ(Run().pageIndex, 1);
    // A right press advances like a left one.
    EXPECT_EQ(Panel().OnRButtonDown(1, 1, 0), 1);
    Panel().UpdateDialog(60);
    EXPECT_EQ(Run().pageIndex, 2);
    EXPECT_EQ(Panel().OnLButtonDown(1, 1, 0), 1);
    Panel().UpdateDialog(80);
    EXPECT_EQ(Run().phraseIndex, 1);
}

TEST_F(DialogPanelRunTest, SwallowedFirstPressIsNotTaken) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", true));
    Panel().UpdateDialog(0);
    EXPECT_EQ(Panel().OnMouseDown(0, 0, 0), -1);
    Panel().UpdateDialog(20);
    EXPECT_EQ(Run().pageIndex, 0);
    PressAndStep(40);
    EXPECT_EQ(Run().pageIndex, 1);
}

TEST_F(DialogPanelRunTest, OnePhraseDialogueShowsTheCloseButtonAtOnce) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_minigame", false));
    EXPECT_FALSE(SkipVisible());
    EXPECT_TRUE(CloseVisible());
}

// The last phrase's time counts from the first update that showed its current page, even when
// it has more pages; a page turned by a press has not been shown in that update yet.
TEST_F(DialogPanelRunTest, TimedLastPhraseFinishesAfterItsTime) {
    AddDialogs("<dialogs><dialog id='timed'><phrase person='guide' text='First.'/>"
               "<phrase person='heroine' time='4000' text='" +
               std::string(200, 'w').insert(20, " ").insert(60, " ").insert(100, " ").insert(140, " ") +
               "'/></dialog></dialogs>");
    ASSERT_TRUE(Panel().StartDialog(u"timed", false));
    Panel().UpdateDialog(10000);
    PressAndStep(10100);
    ASSERT_EQ(Run().phraseIndex, 1);
    ASSERT_GT(Panel().GetDialogs().back().phrases[1].lines.size(), 3u);
    EXPECT_TRUE(Panel().IsDialogRunning());
    Panel().UpdateDialog(10120);
    EXPECT_EQ(Run().pageStart, 10120);
    Panel().UpdateDialog(14120);
    EXPECT_TRUE(Panel().IsDialogRunning());
    Panel().Take();
    Panel().UpdateDialog(14121);
    EXPECT_FALSE(Panel().IsDialogRunning());
    EXPECT_EQ(Panel().Take(), std::vector<std::string>{"end 14121"});
    EXPECT_EQ(Run().pageIndex, 0);
}

// A dialogue that fades in is read once its letters are whole: its time counts from the update
// that ends the half-second fade; one shown at once counts from its first update.
TEST_F(DialogPanelRunTest, TimedLastPhraseCountsFromItsWholeLetters) {
    AddDialogs("<dialogs><dialog id='timed'><phrase person='heroine' time='1000' text='Read me.'/></dialog></dialogs>");
    for (const int fadeInMode : {1, 0}) {
        SCOPED_TRACE(fadeInMode);
        Panel().SetFadeInMode(fadeInMode);
        ASSERT_TRUE(Panel().StartDialog(u"timed", false));
        std::uint32_t now = 10000;
        Panel().UpdateDialog(now);
        while (Run().pageStart == -1 && now < 11000) {
            EXPECT_LT(Panel().GetPhraseFontA().GetAlpha(), 255);
            Panel().UpdateDialog(now += 20);
        }
        EXPECT_EQ(Run().pageStart, static_cast<int>(now));
        EXPECT_EQ(Panel().GetPhraseFontA().GetAlpha(), 255);
        EXPECT_EQ(now - 10000 >= static_cast<std::uint32_t>(EQelDialogScene::kFadeInMs), fadeInMode == 1);
        Panel().UpdateDialog(now + 1000);
        EXPECT_TRUE(Panel().IsDialogRunning());
        Panel().UpdateDialog(now + 1001);
        EXPECT_FALSE(Panel().IsDialogRunning());
    }
}

// A page turned within the timed last phrase starts its time again.
TEST_F(DialogPanelRunTest, TimedLastPhraseCountsFromEachPageShown) {
    AddDialogs("<dialogs><dialog id='timed'><phrase person='heroine' time='4000' text='" +
               std::string(200, 'w').insert(20, " ").insert(60, " ").insert(100, " ").insert(140, " ") +
               "'/></dialog></dialogs>");
    ASSERT_TRUE(Panel().StartDialog(u"timed", false));
    ASSERT_GT(Panel().GetDialogs().back().phrases[0].lines.size(), 3u);
    Panel().UpdateDialog(10000);
    PressAndStep(13000);
    ASSERT_EQ(Run().pageIndex, 1);
    Panel().UpdateDialog(13020);
    EXPECT_EQ(Run().pageStart, 13020);
    Panel().UpdateDialog(17020);
    EXPECT_TRUE(Panel().IsDialogRunning());
    Panel().UpdateDialog(17021);
    EXPECT_FALSE(Panel().IsDialogRunning());
}

TEST_F(DialogPanelRunTest, FadeOutEndsTwoSecondsAfterTheFinish) {
    Panel().SetFadeOutOnFinish(true);
    ASSERT_TRUE(Panel().StartDialog(u"demo_minigame", false));
    Panel().UpdateDialog(0);
    PressAndStep(100);
    EXPECT_TRUE(Panel().IsDialogRunning());
    EXPECT_TRUE(Panel().IsDialogFadingOut());
    EXPECT_TRUE(Panel().IsFadingOut());
    // Presses during the fade are not taken.
    EXPECT_EQ(Panel().OnMouseDown(0, 0, 0), -1);
    Panel().alphas.clear();

    struct Row {
        std::uint32_t now;
        float progress;
        bool running;
        int alpha; // -1: none set
    };
    // The first fade-out update only takes its start.
    for (const Row& row :
         {Row{120, 0.0f, true, -1}, Row{1120, 0.5f, true, 128}, Row{2120, 1.0f, true, 0}, Row{2121, 0.0f, false, 0}}) {
        SCOPED_TRACE(row.now);
        Panel().UpdateDialog(row.now);
        EXPECT_FLOAT_EQ(Panel().GetFadeOutProgress(), row.progress);
        EXPECT_EQ(Panel().IsDialogRunning(), row.running);
        EXPECT_EQ(Panel().alphas.empty() ? -1 : Panel().alphas.back(), row.alpha);
    }
    EXPECT_EQ(Panel().Take(), (std::vector<std::string>{"start demo_minigame", "end 2121"}));
    EXPECT_FALSE(Panel().IsDialogFadingOut());
}

TEST_F(DialogPanelRunTest, OwnerFinishAndCancel) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    Panel().FinishDialog(0);
    EXPECT_FALSE(Panel().IsDialogRunning());
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    Panel().CancelDialog();
    EXPECT_FALSE(Panel().IsDialogRunning());
    EXPECT_EQ(Panel().Take(), (std::vector<std::string>{"start demo_pages", "end 0", "start demo_pages"}));
}

TEST_F(DialogPanelRunTest, StartReplacesTheRunningDialogueWithoutEndingIt) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    Panel().UpdateDialog(0);
    PressAndStep(20);
    ASSERT_TRUE(Panel().StartDialog(u"demo_prompt", false));
    EXPECT_EQ(Run().pageIndex, 0);
    EXPECT_EQ(Run().personIndex, 1);
    EXPECT_EQ(Panel().Take(), (std::vector<std::string>{"start demo_pages", "start demo_prompt"}));
}

// A start that fails on its dialogue's content leaves the running dialogue as it was.
TEST_F(DialogPanelRunTest, FailedStartLeavesTheRunningDialogueAlone) {
    AddDialogs("<dialogs><dialog id='empty'/><dialog id='ghost'><phrase person='nobody' text='Boo.'/></dialog>"
               "</dialogs>");
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    Panel().UpdateDialog(0);
    PressAndStep(20);
    const std::vector<EQelDialogScene::PageLine> page = Panel().LayoutPage();
    for (const char16_t* id : {u"empty", u"ghost"}) {
        EXPECT_FALSE(Panel().StartDialog(id, true));
        EXPECT_TRUE(Panel().IsDialogRunning());
        EXPECT_EQ(Run().dialogIndex, 0);
        EXPECT_EQ(Run().pageIndex, 1);
        EXPECT_FALSE(Run().ignoreFirstPress);
        EXPECT_EQ(Panel().LayoutPage().front().text, page.front().text);
    }
    EXPECT_EQ(Panel().Take(), std::vector<std::string>{"start demo_pages"});
}

// An id that names no dialogue stops a running one, and its owner hears of the end; with none
// running, nothing is told.
TEST_F(DialogPanelRunTest, UnknownIdEndsTheRunningDialogueWithItsNotification) {
    EXPECT_FALSE(Panel().StartDialog(u"nowhere", false));
    EXPECT_TRUE(Panel().Take().empty());
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    EXPECT_FALSE(Panel().StartDialog(u"nowhere", false));
    EXPECT_FALSE(Panel().IsDialogRunning());
    EXPECT_EQ(Panel().Take(), (std::vector<std::string>{"start demo_pages", "end 0"}));
}

TEST_F(DialogPanelRunTest, LaterSpeakerWithoutPersonDrawsNothingButRuns) {
    AddDialogs("<dialogs><dialog id='odd'><phrase person='guide' text='One.'/><phrase person='nobody' text='Two.'/>"
               "<phrase person='heroine' text='Three.'/></dialog></dialogs>");
    ASSERT_TRUE(Panel().StartDialog(u"odd", false));
    Panel().UpdateDialog(0);
    PressAndStep(20);
    EXPECT_EQ(Run().personIndex, -1);
    EXPECT_TRUE(Panel().IsDialogRunning());
    Frame([&](const SpriteHolder& holder) { Panel().Render(holder); });
    EXPECT_EQ(Panel().overlays, 0);
    PressAndStep(40);
    EXPECT_EQ(Run().personIndex, 0);
    Frame([&](const SpriteHolder& holder) { Panel().Render(holder); });
    EXPECT_EQ(Panel().overlays, 1);
}

// A press taken by a dialogue that was cancelled before the next update does not turn the
// first page of the next dialogue.
TEST_F(DialogPanelRunTest, PressLeftOverFromACancelledDialogueIsDropped) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    Panel().UpdateDialog(0);
    EXPECT_EQ(Panel().OnMouseDown(0, 0, 0), 1);
    Panel().CancelDialog();
    ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
    Panel().UpdateDialog(20);
    EXPECT_EQ(Run().pageIndex, 0);
}

// With the panel not drawing them, its buttons still take presses through the scene's input
// list at their loading place; the dialogue ends in the update in which the button reports.
TEST_F(DialogPanelRunTest, CloseButtonPressedThroughTheInputListFinishes) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_minigame", false));
    Panel().UpdateDialog(0);
    Panel().EAbstractScene::OnMouseMove(890, 580, 0);
    EXPECT_EQ(Panel().EAbstractScene::OnLButtonDown(890, 580, 0), 0);
    Panel().Take();
    std::uint32_t now = 0;
    while (Panel().IsDialogRunning() && now < 2000)
        Panel().UpdateDialog(now += 20);
    EXPECT_FALSE(Panel().IsDialogRunning());
    // The press look runs two frames at 12 per second first.
    EXPECT_GE(now, 160u);
    EXPECT_EQ(Panel().Take(), std::vector<std::string>{"end " + std::to_string(now)});
}

// Delayed starts, on updates every 100 ms from 0; each row's dialogue should be running (or
// not) from the time given.
TEST_F(DialogPanelRunTest, DelayedStartFiresOnceWithTheLastId) {
    // Returns true at once, checks nothing, starts about 500 ms later.
    EXPECT_TRUE(Panel().StartDialog(u"demo_pages", false, 500));
    EXPECT_FALSE(Panel().IsDialogRunning());
    for (std::uint32_t t = 0; t <= 400; t += 100)
        Panel().UpdateDialog(t);
    EXPECT_FALSE(Panel().IsDialogRunning());
    Panel().UpdateDialog(500);
    Panel().UpdateDialog(600);
    EXPECT_TRUE(Panel().IsDialogRunning());
    EXPECT_EQ(Panel().Take(), std::vector<std::string>{"start demo_pages"});
    Panel().CancelDialog();

    // A second delayed start before the first fires replaces it and restarts the timer.
    EXPECT_TRUE(Panel().StartDialog(u"demo_pages", false, 500));
    Panel().UpdateDialog(1000);
    Panel().UpdateDialog(1200);
    EXPECT_TRUE(Panel().StartDialog(u"demo_prompt", false, 500));
    for (std::uint32_t t = 1300; t <= 1600; t += 100)
        Panel().UpdateDialog(t);
    EXPECT_FALSE(Panel().IsDialogRunning());
    for (std::uint32_t t = 1700; t <= 2000; t += 100)
        Panel().UpdateDialog(t);
    EXPECT_EQ(Panel().Take(), std::vector<std::string>{"start demo_prompt"});
    Panel().CancelDialog();

    // An unknown id fails only when the timer fires; nothing is told.
    EXPECT_TRUE(Panel().StartDialog(u"nowhere", false, 500));
    for (std::uint32_t t = 2100; t <= 3000; t += 100)
        Panel().UpdateDialog(t);
    EXPECT_FALSE(Panel().IsDialogRunning());
    EXPECT_TRUE(Panel().Take().empty());
}

TEST_F(DialogPanelRunTest, PressDuringTheDelayUsesUpTheSwallowedPress) {
    EXPECT_TRUE(Panel().StartDialog(u"demo_pages", true, 500));
    Panel().UpdateDialog(0);
    EXPECT_EQ(Panel().OnMouseDown(0, 0, 0), -1);
    for (std::uint32_t t = 100; t <= 600; t += 100)
        Panel().UpdateDialog(t);
    ASSERT_TRUE(Panel().IsDialogRunning());
    PressAndStep(700);
    EXPECT_EQ(Run().pageIndex, 1);
}

// The scene timer refuses a zero interval, so a delay of 0 starts at once.
TEST_F(DialogPanelRunTest, ZeroDelayStartsAtOnce) {
    EXPECT_TRUE(Panel().StartDialog(u"demo_pages", false, 0));
    EXPECT_TRUE(Panel().IsDialogRunning());
    EXPECT_FALSE(Panel().StartDialog(u"nowhere", false, 0));
    EXPECT_EQ(Panel().Take(), (std::vector<std::string>{"start demo_pages", "end 0"}));
}

// The prompt pulses between 0 and 1 over 3000 ms and starts again at every page.
TEST_F(DialogPanelRunTest, PromptPulseRestartsAtEveryPage) {
    ASSERT_TRUE(Panel().StartDialog(u"demo_prompt", false));
    Panel().UpdateDialog(1000);
    EXPECT_FLOAT_EQ(Run().promptPulse, 0.0f);
    struct Row {
        std::uint32_t now;
        float pulse;
    };
    for (const Row& row : {Row{1750, 1.0f}, Row{2500, 0.5f}, Row{3250, 0.0f}, Row{4000, 0.5f}}) {
        Panel().UpdateDialog(row.now);
        EXPECT_NEAR(Run().promptPulse, row.pulse, 1e-4) << row.now;
    }
    PressAndStep(4100);
    EXPECT_EQ(Run().promptPulseStart, -1);
    Panel().UpdateDialog(4200);
    EXPECT_EQ(Run().promptPulseStart, 4200);
}

} // namespace
} // namespace storytest
