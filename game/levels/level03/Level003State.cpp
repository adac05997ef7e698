// The bank's saved state: "state", then twenty values and sixteen rows of five in a fixed order.
// Restored indexes and states are checked; a bad one resets its part with a warning.
#include "game/levels/level03/Level003Scene.h"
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
    if (read.Attribute("state", m_stage, kModeTimer, kModeEndComics, kModeRoom)) {
        // A comics mode goes on only with its comics, which the comics' own save has restarted; the
        // timer's only with the timer started, which the load below starts again.
        if (m_stage >= kModeStartComics && !IsComicsPlaying()) {
            read.Reject("a comics mode with no comics running");
            m_stage = kModeRoom;
        } else if (m_stage == kModeTimer && Event(u"dynamite_game_started") != 1) {
            read.Reject("the dynamite timer's mode with no timer started");
            m_stage = kModeRoom;
        }
    }
    ReadSavedValues();
    EMinigameHelpScene::StartHintCharge();
    if (m_stage == kModeRoom) {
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
    PushSaveInt(m_timerStartPending);
    PushSaveInt(m_farewellStage);
    PushSaveInt(m_wiresCut);
    PushSaveInt(m_sparksRunning);
    PushSaveInt(m_timerState);
    PushSaveInt(m_handlePartsShown ? 1 : 0);
    PushSaveInt(m_handleStage);
    PushSaveInt(m_cabinetFollowUp);
    PushSaveInt(m_firstHintPending ? 1 : 0);
    for (const auto& row : m_highlight)
        PushSaveBoolArray(row.data(), kSafeColumns);
    PushSaveInt(m_unlockStep);
    PushSaveInt(m_pageBeingRead);
    PushSaveInt(m_pageShown);
    PushSaveIntArray(m_fill.data(), kSafeRows);
    for (const auto& row : m_cellContent)
        PushSaveIntArray(row.data(), kSafeColumns);
    for (const auto& row : m_pressed)
        PushSaveIntArray(row.data(), kSafeColumns);
    PushSaveInt(m_selectedRow);
    PushSaveInt(m_halfKeyWaiting ? 1 : 0);
    PushSaveInt(m_safeState);
    PushSaveInt(m_flightStage);
    PushSaveInt(m_letterStage);
    PushSaveInt(m_packageCut ? 1 : 0);
    PushSaveInt(m_lidStage);
    PushSaveInt(m_waitPaperCounter);
}

void Level003Scene::ReadSavedValues() {
    LevelSaveReader read(*this, nullptr, kSaveName);
    read.Int("timer start pending", m_timerStartPending, -1, 0);
    read.Int("farewell stage", m_farewellStage, 0, 3);
    // The timer's values go together: one it cannot take and the timer starts again.
    bool timerTaken = read.Int("dynamite timer wires cut", m_wiresCut, 0, kWireCount);
    timerTaken = read.Int("dynamite timer sparks", m_sparksRunning, 0, 1) && timerTaken;
    timerTaken = read.Int("dynamite timer state", m_timerState, kTimerIntro, kTimerDefused) && timerTaken;
    if (!timerTaken && !read.Ended()) {
        m_wiresCut = 0;
        m_timerState = kTimerIntro;
        m_sparksRunning = 1;
        m_stepStart = -1;
    }
    read.Bool("handle parts shown", m_handlePartsShown);
    read.OneOf("handle stage", m_handleStage, {1, 2, 3});
    read.OneOf("cabinet follow-up", m_cabinetFollowUp, {-1, 1, 666, 667});
    read.Bool("safe first hint pending", m_firstHintPending);
    for (auto& row : m_highlight)
        read.Bools("safe button highlight", row);
    read.Int("safe unlock step", m_unlockStep, -1, 6);
    const int lastPage = static_cast<int>(m_notePages.size()) - 1;
    read.Int("note page being read", m_pageBeingRead, -1, lastPage, -1);
    read.Int("note page shown", m_pageShown, 0, std::max(0, lastPage), 0);
    // The board is one whole: a row that does not fit and it starts empty.
    bool boardTaken = read.Ints("safe board fill", m_fill, 0, kSafeColumns);
    for (auto& row : m_cellContent)
        boardTaken = read.Ints("safe board cell", row, -1, kSafeColumns - 1) && boardTaken;
    for (auto& row : m_pressed)
        boardTaken = read.Ints("safe board mark", row, 0, 1) && boardTaken;
    read.Int("safe selected row", m_selectedRow, -1, kSafeRows - 1);
    read.Bool("half-key wait", m_halfKeyWaiting);
    read.OneOf("safe state", m_safeState, {0, 1, 2, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 19, 20});
    read.Int("item flight stage", m_flightStage, 0, 3);
    read.Int("letter stage", m_letterStage, 0, 2);
    read.Bool("package cut", m_packageCut);
    read.Int("table lid stage", m_lidStage, -1, 3);
    read.Int("wait-paper counter", m_waitPaperCounter, 0, 2);
    // The wait's start is not saved: it begins again with the first update.
    m_halfKeyStart = -1;
    if (boardTaken && !IsBoardFilledInOrder()) {
        read.Reject("the safe board holds an empty cell inside a row's fill");
        boardTaken = false;
    }
    if (!boardTaken && !read.Ended()) {
        for (int row = 0; row < kSafeRows; ++row) {
            m_fill[At(row)] = 0;
            m_cellContent[At(row)].fill(-1);
            m_pressed[At(row)].fill(0);
        }
        LightAllButtons(false);
    }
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
