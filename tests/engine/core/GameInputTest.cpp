// The window procedure: window events become the input block and calls of the game object.
#include "engine/core/EntryPoint.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/scene/Button.h"
#include "platform/Graphics.h"
#include "tests/engine/core/GameTestEnv.h"

namespace gametest {
namespace {

using Lines = std::vector<std::string>;
using platform::events::Event;
using platform::events::EventType;
using platform::events::MouseButton;

// The button defaults to Left even for a move, so only press and release events need to name one.
// The flags come out as the third number of the scene's log line.
Event Mouse(EventType type, int x, int y, int flags = 0, MouseButton button = MouseButton::Left) {
    Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.keyFlags = flags;
    e.button = button;
    return e;
}

Event Key(EventType type, std::uint8_t key, bool repeat = false, bool system = false) {
    Event e;
    e.type = type;
    e.virtualKey = key;
    e.repeat = repeat;
    e.systemKey = system;
    return e;
}

Event Simple(EventType type) {
    Event e;
    e.type = type;
    return e;
}

class GameInputTest : public GameTest {
protected:
    // Feeds the event through the frame loop and returns what the scene saw.
    Lines Feed(const Event& event) {
        // One pass handles one queued event, so the queue has to be empty here for the returned
        // lines to belong to this event. Take also empties the log, which lets each call be
        // compared on its own.
        PushEvent(event);
        Pass();
        return m_log.Take();
    }
};

TEST_F(GameInputTest, MouseReachesTheSceneInLogicalCoordinatesAndFillsTheBlock) {
    WriteProfile("fullscreen=\"0\"");
    StartActive();
    // A reference to the live block, not a copy: the checks below see each event's effect without
    // fetching it again.
    const EInputState& input = *InputStatePointer;
    ASSERT_EQ(InputStatePointer, &GlobalInputState());

    EXPECT_EQ(Feed(Mouse(EventType::MouseMove, 100, 50)), (Lines{"move 100 50 0 prev=0,0"}));
    // The handler still sees the previous position; the block follows after it.
    EXPECT_EQ(Feed(Mouse(EventType::MouseMove, 130, 40)), (Lines{"move 130 40 0 prev=100,50"}));
    // The deltas are new minus previous position: 130 - 100 = 30 and 40 - 50 = -10.
    EXPECT_EQ(input.mouseX, 130);
    EXPECT_EQ(input.mouseY, 40);
    EXPECT_EQ(input.mouseDx, 30);
    EXPECT_EQ(input.mouseDy, -10);

    // A left press reaches the scene as two calls, a right press as one. The right release and the
    // middle press below reach only the block.
    EXPECT_EQ(Feed(Mouse(EventType::MouseButtonDown, 10, 20, 1)), (Lines{"ldown 10 20 1", "ldown2 10 20 1"}));
    EXPECT_EQ(input.leftButton, 1);
    EXPECT_EQ(input.mouseX, 130); // buttons do not move the block's position
    EXPECT_EQ(Feed(Mouse(EventType::MouseButtonUp, 11, 21)), (Lines{"lup 11 21 0"}));
    EXPECT_EQ(input.leftButton, 0);
    EXPECT_EQ(Feed(Mouse(EventType::MouseButtonDown, 5, 6, 2, MouseButton::Right)), (Lines{"rdown 5 6 2"}));
    EXPECT_EQ(input.rightButton, 1);
    EXPECT_TRUE(Feed(Mouse(EventType::MouseButtonUp, 5, 6, 0, MouseButton::Right)).empty());
    EXPECT_EQ(input.rightButton, 0);
    EXPECT_TRUE(Feed(Mouse(EventType::MouseButtonDown, 5, 6, 0x10, MouseButton::Middle)).empty());
    EXPECT_EQ(input.middleButton, 1);

    // Positions outside the window stay signed.
    EXPECT_EQ(Feed(Mouse(EventType::MouseMove, -5, 800)), (Lines{"move -5 800 0 prev=130,40"}));
    // Read as an unsigned 16-bit number, -5 would arrive as 65531. The delta starts from the last
    // move, not from the clicks in between: -5 - 130 = -135.
    EXPECT_EQ(input.mouseX, -5);
    EXPECT_EQ(input.mouseDx, -135);
}

TEST_F(GameInputTest, OneEventIsHandledPerPass) {
    WriteProfile("fullscreen=\"0\"");
    StartActive();
    // All three moves are queued before the first pass. The prev values then show that the block
    // is updated between events, even when they were waiting together.
    for (int x : {1, 2, 3})
        PushEvent(Mouse(EventType::MouseMove, x, 0));
    Pass();
    EXPECT_EQ(m_log.Take(), (Lines{"move 1 0 0 prev=0,0"}));
    Pass(2);
    EXPECT_EQ(m_log.Take(), (Lines{"move 2 0 0 prev=1,0", "move 3 0 0 prev=2,0"}));
}

TEST_F(GameInputTest, WideFullScreenMapsClicksThroughScaleAndSideBar) {
    platform::gfx::SetHeadlessDisplay(1920, 1080, {{1920, 1080, 32, 60}});
    WriteProfile("fullscreen=\"1\" widescreen=\"1\"");
    StartActive();
    struct Case {
        int windowX;
        int windowY;
        int x;
        int y;
    };
    // The logical screen is 1024 by 768, so the scale is 1080 / 768 = 1.40625 and the picture is
    // 1440 wide, with a bar of (1920 - 1440) / 2 = 240 on each side. Window x 960 gives (960 -
    // 240) / 1.40625 = 512. In the left bar, (100 - 240) / 1.40625 = -99.55 is cut towards zero to
    // -99, and x 1680 gives 1024, one past the last column: nothing is clamped.
    const Case cases[] = {{240, 0, 0, 0}, {1680, 1079, 1024, 767}, {100, 10, -99, 7}, {960, 540, 512, 384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowX);
        const std::string expected = "ldown " + std::to_string(c.x) + " " + std::to_string(c.y) + " 1";
        const Lines lines = Feed(Mouse(EventType::MouseButtonDown, c.windowX, c.windowY, 1));
        // The press logs ldown and ldown2. The size is asserted because lines[0] is read next.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], expected);
    }
}

TEST_F(GameInputTest, KeysFillTheBlockAndReachTheSceneButSystemKeysDoNot) {
    StartActive();
    const EInputState& input = *InputStatePointer;
    EXPECT_EQ(Feed(Key(EventType::KeyDown, 'A')), (Lines{"key 65 1"}));
    EXPECT_EQ(input.keyDown[int{'A'}], 1);
    EXPECT_EQ(input.lastKey, 'A');
    // The second number is laid out like the lParam of a Windows key message: repeat count 1 in
    // the low bits, and bit 30 when the key was already down, so 0x40000001 is 1073741825. A
    // release also sets bit 31: 0xC0000001, which is -1073741823 as a signed int.
    EXPECT_EQ(Feed(Key(EventType::KeyDown, 'A', true)), (Lines{"key 65 1073741825"}));
    EXPECT_EQ(Feed(Key(EventType::KeyUp, 'A')), (Lines{"keyup 65 -1073741823"}));
    EXPECT_EQ(input.keyDown[int{'A'}], 0);
    EXPECT_EQ(input.keyReleased[int{'A'}], 1);
    EXPECT_EQ(input.lastKey, 0);

    // With the system flag set, a key reaches neither the scene nor the block; lastKey keeps the 0
    // left by the release of A.
    EXPECT_TRUE(Feed(Key(EventType::KeyDown, 0x12, false, true)).empty());
    EXPECT_TRUE(Feed(Key(EventType::KeyDown, 0x73, false, true)).empty());
    EXPECT_EQ(input.keyDown[0x12], 0);
    EXPECT_EQ(input.lastKey, 0);

    Event text = Simple(EventType::Text);
    // The scene gets one call for each UTF-16 unit. The letter is the single unit 1071, while the
    // second character lies above U+FFFF and arrives as the surrogate pair 55357, 56832.
    text.text = u"Я\U0001F600";
    EXPECT_EQ(Feed(text), (Lines{"char 1071", "char 55357", "char 56832"}));
}

TEST_F(GameInputTest, PointerLeavingAndComingBackTellsTheCursor) {
    StartActive();
    const ECursor& cursor = m_game->GetCursor();
    Feed(Simple(EventType::PointerLeft));
    EXPECT_FALSE(cursor.IsPointerInside());
    Feed(Simple(EventType::PointerEntered));
    EXPECT_TRUE(cursor.IsPointerInside());
    // The pointer is sent out again so that the move alone, with no enter event, has to bring it
    // back.
    Feed(Simple(EventType::PointerLeft));
    Feed(Mouse(EventType::MouseMove, 3, 3));
    EXPECT_TRUE(cursor.IsPointerInside());
}

TEST_F(GameInputTest, ButtonsEnabledAgainLookAtThePointerTheWindowSaw) {
    m_entries.push_back(
        {u"data\\anim\\btn.xml", Bytes("<animation_set><animation><frame>cursor/arrow.png</frame></animation>"
                                       "<animation><frame>cursor/hand.png</frame></animation>"
                                       "<animation><frame>cursor/arrow.png</frame></animation>"
                                       "<button_params><focus_rect offset_x=\"0\" offset_y=\"0\" width=\"50\" "
                                       "height=\"50\"/></button_params></animation_set>")});
    WriteProfile("fullscreen=\"0\"");
    StartActive();
    EButton button;
    ASSERT_TRUE(button.Load(u"btn.xml"));
    // The focus rectangle is 50 by 50 with no offset, so at this position it spans 100 to 150 both
    // ways: 120, 120 lies inside and 500, 500 outside.
    button.SetPosition(100.0f, 100.0f);
    button.SetEnabled(false);
    // The pointer moves while the button is disabled: the button itself hears nothing of it.
    Feed(Mouse(EventType::MouseMove, 120, 120));
    button.SetEnabled(true);
    EXPECT_EQ(button.GetState(), EButton::kStateHover);
    Feed(Mouse(EventType::MouseMove, 500, 500));
    // Enabling a button that is already enabled still works out its state anew from the pointer
    // position.
    button.SetEnabled(true);
    EXPECT_EQ(button.GetState(), EButton::kStateNormal);
}

TEST_F(GameInputTest, CloseButtonAsksTheScene) {
    StartActive();
    EXPECT_EQ(Feed(Simple(EventType::Quit)), (Lines{"msg 15 48 0"}));
    EXPECT_TRUE(m_game->IsRunning());
    m_log.answers[{kSceneLogos, kMsgCloseWindow}] = 0;
    // The close event above only sent the scene a message. The game stops when Quit is called,
    // here from inside an update.
    m_log.onUpdate = [this](int, std::uint32_t) { m_game->Quit(); };
    Pass();
    EXPECT_FALSE(m_game->IsRunning());
}

TEST_F(GameInputTest, InputWithoutAGameObjectOnlyFillsTheBlock) {
    ASSERT_EQ(GameObject(), nullptr);
    // The block is global and outlives a test, so values left from earlier must go before the
    // checks below.
    GlobalInputState().Clear();
    MainWindowProc(Key(EventType::KeyDown, 'B'));
    MainWindowProc(Mouse(EventType::MouseMove, 7, 8));
    MainWindowProc(Mouse(EventType::MouseButtonDown, 7, 8, 1));
    // Closing and focus concern only the game object; without one they must pass without effect.
    MainWindowProc(Simple(EventType::Quit));
    MainWindowProc(Simple(EventType::FocusGained));
    EXPECT_EQ(GlobalInputState().keyDown[int{'B'}], 1);
    EXPECT_EQ(GlobalInputState().mouseX, 7);
    EXPECT_EQ(GlobalInputState().leftButton, 1);
    EXPECT_TRUE(m_log.Take().empty());
}

} // namespace
} // namespace gametest
