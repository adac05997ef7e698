// The bar's saved state: the view state as "state", then its fields through the save queue.
// Each restored value is checked against the steps the bar takes; a bad one starts again with
// one warning.
#include "game/levels/level01/Level01Names.h"
#include "game/levels/level01/Level01Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

using namespace level01;

bool Level001Scene::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool Level001Scene::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    read.Attribute("state", m_stage, kViewHall, kViewFinishComics, kViewHall);
    ReturnComicsStageWithoutComics(read, m_stage == kViewStartComics || m_stage == kViewFinishComics, kViewHall);
    SetInteractive(true);
    ReadSaveFields(read, SaveFields());
    if (Event(u"onoff_value") != 0) {
        ClearScreenRegions(u"all");
        if (CGameScreen* machine = FindScreen(kScrApparat, GetRootScreen()))
            machine->hint.lightRegions.clear();
    }
    // A save taken while the paper faded starts the cups at the first screen shown.
    m_cupsAfterRestore = Event(u"collect_cups_state") == 2;
    m_cupLineLost = m_cupDeliveryStep == 2;
    return true;
}

LevelSaveFields Level001Scene::SaveFields() {
    using Field = LevelSaveField;
    return {
        Field::OneOf("first-say pending", m_firstSayPending, {-1, 0}, -1),
        Field::OneOf("machine leave step", m_minigameLeaveStep, {-1, 0, 1}, -1),
        Field::Int("machine entry mode", m_machineEntryMode, 0, 2, 0),
        Field::Int("recipe half pending", m_recipeHalfPending, 0, 2, 0),
        Field::Bool("tube key flag", m_tubeKeyFlag),
        // A barrel whose slice went in rests at its last step.
        Field::Int("left barrel step", m_leftBarrelStep, 0, 4, Event(u"lemon_dolka_insert") == 1 ? 4 : 0),
        Field::Int("right barrel step", m_rightBarrelStep, 0, 4, Event(u"orange_dolka_insert") == 1 ? 4 : 0),
        Field::Int("cup delivery step", m_cupDeliveryStep, 0, 4, 0),
    };
}
