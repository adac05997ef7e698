/*
 * Derives game time from the platform clock by subtracting the finished pauses and freezing during
 * a current one.
 */
#include "engine/core/GameClock.h"

#include "platform/Clock.h"

namespace engine {
namespace {
constexpr std::int64_t kTicksPerSecond = 1000000;
} // namespace

std::uint64_t GameClock::GetTimeMs(bool pauseExcluded) {
    m_lastReading = platform::clock::NowMicroseconds();
    std::int64_t ticks = m_lastReading;
    if (pauseExcluded)
        ticks = (m_paused ? m_pauseStart : m_lastReading) - m_pausedTotal;
    return static_cast<std::uint64_t>(ticks * 1000 / kTicksPerSecond);
}

void GameClock::Pause() {
    if (m_paused)
        return;
    m_pauseStart = m_lastReading;
    m_paused = true;
}

void GameClock::Resume() {
    if (!m_paused)
        return;
    // Called only for the fresh reading it stores, which ends the pause now. Paused at 2000000 and
    // resumed at 5000000 adds 3000000.
    GetTimeMs(true);
    m_pausedTotal += m_lastReading - m_pauseStart;
    m_pauseStart = 0;
    m_paused = false;
}

void GameClock::Reset() {
    m_lastReading = platform::clock::NowMicroseconds();
}

} // namespace engine
