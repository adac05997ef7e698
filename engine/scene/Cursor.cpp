#include "engine/scene/Cursor.h"

#include "engine/data/Log.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SystemCursor.h"

namespace {

std::unique_ptr<platform::cursor::Cursor> LoadIcon(const char* contentPath) {
    const auto file = platform::files::FindLooseFile(contentPath);
    if (!file) {
        engine::LogWarning("%s: cursor icon not found", contentPath);
        return nullptr;
    }
    return platform::cursor::LoadIconCursor(*file);
}

} // namespace

ECursor::ECursor() : m_clock([] { return static_cast<std::uint32_t>(platform::clock::NowMicroseconds() / 1000); }) {}

ECursor::~ECursor() = default;

bool ECursor::Load(std::u16string_view name) {
    m_zoom = LoadIcon("data/tex/cursor/zoom.ico");
    m_take = LoadIcon("data/tex/cursor/take.ico");
    m_dialog = LoadIcon("data/tex/cursor/dialog.ico");
    m_arrow = platform::cursor::MakeSystemCursor(platform::cursor::SystemShape::Arrow);
    m_wait = platform::cursor::MakeSystemCursor(platform::cursor::SystemShape::Wait);
    return EAniObject::Load(name);
}

void ECursor::OnMouseMove(int x, int y, int) {
    SetPosition(static_cast<float>(x), static_cast<float>(y));
}

bool ECursor::SetKind(int kind) {
    if (!m_pointerInside)
        return false;
    if (m_systemMode) {
        m_kind = kind;
        return true;
    }
    if (kind == -1) {
        SetVisible(false);
        return false;
    }
    if (GetCurrentAnimation() == kind && IsVisible())
        return false;
    SetVisible(true);
    PlayAnimation(kind, -1);
    return true;
}

void ECursor::SetSystemMode(bool on) {
    if (!m_pointerInside) {
        m_pendingSystemMode = on;
        return;
    }
    if (on && !m_systemMode)
        platform::cursor::ShowCursor(true);
    else if (!on && m_systemMode)
        platform::cursor::ShowCursor(false);
    m_systemMode = on;
}

void ECursor::SetPointerInside(bool inside) {
    if (inside == m_pointerInside)
        return;
    m_pointerInside = inside;
    // Drawn mode shows the system cursor outside the window, where no sprite can follow.
    if (!m_systemMode)
        platform::cursor::ShowCursor(!inside);
    if (inside && m_pendingSystemMode) {
        const bool on = *m_pendingSystemMode;
        m_pendingSystemMode.reset();
        SetSystemMode(on);
    }
}

void ECursor::StartBlink(int cycles) {
    m_blinking = true;
    m_blinkStart = -1;
    m_blinkCycles = cycles;
}

void ECursor::Update(std::uint32_t) {
    const std::uint32_t now = m_clock ? m_clock() : 0;
    EAniObject::Update(now);
    if (!m_blinking)
        return;
    const int t = static_cast<int>(now);
    if (m_blinkStart == -1)
        m_blinkStart = t;
    const int elapsed = t - m_blinkStart;
    if (elapsed <= m_blinkCycles * 300 + 300)
        m_blinkVisible = (elapsed / 100) % 2 == 0;
    else
        m_blinking = false;
}

const platform::cursor::Cursor* ECursor::SystemCursorFor(int kind) const {
    const platform::cursor::Cursor* icon = nullptr;
    switch (kind) {
    case kKindZoom:
        icon = m_zoom.get();
        break;
    case kKindTake:
        icon = m_take.get();
        break;
    case kKindDialog:
        icon = m_dialog.get();
        break;
    case kKindWait:
        icon = m_wait.get();
        break;
    default:
        break;
    }
    // A missing icon shows the arrow rather than no cursor at all.
    return icon ? icon : m_arrow.get();
}

void ECursor::Draw(const SpriteHolder& holder) {
    if (m_systemMode) {
        if (m_kind != m_appliedKind) {
            platform::cursor::SetCursor(SystemCursorFor(m_kind));
            m_appliedKind = m_kind;
        }
        return;
    }
    if (m_blinking && !m_blinkVisible)
        return;
    EAniObject::Draw(holder);
}
