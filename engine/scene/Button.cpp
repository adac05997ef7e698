/*
 * Turns mouse input, visibility and animation progress into button states and polled clicks. A
 * move or an appearance under the pointer brings hover, and a press while hovering starts the
 * pressed look. For a plain button the click arises when that animation ends; for a check box it
 * arises at the press. Either way it waits as pending until a later update moves it to the latch,
 * which the owner reads. Updates therefore have to keep running for clicks to arrive, and a button
 * that is hidden or was not drawn loses them.
 */
#include "engine/scene/Button.h"

#include "engine/data/XmlDocument.h"
#include "engine/scene/SceneMath.h"

#include <cstdint>

namespace {

// One source shared by all buttons, built on first use so it exists however early it is set.
EButton::PointerSource& PointerSourceSlot() {
    static EButton::PointerSource source;
    return source;
}

// Absent or not a number: 0; beyond int: saturated.
int IntAttribute(const TiXmlElement* element, const char* name) {
    int value = 0;
    XmlQueryInt(element, name, value);
    return value;
}

} // namespace

void EButton::SetPointerSource(PointerSource source) {
    PointerSourceSlot() = std::move(source);
}

EButton::~EButton() = default;

void EButton::Draw(const SpriteHolder& holder) {
    const std::uint64_t frame = m_drawnFrames ? *m_drawnFrames : 0;
    // Hidden or fully transparent buttons do not record the frame, so they count as not drawn and
    // take no press.
    if (frame != 0 && IsVisible() && (GetColor() & 0xFF000000u) != 0 && m_drawnFrame != frame) {
        // A gap in the frame numbers means the button was away: last drawn in 5 and now in 7, it
        // appears again; in 6 it simply continues.
        const bool appears = m_drawnFrame == 0 || m_drawnFrame + 1 != frame;
        m_drawnFrame = frame;
        if (appears)
            HoverUnderPointer();
    }
    EAniObject::Draw(holder);
}

bool EButton::IsDrawn() const {
    // Without a frame source, or while the count is still 0, the button counts as drawn.
    return !m_drawnFrames || *m_drawnFrames == 0 || m_drawnFrame == *m_drawnFrames;
}

void EButton::Show(int state, int animation, int loops) {
    m_state = state;
    PlayAnimation(animation, loops);
}

void EButton::ShowPressed() {
    // Once as a press, endlessly as the checked look.
    Show(kStatePressed, 2, m_toggleMode ? -1 : 1);
}

bool EButton::LoadParams(const TiXmlElement* element) {
    if (!element)
        return false;
    const TiXmlElement* params = element->FirstChildElement("button_params");
    const TiXmlElement* rect = params ? params->FirstChildElement("focus_rect") : nullptr;
    if (rect)
        SetFocusRect(IntAttribute(rect, "offset_x"), IntAttribute(rect, "offset_y"), IntAttribute(rect, "width"),
                     IntAttribute(rect, "height"));
    return true;
}

void EButton::SetFocusRect(int offsetX, int offsetY, int width, int height) {
    m_focus = {offsetX, offsetY, width, height};
}

bool EButton::HitTest(int x, int y) {
    // Positions and rectangles come from content: wide arithmetic, no conversion out of range.
    std::int64_t originX = engine::TruncToInt(m_position.x);
    std::int64_t originY = engine::TruncToInt(m_position.y);
    // A centred button's position is its middle, so half the screen size is taken off. At x 400
    // with a width of 100 the origin is 350; a focus offset of 10 and width of 80 then accept 360
    // to 439.
    if (m_orientation == kOrientCentre) {
        const platform::gfx::Rect screen = GetScreenRect();
        originX -= (static_cast<std::int64_t>(screen.right) - screen.left) / 2;
        originY -= (static_cast<std::int64_t>(screen.bottom) - screen.top) / 2;
    }
    const std::int64_t left = originX + m_focus.offsetX;
    const std::int64_t top = originY + m_focus.offsetY;
    return engine::HalfOpenRectContains<std::int64_t>(left, top, left + m_focus.width, top + m_focus.height, x, y);
}

bool EButton::WasClicked() {
    const bool clicked = m_clickLatch;
    m_clickLatch = false;
    return clicked;
}

bool EButton::DropClick() {
    // In toggle mode the pressed state means checked, not a click under way, so it is neither
    // reported nor reset.
    const bool pressing = m_state == kStatePressed && !m_toggleMode;
    const bool clicked = m_clickLatch || m_clickPending || pressing;
    m_clickLatch = false;
    m_clickPending = false;
    // Leaving the pressed state keeps the end of the animation from raising a click in a later
    // update.
    if (pressing)
        Show(kStateNormal, 0);
    return clicked;
}

void EButton::SetEnabled(bool enabled) {
    m_enabled = enabled;
    // A check box keeps its state, so disabling it does not uncheck it. A plain button goes back
    // to normal, which also cancels a press still animating.
    if (!m_toggleMode)
        Show(kStateNormal, 0);
    HoverUnderPointer();
}

void EButton::SetVisible(bool visible) {
    const bool appears = visible && !IsVisible();
    EAniObject::SetVisible(visible);
    if (appears)
        HoverUnderPointer();
}

void EButton::HoverUnderPointer() {
    if (!IsVisible() || !m_enabled || m_state != kStateNormal)
        return;
    // The last known position is the fallback that the source, if set, may overwrite.
    int x = m_lastMouseX;
    int y = m_lastMouseY;
    if (const PointerSource& source = PointerSourceSlot())
        source(x, y);
    if (HitTest(x, y))
        Show(kStateHover, 1);
}

// Sets no click, so the owner does not see its own change as the user's. Asking for the state
// already held returns true without restarting the animation.
bool EButton::SetChecked(bool checked) {
    if (!m_toggleMode || !IsVisible())
        return false;
    if (checked && (m_state == kStateNormal || m_state == kStateHover))
        Show(kStatePressed, 2);
    else if (!checked && m_state == kStatePressed)
        Show(kStateHover, 0);
    return true;
}

// Only the normal and hover states change, so a running press or a checked box is left alone.
void EButton::SetHighlighted(bool on) {
    m_forcedHighlight = on;
    if (on && m_state == kStateNormal)
        Show(kStateHover, 1);
    else if (!on && m_state == kStateHover)
        Show(kStateNormal, 0);
}

// Skips the hover, visibility and enabled checks of a real press. A plain button still clicks
// through its animation's end; in toggle mode this checks the box without raising a click.
void EButton::Press() {
    ShowPressed();
}

int EButton::OnLButtonDown(int x, int y, int) {
    if (!IsVisible() || !m_enabled || !IsDrawn())
        return -1;
    m_lastMouseX = x;
    m_lastMouseY = y;
    if (!HitTest(x, y))
        return -1;
    if (m_state == kStateHover)
        ShowPressed();
    else if (m_state == kStatePressed && m_toggleMode)
        Show(kStateHover, 0); // unchecked, still under the mouse
    // A press without a hover before it presses nothing.
    if (m_toggleMode)
        m_clickPending = true;
    return 0;
}

void EButton::OnMouseMove(int x, int y, int) {
    if (!IsVisible())
        return;
    m_lastMouseX = x;
    m_lastMouseY = y;
    if (HitTest(x, y) && m_enabled) {
        if (m_state == kStateNormal)
            Show(kStateHover, 1);
        return;
    }
    // A forced highlight keeps the hover look after the pointer leaves, and a press under way is
    // not cancelled either.
    if (m_forcedHighlight)
        return;
    // Leaving during the press animation cancels the click; a checked box stays checked.
    if (!m_toggleMode ? m_state != kStateNormal : m_state == kStateHover)
        Show(kStateNormal, 0);
}

void EButton::Update(std::uint32_t now) {
    EAniObject::Update(now);
    GetScreenRect();
    if (!IsVisible() || !IsDrawn()) {
        m_clickLatch = false;
        m_clickPending = false;
        // A press animation that ends out of sight clicks nothing.
        if (m_state == kStatePressed && !m_toggleMode && !IsPlaying())
            Show(kStateNormal, 0);
        return;
    }
    // Restores the highlight after something else, such as enabling the button, has put it back to
    // normal.
    if (m_forcedHighlight && m_state == kStateNormal)
        Show(kStateHover, 1);
    // Runs before the animation check below, so a click raised there reaches the latch one update
    // later and can still be dropped if the button disappears in between.
    if (m_clickPending) {
        m_clickLatch = true;
        m_clickPending = false;
    }
    if (m_state == kStatePressed && !m_toggleMode && !IsPlaying()) {
        m_clickPending = true;
        Show(kStateHover, 1);
    }
}
