#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AniObject.h"

#include <cstdint>
#include <string>
#include <string_view>

class EFont;

// Published by an edit field, with the field's publisher part as the sender, for every accepted
// change: value is the character just added, or kKeyBackspace after a removal.
class CEditFieldEvent : public event_system::CEvent {
public:
    static constexpr int kType = 0;

    explicit CEditFieldEvent(int value) : CEvent(kType), m_value(value) {}

    int m_value;
};

// A one-line text input: its own animation is the background, over which the text is drawn
// centred in a font of the game's registry, with a blinking caret while it has the focus.
// Described by an "animation_set" whose "edit_field_params" child names the font and limits.
class CEditField : public EAniObject {
public:
    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeyEnter = 13;
    static constexpr std::uint32_t kBlinkMs = 400;

    // Width and height are the right and bottom edges relative to the position, not sizes
    // added to the offsets.
    struct FocusRect {
        int offsetX = 0;
        int offsetY = 0;
        int width = 0;
        int height = 0;
    };

    CEditField() = default;
    ~CEditField() override;

    int GetType() const override { return kTypeInput; }
    void Draw(const SpriteHolder& holder) override;
    void Update(std::uint32_t now) override;
    // Takes the focus on a press inside the focus rectangle; never consumes the press.
    int OnLButtonDown(int x, int y, int keys) override;
    // Backspace and Enter, only with the focus.
    void OnKeyDown(int keyCode, int keyData) override;
    // A typed UTF-16 unit; arrives whether or not the field has the focus.
    void OnChar(int character, int keyData) override;
    bool LoadParams(const TiXmlElement* element) override;
    void SetColor(std::uint32_t argb, bool whole) override;

    void SetFocus(bool focus);
    bool HasFocus() const { return m_hasFocus; }
    bool SetFocusRect(const FocusRect* rect);
    const FocusRect& GetFocusRect() const { return m_focusRect; }
    const std::u16string& GetText() const { return m_text; }
    // replaceOnType true: the next accepted character replaces the whole text.
    void SetText(std::u16string_view text, bool replaceOnType);

    EFont* GetFont() const { return m_font; }
    int GetMaxSymbols() const { return m_maxSymbols; }
    int GetMaxWidth() const { return m_maxWidth; }
    float GetTextWidth() const { return m_textWidth; }
    bool IsCaretVisible() const { return m_caretVisible; }

private:
    static constexpr std::u16string_view kCaret = u"|";

    void MeasureTextWidth();
    // Minus half the caret's width, whole pixels: where an empty text leaves the caret centred.
    float EmptyTextWidth() const;
    void PublishChange(int value);

    FocusRect m_focusRect;
    bool m_enabled = true;
    bool m_hasFocus = false;
    std::u16string m_text;
    EFont* m_font = nullptr;
    int m_maxSymbols = -1;
    int m_maxWidth = -1;
    float m_textWidth = 0.0f;
    int m_blinkStart = -1;
    bool m_caretVisible = false;
    bool m_replaceOnType = false;
};
