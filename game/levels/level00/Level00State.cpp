// The prologue's saved state: the stage as "state", the tutorial as "tutorial_save", then the
// level's fields through the save queue.
#include "engine/data/XmlDocument.h"
#include "game/levels/level00/Level00Paths.h"
#include "game/levels/level00/Level00Raskopki21.h"

#include <tinyxml.h>

bool CLevel00_Raskopki21::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    std::vector<int> tutorial;
    m_tutorial.SaveState(tutorial);
    element->SetAttribute("tutorial_save", level00::FormatTutorialSave(tutorial).c_str());
    return true;
}

bool CLevel00_Raskopki21::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    if (const char* tutorial = element->Attribute("tutorial_save"))
        m_tutorial.RestoreState(level00::ParseTutorialSave(tutorial));
    // A moved backpack leaves nothing to point at on the site.
    if (Event(u"rukzak_state") != 0) {
        if (CGameScreen* room = FindScreen(u"id_room", GetRootScreen()))
            room->hint.extraRegions.clear();
    }
    return true;
}
