// The smithy's saved state: no "state" attribute; the mode travels as the first int, then the
// board and the story through the save queue in one fixed order.
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level04/Level04Names.h"
#include "game/levels/level04/Level04Scene.h"
#include "game/scene/LevelSaveReader.h"
#include "game/scene/ScreenItem.h"

#include <algorithm>
#include <climits>
#include <string>

using namespace level04;

bool Level004Scene_Kuznica::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    WriteSaveFields(*this, SaveFields());
    return true;
}

bool Level004Scene_Kuznica::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    ReadSaveFields(read, SaveFields());
    // Which flicker table the indexes run through, cold or hot, came later in the queue.
    const int glowCount = m_firedUp ? kGlowHotCount : kGlowNormalCount;
    if (m_glowIndex >= glowCount || m_glowPreviousIndex >= glowCount) {
        read.Reject("a glow index past the cold flicker table");
        m_glowIndex = 1;
        m_glowPreviousIndex = 0;
    }
    CheckRestoredBoard(read);
    CheckRestoredStory(read);

    if (Event(u"form_is_ready") == 2)
        SetParticleParam(m_mouldSteam, kPartStart, 0, 0);
    if (Event(u"survey_end_now") == 1)
        m_stage = kModeSurvey;
    return true;
}

LevelSaveFields Level004Scene_Kuznica::SaveFields() {
    using Field = LevelSaveField;
    LevelSaveFields fields{
        Field::Part([this](GameScene&) { PushSaveInt(m_stage); }, [this](LevelSaveReader& read) { ReadMode(read); }),
        Field::Int("selected top sign", m_selectedTopSign, -1, 0),
        Field::Int("selected bottom sign", m_selectedBottomSign, -1, 0),
        Field::Unchecked(m_targetSign),
        Field::Bool("target row", m_targetRow),
        Field::List("top answer list", m_topAnswers, kSignCellCount, 0, kSignCellCount - 1),
        Field::List("bottom answer list", m_bottomAnswers, kSignCellCount, 0, kSignCellCount - 1),
        Field::Int("count at first failure", m_countAtFirstFailure, -1, kLeverCount),
        Field::Ints("notch state", m_notchStates, -1, 1),
    };
    for (int i = 0; i < kLeverCount; ++i) {
        SmithyLever& lever = m_levers[static_cast<std::size_t>(i)];
        const LeverTable& table = kLevers[static_cast<std::size_t>(i)];
        fields.push_back(
            Field::Int("lever state", lever.state, SmithyLever::kIdle, SmithyLever::kLocked, SmithyLever::kIdle));
        fields.push_back(Field::Int("lever notch", lever.currentNotch, 0, table.notchCount - 1, table.home));
    }
    const LevelSaveFields rest{
        Field::Int("board state", m_boardState, kBoardReady, kBoardFirstOpen, kBoardReady),
        Field::Ints("tally", m_tally[0], -1, kLeverCount),
        Field::Ints("previous tally", m_tally[1], -1, kLeverCount),
        Field::Ints("spinner start", m_spinnerStarts, -1, INT_MAX),
        Field::Ints("tally count", m_tallyCounts, 0, kLeverCount),
        Field::Int("matched count", m_matchedCount, 0, kLeverCount),
        Field::Int("last match", m_lastMatch, -1, kLeverCount - 1, -1),
        Field::List("matched list", m_matchedList, kLeverCount, 0, kLeverCount - 1),
        Field::Bool("top row locked", m_topRowLocked),
        Field::Bool("bottom row locked", m_bottomRowLocked),
        Field::Bool("auto-solve", m_autoSolve),
        Field::Int("auto steps", m_autoSteps, 0, kLeverCount),
        Field::Bool("first-open flag", m_firstOpen),
        Field::SpareFlag("reserved flag"),
        Field::OneOf("cursor kind", m_cursorKind, {-1, 0}),
        Field::OneOf("intro marker", m_introMarker, {0, 1, 2, kIntroEntered}),
        Field::SpareFlag("reserved flag"),
        Field::SpareFlag("reserved flag"),
        Field::Int("bread-bin wait", m_breadBinWait, -1, 1),
        // Checked against the flicker table once the fire-up flag is back.
        Field::Int("glow index", m_glowIndex, 0, kGlowHotCount - 1, 1),
        Field::Int("previous glow index", m_glowPreviousIndex, 0, kGlowHotCount - 1, 0),
        Field::Bool("fire-up flag", m_firedUp),
        Field::Int("horseshoe stage", m_horseshoeStage, -1, 2),
        Field::OneOf("press-return marker", m_pressReturn, {-1, 0, kPressSoundsDue}),
        Field::Int("focus stage", m_focusStage, 0, 3),
        Field::Int("plank reminder", m_plankReminder, -1, 0),
        Field::Spare(-1),
        Field::Int("horseshoe hand-over", m_handOver, -1, 1),
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// The modes the smithy saves in: the second room's start is Init's to carry out (a save has its
// room already), and the survey comes from its event alone.
void Level004Scene_Kuznica::ReadMode(LevelSaveReader& read) {
    if (read.OneOf("mode", m_stage, {kModeRoom, kModeBoard, kModeStartComics, kModeFinishComics}, kModeRoom))
        ReturnComicsStageWithoutComics(read, m_stage == kModeStartComics || m_stage == kModeFinishComics, kModeRoom);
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
            read.Reject("a lever locked off its right notch", "it is released");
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
        read.Reject("the matched levers are not the locked ones", "they are rebuilt from them");
    m_matchedList = matched;
    m_matchedCount = static_cast<int>(matched.size());
    if (m_lastMatch != -1 && std::find(m_matchedList.begin(), m_matchedList.end(), m_lastMatch) == m_matchedList.end())
        m_lastMatch = m_matchedList.empty() ? -1 : m_matchedList.back();
}

// The ladder's sparkles and the horseshoe's steam come after the uses that set their events: the
// planks on the ladder, the bread bin opened. An event still before its use, with the stage past
// it, lets the use run again, which locks the scene and waits for an end that never comes (the
// ladder already looks mended, the steam has blown). The rest of the save says which of the two
// is wrong.
void Level004Scene_Kuznica::CheckRestoredStory(LevelSaveReader& read) {
    const int ladder = Event(u"lestniza_state");
    if (m_focusStage != 0 && ladder != 2) {
        read.RejectAgainstEvents("\"lestniza_state\" " + std::to_string(ladder) +
                                     " where the ladder's sparkles have run",
                                 "the ladder is taken as mended");
        SetEvent(u"lestniza_state", 2);
        SetEvent(u"collect_planki_all", 1);
    }
    if (m_horseshoeStage != -1 && Event(u"xlebniza_state") == 0) {
        const CScreenItem* horseshoe = FindItem(kItemPodkova, -1, false);
        if (horseshoe && horseshoe->state != CScreenItem::kStateNotActive) {
            read.RejectAgainstEvents("\"xlebniza_state\" 0 where the horseshoe is out of the bread bin",
                                     "the bin is taken as open");
            SetEvent(u"xlebniza_state", 1);
        } else {
            read.RejectAgainstEvents("horseshoe stage " + std::to_string(m_horseshoeStage) +
                                     " with the bread bin shut");
            m_horseshoeStage = -1;
        }
    }
}
