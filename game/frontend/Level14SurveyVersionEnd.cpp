/*
 * Builds a small modal picture with a wrapped question and one OK button, and reports a press on
 * that button once. Init creates the three pictures and prepares all text, so Render only draws
 * what is stored. Mouse moves switch the highlight, and a press inside the button publishes
 * kEventOk to whoever listens.
 */
#include "game/frontend/Level14SurveyVersionEnd.h"

#include "engine/data/TextTable.h"

namespace {
// The middle of the button: (450 + 572) / 2 = 511.
constexpr float kButtonMiddleX = 511.0f;
constexpr float kOkTextY = 350.0f - 13.0f;
constexpr std::uint32_t kTextColor = 0xFF000000u;
} // namespace

CLevel14SurveyVersionEnd::~CLevel14SurveyVersionEnd() = default;

bool CLevel14SurveyVersionEnd::InButton(int x, int y) {
    // Half-open on both axes, so x 450 to 571 and y 332 to 367 hit, while 572 and 368 miss.
    return x >= kButtonLeft && x < kButtonRight && y >= kButtonTop && y < kButtonBottom;
}

bool CLevel14SurveyVersionEnd::Init() {
    m_back = AddAniObjectAt(u"levels/tutorial/back.xml", {335.0f, 206.0f}, -1);
    m_face = AddAniObjectAt(u"levels/tutorial/yes_texture.xml", {434.0f, 326.0f}, -1);
    m_highlight = AddAniObjectAt(u"levels/tutorial/yes_no_highlight.xml", {450.0f, 327.0f}, -1);
    // (0, 0) lies outside the button, so this hides the highlight until the pointer arrives;
    // m_highlight must exist by now.
    OnMouseMove(0, 0, 0);

    const ETextTable& texts = ETextTable::Instance();
    const std::u16string question = texts.GetText(u"id_survey_question_text");
    m_okText = texts.GetText(u"id_survey_question_button_ok");
    const std::u16string title = texts.GetText(u"id_survey_game_title");
    // The title goes in before wrapping, so the line breaks take its length into account.
    const std::u16string text = FillTextPlaceholder(question, title);

    const char16_t* fontName = texts.GetParam(u"id_survey_question_text");
    m_fontLoaded = fontName != nullptr && m_font.Load(fontName);
    m_font.WrapText(kWrapWidth, text, &m_lines, false);
    m_font.SetJustifyWidth(kWrapWidth);
    m_font.SetColor(kTextColor, true);
    // Centres the caption: a width of 40 starts it at 511 - 20 = 491.
    m_okPosition = {kButtonMiddleX - m_font.MeasureText(m_okText) / 2.0f, kOkTextY};
    return true;
}

void CLevel14SurveyVersionEnd::Render(const SpriteHolder& holder) {
    DrawObject(holder, m_back);
    DrawObject(holder, m_face);
    DrawObject(holder, m_highlight);
    if (!m_fontLoaded)
        return;
    const int count = static_cast<int>(m_lines.size());
    for (int i = 0; i < count; ++i) {
        // Every line but the last fills the width.
        const int justify = i + 1 < count ? EFont::kJustify : 0;
        m_font.DrawTextAt(holder, m_lines[static_cast<std::size_t>(i)], static_cast<float>(kLinesX),
                          static_cast<float>(kLinesY + kLineStep * i), justify);
    }
    m_font.DrawText(holder, m_okText, m_okPosition, 0);
}

void CLevel14SurveyVersionEnd::OnMouseMove(int x, int y, int keys) {
    EAbstractScene::OnMouseMove(x, y, keys);
    SetObjectParam(m_highlight, kObjVisible, InButton(x, y) ? 1 : 0, 0);
}

int CLevel14SurveyVersionEnd::OnLButtonDown(int x, int y, int keys) {
    // m_clicked is not reset here, so kEventOk goes out at most once per object.
    if (InButton(x, y) && !m_clicked) {
        m_clicked = true;
        SetObjectParam(m_highlight, kObjVisible, 0, 0);
        event_system::CEvent ok(kEventOk);
        Publish(this, &ok);
    }
    return EAbstractScene::OnLButtonDown(x, y, keys);
}
