/*
 * Plays the timer puzzle through its whole course: the intro, right and wrong cuts, skips, the
 * spark bursts, the ticking hand and the highlight under the pointer. A cut counts only when the
 * dial hand stands in the window of that wire, so the tests first set the hand's frame and then
 * press inside the wire's box. Exact limits are checked by moving the clock in single
 * milliseconds. An update runs at the current time and the clock moves afterwards, which explains
 * the offsets in the timing checks.
 */
#include "tests/game/levels/level03/BankTestEnv.h"

#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level03/Level03Names.h"

#include <algorithm>
#include <vector>

using namespace level03;

namespace level03test {
namespace {

using BankTimerTest = BankTest;

// A point inside the wire's cut rectangle.
void PressWire(Level003Scene& level, int wire) {
    // Five pixels in from the corner keeps the point clear of the box's edges.
    const Box& box = WireCutBox(wire);
    level.OnLButtonDown(box.left + 5, box.top + 5, 1);
}

TEST_F(BankTimerTest, IntroRunsTwoSecondsThenTheSparksBurnAtTheFirstPoint) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeTimer));
    Pass();
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerIntro);
    // Presses during the intro cut nothing.
    Level().CancelDialog();
    // All wires are tried, since a press let through during the intro could show either as a cut
    // or as a failed state; both are checked.
    for (int wire = 0; wire < kWireCount; ++wire)
        PressWire(Level(), wire);
    EXPECT_EQ(Level().GetWiresCut(), 0);
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerIntro);
    // The first pass took the start: at exactly 2000 ms the intro still runs, one ms later not.
    PassFor(1980);
    // The updates so far began at 0 and the clock now stands at 2000. This one runs at exactly
    // 2000, the next at 2001.
    Pass(1);
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerIntro);
    Pass();
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerRunning);
    ParticleSystem2d* sparks = Level().GetParticleSystem(Level().GetSparks());
    ASSERT_NE(sparks, nullptr);
    // This is the place of the sparks before the first cut; each right cut moves them on.
    EXPECT_EQ(sparks->GetPosition().x, 598.0f);
    EXPECT_EQ(sparks->GetPosition().y, 379.0f);
    EXPECT_EQ(Level().GetSparksRunning(), 1);
}

TEST_F(BankTimerTest, RightCutsOnTheWindowEdgesRaiseTheRateAndMoveTheSparks) {
    EnterRunningTimer();
    EAniObject* hand = Level().GetAniObject(Level().GetDialHand());
    ASSERT_NE(hand, nullptr);
    const float startFps = hand->GetFps();
    // Three raises multiply the rate by 1.35 cubed, about 2.46, so the start rate has to lie below
    // roughly 14.2 for the result to stay under 35.
    ASSERT_LT(startFps * 1.35f * 1.35f * 1.35f, 35.0f) << "the demo dial starts slow enough for three raises";

    // Frame 8 is the last one that wire 0 accepts: at 9 the same press fails, as the test of the
    // error remarks shows.
    SetDialFrame(8);
    PressWire(Level(), 0);
    EXPECT_EQ(Level().GetWiresCut(), 1);
    EXPECT_EQ(WireAnimation(0), 1);
    EXPECT_TRUE(Played(kCueWireCut));
    EXPECT_FLOAT_EQ(hand->GetFps(), startFps * 1.35f);
    ParticleSystem2d* sparks = Level().GetParticleSystem(Level().GetSparks());
    EXPECT_EQ(sparks->GetPosition().x, 650.0f);

    SetDialFrame(46);
    PressWire(Level(), 1);
    SetDialFrame(15);
    PressWire(Level(), 2);
    EXPECT_EQ(Level().GetWiresCut(), 3);
    // The factor builds on the raised rate each time and not on the first one.
    EXPECT_FLOAT_EQ(hand->GetFps(), startFps * 1.35f * 1.35f * 1.35f);
    EXPECT_EQ(sparks->GetPosition().x, 661.0f);
    EXPECT_EQ(sparks->GetPosition().y, 463.0f);

    // The fourth cut ends the puzzle: the state changes, the sparks stop with no particle left
    // alive, and the regulator and the hand stand still.
    SetDialFrame(39);
    PressWire(Level(), 3);
    EXPECT_EQ(Level().GetWiresCut(), 4);
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerDefused);
    EXPECT_EQ(Level().GetSparksRunning(), 0);
    EXPECT_FALSE(sparks->IsRunning());
    EXPECT_EQ(sparks->GetLiveCount(), 0);
    EXPECT_FALSE(Level().IsObjectPlaying(Level().GetRegulator()));
    // The frame is compared with itself 300 ms later, which at the raised rate would be several
    // frames if the hand still ran.
    const int frozen = hand->GetCurrentFrame();
    PassFor(300);
    EXPECT_EQ(hand->GetCurrentFrame(), frozen);
    EXPECT_TRUE(Said(u"id_tnt_good1"));
    // Presses after the defusing do nothing.
    SetDialFrame(0);
    // Frame 0 and an already cut wire would be a wrong press in the running state; here it must
    // not turn the defused timer into a failed one.
    PressWire(Level(), 0);
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerDefused);
}

TEST_F(BankTimerTest, AWrongCutFreezesTheHandUntilItsDialogueEnds) {
    EnterRunningTimer();
    // One right cut comes first, so that the test can show what a mistake leaves alone: the cut
    // wire, the raised rate and the place of the sparks.
    SetDialFrame(8);
    PressWire(Level(), 0);
    EAniObject* hand = Level().GetAniObject(Level().GetDialHand());
    const float raised = hand->GetFps();

    // Frame 3 lies in wire 0's window only: wire 1 is pressed out of its own.
    SetDialFrame(3);
    PressWire(Level(), 1);
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerFailed);
    EXPECT_EQ(Level().GetWiresCut(), 1) << "a wrong cut undoes nothing";
    EXPECT_EQ(WireAnimation(0), 1);
    EXPECT_EQ(WireAnimation(1), 0);
    PassFor(300);
    EXPECT_EQ(hand->GetCurrentFrame(), 3) << "the hand stands";
    const auto& said = Services().Remarks();
    ASSERT_FALSE(said.empty());
    // The search is tied to position 0, so this asks whether the id begins with the common part;
    // which of the error remarks follows is left to chance.
    EXPECT_EQ(said.back().rfind(u"id_tnt_error", 0), 0u);

    // A press during the error dialogue is ignored.
    PressWire(Level(), 1);
    EXPECT_EQ(Level().GetWiresCut(), 1);

    // The end of the error dialogue is what sets the timer running again. The hand then starts
    // over from frame 0, but at the rate it had before the mistake.
    FinishDialog();
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerRunning);
    Pass(1);
    EXPECT_EQ(hand->GetCurrentFrame(), 0);
    PassFor(200);
    EXPECT_GT(hand->GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(hand->GetFps(), raised);
    EXPECT_EQ(Level().GetParticleSystem(Level().GetSparks())->GetPosition().x, 650.0f);
}

TEST_F(BankTimerTest, AWrongWindowOnTheNextWireIsWrongTooAndTheErrorIsChosenByRand) {
    // rand() % 3 picks error 1, 2 or 3. A press seeds the generator with the product of its
    // coordinates: a point of the wire's box for each remainder.
    const char16_t* errors[3] = {u"id_tnt_error1", u"id_tnt_error2", u"id_tnt_error3"};
    const Box& box = WireCutBox(0);
    for (int remainder = 0; remainder < 3; ++remainder) {
        int x = box.left;
        // Walks along one line of the box, since y is fixed at top + 5, until the product x * y
        // gives a seed whose first number has the wanted remainder. The check after the loop
        // catches a box too narrow to hold one.
        for (; x < box.right; ++x) {
            SeedRandom(static_cast<std::uint32_t>(x * (box.top + 5)));
            if (RandomInt() % 3 == remainder)
                break;
        }
        ASSERT_LT(x, box.right);
        EnterRunningTimer();
        // One frame past wire 0's window, so the wire is the next in turn and only the moment is
        // wrong.
        SetDialFrame(9);
        // The press goes to the very point the search found instead of through PressWire, whose
        // fixed point would give another seed.
        Level().OnLButtonDown(x, box.top + 5, 1);
        EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerFailed);
        ASSERT_FALSE(Services().Remarks().empty());
        EXPECT_EQ(Services().Remarks().back(), errors[remainder]) << remainder;
    }
}

// Each spark burst lasts 300 + rand() % 200 ms and emits for 290 ms less; the next one starts
// once more than its length has passed.
TEST_F(BankTimerTest, SparkBurstsFollowOneAnother) {
    EnterRunningTimer();
    ParticleSystem2d* sparks = Level().GetParticleSystem(Level().GetSparks());
    ASSERT_NE(sparks, nullptr);
    // A start of -1 means that no burst runs. Waiting for it puts the test between two bursts, and
    // the next update begins a new one.
    ASSERT_TRUE(PassUntil([&] { return Level().GetBurstStart() == -1; }, 1000));
    Pass(1);
    const int start = Level().GetBurstStart();
    const int length = Level().GetBurstLength();
    // The burst took the time of its update, and the clock has moved on by 1 ms since.
    ASSERT_EQ(start, static_cast<int>(m_now) - 1);
    EXPECT_GE(length, 300);
    EXPECT_LT(length, 500);
    EXPECT_EQ(sparks->GetDuration(), length - 290);
    // Jumps straight to the burst's full length. The update at exactly that time keeps it, the one
    // a millisecond later ends it.
    m_now = static_cast<std::uint32_t>(start + length);
    Pass(1);
    EXPECT_EQ(Level().GetBurstStart(), start);
    Pass(1);
    EXPECT_EQ(Level().GetBurstStart(), -1);
}

TEST_F(BankTimerTest, SkipsCutByExactAmountAndAFullOneDefuses) {
    EnterRunningTimer();
    EAniObject* hand = Level().GetAniObject(Level().GetDialHand());
    const float fps = hand->GetFps();
    // Half of the four wires is two, cut in order from wire 0. The sparks move on to the place
    // that belongs to two cuts, as they would after cuts by hand.
    EXPECT_EQ(Level().SkipMinigame(0.5f), -1);
    EXPECT_EQ(Level().GetWiresCut(), 2);
    EXPECT_EQ(WireAnimation(0), 1);
    EXPECT_EQ(WireAnimation(1), 1);
    EXPECT_EQ(WireAnimation(2), 0);
    EXPECT_EQ(Level().GetParticleSystem(Level().GetSparks())->GetPosition().x, 641.0f);
    EXPECT_FLOAT_EQ(hand->GetFps(), fps) << "a skip leaves the rate";
    // The amount adds to what is already cut: 0.3 brings one more wire. The full skip after it
    // stops at four although only one wire was left.
    Level().SkipMinigame(0.3f);
    EXPECT_EQ(Level().GetWiresCut(), 3);
    Level().SkipMinigame(1.0f);
    EXPECT_EQ(Level().GetWiresCut(), 4);
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerDefused);
    EXPECT_EQ(Level().GetSparksRunning(), 1) << "the skip leaves the flag as it was";
    EXPECT_TRUE(Said(u"id_tnt_good1"));
    // Outside the running state a skip does nothing.
    Level().SkipMinigame(1.0f);
    // The timer is defused by now, so the count stays at four.
    EXPECT_EQ(Level().GetWiresCut(), 4);
}

TEST_F(BankTimerTest, AFullSkipFromTheStartDefusesAtOnce) {
    EnterRunningTimer();
    Level().SkipMinigame(1.0f);
    EXPECT_EQ(Level().GetWiresCut(), 4);
    // Every wire has to show its cut picture, not just be counted as cut.
    for (int wire = 0; wire < kWireCount; ++wire)
        EXPECT_EQ(WireAnimation(wire), 1) << wire;
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerDefused);
}

TEST_F(BankTimerTest, TheHandTicksOnceOnEachArrivalAtThirtyOne) {
    EnterRunningTimer();
    Services().Clear();
    // Frame 30 is passed to the level first, so that 31 is an arrival. SetDialFrame moves only the
    // hand; the level sees the new frame in the Pass that follows.
    SetDialFrame(30);
    Pass(1);
    SetDialFrame(31);
    // The hand starts in the middle of frame 31, and these few milliseconds do not carry it out
    // again. Staying on the frame must not repeat the tick.
    for (int i = 0; i < 4; ++i)
        Pass(1);
    EXPECT_EQ(PlayedCount(kCueTick1), 1);
    EXPECT_EQ(PlayedCount(kCueTick2), 0);
    // The second tick has its own frame, 59, and its own cue.
    SetDialFrame(58);
    Pass(1);
    SetDialFrame(59);
    for (int i = 0; i < 4; ++i)
        Pass(1);
    EXPECT_EQ(PlayedCount(kCueTick2), 1);
    // Coming back to 31 from another frame counts as a new arrival, so the first cue plays again.
    SetDialFrame(31);
    Pass(1);
    EXPECT_EQ(PlayedCount(kCueTick1), 2);
}

TEST_F(BankTimerTest, HoveringAWireShowsItsHighlightAndStartsThePulse) {
    EnterRunningTimer();
    // With no wire under the pointer the pulse stands.
    Pass();
    EXPECT_FALSE(Level().IsTimerRunning(Level().GetPulseTimer()));
    const Box& box = WireCutBox(2);
    // The pointer's move is only taken in here; the highlight shows after the next update.
    Level().OnMouseMove(box.left + 3, box.top + 3, 0);
    Pass();
    EAniObject* highlight = Level().GetAniObject(Level().GetWireHighlight());
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->IsVisible());
    // The highlight's animation number matches the hovered wire, 2, and it is placed for that
    // wire.
    EXPECT_EQ(highlight->GetCurrentAnimation(), 2);
    EXPECT_EQ(highlight->GetPosition().x, 567.0f);
    // Started, the pulse runs from the next update's timers on.
    Pass();
    EXPECT_TRUE(Level().IsTimerRunning(Level().GetPulseTimer()));
    // One pulse a second: dark as each cycle begins, bright half way.
    std::vector<std::uint32_t> dark;
    std::vector<std::uint32_t> bright;
    // 175 updates of 20 ms are 3500 ms, enough for three dark moments and two bright ones wherever
    // in the cycle the loop begins.
    for (int frame = 0; frame < 175; ++frame) {
        Pass();
        if (highlight->GetAlpha() == 0)
            dark.push_back(m_now);
        if (highlight->GetAlpha() == 255)
            bright.push_back(m_now);
    }
    ASSERT_GE(dark.size(), 3u);
    ASSERT_GE(bright.size(), 2u);
    // Darkness must return after exactly 1000 ms, so the full pulse falls on the same updates in
    // each cycle.
    for (std::size_t i = 1; i < dark.size(); ++i)
        EXPECT_EQ(dark[i] - dark[i - 1], 1000u) << i;
    // A bright moment may come before the first dark one, so the search takes the first that lies
    // after it; half a cycle later is 500 ms.
    const auto brightAfter = std::find_if(bright.begin(), bright.end(), [&](std::uint32_t t) { return t > dark[0]; });
    ASSERT_NE(brightAfter, bright.end());
    EXPECT_EQ(*brightAfter, dark[0] + 500);
    // Leaving the wire hides the highlight and stops its pulse timer with the next update.
    Level().OnMouseMove(10, 10, 0);
    Pass();
    EXPECT_FALSE(highlight->IsVisible());
    EXPECT_FALSE(Level().IsTimerRunning(Level().GetPulseTimer()));
}

} // namespace
} // namespace level03test
