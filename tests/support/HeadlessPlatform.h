#pragma once

#include <cstdint>

namespace testsupport {

// The platform clock in manual mode for the object's lifetime: it stands at the start value
// and moves only when the test advances it.
class ScopedManualClock {
public:
    explicit ScopedManualClock(std::int64_t startMicroseconds = 1'000'000);
    ~ScopedManualClock();
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
};

// The headless back end for the object's lifetime, on its default desktop (1280x1024, with
// the 1024x768 mode) at 96 dpi; a test may change those, they are put back afterwards with
// the queue of events emptied.
class HeadlessPlatform {
public:
    // init false leaves starting the back end to the code under test (the game's boot does it);
    // the desktop and the clean-up are the same.
    explicit HeadlessPlatform(bool init = true);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // False when the back end was to be started and could not be.
    bool Started() const { return m_started; }

private:
    bool m_started = false;
};

} // namespace testsupport
