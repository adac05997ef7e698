// Drawing a diary book's spread: both pages, the arrows with the ornament between them and the
// spread's number.
#include "game/interface/PictureAndTextScene.h"

#include "engine/data/Strings.h"

#include <string>

void CPictureAndTextScene::Render(const SpriteHolder& holder) {
    // Before the first turn and after ResetPages there is no spread. Without this return, page 0
    // would be drawn as a right page, and -1 / 2 + 1 would number it 1.
    if (m_currentPage == -1)
        return;
    DrawPage(holder, m_currentPage);
    DrawPage(holder, m_currentPage + 1);
    DrawObject(holder, m_prevButton);
    DrawObject(holder, m_ornament);
    DrawObject(holder, m_nextButton);
    DrawPageNumber(holder);
}

void CPictureAndTextScene::DrawPage(const SpriteHolder& holder, int index) {
    // The right page of the last spread is missing when a book has an odd page count.
    if (index < 0 || index >= GetPageCount())
        return;
    const DiaryPage& page = m_pages[static_cast<std::size_t>(index)];
    for (const DiaryPicture& picture : page.pictures) {
        if (picture.active)
            DrawObject(holder, picture.object);
    }
    for (const DiaryText& text : page.texts) {
        if (text.active)
            DrawText(holder, text);
    }
}

void CPictureAndTextScene::DrawText(const SpriteHolder& holder, const DiaryText& text) {
    for (std::size_t k = 0; k < text.lines.size(); ++k) {
        float x = text.x + static_cast<float>(k) * text.offsetX;
        float y = text.y + static_cast<float>(k) * text.offsetY;
        if (text.isTitle) {
            if (text.centred)
                x = text.centreX - m_boldFont.GetTextWidth(text.boldTitle) / 2.0f;
            // The bold title shares the pass over the first line: it is drawn at y, then x is
            // centred again for the title line's own width, and that line goes kBoldTitleGap
            // lower, at 120 for a y of 100.
            if (k == 0 && text.hasBoldTitle) {
                m_boldFont.DrawText(holder, text.boldTitle, {x, y}, 0);
                if (text.centred)
                    x = text.centreX - m_titleFont.GetTextWidth(text.lines[0]) / 2.0f;
                y += kBoldTitleGap;
            }
            m_titleFont.DrawText(holder, text.lines[k], {x, y}, 0);
            continue;
        }
        if (k == 0)
            x += static_cast<float>(text.firstLineIndent);
        // Texts that were not laid out by width or paragraph carry no styles from the reader, so a
        // line without one is drawn in the main font.
        const int style = k < text.lineStyles.size() ? text.lineStyles[k] : DiaryText::kStyleMain;
        if (style == DiaryText::kStyleMain) {
            m_mainFont.DrawText(holder, text.lines[k], {x, y}, 0);
        } else if (style == DiaryText::kStyleBold) {
            m_boldFont.DrawText(holder, text.lines[k], {x, y - kBoldLineRaise}, 0);
        }
    }
}

void CPictureAndTextScene::DrawPageNumber(const SpriteHolder& holder) {
    // Spreads are numbered from 1: left page 4 gives 4 / 2 + 1 = 3.
    const std::u16string number = WideFromAscii(std::to_string(m_currentPage / 2 + 1));
    // Cutting the half width to an integer keeps the number on a whole pixel: a width of 25 gives
    // 12, so it starts at 498.
    const int halfWidth = static_cast<int>(m_pageNumberFont.GetTextWidth(number) / 2.0f);
    m_pageNumberFont.DrawText(holder, number, {kPageNumberCentreX - static_cast<float>(halfWidth), kPageNumberY}, 0);
}
