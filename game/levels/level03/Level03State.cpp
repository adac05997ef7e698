// The bank's saved state: "state", then twenty values and sixteen rows of five in a fixed order.
// Restored indexes and states are checked; a bad one resets its part with a warning.
#include "engine/data/Strings.h"
#include "game/levels/level03/Level03Math.h"
#include "game/levels/level03/Level03Names.h"
#include "game/levels/level03/Level03Scene.h"
#include "game/scene/LevelSaveReader.h"

#include <tinyxml.h>

#include <algorithm>

using namespace level03;

bool Level003Scene::SaveLevelState(TiXmlElement* element) {
    if (!element)
        return false;
    element->SetAttribute("state", m_stage);
    WriteSavedValues();
    return true;
}

bool Level003Scene::LoadLevelState(const TiXmlElement* element) {
    if (!element)
        return false;
    LevelSaveReader read(*this, element, kSaveName);
    // The timer's mode left before its timer started (the menu opens over the close-up from its
    // first frame) starts the timer again when the restored screen is entered.
    bool timerNotStarted = false;
    const bool stateTaken = read.Attribute("state", m_stage, kModeTimer, kModeEndComics, kModeRoom);
    if (stateTaken) {
        ReturnComicsStageWithoutComics(read, m_stage >= kModeStartComics, kModeRoom);
        // The safe's mode shows the cabinet or the safe, never the room, which it would leave deaf.
        const char* screen = read.SavedScreen();
        ReturnStageThatDoesNotFit(read, m_stage != kModeSafe || !screen || WideFromUtf8(screen) != kScrRoom,
                                  "the safe's mode over the room", kModeRoom);
        ReturnStageThatDoesNotFit(read, m_stage != kModeTimer || IsBeforeTheLetter(),
                                  "the dynamite's mode after its letter", kModeRoom);
        timerNotStarted = m_stage == kModeTimer && Event(u"dynamite_game_started") != 1;
    }
    ReadSavedValues(read);
    if (timerNotStarted)
        m_timerStartPending = 0;
    EMinigameHelpScene::StartHintCharge();
    // A state the level does not have (the fresh block's -1 of a save without one among them) is
    // the room unless the events say the timer was running, which then starts again.
    if (m_stage == kModeRoom && (stateTaken || Event(u"dynamite_game_started") != 1)) {
        SetInteractive(true);
        return true;
    }
    SetInteractive(false);
    if (Event(u"dynamite_game_started") == 1) {
        SetEvent(u"dynamite_game_started", 2);
        m_stage = kModeTimer;
        EQelDialogScene::SetDialogMode(1, true);
        SetMinigameMode(true, true);
        Say(u"id_dlg_tnt_help");
    }
    return true;
}

void Level003Scene::WriteSavedValues() {
    bool timer = true;
    bool board = true;
    WriteSaveFields(*this, SaveFields(timer, board));
}

void Level003Scene::ReadSavedValues(LevelSaveReader& read) {
    bool timer = true;
    bool board = true;
    ReadSaveFields(read, SaveFields(timer, board));
    // The wait's start is not saved: it begins again with the first update.
    m_halfKeyStart = -1;
    if (board && !IsBoardFilledInOrder()) {
        read.Reject("the safe board holds an empty cell inside a row's fill");
        board = false;
    }
    if (!board && !read.Ended()) {
        for (int row = 0; row < kSafeRows; ++row) {
            m_fill[At(row)] = 0;
            m_cellContent[At(row)].fill(-1);
            m_pressed[At(row)].fill(0);
        }
        LightAllButtons(false);
    }
}

LevelSaveFields Level003Scene::SaveFields(bool& timer, bool& board) {
    using Field = LevelSaveField;
    LevelSaveFields fields{
        Field::Int("timer start pending", m_timerStartPending, -1, 0).Fits([this](int pending) {
            return pending != 0 || IsBeforeTheLetter();
        }),
        Field::Int("farewell stage", m_farewellStage, 0, 3),
        // The timer's values go together: one it cannot take and the timer starts again.
        Field::Int("dynamite timer wires cut", m_wiresCut, 0, kWireCount).Into(timer),
        Field::Int("dynamite timer sparks", m_sparksRunning, 0, 1).Into(timer),
        Field::Int("dynamite timer state", m_timerState, kTimerIntro, kTimerDefused).Into(timer),
        Field::Check([this, &timer](LevelSaveReader& read) {
            if (!timer && !read.Ended()) {
                m_wiresCut = 0;
                m_timerState = kTimerIntro;
                m_sparksRunning = 1;
                m_stepStart = -1;
            }
        }),
        Field::Bool("handle parts shown", m_handlePartsShown),
        Field::OneOf("handle stage", m_handleStage, {1, 2, 3}),
        Field::OneOf("cabinet follow-up", m_cabinetFollowUp, {-1, 1, 666, 667}),
        Field::Bool("safe first hint pending", m_firstHintPending),
    };
    for (auto& row : m_highlight)
        fields.push_back(Field::Bools("safe button highlight", row));
    const int lastPage = static_cast<int>(m_notePages.size()) - 1;
    fields.push_back(Field::Int("safe unlock step", m_unlockStep, -1, kLatchStepLast));
    fields.push_back(Field::Int("note page being read", m_pageBeingRead, -1, lastPage, -1));
    fields.push_back(Field::Int("note page shown", m_pageShown, 0, std::max(0, lastPage), 0));
    // The board is one whole: a row that does not fit and it starts empty.
    fields.push_back(Field::Ints("safe board fill", m_fill, 0, kSafeColumns).Into(board));
    for (auto& row : m_cellContent)
        fields.push_back(Field::Ints("safe board cell", row, -1, kSafeColumns - 1).Into(board));
    for (auto& row : m_pressed)
        fields.push_back(Field::Ints("safe board mark", row, 0, 1).Into(board));
    const LevelSaveFields rest{
        Field::Int("safe selected row", m_selectedRow, -1, kSafeRows - 1),
        Field::Bool("half-key wait", m_halfKeyWaiting),
        Field::OneOf("safe state", m_safeState, {0, 1, 2, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 19, 20}),
        Field::Int("item flight stage", m_flightStage, 0, 3),
        Field::Int("letter stage", m_letterStage, 0, 2),
        Field::Bool("package cut", m_packageCut),
        Field::Int("table lid stage", m_lidStage, -1, 3),
        Field::Int("wait-paper counter", m_waitPaperCounter, 0, 2),
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// The first letter follows the defused dynamite: the timer never comes back after it.
bool Level003Scene::IsBeforeTheLetter() {
    return Event(u"show_first_mail") == 0;
}

// A row's chips lie in its first cells, as many as its fill.
bool Level003Scene::IsBoardFilledInOrder() const {
    for (int row = 0; row < kSafeRows; ++row) {
        for (int column = 0; column < m_fill[At(row)]; ++column) {
            if (m_cellContent[At(row)][At(column)] == -1)
                return false;
        }
    }
    return true;
}
