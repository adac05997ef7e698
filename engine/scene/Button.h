#pragma once

#include "engine/scene/AniObject.h"

#include <cstdint>
#include <functional>

// The clickable sprite of menus, panels and dialogues. Animations 0, 1 and 2 are its normal,
// hover and pressed looks. It takes the scene's left presses and mouse moves, can work as a
// check box (toggle mode, where pressed is the checked state), and reports a click through a
// latch that the owner polls with WasClicked; it publishes no events.
//
// A button answers only while the player can see it: one its owner left out of the last frame
// its scene drew (covered by a comics or a diary, or its panel gone) takes no press and drops a
// click on its way to the latch, and one drawn again under a still pointer is hovered at once.
// A button of a scene the game has not drawn counts as drawn.
class EButton : public EAniObject {
public:
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHover = 1;
    static constexpr int kStatePressed = 2;

    struct FocusRect {
        int offsetX = 0;
        int offsetY = 0;
        int width = 0;
        int height = 0;
    };

    // Where a button shown or enabled looks for the mouse: the game's input state. Without one
    // it uses the last position the button itself was given.
    using PointerSource = std::function<void(int& x, int& y)>;
    static void SetPointerSource(PointerSource source);
    // The count of frames its scene has drawn, which the scene keeps; none: always drawn.
    void SetDrawnFrameSource(const std::uint64_t* frames) { m_drawnFrames = frames; }

    EButton() = default;
    ~EButton() override;

    int GetType() const override { return kTypeInput; }
    void Update(std::uint32_t now) override;
    int OnLButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    // Records that the player sees the button in this frame.
    void Draw(const SpriteHolder& holder) override;
    // Drawn in the last frame its scene drew (or its scene drew none).
    bool IsDrawn() const;
    // Shown under the pointer, it is hovered at once.
    void SetVisible(bool visible) override;
    // Reads "button_params" > "focus_rect" from the description's root element.
    bool LoadParams(const TiXmlElement* element) override;

    void SetFocusRect(int offsetX, int offsetY, int width, int height);
    FocusRect GetFocusRect() const { return m_focus; }
    // The focus rectangle from the position (the frame's top-left for centred buttons); right
    // and bottom edges lie outside.
    bool HitTest(int x, int y);
    // The click latch; reading clears it.
    bool WasClicked();
    // Whether a click was latched or still on its way to the latch (its press animation
    // included); all of it is forgotten.
    bool DropClick();

    bool IsEnabled() const { return m_enabled; }
    // Enabled under the pointer, it is hovered at once.
    void SetEnabled(bool enabled);
    // Hovered when shown, enabled and in its normal state with the pointer on it: a button that
    // comes under a still pointer takes the press there without waiting for a move.
    void HoverUnderPointer();
    void SetToggleMode(bool on) { m_toggleMode = on; }
    bool IsChecked() const { return m_toggleMode && m_state == kStatePressed; }
    // False, with nothing changed, outside toggle mode or while hidden.
    bool SetChecked(bool checked);
    void SetHighlighted(bool on);
    // As if the user pressed it.
    void Press();
    int GetState() const { return m_state; }

private:
    void Show(int state, int animation, int loops = -1);
    void ShowPressed();

    FocusRect m_focus;
    bool m_clickPending = false;
    bool m_clickLatch = false;
    const std::uint64_t* m_drawnFrames = nullptr;
    // The number of the frame that last drew the button; 0 for none.
    std::uint64_t m_drawnFrame = 0;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_state = kStateNormal;
    bool m_enabled = true;
    bool m_toggleMode = false;
    bool m_forcedHighlight = false;
};
