// The camp's second visit saved: the stage as "state", then reserved and the return state
// through the save queue.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/levels/level11/CLevel11_IndeezReturn.h"

#include <tinyxml.h>

bool CLevel11_IndeezReturn::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    PushSaveInt(m_reserved);
    PushSaveInt(m_returnState);
    return true;
}

bool CLevel11_IndeezReturn::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    // A stage the level does not have would draw no room and no comics.
    if (m_stage != level11::kStagePlay && m_stage != level11::kStageComics) {
        engine::LogWarning("levels/level11: saved state %d is no stage of the camp; read as 0", m_stage);
        m_stage = level11::kStagePlay;
    }
    PopSaveInt(&m_reserved);
    PopSaveInt(&m_returnState);
    return true;
}
