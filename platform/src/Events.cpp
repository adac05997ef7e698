/*
 * Turns what waits in SDL's queue into the game's own events. PollEvent hands out, in this order,
 * a session-end request, a character derived from an earlier key, the headless back end's one
 * activation, and then whatever translates from SDL's queue. PushEvent parks its event in a map
 * and queues an SDL user event carrying just the serial, which Translate exchanges for the parked
 * event. The map, the derived characters and the held buttons sit in one State under one mutex,
 * and FlushEvents clears them along with SDL's queue.
 */
#include "platform/Events.h"

#include "platform/Input.h"
#include "platform/Platform.h"

#include "SessionEnd.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

namespace platform::events {
namespace {

constexpr std::uint8_t kVkTab = 0x09;
constexpr std::uint8_t kVkF10 = 0x79;
// Set once the headless back end has reported itself active. SDL forgets its hints when it
// shuts down, so the mark lasts exactly one platform session.
constexpr const char* kActivationHint = "VORREL_HEADLESS_ACTIVATION_SENT";

struct State {
    std::mutex mutex;
    // Injected events wait here; a user event in SDL's queue carries the serial, so they take
    // their place among the system's events in the order they were pushed.
    Uint32 injectType = 0;
    std::uint32_t nextSerial = 1;
    std::map<std::uint32_t, Event> injected;
    // Events derived from one system event (the character that follows a control key).
    std::deque<Event> derived;
    // Buttons held, as kKeyFlag bits. They follow the presses and releases as these are
    // translated, so they agree with the events already handed out.
    int buttonFlags = 0;
    int headlessDpi = 96;
};

State& GetState() {
    static State state;
    return state;
}

// Reads SDL's modifier state as it is now: a mouse event carries the modifiers held when it is
// translated, not when it was queued.
int ModifierFlags() {
    const SDL_Keymod mod = SDL_GetModState();
    int flags = 0;
    if (mod & KMOD_SHIFT)
        flags |= kKeyFlagShift;
    if (mod & KMOD_CTRL)
        flags |= kKeyFlagControl;
    return flags;
}

int ButtonFlag(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return kKeyFlagLeft;
    case MouseButton::Middle:
        return kKeyFlagMiddle;
    case MouseButton::Right:
        return kKeyFlagRight;
    }
    return 0;
}

// Other buttons give false and leave out alone; Translate then drops the event.
bool ToButton(Uint8 sdlButton, MouseButton& out) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        out = MouseButton::Left;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButton::Middle;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButton::Right;
        return true;
    default:
        return false;
    }
}

// The character the original's key translation sends after these keys.
char16_t ControlCharacter(std::uint8_t virtualKey) {
    switch (virtualKey) {
    case input::kVkBack:
    case kVkTab:
    case input::kVkReturn:
    case input::kVkEscape:
        return virtualKey;
    default:
        return 0;
    }
}

bool TranslateWindowEvent(const SDL_WindowEvent& window, Event& out) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.type = EventType::FocusGained;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.type = EventType::FocusLost;
        return true;
    case SDL_WINDOWEVENT_LEAVE:
        out.type = EventType::PointerLeft;
        return true;
    case SDL_WINDOWEVENT_ENTER:
        out.type = EventType::PointerEntered;
        return true;
    default:
        return false;
    }
}

// False for system events the game has no use for.
bool Translate(State& state, const SDL_Event& e, Event& out) {
    // PollEvent passes the same out for each event it tries, so fields set by a dropped one must
    // not show in the next.
    out = Event{};
    if (state.injectType != 0 && e.type == state.injectType) {
        const auto it = state.injected.find(static_cast<std::uint32_t>(e.user.code));
        // A marker whose event is no longer parked yields nothing.
        if (it == state.injected.end())
            return false;
        out = std::move(it->second);
        state.injected.erase(it);
        return true;
    }
    switch (e.type) {
    case SDL_QUIT:
        out.type = EventType::Quit;
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(e.window, out);
    case SDL_MOUSEMOTION:
        out.type = EventType::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        out.keyFlags = state.buttonFlags | ModifierFlags();
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!ToButton(e.button.button, out.button))
            return false;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        out.type = down ? EventType::MouseButtonDown : EventType::MouseButtonUp;
        out.x = e.button.x;
        out.y = e.button.y;
        // The flags change before they are copied out: a press reports its own button as held, a
        // release reports it as up.
        if (down)
            state.buttonFlags |= ButtonFlag(out.button);
        else
            state.buttonFlags &= ~ButtonFlag(out.button);
        out.keyFlags = state.buttonFlags | ModifierFlags();
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        out.type = down ? EventType::KeyDown : EventType::KeyUp;
        out.virtualKey = input::VirtualKeyFromRaw(e.key.keysym.sym, e.key.keysym.scancode);
        out.repeat = e.key.repeat != 0;
        out.systemKey =
            (e.key.keysym.mod & KMOD_ALT) != 0 || out.virtualKey == input::kVkMenu || out.virtualKey == kVkF10;
        // PollEvent returns the key first and takes the character from the derived queue on a
        // later call, ahead of SDL's queue. Tab gives a KeyDown and then a Text of the one
        // character 0x09; with Alt held it gives the KeyDown alone.
        if (down && !out.systemKey) {
            if (const char16_t c = ControlCharacter(out.virtualKey)) {
                Event character;
                character.type = EventType::Text;
                character.text.assign(1, c);
                state.derived.push_back(std::move(character));
            }
        }
        return true;
    }
    case SDL_TEXTINPUT:
        out.type = EventType::Text;
        input::AppendTextInputUtf16(e.text.text, out.text);
        return !out.text.empty();
    default:
        return false;
    }
}

} // namespace

bool PollEvent(Event& out) {
    if (!IsInitialised())
        return false;
    // Asked ahead of everything waiting, so a long queue cannot hold up the end of the session.
    if (detail::TakeSessionEndRequest()) {
        out = Event{};
        out.type = EventType::EndSession;
        return true;
    }
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (!state.derived.empty()) {
        out = std::move(state.derived.front());
        state.derived.pop_front();
        return true;
    }
    // Nothing sends focus to the headless back end: it reports itself active first thing.
    if (CurrentBackend() == BackendKind::Headless && !SDL_GetHintBoolean(kActivationHint, SDL_FALSE)) {
        SDL_SetHint(kActivationHint, "1");
        out = Event{};
        out.type = EventType::FocusGained;
        return true;
    }
    // SDL_PollEvent stops at the end of each of its poll cycles even when events were pushed
    // since; taking events straight from the queue sees everything waiting.
    SDL_PumpEvents();
    SDL_Event e;
    // Goes on past events that translate to nothing, so false means the queue is drained, not that
    // one event was of no use.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (Translate(state, e, out))
            return true;
    }
    return false;
}

bool PushEvent(const Event& event) {
    if (!IsInitialised())
        return false;
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (state.injectType == 0) {
        // One event type is registered on the first push and reused after that. SDL answers
        // (Uint32)-1 when it has none left.
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1))
            return false;
        state.injectType = type;
    }
    const std::uint32_t serial = state.nextSerial++;
    SDL_Event e{};
    e.type = state.injectType;
    // Translate casts the code back to unsigned, so a serial above 0x7FFFFFFF still finds its
    // event.
    e.user.code = static_cast<Sint32>(serial);
    state.injected[serial] = event;
    // SDL returns 0 for an event its filter drops and a negative value on failure. With no marker
    // queued nothing would ever fetch the parked event, so it is taken out again.
    if (SDL_PushEvent(&e) != 1) {
        state.injected.erase(serial);
        return false;
    }
    return true;
}

void FlushEvents() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.derived.clear();
    state.injected.clear();
    // A button held through the flush counts as up until it is pressed again.
    state.buttonFlags = 0;
    if (IsInitialised()) {
        // The activation counts as waiting too, so flushing marks it as sent and PollEvent will
        // not report it.
        if (CurrentBackend() == BackendKind::Headless)
            SDL_SetHint(kActivationHint, "1");
        // Brings in what the system still holds, so that it is flushed with the rest.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

int DesktopHorizontalDpi() {
    State& state = GetState();
    if (!IsInitialised())
        return 0;
    if (CurrentBackend() == BackendKind::Headless) {
        std::lock_guard lock(state.mutex);
        return state.headlessDpi;
    }
    float horizontal = 0.0f;
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values; 0 tells the caller the DPI is unknown.
    if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) != 0 || !(horizontal > 0.0f))
        return 0;
    // Rounds to nearest: 95.6 gives 96, where a bare cast would give 95.
    return static_cast<int>(std::lround(horizontal));
}

void SetHeadlessDpi(int dpi) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.headlessDpi = dpi;
}

} // namespace platform::events
