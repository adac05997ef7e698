/*
 * Feeds raw SDL events and ready-made platform events into one queue on the headless back end,
 * then polls them out and checks the translation. The tests compare whole lists, so an event that
 * should have been dropped shows up as a wrong count. Each test starts from an emptied queue, and
 * those that shut the platform down start it again before they end, because the fixture's platform
 * object outlives the test body.
 */
#include "platform/Events.h"

#include "platform/Platform.h"
#include "tests/support/HeadlessPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::events::Event;
using platform::events::EventType;
using platform::events::MouseButton;

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        // Starting the headless back end queues a FocusGained, which would otherwise come first in
        // every list the tests compare.
        platform::events::FlushEvents();
    }

    // Drains the queue until PollEvent returns false, so a second call returns only what was
    // pushed in between.
    static std::vector<Event> PollAll() {
        std::vector<Event> events;
        Event e;
        while (platform::events::PollEvent(e))
            events.push_back(e);
        return events;
    }

    // Takes a copy because SDL_PushEvent wants a non-const pointer. A result of 1 means queued; 0
    // means an event filter dropped it. A failed ASSERT here leaves only this helper, and the test
    // goes on.
    static void PushSdl(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    static SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
        e.key.keysym.mod = mod;
        return e;
    }

    testsupport::HeadlessPlatform m_platform;
};

TEST_F(EventsTest, NothingIsDeliveredWhilePlatformIsDown) {
    platform::Shutdown();
    Event e;
    EXPECT_FALSE(platform::events::PollEvent(e));
    Event quit;
    quit.type = EventType::Quit;
    EXPECT_FALSE(platform::events::PushEvent(quit));
    EXPECT_EQ(platform::events::DesktopHorizontalDpi(), 0);
    ASSERT_TRUE(platform::Init(platform::BackendKind::Headless));
}

// Shuts down first because SetUp has already flushed this session's FocusGained. The Quit pushed
// after Init marks the end: exactly one event may stand before it, in the second session as in the
// first.
TEST_F(EventsTest, HeadlessBackEndStartsActiveOncePerSession) {
    for (int session = 0; session < 2; ++session) {
        platform::Shutdown();
        ASSERT_TRUE(platform::Init(platform::BackendKind::Headless));
        Event quit;
        quit.type = EventType::Quit;
        ASSERT_TRUE(platform::events::PushEvent(quit));
        const std::vector<Event> events = PollAll();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, EventType::FocusGained);
        EXPECT_EQ(events[1].type, EventType::Quit);
    }
}

// The SDL motion is pushed between two platform events and has to come out between them, which
// would fail if either kind were delivered ahead of the other.
TEST_F(EventsTest, InjectedAndSystemEventsKeepOneOrder) {
    Event quit;
    quit.type = EventType::Quit;
    Event text;
    text.type = EventType::Text;
    text.text = u"é";
    ASSERT_TRUE(platform::events::PushEvent(text));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 9;
    PushSdl(motion);
    ASSERT_TRUE(platform::events::PushEvent(quit));

    const std::vector<Event> events = PollAll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, EventType::Text);
    EXPECT_EQ(events[0].text, u"é");
    EXPECT_EQ(events[1].type, EventType::MouseMove);
    EXPECT_EQ(events[2].type, EventType::Quit);
}

TEST_F(EventsTest, EachPushedEventIsSeenAtTheNextPoll) {
    // One event per frame: a push between two polls must not wait for another poll.
    Event quit;
    quit.type = EventType::Quit;
    Event e;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(platform::events::PushEvent(quit));
        ASSERT_TRUE(platform::events::PollEvent(e)) << round;
        EXPECT_EQ(e.type, EventType::Quit);
    }
    EXPECT_FALSE(platform::events::PollEvent(e));
}

// Six events go in and four come out: the wheel and the X1 button produce nothing. The flags
// follow the buttons as they stand after each event: left, left, left and right, then right alone
// once the left is released.
TEST_F(EventsTest, MouseEventsKeepSignedPositionsAndTheButtonsHeld) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    PushSdl(down);
    // Its own button state stays zero, so the left flag expected on the move has to come from the
    // press before it.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // A captured pointer dragged past the window's top-left corner.
    motion.motion.x = -15;
    motion.motion.y = -3;
    PushSdl(motion);
    SDL_Event rightDown = down;
    rightDown.button.button = SDL_BUTTON_RIGHT;
    PushSdl(rightDown);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    PushSdl(up);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    PushSdl(wheel);
    SDL_Event x1 = down;
    x1.button.button = SDL_BUTTON_X1;
    PushSdl(x1);

    const std::vector<Event> events = PollAll();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, EventType::MouseButtonDown);
    EXPECT_EQ(events[0].button, MouseButton::Left);
    EXPECT_EQ(events[0].keyFlags, platform::events::kKeyFlagLeft);
    EXPECT_EQ(events[1].type, EventType::MouseMove);
    EXPECT_EQ(events[1].x, -15);
    EXPECT_EQ(events[1].y, -3);
    EXPECT_EQ(events[1].keyFlags, platform::events::kKeyFlagLeft);
    EXPECT_EQ(events[2].button, MouseButton::Right);
    EXPECT_EQ(events[2].keyFlags, platform::events::kKeyFlagLeft | platform::events::kKeyFlagRight);
    EXPECT_EQ(events[3].type, EventType::MouseButtonUp);
    EXPECT_EQ(events[3].keyFlags, platform::events::kKeyFlagRight);
}

// Eight SDL events give nine: Backspace adds a Text holding its control character. The plain A
// adds none, since printable text comes from SDL_TEXTINPUT, and neither does Return while Alt is
// held.
TEST_F(EventsTest, KeysBecomeVirtualKeysAndControlKeysAlsoTypeTheirCharacter) {
    PushSdl(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE));
    PushSdl(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 1));
    PushSdl(Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE));
    PushSdl(Key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE));
    PushSdl(Key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT));
    PushSdl(Key(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT));
    PushSdl(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // UTF-8 in, UTF-16 out: two bytes become one code unit, and the four bytes of the emoji become
    // a surrogate pair, three units in all.
    SDL_strlcpy(text.text.text, "\xD0\xAF\xF0\x9F\x98\x80", sizeof text.text.text); // Я and an emoji
    PushSdl(text);

    const std::vector<Event> events = PollAll();
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].type, EventType::KeyDown);
    // The key code is the capital letter even though SDLK_a is the lower-case one and no Shift is
    // held.
    EXPECT_EQ(events[0].virtualKey, 'A');
    EXPECT_FALSE(events[0].repeat);
    EXPECT_FALSE(events[0].systemKey);
    EXPECT_TRUE(events[1].repeat);
    EXPECT_EQ(events[2].type, EventType::KeyUp);
    EXPECT_EQ(events[3].virtualKey, 0x08);
    EXPECT_EQ(events[4].type, EventType::Text);
    EXPECT_EQ(events[4].text, u"\b");
    // Alt, and keys pressed with it, belong to the system and type nothing.
    EXPECT_TRUE(events[5].systemKey);
    EXPECT_EQ(events[5].virtualKey, 0x12);
    EXPECT_TRUE(events[6].systemKey);
    EXPECT_TRUE(events[7].systemKey);
    EXPECT_EQ(events[8].type, EventType::Text);
    EXPECT_EQ(events[8].text, u"Я\U0001F600");
}

TEST_F(EventsTest, WindowEventsBecomeFocusPointerAndQuit) {
    // SDL_WINDOWEVENT_MOVED has no counterpart in the expected list, so six pushes leave five
    // events.
    const Uint8 kinds[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_LEAVE,
                           SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_MOVED};
    for (Uint8 kind : kinds) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        PushSdl(e);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    PushSdl(quit);

    const std::vector<Event> events = PollAll();
    const EventType expected[] = {EventType::FocusLost, EventType::FocusGained, EventType::PointerLeft,
                                  EventType::PointerEntered, EventType::Quit};
    // Has to stop the test on a mismatch, as the loop below indexes expected by the number of
    // events received.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].type, expected[i]) << i;
}

// 96 is the value before anything is set; with the platform down the same call gives 0.
TEST_F(EventsTest, HeadlessDpiIsSettable) {
    EXPECT_EQ(platform::events::DesktopHorizontalDpi(), 96);
    platform::events::SetHeadlessDpi(120);
    EXPECT_EQ(platform::events::DesktopHorizontalDpi(), 120);
}

} // namespace
