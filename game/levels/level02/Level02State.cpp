// The lock room's saved state: "state", then the level's values in their fixed order. Restored
// indexes and handles are checked before the lock uses them.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/levels/level02/Level02Scene.h"

#include <tinyxml.h>

#include <algorithm>

bool Level002Scene::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSavedValues();
    return true;
}

bool Level002Scene::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    ReadSavedValues();
    return true;
}

void Level002Scene::WriteSavedValues() {
    const auto pushArray = [this](const auto& values) {
        PushSaveIntArray(values.data(), static_cast<int>(values.size()));
    };
    PushSaveInt(m_openingPending);
    PushSaveIntVector(&m_swapLogA);
    PushSaveIntVector(&m_swapLogB);
    PushSaveInt(m_spareInt);
    PushSaveInt(m_doorOpened ? 1 : 0);
    PushSaveInt(m_spannerApplied ? 1 : 0);
    PushSaveInt(m_oilerApplied ? 1 : 0);
    PushSaveInt(m_hoveredSlot);
    PushSaveInt(m_firstRow);
    PushSaveInt(m_firstColumn);
    PushSaveInt(m_secondRow);
    PushSaveInt(m_secondColumn);
    PushSaveInt(m_hoveredKey);
    for (const auto& column : m_pieceGrid)
        pushArray(column);
    for (const auto& column : m_homeGrid)
        pushArray(column);
    PushSaveInt(m_lastSwapColumn);
    PushSaveInt(m_lastSwapRow);
    PushSaveInt(m_slotClicks);
    pushArray(m_keyStates);
    pushArray(m_slots);
    PushSaveInt(m_heldKey);
    PushSaveInt(m_spareLockInt);
    PushSaveInt(m_spareMarker);
    PushSaveInt(m_lockState);
    PushSaveInt(m_leftLock ? 1 : 0);
    PushSaveInt(m_mechanismState);
    PushSaveInt(m_shuffleCount);
    PushSaveInt(m_lampLit ? 1 : 0);
    PushSaveInt(m_openingStep);
    PushSaveInt(m_paperStage);
}

void Level002Scene::ReadSavedValues() {
    const auto popArray = [this](auto& values) { PopSaveIntArray(values.data(), static_cast<int>(values.size())); };
    PopSaveInt(&m_openingPending);
    PopSaveIntVector(&m_swapLogA);
    PopSaveIntVector(&m_swapLogB);
    PopSaveInt(&m_spareInt);
    PopSaveBool(&m_doorOpened);
    PopSaveBool(&m_spannerApplied);
    PopSaveBool(&m_oilerApplied);
    PopSaveInt(&m_hoveredSlot);
    PopSaveInt(&m_firstRow);
    PopSaveInt(&m_firstColumn);
    PopSaveInt(&m_secondRow);
    PopSaveInt(&m_secondColumn);
    PopSaveInt(&m_hoveredKey);
    const level02::Grid built = m_homeGrid;
    for (auto& column : m_pieceGrid)
        popArray(column);
    for (auto& column : m_homeGrid)
        popArray(column);
    PopSaveInt(&m_lastSwapColumn);
    PopSaveInt(&m_lastSwapRow);
    PopSaveInt(&m_slotClicks);
    popArray(m_keyStates);
    popArray(m_slots);
    PopSaveInt(&m_heldKey);
    PopSaveInt(&m_spareLockInt);
    PopSaveInt(&m_spareMarker);
    PopSaveInt(&m_lockState);
    PopSaveBool(&m_leftLock);
    PopSaveInt(&m_mechanismState);
    PopSaveInt(&m_shuffleCount);
    PopSaveBool(&m_lampLit);
    PopSaveInt(&m_openingStep);
    PopSaveInt(&m_paperStage);

    // The pieces this level made are the solution, whatever the save says.
    if (m_homeGrid != built) {
        engine::LogWarning("lock room save: the lock's home grid does not name its pieces; the pieces made here kept");
        m_homeGrid = built;
    }
    CheckRestoredLock();
}

// A restored value that would index past the lock's tables resets that part of the lock.
void Level002Scene::CheckRestoredLock() {
    const auto inRange = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!level02::IsPermutationOf(m_pieceGrid, m_homeGrid)) {
        engine::LogWarning("lock room save: the lock's pieces are not its 25 pieces; the board shuffled again");
        m_pieceGrid = m_homeGrid;
        ShufflePieces(18, true);
    } else {
        PlacePiecesAtCells();
    }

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
    for (std::size_t s = 0; s < 3 && keysValid; ++s) {
        keysValid = inRange(m_keyStates[s], kKeyAtStart, kKeyLocked) && inRange(m_slots[s], -1, 2);
        if (keysValid && m_slots[s] != -1)
            keysValid = ++seen[static_cast<std::size_t>(m_slots[s])] == 1;
    }
    for (std::size_t k = 0; k < 3 && keysValid; ++k) {
        const bool inSlot = seen[k] == 1;
        const int state = m_keyStates[k];
        keysValid = inSlot == (state == kKeyInSlot || state == kKeyLocked) &&
                    (state == kKeyHeld) == (m_heldKey == static_cast<int>(k));
    }
    if (keysValid && m_heldKey != -1)
        keysValid = m_lockState == kLockKeyHeld;
    if (keysValid && m_lockState == kLockKeyHeld)
        keysValid = m_heldKey != -1;
    if (!keysValid)
        engine::LogWarning("lock room save: the lock's keys do not add up; the keys put back at their places");

    const bool stateValid = inRange(m_lockState, kLockStartKey, kLockMechanism) && m_lockState != 7;
    const bool swapValid = m_lockState != kLockSwap || (m_firstRow != -1 && m_secondRow != -1);
    if (!stateValid || !swapValid) {
        engine::LogWarning("lock room save: lock state %d cannot go on; the lock waits again", m_lockState);
        m_lockState = ArePiecesHome() ? kLockKeysWait : kLockBoard;
        m_stepStart = -1;
        m_firstRow = m_firstColumn = m_secondRow = m_secondColumn = -1;
    }
    if (!keysValid) {
        for (int k = 0; k < 3; ++k) {
            m_keyStates[static_cast<std::size_t>(k)] = kKeyAtStart;
            m_slots[static_cast<std::size_t>(k)] = -1;
        }
        m_heldKey = -1;
        m_hoveredKey = -1;
        m_hoveredSlot = -1;
        if (m_lockState >= kLockKeysAppear)
            m_lockState = m_lockState == kLockFinished ? kLockFinished : kLockKeysWait;
        if (m_lockState == kLockFinished)
            SkipMinigame(0.0f);
    }
    if (!inRange(m_hoveredSlot, -1, 2))
        m_hoveredSlot = -1;
    if (!inRange(m_mechanismState, 0, 2))
        m_mechanismState = 0;
    if (!inRange(m_slotClicks, 0, 2))
        m_slotClicks = 0;
}
