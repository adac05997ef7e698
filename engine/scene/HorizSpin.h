#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AniObject.h"

#include <cstdint>
#include <optional>

// Published by EHorizSpin (type 0) with the slider's new value.
class CHorizSpinEvent : public event_system::CEvent {
public:
    static constexpr int kType = 0;
    explicit CHorizSpinEvent(int value) : CEvent(kType), m_value(value) {}
    int m_value;
};

// The horizontal slider of option screens: animation 0 is the track, 1 the knob, 2 the knob
// while dragged. Holds a value from 0 to 100. A change made by the player (drag or click)
// publishes CHorizSpinEvent with the slider's publisher part as the sender; a value set by
// code publishes nothing.
class EHorizSpin : public EAniObject {
public:
    EHorizSpin() = default;
    ~EHorizSpin() override;

    int GetType() const override { return kTypeInput; }
    void Draw(const SpriteHolder& holder) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;

    // The knob's path, relative to the slider's position.
    void SetRange(int minimumX, int maximumX, int y);
    // Only the width and height are used.
    void SetKnobRect(int x, int y, int width, int height);
    // Relative to the slider's position; a click inside moves the knob under the point.
    void SetClickRect(int x, int y, int width, int height);
    // Publish on every move while dragging, not only at release.
    void SetLiveUpdate(bool on) { m_liveUpdate = on; }
    // Clamped to 0..100. Always true.
    bool SetValue(int value);
    int GetValue() const { return m_value; }
    int GetKnobX() const { return m_knobX; }
    bool IsDragging() const { return m_dragging; }

private:
    // The value for a knob whose left edge is at offset pixels from the path's start.
    int ValueAt(float offset) const;

    int m_knobMinX = 0;
    int m_knobMaxX = 100;
    int m_knobY = 0;
    int m_value = 0;
    int m_knobX = 0;
    bool m_dragging = false;
    float m_grabOffset = 0.0f;
    bool m_userChanged = false;
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    Box m_knobRect;
    std::optional<Box> m_clickRect;
    bool m_liveUpdate = false;
};
