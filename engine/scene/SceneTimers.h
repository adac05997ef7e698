#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The timers of a scene, measured in the game time given to Update. A timer's index is its
// place in the list; the list only grows.
class SceneTimers {
public:
    struct Timer {
        bool running = false;
        bool paused = false;
        bool startPending = false; // the cycle starts at the next Update
        bool repeat = false;
        int cycleStart = 0;
        int interval = 1;
        int current = 0; // game time minus the paused total, frozen while paused
        int pauseStart = -1;
        int pausedTotal = 0;
    };

    // -1 for an interval of 0.
    int Add(int intervalMs, bool startNow, bool repeat);
    // Restarts the timer at the next Update; false for a bad index or an interval of 0.
    bool Start(int index, int intervalMs, bool repeat);
    // The pause begins or ends at the next Update.
    void Pause(int index, bool paused);
    void Stop(int index);
    bool IsRunning(int index) const;
    // Elapsed part of the cycle; 0 for a bad index, exactly 1 for an expired one-shot timer.
    float GetProgress(int index) const;
    // Visits every timer in index order, also those added by expired() during the pass;
    // expired(index) is called when a one-shot timer ends.
    void Update(int now, const std::function<void(int)>& expired);

    int GetCount() const { return static_cast<int>(m_timers.size()); }
    const Timer* Get(int index) const;

private:
    Timer* Find(int index);

    std::vector<Timer> m_timers;
};
