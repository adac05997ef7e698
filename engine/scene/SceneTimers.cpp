/*
 * Keeps a list of interval timers that advance only when Update is called. Adding or starting a
 * timer merely marks it pending; the next update launches it and takes that moment as the start of
 * its cycle. Later updates measure the time since then with pauses taken out. A one-shot timer
 * that runs out reports its index through the callback, which the scene passes to OnTimer, while a
 * repeating one begins a new cycle without a call.
 */
#include "engine/scene/SceneTimers.h"

#include "engine/scene/AbstractScene.h"

const SceneTimers::Timer* SceneTimers::Get(int index) const {
    if (index < 0 || index >= static_cast<int>(m_timers.size()))
        return nullptr;
    return &m_timers[static_cast<std::size_t>(index)];
}

SceneTimers::Timer* SceneTimers::Find(int index) {
    // Sharing the bounds check of Get is sound because this object is not const here.
    return const_cast<Timer*>(static_cast<const SceneTimers*>(this)->Get(index));
}

int SceneTimers::Add(int intervalMs, bool startNow, bool repeat) {
    // Zero is refused here and in Start because GetProgress divides by the interval.
    if (intervalMs == 0)
        return -1;
    Timer timer;
    timer.startPending = startNow;
    timer.repeat = repeat;
    timer.interval = intervalMs;
    m_timers.push_back(timer);
    return static_cast<int>(m_timers.size()) - 1;
}

bool SceneTimers::Start(int index, int intervalMs, bool repeat) {
    Timer* timer = Find(index);
    if (!timer || intervalMs == 0)
        return false;
    // Clearing the flag sends even a running timer back through the launch step, so it restarts
    // from zero. The pause fields must be reset too, or old paused time would be subtracted from
    // the new cycle.
    timer->running = false;
    timer->startPending = true;
    timer->repeat = repeat;
    timer->interval = intervalMs;
    timer->paused = false;
    timer->pauseStart = -1;
    timer->pausedTotal = 0;
    return true;
}

void SceneTimers::Pause(int index, bool paused) {
    // Only the wish is stored; the clock freezes or resumes at the next update.
    if (Timer* timer = Find(index))
        timer->paused = paused;
}

void SceneTimers::Stop(int index) {
    if (Timer* timer = Find(index)) {
        timer->current = -1;
        timer->running = false;
        // Also cancels a start that no update has carried out yet.
        timer->startPending = false;
    }
}

bool SceneTimers::IsRunning(int index) const {
    const Timer* timer = Get(index);
    return timer && timer->running;
}

float SceneTimers::GetProgress(int index) const {
    const Timer* timer = Get(index);
    if (!timer)
        return 0.0f;
    // Reflects the last update, not the present moment: a 1000 ms cycle begun at 5000 with current
    // at 5250 gives 0.25.
    return static_cast<float>(timer->current - timer->cycleStart) / static_cast<float>(timer->interval);
}

void SceneTimers::Update(int now, const std::function<void(int)>& expired) {
    // By index, with the size read each turn: expired() may add timers, which moves the storage.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        Timer& timer = m_timers[i];
        if (!timer.running) {
            if (timer.startPending) {
                timer.startPending = false;
                timer.running = true;
                timer.current = now;
                timer.cycleStart = now;
            }
            // The launching update never expires a timer, however short its interval.
            continue;
        }
        // Example: a cycle starts at 1000, and updates see the pause at 1400 and its end at 1900.
        // Until then current stays 1400; pausedTotal becomes 500, so at 2000 current is 1500.
        timer.current = now - timer.pausedTotal;
        if (timer.pauseStart != -1)
            timer.current = timer.pauseStart - timer.pausedTotal;
        if (timer.paused && timer.pauseStart == -1) {
            timer.pauseStart = now;
        } else if (!timer.paused && timer.pauseStart != -1) {
            timer.pausedTotal += now - timer.pauseStart;
            timer.pauseStart = -1;
        }
        if (static_cast<std::uint32_t>(timer.current - timer.cycleStart) < static_cast<std::uint32_t>(timer.interval))
            continue;
        if (timer.repeat) {
            // The new cycle counts from the time of this update, so a 1000 ms cycle noticed after
            // 1030 ms shifts the following ones by 30.
            timer.cycleStart = timer.current;
            continue;
        }
        // Pinning the time to the interval's end makes the final progress exactly 1. The flags are
        // cleared before the callback, so a Start made from inside it stays in force.
        timer.current = timer.cycleStart + timer.interval;
        timer.running = false;
        timer.startPending = false;
        // Last: the timer reference may not survive the call.
        if (expired)
            expired(static_cast<int>(i));
    }
}

// ---- The scene's side ----

int EAbstractScene::AddTimer(int intervalMs, bool startNow, bool repeat) {
    return m_timers.Add(intervalMs, startNow, repeat);
}

bool EAbstractScene::StartTimer(int index, int intervalMs, bool repeat) {
    return m_timers.Start(index, intervalMs, repeat);
}

void EAbstractScene::PauseTimer(int index, bool paused) {
    m_timers.Pause(index, paused);
}

void EAbstractScene::StopTimer(int index) {
    m_timers.Stop(index);
}

bool EAbstractScene::IsTimerRunning(int index) const {
    return m_timers.IsRunning(index);
}

float EAbstractScene::GetTimerProgress(int index) const {
    return m_timers.GetProgress(index);
}

void EAbstractScene::UpdateTimers(std::uint32_t now) {
    // OnTimer runs inside the loop, so a timer added there with startNow is launched in the same
    // pass.
    m_timers.Update(static_cast<int>(now), [this](int index) { OnTimer(index); });
}
