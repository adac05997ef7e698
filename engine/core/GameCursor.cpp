/*
 * Forwards the game's cursor calls to its cursor object, m_cursor; only the frame-rate setter adds
 * logic of its own.
 */
#include "engine/core/Game.h"

void EGame::SetCursorKind(int kind) {
    m_cursor.SetKind(kind);
}

void EGame::SetCursorFps(int fps) {
    // An unchanged rate returns here, so repeating a call does not play the current kind's
    // animation anew.
    if (m_cursor.GetFps() == static_cast<float>(fps))
        return;
    m_cursor.SetFps(static_cast<float>(fps));
    m_cursor.PlayAnimation(m_cursor.GetKind(), -1);
}

int EGame::GetCursorKind() const {
    return m_cursor.GetKind();
}

void EGame::BlinkCursor(int cycles) {
    m_cursor.StartBlink(cycles);
}

void EGame::SetCursorSystemMode(bool on) {
    m_cursor.SetSystemMode(on);
}

void EGame::SetCursorPointerInside(bool inside) {
    m_cursor.SetPointerInside(inside);
}

void EGame::UpdateCursor(std::uint32_t now) {
    m_cursor.Update(now);
}

void EGame::DrawCursor(const SpriteHolder& holder) {
    m_cursor.Draw(holder);
}

void EGame::MoveCursor(int x, int y, int keys) {
    m_cursor.OnMouseMove(x, y, keys);
}
