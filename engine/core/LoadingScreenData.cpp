/*
 * Fills the loading-screen data from an XML file in the pack: Load finds the file and its
 * title_data element, and LoadLevelTitles reads the fonts, the load title and the level cards from
 * it. Card texts are resolved during the read, so the text table must be filled before Load.
 */
#include "engine/core/LoadingScreenData.h"

#include <tinyxml.h>

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"

namespace {

// A present attribute without a number reads 0; absent ones give the fallback.
int IntAttribute(const TiXmlElement* element, const char* name, int absent) {
    return element && element->Attribute(name) ? XmlAttributeInt(element, name, 0) : absent;
}

// Without the element the outputs stay as they were, so a new card keeps zeros and empty text.
void ReadPlacedText(const TiXmlElement* element, float& x, float& y, std::u16string& text) {
    if (element == nullptr)
        return;
    x = static_cast<float>(IntAttribute(element, "x", 0));
    y = static_cast<float>(IntAttribute(element, "y", 0));
    const std::u16string id = XmlAttributeUtf8(element, "text");
    text = id.empty() ? std::u16string() : ETextTable::Instance().GetText(id);
}

} // namespace

bool LoadingScreenData::Load(std::u16string_view fileName, const FontLookup& getFont) {
    std::u16string path = FormatWide(fileName, u"data/scr_eng/%s");
    ConvertSlashes(path, false);
    XmlDocument document;
    const XmlDocument::Result result = document.LoadFromPack(path);
    if (result == XmlDocument::Result::Missing) {
        engine::LogWarning("%s: missing from the pack", Utf8FromWide(path).c_str());
        return false;
    }
    // A file that is present but not read as Ok leaves titleData null as well, and Load still
    // returns true: false means only a missing file.
    const TiXmlElement* titleData =
        result == XmlDocument::Result::Ok ? document.Document().FirstChildElement("title_data") : nullptr;
    if (titleData == nullptr)
        return true;
    return LoadLevelTitles(titleData, getFont);
}

bool LoadingScreenData::LoadLevelTitles(const TiXmlElement* titleData, const FontLookup& getFont) {
    if (titleData == nullptr)
        return false;
    struct FontSlot {
        const char* attribute;
        EFont** font;
    };
    const FontSlot fonts[] = {
        {"chapter_font", &chapterFont},
        {"level_font", &levelFont},
        {"load_font", &loadFont},
        {"load_font_big", &loadFontBig},
    };
    // A font keeps its earlier pointer when its attribute is absent or getFont is empty, but a
    // lookup that returns null overwrites it.
    for (const FontSlot& slot : fonts)
        if (titleData->Attribute(slot.attribute) && getFont)
            *slot.font = getFont(XmlAttributeUtf8(titleData, slot.attribute));

    if (const TiXmlElement* loadTitle = titleData->FirstChildElement("load_title")) {
        loadTitleX = static_cast<float>(IntAttribute(loadTitle, "x", 0));
        loadTitleY = static_cast<float>(IntAttribute(loadTitle, "y", 0));
        if (loadTitle->Attribute("text"))
            loadTitleText = XmlAttributeUtf8(loadTitle, "text");
        if (loadTitle->Attribute("text2"))
            loadTitleText2 = XmlAttributeUtf8(loadTitle, "text2");
    }

    for (const TiXmlElement* level = titleData->FirstChildElement("level_title"); level;
         level = level->NextSiblingElement("level_title")) {
        LevelTitleEntry entry;
        ReadPlacedText(level->FirstChildElement("chapter"), entry.chapterX, entry.chapterY, entry.chapterText);
        ReadPlacedText(level->FirstChildElement("title"), entry.titleX, entry.titleY, entry.titleText);
        // A later level_title with the same id replaces the earlier one, and entries without an id
        // all share key -1.
        levelTitles[IntAttribute(level, "id", -1)] = std::move(entry);
    }
    return true;
}

// The pointer leads into the map: adding other ids leaves it valid, while loading the same id
// again changes the entry behind it.
const LevelTitleEntry* LoadingScreenData::FindLevelTitle(int id) const {
    const auto it = levelTitles.find(id);
    return it == levelTitles.end() ? nullptr : &it->second;
}
