// The mine's saved state: the mode as "state", then the story's values and the gear puzzle
// through the save queue.
#include "game/levels/level09/Level09Motion.h"
#include "game/levels/level09/Level09Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

#include <algorithm>

using namespace level09;

bool CLevel09_Shaxta::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool CLevel09_Shaxta::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    // The gear puzzle runs from its start until it is closed, which the events keep.
    const bool puzzleStarted = Event(u"minigame_started") == 1;
    read.Attribute("state", m_stage, kModeRoom, kModeGearPuzzle, kModeRoom);
    ReturnComicsStageWithoutComics(read, m_stage == kModeComics, kModeRoom);
    ReturnStageThatDoesNotFit(read, m_stage != kModeGearPuzzle || puzzleStarted,
                              "the gear puzzle's mode with no puzzle started", kModeRoom);
    // The restored screen's entry starts the puzzle again, also where the block lost its mode.
    if (puzzleStarted)
        SetEvent(u"minigame_started", 2);
    ReadSaveFields(read, SaveFields());
    // A save made while the swarm flew to the box restores bugs at home with nothing asking them
    // to fly, so the box would never burn and "kit_06" would stay locked: send them again.
    if (Event(u"box_state") == 1 && m_boxState == kBoxIdle)
        SendBugsToBox();
    return true;
}

LevelSaveFields CLevel09_Shaxta::SaveFields() {
    using Field = LevelSaveField;
    return {
        Field::Int("finish comics", m_finishComicsPlaying, 0, 1, 0),
        Field::Bool("gear puzzle closed", m_gearPuzzleClosed),
        Field::Bool("finish comics pending", m_finishComicsPending),
        Field::Part(
            [this](GameScene& level) {
                level.PushSaveInt(m_actionState);
                level.PushSaveInt(m_actionStep);
            },
            [this](LevelSaveReader& read) { ReadAction(read); }),
        Field::Unchecked(m_reservedSaveInt),
        Field::Bool("splash started", m_splashStarted),
        Field::Bool("box fire started", m_boxFireStarted),
        Field::Int("box state", m_boxState, kBoxIdle, kBoxDone, kBoxIdle),
        Field::Bool("water first run", m_waterFirstRun),
        Field::Int("wheel state", m_wheelState, 0, 4, 0),
        Field::Bool("column phase", m_columnPhaseA),
        Field::Bool("column phase", m_columnPhaseB),
        // The gear puzzle checks its values as one state and says its own warning.
        Field::Part([this](GameScene& level) { m_gearPuzzle.SaveTo(level); },
                    [this](LevelSaveReader&) { m_gearPuzzle.RestoreFrom(*this); }),
    };
}

// An action's state and its count of blows go together.
void CLevel09_Shaxta::ReadAction(LevelSaveReader& read) {
    const bool stateTaken = read.Int("action state", m_actionState, -1, 3, -1);
    const bool stepTaken = read.Int("action step", m_actionStep, -1, std::max(kHammerBlows, kPickaxeStrikes), 0);
    if (!stateTaken || !stepTaken) {
        m_actionState = -1;
        m_actionStep = 0;
    }
}
