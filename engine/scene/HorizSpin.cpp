#include "engine/scene/HorizSpin.h"

#include <algorithm>

EHorizSpin::~EHorizSpin() = default;

void EHorizSpin::SetRange(int minimumX, int maximumX, int y) {
    m_knobMinX = minimumX;
    m_knobMaxX = maximumX;
    m_knobY = y;
}

void EHorizSpin::SetKnobRect(int x, int y, int width, int height) {
    m_knobRect = {x, y, width, height};
}

void EHorizSpin::SetClickRect(int x, int y, int width, int height) {
    m_clickRect = Box{x, y, width, height};
}

bool EHorizSpin::SetValue(int value) {
    m_value = std::clamp(value, 0, 100);
    m_knobX = m_knobMinX + (m_knobMaxX - m_knobMinX) * m_value / 100;
    if (m_userChanged) {
        m_userChanged = false;
        CHorizSpinEvent event(m_value);
        Publish(static_cast<event_system::CEventPublisher*>(this), &event);
    }
    return true;
}

int EHorizSpin::ValueAt(float offset) const {
    const int range = m_knobMaxX - m_knobMinX;
    if (offset <= 0.0f)
        return 0;
    if (offset > static_cast<float>(range))
        return 100;
    return static_cast<int>(offset * 100.0f / static_cast<float>(range));
}

void EHorizSpin::Draw(const SpriteHolder& holder) {
    if (GetAnimationCount() < 3 || !IsVisible())
        return;
    const PointF position = GetPosition();
    PlayAnimation(0, -1);
    EAniObject::Draw(holder);
    PlayAnimation(m_dragging ? 2 : 1, -1);
    SetPosition(position.x + static_cast<float>(m_knobX), position.y + static_cast<float>(m_knobY));
    EAniObject::Draw(holder);
    SetPositionVector(position);
}

int EHorizSpin::OnLButtonDown2(int x, int y, int) {
    const PointF position = GetPosition();
    const float left = position.x + static_cast<float>(m_knobX);
    const float top = position.y + static_cast<float>(m_knobY);
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (left <= fx && fx < left + static_cast<float>(m_knobRect.width) && top <= fy &&
        fy < top + static_cast<float>(m_knobRect.height)) {
        m_dragging = true;
        m_grabOffset = fx - left;
        PlayAnimation(2, -1);
        return -1;
    }
    if (!m_clickRect)
        return -1;
    const int originX = static_cast<int>(position.x);
    const int originY = static_cast<int>(position.y);
    const int rectLeft = originX + m_clickRect->x;
    const int rectTop = originY + m_clickRect->y;
    if (!(rectLeft <= x && x < rectLeft + m_clickRect->width && rectTop <= y && y < rectTop + m_clickRect->height))
        return -1;
    // The knob jumps under the point; points beyond the track's ends are pulled in a little.
    const int l = originX + m_knobMinX;
    const int m = originX + m_knobMaxX + m_knobRect.width;
    int px = x;
    if (px < l)
        px = l + 10;
    if (px > m)
        px = m - 7;
    px -= m_knobRect.width / 2;
    const int range = m_knobMaxX - m_knobMinX;
    // A path without length has only its two ends.
    const int value = range != 0 ? (px - l) * 100 / range : (px > l ? 100 : 0);
    m_userChanged = true;
    SetValue(value);
    return -1;
}

void EHorizSpin::OnMouseMove(int x, int, int) {
    if (!m_dragging)
        return;
    if (m_liveUpdate)
        m_userChanged = true;
    const float l = GetPosition().x + static_cast<float>(m_knobMinX);
    SetValue(ValueAt(static_cast<float>(x) - m_grabOffset - l));
}

int EHorizSpin::OnLButtonUp(int, int, int) {
    if (m_dragging) {
        m_dragging = false;
        PlayAnimation(1, -1);
        m_userChanged = true;
        SetValue(m_value);
    }
    return -1;
}
