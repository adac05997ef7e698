// The bank's saved state: "state", then twenty values and sixteen rows of five in a fixed order.
// Restored indexes and states are checked; a bad one resets its part with a warning.
#include "engine/data/Log.h"
#include "engine/data/XmlDocument.h"
#include "game/levels/level03/Level003Scene.h"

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
    XmlQueryInt(element, "state", m_stage);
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
    PopSaveInt(&m_timerStartPending);
    PopSaveInt(&m_farewellStage);
    PopSaveInt(&m_wiresCut);
    PopSaveInt(&m_sparksRunning);
    PopSaveInt(&m_timerState);
    PopSaveBool(&m_handlePartsShown);
    PopSaveInt(&m_handleStage);
    PopSaveInt(&m_cabinetFollowUp);
    PopSaveBool(&m_firstHintPending);
    for (auto& row : m_highlight)
        PopSaveBoolArray(row.data(), kSafeColumns);
    PopSaveInt(&m_unlockStep);
    PopSaveInt(&m_pageBeingRead);
    PopSaveInt(&m_pageShown);
    PopSaveIntArray(m_fill.data(), kSafeRows);
    for (auto& row : m_cellContent)
        PopSaveIntArray(row.data(), kSafeColumns);
    for (auto& row : m_pressed)
        PopSaveIntArray(row.data(), kSafeColumns);
    PopSaveInt(&m_selectedRow);
    PopSaveBool(&m_halfKeyWaiting);
    PopSaveInt(&m_safeState);
    PopSaveInt(&m_flightStage);
    PopSaveInt(&m_letterStage);
    PopSaveBool(&m_packageCut);
    PopSaveInt(&m_lidStage);
    PopSaveInt(&m_waitPaperCounter);
    // The wait's start is not saved: it begins again with the first update.
    m_halfKeyStart = -1;
    CheckRestoredValues();
}

namespace {

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

bool IsSafeState(int state) {
    switch (state) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 19:
    case 20:
        return true;
    default:
        return false;
    }
}

} // namespace

void Level003Scene::CheckRestoredValues() {
    const auto warn = [](const char* what, int value) {
        engine::LogWarning("bank save: %s %d is out of range; that part starts again", what, value);
    };
    if (!InRange(m_timerStartPending, -1, 0)) {
        warn("timer start pending", m_timerStartPending);
        m_timerStartPending = -1;
    }
    if (!InRange(m_farewellStage, 0, 3)) {
        warn("farewell stage", m_farewellStage);
        m_farewellStage = 0;
    }
    if (!InRange(m_wiresCut, 0, kWireCount) || !InRange(m_timerState, kTimerIntro, kTimerDefused) ||
        !InRange(m_sparksRunning, 0, 1)) {
        warn("dynamite timer", !InRange(m_wiresCut, 0, kWireCount) ? m_wiresCut : m_timerState);
        m_wiresCut = 0;
        m_timerState = kTimerIntro;
        m_sparksRunning = 1;
        m_stepStart = -1;
    }
    if (!InRange(m_handleStage, 1, 3)) {
        warn("handle stage", m_handleStage);
        m_handleStage = 2;
    }
    if (m_cabinetFollowUp != -1 && m_cabinetFollowUp != 1 && m_cabinetFollowUp != 666 && m_cabinetFollowUp != 667) {
        warn("cabinet follow-up", m_cabinetFollowUp);
        m_cabinetFollowUp = -1;
    }
    if (!InRange(m_unlockStep, -1, 6)) {
        warn("safe unlock step", m_unlockStep);
        m_unlockStep = -1;
    }
    const int pages = static_cast<int>(m_notePages.size());
    if (!InRange(m_pageBeingRead, -1, pages - 1) || !InRange(m_pageShown, 0, std::max(0, pages - 1))) {
        warn("note page", InRange(m_pageShown, 0, std::max(0, pages - 1)) ? m_pageBeingRead : m_pageShown);
        m_pageBeingRead = -1;
        m_pageShown = 0;
    }
    bool boardValid = true;
    int badBoardValue = 0;
    for (int row = 0; row < kSafeRows && boardValid; ++row) {
        const int fill = m_fill[At(row)];
        if (!InRange(fill, 0, kSafeColumns)) {
            boardValid = false;
            badBoardValue = fill;
        }
        for (int column = 0; column < kSafeColumns && boardValid; ++column) {
            const int content = m_cellContent[At(row)][At(column)];
            const int pressed = m_pressed[At(row)][At(column)];
            if (!InRange(content, -1, kSafeColumns - 1) || (column < fill && content == -1)) {
                boardValid = false;
                badBoardValue = content;
            } else if (!InRange(pressed, 0, 1)) {
                boardValid = false;
                badBoardValue = pressed;
            }
        }
    }
    if (!boardValid) {
        warn("safe board cell, mark or fill", badBoardValue);
        for (int row = 0; row < kSafeRows; ++row) {
            m_fill[At(row)] = 0;
            m_cellContent[At(row)].fill(-1);
            m_pressed[At(row)].fill(0);
        }
        LightAllButtons(false);
    }
    if (!InRange(m_selectedRow, -1, kSafeRows - 1)) {
        warn("safe selected row", m_selectedRow);
        m_selectedRow = -1;
    }
    if (!IsSafeState(m_safeState)) {
        warn("safe state", m_safeState);
        m_safeState = kSafeClosed;
    }
    if (!InRange(m_flightStage, 0, 3)) {
        warn("item flight stage", m_flightStage);
        m_flightStage = 0;
    }
    if (!InRange(m_letterStage, 0, 2)) {
        warn("letter stage", m_letterStage);
        m_letterStage = 0;
    }
    if (!InRange(m_lidStage, -1, 3)) {
        warn("table lid stage", m_lidStage);
        m_lidStage = -1;
    }
    if (!InRange(m_waitPaperCounter, 0, 2)) {
        warn("wait-paper counter", m_waitPaperCounter);
        m_waitPaperCounter = 0;
    }
    if (!InRange(m_stage, kModeTimer, kModeEndComics)) {
        warn("mode", m_stage);
        m_stage = kModeRoom;
    }
}
