// The camp's second visit saved: the stage as "state", then reserved and the return state
// through the save queue.
#include "game/levels/level11/Level11Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

using namespace level11;

bool CLevel11_IndeezReturn::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool CLevel11_IndeezReturn::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    // A stage the level does not have would draw no room and no comics.
    read.Attribute("state", m_stage, kStagePlay, kStageComics, kStagePlay);
    ReturnComicsStageWithoutComics(read, m_stage == kStageComics, kStagePlay);
    ReadSaveFields(read, SaveFields());
    // A take-all line holds the final item back until its end, and no line comes back with a
    // save: one saved before its line was said would hold it for good.
    if (Event(kEvCollectAll) == kCollectAllHold)
        SetEvent(kEvCollectAll, kCollectAllHold + 1);
    return true;
}

LevelSaveFields CLevel11_IndeezReturn::SaveFields() {
    // The way back to the temple opens only with the final item taken.
    auto returnFits = [this](int state) { return state != kReturnDue || IsItemPickedUp(kItemFinal); };
    return {
        LevelSaveField::Unchecked(m_reserved),
        LevelSaveField::Int("return state", m_returnState, kReturnNone, kReturnDue, kReturnNone).Fits(returnFits),
    };
}
