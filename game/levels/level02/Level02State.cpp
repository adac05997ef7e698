// The lock room's saved state: "state", then the level's values in their fixed order. Each
// restored value is checked against what the room and the lock reach; a bad one starts its part
// again with one warning, before the lock indexes its tables with it.
#include "game/levels/level02/Level02Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The lowest and the highest handle of the grid.
std::pair<int, int> HandleRange(const level02::Grid& grid) {
    std::pair<int, int> range{INT_MAX, INT_MIN};
    for (const auto& column : grid) {
        for (const int handle : column)
            range = {std::min(range.first, handle), std::max(range.second, handle)};
    }
    return range;
}

bool IsCellOrNone(int row, int column) {
    const auto onBoard = [](int value) { return value >= 0 && value <= 4; };
    return (row == -1 && column == -1) || (onBoard(row) && onBoard(column));
}

} // namespace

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
    LevelSaveReader read(*this, element, kSaveName);
    read.Attribute("state", m_stage, kStageOpening, kStageComics, kStageRoom);
    ReturnComicsStageWithoutComics(read, m_stage == kStageComics, kStageRoom);
    ReadSavedValues(read);
    return true;
}

void Level002Scene::WriteSavedValues() {
    LockParts whole;
    WriteSaveFields(*this, SaveFields(whole));
}

void Level002Scene::ReadSavedValues(LevelSaveReader& read) {
    const level02::Grid built = m_homeGrid;
    LockParts whole;
    ReadSaveFields(read, SaveFields(whole));
    CheckRestoredLock(read, whole, built);
}

LevelSaveFields Level002Scene::SaveFields(LockParts& whole) {
    using Field = LevelSaveField;
    // The pieces' handles as this level made them (the table is built before a reading changes
    // the grids).
    const auto [firstPiece, lastPiece] = HandleRange(m_homeGrid);
    const int swapLogLength = static_cast<int>(2 * kSwapLogLimit);
    LevelSaveFields fields{
        Field::OneOf("opening pending", m_openingPending, {-1, 0}, -1),
        // The swap log is read nowhere: only its length is held to what the lock keeps. Its
        // first half takes each swap's first row and second column, its second half the rest.
        Field::List("swap log's first half", m_swapLogA, static_cast<std::size_t>(swapLogLength), INT_MIN, INT_MAX),
        Field::List("swap log's second half", m_swapLogB, static_cast<std::size_t>(swapLogLength), INT_MIN, INT_MAX),
        Field::Unchecked(m_spareInt),
        Field::Bool("door opened", m_doorOpened),
        Field::Bool("spanner applied", m_spannerApplied),
        Field::Bool("oiler applied", m_oilerApplied),
        Field::Int("hovered slot", m_hoveredSlot, -1, 2, -1),
        Field::Int("first selected row", m_firstRow, -1, 4).Into(whole.cells),
        Field::Int("first selected column", m_firstColumn, -1, 4).Into(whole.cells),
        Field::Int("second selected row", m_secondRow, -1, 4).Into(whole.cells),
        Field::Int("second selected column", m_secondColumn, -1, 4).Into(whole.cells),
        Field::Int("hovered key", m_hoveredKey, -1, 2).Into(whole.keys),
    };
    for (auto& column : m_pieceGrid)
        fields.push_back(Field::Ints("lock piece", column, firstPiece, lastPiece).Into(whole.pieces));
    for (auto& column : m_homeGrid)
        fields.push_back(Field::Ints("lock piece's home", column, firstPiece, lastPiece).Into(whole.home));
    const LevelSaveFields rest{
        Field::Int("last swap column", m_lastSwapColumn, 0, 4, 0),
        Field::Int("last swap row", m_lastSwapRow, 0, 4, 0),
        Field::Int("key slot clicks", m_slotClicks, 0, 2, 0),
        Field::Ints("key states", m_keyStates, kKeyAtStart, kKeyLocked).Into(whole.keys),
        Field::Ints("key slots", m_slots, -1, 2).Into(whole.keys),
        Field::Int("held key", m_heldKey, -1, 2).Into(whole.keys),
        Field::Unchecked(m_spareLockInt),
        Field::Unchecked(m_spareMarker),
        // The lock never takes 7.
        Field::OneOf("lock state", m_lockState,
                     {kLockStartKey, kLockLids, kLockBoard, kLockSwap, kLockKeysAppear, kLockKeysWait, kLockKeyHeld,
                      kLockFinished, kLockWrongKeys, kLockMechanism})
            .Into(whole.state),
        Field::Bool("lock left", m_leftLock),
        Field::Int("lock mechanism step", m_mechanismState, 0, 2, 0),
        Field::Int("shuffle count", m_shuffleCount, 0, kShuffleSwaps, kShuffleSwaps),
        Field::Bool("lamp lit", m_lampLit),
        Field::Int("opening step", m_openingStep, 0, 4, 0),
        Field::Int("paper stage", m_paperStage, 0, 3, 0),
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// The values of the lock that must fit together: the pieces this level made, the selection, the
// lock's state and the keys. A part already warned about is reset without a second warning.
void Level002Scene::CheckRestoredLock(LevelSaveReader& read, LockParts& whole, const level02::Grid& built) {
    // The pieces this level made are the solution, whatever the save says.
    if (m_homeGrid != built) {
        if (whole.home)
            read.Reject("the lock's home grid does not name the pieces made here");
        m_homeGrid = built;
    }
    const bool piecesFit = level02::IsPermutationOf(m_pieceGrid, m_homeGrid);
    if (whole.pieces && !piecesFit)
        read.Reject("the lock's pieces are not its 25 pieces");
    if (!piecesFit || (!whole.pieces && !read.Ended())) {
        m_pieceGrid = m_homeGrid;
        ShufflePieces(kShuffleSwaps, true);
    } else {
        PlacePiecesAtCells();
    }

    if (whole.cells && !AreSelectionsOnBoard()) {
        read.Reject("a selected cell of the lock lies off the board");
        whole.cells = false;
    }
    if (!whole.cells)
        ClearSelections();

    const bool stateFits = m_lockState != kLockSwap || (m_firstRow != -1 && m_secondRow != -1);
    if (whole.state && whole.cells && !stateFits)
        read.Reject("lock state", m_lockState);
    if (!stateFits || (!whole.state && !read.Ended())) {
        m_lockState = ArePiecesHome() ? kLockKeysWait : kLockBoard;
        m_stepStart = -1;
        ClearSelections();
    }

    const bool keysFit = DoKeysAddUp();
    if (whole.keys && whole.state && !keysFit)
        read.Reject("the lock's keys do not add up");
    if (!keysFit || (!whole.keys && !read.Ended()))
        PutKeysBack();
}

bool Level002Scene::AreSelectionsOnBoard() const {
    const bool firstSet = m_firstRow != -1 || m_firstColumn != -1;
    const bool secondSet = m_secondRow != -1 || m_secondColumn != -1;
    return IsCellOrNone(m_firstRow, m_firstColumn) && IsCellOrNone(m_secondRow, m_secondColumn) &&
           (!secondSet || firstSet);
}

// Each key where its state says, each slot holding one key at most, and a key in the hand only
// while the lock waits with it held.
bool Level002Scene::DoKeysAddUp() const {
    const auto inRange = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!inRange(m_heldKey, -1, 2) || !inRange(m_hoveredKey, -1, 2))
        return false;
    std::array<int, 3> seen{0, 0, 0};
    for (std::size_t s = 0; s < 3; ++s) {
        if (!inRange(m_keyStates[s], kKeyAtStart, kKeyLocked) || !inRange(m_slots[s], -1, 2))
            return false;
        if (m_slots[s] != -1 && ++seen[static_cast<std::size_t>(m_slots[s])] > 1)
            return false;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        const int state = m_keyStates[k];
        if ((seen[k] == 1) != (state == kKeyInSlot || state == kKeyLocked) ||
            (state == kKeyHeld) != (m_heldKey == static_cast<int>(k)))
            return false;
    }
    return (m_heldKey != -1) == (m_lockState == kLockKeyHeld);
}

void Level002Scene::ClearSelections() {
    m_firstRow = m_firstColumn = m_secondRow = m_secondColumn = -1;
}

// The keys back at their places; a lock past its board waits for them again (a finished one is
// finished by the skip's placing).
void Level002Scene::PutKeysBack() {
    m_keyStates.fill(kKeyAtStart);
    m_slots.fill(-1);
    m_heldKey = -1;
    m_hoveredKey = -1;
    m_hoveredSlot = -1;
    if (m_lockState >= kLockKeysAppear && m_lockState != kLockFinished)
        m_lockState = kLockKeysWait;
    if (m_lockState == kLockFinished)
        SkipMinigame(0.0f);
}
