// The hut's saved state: "state" (the mode), then the level's values in their fixed order.
// Restored indexes are checked before the lock or the viewer uses them.
#include "engine/data/XmlDocument.h"
#include "game/levels/level07/HutGeometry.h"
#include "game/levels/level07/Level07Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

#include <limits>

using namespace level07;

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
    // The ring lock is open from its contact's use until it is left, which the events keep.
    const bool lockOpen = Event(u"safe_minigame_started") == 1;
    if (read.Attribute("state", m_stage, kModeComics, kModeViewer, kModeRoom)) {
        ReturnComicsStageWithoutComics(read, m_stage == kModeComics, kModeRoom);
        ReturnStageThatDoesNotFit(read, m_stage != kModeRingLock || lockOpen, "the ring lock's mode with the lock shut",
                                  kModeRoom);
    }
    // An open lock whose mode the block lost opens again: the restored screen's entry sets it up.
    if (lockOpen) {
        m_stage = kModeRingLock;
        SetEvent(u"safe_minigame_started", 2);
    }
    ReadSavedValues(read);
    // The diary's viewer is open from the diary's flight until its last spread is left.
    ReturnStageThatDoesNotFit(read, m_stage != kModeViewer || m_diaryItemStep == 1,
                              "the diary viewer's mode with the diary not open", kModeRoom);
    return true;
}

void CLevel07_Hizhina::WriteSavedValues() {
    bool lock = true;
    WriteSaveFields(*this, SaveFields(lock));
}

void CLevel07_Hizhina::ReadSavedValues(LevelSaveReader& read) {
    // The lock is one whole: a value it cannot take and it starts afresh.
    bool lock = true;
    ReadSaveFields(read, SaveFields(lock));
    if (lock && !m_lock.IsRestoredSound()) {
        read.Reject("the ring lock's values do not fit together");
        lock = false;
    }
    if (!lock && !read.Ended())
        m_lock.StartAfresh();
    m_lock.rotationSoundOn = false;
    m_lock.rotationSoundTimer = -1;
}

LevelSaveFields CLevel07_Hizhina::SaveFields(bool& lock) {
    using Field = LevelSaveField;
    // Every angle of the lock is a turn about its centre, either way.
    const auto angle = [](const char* what, float& value) { return Field::Float(what, value, -kTwoPi, kTwoPi); };
    // A ring's own angle goes on by whole turns: a drag across the left side, where the pointer's
    // angle jumps a turn, frees it a turn further on, and the next grab starts from there.
    const auto ringAngle = [](const char* what, float& value) {
        return Field::Float(what, value, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    };
    const int lastPlace = kPlaceCount - 1;
    LevelSaveFields fields{
        Field::Int("comics step", m_comicsStep, 0, 1),
        Field::OneOf("ring lock state", m_lock.state,
                     {HutRingLock::kOpening, HutRingLock::kSluiceOpening, HutRingLock::kReady, HutRingLock::kWrongDrop,
                      HutRingLock::kTurningHome, HutRingLock::kArrowTurning, HutRingLock::kUnlocking,
                      HutRingLock::kDone})
            .Into(lock),
        Field::OneOf(
            "sparkle radius", m_lock.sparkleRadius,
            {100, static_cast<int>(kRingRadius[0]), static_cast<int>(kRingRadius[1]), static_cast<int>(kRingRadius[2])})
            .Into(lock),
    };
    for (HutRing& ring : m_lock.rings) {
        fields.push_back(ringAngle("ring angle", ring.angle).Into(lock));
        fields.push_back(Field::Bool("ring spare flag", ring.reservedFlag));
        fields.push_back(Field::Bools("ring spare marks", ring.reservedMarks));
        fields.push_back(Field::Int("ring state", ring.state, HutRing::kFree, HutRing::kLocked).Into(lock));
        fields.push_back(Field::Int("ring locked icon", ring.lockedIcon, -1, lastPlace).Into(lock));
        fields.push_back(ringAngle("ring angle at grab", ring.fromAngle).Into(lock));
        fields.push_back(angle("pointer angle at grab", ring.grabAngle).Into(lock));
        fields.push_back(angle("ring home angle", ring.homeAngle).Into(lock));
        fields.push_back(Field::Int("ring home index", ring.homeIndex, 0, lastPlace).Into(lock));
    }
    const LevelSaveFields rest{
        Field::Int("aligned place", m_lock.alignedPlace, -1, lastPlace).Into(lock),
        angle("arrow angle", m_lock.arrowAngle).Into(lock),
        Field::Int("avoided index", m_lock.avoidedIndex, 0, lastPlace).Into(lock),
        angle("arrow turn start", m_lock.arrowFrom).Into(lock),
        angle("arrow turn end", m_lock.arrowTo).Into(lock),
        Field::Int("hovered ring", m_lock.hoveredRing, -1, 2).Into(lock),
        // The arrow turns once a ring locks, and a wrong drop counts again from none.
        Field::Int("arrow turns", m_lock.turnsDone, 0, 3).Into(lock),
        Field::Int("target icon", m_lock.targetIcon, 0, lastPlace).Into(lock),
        Field::Int("dragged ring", m_lock.draggedRing, -1, 2).Into(lock),
        angle("pointer angle", m_lock.pointerAngle).Into(lock),
        Field::Bool("lock solved", m_lock.solved).Into(lock),
        Field::Int("scenario step", m_scenarioStep, 0, 6),
        Field::Int("books start request", m_booksStartRequest, 0, 1),
        Field::Int("diary item step", m_diaryItemStep, 0, 3),
        Field::Bool("spare flag", m_reservedByte),
        Field::Int("diary spread", m_viewer.currentSpread, 0, kSpreadCount - 1),
        Field::Unchecked(m_viewer.reservedInt),
        Field::Int("action sub-step", m_actionSubStep, 0, 1),
        Field::Int("acid step", m_acidStep, 0, 2),
        Field::Int("diary spread shown", m_viewer.shownSpread, 0, kSpreadCount - 1),
        Field::Int("snake state", m_snakeState, 0, 3),
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}
