// The bar's second visit saved: the stage as "state", then reserved and the exit state through
// the save queue.
#include "game/levels/level12/CLevel12_BarReturn.h"
#include "game/scene/LevelSaveReader.h"
#include "game/scene/ScreenItem.h"

#include <tinyxml.h>

using namespace level12;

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
    LevelSaveReader read(*this, element, "bar again");
    read.Attribute("state", m_stage, kStagePlay, kStageComics, kStagePlay);
    read.Unchecked(m_reserved);
    // The next screen entry leaves for the mine: only after the finish comics, or with the key in.
    if (read.Int("exit state", m_exitState, kExitNone, kExitKeyArrived, kExitNone)) {
        const bool due = m_exitState == kExitNone || (m_exitState == kExitComicsEnded && m_stage == kStageComics) ||
                         (m_exitState == kExitKeyArrived && IsKeyTaken());
        if (!due) {
            read.Reject("exit state", m_exitState);
            m_exitState = kExitNone;
        }
    }
    // The comics stage ends only with the comics the save brought back, or with the entry that
    // follows its end.
    if (m_stage == kStageComics && !IsComicsPlaying() && m_exitState != kExitComicsEnded) {
        read.Reject("stage", m_stage);
        m_stage = kStagePlay;
    }
    return true;
}

bool CLevel12_BarReturn::IsKeyTaken() {
    const CScreenItem* key = FindItemById(kItemKey, -1, false);
    return key && (key->state == CScreenItem::kStateTaken || key->state == CScreenItem::kStateFlying ||
                   key->state == CScreenItem::kStateCollected);
}
