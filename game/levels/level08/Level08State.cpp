// The camp's saved state: the mode as "state", then fifteen ints through the save queue.
#include "engine/data/XmlDocument.h"
#include "game/levels/level08/CLevel08_Indeez.h"

#include <tinyxml.h>

bool CLevel08_Indeez::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    for (const int value : {m_startMarker, m_comicsKind, m_letterFlightStep, m_spadeStep, m_herbDropStep, m_fireLit,
                            m_bucketPourStep, m_ladleStep, m_sorrelStep, m_sawStep, m_cactusStep, m_staplesStep,
                            m_wellStep, m_dogPhase, m_brewSteamRunning})
        PushSaveInt(value);
    return true;
}

bool CLevel08_Indeez::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    for (int* field : {&m_startMarker, &m_comicsKind, &m_letterFlightStep, &m_spadeStep, &m_herbDropStep, &m_fireLit,
                       &m_bucketPourStep, &m_ladleStep, &m_sorrelStep, &m_sawStep, &m_cactusStep, &m_staplesStep,
                       &m_wellStep, &m_dogPhase, &m_brewSteamRunning})
        PopSaveInt(field);
    return true;
}
