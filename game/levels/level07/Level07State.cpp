// The hut's saved state: "state" (the mode), then the level's values in their fixed order.
// Restored indexes are checked before the lock or the viewer uses them.
#include "engine/data/XmlDocument.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Hizhina.h"
#include "game/scene/LevelSaveReader.h"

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
    LevelSaveReader read(*this, element, kSaveName);
    // A comics mode goes on only with its comics, which the comics' own save has restarted.
    if (read.Attribute("state", m_stage, kModeComics, kModeViewer, kModeRoom) && m_stage == kModeComics &&
        !IsComicsPlaying()) {
        read.Reject("the comics mode with no comics running");
        m_stage = kModeRoom;
    }
    if (Event(u"safe_minigame_started") == 1)
        SetEvent(u"safe_minigame_started", 2);
    ReadSavedValues();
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
    LevelSaveReader read(*this, nullptr, kSaveName);
    // Every angle of the lock is a turn about its centre, either way.
    const auto angle = [&read](const char* what, float& value) { return read.Float(what, value, -kTwoPi, kTwoPi); };
    const int lastPlace = kPlaceCount - 1;
    read.Int("comics step", m_comicsStep, 0, 1);
    // The lock is one whole: a value it cannot take and it starts afresh.
    bool lock = read.OneOf("ring lock state", m_lock.state,
                           {HutRingLock::kOpening, HutRingLock::kSluiceOpening, HutRingLock::kReady,
                            HutRingLock::kWrongDrop, HutRingLock::kTurningHome, HutRingLock::kArrowTurning,
                            HutRingLock::kUnlocking, HutRingLock::kDone});
    lock = read.OneOf("sparkle radius", m_lock.sparkleRadius,
                      {100, static_cast<int>(kRingRadius[0]), static_cast<int>(kRingRadius[1]),
                       static_cast<int>(kRingRadius[2])}) &&
           lock;
    for (HutRing& ring : m_lock.rings) {
        lock = angle("ring angle", ring.angle) && lock;
        read.Bool("ring spare flag", ring.reservedFlag);
        read.Bools("ring spare marks", ring.reservedMarks);
        lock = read.Int("ring state", ring.state, HutRing::kFree, HutRing::kLocked) && lock;
        lock = read.Int("ring locked icon", ring.lockedIcon, -1, lastPlace) && lock;
        lock = angle("ring angle at grab", ring.fromAngle) && lock;
        lock = angle("pointer angle at grab", ring.grabAngle) && lock;
        lock = angle("ring home angle", ring.homeAngle) && lock;
        lock = read.Int("ring home index", ring.homeIndex, 0, lastPlace) && lock;
    }
    lock = read.Int("aligned place", m_lock.alignedPlace, -1, lastPlace) && lock;
    lock = angle("arrow angle", m_lock.arrowAngle) && lock;
    lock = read.Int("avoided index", m_lock.avoidedIndex, 0, lastPlace) && lock;
    lock = angle("arrow turn start", m_lock.arrowFrom) && lock;
    lock = angle("arrow turn end", m_lock.arrowTo) && lock;
    lock = read.Int("hovered ring", m_lock.hoveredRing, -1, 2) && lock;
    // The arrow turns once a ring locks, and a wrong drop counts again from none.
    lock = read.Int("arrow turns", m_lock.turnsDone, 0, 3) && lock;
    lock = read.Int("target icon", m_lock.targetIcon, 0, lastPlace) && lock;
    lock = read.Int("dragged ring", m_lock.draggedRing, -1, 2) && lock;
    lock = angle("pointer angle", m_lock.pointerAngle) && lock;
    lock = read.Bool("lock solved", m_lock.solved) && lock;
    read.Int("scenario step", m_scenarioStep, 0, 6);
    read.Int("books start request", m_booksStartRequest, 0, 1);
    read.Int("diary item step", m_diaryItemStep, 0, 3);
    read.Bool("spare flag", m_reservedByte);
    read.Int("diary spread", m_viewer.currentSpread, 0, kSpreadCount - 1);
    read.Unchecked(m_viewer.reservedInt);
    read.Int("action sub-step", m_actionSubStep, 0, 1);
    read.Int("acid step", m_acidStep, 0, 2);
    read.Int("diary spread shown", m_viewer.shownSpread, 0, kSpreadCount - 1);
    read.Int("snake state", m_snakeState, 0, 3);

    if (lock && !m_lock.IsRestoredSound()) {
        read.Reject("the ring lock's values do not fit together");
        lock = false;
    }
    if (!lock && !read.Ended())
        m_lock.StartAfresh();
    m_lock.rotationSoundOn = false;
    m_lock.rotationSoundTimer = -1;
}
