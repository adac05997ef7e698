// Buttons driven by scripted mouse input and updates on a hand-fed clock.
#include "engine/scene/Button.h"
#include "tests/engine/scene/SceneTestEnv.h"
#include "tests/support/ButtonCentre.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace scenetest {
namespace {

// Supplies buttons loaded from a content pack. The three looks are animations 0, 1 and 2 for
// normal, hover and pressed, so in most checks the animation number equals the state number.
class ButtonTest : public SceneEnvTest {
protected:
    // The base class sets up the environment that the Add calls write to, so it goes first.
    // OpenPack comes last, when the content is complete.
    void SetUp() override {
        SceneEnvTest::SetUp();
        AddImage(u"data\\tex\\b\\n.png", SolidImage(200, 80, 0xFF404040u));
        AddImage(u"data\\tex\\b\\h.png", SolidImage(200, 80, 0xFF808080u));
        AddImage(u"data\\tex\\b\\p.png", SolidImage(200, 80, 0xFFFFFFFFu));
        // A look is one frame long, which makes the press animation as short as possible: 83 ms,
        // the time the click tests count with.
        const char* looks = R"(<animation><frame>b/n.png</frame></animation>
<animation><frame>b/h.png</frame></animation>
<animation><frame>b/p.png</frame></animation>)";
        AddText(u"data\\anim\\btn.xml", std::string("<animation_set>") + looks +
                                            R"(<button_params><focus_rect offset_x="0" offset_y="0" width="200"
 height="80"/></button_params></animation_set>)");
        // The same three looks without button parameters, for a button that loads but has no focus
        // rectangle.
        AddText(u"data\\anim\\bare.xml", std::string("<animation_set>") + looks + "</animation_set>");
        AddText(u"data\\anim\\b.txt", "AddTexture b/n.png\r\nAddFullFrame b/n.png\r\n");
        AddText(u"data\\anio\\btnlist", "AddAnimation b.txt\r\nAddAnimation b.txt\r\nAddAnimation b.txt\r\n");
        // The vertical offset does not fit into 32 bits and the other values are the largest that
        // do. It tests both the reading of such numbers and the arithmetic with them.
        AddText(u"data\\anim\\huge.xml", R"(<animation_set><animation><frame>b/n.png</frame></animation>
<button_params><focus_rect offset_x="2147483647" offset_y="99999999999" width="2147483647"
 height="2147483647"/></button_params></animation_set>)");
        OpenPack();
    }

    // A top-left anchored button at (100, 100): it covers 100..299 x 100..179.
    static std::unique_ptr<EButton> MakeButton(bool toggle = false) {
        // The load is checked with EXPECT because ASSERT can return from void functions alone, and
        // this one returns the button.
        auto button = std::make_unique<EButton>();
        EXPECT_TRUE(button->Load(u"btn.xml"));
        button->SetPosition(100.0f, 100.0f);
        button->SetToggleMode(toggle);
        return button;
    }
};

TEST_F(ButtonTest, FocusRectangleAndHitTest) {
    auto button = std::make_unique<EButton>();
    ASSERT_TRUE(button->Load(u"btn.xml"));
    // The values come from the focus_rect element of btn.xml.
    const EButton::FocusRect rect = button->GetFocusRect();
    EXPECT_EQ(rect.width, 200);
    EXPECT_EQ(rect.height, 80);

    // Centred at (512, 400): the origin moves up and left by half the frame.
    button->SetOrientation(EAniObject::kOrientCentre);
    button->SetPosition(512.0f, 400.0f);
    button->Update(0);
    // The frame's origin is 512 - 100 = 412 and 400 - 40 = 360. The rectangle includes its first
    // pixel and excludes the one after its last: 611 and 439 hit, 612 and 440 do not.
    const struct {
        int x;
        int y;
        bool hit;
    } centred[] = {{412, 360, true},  {611, 439, true},  {612, 440, false}, {612, 400, false},
                   {500, 440, false}, {411, 400, false}, {500, 359, false}};
    for (const auto& c : centred)
        EXPECT_EQ(button->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;

    // Top-left anchored with an offset rectangle.
    button->SetOrientation(EAniObject::kOrientTopLeft);
    button->SetPosition(100.0f, 100.0f);
    // The offsets count from the button's origin, so the rectangle covers 110 to 159 across and
    // 105 to 124 down, much less than the picture.
    button->SetFocusRect(10, 5, 50, 20);
    EXPECT_TRUE(button->HitTest(110, 105));
    EXPECT_TRUE(button->HitTest(159, 124));
    EXPECT_FALSE(button->HitTest(160, 105));
    EXPECT_FALSE(button->HitTest(109, 105));

    // Without a focus rectangle (no element, or the list form) nothing hits.
    for (const char16_t* name : {u"bare.xml", u"btnlist"}) {
        EButton bare;
        ASSERT_TRUE(bare.Load(name));
        EXPECT_EQ(bare.GetAnimationCount(), 3);
        bare.SetPosition(100.0f, 100.0f);
        // The point lies on the picture, so a hover or a press here would show that the frame size
        // is used in place of the missing rectangle.
        bare.OnMouseMove(150, 150, 0);
        // The result -1 means that the press was not taken, and 0 that it was.
        EXPECT_EQ(bare.OnLButtonDown(150, 150, 0), -1);
        EXPECT_EQ(bare.GetState(), EButton::kStateNormal);
    }
    // Missing parameters are reported by the return value and do not stop the program.
    EXPECT_FALSE(button->LoadParams(nullptr));
}

// Where the tests press a button: the middle of its focus rectangle, a centred button's frame
// around its position, always a point its own hit test takes.
TEST_F(ButtonTest, TheTestsPressPlaceIsTheMiddleOfTheFocusRectangle) {
    // The position loses its fraction and halves are rounded down: 100.7 counts as 100, and with
    // offset 10 and width 51 the centre is 100 + 10 + 25 = 135. For a centred button the origin
    // comes first: 412 + 10 + 25 = 447. A 1 x 1 rectangle has its only pixel as its centre.
    const struct {
        int orientation;
        float x;
        float y;
        EButton::FocusRect focus;
        int centreX;
        int centreY;
    } cases[] = {
        {EAniObject::kOrientTopLeft, 100.0f, 100.0f, {0, 0, 200, 80}, 200, 140},
        {EAniObject::kOrientTopLeft, 100.7f, 100.2f, {10, 5, 51, 21}, 135, 115},
        {EAniObject::kOrientCentre, 512.0f, 400.0f, {0, 0, 200, 80}, 512, 400},
        {EAniObject::kOrientCentre, 512.0f, 400.0f, {10, 5, 50, 20}, 447, 375},
        {EAniObject::kOrientCentre, 512.0f, 400.0f, {0, 0, 1, 1}, 412, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.focus.width << "x" << c.focus.height);
        auto button = MakeButton();
        button->SetOrientation(c.orientation);
        button->SetPosition(c.x, c.y);
        button->SetFocusRect(c.focus.offsetX, c.focus.offsetY, c.focus.width, c.focus.height);
        button->Update(0);
        const std::optional<testsupport::ScreenPoint> centre = testsupport::ButtonCentre(*button);
        ASSERT_TRUE(centre);
        EXPECT_EQ(centre->x, c.centreX);
        EXPECT_EQ(centre->y, c.centreY);
        // The live variant must accept the same button, as it is visible, enabled and on the
        // screen.
        EXPECT_TRUE(testsupport::LiveButtonCentre(*button));
    }

    // None where no press reaches it.
    auto button = MakeButton();
    // A width of 0 contains no pixel, so there is no centre at all.
    button->SetFocusRect(0, 0, 0, 10);
    EXPECT_FALSE(testsupport::ButtonCentre(*button));
    button = MakeButton();
    // The rectangle ends at x = -101, left of the screen. It still has a centre, but not one that
    // the mouse could press.
    button->SetPosition(-300.0f, 100.0f);
    EXPECT_TRUE(testsupport::ButtonCentre(*button));
    EXPECT_FALSE(testsupport::LiveButtonCentre(*button));
    button = MakeButton();
    button->SetEnabled(false);
    EXPECT_FALSE(testsupport::LiveButtonCentre(*button));
    // Enabled again before hiding, so that the next failure can come from the visibility alone.
    button->SetEnabled(true);
    button->SetVisible(false);
    EXPECT_FALSE(testsupport::LiveButtonCentre(*button));
}

// Positions and rectangles far outside the screen (content can hold any number) hit nothing and
// are computed without overflow.
TEST_F(ButtonTest, AbsurdPositionsAndRectanglesHitNothing) {
    // The rectangle is what is absurd here; the second half of the test keeps a normal rectangle
    // and takes absurd positions.
    EButton huge;
    ASSERT_TRUE(huge.Load(u"huge.xml"));
    // The file's 99999999999 is limited to the largest int instead of wrapping to some small
    // number.
    EXPECT_EQ(huge.GetFocusRect().offsetY, 2147483647);
    huge.SetPosition(100.0f, 100.0f);
    // The left edge would be 100 + 2147483647, which no 32-bit int can hold. A wrapped sum could
    // land anywhere, even left of the point tested.
    EXPECT_FALSE(huge.HitTest(150, 150));
    EXPECT_FALSE(huge.HitTest(2147483647, 2147483647));

    auto button = MakeButton();
    // Floats outside the int range, for which a plain conversion to int is undefined in C++.
    // Infinity is included as the extreme.
    const struct {
        float x;
        float y;
    } positions[] = {{1e30f, 1e30f}, {-1e30f, 100.0f}, {100.0f, std::numeric_limits<float>::infinity()}};
    for (const auto& p : positions) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        button->SetPosition(p.x, p.y);
        // Both orientations, because centring subtracts half the frame and so takes another path
        // of calculation.
        for (const int orientation : {EAniObject::kOrientTopLeft, EAniObject::kOrientCentre}) {
            button->SetOrientation(orientation);
            button->Update(0);
            EXPECT_FALSE(button->HitTest(150, 150));
            // The smallest int is written as a difference, because 2147483648 by itself does not
            // fit into an int.
            EXPECT_FALSE(button->HitTest(2147483647, -2147483647 - 1));
        }
    }
}

// One scripted input: m = move, d = press (result checked), u = update at a, c = WasClicked
// (expected in b). State and animation are checked after every step.
struct Input {
    char op;
    int a;
    int b;
    int state;
    // A value of -1 skips the animation check, for steps taken before any look has been chosen.
    int animation;
    // The default matches neither of the two results, 0 and -1, so a press step that forgets to
    // state its expectation fails.
    int pressResult = -2;
};

// A list of inputs run on one new button, in check box mode if toggle is set.
struct Script {
    const char* name;
    bool toggle;
    std::vector<Input> inputs;
};

// States are 0 normal, 1 hover and 2 pressed or checked. A plain button clicks in stages: the
// press starts the animation, the first update past its 83 ms returns to hover with the click
// pending, the next update raises the click, and WasClicked reads it once and clears it. A check
// box does not wait for the animation and reports at the next update.
TEST_F(ButtonTest, ScriptedSequences) {
    // The button covers 100 to 299 across and 100 to 179 down, so 150 is inside and 50 outside on
    // either axis.
    const int in = 150; // inside on both axes
    const int out = 50;
    const Script scripts[] = {
        {"hover, press, the press animation ends, the latch rises in the next update",
         false,
         {{'m', in, in, 1, 1},
          {'d', in, in, 2, 2, 0},
          {'u', 0, 0, 2, 2},
          {'u', 50, 0, 2, 2},
          {'c', 0, 0, 2, 2},
          {'u', 100, 0, 1, 1}, // the 83 ms press animation has ended: click pending
          {'c', 0, 0, 1, 1},
          {'u', 120, 0, 1, 1},
          {'c', 0, 1, 1, 1},
          {'c', 0, 0, 1, 1},
          {'m', out, out, 0, 0}}},
        {"leaving during the press animation cancels the click",
         false,
         {{'m', in, in, 1, 1},
          {'d', in, in, 2, 2, 0},
          {'u', 0, 0, 2, 2},
          {'m', out, out, 0, 0},
          {'u', 100, 0, 0, 0},
          {'u', 200, 0, 0, 0},
          {'c', 0, 0, 0, 0}}},
        {"a press without a hover before it presses nothing, but is taken",
         false,
         {{'d', in, in, 0, -1, 0}, {'u', 0, 0, 0, -1}, {'u', 200, 0, 0, -1}, {'c', 0, 0, 0, -1}}},
        {"a press outside is not taken",
         false,
         {{'m', in, in, 1, 1}, {'d', out, out, 1, 1, -1}, {'u', 0, 0, 1, 1}, {'c', 0, 0, 1, 1}}},
        {"toggle: two presses check and uncheck, each reported once",
         true,
         {{'m', in, in, 1, 1},
          {'d', in, in, 2, 2, 0},
          {'u', 0, 0, 2, 2},
          {'c', 0, 1, 2, 2},
          {'m', out, out, 2, 2}, // a checked box stays checked when the mouse leaves
          {'m', in, in, 2, 2},
          {'u', 500, 0, 2, 2},
          {'c', 0, 0, 2, 2},
          {'d', in, in, 1, 0, 0}, // unchecked, still under the mouse: hover state, normal look
          {'u', 600, 0, 1, 0},
          {'c', 0, 1, 1, 0},
          {'m', out, out, 0, 0}}},
        {"toggle: a press in the normal state still reports",
         true,
         {{'d', in, in, 0, -1, 0}, {'u', 0, 0, 0, -1}, {'c', 0, 1, 0, -1}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // State and pending clicks stay with a button, so each script gets its own.
        auto button = MakeButton(script.toggle);
        int step = 0;
        for (const Input& input : script.inputs) {
            switch (input.op) {
            case 'm':
                button->OnMouseMove(input.a, input.b, 0);
                break;
            case 'd':
                EXPECT_EQ(button->OnLButtonDown(input.a, input.b, 0), input.pressResult) << "step " << step;
                break;
            case 'u':
                // For this input, a is the clock time in milliseconds and b has no meaning.
                button->Update(static_cast<std::uint32_t>(input.a));
                break;
            case 'c':
                // Asking also clears the click, so two of these steps in a row expect 1 and then
                // 0.
                EXPECT_EQ(button->WasClicked(), input.b != 0) << "step " << step;
                break;
            default:
                // An unknown letter is a mistake in the script and ends the test, as the steps
                // after it would prove nothing.
                FAIL();
            }
            EXPECT_EQ(button->GetState(), input.state) << "step " << step;
            if (input.animation != -1) {
                EXPECT_EQ(button->GetCurrentAnimation(), input.animation) << "step " << step;
            }
            ++step;
        }
    }
}

TEST_F(ButtonTest, HiddenAndDisabledButtons) {
    {
        SCOPED_TRACE("hidden: no press, and a pending click is dropped");
        // A check box is used because its click is ready at the very next update, so the one made
        // while it is hidden is enough to show whether it is dropped.
        auto button = MakeButton(true);
        button->OnMouseMove(150, 150, 0);
        button->OnLButtonDown(150, 150, 0);
        button->SetVisible(false);
        EXPECT_EQ(button->OnLButtonDown(150, 150, 0), -1);
        // This update would raise the click on a visible button. Hidden, it throws the click away,
        // so showing the button again does not bring it back.
        button->Update(0);
        button->SetVisible(true);
        button->Update(10);
        EXPECT_FALSE(button->WasClicked());
        // Only the report is lost. The box was checked by the press and stays checked.
        EXPECT_EQ(button->GetState(), EButton::kStatePressed);
        button->SetVisible(false);
        // A hidden box refuses the change and says so by returning false.
        EXPECT_FALSE(button->SetChecked(false));
        EXPECT_TRUE(button->IsChecked());
    }
    {
        SCOPED_TRACE("disabled: no hover, no press; enabling under the mouse hovers");
        auto button = MakeButton();
        int pointerX = 150;
        int pointerY = 150;
        // Set on the class, so it serves all buttons. The function reads the two variables when it
        // is called, which lets the test move the pointer by changing them.
        EButton::SetPointerSource([&](int& x, int& y) {
            x = pointerX;
            y = pointerY;
        });
        button->SetEnabled(false);
        EXPECT_FALSE(button->IsEnabled());
        button->OnMouseMove(150, 150, 0);
        EXPECT_EQ(button->GetState(), EButton::kStateNormal);
        EXPECT_EQ(button->OnLButtonDown(150, 150, 0), -1);
        // No mouse move arrives here. Enabling asks the pointer source itself and finds the
        // pointer over the button.
        button->SetEnabled(true);
        EXPECT_EQ(button->GetState(), EButton::kStateHover);
        EXPECT_EQ(button->GetCurrentAnimation(), 1);
        pointerX = 10;
        // The button is already enabled, but the call looks at the pointer again, and with x at 10
        // it goes back to normal.
        button->SetEnabled(true);
        EXPECT_EQ(button->GetState(), EButton::kStateNormal);
        EXPECT_EQ(button->GetCurrentAnimation(), 0);
    }
}

// A button that comes under a pointer that does not move is hovered at once, so the press there
// counts; shown or enabled, the pointer is read where the window has it.
TEST_F(ButtonTest, ShownOrEnabledUnderTheStillPointerItTakesThePress) {
    // Read through the pointer source below, so assigning it in the loop places the pointer for
    // the case at hand.
    int pointerX = 150;
    EButton::SetPointerSource([&](int& x, int& y) {
        x = pointerX;
        y = 150;
    });
    // The cases cross the way the button appears with the pointer's place. Being under the pointer
    // is not enough: a button shown while disabled takes no hover.
    const struct {
        const char* name;
        bool toggle;
        // How it comes: shown, or enabled while shown.
        bool shown;
        bool enabled;
        int pointerX;
        bool hovered;
    } cases[] = {
        {"shown under the pointer", false, true, true, 150, true},
        {"a check box shown under the pointer", true, true, true, 150, true},
        {"shown beside the pointer", false, true, true, 50, false},
        {"shown disabled under the pointer", false, true, false, 150, false},
        {"enabled under the pointer", false, false, true, 150, true},
        {"enabled beside the pointer", false, false, true, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = MakeButton(c.toggle);
        pointerX = c.pointerX;
        if (c.shown) {
            button->SetVisible(false);
            // Done while hidden, so that showing the button is the step that decides the look.
            button->SetEnabled(c.enabled);
            // Hidden, it takes no hover look from being enabled.
            EXPECT_EQ(button->GetState(), EButton::kStateNormal);
            button->SetVisible(true);
        } else {
            // Disabled first while visible, so the enabling that follows is what reads the
            // pointer.
            button->SetEnabled(false);
            button->SetEnabled(c.enabled);
        }
        EXPECT_EQ(button->GetState(), c.hovered ? EButton::kStateHover : EButton::kStateNormal);
        EXPECT_EQ(button->GetCurrentAnimation(), c.hovered ? 1 : 0);

        // The press where the pointer stands, with no move before it.
        button->OnLButtonDown(pointerX, 150, 0);
        // A press turns a button to the pressed state only from hover, so this fails if the hover
        // did not come with the showing or enabling.
        EXPECT_EQ(button->GetState() == EButton::kStatePressed, c.hovered);
        // Starts the press animation, passes its 83 ms, then gives the extra update that raises
        // the click.
        for (const std::uint32_t t : {0u, 100u, 120u})
            button->Update(t);
        // A check box reports every press inside it, pressed or not.
        EXPECT_EQ(button->WasClicked(), c.hovered || (c.toggle && c.enabled));
    }
}

TEST_F(ButtonTest, CodeDrivenLooks) {
    {
        SCOPED_TRACE("SetChecked");
        auto plain = MakeButton(false);
        // A button that is not in toggle mode has no checked state. The call is refused and
        // changes nothing.
        EXPECT_FALSE(plain->SetChecked(true));
        EXPECT_EQ(plain->GetState(), EButton::kStateNormal);

        auto box = MakeButton(true);
        const struct {
            bool checked;
            int state;
            int animation;
        } steps[] = {{true, 2, 2}, {true, 2, 2}, {false, 1, 0}, {false, 1, 0}, {true, 2, 2}};
        for (const auto& s : steps) {
            EXPECT_TRUE(box->SetChecked(s.checked));
            EXPECT_EQ(box->GetState(), s.state);
            EXPECT_EQ(box->GetCurrentAnimation(), s.animation);
            EXPECT_EQ(box->IsChecked(), s.state == 2);
        }
    }
    {
        SCOPED_TRACE("forced highlight keeps the hover look when the mouse leaves");
        auto button = MakeButton();
        // Brings the hover look without the pointer, directly and without an update.
        button->SetHighlighted(true);
        EXPECT_EQ(button->GetState(), EButton::kStateHover);
        button->OnMouseMove(10, 10, 0);
        EXPECT_EQ(button->GetState(), EButton::kStateHover);
        // With the highlight gone and the mouse last seen outside, nothing holds the hover look
        // any more.
        button->SetHighlighted(false);
        EXPECT_EQ(button->GetState(), EButton::kStateNormal);
        button->SetHighlighted(true);
        button->SetEnabled(true); // drops to normal, the pointer is elsewhere
        EXPECT_EQ(button->GetState(), EButton::kStateNormal);
        button->Update(0); // the highlight brings the hover look back
        EXPECT_EQ(button->GetState(), EButton::kStateHover);
    }
    {
        SCOPED_TRACE("Press clicks from code");
        auto button = MakeButton();
        // Neither a hover nor a mouse position is needed, unlike a press by mouse.
        button->Press();
        EXPECT_EQ(button->GetState(), EButton::kStatePressed);
        // The click from code takes the same path as one by mouse: the animation starts at 0, is
        // over by 100, and the click is there at 120.
        for (std::uint32_t t : {0u, 100u, 120u})
            button->Update(t);
        EXPECT_TRUE(button->WasClicked());
    }
}

} // namespace
} // namespace scenetest
