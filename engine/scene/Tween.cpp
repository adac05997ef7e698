/*
 * Moves plain values along queued linear segments and drops a tween once it has ended or its guard
 * has expired. Adding a segment only queues it; Start reads the variable's present value as the
 * first origin, and the next Update takes its own time as the clock's zero. From then on the
 * elapsed milliseconds go to the tweens, which write into their variables. The tweener goes idle
 * before it publishes its event, so a listener can add tweens and call Start again.
 */
#include "engine/scene/Tween.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace data_tween {
namespace {

// Works in floats so that a falling value needs no special case: 200 to 100 at 0.25 gives 175.
std::uint8_t Interpolate(std::uint8_t from, std::uint8_t to, float x) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * x;
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

pointf Interpolate(pointf from, pointf to, float x) {
    return {from.x + (to.x - from.x) * x, from.y + (to.y - from.y) * x};
}

} // namespace

template <typename T>
CVariableTween<T>::CVariableTween(T* target, std::weak_ptr<const void> guard, bool guarded)
    : CBaseVariableTween(std::is_same_v<T, pointf> ? kKindPoint : kKindByte, target, std::move(guard), guarded) {}

// The new segment's own duration sets the distance from the previous start: 300 ms after a delay
// of 100 starts at 100, and a second 300 ms without delay starts at 400, where the first ends.
template <typename T> void CVariableTween<T>::AddSegment(T to, int duration, int delay) {
    int start = delay;
    if (!m_segments.empty())
        start = delay + duration + m_segments.back().start;
    m_segments.push_back({T{}, to, start, duration});
}

// Also restarts a tween under way, from whatever value the variable holds now. Later segments get
// their origin when Update reaches them.
template <typename T> bool CVariableTween<T>::Start() {
    if (m_segments.empty() || !IsTargetAlive())
        return false;
    m_segments.front().from = *Variable();
    m_current = 0;
    return true;
}

template <typename T> bool CVariableTween<T>::Update(std::uint32_t elapsed) {
    if (!IsTargetAlive())
        return true;
    // Not started yet: created while the tweener ran; it waits for the next Start.
    if (m_current < 0)
        return false;
    const int count = static_cast<int>(m_segments.size());
    if (m_current >= count)
        return true;
    TweenSegment<T>& segment = m_segments[static_cast<std::size_t>(m_current)];
    // Signed, since an unsigned difference would wrap during the delay: 50 ms elapsed with a start
    // of 100 gives -50, and the tween waits.
    const std::int64_t sinceStart = static_cast<std::int64_t>(elapsed) - segment.start;
    if (sinceStart < 0)
        return false;
    // A segment without duration jumps to its end.
    float x = segment.duration > 0 ? static_cast<float>(sinceStart) / static_cast<float>(segment.duration) : 2.0f;
    const T from = segment.from;
    const T to = segment.to;
    // Exactly 1 writes the end value but keeps the segment for one more update. A call finishes
    // one segment at most, so after a long frame a chain catches up over several updates.
    if (x > 1.0f) {
        x = 1.0f;
        ++m_current;
        if (m_current < count)
            m_segments[static_cast<std::size_t>(m_current)].from = to;
    }
    *Variable() = Interpolate(from, to, x);
    return m_current >= count;
}

template class CVariableTween<std::uint8_t>;
template class CVariableTween<pointf>;

CDataTweener::~CDataTweener() = default;

template <typename T>
bool CDataTweener::AddTween(T* variable, T to, int duration, int delay, std::weak_ptr<const void> guard, bool guarded) {
    if (!variable)
        return false;
    // The guard counts only when the tween is created; further segments for the same variable run
    // under the first one. The guarded flag is needed because an empty weak_ptr reads as expired.
    auto* tween = dynamic_cast<CVariableTween<T>*>(FindTween(variable));
    if (!tween) {
        auto created = std::make_unique<CVariableTween<T>>(variable, std::move(guard), guarded);
        tween = created.get();
        m_tweens.push_back(std::move(created));
    }
    tween->AddSegment(to, duration, delay);
    return true;
}

bool CDataTweener::AddByteTween(std::uint8_t* variable, std::uint8_t to, int duration, int delay) {
    return AddTween(variable, to, duration, delay, {}, false);
}

bool CDataTweener::AddPointTween(pointf* variable, pointf to, int duration, int delay) {
    return AddTween(variable, to, duration, delay, {}, false);
}

bool CDataTweener::AddByteTween(std::uint8_t* variable, std::uint8_t to, int duration, int delay,
                                std::weak_ptr<const void> guard) {
    return AddTween(variable, to, duration, delay, std::move(guard), true);
}

bool CDataTweener::AddPointTween(pointf* variable, pointf to, int duration, int delay,
                                 std::weak_ptr<const void> guard) {
    return AddTween(variable, to, duration, delay, std::move(guard), true);
}

CBaseVariableTween* CDataTweener::FindTween(const void* variable) const {
    for (const auto& tween : m_tweens) {
        // A dead owner's address may already belong to a new variable.
        if (tween->GetTarget() == variable && tween->IsTargetAlive())
            return tween.get();
    }
    return nullptr;
}

int CDataTweener::Start() {
    m_startRequested = true;
    for (const auto& tween : m_tweens)
        tween->Start();
    return static_cast<int>(m_tweens.size());
}

void CDataTweener::Update(int now) {
    if (m_startRequested) {
        m_startTime = now;
        m_startRequested = false;
    }
    if (m_startTime == -1)
        return;
    const auto elapsed = static_cast<std::uint32_t>(now - m_startTime);
    for (std::size_t i = 0; i < m_tweens.size();) {
        if (m_tweens[i]->Update(elapsed))
            m_tweens.erase(m_tweens.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (m_tweens.empty()) {
        m_startTime = -1;
        event_system::CEvent event(kEventAllDone);
        Publish(static_cast<event_system::CEventPublisher*>(this), &event);
    }
}

// A clock already running goes on, so the next Update finds no tween and publishes the all-done
// event.
void CDataTweener::Clear() {
    m_tweens.clear();
}

} // namespace data_tween
