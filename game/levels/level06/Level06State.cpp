// The railway's saved state: "state" (the mode), then the puzzle and the script's values in
// their fixed order. A restored board that play could not have left is put back to its start.
#include "engine/data/XmlDocument.h"
#include "game/levels/level06/Level06Names.h"
#include "game/levels/level06/Level06Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

#include <array>

using namespace level06;

// Writing goes through the same SaveFields list that loading reads, so the order of the values is
// kept in one place. A new value has to be added there, not here.
bool Level006Scene_Railroad::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    // The list needs a flag to report bad values to. Writing has no use for it, and nothing looks
    // at it afterwards.
    bool board = true;
    WriteSaveFields(*this, SaveFields(board));
    return true;
}

// The mode is settled first, then the listed values are read and judged as a group. Last come the
// cell positions and swap ends, which the list does not hold.
bool Level006Scene_Railroad::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    // The story opens the puzzle once ("final_state" 1) and the level goes on from it to the train.
    const bool puzzleOpened = Event(kEvFinalState) == 1;
    if (read.Attribute("state", m_stage, kModeRoom, kModeFinishComics, kModeRoom)) {
        ReturnComicsStageWithoutComics(read, m_stage >= kModeStartComics, kModeRoom);
        ReturnStageThatDoesNotFit(read, m_stage != kModePuzzle || puzzleOpened,
                                  "the rail puzzle's mode before the story opened it", kModeRoom);
    }
    if (puzzleOpened) {
        // A puzzle whose mode the block lost opens again: the restored screen's entry sets it up.
        if (m_stage == kModeRoom)
            m_stage = kModePuzzle;
        // DialogueChain opens the panel while this event is 1 and raises it to 1 from 0, so at 2
        // neither branch runs again.
        SetEvent(kEvFinalState, 2);
    }
    // The board is one whole: a value it cannot take and the puzzle starts again.
    bool board = true;
    ReadSaveFields(read, SaveFields(board));
    // The field ranges judge each value alone. This second check compares them with each other,
    // and it is skipped when the board has already failed.
    if (board && !IsRestoredPuzzleSound()) {
        read.Reject("the rail puzzle's values do not fit its board");
        board = false;
    }
    if (!board && !read.Ended())
        ResetPuzzle();
    // Every cell stands on its grid point; a swap the save cut short is dropped.
    for (int i = 0; i < kCellCount; ++i) {
        // The position is not among the saved fields, so it is rebuilt from the cell table whether
        // the board was kept or reset.
        m_cells[static_cast<std::size_t>(i)].position = kCellTable[static_cast<std::size_t>(i)].point;
        m_cells[static_cast<std::size_t>(i)].swapRunning = -1;
    }
    m_swapTarget = -1;
    m_swapSource = -1;
    return true;
}

// The fields write back into the members, and the lambdas below hold references to the vagonettes
// and to board. Both must therefore outlive the list; the two callers keep board as a local for
// that long.
LevelSaveFields Level006Scene_Railroad::SaveFields(bool& board) {
    using Field = LevelSaveField;
    // Sprites are object handles, so the last handle is the upper bound. With no objects this is
    // -1, and -1 is then the sole value accepted.
    const int lastObject = GetObjectCount() - 1;
    LevelSaveFields fields{
        Field::Int("start-comics return", m_startComicsReturn, -1, 0),
        Field::Int("puzzle state", m_puzzleState, kPuzzlePlay, kPuzzleTrainGone).Into(board),
        Field::Int("selected cell", m_selected, -1, kCellCount - 1).Into(board),
        Field::Ints("selection's neighbours", m_neighbours, -1, kCellCount - 1).Into(board),
        Field::OneOf("cursor request", m_cursorRequest, {-1, 0, 2}).Into(board),
    };
    for (RailPiece& cell : m_cells) {
        fields.push_back(Field::Int("rail cell sprite", cell.sprite, -1, lastObject).Into(board));
        fields.push_back(Field::Int("rail cell type", cell.type, kNoPiece, 2).Into(board));
        fields.push_back(Field::Bool("rail cell unlit", cell.unlit).Into(board));
        fields.push_back(Field::Int("rail cell vagonette", cell.vagonette, -1, 1).Into(board));
        fields.push_back(Field::Int("rail cell swap", cell.swapRunning, -1, 0).Into(board));
        // The sprite follows three more times, which makes eight values for each cell. The repeats
        // are part of the layout: dropping one would shift every later value.
        for (int repeat = 0; repeat < 3; ++repeat)
            fields.push_back(Field::Int("rail cell sprite", cell.sprite, -1, lastObject).Into(board));
    }
    // This field does not report into board, so a bad conveyor stage does not restart the puzzle.
    // The same holds for the flags after the vagonettes.
    fields.push_back(Field::Int("conveyor stage", m_conveyorStage, 0, 2, 0));
    for (RailVagonette& v : m_vagonettes) {
        fields.push_back(Field::Unchecked(v.spare));
        // The two cells travel as one list.
        fields.push_back(Field::Part(
            [&v](GameScene& level) {
                const int cells[2] = {v.top, v.bottom};
                level.PushSaveIntArray(cells, 2);
            },
            [&v, &board](LevelSaveReader& read) {
                std::array<int, 2> cells{v.top, v.bottom};
                // The read stands to the left of &&, so the pair is read even after an earlier
                // field has failed.
                board = read.Ints("vagonette cells", cells, 0, kCellCount - 1) && board;
                v.top = cells[0];
                v.bottom = cells[1];
            }));
        fields.push_back(Field::Bool("vagonette greyed", v.greyed).Into(board));
    }
    // The range holds the single value -1, so an auto-solve that was under way is not resumed.
    fields.push_back(Field::Int("auto-solve step", m_autoSolveStep, -1, -1));
    fields.push_back(Field::Bool("auto-solved", m_autoSolved));
    fields.push_back(Field::Bool("train gone", m_trainGone));
    fields.push_back(Field::Bool("last comics slide", m_lastSlide));
    fields.push_back(Field::Bool("comics fading", m_comicsFading));
    return fields;
}

// Repeats the range checks on the members themselves, then matches the two vagonettes against the
// cells they claim to stand on.
bool Level006Scene_Railroad::IsRestoredPuzzleSound() const {
    const auto inCells = [](int cell) { return cell >= -1 && cell < kCellCount; };
    if (m_puzzleState < kPuzzlePlay || m_puzzleState > kPuzzleTrainGone || !inCells(m_selected))
        return false;
    for (const int neighbour : m_neighbours) {
        if (!inCells(neighbour))
            return false;
    }
    if (m_cursorRequest != -1 && m_cursorRequest != 0 && m_cursorRequest != 2)
        return false;
    const int objectCount = GetObjectCount();
    for (const RailPiece& cell : m_cells) {
        if (cell.type < kNoPiece || cell.type > 2 || cell.vagonette < -1 || cell.vagonette > 1 || cell.sprite < -1 ||
            cell.sprite >= objectCount || (cell.swapRunning != -1 && cell.swapRunning != 0))
            return false;
    }
    for (int v = 0; v < 2; ++v) {
        const RailVagonette& vagonette = m_vagonettes[static_cast<std::size_t>(v)];
        // A vagonette fills two cells, the lower one exactly kColumns after the upper. The upper
        // one therefore cannot lie in the last kColumns cells.
        if (vagonette.top < 0 || vagonette.top + kColumns >= kCellCount || vagonette.bottom != vagonette.top + kColumns)
            return false;
        for (int i = 0; i < kCellCount; ++i) {
            const bool standsHere = i == vagonette.top || i == vagonette.bottom;
            // The test works both ways. With vagonette 1 at top 3, it fails if cell 3 does not
            // name 1, and also if some third cell does.
            if (standsHere != (m_cells[static_cast<std::size_t>(i)].vagonette == v))
                return false;
        }
    }
    return true;
}
