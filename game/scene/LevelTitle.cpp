/*
 * Turns the level file's title element into a font name and positioned lines of text, in two
 * steps. Read collects the lines and their coordinates; LoadFont then places those that lack a
 * full pair. Read has to come first, because centring measures the stored text with the loaded
 * font.
 */
#include "game/scene/LevelTitle.h"

#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/scene/LevelXml.h"

#include <tinyxml.h>

#include <utility>

bool CLevelTitle::Read(const TiXmlElement* initData) {
    m_state = kStateIdle;
    const TiXmlElement* title = initData ? initData->FirstChildElement("level_title") : nullptr;
    if (!title)
        return false;
    if (levelxml::WarnMissing(title, {"font_filename"}, "the title card is left out"))
        return false;
    m_fontFileName = levelxml::Utf8(title, "font_filename");
    for (const TiXmlElement* line = title->FirstChildElement("title"); line; line = line->NextSiblingElement("title")) {
        if (!line->Attribute("text"))
            continue;
        LevelTitleLine entry;
        // A line with just one coordinate stays auto-placed, so LoadFont replaces the value stored
        // here.
        entry.position = {XmlAttributeFloat(line, "x", 0.0f), XmlAttributeFloat(line, "y", 0.0f)};
        if (line->Attribute("x") && line->Attribute("y"))
            entry.autoPosition = false;
        entry.text = levelxml::Utf8(line, "text");
        m_lines.push_back(std::move(entry));
    }
    m_state = kStateRead;
    return true;
}

bool CLevelTitle::LoadFont(const std::u16string& fontFileName) {
    if (fontFileName.empty() || !m_font.Load(fontFileName))
        return false;
    m_font.SetColor(0x00FFFFFF, true);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        LevelTitleLine& line = m_lines[i];
        if (!line.autoPosition)
            continue;
        // The index counts lines placed by the file too, so the third line gets y 334 + 2 * 35 =
        // 404 whatever the second does.
        line.position = {kCentreX - m_font.GetTextWidth(line.text) / 2.0f,
                         kFirstLineY + kLineStep * static_cast<float>(i)};
    }
    return true;
}
