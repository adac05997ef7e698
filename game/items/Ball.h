#pragma once

#include "game/items/AniItem.h"
#include "game/items/ItemTween.h"
#include "game/items/PSItem.h"

#include <cstdint>
#include <string_view>

// A chip of the last temple minigame: it appears by growing from nothing, pulses between 1.0 and
// 1.2 while chosen, vanishes by shrinking, and bursts stars. The ball's scale goes to the object
// alone; the item's stored scale stays.
class Ball : public AniItem {
public:
    static constexpr int kStateRest = 0;
    static constexpr int kStatePulseUp = 1;
    static constexpr int kStatePulseDown = 5;
    static constexpr int kStateAppear = 19;
    static constexpr int kStateVanish = 20;
    static constexpr int kStarRate = 300;

    Ball(EAbstractScene* scene, int durationMs);

    // Visible: shown at once and resting; else it appears. Also loads the stars
    // ("particles/ps_star.xml", 300 a second).
    bool Load(std::u16string_view name, ItemPoint point, bool visible);
    void Update(std::uint32_t now) override;
    void Draw(const SpriteHolder& holder) override;

    // On: the pulse begins with its falling half, from 1.2. Off: rest where the pulse is.
    void SetPulse(bool on);
    bool IsAnimating() const { return m_state != kStateRest; }
    void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }
    void SetTweenDuration(int ms) { m_tween.length = static_cast<float>(ms); }
    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    void SetCell(int cell) { m_cell = cell; }
    int GetCell() const { return m_cell; }
    float GetCurrentScale() const { return m_currentScale; }
    PSItem& GetParticles() { return m_stars; }

private:
    using AniItem::Load;
    // One step of the running ball tween over the given length: the scale at its progress, then,
    // past its end, the end scale and the next state.
    template <typename ScaleAt>
    void StepTween(std::uint32_t now, float length, ScaleAt scaleAt, float endScale, int nextState);
    void SetBallScale(float scale);

    int m_kind = 0;
    int m_state = kStateAppear;
    ItemTween m_tween;
    float m_pulseHeight = 0.0f;
    float m_currentScale = 0.0f;
    int m_cell = 0;
    bool m_visibleAtLoad = false;
    float m_pulseSpan = 5.0f;
    PSItem m_stars;
};
