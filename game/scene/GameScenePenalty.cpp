// The random-click penalty: clicks on the play area that hit nothing are counted, and too many
// of them within a second take the pointer away for two seconds, dragging it toward the middle
// of the screen while presses are ignored.
#include "game/scene/GameScene.h"

#include "engine/core/Game.h"
#include "engine/core/InputState.h"
#include "engine/data/Random.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/SceneMath.h"

#include <cmath>

namespace {

using engine::TruncToInt;

// The pointer wobbles sideways by up to this many pixels on its way.
constexpr float kWobble = 30.0f;
constexpr int kMinPull = 200;
constexpr int kPullSpan = 200;

} // namespace

unsigned GameScene::RegisterEmptyClick() {
    m_clicked = true;
    return ++m_emptyClicks;
}

void GameScene::ResetClickCounter() {
    m_emptyClicks = 0;
    m_clicked = false;
    m_clickWindowStart = -1;
}

void GameScene::UpdateClickPenalty(std::uint32_t now) {
    if (IsClickPenaltyRunning() && !m_inGameMenu.IsOpen()) {
        const float t = GetTimerProgress(m_penaltyTimer);
        const int x =
            TruncToInt(m_penaltyFrom.x + t * (m_penaltyTo.x - m_penaltyFrom.x) + kWobble * std::sin(10.0f * t));
        const int y =
            TruncToInt(m_penaltyFrom.y + t * (m_penaltyTo.y - m_penaltyFrom.y) + kWobble * std::sin(13.0f * t));
        MovePointerTo(x, y);
        return;
    }
    if (!m_clicked)
        return;
    // The click that opens a window is not counted: the reset clears it.
    if (m_clickWindowStart == -1 || now - static_cast<std::uint32_t>(m_clickWindowStart) > kClickWindowMs) {
        ResetClickCounter();
        m_clickWindowStart = static_cast<int>(now);
    } else if (m_emptyClicks >= m_clickLimit) {
        const EInputState& input = GlobalInputState();
        StartClickPenalty(input.mouseX, input.mouseY);
    }
}

void GameScene::MovePointerTo(int x, int y) {
    EGame* game = GetGame();
    ERenderWindow* window = game ? game->GetRenderWindow() : nullptr;
    platform::gfx::Window* system = window ? window->GetWindow() : nullptr;
    if (!system)
        return;
    // Scene pixels reach the window through its scale and letterbox offset, once; rounded up,
    // so that the window's mapping back gives the same scene point.
    const SceneMapping& mapping = window->GetSceneMapping();
    system->WarpPointer(TruncToInt(std::ceil(static_cast<float>(x) * mapping.scaleX)) + mapping.offsetX,
                        TruncToInt(std::ceil(static_cast<float>(y) * mapping.scaleY)) + mapping.offsetY);
}

void GameScene::StartClickPenalty(int x, int y) {
    m_emptyClicks = 0;
    // Toward the middle of the scene on both axes, 200 to 399 pixels, the x pull drawn first.
    const int dx = x < ERenderWindow::kLogicalWidth / 2 ? 1 : -1;
    const int dy = y < ERenderWindow::kLogicalHeight / 2 ? 1 : -1;
    m_penaltyFrom = {static_cast<float>(x), static_cast<float>(y)};
    const int pullX = (RandomInt() % kPullSpan + kMinPull) * dx;
    const int pullY = (RandomInt() % kPullSpan + kMinPull) * dy;
    m_penaltyTo = {m_penaltyFrom.x + static_cast<float>(pullX), m_penaltyFrom.y + static_cast<float>(pullY)};
    StopTimer(m_graceTimer);
    SetInteractive(false);
    EQelDialogScene::SetInputEnabled(false);
    StartTimer(m_penaltyTimer, m_penaltyDuration, false);
    ResetClickCounter();
    EQelDialogScene::PlayHeroineGesture(1);
    m_levelCues.Play(kCuePenalty);
}

void GameScene::EndClickPenalty() {
    StopTimer(m_penaltyTimer);
    SetInteractive(true);
    EQelDialogScene::SetInputEnabled(true);
    StartTimer(m_graceTimer, kPenaltyGraceMs, false);
}

bool GameScene::OnClickPenaltyTimer(int index) {
    if (index == m_penaltyTimer) {
        EndClickPenalty();
        return true;
    }
    if (index == m_graceTimer) {
        ResetClickCounter();
        return true;
    }
    return false;
}
