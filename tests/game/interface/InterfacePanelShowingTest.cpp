// Showing, hiding and enabling the panel and the paper's slide, on a hand-driven clock.
#include "tests/game/interface/PanelTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"

#include <gmock/gmock.h>

namespace {

using paneltest::PanelTest;
using testing::ElementsAre;
using testing::IsEmpty;

// The paper moves between y = 662, up and closed, and y = 760, down and open, and its slides are
// timed against m_now, the time of the next update to be made. The panel's hooks write to a log:
// "cue slide" when a slide starts with its sound, "slide end 1" or "slide end 0" when it lands.
// Tests empty the log with Take before waiting for a landing.
class PanelSlideTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(MakePanel());
        RunUntil(1000, kStep);
        m_panel->Take();
    }

    // Updates every step until the hook reports a slide's end; the time of that update, or 0.
    std::uint32_t RunUntilSlideEnd(std::uint32_t limit) {
        while (m_now <= limit) {
            m_panel->Update(m_now);
            m_now += kStep;
            // The whole log is searched after an update, so a "slide end" left from before would
            // end the wait at once. m_now has already moved on here, hence the step taken off the
            // result.
            for (const std::string& line : m_panel->log) {
                if (line.starts_with("slide end"))
                    return m_now - kStep;
            }
        }
        return 0;
    }

    float PaperY() const { return m_panel->Position("paper").y; }

    // Milliseconds per update; the expected times are multiples of it, since a landing shows at an
    // update.
    static constexpr std::uint32_t kStep = 10;
};

// The full travel of 98 takes the base time, 200 ms when slideTime is -1. A shorter way takes its
// share: from 711 there are 49 left, so 100 ms, or 150 ms with a base of 300.
TEST_F(PanelSlideTest, SlideTimeFollowsTheTravelAndTheBase) {
    const struct {
        const char* name;
        bool startOpen;
        float startY;
        bool open;
        int slideTime;
        std::uint32_t ms;
    } cases[] = {
        {"full travel", false, 662.0f, true, -1, 200},    {"half travel", false, 711.0f, true, -1, 100},
        {"full with 300", false, 662.0f, true, 300, 300}, {"half back with 300", true, 711.0f, false, 300, 150},
        {"closing", true, 760.0f, false, -1, 200},
    };
    for (const auto& c : cases) {
        m_panel->SetInventoryOpenNow(c.startOpen);
        // Moved by hand after the open flag is set, so a slide can begin part-way.
        m_panel->Object("paper")->SetPosition(285.0f, c.startY);
        m_panel->Take();
        const std::uint32_t start = m_now;
        EXPECT_TRUE(m_panel->SetInventoryOpen(c.open, false, true, 0, c.slideTime));
        EXPECT_EQ(m_panel->IsInventoryOpen(), c.open) << c.name;
        EXPECT_TRUE(m_panel->IsInventorySliding()) << c.name;
        EXPECT_EQ(m_panel->SlideState(), 1) << c.name;
        EXPECT_EQ(m_panel->ButtonOf("inventory")->IsChecked(), c.open) << c.name;

        // Part-way in time, as far in space.
        const std::uint32_t part = c.ms / 2 / kStep * kStep;
        RunUntil(start + part, kStep);
        const float target = c.open ? 760.0f : 662.0f;
        const float progress = static_cast<float>(part) / static_cast<float>(c.ms);
        EXPECT_FLOAT_EQ(PaperY(), c.startY + (target - c.startY) * progress) << c.name;
        EXPECT_FLOAT_EQ(m_panel->PaperCurrent().y, PaperY()) << c.name;

        EXPECT_EQ(RunUntilSlideEnd(start + 1000), start + c.ms) << c.name;
        EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide", "slide end " + std::to_string(c.open))) << c.name;
        EXPECT_EQ(PaperY(), target) << c.name;
        EXPECT_EQ(m_panel->SlideState(), 0) << c.name;
        EXPECT_FALSE(m_panel->IsInventorySliding()) << c.name;
    }
}

TEST_F(PanelSlideTest, AskingForTheStateThePaperHasIsSilent) {
    // The delay of 700 and the base of 300 start nothing, because the paper is up already. The
    // call still returns true and stores the automatic return.
    EXPECT_TRUE(m_panel->SetInventoryOpen(false, true, true, 700, 300));
    RunUntil(2000, kStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    EXPECT_EQ(m_panel->SlideState(), 0);
    EXPECT_EQ(PaperY(), 662.0f);
    EXPECT_TRUE(m_panel->IsInventoryAutoReturn());
}

// A slide of no length used to wait for a timer that never runs, leaving the paper "sliding"
// and the buttons unread for good.
TEST_F(PanelSlideTest, ASlideOfNoLengthLandsAtOnce) {
    const struct {
        const char* name;
        float startY;
        int slideTime;
    } cases[] = {{"already there", 760.0f, -1}, {"slide time 0", 662.0f, 0}, {"negative slide time", 662.0f, -40}};
    for (const auto& c : cases) {
        m_panel->SetInventoryOpenNow(false);
        m_panel->Object("paper")->SetPosition(285.0f, c.startY);
        m_panel->Take();
        // The length is 0 by no way left to go, by a base of 0 or by a negative base other than
        // -1. The paper lands inside this call, so the log is complete before any update.
        m_panel->SetInventoryOpen(true, true, true, 0, c.slideTime);
        EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide", "slide end 1")) << c.name;
        EXPECT_EQ(m_panel->SlideState(), 0) << c.name;
        EXPECT_FALSE(m_panel->IsInventorySliding()) << c.name;
        EXPECT_EQ(PaperY(), 760.0f) << c.name;

        // The automatic return still follows, 1500 ms later.
        const std::uint32_t landed = m_now;
        // The log shows "slide end 1" a second time, because the hook is told again when the
        // return begins.
        EXPECT_EQ(RunUntilSlideEnd(landed + 3000), landed + 1500) << c.name;
        EXPECT_THAT(m_panel->Take(), ElementsAre("slide end 1", "cue slide")) << c.name;
        EXPECT_FALSE(m_panel->IsInventoryOpen()) << c.name;
        // Lets the return finish its travel, so the next case starts with the paper at rest.
        RunUntilSlideEnd(m_now + 400);
        m_panel->Take();
    }
    // And the buttons are read again.
    const auto [x, y] = m_panel->Centre("inventory");
    m_panel->Click(x, y);
    RunUntil(m_now + 40, kStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("panel button", "inventory button", "cue slide"));
}

TEST_F(PanelSlideTest, DelayedSlideWaitsThenMovesWithItsSound) {
    const std::uint32_t start = m_now;
    m_panel->SetInventoryOpen(true, false, true, 700, -1);
    // The delay stays pending and the inventory counts as closed until the slide starts. 700 ms of
    // waiting and 200 of travel make the landing at 900.
    EXPECT_EQ(m_panel->PendingSlide(), 700);
    EXPECT_FALSE(m_panel->IsInventoryOpen());
    RunUntil(start + 690, kStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    EXPECT_EQ(PaperY(), 662.0f);
    RunUntil(start + 700, kStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide"));
    EXPECT_TRUE(m_panel->IsInventoryOpen());
    EXPECT_EQ(RunUntilSlideEnd(start + 2000), start + 900);
}

TEST_F(PanelSlideTest, DelaysBelowMinusOneCountAsNone) {
    const std::uint32_t start = m_now;
    // A delay of -1 means a remembered slide; -7 acts like 0, starting at once and leaving nothing
    // pending.
    m_panel->SetInventoryOpen(true, false, true, -7, -1);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide"));
    EXPECT_EQ(m_panel->PendingSlide(), 0);
    EXPECT_EQ(RunUntilSlideEnd(start + 1000), start + 200);
}

TEST_F(PanelSlideTest, AutomaticReturnAfterFifteenHundredMs) {
    const std::uint32_t start = m_now;
    m_panel->SetInventoryOpen(true, true, true, 0, -1);
    EXPECT_EQ(RunUntilSlideEnd(start + 1000), start + 200);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide", "slide end 1"));
    EXPECT_TRUE(m_panel->IsInventoryAutoReturn());

    // The return begins 1500 ms after landing, telling the owner first.
    EXPECT_EQ(RunUntilSlideEnd(start + 3000), start + 1700);
    EXPECT_THAT(m_panel->Take(), ElementsAre("slide end 1", "cue slide"));
    EXPECT_FALSE(m_panel->IsInventoryOpen());
    EXPECT_FALSE(m_panel->IsInventoryAutoReturn());
    // The return began at 1700, that is 200 of travel and 1500 of rest. Its own 200 ms would end
    // at 1900, and the landing is seen one update later.
    EXPECT_EQ(RunUntilSlideEnd(start + 3000), start + 1910);
    EXPECT_THAT(m_panel->Take(), ElementsAre("slide end 0"));
    EXPECT_EQ(PaperY(), 662.0f);
}

TEST_F(PanelSlideTest, ClearingTheReturnDuringTheRestKeepsThePaperDown) {
    m_panel->SetInventoryOpen(true, true, true, 0, -1);
    RunUntil(m_now + 400, kStep);
    // What holding an item does: ask for the open state again, without a return.
    m_panel->SetInventoryOpen(true, false, false, 0, -1);
    // Twice the 1500 ms rest, so a return still armed would have added lines to the log.
    RunUntil(m_now + 3000, kStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide", "slide end 1"));
    EXPECT_TRUE(m_panel->IsInventoryOpen());
}

TEST_F(PanelSlideTest, RememberedSlideHasNoReturnUntilFlushed) {
    // With a delay of -1 the paper slides at once but the slide stays pending, and the return is
    // held back meanwhile. The 2500 ms run passes 1700, when a plain slide would have turned back.
    m_panel->SetInventoryOpen(true, true, true, -1, -1);
    EXPECT_EQ(m_panel->PendingSlide(), -1);
    RunUntil(m_now + 2500, kStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide", "slide end 1"));
    EXPECT_TRUE(m_panel->IsInventoryOpen());

    // Flushing starts it again: it is already there, so it lands at once and the return follows.
    EXPECT_TRUE(m_panel->FlushPendingInventorySlide());
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide", "slide end 1"));
    // The first flush used up the pending slide, so there is nothing left to start.
    EXPECT_FALSE(m_panel->FlushPendingInventorySlide());
    const std::uint32_t landed = m_now;
    EXPECT_EQ(RunUntilSlideEnd(landed + 3000), landed + 1500);
    EXPECT_FALSE(m_panel->IsInventoryOpen());
}

TEST_F(PanelSlideTest, OpenNowJumpsWithoutSoundAndDropsWhatWasUnderWay) {
    m_panel->SetInventoryOpen(true, false, true, 300, -1);
    EXPECT_TRUE(m_panel->SetInventoryOpenNow(true));
    EXPECT_EQ(PaperY(), 760.0f);
    EXPECT_EQ(m_panel->PaperCurrent().y, 760.0f);
    EXPECT_TRUE(m_panel->ButtonOf("inventory")->IsChecked());
    // Runs past the 300 ms delay; an empty log shows that the waiting slide was dropped.
    RunUntil(m_now + 1000, kStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());

    // A slide under way does not land on its old target afterwards.
    m_panel->SetInventoryOpen(false, false, true, 0, -1);
    RunUntil(m_now + 50, kStep);
    m_panel->SetInventoryOpenNow(true);
    // Long enough for the old slide to have landed. One cue without a "slide end" shows that it
    // did not.
    RunUntil(m_now + 500, kStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("cue slide"));
    EXPECT_EQ(PaperY(), 760.0f);
    EXPECT_FALSE(m_panel->IsInventorySliding());
}

// Hiding shifts the panel 200 down over 800 ms, a quarter of a unit per millisecond, so 400 ms
// gives 100. The panel's points and the owner's picture share this offset; the back button is
// disabled but keeps its place.
TEST_F(PanelSlideTest, HidingMovesThePanelAndItsPointsDownOverEightHundredMs) {
    const int ownerObject = m_panel->AddAniObjectAt(u"interface1/locked.xml", {100.0f, 100.0f}, -1);
    const std::uint32_t start = m_now;
    EXPECT_TRUE(m_panel->SetShown(false, ownerObject, -1));
    EXPECT_FALSE(m_panel->IsPanelEnabled());
    EXPECT_FALSE(m_panel->ButtonOf("main menu")->IsEnabled());
    EXPECT_FALSE(m_panel->ButtonOf("back")->IsEnabled());
    EXPECT_FALSE(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->IsRunning());
    EXPECT_EQ(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->GetLiveCount(), 0);

    const struct {
        std::uint32_t at;
        float moved;
    } steps[] = {{0, 0.0f}, {400, 100.0f}, {800, 200.0f}, {900, 200.0f}};
    for (const auto& s : steps) {
        // For 0 this runs one update, with nothing moved yet; the row for 900 checks that the
        // offset stops at 200.
        RunUntil(start + s.at, kStep);
        EXPECT_FLOAT_EQ(m_panel->SlideOffset().y, s.moved) << s.at;
        EXPECT_FLOAT_EQ(m_panel->PaperCurrent().y, 662.0f + s.moved) << s.at;
        EXPECT_FLOAT_EQ(PaperY(), 662.0f + s.moved) << s.at;
        EXPECT_FLOAT_EQ(m_panel->Position("main menu").y, 690.0f + s.moved) << s.at;
        EXPECT_FLOAT_EQ(m_panel->HintSparkleCentre().y, 719.0f + s.moved) << s.at;
        EXPECT_FLOAT_EQ(m_panel->DiaryGlowLeft().y, 737.0f + s.moved) << s.at;
        EXPECT_FLOAT_EQ(m_panel->GetAniObject(ownerObject)->GetPosition().y, 100.0f + s.moved) << s.at;
        // The back button belongs to the top of the screen.
        EXPECT_EQ(m_panel->Position("back").y, 11.0f);
    }
    EXPECT_EQ(m_panel->GetSlideGroupState(0), 2);

    const std::uint32_t back = m_now;
    // No handle is given this time, yet the owner's picture slides back with the panel and ends at
    // 100 again.
    m_panel->SetShown(true, -1, -1);
    EXPECT_TRUE(m_panel->IsPanelEnabled());
    EXPECT_TRUE(m_panel->ButtonOf("main menu")->IsEnabled());
    EXPECT_TRUE(m_panel->GetParticleSystem(m_panel->Handle("hint sparkle"))->IsRunning());
    RunUntil(back + 400, kStep);
    EXPECT_FLOAT_EQ(m_panel->SlideOffset().y, 100.0f);
    RunUntil(back + 900, kStep);
    EXPECT_FLOAT_EQ(m_panel->SlideOffset().y, 0.0f);
    EXPECT_FLOAT_EQ(m_panel->GetAniObject(ownerObject)->GetPosition().y, 100.0f);
    EXPECT_EQ(m_panel->GetSlideGroupState(0), 0);
}

TEST_F(PanelSlideTest, OwnerPointsSlideWithThePanelToo) {
    auto a = std::make_shared<PointF>(PointF{10.0f, 20.0f});
    auto b = std::make_shared<PointF>(PointF{30.0f, 40.0f});
    const std::uint32_t start = m_now;
    // The panel moves the shared points themselves, so a and b can be read directly: halfway, 20 +
    // 100 = 120 and 40 + 100 = 140.
    m_panel->SetShown(false, a, b);
    // Only the first call adds.
    m_panel->SetShown(false, std::make_shared<PointF>(), std::make_shared<PointF>());
    RunUntil(start + 400, kStep);
    EXPECT_FLOAT_EQ(a->y, 120.0f);
    EXPECT_FLOAT_EQ(b->y, 140.0f);
}

TEST_F(PanelSlideTest, InvisiblePanelDrawsNothingTakesNoPressAndKeepsTheBackButton) {
    // The second argument decides whether the back button goes with the panel; false leaves it
    // visible and enabled.
    m_panel->SetPanelVisible(false, false);
    EXPECT_FALSE(m_panel->IsPanelVisible());
    EXPECT_EQ(m_panel->Press(500, 700), -1);
    for (const char* button : {"main menu", "inventory", "diary", "word hint"})
        EXPECT_FALSE(m_panel->ButtonOf(button)->IsEnabled()) << button;
    EXPECT_TRUE(m_panel->ButtonOf("back")->IsEnabled());
    EXPECT_TRUE(m_panel->ButtonOf("back")->IsVisible());
    const platform::gfx::PixelBuffer frame = Frame([&](const SpriteHolder& holder) { m_panel->Render(holder); });
    // The corner pixel serves as background, so an equal pixel means that nothing was drawn at
    // that point.
    EXPECT_EQ(frame.At(500, 700), frame.At(0, 0));
    EXPECT_EQ(frame.At(40, 720), frame.At(0, 0));

    m_panel->SetPanelVisible(false, true);
    EXPECT_FALSE(m_panel->ButtonOf("back")->IsEnabled());
    EXPECT_FALSE(m_panel->ButtonOf("back")->IsVisible());
    // Showing again leaves the buttons as they were.
    m_panel->SetPanelVisible(true, false);
    EXPECT_EQ(m_panel->Press(500, 700), -1);
    EXPECT_FALSE(m_panel->ButtonOf("main menu")->IsEnabled());
    m_panel->SetButtonsEnabled(true, true);
    EXPECT_EQ(m_panel->Press(500, 700), 0);
}

// The button does not wait for the fade: locking disables it while the lock is still at alpha 0,
// and unlocking enables it while the lock is still at 255.
TEST_F(PanelSlideTest, LockFadesInOverThreeHundredMsAndHoldsTheInventoryButton) {
    m_panel->SetInventoryLocked(false, true, true);
    EXPECT_FALSE(m_panel->ButtonOf("inventory")->IsEnabled());
    EAniObject* lock = m_panel->Object("inventory lock");
    EXPECT_TRUE(lock->IsVisible());
    EXPECT_EQ(lock->GetAlpha(), 0);
    // The fade starts at the object's third update (its delay phase takes two).
    const std::uint32_t start = m_now + 2 * kStep;
    RunUntil(start + 150, kStep);
    // Half of the 300 ms gives 127.5, cut to 127.
    EXPECT_EQ(lock->GetAlpha(), 127);
    RunUntil(start + 300, kStep);
    EXPECT_EQ(lock->GetAlpha(), 255);

    // Enabling every button passes the locked one by.
    m_panel->SetButtonsEnabled(true, true);
    EXPECT_FALSE(m_panel->ButtonOf("inventory")->IsEnabled());

    m_panel->SetInventoryLocked(true, false, true);
    EXPECT_TRUE(m_panel->ButtonOf("inventory")->IsEnabled());
    EXPECT_EQ(lock->GetAlpha(), 255);
    // Covers the 300 ms fade and the updates before it starts.
    RunUntil(m_now + 400, kStep);
    EXPECT_EQ(lock->GetAlpha(), 0);

    m_panel->SetInventoryLocked(false, true, false);
    EXPECT_TRUE(lock->IsVisible());
    m_panel->SetInventoryLocked(true, false, false);
    EXPECT_FALSE(lock->IsVisible());
    m_panel->ShowInventoryButton(false);
    EXPECT_FALSE(m_panel->ButtonOf("inventory")->IsVisible());
    // The inventory is unlocked already, yet the call still brings back the button hidden by
    // ShowInventoryButton.
    m_panel->SetInventoryLocked(true, false, false);
    EXPECT_TRUE(m_panel->ButtonOf("inventory")->IsVisible());
}

} // namespace
