// The lock room's saved state: "state", then the level's values in their fixed order. Restored
// indexes and handles are checked before the lock uses them.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/levels/level02/Level002Scene.h"

#include <tinyxml.h>

#include <algorithm>

// Takes values from the front, in the order they were pushed. On an empty queue it returns false
// and leaves out as it was, so a save with too few values keeps the level's current ones for the
// rest.
bool Level02SavedValues::PopInt(int& out) {
    if (ints.empty())
        return false;
    out = ints.front();
    ints.erase(ints.begin());
    return true;
}

bool Level02SavedValues::PopBool(bool& out) {
    int value = 0;
    if (!PopInt(value))
        return false;
    out = value != 0;
    return true;
}

// Vectors have a queue of their own, so their order counts only against other vectors, not against
// the ints pushed between them.
bool Level02SavedValues::PopVector(std::vector<int>& out) {
    if (vectors.empty())
        return false;
    out = std::move(vectors.front());
    vectors.erase(vectors.begin());
    return true;
}

bool Level002Scene::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    // Emptied first, so that a second save does not append its values behind those of the previous
    // one.
    m_pendingSave = {};
    WriteSavedValues(m_pendingSave);
    return true;
}

bool Level002Scene::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    // Only "state" comes from the element. The other values are popped from m_pendingSave, which
    // must be filled before this call and is used up by it.
    ReadSavedValues(m_pendingSave);
    return true;
}

// The order is the format: values carry no names, so ReadSavedValues has to pop them in exactly
// this sequence. A value added, dropped or moved on one side only shifts those after it into the
// wrong fields.
void Level002Scene::WriteSavedValues(Level02SavedValues& values) const {
    values.PushInt(m_openingPending);
    values.PushVector(m_swapLogA);
    values.PushVector(m_swapLogB);
    values.PushInt(m_spareInt);
    values.PushInt(m_doorOpened ? 1 : 0);
    values.PushInt(m_spannerApplied ? 1 : 0);
    values.PushInt(m_oilerApplied ? 1 : 0);
    values.PushInt(m_hoveredSlot);
    values.PushInt(m_firstRow);
    values.PushInt(m_firstColumn);
    values.PushInt(m_secondRow);
    values.PushInt(m_secondColumn);
    values.PushInt(m_hoveredKey);
    for (const auto& column : m_pieceGrid)
        values.PushArray(column);
    for (const auto& column : m_homeGrid)
        values.PushArray(column);
    values.PushInt(m_lastSwapColumn);
    values.PushInt(m_lastSwapRow);
    values.PushInt(m_slotClicks);
    values.PushArray(m_keyStates);
    values.PushArray(m_slots);
    values.PushInt(m_heldKey);
    values.PushInt(m_spareLockInt);
    values.PushInt(m_spareMarker);
    values.PushInt(m_lockState);
    values.PushInt(m_leftLock ? 1 : 0);
    values.PushInt(m_mechanismState);
    values.PushInt(m_shuffleCount);
    values.PushInt(m_lampLit ? 1 : 0);
    values.PushInt(m_openingStep);
    values.PushInt(m_paperStage);
}

void Level002Scene::ReadSavedValues(Level02SavedValues& values) {
    values.PopInt(m_openingPending);
    values.PopVector(m_swapLogA);
    values.PopVector(m_swapLogB);
    values.PopInt(m_spareInt);
    values.PopBool(m_doorOpened);
    values.PopBool(m_spannerApplied);
    values.PopBool(m_oilerApplied);
    values.PopInt(m_hoveredSlot);
    values.PopInt(m_firstRow);
    values.PopInt(m_firstColumn);
    values.PopInt(m_secondRow);
    values.PopInt(m_secondColumn);
    values.PopInt(m_hoveredKey);
    // Copied before the pops below overwrite m_homeGrid, since it is what the restored grid is
    // compared with.
    const level02::Grid built = m_homeGrid;
    for (auto& column : m_pieceGrid)
        values.PopArray(column);
    for (auto& column : m_homeGrid)
        values.PopArray(column);
    values.PopInt(m_lastSwapColumn);
    values.PopInt(m_lastSwapRow);
    values.PopInt(m_slotClicks);
    values.PopArray(m_keyStates);
    values.PopArray(m_slots);
    values.PopInt(m_heldKey);
    values.PopInt(m_spareLockInt);
    values.PopInt(m_spareMarker);
    values.PopInt(m_lockState);
    values.PopBool(m_leftLock);
    values.PopInt(m_mechanismState);
    values.PopInt(m_shuffleCount);
    values.PopBool(m_lampLit);
    values.PopInt(m_openingStep);
    values.PopInt(m_paperStage);

    // The pieces this level made are the solution, whatever the save says.
    if (m_homeGrid != built) {
        engine::LogWarning("lock room save: the lock's home grid does not name its pieces; the pieces made here kept");
        m_homeGrid = built;
    }
    // Has to come last: the checks compare fields with each other, and the piece check relies on
    // the home grid settled just above.
    CheckRestoredLock();
}

// A restored value that would index past the lock's tables resets that part of the lock.
void Level002Scene::CheckRestoredLock() {
    const auto inRange = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!level02::IsPermutationOf(m_pieceGrid, m_homeGrid)) {
        engine::LogWarning("lock room save: the lock's pieces are not its 25 pieces; the board shuffled again");
        m_pieceGrid = m_homeGrid;
        // Shuffling starts from the home grid, so the new board holds each piece once.
        ShufflePieces(18, true);
    } else {
        PlacePiecesAtCells();
    }

    // A cell counts as set when either coordinate differs from -1, so a half-set pair such as row
    // 2, column -1 fails the range test instead of passing as empty. A second cell without a first
    // is refused too.
    const bool firstSet = m_firstRow != -1 || m_firstColumn != -1;
    const bool secondSet = m_secondRow != -1 || m_secondColumn != -1;
    const bool cellsValid = (!firstSet || (inRange(m_firstRow, 0, 4) && inRange(m_firstColumn, 0, 4))) &&
                            (!secondSet || (inRange(m_secondRow, 0, 4) && inRange(m_secondColumn, 0, 4) && firstSet));
    if (!cellsValid) {
        engine::LogWarning("lock room save: a selected cell lies off the board; the selection cleared");
        m_firstRow = m_firstColumn = m_secondRow = m_secondColumn = -1;
    }

    bool keysValid = inRange(m_heldKey, -1, 2) && inRange(m_hoveredKey, -1, 2);
    std::array<int, 3> seen{0, 0, 0};
    // The loop stops at the first bad value, and a slot's key is range-checked before it indexes
    // seen. Slots {0, 0, -1} fail at the second slot, where seen[0] reaches 2: one key cannot sit
    // in two slots.
    for (std::size_t s = 0; s < 3 && keysValid; ++s) {
        keysValid = inRange(m_keyStates[s], kKeyAtStart, kKeyLocked) && inRange(m_slots[s], -1, 2);
        if (keysValid && m_slots[s] != -1)
            keysValid = ++seen[static_cast<std::size_t>(m_slots[s])] == 1;
    }
    for (std::size_t k = 0; k < 3 && keysValid; ++k) {
        const bool inSlot = seen[k] == 1;
        const int state = m_keyStates[k];
        // Key states, slots and the held key must tell the same story. With slots {-1, 1, -1}, key
        // 1 must be in a slot or locked and keys 0 and 2 neither; a key is marked held exactly
        // when m_heldKey names it.
        keysValid = inSlot == (state == kKeyInSlot || state == kKeyLocked) &&
                    (state == kKeyHeld) == (m_heldKey == static_cast<int>(k));
    }
    // Together with the next test this ties the two both ways: a held key needs the key-held lock
    // state, and that state needs a held key.
    if (keysValid && m_heldKey != -1)
        keysValid = m_lockState == kLockKeyHeld;
    if (keysValid && m_lockState == kLockKeyHeld)
        keysValid = m_heldKey != -1;
    if (!keysValid)
        engine::LogWarning("lock room save: the lock's keys do not add up; the keys put back at their places");

    const bool stateValid = inRange(m_lockState, kLockStartKey, kLockMechanism) && m_lockState != 7;
    // Tested after the selection check, so a swap whose cells were just cleared is caught here and
    // does not go on with -1 as an index.
    const bool swapValid = m_lockState != kLockSwap || (m_firstRow != -1 && m_secondRow != -1);
    if (!stateValid || !swapValid) {
        engine::LogWarning("lock room save: lock state %d cannot go on; the lock waits again", m_lockState);
        // The pieces decide where play resumes: with all of them home the lock waits for its keys,
        // otherwise it returns to the board.
        m_lockState = ArePiecesHome() ? kLockKeysWait : kLockBoard;
        m_stepStart = -1;
        m_firstRow = m_firstColumn = m_secondRow = m_secondColumn = -1;
    }
    // Done after the lock state is repaired, because the step chosen below depends on it.
    if (!keysValid) {
        for (int k = 0; k < 3; ++k) {
            m_keyStates[static_cast<std::size_t>(k)] = kKeyAtStart;
            m_slots[static_cast<std::size_t>(k)] = -1;
        }
        m_heldKey = -1;
        m_hoveredKey = -1;
        m_hoveredSlot = -1;
        // With the keys back at their places, a later key step has nothing to work on, so it falls
        // back to waiting for keys. A finished lock stays finished and goes through SkipMinigame
        // instead.
        if (m_lockState >= kLockKeysAppear)
            m_lockState = m_lockState == kLockFinished ? kLockFinished : kLockKeysWait;
        if (m_lockState == kLockFinished)
            SkipMinigame(0.0f);
    }
    // The last three values are checked one by one and reset without a warning or any effect on
    // the rest; a click count of 3, for example, becomes 0.
    if (!inRange(m_hoveredSlot, -1, 2))
        m_hoveredSlot = -1;
    if (!inRange(m_mechanismState, 0, 2))
        m_mechanismState = 0;
    if (!inRange(m_slotClicks, 0, 2))
        m_slotClicks = 0;
}
