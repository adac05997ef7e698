/*
 * Puts the process-wide clock, display and event queue into a known state for a test and resets
 * them in the destructors. The desktop is set before the back end starts and again after it has
 * shut down, so changes made by one test do not reach the next.
 */
#include "tests/support/HeadlessPlatform.h"

#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {
constexpr int kDpi = 96;

// The headless back end's own default: room for a window of the logical size.
void DefaultDesktop() {
    platform::gfx::SetHeadlessDisplay(1280, 1024, {{1280, 1024, 32, 60}, {1024, 768, 32, 60}});
    platform::events::SetHeadlessDpi(kDpi);
}
} // namespace

ScopedManualClock::ScopedManualClock(std::int64_t startMicroseconds) {
    platform::clock::UseManualClock(startMicroseconds);
}

ScopedManualClock::~ScopedManualClock() {
    platform::clock::UseRealClock();
}

HeadlessPlatform::HeadlessPlatform(bool init) {
    DefaultDesktop();
    if (init) {
        m_started = platform::Init(platform::BackendKind::Headless);
        EXPECT_TRUE(m_started) << "the headless back end did not start";
    }
}

HeadlessPlatform::~HeadlessPlatform() {
    platform::events::FlushEvents();
    // The code under test may have started or stopped the back end itself, so the platform is
    // asked instead of m_started.
    if (platform::IsInitialised())
        platform::Shutdown();
    DefaultDesktop();
}

} // namespace testsupport
