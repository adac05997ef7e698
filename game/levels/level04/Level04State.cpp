// The smithy's saved state: no "state" attribute; the mode travels as the first int, then the
// board and the story through the save queue in one fixed order.
#include "engine/data/Log.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level04/Level004Scene_Kuznica.h"

#include <algorithm>

using namespace level04;

bool Level004Scene_Kuznica::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    PushSaveInt(m_stage);
    PushSaveInt(m_selectedTopSign);
    PushSaveInt(m_selectedBottomSign);
    PushSaveInt(m_targetSign);
    PushSaveInt(m_targetRow ? 1 : 0);
    PushSaveIntVector(&m_topAnswers);
    PushSaveIntVector(&m_bottomAnswers);
    PushSaveInt(m_countAtFirstFailure);
    PushSaveIntArray(m_notchStates.data(), kCellCount);
    for (const SmithyLever& lever : m_levers) {
        PushSaveInt(lever.state);
        PushSaveInt(lever.currentNotch);
    }
    PushSaveInt(m_boardState);
    PushSaveIntArray(m_tally[0].data(), kLeverCount);
    PushSaveIntArray(m_tally[1].data(), kLeverCount);
    PushSaveIntArray(m_spinnerStarts.data(), kLeverCount);
    PushSaveIntArray(m_tallyCounts.data(), kTallyRows);
    PushSaveInt(m_matchedCount);
    PushSaveInt(m_lastMatch);
    PushSaveIntVector(&m_matchedList);
    PushSaveInt(m_topRowLocked ? 1 : 0);
    PushSaveInt(m_bottomRowLocked ? 1 : 0);
    PushSaveInt(m_autoSolve ? 1 : 0);
    PushSaveInt(m_autoSteps);
    PushSaveInt(m_firstOpen ? 1 : 0);
    PushSaveInt(0);
    PushSaveInt(m_cursorKind);
    PushSaveInt(m_introMarker);
    PushSaveInt(0);
    PushSaveInt(0);
    PushSaveInt(m_breadBinWait);
    PushSaveInt(m_glowIndex);
    PushSaveInt(m_glowPreviousIndex);
    PushSaveInt(m_firedUp ? 1 : 0);
    PushSaveInt(m_horseshoeStage);
    PushSaveInt(m_pressReturn);
    PushSaveInt(m_focusStage);
    PushSaveInt(m_plankReminder);
    PushSaveInt(-1);
    PushSaveInt(m_handOver);
    return true;
}

bool Level004Scene_Kuznica::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    int reservedInt = 0;
    bool reservedFlag = false;
    PopSaveInt(&m_stage);
    PopSaveInt(&m_selectedTopSign);
    PopSaveInt(&m_selectedBottomSign);
    PopSaveInt(&m_targetSign);
    PopSaveBool(&m_targetRow);
    PopSaveIntVector(&m_topAnswers);
    PopSaveIntVector(&m_bottomAnswers);
    PopSaveInt(&m_countAtFirstFailure);
    PopSaveIntArray(m_notchStates.data(), kCellCount);
    for (SmithyLever& lever : m_levers) {
        PopSaveInt(&lever.state);
        PopSaveInt(&lever.currentNotch);
    }
    PopSaveInt(&m_boardState);
    PopSaveIntArray(m_tally[0].data(), kLeverCount);
    PopSaveIntArray(m_tally[1].data(), kLeverCount);
    PopSaveIntArray(m_spinnerStarts.data(), kLeverCount);
    PopSaveIntArray(m_tallyCounts.data(), kTallyRows);
    PopSaveInt(&m_matchedCount);
    PopSaveInt(&m_lastMatch);
    PopSaveIntVector(&m_matchedList);
    PopSaveBool(&m_topRowLocked);
    PopSaveBool(&m_bottomRowLocked);
    PopSaveBool(&m_autoSolve);
    PopSaveInt(&m_autoSteps);
    PopSaveBool(&m_firstOpen);
    PopSaveBool(&reservedFlag);
    PopSaveInt(&m_cursorKind);
    PopSaveInt(&m_introMarker);
    PopSaveBool(&reservedFlag);
    PopSaveBool(&reservedFlag);
    PopSaveInt(&m_breadBinWait);
    PopSaveInt(&m_glowIndex);
    PopSaveInt(&m_glowPreviousIndex);
    PopSaveBool(&m_firedUp);
    PopSaveInt(&m_horseshoeStage);
    PopSaveInt(&m_pressReturn);
    PopSaveInt(&m_focusStage);
    PopSaveInt(&m_plankReminder);
    PopSaveInt(&reservedInt);
    PopSaveInt(&m_handOver);
    CheckRestoredBoard();

    if (Event(u"form_is_ready") == 2)
        SetParticleParam(m_mouldSteam, kPartStart, 0, 0);
    if (Event(u"survey_end_now") == 1)
        m_stage = kModeSurvey;
    return true;
}

namespace {

// A restored value outside its range is put back to its default, with one line on stderr.
void KeepInRange(int& value, int low, int high, int fallback, const char* what) {
    if (value >= low && value <= high)
        return;
    engine::LogWarning("smithy save: %s %d out of range, reset to %d", what, value, fallback);
    value = fallback;
}

} // namespace

void Level004Scene_Kuznica::CheckRestoredBoard() {
    KeepInRange(m_stage, kModeRoom, kModeSurvey, kModeRoom, "mode");
    if (m_stage == kModeStartInRoom2)
        m_stage = kModeRoom;
    KeepInRange(m_boardState, kBoardReady, kBoardFirstOpen, kBoardReady, "board state");
    KeepInRange(m_lastMatch, -1, kLeverCount - 1, -1, "last match");
    KeepInRange(m_countAtFirstFailure, -1, kLeverCount, -1, "count at first failure");
    for (int& count : m_tallyCounts)
        KeepInRange(count, 0, kLeverCount, 0, "tally count");
    KeepInRange(m_glowIndex, 0, (m_firedUp ? kGlowHotCount : kGlowNormalCount) - 1, 1, "glow index");
    KeepInRange(m_glowPreviousIndex, 0, (m_firedUp ? kGlowHotCount : kGlowNormalCount) - 1, 0, "glow index");
    KeepInRange(m_focusStage, 0, 3, 0, "focus stage");
    KeepInRange(m_horseshoeStage, -1, 2, -1, "horseshoe stage");
    for (int& state : m_notchStates)
        KeepInRange(state, -1, 1, -1, "notch state");
    for (int i = 0; i < kLeverCount; ++i) {
        SmithyLever& lever = m_levers[static_cast<std::size_t>(i)];
        const LeverTable& table = kLevers[static_cast<std::size_t>(i)];
        KeepInRange(lever.currentNotch, 0, table.notchCount - 1, table.home, "lever notch");
        KeepInRange(lever.state, SmithyLever::kIdle, SmithyLever::kLocked, SmithyLever::kIdle, "lever state");
        // Where a moving lever was headed is not saved: it rests where it was.
        if (lever.state == SmithyLever::kMoving)
            lever.state = SmithyLever::kIdle;
        // Locked only in its right notch.
        if (lever.state == SmithyLever::kLocked && lever.currentNotch != table.right) {
            engine::LogWarning("smithy save: lever %d locked off its notch, released", i);
            lever.state = SmithyLever::kIdle;
        }
        lever.stepStart = -1;
        lever.targetNotch = lever.currentNotch;
        lever.fromNotch = lever.currentNotch;
        lever.step = 0;
        const PointF p = table.notches[static_cast<std::size_t>(lever.currentNotch)];
        SetObjectParamF(lever.object, kObjPosition, p.x, p.y);
    }
    // The matched entries are those of the locked levers, in the order they were matched.
    std::vector<int> matched;
    for (const int entry : m_matchedList) {
        if (entry < 0 || entry >= kLeverCount || std::find(matched.begin(), matched.end(), entry) != matched.end())
            continue;
        if (m_levers[static_cast<std::size_t>(kSolution[static_cast<std::size_t>(entry)].lever)].state ==
            SmithyLever::kLocked)
            matched.push_back(entry);
    }
    for (int e = 0; e < kLeverCount; ++e) {
        const bool locked = m_levers[static_cast<std::size_t>(kSolution[static_cast<std::size_t>(e)].lever)].state ==
                            SmithyLever::kLocked;
        if (locked && std::find(matched.begin(), matched.end(), e) == matched.end())
            matched.push_back(e);
    }
    if (matched != m_matchedList || m_matchedCount != static_cast<int>(matched.size()))
        engine::LogWarning("smithy save: matched levers rebuilt from the locked ones");
    m_matchedList = matched;
    m_matchedCount = static_cast<int>(matched.size());
    if (m_lastMatch != -1 && std::find(m_matchedList.begin(), m_matchedList.end(), m_lastMatch) == m_matchedList.end())
        m_lastMatch = m_matchedList.empty() ? -1 : m_matchedList.back();
    const auto keepSignCells = [](std::vector<int>& cells) {
        cells.erase(
            std::remove_if(cells.begin(), cells.end(), [](int cell) { return cell < 0 || cell >= kSignCellCount; }),
            cells.end());
    };
    keepSignCells(m_topAnswers);
    keepSignCells(m_bottomAnswers);
}
