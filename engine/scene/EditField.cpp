#include "engine/scene/EditField.h"

#include "engine/data/XmlDocument.h"
#include "engine/scene/Font.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/SceneMath.h"

#include <cmath>
#include <string_view>

CEditField::~CEditField() = default;

void CEditField::SetFocus(bool focus) {
    m_hasFocus = focus;
    if (focus)
        m_blinkStart = -1;
}

bool CEditField::SetFocusRect(const FocusRect* rect) {
    if (!rect)
        return false;
    m_focusRect = *rect;
    return true;
}

void CEditField::SetText(std::u16string_view text, bool replaceOnType) {
    m_text.assign(text);
    MeasureTextWidth();
    m_replaceOnType = replaceOnType;
}

float CEditField::EmptyTextWidth() const {
    return std::trunc(-m_font->MeasureText(kCaret) / 2.0f);
}

void CEditField::MeasureTextWidth() {
    if (!m_font)
        return;
    m_textWidth = m_font->MeasureText(m_text);
    if (m_textWidth == 0.0f)
        m_textWidth = EmptyTextWidth();
}

void CEditField::PublishChange(int value) {
    CEditFieldEvent event(value);
    Publish(static_cast<event_system::CEventPublisher*>(this), &event);
}

bool CEditField::LoadParams(const TiXmlElement* element) {
    const TiXmlElement* params = element ? element->FirstChildElement("edit_field_params") : nullptr;
    if (!params)
        return false;
    if (const char* fontName = params->Attribute("font")) {
        if (EFontCache* fonts = EFontCache::Current())
            m_font = fonts->GetFontNarrow(fontName);
        if (m_font) {
            m_font->SetColor(GetColor(), true);
            m_textWidth = EmptyTextWidth();
        }
    }
    m_maxSymbols = XmlAttributeInt(params, "max_symbols", -1);
    m_maxWidth = XmlAttributeInt(params, "max_width", -1);
    if (const char* focus = params->Attribute("focus_now"); focus && std::string_view(focus) == "true")
        SetFocus(true);
    if (const TiXmlElement* rect = params->FirstChildElement("focus_rect")) {
        const FocusRect focusRect{XmlAttributeInt(rect, "offset_x", 0), XmlAttributeInt(rect, "offset_y", 0),
                                  XmlAttributeInt(rect, "width", 0), XmlAttributeInt(rect, "height", 0)};
        SetFocusRect(&focusRect);
    }
    return true;
}

void CEditField::SetColor(std::uint32_t argb, bool whole) {
    EAniObject::SetColor(argb, whole);
    if (m_font)
        m_font->SetColor(argb, whole);
}

int CEditField::OnLButtonDown(int x, int y, int) {
    const PointF p = GetPosition();
    const float left = std::trunc(p.x + static_cast<float>(m_focusRect.offsetX));
    const float top = std::trunc(p.y + static_cast<float>(m_focusRect.offsetY));
    const float right = std::trunc(p.x + static_cast<float>(m_focusRect.width));
    const float bottom = std::trunc(p.y + static_cast<float>(m_focusRect.height));
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (m_enabled && engine::HalfOpenRectContains(left, top, right, bottom, fx, fy) && !m_hasFocus)
        SetFocus(true);
    return -1;
}

void CEditField::OnChar(int character, int) {
    const bool room = m_maxSymbols == -1 || static_cast<int>(m_text.size()) < m_maxSymbols;
    // Values beyond one UTF-16 unit cannot be stored as typed text.
    if (room && character >= 0x20 && character <= 0xFFFF) {
        if (m_replaceOnType) {
            m_text.clear();
            m_replaceOnType = false;
        }
        if (m_font && m_maxWidth != -1) {
            std::u16string candidate = m_text;
            candidate += static_cast<char16_t>(character);
            if (m_font->MeasureText(candidate) < static_cast<float>(m_maxWidth)) {
                m_text = std::move(candidate);
                PublishChange(character);
            }
        }
    }
    MeasureTextWidth();
    m_blinkStart = -1;
}

void CEditField::OnKeyDown(int keyCode, int) {
    if (!m_hasFocus || !m_enabled)
        return;
    if (keyCode == kKeyBackspace) {
        if (!m_text.empty()) {
            if (m_replaceOnType) {
                m_text.clear();
                m_replaceOnType = false;
            } else {
                m_text.pop_back();
            }
            PublishChange(kKeyBackspace);
        }
    } else if (keyCode == kKeyEnter) {
        SetFocus(false);
        return;
    }
    MeasureTextWidth();
    m_blinkStart = -1;
}

void CEditField::Update(std::uint32_t now) {
    EAniObject::Update(now);
    if (!m_hasFocus)
        return;
    if (m_blinkStart == -1)
        m_blinkStart = static_cast<int>(now);
    const std::uint32_t elapsed = now - static_cast<std::uint32_t>(m_blinkStart);
    m_caretVisible = (elapsed / kBlinkMs) % 2 == 0;
}

void CEditField::Draw(const SpriteHolder& holder) {
    EAniObject::Draw(holder);
    if (!m_font)
        return;
    m_font->SetColor(GetColor(), true);
    const PointF p = GetPosition();
    const float x = p.x + static_cast<float>(m_focusRect.width / 2) - std::trunc(m_textWidth / 2.0f);
    m_font->DrawText(holder, m_text, {x, p.y}, 0);
    if (m_hasFocus && m_caretVisible)
        m_font->DrawText(holder, kCaret, {x + m_textWidth, p.y}, 0);
}
