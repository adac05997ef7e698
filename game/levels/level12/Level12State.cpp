// The bar's second visit saved: the stage as "state", then reserved and the exit state through
// the save queue.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/levels/level12/CLevel12_BarReturn.h"

#include <tinyxml.h>

bool CLevel12_BarReturn::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    PushSaveInt(m_reserved);
    PushSaveInt(m_exitState);
    return true;
}

bool CLevel12_BarReturn::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    // A stage the level does not have would draw no room and no comics.
    if (m_stage != level12::kStagePlay && m_stage != level12::kStageComics) {
        engine::LogWarning("levels/level12: saved state %d is no stage of the bar; read as 0", m_stage);
        m_stage = level12::kStagePlay;
    }
    PopSaveInt(&m_reserved);
    PopSaveInt(&m_exitState);
    return true;
}
