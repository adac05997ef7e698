/*
 * Switches the room between its normal panel and the minigame panel, and reports task changes.
 * Entering and leaving both go through SetMinigameMode, which swaps the panels, remembers the
 * screen and sets the dialogue mode.
 */
#include "game/scene/GameScene.h"

bool GameScene::EnterMinigame(bool animate) {
    return SetMinigameMode(true, animate);
}

bool GameScene::LeaveMinigame(bool animate) {
    SetMinigameMode(false, animate);
    EMinigameHelpScene::ResetHint();
    return true;
}

bool GameScene::SetMinigameMode(bool on, bool animate) {
    // Repeating the present state succeeds without sliding panels or touching the hint.
    if (on == m_minigamePanelShown)
        return true;
    m_minigameNow = on;
    m_minigamePanelShown = on;
    // The heroine stands under the panel and slides with it.
    InterfacePanelScene::SetShown(!on, EQelDialogScene::GetHeroineBody(), EQelDialogScene::GetHeroineOverlay());
    EMinigameHelpScene::SetShown(on, !animate);
    if (on) {
        m_minigameScreen = m_currentScreen ? m_currentScreen->id : std::u16string();
        if (!EMinigameHelpScene::IsHintStarted()) {
            EMinigameHelpScene::StartHintCharge();
        } else {
            // A hint charge already started resumes instead of starting over.
            EMinigameHelpScene::SetHintPaused(false);
            EQelDialogScene::SetDialogMode(1, true);
        }
    } else {
        m_minigameScreen.clear();
    }
    // The word hint's timer must not run on while its panel is away.
    if (m_minigamePanelShown && InterfacePanelScene::IsWordHintCharging())
        InterfacePanelScene::PauseWordHintTimer(true);
    EQelDialogScene::SetDialogMode(m_minigameNow ? 1 : 0, true);
    return true;
}

bool GameScene::DrawMinigame(const SpriteHolder& holder) {
    if (!m_minigamePanelShown)
        return false;
    // The result is false even after drawing.
    DnevnikScene::Render(holder);
    return false;
}

void GameScene::OnTasksChanged(const std::vector<std::u16string>* active, const std::vector<std::u16string>* finished) {
    // The cue needs both a real addition and a non-empty active list.
    const bool added = InterfacePanelScene::GetTaskList().AddTasks(active, finished);
    if (added && active && !active->empty())
        m_levelCues.Play(kCueNewTask, false, 0, -1);
}
