// Playback and timed changes on a hand-driven clock: every update gets its time directly.
#include "engine/scene/SceneMath.h"
#include "tests/engine/scene/AniTestObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scenetest {
namespace {

// An object with one animation of frameCount frames (no textures needed to play).
void BuildFrames(EAniObject& object, int frameCount) {
    // The -1 stands where a texture index goes, so the frames play without any image. AddAnimation
    // comes first because AddFrame names no animation and fills the current one.
    object.AddAnimation();
    for (int i = 0; i < frameCount; ++i)
        object.AddFrame(-1, 0, 0, 1, 1);
    // Setting the flag to its own value looks idle, but the setter also puts a stopped object on
    // its rest frame, which depends on how many frames there are. Calling it after the loop makes
    // the object rest correctly for frameCount frames.
    object.SetHoldLastFrame(object.GetHoldLastFrame());
}

// What the object must show right after Update(now). The end event count is a running total since
// the object was made, so a repeated 1 in later steps proves that the event is not sent again.
struct FrameStep {
    std::uint32_t now;
    int frame;
    bool playing;
    int endEvents;
};

// One playback script: the settings, then updates with rising times. A loops value of -1 plays
// without end, and 0 ends at the first update.
struct PlayCase {
    const char* name;
    int frames;
    float fps;
    int loops;
    bool hold;
    std::vector<FrameStep> steps; // PlayAnimation comes before the first step
};

// The first update after PlayAnimation is the start time, so elapsed time is now minus 1000. At
// 1083 the elapsed 83 ms is still below 83.25 and frame 0 stays, while 84 ms gives frame 1. At
// 1333 the second loop begins, and at 1666 both loops are used up. In the endless case, 9100 is
// 8100 ms in, which leaves 108 ms after 24 loops of 333 ms, so frame 1 shows.
TEST(AniObjectPlayback, FrameTimingLoopsAndHold) {
    // 4 frames at 12 fps: 666 ms for two loops, a loop of 333 ms, a frame every 83.25 ms.
    const PlayCase cases[] = {
        {"two loops",
         4,
         12.0f,
         2,
         false,
         {{1000, 0, true, 0},
          {1083, 0, true, 0},
          {1084, 1, true, 0},
          {1166, 1, true, 0},
          {1167, 2, true, 0},
          {1332, 3, true, 0},
          {1333, 0, true, 0},
          {1665, 3, true, 0},
          {1666, 0, false, 1},
          {1700, 0, false, 1}}},
        {"two loops holding", 4, 12.0f, 2, true, {{1000, 0, true, 0}, {1665, 3, true, 0}, {1666, 3, false, 1}}},
        {"endless",
         4,
         12.0f,
         -1,
         false,
         {{1000, 0, true, 0}, {1334, 0, true, 0}, {1500, 2, true, 0}, {9100, 1, true, 0}}},
        {"zero loops end at the next update", 4, 12.0f, 0, false, {{1000, 0, false, 1}}},
        // Faster than one frame per millisecond: the loop length would be 0.
        {"loop shorter than 1 ms, endless",
         1,
         5000.0f,
         -1,
         false,
         {{10, 0, true, 0}, {11, 0, true, 0}, {50, 0, true, 0}}},
        {"loop shorter than 1 ms, finite", 4, 5000.0f, 2, false, {{10, 0, true, 0}, {11, 0, false, 1}}},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object and recorder per case, so neither timing nor event counts leak from one
        // case into the next.
        EAniObject object;
        EventRecorder events(object);
        BuildFrames(object, c.frames);
        object.SetFps(c.fps);
        // Set before playing, since it decides the frame the object rests on once the loops are
        // done: frame 3 with hold, frame 0 without.
        object.SetHoldLastFrame(c.hold);
        object.PlayAnimation(0, c.loops);
        // The request counts as playing at once, although its start time is not known until the
        // first update.
        EXPECT_TRUE(object.IsPlaying());
        for (const FrameStep& step : c.steps) {
            object.Update(step.now);
            EXPECT_EQ(object.GetCurrentFrame(), step.frame) << "at " << step.now;
            EXPECT_EQ(object.IsPlaying(), step.playing) << "at " << step.now;
            EXPECT_EQ(events.animationDone, step.endEvents) << "at " << step.now;
        }
        // The end of an animation must not be reported as the end of a fade.
        EXPECT_EQ(events.fadeDone, 0);
        EXPECT_EQ(events.wrongSender, 0);
    }
}

// A refused request changes nothing: the object stays stopped and its current animation stays the
// same. What matters is the state of the current animation as well as the index asked for.
TEST(AniObjectPlayback, PlayRequestsThatAreIgnored) {
    // The current animation exists and is empty: nothing plays.
    InspectableAniObject emptyCurrent;
    BuildFrames(emptyCurrent, 3);
    // The new, empty animation becomes the current one, index 1. Its emptiness blocks the request
    // for animation 0, although that one has three frames.
    emptyCurrent.AddAnimation();
    emptyCurrent.PlayAnimation(0, -1);
    EXPECT_FALSE(emptyCurrent.IsPlaying());
    EXPECT_EQ(emptyCurrent.GetCurrentAnimation(), 1);

    // No current animation at all: the same call works.
    InspectableAniObject noCurrent;
    BuildFrames(noCurrent, 3);
    // Sets the current index to -1 while the three frames stay in place. With no current animation
    // there is nothing empty to block the request, and PlayAnimation makes animation 0 current.
    noCurrent.ForgetCurrentAnimation();
    noCurrent.PlayAnimation(0, -1);
    EXPECT_TRUE(noCurrent.IsPlaying());
    EXPECT_EQ(noCurrent.GetCurrentAnimation(), 0);

    InspectableAniObject outOfRange;
    BuildFrames(outOfRange, 3);
    // There is one animation, so 1 is just past the end and -1 just before the start.
    outOfRange.PlayAnimation(1, -1);
    outOfRange.PlayAnimation(-1, -1);
    EXPECT_FALSE(outOfRange.IsPlaying());
    EXPECT_EQ(outOfRange.GetCurrentAnimation(), 0);
}

TEST(AniObjectPlayback, StopRestsOnTheEndFrame) {
    for (bool hold : {false, true}) {
        EAniObject object;
        BuildFrames(object, 4);
        object.SetHoldLastFrame(hold);
        // Changing the hold flag of a stopped object moves it to the matching rest frame
        // immediately, without an update.
        EXPECT_EQ(object.GetCurrentFrame(), hold ? 3 : 0);
        object.PlayAnimation(0, -1);
        object.Update(0);
        object.Update(200);
        // The hold flag has no influence while the animation runs: 200 ms after the start both
        // variants show frame 2. Stop then sends one forward to frame 3 and the other back to
        // frame 0.
        EXPECT_EQ(object.GetCurrentFrame(), 2);
        object.Stop();
        EXPECT_FALSE(object.IsPlaying());
        EXPECT_EQ(object.GetCurrentFrame(), hold ? 3 : 0);
    }
}

// One object runs four timed changes at once, and they must all stand still and continue together.
// The pause lasts from 1100 to 6100, and those 5000 ms must not count towards any of them.
TEST(AniObjectPlayback, PauseFreezesPlayFadeMoveAndRotationUntilResumed) {
    EAniObject object;
    EventRecorder events(object);
    BuildFrames(object, 4);
    object.PlayAnimation(0, -1);
    object.MoveTo(1000.0f, 0.0f, 1000);
    object.RotateTo(1.0f, 1000);
    object.FadeTo(0, 1000);
    // A fade needs three updates before its alpha starts to change, while the other changes take
    // their start time from the first. The updates are 1 ms apart so that the fade starts at 1002,
    // close to the rest.
    object.Update(1000); // play, move and rotation start; the fade's (zero) delay starts
    object.Update(1001); // the fade's delay ends
    object.Update(1002); // the fade starts
    object.Update(1100);
    EXPECT_EQ(object.GetCurrentFrame(), 1);
    // 100 of 1000 ms have passed since the start at 1000, so a tenth of the way to 1000 and a
    // tenth of the turn to 1.0 are done.
    EXPECT_FLOAT_EQ(object.GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(object.GetRotation(), 0.1f);
    // Kept as a reference instead of a fixed number: the pause has to hold exactly this value, and
    // the resumed fade has to go below it.
    const std::uint8_t alphaAtPause = object.GetAlpha();

    object.Pause();
    // The second call checks that pausing twice neither resumes the object nor shifts the stored
    // time.
    object.Pause();
    // The first time repeats the last update before the pause, and the others are far enough ahead
    // that the move, the rotation and the fade would be over if time were still counted.
    for (std::uint32_t now : {1100u, 3000u, 6100u}) {
        object.Update(now);
        EXPECT_EQ(object.GetCurrentFrame(), 1);
        EXPECT_FLOAT_EQ(object.GetPosition().x, 100.0f);
        EXPECT_FLOAT_EQ(object.GetRotation(), 0.1f);
        EXPECT_EQ(object.GetAlpha(), alphaAtPause);
        // A paused animation still counts as playing, because it was under way when the pause
        // came.
        EXPECT_TRUE(object.IsPlaying());
    }
    // On a paused object this continues the old play instead of starting a new one. The following
    // checks prove it, as a restart would show frame 0 at 6100.
    object.PlayAnimation(0, -1); // resume
    object.Update(6100);
    EXPECT_EQ(object.GetCurrentFrame(), 1);
    // 6200 minus the 5000 ms of pause is 1200, so the move stands at 200 of 1000 and the rotation
    // at 0.2.
    object.Update(6200); // object time 1200: elapsed 200
    EXPECT_EQ(object.GetCurrentFrame(), 2);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(object.GetRotation(), 0.2f);
    EXPECT_LT(object.GetAlpha(), alphaAtPause);
    EXPECT_EQ(events.animationDone, 0);
}

// Before the first update a play is just a request without a start time. A pause at that point
// drops it, unlike the pause of a running play, which is kept for resuming.
TEST(AniObjectPlayback, PauseCancelsAPendingPlayAndStopClearsThePause) {
    EAniObject object;
    BuildFrames(object, 4);
    object.PlayAnimation(0, -1);
    object.Pause();
    EXPECT_FALSE(object.IsPlaying());
    object.Update(500);
    EXPECT_FALSE(object.IsPlaying());
    // Clears the pause, so the next PlayAnimation is a normal start with its time taken at 600. By
    // 700 it is 100 ms in, which is frame 1.
    object.Stop();
    object.PlayAnimation(0, -1);
    object.Update(600);
    object.Update(700);
    EXPECT_EQ(object.GetCurrentFrame(), 1);
}

// A new speed must not make the picture jump. The object keeps the frame it shows and moves its
// start time back so that this frame fits the new rate.
TEST(AniObjectPlayback, SpeedChangeKeepsTheFrameAndRetimesFromIt) {
    EAniObject object;
    BuildFrames(object, 4);
    object.PlayAnimation(0, -1);
    object.Update(1000);
    object.Update(1100);
    ASSERT_EQ(object.GetCurrentFrame(), 1);
    object.SetFps(24.0f);
    // A rate of zero or below has no usable frame length, so both calls leave 24 in force.
    object.SetFps(0.0f); // ignored
    object.SetFps(-3.0f);
    EXPECT_EQ(object.GetFps(), 24.0f);
    // The same time as the last update: no time passes, so a changed frame here could come from
    // nothing but the new rate.
    object.Update(1100);
    EXPECT_EQ(object.GetCurrentFrame(), 1);
    // Restarted 41 ms before 1100, frames of 41.5 ms.
    const struct {
        std::uint32_t now;
        int frame;
    } steps[] = {{1120, 1}, {1142, 2}, {1183, 2}, {1184, 3}, {1225, 0}};
    // At 24 fps the four frames last 166 ms, counted from 1059. At 1142 that is 83 ms, the start
    // of frame 2; 1183 is 124 ms, just short of 124.5; 1184 gives frame 3; 1225 is 166 ms, a full
    // loop, so frame 0 returns.
    for (const auto& step : steps) {
        object.Update(step.now);
        EXPECT_EQ(object.GetCurrentFrame(), step.frame) << step.now;
    }
}

// The speed change is still waiting when the update at 5000 finds the single loop long over. The
// end must win: moving the start time for the new rate would bring the play back to life and send
// a second end event later.
TEST(AniObjectPlayback, SpeedChangeDoesNotRestartAPlayThatEndsInTheSamePass) {
    EAniObject object;
    EventRecorder events(object);
    BuildFrames(object, 2);
    object.PlayAnimation(0, 1);
    object.Update(0);
    object.SetFps(24.0f);
    object.Update(5000);
    EXPECT_FALSE(object.IsPlaying());
    object.Update(6000);
    EXPECT_EQ(events.animationDone, 1);
}

// The expected alpha, fading flag and number of fade events after Update(now).
struct AlphaStep {
    std::uint32_t now;
    int alpha;
    bool fading;
    int fadeEvents;
};

TEST(AniObjectPlayback, FadeWithDelay) {
    EAniObject object;
    EventRecorder events(object);
    BuildFrames(object, 1);
    // The second argument packs two times: the upper 16 bits hold the delay, 500 ms, and the lower
    // 16 bits the duration, 100 ms.
    object.FadeTo(0, (500u << 16) | 100u);
    // The object counts as fading from the request on, through the whole delay.
    EXPECT_TRUE(object.IsFading());
    const AlphaStep steps[] = {
        {1000, 255, true, 0}, // the delay starts
        {1500, 255, true, 0}, // not more than 500 ms yet
        {1501, 255, true, 0}, // the delay ends
        {1510, 255, true, 0}, // the fade takes its start
        {1560, 127, true, 0}, {1609, 2, true, 0}, {1610, 0, false, 1}, {1700, 0, false, 1},
    };
    // The fade runs from 1510, the update after the delay has ended. At 1560 half of it is done
    // and 127.5 is cut to 127; at 1609 the remaining 2.55 is cut to 2; at 1610 the target is
    // reached and the event comes once.
    for (const AlphaStep& step : steps) {
        object.Update(step.now);
        EXPECT_EQ(object.GetAlpha(), step.alpha) << step.now;
        EXPECT_EQ(object.IsFading(), step.fading) << step.now;
        EXPECT_EQ(events.fadeDone, step.fadeEvents) << step.now;
    }
    // Fading touches the alpha byte alone, and the white colour below it is intact.
    EXPECT_EQ(object.GetColor() & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(AniObjectPlayback, FadeAskedAgainAndStopped) {
    EAniObject object;
    BuildFrames(object, 1);
    object.FadeTo(55, 100); // from 255 to 55 over 100 ms
    // Three updates bring the fade to its start at 2: the delay begins, the delay ends, the fade
    // takes its time. At 52 half of the 200 steps are gone, which gives 155.
    object.Update(0);
    object.Update(1);
    object.Update(2);
    object.Update(52);
    EXPECT_EQ(object.GetAlpha(), 155);
    // Same target and duration: it starts over from its first start alpha.
    object.FadeTo(55, 100);
    // The repeated fade starts at 62. Ten of its 100 ms later it has dropped 20 from 255, giving
    // 235; starting from the current 155 would have given 145.
    object.Update(60);
    object.Update(61);
    object.Update(62);
    object.Update(72);
    EXPECT_EQ(object.GetAlpha(), 235);
    // Another target: it starts from where the alpha stands.
    object.FadeTo(255, 100);
    // This fade starts at 82 from 235. Halfway to 255 it stands at 245.
    object.Update(80);
    object.Update(81);
    object.Update(82);
    object.Update(132);
    EXPECT_EQ(object.GetAlpha(), 245);
    object.StopFade();
    // Far beyond the planned end, so a fade that was still alive would have reached 255.
    object.Update(500);
    EXPECT_FALSE(object.IsFading());
    EXPECT_EQ(object.GetAlpha(), 245);
    // A zero duration counts as 1 ms.
    object.FadeTo(0, 0);
    // The first three updates cover the delay and the start, and the fourth, 1 ms later, completes
    // the fade.
    for (std::uint32_t now : {600u, 601u, 602u, 603u})
        object.Update(now);
    EXPECT_EQ(object.GetAlpha(), 0);
    EXPECT_FALSE(object.IsFading());
}

TEST(AniObjectPlayback, PulseSwingsWithoutEndOrEvents) {
    EAniObject object;
    EventRecorder events(object);
    BuildFrames(object, 1);
    // A value different from both ends of the pulse, to show that PulseAlpha jumps to its first
    // value without waiting for an update.
    object.SetAlpha(10);
    object.PulseAlpha(255, 0, 1000);
    EXPECT_EQ(object.GetAlpha(), 255);
    const AlphaStep steps[] = {
        {0, 255, true, 0},    {1, 255, true, 0},    {2, 255, true, 0},
        {502, 127, true, 0},  {1002, 0, true, 0}, // the leg ends and the way back begins, without delay
        {1003, 0, true, 0},   {1004, 0, true, 0},   {1005, 0, true, 0},
        {1505, 127, true, 0}, {2005, 255, true, 0}, {2006, 255, true, 0},
        {2007, 255, true, 0}, {2008, 255, true, 0}, {2508, 127, true, 0},
    };
    // One leg takes 1000 ms from its own start, here at 2, 1005 and 2008. Between two legs the
    // usual three starting updates pass, during which the alpha rests at the end value. Halfway
    // through a leg 127.5 is cut to 127 in both directions.
    for (const AlphaStep& step : steps) {
        object.Update(step.now);
        EXPECT_EQ(object.GetAlpha(), step.alpha) << step.now;
        EXPECT_EQ(object.IsFading(), step.fading) << step.now;
    }
    // Two legs have ended by now, at 1002 and 2005, and neither counts as a finished fade.
    EXPECT_EQ(events.fadeDone, 0);
}

// Move and rotation share the clock but end differently: a move is over when its full duration is
// reached, a rotation one step later, when it is exceeded. With a duration of -1 the rotation has
// no end and the angle is the turn per second, so pi gives 4 pi after 4000 ms, not wrapped to one
// circle.
TEST(AniObjectPlayback, MovesAndRotations) {
    struct Step {
        std::uint32_t now;
        float x;
        float y;
        float rotation;
        bool moving;
        bool rotating;
    };
    struct Case {
        const char* name;
        int moveMs;
        float angle;
        int rotateMs;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"timed",
         200,
         1.0f,
         100,
         {{10, 0, 0, 0, true, true},
          {60, 25, 12.5f, 0.5f, true, true},
          {110, 50, 25, 1.0f, true, true}, // exactly at its end the rotation still runs
          {111, 50.5f, 25.25f, 1.0f, true, false},
          {210, 100, 50, 1.0f, false, false},
          {300, 100, 50, 1.0f, false, false}}},
        {"zero durations count as 1 ms",
         0,
         2.0f,
         0,
         {{0, 0, 0, 0, true, true}, {1, 100, 50, 2.0f, false, true}, {2, 100, 50, 2.0f, false, false}}},
        {"endless spin",
         1000,
         engine::kPi,
         -1,
         {{0, 0, 0, 0, true, true},
          {500, 50, 25, engine::kPi / 2, true, true},
          {4000, 100, 50, 4 * engine::kPi, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EAniObject object;
        BuildFrames(object, 1);
        object.MoveTo(100.0f, 50.0f, c.moveMs);
        object.RotateTo(c.angle, c.rotateMs);
        // The first step gives both changes their start time, so it shows no progress yet. In the
        // timed case 60 is 50 ms in: a quarter of the 200 ms move and half of the 100 ms rotation.
        for (const Step& step : c.steps) {
            object.Update(step.now);
            EXPECT_FLOAT_EQ(object.GetPosition().x, step.x) << step.now;
            EXPECT_FLOAT_EQ(object.GetPosition().y, step.y) << step.now;
            // A fixed tolerance, because the angles include multiples of pi that are rounded at
            // different points of the calculation.
            EXPECT_NEAR(object.GetRotation(), step.rotation, 1e-5f) << step.now;
            EXPECT_EQ(object.IsMoving(), step.moving) << step.now;
            EXPECT_EQ(object.IsRotating(), step.rotating) << step.now;
        }
    }
}

TEST(AniObjectPlayback, StoppedMoveKeepsItsPlaceAndEmptyAnimationFreezesEverything) {
    EAniObject object;
    BuildFrames(object, 1);
    object.MoveTo(100.0f, 0.0f, 100);
    object.Update(0);
    object.Update(50);
    // Stops halfway. The object stays at 50 and neither jumps to the target nor returns to the
    // start.
    object.StopMove();
    object.Update(100);
    EXPECT_FALSE(object.IsMoving());
    EXPECT_FLOAT_EQ(object.GetPosition().x, 50.0f);

    // A current animation without frames stops all timed changes.
    EAniObject empty;
    empty.AddAnimation();
    empty.MoveTo(100.0f, 0.0f, 100);
    empty.Update(0);
    // The full duration has passed, yet the move has not begun and is still reported as moving.
    empty.Update(100);
    EXPECT_TRUE(empty.IsMoving());
    EXPECT_FLOAT_EQ(empty.GetPosition().x, 0.0f);

    // Without any animation they run.
    EAniObject bare;
    bare.MoveTo(100.0f, 0.0f, 100);
    bare.Update(0);
    bare.Update(100);
    EXPECT_FLOAT_EQ(bare.GetPosition().x, 100.0f);
}

// The colour is one 32-bit value with alpha in the top byte. The flag of SetColor says whether
// that byte is replaced too: the second call passes false, so 0x80 survives while the lower three
// bytes change.
TEST(AniObjectPlayback, ColourAndPivotSetters) {
    EAniObject object;
    object.SetColor(0x80123456u, true);
    object.SetColor(0xFFABCDEFu, false);
    EXPECT_EQ(object.GetColor(), 0x80ABCDEFu);
    object.SetAlpha(0x11);
    EXPECT_EQ(object.GetColor(), 0x11ABCDEFu);
    *object.GetAlphaPtr() = 0x22;
    EXPECT_EQ(object.GetAlpha(), 0x22);
    // The offset belongs to the current animation, so without one there is nothing to point to.
    EXPECT_EQ(object.GetAnimationOffsetPtr(), nullptr);
    object.AddAnimation();
    // Writes through the pointer straight into the animation, and the getter must see the change.
    object.GetAnimationOffsetPtr()->x = 4.0f;
    EXPECT_EQ(object.GetAnimationOffset().x, 4.0f);
}

} // namespace
} // namespace scenetest
