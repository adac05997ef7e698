#include "tests/support/HeadlessPlatform.h"

#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {
constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;
constexpr int kDpi = 96;

void DefaultDesktop() {
    platform::gfx::SetHeadlessDisplay(kDesktopWidth, kDesktopHeight);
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
    if (platform::IsInitialised())
        platform::Shutdown();
    DefaultDesktop();
}

} // namespace testsupport
