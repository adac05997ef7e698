#pragma once

#include "engine/scene/AniObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::cursor {
class Cursor;
}

// The game's one mouse cursor. Drawn mode: an animated sprite whose animations are the cursor
// kinds, with the system cursor hidden. System mode: nothing is drawn and the system cursor
// switches between the icons of data/tex/cursor/ (kinds 1 zoom, 2 take, 8 dialog), the wait
// shape (9) and the arrow (any other kind).
class ECursor : public EAniObject {
public:
    static constexpr int kKindZoom = 1;
    static constexpr int kKindTake = 2;
    static constexpr int kKindDialog = 8;
    static constexpr int kKindWait = 9;

    ECursor();
    ~ECursor() override;

    void Draw(const SpriteHolder& holder) override;
    // The time argument is not used: the cursor runs on the clock that includes paused spans,
    // so it animates and blinks while the game is paused.
    void Update(std::uint32_t now) override;
    // Loads the icons from disk, then the sprite's description.
    bool Load(std::u16string_view name) override;
    void OnMouseMove(int x, int y, int keys) override;

    // Mouse input comes from the window's events; there is nothing to set up.
    bool InitInput() { return true; }
    // False, with nothing changed, while the pointer is outside the window.
    bool SetKind(int kind);
    int GetKind() const { return GetCurrentAnimation(); }
    void SetSystemMode(bool on);
    bool IsSystemMode() const { return m_systemMode; }
    void SetPointerInside(bool inside);
    bool IsPointerInside() const { return m_pointerInside; }
    // 300 ms per cycle plus 300 ms, 100 ms visible and 100 ms hidden in turn.
    void StartBlink(int cycles);
    bool IsBlinking() const { return m_blinking; }
    bool IsBlinkPhaseVisible() const { return m_blinkVisible; }

    // The game clock including paused spans, in ms. Default: the platform clock.
    void SetClock(std::function<std::uint32_t()> clock) { m_clock = std::move(clock); }

private:
    const platform::cursor::Cursor* SystemCursorFor(int kind) const;

    bool m_systemMode = false;
    int m_kind = -1;
    int m_appliedKind = -1;
    std::unique_ptr<platform::cursor::Cursor> m_zoom;
    std::unique_ptr<platform::cursor::Cursor> m_take;
    std::unique_ptr<platform::cursor::Cursor> m_dialog;
    std::unique_ptr<platform::cursor::Cursor> m_arrow;
    std::unique_ptr<platform::cursor::Cursor> m_wait;
    bool m_blinking = false;
    int m_blinkStart = -1;
    int m_blinkCycles = 0;
    bool m_blinkVisible = true;
    bool m_pointerInside = true;
    // A mode switch asked for while the pointer was outside, applied when it comes back.
    std::optional<bool> m_pendingSystemMode;
    std::function<std::uint32_t()> m_clock;
};
