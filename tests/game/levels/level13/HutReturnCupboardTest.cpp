// The cupboard's sequence from the brick use to the open cupboard (cues, strict waits, one step
// a frame) and the tool animations with their locks and cues.
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include <cmath>
#include <numbers>

namespace level13test {
namespace {

using namespace level13;

// The use of the brick whose event list raises the cupboard from 0 to 1: the level arms the
// sequence at once, so the turn cue plays with the mechanism's (delayed) one.
TEST_F(HutReturnTest, BrickUseFromZeroGivesBothCuesTheMechanismLater) {
    BuildInRoom();
    ASSERT_EQ(Event(u"shkaf_open_state"), 0);
    Hut().UseOn(u"cobj_kirpich", u"none");
    // The use's event list leaves the value at 1 and the level moves it on to 2 within the same
    // call, so a caller never finds 1 here.
    EXPECT_EQ(Event(u"shkaf_open_state"), 2);
    // The list is in the order of the calls, not of the sounds: the mechanism is asked for first
    // but starts 500 ms later, while the brick's cue starts at once.
    ASSERT_EQ(Services().PlayedCues().size(), 2u);
    EXPECT_EQ(Services().PlayedCues()[0].name, kCueMechanism);
    EXPECT_EQ(Services().PlayedCues()[0].delayMs, 500u);
    EXPECT_EQ(Services().PlayedCues()[1].name, kCueBrick);
    EXPECT_EQ(Services().PlayedCues()[1].delayMs, 0u);
    // Control is taken from the player as soon as the sequence is armed; it comes back when the
    // state reaches 6.
    EXPECT_FALSE(Hut().IsInteractive());
    EXPECT_FALSE(Hut().IsCursorVisible());
    EXPECT_TRUE(Hut().IsObjectPlaying(Hut().Handle(u"spr_ani_00")));
}

// Arming depends on the value after the use: 1 goes on to 2, while 3 and 6 stay as they are and
// play nothing. The turn cue also needs the snapshot to show shkaf_open_state below 1, so a
// snapshot without that entry gives the mechanism's cue alone.
TEST_F(HutReturnTest, BrickUsesThatDoNotArmFromZero) {
    struct Case {
        const char* name;
        int state;        // before the use
        EventList before; // the use's snapshot
        int stateAfter;
        std::vector<std::u16string> cues;
    };
    const Case cases[] = {
        {"already armed, the event list left it alone", 1, {{u"chair_state", 0}}, 2, {kCueMechanism}},
        {"not armed: nothing starts", 3, {{u"shkaf_open_state", 3}}, 3, {}},
        {"done: nothing starts", 6, {{u"shkaf_open_state", 6}}, 6, {}},
        {"an empty snapshot still arms, without the turn cue", 1, {}, 2, {kCueMechanism}},
    };
    for (const Case& c : cases) {
        BuildInRoom();
        SetEvent(u"shkaf_open_state", c.state);
        // The hook gets a hand-made snapshot instead of a real use, so the snapshot and the
        // current value can be paired freely, even where the snapshot is empty.
        Hut().Hooks(u"cobj_kirpich", c.before);
        EXPECT_EQ(Event(u"shkaf_open_state"), c.stateAfter) << c.name;
        EXPECT_EQ(CueNames(), c.cues) << c.name;
    }
}

// 1500 ms after the brick stops, then 500 ms after the cupboard stops: strictly more than each.
TEST_F(HutReturnTest, CupboardWaitsAreStrictAndOneStepRunsAFrame) {
    BuildInRoom();
    Hut().UseOn(u"cobj_kirpich", u"none");
    ASSERT_TRUE(PassUntil([&] { return Event(u"shkaf_open_state") == 3; }));
    // The step start is the time the pause began. The steps below are measured from it, so they
    // hit the limit to the millisecond whatever frame the brick stopped in.
    const std::uint32_t paused = Hut().GetStepStart();
    EXPECT_EQ(Services().StoppedCues(), std::vector<std::u16string>{kCueBrick});
    struct Step {
        std::uint32_t after;
        int state;
    };
    // Update is called with chosen times rather than through frames: at exactly 1500 ms the state
    // is still 3, and 1501 ms is the first time tried that moves it to 4.
    for (const Step& step : {Step{0, 3}, Step{1499, 3}, Step{1500, 3}, Step{1501, 4}}) {
        Hut().Update(paused + step.after);
        EXPECT_EQ(Event(u"shkaf_open_state"), step.state) << step.after;
    }
    EXPECT_TRUE(Hut().IsObjectPlaying(Hut().Handle(u"spr_ani_01")));
    const ParticleSystem2d* smoke2 = Hut().GetParticleSystem(Hut().GetSmoke(2));
    ASSERT_NE(smoke2, nullptr);
    EXPECT_EQ(smoke2->GetRate(), 30);
    EXPECT_TRUE(smoke2->IsRunning());
    // The two smokes start apart: the second with the cupboard's motion in state 4, the first not
    // before the cupboard has stopped in state 5.
    EXPECT_FALSE(Hut().GetParticleSystem(Hut().GetSmoke(1))->IsRunning());
    // The direct updates went up to paused + 1501 without moving m_now, so the test clock is set
    // 20 ms past that before frames run again; otherwise the level would see time go back.
    m_now = paused + 1521;
    ASSERT_TRUE(PassUntil([&] { return Event(u"shkaf_open_state") == 5; }));
    // Reaching state 5 has renewed the step start, so the second wait counts from the cupboard's
    // stop and not from the brick's.
    const std::uint32_t settled = Hut().GetStepStart();
    EXPECT_TRUE(Hut().GetParticleSystem(Hut().GetSmoke(1))->IsRunning());
    for (const Step& step : {Step{500, 5}, Step{501, 6}}) {
        Hut().Update(settled + step.after);
        EXPECT_EQ(Event(u"shkaf_open_state"), step.state) << step.after;
    }
    EXPECT_TRUE(Hut().IsInteractive());
    EXPECT_TRUE(Hut().IsCursorVisible());
    EXPECT_EQ(CueNames(), (std::vector<std::u16string>{kCueMechanism, kCueBrick, kCueCupboardSinks}));
    // The brick's and the cupboard's cues are stopped by the level when their motions end; the
    // mechanism's cue is left to run out and so is missing from this list.
    EXPECT_EQ(Services().StoppedCues(), (std::vector<std::u16string>{kCueBrick, kCueCupboardSinks}));
}

// Two separate comparisons are at work. The lock looks at the value after the use, so a cover used
// again (1 before, 1 after) still locks; the cue needs a change from the snapshot, so that same
// row is silent. The table, the wall and the chair have no cue here because their scripts play
// their own at the strike or the turn.
TEST_F(HutReturnTest, ToolObjectsLockOnlyInTheirArmedStateAndCueOnlyOnTheChange) {
    struct Case {
        const char* name;
        const char16_t* contact;
        const char16_t* event;
        int value;
        EventList before;
        bool locks;
        std::vector<std::u16string> cues;
    };
    const Case cases[] = {
        {"cover moved", u"cobj_04", u"pokryvalo_state", 1, {{u"pokryvalo_state", 0}}, true, {kCueCover}},
        {"cover used again", u"cobj_04", u"pokryvalo_state", 1, {{u"pokryvalo_state", 1}}, true, {}},
        {"stone moved", u"cobj_03__3", u"stone_state", 1, {{u"stone_state", 0}}, true, {kCueStone}},
        {"stone not moved", u"cobj_03__3", u"stone_state", 0, {{u"stone_state", 0}}, false, {}},
        {"table", u"cobj_00__3", u"table_state", 1, {{u"table_state", 0}}, true, {}},
        {"wall", u"cobj_05__3", u"wall_state", 1, {{u"wall_state", 0}}, true, {}},
        {"chair", u"cobj_03", u"chair_state", 1, {{u"chair_state", 0}}, true, {}},
        {"chair done", u"cobj_03", u"chair_state", 2, {{u"chair_state", 1}}, false, {}},
    };
    for (const Case& c : cases) {
        BuildInRoom();
        SetEvent(c.event, c.value);
        Hut().Hooks(c.contact, c.before);
        EXPECT_EQ(Hut().IsInteractive(), !c.locks) << c.name;
        EXPECT_EQ(Hut().IsCursorVisible(), !c.locks) << c.name;
        EXPECT_EQ(CueNames(), c.cues) << c.name;
        // Done also runs for the rows that never locked, where it must leave control with the
        // player.
        Hut().Done(c.contact);
        EXPECT_TRUE(Hut().IsInteractive()) << c.name;
        EXPECT_TRUE(Hut().IsCursorVisible()) << c.name;
    }
}

// The chair's razor: in, a turn, a pause, out, hidden the frame after.
TEST_F(HutReturnTest, ChairScriptStepsAndWaits) {
    BuildInRoom();
    EAniObject* razor = Hut().Ani(u"cobj_01");
    ASSERT_NE(razor, nullptr);
    // The script takes its time as an argument, so the test picks any start and steps it by hand
    // without the level's clock.
    const std::uint32_t t0 = 50000;
    EXPECT_FALSE(Hut().Act(t0, u"cobj_03"));
    EXPECT_EQ(Hut().GetToolStep(), 0);
    EXPECT_TRUE(razor->IsVisible());
    EXPECT_FLOAT_EQ(razor->GetPosition().x, 507.0f);
    EXPECT_FLOAT_EQ(razor->GetPosition().y, 466.0f);
    // The first wait is strict too: 500 ms after the start the step is still 0, and the next 20 ms
    // frame moves it to 1.
    EXPECT_FALSE(Hut().Act(t0 + 500, u"cobj_03"));
    EXPECT_EQ(Hut().GetToolStep(), 0);
    // The turn is relative, so the angle before it is kept and the 80 degrees are checked as a
    // difference.
    const float before = razor->GetRotation();
    EXPECT_FALSE(Hut().Act(t0 + 520, u"cobj_03"));
    EXPECT_EQ(Hut().GetToolStep(), 1);
    EXPECT_EQ(CueNames(), std::vector<std::u16string>{kCueRazor});
    EXPECT_TRUE(Hut().IsObjectRotating(Hut().Handle(u"cobj_01")));
    std::uint32_t t = t0 + 540;
    // Only the razor is updated here, not the script, so the step stays at 1 until the turn is
    // over. The limit of 5000 ms ends the loop if the turn never stops.
    while (Hut().IsObjectRotating(Hut().Handle(u"cobj_01")) && t < t0 + 5000) {
        Hut().UpdateObject(t, Hut().Handle(u"cobj_01"));
        t += 20;
    }
    // By now t is 20 ms past the update that ended the turn. A turn counted from the first update
    // at t0 + 540 ends at t0 + 1240 and leaves t at t0 + 1260, which is 740 ms here and within
    // both bounds.
    EXPECT_GE(t - (t0 + 520), 700u) << "the razor turns for 700 ms";
    EXPECT_LE(t - (t0 + 520), 760u) << "a frame to start, a frame to notice";
    EXPECT_NEAR((razor->GetRotation() - before) * 180.0f / std::numbers::pi_v<float>, 80.0f, 1e-3f) << "by +80 degrees";
    EXPECT_FALSE(Hut().Act(t, u"cobj_03"));
    EXPECT_EQ(Hut().GetToolStep(), 2);
    EXPECT_FALSE(Hut().Act(t + 300, u"cobj_03"));
    EXPECT_EQ(Hut().GetToolStep(), 2);
    EXPECT_FALSE(Hut().Act(t + 320, u"cobj_03"));
    // The pause is over once more than 300 ms have passed, and the chair's script then goes
    // straight from 2 to 5, its last step.
    EXPECT_EQ(Hut().GetToolStep(), 5);
    // The razor and the cut cover fade out.
    for (const char16_t* faded : {u"cobj_01", u"cobj_00"}) {
        EAniObject* ani = Hut().Ani(faded);
        for (std::uint32_t at = t + 340; at <= t + 1000; at += 20)
            ani->Update(at);
        EXPECT_EQ(ani->GetAlpha(), 0) << (faded[5] == u'1' ? "the razor" : "the cover");
    }
    EXPECT_TRUE(Hut().Act(t + 340, u"cobj_03"));
    // An ended script clears both the step and its start time, so the next tool's script begins
    // from nothing.
    EXPECT_EQ(Hut().GetToolStep(), -1);
    EXPECT_FALSE(razor->IsVisible());
    EXPECT_EQ(Hut().GetStepStart(), CLevel13_HizhinaReturn::kNoStepStart);
    EXPECT_TRUE(Hut().Act(t + 360, u"cobj_04")) << "an object without a script ends at once";
}

// Both axe scripts: two strikes; the wall sounds once and raises dust twice, the table sounds
// twice; the wall's axe starts at -70 whole radians.
TEST_F(HutReturnTest, AxeScriptsStrikeTwice) {
    struct Case {
        const char16_t* contact;
        PointF at;
        float startAngle;
        std::vector<std::u16string> cues;
        bool dust;
    };
    const Case cases[] = {
        {u"cobj_05__3", {360.0f, 310.0f}, -70.0f, {kCueAxeEarth}, true},
        {u"cobj_00__3", {776.0f, 385.0f}, 0.0f, {kCueAxeTable, kCueAxeTable}, false},
    };
    for (const Case& c : cases) {
        BuildInRoom();
        const int axe = Hut().Handle(u"cobj_01__3");
        EAniObject* ani = Hut().GetAniObject(axe);
        ASSERT_NE(ani, nullptr);
        // The table top's alpha before the script is kept so that the wall's case can show it
        // untouched.
        const int topAlpha = Hut().Ani(u"cobj_02__3")->GetAlpha();
        std::uint32_t t = 60000;
        EXPECT_FALSE(Hut().Act(t, c.contact));
        EXPECT_FLOAT_EQ(ani->GetPosition().x, c.at.x);
        EXPECT_FLOAT_EQ(ani->GetPosition().y, c.at.y);
        EXPECT_FLOAT_EQ(ani->GetRotation(), c.startAngle);
        EXPECT_FALSE(Hut().Act(t + 500, c.contact));
        EXPECT_EQ(Hut().GetToolStep(), 0);
        t += 520;
        bool ended = false;
        int frames = 0;
        // The axe is updated before the script in each frame, so the script sees a strike that
        // ended in that same frame. The count caps the loop at 500 frames of 20 ms, which is 10
        // seconds.
        while (!ended && frames++ < 500) {
            Hut().UpdateObject(t, axe);
            ended = Hut().Act(t, c.contact);
            t += 20;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(Hut().GetToolStep(), -1);
        EXPECT_EQ(CueNames(), c.cues);
        EXPECT_NEAR(ani->GetRotation(), c.startAngle, 1e-3f) << "the strikes turn back where they began";
        // The axe fades out; the table chop takes the table top with it.
        for (const char16_t* faded : {u"cobj_01__3", u"cobj_02__3"}) {
            EAniObject* object = Hut().Ani(faded);
            for (std::uint32_t at = t; at <= t + 700; at += 20)
                object->Update(at);
        }
        EXPECT_EQ(ani->GetAlpha(), 0);
        // The dust flag also tells the two scripts apart: with dust it is the wall and the table
        // top keeps its alpha, without dust it is the table and the top is gone.
        EXPECT_EQ(Hut().Ani(u"cobj_02__3")->GetAlpha(), c.dust ? topAlpha : 0);
        const ParticleSystem2d* smoke2 = Hut().GetParticleSystem(Hut().GetSmoke(2));
        EXPECT_EQ(smoke2->IsRunning(), c.dust);
        if (c.dust) {
            EXPECT_FLOAT_EQ(smoke2->GetPosition().x, 298.0f);
        }
    }
}

} // namespace
} // namespace level13test
