// The hut's saved state: "state" (the mode), then the level's values in their fixed order.
// Restored indexes are checked before the lock or the viewer uses them.
#include "engine/data/XmlDocument.h"
#include "game/levels/level07/Level07Hizhina.h"

#include <tinyxml.h>

bool CLevel07_Hizhina::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSavedValues();
    return true;
}

bool CLevel07_Hizhina::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    if (Event(u"safe_minigame_started") == 1)
        SetEvent(u"safe_minigame_started", 2);
    ReadSavedValues();
    CheckRestoredValues();
    return true;
}

void CLevel07_Hizhina::WriteSavedValues() {
    PushSaveInt(m_comicsStep);
    PushSaveInt(m_lock.state);
    PushSaveInt(m_lock.sparkleRadius);
    for (HutRing& ring : m_lock.rings) {
        PushSaveFloat(ring.angle);
        PushSaveInt(ring.reservedFlag ? 1 : 0);
        PushSaveBoolArray(ring.reservedMarks.data(), static_cast<int>(ring.reservedMarks.size()));
        PushSaveInt(ring.state);
        PushSaveInt(ring.lockedIcon);
        PushSaveFloat(ring.fromAngle);
        PushSaveFloat(ring.grabAngle);
        PushSaveFloat(ring.homeAngle);
        PushSaveInt(ring.homeIndex);
    }
    PushSaveInt(m_lock.alignedPlace);
    PushSaveFloat(m_lock.arrowAngle);
    PushSaveInt(m_lock.avoidedIndex);
    PushSaveFloat(m_lock.arrowFrom);
    PushSaveFloat(m_lock.arrowTo);
    PushSaveInt(m_lock.hoveredRing);
    PushSaveInt(m_lock.turnsDone);
    PushSaveInt(m_lock.targetIcon);
    PushSaveInt(m_lock.draggedRing);
    PushSaveFloat(m_lock.pointerAngle);
    PushSaveInt(m_lock.solved ? 1 : 0);
    PushSaveInt(m_scenarioStep);
    PushSaveInt(m_booksStartRequest);
    PushSaveInt(m_diaryItemStep);
    PushSaveInt(m_reservedByte ? 1 : 0);
    PushSaveInt(m_viewer.currentSpread);
    PushSaveInt(m_viewer.reservedInt);
    PushSaveInt(m_actionSubStep);
    PushSaveInt(m_acidStep);
    PushSaveInt(m_viewer.shownSpread);
    PushSaveInt(m_snakeState);
}

void CLevel07_Hizhina::ReadSavedValues() {
    PopSaveInt(&m_comicsStep);
    PopSaveInt(&m_lock.state);
    PopSaveInt(&m_lock.sparkleRadius);
    for (HutRing& ring : m_lock.rings) {
        PopSaveFloat(&ring.angle);
        PopSaveBool(&ring.reservedFlag);
        PopSaveBoolArray(ring.reservedMarks.data(), static_cast<int>(ring.reservedMarks.size()));
        PopSaveInt(&ring.state);
        PopSaveInt(&ring.lockedIcon);
        PopSaveFloat(&ring.fromAngle);
        PopSaveFloat(&ring.grabAngle);
        PopSaveFloat(&ring.homeAngle);
        PopSaveInt(&ring.homeIndex);
    }
    PopSaveInt(&m_lock.alignedPlace);
    PopSaveFloat(&m_lock.arrowAngle);
    PopSaveInt(&m_lock.avoidedIndex);
    PopSaveFloat(&m_lock.arrowFrom);
    PopSaveFloat(&m_lock.arrowTo);
    PopSaveInt(&m_lock.hoveredRing);
    PopSaveInt(&m_lock.turnsDone);
    PopSaveInt(&m_lock.targetIcon);
    PopSaveInt(&m_lock.draggedRing);
    PopSaveFloat(&m_lock.pointerAngle);
    PopSaveBool(&m_lock.solved);
    PopSaveInt(&m_scenarioStep);
    PopSaveInt(&m_booksStartRequest);
    PopSaveInt(&m_diaryItemStep);
    PopSaveBool(&m_reservedByte);
    PopSaveInt(&m_viewer.currentSpread);
    PopSaveInt(&m_viewer.reservedInt);
    PopSaveInt(&m_actionSubStep);
    PopSaveInt(&m_acidStep);
    PopSaveInt(&m_viewer.shownSpread);
    PopSaveInt(&m_snakeState);
}

// A save written by another build or edited by hand may hold any number: the lock and the
// viewer index their tables with these, so one out of range starts that part afresh.
void CLevel07_Hizhina::CheckRestoredValues() {
    m_lock.CheckRestored();
    m_viewer.CheckRestored();
    if (m_snakeState < 0 || m_snakeState > 3)
        m_snakeState = 0;
    m_lock.rotationSoundOn = false;
    m_lock.rotationSoundTimer = -1;
}
