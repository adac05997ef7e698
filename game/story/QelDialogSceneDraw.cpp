// Drawing the running dialogue: the back at the speaker's anchor, the overlay hook, the panel's
// own buttons when it draws them, the current page and the prompt.
#include "game/story/QelDialogScene.h"

#include "engine/data/TextTable.h"
#include "engine/scene/SceneMath.h"

#include <algorithm>

namespace {

constexpr float kScreenCentreX = 512.0f;
// LayoutPage centres the page's lines as a block within this height: one line is shifted down by
// (60 - 21) / 2 = 19, two by 9, three by -1.
constexpr int kPageHeight = 60;
constexpr int kLineHeight = 21;

float Trunc(float value) {
    return static_cast<float>(engine::TruncToInt(value));
}

} // namespace

// Later sources override earlier ones: the default anchor, then the person's entry in
// personPositions, then the entry for the current mode. A list too short for this person changes
// nothing, so the earlier answer stands.
PointF EQelDialogScene::GetSpeakerAnchor(int person) const {
    PointF anchor = DefaultAnchor(person);
    const std::vector<PointF>& positions = m_layout.personPositions;
    if (person >= 0 && static_cast<int>(positions.size()) > person)
        anchor = positions[static_cast<std::size_t>(person)];
    const auto byMode = m_layout.modePositions.find(m_mode);
    if (person >= 0 && byMode != m_layout.modePositions.end() && static_cast<int>(byMode->second.size()) > person)
        anchor = byMode->second[static_cast<std::size_t>(person)];
    return anchor;
}

// Besides mode 0 with no index set, 0 is the answer in all other modes, so LayoutPage's 22 pixel
// shift for animation 0 applies there too.
int EQelDialogScene::GetSpeakerBackAnimation() const {
    const int person = m_run.personIndex;
    if (m_mode != 0 || !Object(m_back) || person < 0 || static_cast<int>(m_panelIndexes.size()) <= person)
        return 0;
    const int index = m_panelIndexes[static_cast<std::size_t>(person)];
    return index == -1 ? 0 : index;
}

// Draws from back to front, so the text lands over the back and the overlay. A person index of -1,
// which NextPhrase can store when FindPerson fails, hides the whole panel while the dialogue goes
// on running.
void EQelDialogScene::DrawDialog(const SpriteHolder& holder) {
    if (!m_run.running || m_run.personIndex == -1 || !CurrentPhrase())
        return;
    if (EAniObject* back = Object(m_back)) {
        back->SetPositionVector(GetSpeakerAnchor(m_run.personIndex));
        // Only mode 0 chooses the back's animation by speaker; other modes keep the one last set
        // through SetBackAnimation.
        if (m_mode == 0)
            back->PlayAnimation(GetSpeakerBackAnimation(), -1);
        if (m_layout.backVisible)
            back->Draw(holder);
    }
    if (m_layout.drawOverlay)
        OnDrawOverlay(holder);
    if (m_layout.buttonsVisible) {
        // Both buttons stand at the first person's place, whoever is speaking. They can share it
        // because ShowButtonsFor leaves just one of them visible.
        const PointF origin = m_layout.personPositions.empty() ? kDefaultAnchors[0] : m_layout.personPositions[0];
        for (const int handle : {m_skipButton, m_closeButton}) {
            if (EButton* button = Button(handle)) {
                button->SetPosition(origin.x + kButtonOffset.x, origin.y + kButtonOffset.y);
                button->Draw(holder);
            }
        }
    }
    for (const PageLine& line : LayoutPage()) {
        EFont& font = line.fontA ? m_fontA : m_fontB;
        font.DrawText(holder, line.text, line.position, line.justified ? EFont::kJustify : 0);
    }
    if (m_run.state == 0 && m_layout.promptVisible && IsLastPhrase())
        DrawPrompt(holder);
}

// Works out the current page's lines afresh for each draw. It also writes to the phrase: a line
// that is still a text id is replaced there by its text.
std::vector<EQelDialogScene::PageLine> EQelDialogScene::LayoutPage() {
    std::vector<PageLine> page;
    DialogPhrase* phrase = CurrentPhrase();
    if (!phrase)
        return page;
    const PointF anchor = GetSpeakerAnchor(m_run.personIndex);
    const int backAnimation = GetSpeakerBackAnimation();
    const int lineCount = static_cast<int>(phrase->lines.size());
    const int first = m_run.pageIndex * kLinesPerPage;
    const int end = std::min(first + kLinesPerPage, lineCount);
    // At three lines a page, say, a phrase of four lines has first = 3, end = 4 and count = 1 on
    // its second page.
    const int count = end - first;
    int dy = (kPageHeight - kLineHeight * count) / 2;
    int dx = 0;
    if (backAnimation == 0) {
        dy += 22;
    } else if (backAnimation == 3) {
        dy += 22;
        dx = -30;
    }
    for (int k = std::max(first, 0); k < end; ++k) {
        std::u16string& text = phrase->lines[static_cast<std::size_t>(k)];
        if (text.starts_with(u"id_"))
            text = ETextTable::Instance().GetText(text);
        const int j = k % kLinesPerPage;
        PointF p{Trunc(anchor.x + kLineOffsets[j].x), Trunc(anchor.y + kLineOffsets[j].y)};
        // A fixed position replaces the anchored one for that place on the page, so such a line no
        // longer follows the speaker. The dx and dy shifts still apply.
        if (static_cast<int>(m_layout.textLinePositions.size()) > j)
            p = m_layout.textLinePositions[static_cast<std::size_t>(j)];
        p.x += static_cast<float>(dx);
        p.y += static_cast<float>(dy);
        // Counted over the whole phrase, not the page: only the phrase's final line goes
        // unjustified, so a full page before it stays justified to its end.
        const bool last = k == lineCount - 1;
        if (m_layout.centerText) {
            if (m_mode == 1) {
                // In mode 1 only a phrase's last line alone on its page is centred, unless
                // forceCenter is set. Other lines move left: the preset's x of 332 becomes 212.
                // Widths are measured with the font DrawDialog will use, A here and B in the other
                // modes.
                if ((last && count <= 1) || m_layout.forceCenter)
                    p.x = Trunc(kScreenCentreX + m_layout.centerOffset.x - m_fontA.GetTextWidth(text) / 2.0f);
                else
                    p.x -= 120.0f;
                p.y += m_layout.centerOffset.y;
            } else {
                p.x = Trunc(kScreenCentreX - m_fontB.GetTextWidth(text) / 2.0f);
            }
        }
        page.push_back({text, {Trunc(p.x), Trunc(p.y)}, m_mode == 1, !last});
    }
    return page;
}

void EQelDialogScene::DrawPrompt(const SpriteHolder& holder) {
    const float x = kScreenCentreX - m_promptFont.GetTextWidth(m_promptText) / 2.0f;
    const float y = m_layout.promptPosition.y;
    // UpdateDialog keeps the pulse between 0 and 1, so 0.5 gives alpha 127. Setting it here
    // overrides the 0 that SetDialogAlpha leaves on this font.
    m_promptFont.SetAlpha(static_cast<std::uint8_t>(engine::TruncToInt(m_run.promptPulse * 255.0f)));
    if (m_layout.promptShadow) {
        // The shadow is the same text drawn first, one pixel right and down. The font's own colour
        // must be put back, or the text above it and the next frame's saved colour would both be
        // the shadow's.
        const std::uint32_t color = m_promptFont.GetColor();
        m_promptFont.SetColor(m_layout.promptShadowColor, false);
        m_promptFont.DrawText(holder, m_promptText, {x + 1.0f, y + 1.0f}, 0);
        m_promptFont.SetColor(color, true);
    }
    m_promptFont.DrawText(holder, m_promptText, {x, y}, 0);
}

void EQelDialogScene::Render(const SpriteHolder& holder) {
    DrawDialog(holder);
}
