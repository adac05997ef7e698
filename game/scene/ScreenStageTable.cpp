/*
 * Keeps one stage number per screen id in an ordered map and moves the map to and from XML. Save
 * turns the entries into elements and Load feeds them back through SetStage, overwriting what is
 * there; GetStage answers unknown ids from the fallback entry that the constructor adds.
 */
#include "game/scene/ScreenStageTable.h"

#include "engine/data/Strings.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

ScreenStageTable::ScreenStageTable() {
    m_stages.emplace(kOtherScreen, 0);
}

void ScreenStageTable::SetStage(const std::u16string& screenId, int stage) {
    m_stages[screenId] = stage;
}

int ScreenStageTable::GetStage(std::u16string_view screenId) const {
    if (const auto entry = m_stages.find(screenId); entry != m_stages.end())
        return entry->second;
    if (const auto other = m_stages.find(kOtherScreen); other != m_stages.end())
        return other->second;
    return -1;
}

bool ScreenStageTable::Save(TiXmlElement* parent) const {
    if (!parent)
        return false;
    TiXmlElement stages("stages");
    for (const auto& [screen, stage] : m_stages) {
        TiXmlElement entry("stage");
        entry.SetAttribute("screen", Utf8FromWide(screen));
        entry.SetAttribute("state", stage);
        stages.InsertEndChild(entry);
    }
    // TinyXML stores a clone of the element, so the entries must be in it before this call, and
    // the local may then go out of scope.
    parent->InsertEndChild(stages);
    return true;
}

bool ScreenStageTable::Load(const TiXmlElement* parent) {
    const TiXmlElement* stages = parent ? parent->FirstChildElement("stages") : nullptr;
    if (!stages)
        return false;
    for (const TiXmlElement* entry = stages->FirstChildElement("stage"); entry;
         entry = entry->NextSiblingElement("stage"))
        SetStage(XmlAttributeUtf8(entry, "screen"), XmlAttributeInt(entry, "state", 0));
    return true;
}
