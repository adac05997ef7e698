/*
 * Checks the platform layer's process-wide state: starting and stopping it, reading environment
 * variables, choosing the default back end and driving the clock by hand. As that state outlives a
 * test, variables are set through scoped objects, and the platform and clock tests put back what
 * they changed.
 */
#include "platform/Platform.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(Platform, HeadlessStartsAndStopsAndRefusesASecondInit) {
    ASSERT_TRUE(platform::Init(platform::BackendKind::Headless));
    EXPECT_TRUE(platform::IsInitialised());
    EXPECT_EQ(platform::CurrentBackend(), platform::BackendKind::Headless);
    EXPECT_FALSE(platform::Init(platform::BackendKind::Headless));
    platform::Shutdown();
    EXPECT_FALSE(platform::IsInitialised());
    // A second Shutdown must do no harm.
    platform::Shutdown();
}

TEST(Platform, EnvironmentTellsAnEmptyValueFromNone) {
    EXPECT_EQ(platform::GetEnvironment("VORREL_NEVER_SET_IN_ANY_TEST"), std::nullopt);
    {
        testsupport::ScopedEnv empty("VORREL_ENV_PROBE", "");
        // A variable set to nothing yields an empty string, while an unset one yields nullopt.
        EXPECT_EQ(platform::GetEnvironment("VORREL_ENV_PROBE"), std::string());
    }
    testsupport::ScopedEnv set("VORREL_ENV_PROBE", "a b=c");
    EXPECT_EQ(platform::GetEnvironment("VORREL_ENV_PROBE"), "a b=c");
}

TEST(Platform, DefaultBackendIsHeadlessWithoutADisplayOrWhenForced) {
    testsupport::ScopedEnv noDisplay("DISPLAY", "");
    testsupport::ScopedEnv noWayland("WAYLAND_DISPLAY", "");
    {
        testsupport::ScopedEnv forced("VORREL_HEADLESS", "0");
        // "0" does not force headless; the empty display variables lead to it here.
        EXPECT_EQ(platform::DefaultBackend(), platform::BackendKind::Headless);
    }
    // Display and Wayland variables are both empty until now, so this one alone makes the last
    // check choose Sdl.
    testsupport::ScopedEnv display("DISPLAY", ":0");
    {
        testsupport::ScopedEnv forced("VORREL_HEADLESS", "1");
        EXPECT_EQ(platform::DefaultBackend(), platform::BackendKind::Headless);
    }
    testsupport::ScopedEnv notForced("VORREL_HEADLESS", "0");
    EXPECT_EQ(platform::DefaultBackend(), platform::BackendKind::Sdl);
}

TEST(Clock, ManualModeMovesOnlyWhenDriven) {
    // The times add up in microseconds: 5000 + 16500 = 21500, and the sleep moves the clock by
    // 10000 more to 31500, or 31.5 ms, without waiting.
    platform::clock::UseManualClock(5000);
    EXPECT_EQ(platform::clock::NowMicroseconds(), 5000);
    platform::clock::AdvanceMilliseconds(16.5);
    EXPECT_EQ(platform::clock::NowMicroseconds(), 21500);
    platform::clock::SleepMilliseconds(10);
    EXPECT_DOUBLE_EQ(platform::clock::NowMilliseconds(), 31.5);
    platform::clock::AdvanceMicroseconds(-100); // never backwards
    EXPECT_EQ(platform::clock::NowMicroseconds(), 31500);
    platform::clock::UseRealClock();
    const auto a = platform::clock::NowMicroseconds();
    const auto b = platform::clock::NowMicroseconds();
    // Two quick readings may be equal, so only going backwards fails.
    EXPECT_LE(a, b);
}

} // namespace
