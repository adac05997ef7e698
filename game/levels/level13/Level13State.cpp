// The hut's return saved: the stage as "state", then the glue's start, the tool step and the
// reply index through the save queue.
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

bool CLevel13_HizhinaReturn::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool CLevel13_HizhinaReturn::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    read.Attribute("state", m_stage, level13::kStageRoom, level13::kStageRoom, level13::kStageRoom);
    SetObjectParam(m_flashlightLight, kObjVisible, Event(u"podval_enter_state") == 1 ? 1 : 0, 0);
    ReadSaveFields(read, SaveFields());
    return true;
}

LevelSaveFields CLevel13_HizhinaReturn::SaveFields() {
    using Field = LevelSaveField;
    // The glue waits for the inventory strip only between its dialogue's end and its start.
    auto glueStartFits = [this](int start) {
        return start != 0 || (Event(u"start_collect_glue") == 2 && Event(u"level_state") == 0);
    };
    return {
        Field::Int("glue start", m_pendingGlueStart, -1, 0, -1).Fits(glueStartFits),
        Field::Part([this](GameScene& level) { level.PushSaveInt(m_toolStep); },
                    [this](LevelSaveReader& read) { ReadToolStep(read); }),
        Field::Int("reply index", m_wrongStatuetteCount, 0, 2, 0),
    };
}

// A tool action is not saved with the scene: a step left running, or one no action has, would
// hold the scene locked with the cursor hidden and nothing to end it.
void CLevel13_HizhinaReturn::ReadToolStep(LevelSaveReader& read) {
    int toolStep = -1;
    const bool toolStepTaken = read.Int("tool step", toolStep, -1, 5);
    m_toolStep = -1;
    if (toolStep != -1 || (!toolStepTaken && !read.Ended()))
        SetPlayerControl(true);
}
