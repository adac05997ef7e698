// Drawing the comics: the picture (the action player's, or the classic strip's sprites), the
// frame with its buttons and captions, the speaker, the page, the sparkle and the black band.
#include "game/story/ComicsScene.h"

#include <algorithm>

void ComicsScene::DrawComics(const SpriteHolder& holder) {
    // The picture goes first, so that the frame, the texts and the band come over it. An index
    // outside the list, such as the -1 used for "none", draws no picture.
    if (m_actionFormat) {
        m_comics2.Render(holder);
    } else if (m_display.comics >= 0 && m_display.comics < static_cast<int>(m_comics.size())) {
        for (const ComicsSprite& sprite : m_comics[static_cast<std::size_t>(m_display.comics)].sprites)
            DrawObject(holder, sprite.handle);
    }

    // The text background is among these, so they have to precede the portrait and the page.
    for (const int handle : {m_panelLine, m_textBack, m_panelLeft, m_panelRight, m_skipButton, m_nextButton})
        DrawObject(holder, handle);
    // Drawn after the next button, and only in the two states where the button is greyed.
    if (m_state == kText || m_state == kWaiting)
        DrawObject(holder, m_greyNext);

    if (m_buttonsFontLoaded) {
        // Centres the caption by starting half its width left of the centre: a caption 80 wide
        // starts 40 before it.
        m_buttonsFont.DrawTextAt(holder, m_skipCaption,
                                 kSkipCaptionCentre - m_buttonsFont.MeasureText(m_skipCaption) / 2.0f,
                                 m_skipCaptionPoint.y, 0);
        m_buttonsFont.DrawTextAt(holder, m_nextCaption,
                                 kNextCaptionCentre - m_buttonsFont.MeasureText(m_nextCaption) / 2.0f,
                                 m_nextCaptionPoint.y, 0);
    }

    if (m_actionFormat) {
        m_comics2.DrawText(holder);
    } else {
        // Without a valid speaker index the page is drawn with no portrait.
        if (m_currentSpeaker >= 0 && m_currentSpeaker < static_cast<int>(m_persons.size()))
            DrawObject(holder, m_persons[static_cast<std::size_t>(m_currentSpeaker)].portrait);
        for (const ComicsPageLine& line : LayoutPage())
            m_textFont.DrawText(holder, line.text, line.position, line.justified ? EFont::kJustify : 0);
    }

    DrawObject(holder, m_hintParticles);
    // The band comes last so that it covers everything drawn before it.
    DrawObject(holder, m_blackBand);
}

// Places up to three lines of the displayed text from m_display.firstLine on. The page is empty
// without a set or a font, or if the current part is out of range.
std::vector<ComicsPageLine> ComicsScene::LayoutPage() {
    std::vector<ComicsPageLine> page;
    const ComicsSlideSet* set = DisplaySet();
    if (!set || !m_textFontLoaded)
        return page;
    const std::vector<std::u16string>* lines = &set->text.lines;
    if (!set->text.textOnes.empty()) {
        const int one = m_display.textOne;
        if (one < 0 || one >= static_cast<int>(set->text.textOnes.size()))
            return page;
        lines = &set->text.textOnes[static_cast<std::size_t>(one)].lines;
    }
    const int count = static_cast<int>(lines->size());
    const int first = m_display.firstLine;
    // Compared unsigned: a first line past the end counts as a full page.
    const unsigned left = static_cast<unsigned>(count - first);
    const int shown = left > 2u ? kLinesPerPage : static_cast<int>(left);
    const int offset = (kLinesPerPage - shown) * m_lineHeight / 2;
    for (int i = std::max(first, 0); i < count && i <= first + 2; ++i) {
        const PointF point = kLinePoints[i - first];
        page.push_back(
            {(*lines)[static_cast<std::size_t>(i)], {point.x, point.y + static_cast<float>(offset)}, i != count - 1});
    }
    return page;
}
