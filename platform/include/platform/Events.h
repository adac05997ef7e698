#pragma once

#include <cstdint>
#include <string>

// What the window system tells the game, one event at a time, in the form the game's window
// procedure handles: mouse positions in window pixels (signed: a captured pointer outside
// the window gives negative or larger-than-window values), keys as the original's
// virtual-key codes, typed text as UTF-16 units.
namespace platform::events {

enum class EventType {
    None,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    KeyDown,
    KeyUp,
    // Typed characters; one character handler call per UTF-16 unit of text.
    Text,
    // The application became active or inactive.
    FocusGained,
    FocusLost,
    // The pointer left or re-entered the window's client area.
    PointerLeft,
    PointerEntered,
    // The window's close button (or the system's close shortcut).
    Quit,
    // The session ends: the process was asked to stop (SIGTERM, SIGINT or SIGHUP). Taken ahead
    // of every waiting event, and never dropped by FlushEvents.
    EndSession,
};

enum class MouseButton { Left, Middle, Right };

// Mouse-key flags of mouse events, as the original's handlers receive them.
constexpr int kKeyFlagLeft = 0x01;
constexpr int kKeyFlagRight = 0x02;
constexpr int kKeyFlagShift = 0x04;
constexpr int kKeyFlagControl = 0x08;
constexpr int kKeyFlagMiddle = 0x10;

struct Event {
    EventType type = EventType::None;
    // Mouse events: the pointer in window pixels, and the kKeyFlag bits held.
    int x = 0;
    int y = 0;
    int keyFlags = 0;
    MouseButton button = MouseButton::Left;
    // Key events: the virtual-key code (0 for keys without one), whether it is an
    // auto-repeat, and whether it is a system key (pressed with Alt held, or Alt or F10
    // itself), which the game never sees as an ordinary key.
    std::uint8_t virtualKey = 0;
    bool repeat = false;
    bool systemKey = false;
    // Text events.
    std::u16string text;
};

// Takes the oldest waiting event; false when none waits or the platform is not running.
// Nothing sends focus to the headless back end: its first event after platform::Init is an
// activation (FocusGained).
bool PollEvent(Event& out);

// Queues an event behind everything already waiting, as if the window system had sent it.
// False when the platform is not running.
bool PushEvent(const Event& event);

// Drops every waiting event, the headless back end's first activation included.
void FlushEvents();

// The desktop's horizontal dots per inch, rounded; 0 when the system cannot tell.
int DesktopHorizontalDpi();
// The value the headless back end reports (96 unless set).
void SetHeadlessDpi(int dpi);

} // namespace platform::events
