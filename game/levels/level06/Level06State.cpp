// The railway's saved state: "state" (the mode), then the puzzle and the script's values in
// their fixed order. A restored board that play could not have left is put back to its start.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/levels/level06/Level006Scene_Railroad.h"
#include "game/levels/level06/Level06Names.h"

#include <tinyxml.h>

using namespace level06;

bool Level006Scene_Railroad::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    PushSaveInt(m_startComicsReturn);
    PushSaveInt(m_puzzleState);
    PushSaveInt(m_selected);
    PushSaveIntArray(m_neighbours.data(), static_cast<int>(m_neighbours.size()));
    PushSaveInt(m_cursorRequest);
    for (const RailPiece& cell : m_cells) {
        PushSaveInt(cell.sprite);
        PushSaveInt(cell.type);
        PushSaveInt(cell.unlit ? 1 : 0);
        PushSaveInt(cell.vagonette);
        PushSaveInt(cell.swapRunning);
        for (int repeat = 0; repeat < 3; ++repeat)
            PushSaveInt(cell.sprite);
    }
    PushSaveInt(m_conveyorStage);
    for (const RailVagonette& v : m_vagonettes) {
        PushSaveInt(v.spare);
        const int cells[2] = {v.top, v.bottom};
        PushSaveIntArray(cells, 2);
        PushSaveInt(v.greyed ? 1 : 0);
    }
    PushSaveInt(m_autoSolveStep);
    PushSaveInt(m_autoSolved ? 1 : 0);
    PushSaveInt(m_trainGone ? 1 : 0);
    PushSaveInt(m_lastSlide ? 1 : 0);
    PushSaveInt(m_comicsFading ? 1 : 0);
    return true;
}

bool Level006Scene_Railroad::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    XmlQueryInt(element, "state", m_stage);
    if (Event(kEvFinalState) == 1)
        SetEvent(kEvFinalState, 2);
    PopSaveInt(&m_startComicsReturn);
    PopSaveInt(&m_puzzleState);
    PopSaveInt(&m_selected);
    PopSaveIntArray(m_neighbours.data(), static_cast<int>(m_neighbours.size()));
    PopSaveInt(&m_cursorRequest);
    for (RailPiece& cell : m_cells) {
        PopSaveInt(&cell.sprite);
        PopSaveInt(&cell.type);
        PopSaveBool(&cell.unlit);
        PopSaveInt(&cell.vagonette);
        PopSaveInt(&cell.swapRunning);
        for (int repeat = 0; repeat < 3; ++repeat)
            PopSaveInt(&cell.sprite);
    }
    PopSaveInt(&m_conveyorStage);
    for (RailVagonette& v : m_vagonettes) {
        PopSaveInt(&v.spare);
        int cells[2] = {v.top, v.bottom};
        PopSaveIntArray(cells, 2);
        v.top = cells[0];
        v.bottom = cells[1];
        PopSaveBool(&v.greyed);
    }
    PopSaveInt(&m_autoSolveStep);
    PopSaveBool(&m_autoSolved);
    PopSaveBool(&m_trainGone);
    PopSaveBool(&m_lastSlide);
    PopSaveBool(&m_comicsFading);

    if (m_stage < kModeRoom || m_stage > kModeFinishComics) {
        engine::LogWarning("railway save: mode %d is not one of 0 to 3; the room is shown", m_stage);
        m_stage = kModeRoom;
    }
    if (m_conveyorStage < 0 || m_conveyorStage > 2) {
        engine::LogWarning("railway save: conveyor stage %d is not one of 0 to 2; the conveyor starts again",
                           m_conveyorStage);
        m_conveyorStage = 0;
    }
    if (!IsRestoredPuzzleSound()) {
        engine::LogWarning("railway save: the rail puzzle's values do not fit its board; the puzzle starts again");
        ResetPuzzle();
    }
    // Every cell stands on its grid point; a swap the save cut short is dropped.
    for (int i = 0; i < kCellCount; ++i) {
        m_cells[static_cast<std::size_t>(i)].position = kCellTable[static_cast<std::size_t>(i)].point;
        m_cells[static_cast<std::size_t>(i)].swapRunning = -1;
    }
    m_swapTarget = -1;
    m_swapSource = -1;
    return true;
}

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
        if (vagonette.top < 0 || vagonette.top + kColumns >= kCellCount || vagonette.bottom != vagonette.top + kColumns)
            return false;
        for (int i = 0; i < kCellCount; ++i) {
            const bool standsHere = i == vagonette.top || i == vagonette.bottom;
            if (standsHere != (m_cells[static_cast<std::size_t>(i)].vagonette == v))
                return false;
        }
    }
    return true;
}
