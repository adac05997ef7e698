/*
 * Checks how game time, GetTimeMs(true), parts from raw time, GetTimeMs(false), when the clock is
 * paused and resumed. The tests move a hand-driven platform clock by set steps, so the expected
 * readings are exact. Raw time follows the platform clock throughout, while game time stands still
 * during a pause and then goes on from its last reading.
 */
#include "engine/core/GameClock.h"

#include "platform/Clock.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

using engine::GameClock;
namespace clk = platform::clock;

class GameClockTest : public ::testing::Test {
protected:
    testsupport::ScopedManualClock m_clock{0};
};

TEST_F(GameClockTest, StartsPausedSoTimeBeforeTheFirstActivationDoesNotCount) {
    clk::UseManualClock(5'000'000);
    GameClock clock;
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_EQ(clock.GetTimeMs(true), 0u);
    EXPECT_EQ(clock.GetTimeMs(false), 5000u);
    clock.Resume();
    EXPECT_FALSE(clock.IsPaused());
    clk::AdvanceMilliseconds(16);
    EXPECT_EQ(clock.GetTimeMs(true), 16u);
    EXPECT_EQ(clock.GetTimeMs(false), 5016u);
}

TEST_F(GameClockTest, PauseFreezesGameTimeAtTheLastReadingAndResumeContinuesFromIt) {
    GameClock clock;
    clock.Resume();
    clk::AdvanceMilliseconds(100);
    EXPECT_EQ(clock.GetTimeMs(true), 100u);
    // Deactivation comes later than the last update's reading: game time keeps the update's value.
    clk::AdvanceMilliseconds(30);
    clock.Pause();
    clk::AdvanceMilliseconds(2000);
    EXPECT_EQ(clock.GetTimeMs(true), 100u);
    EXPECT_EQ(clock.GetTimeMs(true), 100u);
    EXPECT_EQ(clock.GetTimeMs(false), 2130u);
    // Game time was last read at 100 ms and resumes at raw 2130 ms, so 2030 ms are left out from
    // here on.
    clock.Resume();
    EXPECT_EQ(clock.GetTimeMs(true), 100u);
    clk::AdvanceMilliseconds(5);
    EXPECT_EQ(clock.GetTimeMs(true), 105u);
}

TEST_F(GameClockTest, RepeatedPauseKeepsTheFirstStartAndResumeWithoutPauseChangesNothing) {
    GameClock clock;
    clock.Resume();
    clk::AdvanceMilliseconds(10);
    clock.GetTimeMs(true);
    clock.Pause();
    clk::AdvanceMilliseconds(50);
    clock.GetTimeMs(false); // a raw reading while paused must not move the pause start
    // Had this call restarted the pause, game time would resume at 60 instead of 10.
    clock.Pause();
    clock.Resume();
    EXPECT_EQ(clock.GetTimeMs(true), 10u);
    clk::AdvanceMilliseconds(7);
    clock.Resume();
    EXPECT_EQ(clock.GetTimeMs(true), 17u);
}

TEST_F(GameClockTest, MillisecondsTruncate) {
    GameClock clock;
    clock.Resume();
    clk::AdvanceMicroseconds(1999);
    EXPECT_EQ(clock.GetTimeMs(true), 1u);
    EXPECT_EQ(clock.GetTimeMs(false), 1u);
}

} // namespace
