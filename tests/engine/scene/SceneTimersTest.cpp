// Scene timers on a hand-fed clock: expiry, repetition, restarts, pauses, and timers added
// while the timers are being visited.
#include "engine/scene/AbstractScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Update runs nothing but the timers, and each OnTimer call is noted in fired, in order. The
// onTimer hook runs after that, inside the timer pass, so a test can add or restart timers from
// there.
class TimerScene : public EAbstractScene {
public:
    void Render(const SpriteHolder&) override {}
    bool Init() override { return true; }
    void Update(std::uint32_t now) override { UpdateTimers(now); }
    void OnTimer(int index) override {
        fired.push_back(index);
        if (onTimer)
            onTimer(index);
    }
    std::vector<int> fired;
    std::function<void(int)> onTimer;
};

// One step of a script: an optional action before the update, the update, then checks of
// timer 0.
struct TimerStep {
    // The time is the clock's reading, not the gap since the last step. The firedCount is the
    // total since the script began.
    int now;
    std::function<void(TimerScene&)> before;
    bool running;
    float progress;
    int firedCount;
};

struct TimerScript {
    const char* name;
    int interval;
    bool startNow;
    bool repeat;
    std::vector<TimerStep> steps;
};

TEST(SceneTimers, Scripts) {
    // Builds a step's action; the flag is captured by value because the action runs long after
    // this call has returned.
    const auto pause = [](bool on) { return [on](TimerScene& s) { s.PauseTimer(0, on); }; };
    // The progress tells the idle states apart: 0 for a timer not yet started, 1 for one that
    // expired and -0.01 for one that was stopped. In the repeating script the cycle begun at 1000
    // is seen to end at 2250, so 2750 is half of the next one and not three quarters.
    const TimerScript scripts[] = {
        {"one-shot: the first update starts the cycle, expiry one interval later, once",
         1000,
         true,
         false,
         {{5000, nullptr, true, 0.0f, 0},
          {5999, nullptr, true, 0.999f, 0},
          {6000, nullptr, false, 1.0f, 1},
          {9000, nullptr, false, 1.0f, 1}}},
        {"repeating: never calls OnTimer, progress falls back at each cycle",
         1000,
         true,
         true,
         {{0, nullptr, true, 0.0f, 0},
          {500, nullptr, true, 0.5f, 0},
          {1000, nullptr, true, 0.0f, 0},
          {1500, nullptr, true, 0.5f, 0},
          // The next cycle starts at the update that saw the end, not at the end itself.
          {2250, nullptr, true, 0.0f, 0},
          {2750, nullptr, true, 0.5f, 0}}},
        {"StartTimer on a running one-shot restarts it at the next update",
         1000,
         true,
         false,
         {{0, nullptr, true, 0.0f, 0},
          {600, nullptr, true, 0.6f, 0},
          {700, [](TimerScene& s) { EXPECT_TRUE(s.StartTimer(0, 1000, false)); }, true, 0.0f, 0},
          {1000, nullptr, true, 0.3f, 0},
          {1699, nullptr, true, 0.999f, 0},
          {1700, nullptr, false, 1.0f, 1}}},
        {"a 5 s pause in the middle of a 10 s interval: expiry 15 s after the start",
         10000,
         true,
         false,
         {{0, nullptr, true, 0.0f, 0},
          {5000, pause(true), true, 0.5f, 0},
          {7000, nullptr, true, 0.5f, 0},
          {10000, pause(false), true, 0.5f, 0},
          {12000, nullptr, true, 0.7f, 0},
          {14999, nullptr, true, 0.9999f, 0},
          {15000, nullptr, false, 1.0f, 1}}},
        {"added without start: waits for StartTimer",
         100,
         false,
         false,
         {{0, nullptr, false, 0.0f, 0},
          {500, nullptr, false, 0.0f, 0},
          {600, [](TimerScene& s) { s.StartTimer(0, 200, false); }, true, 0.0f, 0},
          {800, nullptr, false, 1.0f, 1}}},
        {"StopTimer: idle at once, no call",
         100,
         true,
         false,
         {{0, nullptr, true, 0.0f, 0},
          {50, [](TimerScene& s) { s.StopTimer(0); }, false, -0.01f, 0},
          {500, nullptr, false, -0.01f, 0}}},
    };
    for (const TimerScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // A new scene for each script makes its timer number 0 again and empties the list of
        // calls.
        TimerScene scene;
        ASSERT_EQ(scene.AddTimer(script.interval, script.startNow, script.repeat), 0);
        for (const TimerStep& step : script.steps) {
            // The action comes before the update of the same step, so a timer restarted at 700
            // takes 700 as its start and expires at 1700.
            if (step.before)
                step.before(scene);
            scene.Update(static_cast<std::uint32_t>(step.now));
            EXPECT_EQ(scene.IsTimerRunning(0), step.running) << step.now;
            EXPECT_NEAR(scene.GetTimerProgress(0), step.progress, 1e-4) << step.now;
            EXPECT_EQ(static_cast<int>(scene.fired.size()), step.firedCount) << step.now;
        }
    }
}

TEST(SceneTimers, BadArgumentsAndIndexes) {
    TimerScene scene;
    // A refused timer uses up no index: the next one added still gets 0.
    EXPECT_EQ(scene.AddTimer(0, true, false), -1);
    EXPECT_EQ(scene.AddTimer(100, true, false), 0);
    EXPECT_EQ(scene.AddTimer(100, true, false), 1);
    EXPECT_FALSE(scene.StartTimer(2, 100, false));
    EXPECT_FALSE(scene.StartTimer(-1, 100, false));
    // An interval of 0 is refused here too, and timer 0 keeps its 100 ms, as its expiry below
    // shows.
    EXPECT_FALSE(scene.StartTimer(0, 0, false));
    EXPECT_FALSE(scene.IsTimerRunning(-1));
    EXPECT_FALSE(scene.IsTimerRunning(7));
    EXPECT_EQ(scene.GetTimerProgress(7), 0.0f);
    // Calls on bad indexes reach no timer: both still run and expire on time.
    scene.PauseTimer(7, true);
    scene.PauseTimer(-1, true);
    scene.StopTimer(-3);
    scene.StopTimer(2);
    // The first update is what starts both cycles, so the interval of 100 runs from 0 and both
    // expire at 100, in index order.
    scene.Update(0);
    EXPECT_TRUE(scene.IsTimerRunning(0));
    EXPECT_TRUE(scene.IsTimerRunning(1));
    scene.Update(100);
    EXPECT_EQ(scene.fired, (std::vector<int>{0, 1}));
}

TEST(SceneTimers, TimersAddedDuringThePassAreVisitedInIt) {
    TimerScene scene;
    scene.AddTimer(100, true, false);
    scene.onTimer = [&](int index) {
        // Only timer 0 reacts; otherwise each of the 200 new timers would add 200 more when it
        // expired.
        if (index != 0)
            return;
        // Enough new timers to move the list's storage while it is being walked.
        for (int i = 0; i < 200; ++i)
            scene.AddTimer(50, true, false);
        scene.StartTimer(0, 30, false);
    };
    scene.Update(0);
    scene.Update(100);
    // The new timers were visited at 100 but only began their 50 ms there, so timer 0 is still the
    // only one to have fired.
    ASSERT_EQ(scene.fired, std::vector<int>{0});
    for (int i = 1; i <= 200; ++i)
        ASSERT_TRUE(scene.IsTimerRunning(i)) << i; // started in the same pass, at 100
    EXPECT_FALSE(scene.IsTimerRunning(0));         // restarted: pending until the next pass
    // This pass starts the restarted timer 0, so its 30 ms run from 130 and not from the 100 at
    // which it was restarted.
    scene.Update(130);
    EXPECT_TRUE(scene.IsTimerRunning(0));
    scene.Update(150);
    // The 200 timers begun at 100 expire at 150, which with the first call of timer 0 makes 201.
    // Timer 0 itself is not due until 160.
    EXPECT_EQ(scene.fired.size(), 201u);
    scene.Update(160);
    EXPECT_EQ(scene.fired.back(), 0);
}

} // namespace
