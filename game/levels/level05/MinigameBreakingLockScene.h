#pragma once

#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"
#include "game/levels/level05/Level05Math.h"

#include <cstdint>
#include <vector>

// The lock's result. It travels on the scene's one publisher, where the comics publishes its
// own events 0, 1 and 2, so a listener tells it from those by its class.
class RingLockSolvedEvent : public event_system::CEvent {
public:
    static constexpr int kCode = 0;
    RingLockSolvedEvent() : CEvent(kCode) {}
};

// The safe's ring lock: three concentric rings turned by dragging about the lock centre. A
// ring's latch opens while the ring stands at its target; each target follows the ring inside
// it, so the rings are set from the inside out. With all three open and the button up, the
// lock publishes its event 0 after 1500 ms. Its objects live in the owning scene's table.
class MinigameBreakingLockScene : public virtual event_system::CEventPublisher, public virtual EAbstractScene {
public:
    static constexpr int kEventSolved = RingLockSolvedEvent::kCode;

    struct LockRing {
        int ringObject = -1;
        int latchObject = -1;
        int highlightObject = -1;
        int sparks = -1;
        float angle = 0.0f;
        float offset = 0.0f;
        float grabAngle = 0.0f;
        float grabPointerAngle = 0.0f;
        int grabX = 0;
        int grabY = 0;
        bool latchOpen = false;
        bool highlighted = false;
    };

    MinigameBreakingLockScene() = default;
    ~MinigameBreakingLockScene() override = default;

    bool Init() override;
    void Render(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    int OnLButtonDown2(int x, int y, int keys) override { return OnButtonDown(x, y, keys); }
    int OnLButtonUp(int x, int y, int keys) override { return OnButtonUp(x, y, keys); }
    void OnMouseMove(int x, int y, int keys) override;

    int OnButtonDown(int x, int y, int keys);
    int OnButtonUp(int x, int y, int keys);
    int HitTestRing(int x, int y, PointF centre) const;
    // Solves the lock: the rings fade in at their targets and the next update opens them.
    virtual void ShowRings();

    // ---- For the level and the tests ----
    const std::vector<LockRing>& GetRings() const { return m_rings; }
    float GetBaseAngle() const { return m_baseAngle; }
    float GetRingTarget(int ring) const;
    int GetGrabbedRing() const { return m_grabbedRing; }
    int GetHoveredRing() const { return m_hoveredRing; }
    float GetPointerAngle() const { return m_pointerAngle; }
    bool IsAllOpen() const { return m_allOpen; }
    bool IsFinishPending() const { return m_finishPending; }
    bool IsLockButtonDown() const { return m_buttonDown; }
    int GetFinishTimerStart() const { return m_finishTimerStart; }
    int GetSolveState() const { return m_solveState; }
    int GetLockCursorObject() const { return m_cursorObject; }
    SoundCueTable& GetLockCues() { return m_sounds; }

private:
    void PlaceSparks(LockRing& ring, int index);

    int m_hoveredRing = 0;
    int m_backObject = -1;
    int m_hubObject = -1;
    int m_cursorObject = -1;
    float m_pointerAngle = 0.0f;
    std::vector<LockRing> m_rings;
    float m_baseAngle = 0.0f;
    int m_grabbedRing = -1;
    bool m_allOpen = false;
    bool m_finishPending = false;
    bool m_buttonDown = false;
    int m_finishTimerStart = -1;
    bool m_rotateSoundOn = false;
    int m_rotateSoundTimer = -1;
    int m_solveState = 0;
    SoundCueTable m_sounds;
};
