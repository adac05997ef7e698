#pragma once

#include <cstdint>

namespace engine {

// The game object's clock: a raw reading of the platform clock and a game time that stands
// still while the game is paused. It starts paused with the pause starting at the clock's
// origin, so the first Resume makes game time start near 0 and nothing before the first
// activation counts. Ticks are microseconds of platform::clock, so tests drive it by hand.
class GameClock {
public:
    // Milliseconds; every call takes a fresh reading. Raw (false): since the clock's origin.
    // Pause excluded (true): without the finished pauses, frozen at the pause start while paused.
    std::uint64_t GetTimeMs(bool pauseExcluded);

    // The pause starts at the last reading taken, not at a new one: game time freezes at the
    // value the most recent update saw. Pausing twice keeps the first start.
    void Pause();
    // Adds the pause span to the paused total; nothing when not paused.
    void Resume();

    bool IsPaused() const { return m_paused; }
    // Takes a reading without returning it.
    void Reset();

private:
    std::int64_t m_lastReading = 0;
    std::int64_t m_pauseStart = 0;
    std::int64_t m_pausedTotal = 0;
    bool m_paused = true;
};

} // namespace engine
