// The smithy's saved state: no "state" attribute; the mode travels as the first int, then the
// board and the story through the save queue in one fixed order.
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level04/Level004Scene_Kuznica.h"
#include "game/scene/LevelSaveReader.h"

#include <algorithm>
#include <climits>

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
    LevelSaveReader read(*this, element, kSaveName);
    int reservedInt = 0;
    bool reservedFlag = false;
    if (read.Int("mode", m_stage, kModeRoom, kModeSurvey, kModeRoom)) {
        const bool comicsMode = m_stage == kModeStartComics || m_stage == kModeFinishComics;
        if (comicsMode && !IsComicsPlaying()) {
            read.Reject("a comics mode with no comics running");
            m_stage = kModeRoom;
        }
    }
    // The second room's start is Init's to carry out; a save has its room already.
    if (m_stage == kModeStartInRoom2)
        m_stage = kModeRoom;
    read.Int("selected top sign", m_selectedTopSign, -1, 0);
    read.Int("selected bottom sign", m_selectedBottomSign, -1, 0);
    read.Unchecked(m_targetSign);
    read.Bool("target row", m_targetRow);
    read.List("top answer list", m_topAnswers, kSignCellCount, 0, kSignCellCount - 1);
    read.List("bottom answer list", m_bottomAnswers, kSignCellCount, 0, kSignCellCount - 1);
    read.Int("count at first failure", m_countAtFirstFailure, -1, kLeverCount);
    read.Ints("notch state", m_notchStates, -1, 1);
    for (int i = 0; i < kLeverCount; ++i) {
        SmithyLever& lever = m_levers[static_cast<std::size_t>(i)];
        const LeverTable& table = kLevers[static_cast<std::size_t>(i)];
        read.Int("lever state", lever.state, SmithyLever::kIdle, SmithyLever::kLocked, SmithyLever::kIdle);
        read.Int("lever notch", lever.currentNotch, 0, table.notchCount - 1, table.home);
    }
    read.Int("board state", m_boardState, kBoardReady, kBoardFirstOpen, kBoardReady);
    read.Ints("tally", m_tally[0], -1, kLeverCount);
    read.Ints("previous tally", m_tally[1], -1, kLeverCount);
    read.Ints("spinner start", m_spinnerStarts, -1, INT_MAX);
    read.Ints("tally count", m_tallyCounts, 0, kLeverCount);
    read.Int("matched count", m_matchedCount, 0, kLeverCount);
    read.Int("last match", m_lastMatch, -1, kLeverCount - 1, -1);
    read.List("matched list", m_matchedList, kLeverCount, 0, kLeverCount - 1);
    read.Bool("top row locked", m_topRowLocked);
    read.Bool("bottom row locked", m_bottomRowLocked);
    read.Bool("auto-solve", m_autoSolve);
    read.Int("auto steps", m_autoSteps, 0, kLeverCount);
    read.Bool("first-open flag", m_firstOpen);
    read.Bool("reserved flag", reservedFlag);
    read.OneOf("cursor kind", m_cursorKind, {-1, 0});
    read.OneOf("intro marker", m_introMarker, {0, 1, 2, kIntroEntered});
    read.Bool("reserved flag", reservedFlag);
    read.Bool("reserved flag", reservedFlag);
    read.Int("bread-bin wait", m_breadBinWait, -1, 1);
    // Which flicker table the indexes run through, cold or hot, comes later in the queue.
    int glowIndex = m_glowIndex;
    int glowPreviousIndex = m_glowPreviousIndex;
    read.Int("glow index", glowIndex, 0, kGlowHotCount - 1, 1);
    read.Int("previous glow index", glowPreviousIndex, 0, kGlowHotCount - 1, 0);
    read.Bool("fire-up flag", m_firedUp);
    read.Int("horseshoe stage", m_horseshoeStage, -1, 2);
    read.OneOf("press-return marker", m_pressReturn, {-1, 0, kPressSoundsDue});
    read.Int("focus stage", m_focusStage, 0, 3);
    read.Int("plank reminder", m_plankReminder, -1, 0);
    read.Unchecked(reservedInt);
    read.Int("horseshoe hand-over", m_handOver, -1, 1);
    const int glowCount = m_firedUp ? kGlowHotCount : kGlowNormalCount;
    if (glowIndex >= glowCount || glowPreviousIndex >= glowCount) {
        read.Reject("a glow index past the cold flicker table");
        glowIndex = 1;
        glowPreviousIndex = 0;
    }
    m_glowIndex = glowIndex;
    m_glowPreviousIndex = glowPreviousIndex;
    CheckRestoredBoard(read);

    if (Event(u"form_is_ready") == 2)
        SetParticleParam(m_mouldSteam, kPartStart, 0, 0);
    if (Event(u"survey_end_now") == 1)
        m_stage = kModeSurvey;
    return true;
}

// The levers rest at their notches and lock only in their right ones; the matched entries follow
// from the locked levers.
void Level004Scene_Kuznica::CheckRestoredBoard(LevelSaveReader& read) {
    for (int i = 0; i < kLeverCount; ++i) {
        SmithyLever& lever = m_levers[static_cast<std::size_t>(i)];
        const LeverTable& table = kLevers[static_cast<std::size_t>(i)];
        // Where a moving lever was headed is not saved: it rests where it was.
        if (lever.state == SmithyLever::kMoving)
            lever.state = SmithyLever::kIdle;
        if (lever.state == SmithyLever::kLocked && lever.currentNotch != table.right) {
            read.Reject("a lever locked off its right notch is released");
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
        read.Reject("the matched levers are not the locked ones; rebuilt from them");
    m_matchedList = matched;
    m_matchedCount = static_cast<int>(matched.size());
    if (m_lastMatch != -1 && std::find(m_matchedList.begin(), m_matchedList.end(), m_lastMatch) == m_matchedList.end())
        m_lastMatch = m_matchedList.empty() ? -1 : m_matchedList.back();
}
