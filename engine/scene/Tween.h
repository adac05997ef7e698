#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/SpriteHolder.h"

#include <cstdint>
#include <memory>
#include <vector>

// Plain values driven over time through chains of linear segments. The owner keeps the
// variable; a tween writes into it through a pointer. A tween may be given a guard, a token
// that lives exactly as long as the variable's owner (EAbstractObject::GetLifetimeToken):
// once the guard has expired the tween writes nothing more and counts as finished.
namespace data_tween {

using pointf = PointF;

class CBaseVariableTween {
public:
    static constexpr int kKindNone = -1;
    static constexpr int kKindPoint = 2;
    static constexpr int kKindByte = 3;

    CBaseVariableTween() = default;
    CBaseVariableTween(int kind, void* target, std::weak_ptr<const void> guard, bool guarded)
        : m_kind(kind), m_target(target), m_guard(std::move(guard)), m_guarded(guarded) {}
    virtual ~CBaseVariableTween() = default;
    CBaseVariableTween(const CBaseVariableTween&) = delete;
    CBaseVariableTween& operator=(const CBaseVariableTween&) = delete;

    virtual void* GetTarget() const { return nullptr; }
    // elapsed: ms since the tweener's start. True once the tween has finished.
    virtual bool Update(std::uint32_t) { return true; }
    virtual bool Start() { return false; }

    int GetKind() const { return m_kind; }
    // False once the guard of a guarded tween has expired.
    bool IsTargetAlive() const { return !m_guarded || !m_guard.expired(); }

protected:
    int m_kind = kKindNone;
    void* m_target = nullptr;

private:
    std::weak_ptr<const void> m_guard;
    bool m_guarded = false;
};

template <typename T> struct TweenSegment {
    T from{};
    T to{};
    int start = 0;
    int duration = 0;
};

// Instantiated for std::uint8_t (a byte such as an alpha value) and pointf.
template <typename T> class CVariableTween : public CBaseVariableTween {
public:
    CVariableTween(T* target, std::weak_ptr<const void> guard, bool guarded);

    void* GetTarget() const override { return m_target; }
    bool Update(std::uint32_t elapsed) override;
    // Takes the first segment's from value from the variable; false without segments.
    bool Start() override;

    // A later segment begins at the previous segment's start plus its own duration and delay.
    void AddSegment(T to, int duration, int delay);
    int GetSegmentCount() const { return static_cast<int>(m_segments.size()); }
    // -1 before the first start; the segment count once all have ended.
    int GetCurrentSegment() const { return m_current; }
    const TweenSegment<T>& GetSegment(int index) const { return m_segments[static_cast<std::size_t>(index)]; }

private:
    T* Variable() const { return static_cast<T*>(m_target); }

    std::vector<TweenSegment<T>> m_segments;
    int m_current = -1;
};

extern template class CVariableTween<std::uint8_t>;
extern template class CVariableTween<pointf>;

// Owns tweens, one per variable, starts them together and advances them from the game clock.
// Publishes event 0 (sender: the tweener's publisher part) from the update that leaves no tween.
class CDataTweener : public event_system::CEventPublisher {
public:
    static constexpr int kEventAllDone = 0;

    CDataTweener() = default;
    ~CDataTweener() override;
    CDataTweener(const CDataTweener&) = delete;
    CDataTweener& operator=(const CDataTweener&) = delete;

    bool AddByteTween(std::uint8_t* variable, std::uint8_t to, int duration, int delay);
    bool AddPointTween(pointf* variable, pointf to, int duration, int delay);
    // The same for a variable that lives inside an object which may go away first.
    bool AddByteTween(std::uint8_t* variable, std::uint8_t to, int duration, int delay,
                      std::weak_ptr<const void> guard);
    bool AddPointTween(pointf* variable, pointf to, int duration, int delay, std::weak_ptr<const void> guard);

    CBaseVariableTween* FindTween(const void* variable) const;
    // Starts every tween; the clock starts at the next update. Returns the number of tweens.
    int Start();
    void Update(int now);
    // The start time is left as it is.
    void Clear();

    int GetTweenCount() const { return static_cast<int>(m_tweens.size()); }
    bool IsRunning() const { return m_startTime != -1; }

private:
    template <typename T>
    bool AddTween(T* variable, T to, int duration, int delay, std::weak_ptr<const void> guard, bool guarded);

    std::vector<std::unique_ptr<CBaseVariableTween>> m_tweens;
    bool m_startRequested = false;
    int m_startTime = -1;
};

} // namespace data_tween
