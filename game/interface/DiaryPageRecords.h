#pragma once

#include "engine/data/EventList.h"

#include <string>
#include <vector>

class EFont;

// What a diary book holds per page, read from its section of "dnevnik_data.xml". An entry
// (picture or text) is active once its terms have held on an opened page (at once without
// terms) and seen once the player has looked at a spread at or past its page.

struct DiaryPicture {
    EventList terms;
    bool active = false;
    bool seen = false;
    // An animation description.
    std::u16string fileName;
    // In the book's own scene; -1 until the spread is first shown.
    int object = -1;
};

// One paragraph of an "add_text"; laid out into texts of its own when the page is read.
struct DiaryTextSegment {
    std::vector<std::u16string> lines;
    bool hasX = false;
    float x = 0.0f;
    bool hasWidth = false;
    int width = 0;
    bool bold = false;
};

struct DiaryText {
    static constexpr int kStyleMain = -1;
    static constexpr int kStyleBold = 0;
    static constexpr int kFirstLineIndent = 20;

    EventList terms;
    bool active = false;
    bool seen = false;
    bool isTitle = false;
    std::vector<std::u16string> lines;
    // Per line: kStyleMain or kStyleBold. Lines past the list draw in the main font.
    std::vector<int> lineStyles;
    std::u16string boldTitle;
    bool hasBoldTitle = false;
    bool centred = false;
    float centreX = 0.0f;
    // Emptied by the layout.
    std::vector<DiaryTextSegment> segments;
    float x = 0.0f;
    float y = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 15.0f;
    int width = 0;
    int firstLineIndent = kFirstLineIndent;
};

struct DiaryPage {
    // The book's main font; not owned.
    EFont* mainFont = nullptr;
    std::vector<DiaryPicture> pictures;
    std::vector<DiaryText> texts;
};
