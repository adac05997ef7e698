/*
 * Holds the behaviour a game object falls back on: a render window object made at once but opened
 * later by CreateRenderWindow, a clock that can be paused, and input handlers that take nothing. A
 * global pointer, which owns nothing, lets other code reach the current game object. Shutdown
 * leaves the window pointer null while the object lives on, so the methods here test it before
 * each use.
 */
#include "engine/core/BaseGame.h"

#include "engine/core/InputState.h"
#include "engine/data/Random.h"
#include "engine/graphics/RenderWindow.h"

namespace {
EBaseGame* g_gameObject = nullptr;
} // namespace

EBaseGame* GameObject() {
    return g_gameObject;
}

void SetGameObject(EBaseGame* game) {
    g_gameObject = game;
}

EBaseGame::EBaseGame() : m_renderWindow(std::make_unique<ERenderWindow>()) {}

EBaseGame::~EBaseGame() {
    // The qualified name states which version runs: the derived part is already gone, so no
    // override could be reached from here.
    EBaseGame::Shutdown();
}

int EBaseGame::Command(int, std::intptr_t) {
    return -1;
}

void EBaseGame::Pause(bool notifyWindow) {
    // Pauses do not nest: after two calls of Pause a single Resume starts the clock again. A
    // repeated call also leaves the window's active state alone, whatever notifyWindow says.
    if (m_clock.IsPaused())
        return;
    m_clock.Pause();
    if (notifyWindow && m_renderWindow)
        m_renderWindow->SetActive(false);
}

void EBaseGame::Resume(bool notifyWindow) {
    if (!m_clock.IsPaused())
        return;
    m_clock.Resume();
    if (notifyWindow && m_renderWindow)
        m_renderWindow->SetActive(true);
}

bool EBaseGame::Start() {
    SetRunning();
    ResetClock();
    return true;
}

void EBaseGame::Shutdown() {
    if (m_renderWindow) {
        m_renderWindow->Release();
        m_renderWindow.reset();
    }
}

int EBaseGame::OnLButtonDown(int, int, int) {
    return -1;
}

int EBaseGame::OnRButtonDown(int, int, int) {
    return -1;
}

int EBaseGame::OnLButtonDown2(int, int, int) {
    return -1;
}

int EBaseGame::OnLButtonUp(int, int, int) {
    return -1;
}

void EBaseGame::OnMouseMove(int, int, int) {}

void EBaseGame::OnKeyDown(int, int) {}

void EBaseGame::OnKeyUp(int, int) {}

void EBaseGame::OnChar(int, int) {}

void EBaseGame::SetPaused(bool paused) {
    if (paused)
        Pause(true);
    else
        Resume(true);
}

void EBaseGame::SeedRandomOnce(std::uint32_t seed) {
    if (m_randomSeeded)
        return;
    m_randomSeeded = true;
    SeedRandom(seed);
}

SpriteHolder EBaseGame::GetSprite() const {
    SpriteHolder holder;
    if (m_renderWindow) {
        holder.renderer = m_renderWindow->GetRenderer();
        holder.mapping = m_renderWindow->GetSceneMapping();
    }
    return holder;
}

bool EBaseGame::CreateRenderWindow(std::u16string_view title, int width, int height, bool fullScreen) {
    if (!m_renderWindow)
        m_renderWindow = std::make_unique<ERenderWindow>();
    if (!m_renderWindow->Create(title, width, height, fullScreen))
        return false;
    // Reached only when the window has opened; after a failed Create the running flag and the
    // input block stay as they were.
    SetRunning();
    GlobalInputState().Clear();
    return true;
}
