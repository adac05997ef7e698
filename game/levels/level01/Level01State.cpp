// The bar's saved state: the view state as "state", then its fields through the save queue.
#include "engine/data/XmlDocument.h"
#include "game/levels/level01/Level01Names.h"
#include "game/levels/level01/Level01Scene.h"

#include <tinyxml.h>

using namespace level01;

bool Level001Scene::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    for (const int value : {m_firstSayPending, m_minigameLeaveStep, m_machineEntryMode, m_recipeHalfPending,
                            m_tubeKeyFlag ? 1 : 0, m_leftBarrelStep, m_rightBarrelStep, m_cupDeliveryStep})
        PushSaveInt(value);
    return true;
}

bool Level001Scene::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    SetInteractive(true);
    PopSaveInt(&m_firstSayPending);
    PopSaveInt(&m_minigameLeaveStep);
    PopSaveInt(&m_machineEntryMode);
    PopSaveInt(&m_recipeHalfPending);
    PopSaveBool(&m_tubeKeyFlag);
    PopSaveInt(&m_leftBarrelStep);
    PopSaveInt(&m_rightBarrelStep);
    PopSaveInt(&m_cupDeliveryStep);
    if (Event(u"onoff_value") != 0) {
        ClearScreenRegions(u"all");
        if (CGameScreen* machine = FindScreen(kScrApparat, GetRootScreen()))
            machine->hint.lightRegions.clear();
    }
    // A save taken while the paper faded starts the cups at the first screen shown.
    m_cupsAfterRestore = Event(u"collect_cups_state") == 2;
    return true;
}
