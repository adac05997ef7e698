#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class EFont;
class TiXmlElement;

// Chapter and title card of one level, texts already resolved through the text table.
struct LevelTitleEntry {
    float chapterX = 0.0f;
    float chapterY = 0.0f;
    std::u16string chapterText;
    float titleX = 0.0f;
    float titleY = 0.0f;
    std::u16string titleText;
};

// What the loading screens and the level title cards show, from "loading_data.xml".
class LoadingScreenData {
public:
    // Fetches a font by file name from the game's font registry; null when it has none.
    using FontLookup = std::function<EFont*(std::u16string_view fileName)>;

    // Reads data/scr_eng/<fileName> from the pack (there is no loose copy). False, with a
    // warning, when the pack lacks it; a file without "title_data" sets nothing and is true.
    bool Load(std::u16string_view fileName, const FontLookup& getFont);
    // Reads the fonts, the load title and the level titles of a "title_data" element.
    bool LoadLevelTitles(const TiXmlElement* titleData, const FontLookup& getFont);

    const LevelTitleEntry* FindLevelTitle(int id) const;

    // Owned by the font registry.
    EFont* chapterFont = nullptr;
    EFont* levelFont = nullptr;
    EFont* loadFont = nullptr;
    EFont* loadFontBig = nullptr;
    float loadTitleX = 0.0f;
    float loadTitleY = 0.0f;
    // Text ids, kept unresolved.
    std::u16string loadTitleText;
    std::u16string loadTitleText2;
    std::map<int, LevelTitleEntry> levelTitles;
};
