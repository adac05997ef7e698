// The prologue's saved state: the stage as "state", the tutorial as "tutorial_save", then the
// level's fields through the save queue.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/levels/level00/Level00Paths.h"
#include "game/levels/level00/Level00Scene.h"

#include <tinyxml.h>

bool CLevel00_Raskopki21::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    std::vector<int> tutorial;
    m_tutorial.SaveState(tutorial);
    element->SetAttribute("tutorial_save", level00::FormatTutorialSave(tutorial).c_str());
    // The order of the pushes is the save's format.
    PushSaveInt(m_comicsList);
    PushSaveInt(m_arcPhase);
    PushSaveInt(m_fadePhase);
    PushSaveInt(m_copPhase);
    PushSaveInt(m_spare1);
    PushSaveInt(m_transmitterFlown);
    PushSaveInt(m_portalPhase);
    PushSaveInt(m_flickerTick);
    PushSaveInt(m_startMarker);
    return true;
}

bool CLevel00_Raskopki21::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    if (const char* tutorial = element->Attribute("tutorial_save")) {
        std::vector<int> values = level00::ParseTutorialSave(tutorial);
        // The hint's choice that steps 5 and 11 wait in is not saved, and the hint button lies
        // outside their targets: they go on from the step that asks for the hint.
        if (!values.empty() && (values[0] == kTutorialStepChooseFind || values[0] == kTutorialStepChooseItem))
            --values[0];
        m_tutorial.RestoreState(values);
    }
    PopSaveInt(&m_comicsList);
    PopSaveInt(&m_arcPhase);
    PopSaveInt(&m_fadePhase);
    PopSaveInt(&m_copPhase);
    PopSaveInt(&m_spare1);
    PopSaveInt(&m_transmitterFlown);
    PopSaveInt(&m_portalPhase);
    PopSaveInt(&m_flickerTick);
    PopSaveInt(&m_startMarker);
    // The clip is not saved: a portal saved while it played goes on as if it had ended.
    if (m_portalPhase == kPortalClipStart || m_portalPhase == kPortalClip || m_portalPhase == kPortalClipEnding) {
        engine::LogWarning("prologue save: portal phase %d needs the clip, which is not saved; it counts as played",
                           m_portalPhase);
        m_portalPhase = kPortalClipEnded;
    }
    // A moved backpack leaves nothing to point at on the site.
    if (Event(u"rukzak_state") != 0) {
        if (CGameScreen* room = FindScreen(u"id_room", GetRootScreen()))
            room->hint.extraRegions.clear();
    }
    return true;
}
