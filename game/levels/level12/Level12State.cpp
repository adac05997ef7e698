// The bar's second visit saved: the stage as "state", then reserved and the exit state through
// the save queue.
#include "game/levels/level12/Level12Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

using namespace level12;

bool CLevel12_BarReturn::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool CLevel12_BarReturn::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    read.Attribute("state", m_stage, kStagePlay, kStageComics, kStagePlay);
    ReadSaveFields(read, SaveFields());
    // After its comics ended the comics stage waits for the entry that follows, not for them.
    ReturnComicsStageWithoutComics(read, m_stage == kStageComics && m_exitState != kExitComicsEnded, kStagePlay);
    return true;
}

LevelSaveFields CLevel12_BarReturn::SaveFields() {
    // The next screen entry leaves for the mine: only after the finish comics, or with the key in.
    auto exitFits = [this](int state) {
        return state == kExitNone || (state == kExitComicsEnded && m_stage == kStageComics) ||
               (state == kExitKeyArrived && IsItemPickedUp(kItemKey));
    };
    return {
        LevelSaveField::Unchecked(m_reserved),
        LevelSaveField::Int("exit state", m_exitState, kExitNone, kExitKeyArrived, kExitNone).Fits(exitFits),
    };
}
