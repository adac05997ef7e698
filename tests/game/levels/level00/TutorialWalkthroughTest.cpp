// The tutorial's first steps played on the demo site with the game scene's own taking: every
// press goes through the level's click filter at the place a player would press, so the step
// rectangles, the panel's buttons and the site's finds must agree.
#include "tests/game/levels/level00/LevelTestEnv.h"

namespace level00test {
namespace {

class WalkthroughTest : public LevelTest {
protected:
    // The level's frame with the game scene's item stages, as the frame runs them; a line
    // that starts on the way is ended as a click would.
    void Frame() {
        CLevel00_Raskopki21& level = Level();
        if (level.IsDialogRunning())
            level.FinishDialog(m_now);
        level.UpdateTakenItems(m_now);
        level.UpdateFoundItems(m_now);
        level.UpdateContactObjectActions(m_now);
        level.UpdateTakeInstructionWait(m_now);
        Pass();
    }
    template <typename Done> bool FramesUntil(Done done, int frames = 500) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    int Step() { return Level().GetTutorial().GetCurrentStep(); }
    bool Shown() { return Level().GetTutorial().IsStepVisible(); }
    // The pointer comes and presses; a panel button answers in the frames after.
    int Press(int x, int y) {
        Level().OnMouseMove(x, y, 0);
        Frame();
        const int result = Level().OnLButtonDown(x, y, 1);
        for (int i = 0; i < 10; ++i)
            Frame();
        return result;
    }
    // A press on the site: what the level lets through takes the find there, as the game
    // scene's screen logic does; the taken find then flies to the panel.
    int PressOnSite(int x, int y) {
        const int result = Press(x, y);
        if (result == -1)
            return result;
        const int taken = Level().TryTakeItemAt(x, y);
        for (int i = 0; i < 100; ++i)
            Frame();
        return taken;
    }
};

TEST_F(WalkthroughTest, FirstSevenStepsOnTheSite) {
    ASSERT_TRUE(Build(false));
    ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().IsAskingQuestion(); }));
    Press(430, 350);
    ASSERT_TRUE(FramesUntil([&] { return Level().GetTutorial().GetState() == CTutorialScene::kStateStep; }));
    ASSERT_EQ(Step(), 0);

    // The diary button, once its pressed look has played.
    Press(933, 739);
    EXPECT_TRUE(FramesUntil([&] { return Step() == 1; }, 50));
    // Any press moves on, and goes no further.
    EXPECT_EQ(Press(600, 300), -1);
    EXPECT_EQ(Step(), 2);
    // Only the coin under the arrow may be taken; its take hides the box.
    EXPECT_EQ(PressOnSite(424, 575), -1);
    EXPECT_EQ(PressOnSite(788, 353), 2);
    EXPECT_EQ(Step(), 3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Event(u"take_first_item"), 1);
    // With the box hidden any find may be taken; the second shows the next step.
    EXPECT_EQ(PressOnSite(424, 575), 2);
    EXPECT_EQ(Event(u"take_items"), 2);
    EXPECT_EQ(Step(), 4);
    EXPECT_TRUE(Shown());
    // Now only the hint button answers.
    EXPECT_EQ(PressOnSite(630, 632), -1);
    EXPECT_EQ(Event(u"take_items"), 2);
    Press(227, 720);
    EXPECT_TRUE(FramesUntil([&] { return Step() == 5; }, 50));
    // The find chosen for the hint (the panel's choice once its hint asks for one).
    Level().OnFindEntryChosen(Item(u"obj_bone"));
    EXPECT_EQ(Step(), 6);
    EXPECT_FALSE(Shown());
    // The rest of the finds.
    EXPECT_EQ(PressOnSite(630, 632), 2);
    EXPECT_EQ(PressOnSite(315, 488), 2);
    EXPECT_EQ(Event(u"take_items"), 4);
}

} // namespace
} // namespace level00test
