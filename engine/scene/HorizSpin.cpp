/*
 * Runs a slider whose knob follows a value from 0 to 100. Presses, drags and code all end in
 * SetValue, which clamps the value, places the knob and publishes an event only if m_userChanged
 * was set just before. Drawing uses the one object twice, first for the track and then for the
 * knob.
 */
#include "engine/scene/HorizSpin.h"

#include "engine/scene/SceneMath.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

namespace {

int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

bool EHorizSpin::SetValue(int value) {
    m_value = std::clamp(value, 0, 100);
    const std::int64_t range = static_cast<std::int64_t>(m_knobMaxX) - m_knobMinX;
    // With a path from 20 to 220, value 25 puts the knob at 20 + 200 * 25 / 100 = 70. The 64-bit
    // range keeps extreme ends from overflowing.
    m_knobX = ClampToInt(m_knobMinX + range * m_value / 100);
    if (m_userChanged) {
        // Cleared before publishing, so a handler that calls SetValue does not publish again.
        m_userChanged = false;
        CHorizSpinEvent event(m_value);
        Publish(static_cast<event_system::CEventPublisher*>(this), &event);
    }
    return true;
}

int EHorizSpin::ValueAt(float offset) const {
    const auto range = static_cast<float>(static_cast<std::int64_t>(m_knobMaxX) - m_knobMinX);
    // Written as a negation so that NaN also gives 0. Past both tests the range is above 0, so the
    // division is sound: offset 50 on a path of 200 gives 25.
    if (!(offset > 0.0f))
        return 0;
    if (offset > range)
        return 100;
    return engine::TruncToInt(offset * 100.0f / range);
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
    // The knob was drawn by moving the whole object, so the slider's own position has to come
    // back.
    SetPositionVector(position);
}

int EHorizSpin::OnLButtonDown2(int x, int y, int) {
    const PointF position = GetPosition();
    const float left = position.x + static_cast<float>(m_knobX);
    const float top = position.y + static_cast<float>(m_knobY);
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (engine::HalfOpenRectContains(left, top, left + static_cast<float>(m_knobRect.width),
                                     top + static_cast<float>(m_knobRect.height), fx, fy)) {
        m_dragging = true;
        // Remembers where on the knob it was grabbed, so that the knob does not jump when the drag
        // starts.
        m_grabOffset = fx - left;
        PlayAnimation(2, -1);
        return -1;
    }
    if (!m_clickRect)
        return -1;
    // Positions and rectangles come from content: wide arithmetic, no conversion out of range.
    const std::int64_t originX = engine::TruncToInt(position.x);
    const std::int64_t originY = engine::TruncToInt(position.y);
    const std::int64_t rectLeft = originX + m_clickRect->x;
    const std::int64_t rectTop = originY + m_clickRect->y;
    if (!engine::HalfOpenRectContains<std::int64_t>(rectLeft, rectTop, rectLeft + m_clickRect->width,
                                                    rectTop + m_clickRect->height, x, y))
        return -1;
    // The knob jumps under the point; points beyond the track's ends are pulled in a little.
    const std::int64_t l = originX + m_knobMinX;
    const std::int64_t m = originX + m_knobMaxX + m_knobRect.width;
    std::int64_t px = x;
    if (px < l)
        px = l + 10;
    if (px > m)
        px = m - 7;
    // Centres the knob on the point. With the path starting at 100, a length of 100 and a knob 20
    // wide, a click at 160 gives 150 and so value 50. A result outside 0 to 100 is clamped by
    // SetValue.
    px -= m_knobRect.width / 2;
    const std::int64_t range = static_cast<std::int64_t>(m_knobMaxX) - m_knobMinX;
    // A path without length has only its two ends.
    const std::int64_t value = range != 0 ? (px - l) * 100 / range : (px > l ? 100 : 0);
    m_userChanged = true;
    SetValue(ClampToInt(value));
    return -1;
}

void EHorizSpin::OnMouseMove(int x, int, int) {
    if (!m_dragging)
        return;
    // Without live updates the value and knob still follow the pointer, but the event waits for
    // the release.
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
