// The slider: values set by code, drags and clicks from scripted input, and its drawing.
#include "engine/scene/HorizSpin.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

#include <vector>

namespace scenetest {
namespace {

// Subscribes itself on construction and records the value of each event in order of arrival, so a
// test can compare the whole sequence, including events that should not have come. It keeps a
// reference, so the slider has to outlive it.
class SpinEvents : public event_system::IEventListener {
public:
    explicit SpinEvents(EHorizSpin& spin) : m_spin(spin) { spin.Subscribe(CHorizSpinEvent::kType, this); }
    bool OnEvent(void* sender, event_system::CEvent* event) override {
        // The sender comes as a void pointer, so the slider is first converted to its publisher
        // base; an object and one of its bases need not share an address.
        EXPECT_EQ(sender, static_cast<event_system::CEventPublisher*>(&m_spin));
        values.push_back(static_cast<CHorizSpinEvent*>(event)->m_value);
        return true;
    }
    std::vector<int> values;

private:
    EHorizSpin& m_spin;
};

// Knob 20 x 20 on a 0..200 path; the slider stands at (100, 300).
void Place(EHorizSpin& spin) {
    spin.SetPosition(100.0f, 300.0f);
    spin.SetRange(0, 200, 0);
    spin.SetKnobRect(0, 0, 20, 20);
}

TEST(HorizSpin, ValuesSetByCodePublishNothing) {
    EHorizSpin spin;
    SpinEvents events(spin);
    // The path runs from x 20 to 220, so one value step is 2 pixels: 33 puts the knob at 20 + 66 =
    // 86. Values outside 0..100 are clamped before they are stored, as 150 and -3 show.
    spin.SetRange(20, 220, 5);
    const struct {
        int value;
        int stored;
        int knobX;
    } cases[] = {{150, 100, 220}, {-3, 0, 20}, {50, 50, 120}, {33, 33, 86}};
    for (const auto& c : cases) {
        EXPECT_TRUE(spin.SetValue(c.value));
        EXPECT_EQ(spin.GetValue(), c.stored);
        EXPECT_EQ(spin.GetKnobX(), c.knobX);
    }
    EXPECT_TRUE(events.values.empty());
}

TEST(HorizSpin, DraggingPublishesAtReleaseOrLive) {
    // With live updates the last 100 appears twice: once for the move to the far right and once
    // for the release, which publishes even though the value has not changed since.
    const struct {
        const char* name;
        bool live;
        std::vector<int> events;
    } cases[] = {
        {"live updates off: one event, at release", false, {100}},
        {"live updates on: one per move and one at release", true, {50, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EHorizSpin spin;
        Place(spin);
        spin.SetLiveUpdate(c.live);
        SpinEvents events(spin);
        spin.OnMouseMove(205, 305, 0); // not dragging: ignored
        EXPECT_EQ(spin.GetValue(), 0);
        // At value 0 the knob covers x 100..119 and y 300..319. The 5 pixels between its left edge
        // and the press are kept for the whole drag, so the knob does not jump under the pointer:
        // 205 - 5 - 100 = 100.
        EXPECT_EQ(spin.OnLButtonDown2(105, 305, 0), -1); // on the knob, grabbed 5 pixels in
        EXPECT_TRUE(spin.IsDragging());
        spin.OnMouseMove(205, 305, 0); // knob left edge at 200: 100 of 200 pixels
        EXPECT_EQ(spin.GetValue(), 50);
        // The left edge would land at 15, before the path's start, so the value stops at 0. The
        // next move overshoots the other end, and its y of 999 shows that height does not matter
        // during a drag.
        spin.OnMouseMove(20, 305, 0);
        EXPECT_EQ(spin.GetValue(), 0);
        spin.OnMouseMove(600, 999, 0);
        EXPECT_EQ(spin.GetValue(), 100);
        EXPECT_EQ(spin.OnLButtonUp(600, 999, 0), -1);
        EXPECT_FALSE(spin.IsDragging());
        spin.OnLButtonUp(600, 999, 0); // no drag: nothing
        EXPECT_EQ(events.values, c.events);
    }
}

TEST(HorizSpin, ClicksOnTheClickRectangle) {
    // Path start l = 100; right end m = 100 + 200 + 20 = 320.
    const struct {
        const char* name;
        int x;
        int value;
    } cases[] = {
        {"far left counts as l + 10, minus half the knob: clamped to 0", 60, 0},
        {"inside: the knob's centre goes under the point", 250, 70},
        {"inside, near the start: below l, clamped", 105, 0},
        {"far right counts as m - 7", 380, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EHorizSpin spin;
        Place(spin);
        // Value 40 puts the knob at x 180..199, clear of the x values in the table. A press on the
        // knob would start a drag instead of being handled as a click.
        spin.SetValue(40);
        spin.SetClickRect(-50, 0, 400, 20);
        SpinEvents events(spin);
        EXPECT_EQ(spin.OnLButtonDown2(c.x, 310, 0), -1);
        EXPECT_EQ(spin.GetValue(), c.value);
        // A click publishes once, at the press; no release is needed.
        EXPECT_EQ(events.values, std::vector<int>{c.value});
    }
    {
        SCOPED_TRACE("outside the click rectangle, or without one: nothing");
        EHorizSpin spin;
        Place(spin);
        spin.SetValue(40);
        SpinEvents events(spin);
        spin.OnLButtonDown2(250, 310, 0);
        spin.SetClickRect(-50, 0, 400, 20);
        spin.OnLButtonDown2(250, 320, 0); // bottom edge lies outside
        EXPECT_EQ(spin.GetValue(), 40);
        EXPECT_TRUE(events.values.empty());
    }
    {
        SCOPED_TRACE("a path without length has only its two ends");
        EHorizSpin spin;
        spin.SetPosition(100.0f, 300.0f);
        // Start and end are both 50, so a value cannot be found by dividing by the path's length.
        // The knob stands at x 150..169 whatever the value is.
        spin.SetRange(50, 50, 0);
        spin.SetKnobRect(0, 0, 20, 20);
        spin.SetClickRect(0, 0, 400, 20);
        spin.OnLButtonDown2(300, 310, 0);
        EXPECT_EQ(spin.GetValue(), 100);
        spin.OnLButtonDown2(101, 310, 0);
        EXPECT_EQ(spin.GetValue(), 0);
        spin.OnLButtonDown2(150, 305, 0); // the knob
        ASSERT_TRUE(spin.IsDragging());
        // Grabbed at its left edge, the knob would go to 170, past the path's start at 150, which
        // counts as the far end. Back at exactly 150 it counts as the start.
        spin.OnMouseMove(170, 305, 0);
        EXPECT_EQ(spin.GetValue(), 100);
        spin.OnMouseMove(150, 305, 0);
        EXPECT_EQ(spin.GetValue(), 0);
    }
}

// Positions and paths far outside the screen (content can hold any number) are computed without
// overflow: a click lands nowhere or at an end.
TEST(HorizSpin, AbsurdPositionsAndPathsStayInRange) {
    EHorizSpin far;
    far.SetPosition(1e30f, -1e30f);
    far.SetRange(0, 200, 0);
    far.SetKnobRect(0, 0, 20, 20);
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int and would give the expression a wider type.
    far.SetClickRect(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647);
    far.SetValue(40);
    far.OnLButtonDown2(250, 310, 0);
    EXPECT_EQ(far.GetValue(), 40);
    EXPECT_FALSE(far.IsDragging());

    EHorizSpin wide;
    wide.SetPosition(0.0f, 0.0f);
    // The path is 2^32 - 1 pixels long, more than an int can hold, so lengths and offsets need
    // wider arithmetic before the result is cut back to an int.
    wide.SetRange(-2147483647 - 1, 2147483647, 0);
    wide.SetKnobRect(0, 0, 2147483647, 20);
    wide.SetClickRect(-2147483647 - 1, 0, 2147483647, 20);
    EXPECT_TRUE(wide.SetValue(100));
    EXPECT_EQ(wide.GetKnobX(), 2147483647);
    EXPECT_TRUE(wide.SetValue(50));
    EXPECT_EQ(wide.GetKnobX(), -1); // half of 2^32 - 1 pixels, cut
    // Half a knob left of -5, on a path of 2^32 - 1 pixels from -2^31.
    wide.OnLButtonDown2(-5, 10, 0);
    EXPECT_EQ(wide.GetValue(), 24);
}

class HorizSpinDraw : public SceneEnvTest {};

TEST_F(HorizSpinDraw, DrawsTrackAndKnobOnlyWithThreeAnimations) {
    // Each animation has a colour of its own, so a single pixel tells which one was drawn: blue
    // track, red resting knob, green knob while held.
    AddImage(u"data\\tex\\s\\track.png", SolidImage(240, 10, 0xFF0000FFu));
    AddImage(u"data\\tex\\s\\knob.png", SolidImage(20, 20, 0xFFFF0000u));
    AddImage(u"data\\tex\\s\\held.png", SolidImage(20, 20, 0xFF00FF00u));
    AddText(u"data\\anim\\spin.xml", R"(<animation_set><animation><frame>s/track.png</frame></animation>
<animation><frame>s/knob.png</frame></animation><animation><frame>s/held.png</frame></animation></animation_set>)");
    AddText(u"data\\anim\\spin2.xml", R"(<animation_set><animation><frame>s/track.png</frame></animation>
<animation><frame>s/knob.png</frame></animation></animation_set>)");
    OpenPack();

    EHorizSpin spin;
    ASSERT_TRUE(spin.Load(u"spin.xml"));
    Place(spin);
    // The third argument lowers the knob by 20 pixels, to y 320. It then lies clear of the
    // 10-pixel-high track, and the pixel just left of it must be plain background.
    spin.SetRange(0, 200, 20);
    spin.SetValue(50); // knob at (200, 320)
    auto frame = Render([&](const SpriteHolder& h) { spin.Draw(h); }, Holder());
    EXPECT_EQ(frame.At(150, 305), 0xFF0000FFu);
    EXPECT_EQ(frame.At(205, 325), 0xFFFF0000u);
    EXPECT_EQ(frame.At(199, 325), 0xFF000000u);
    // Drawing the knob at its own place must not leave the slider's position changed.
    EXPECT_EQ(spin.GetPosition().x, 100.0f);

    spin.OnLButtonDown2(205, 325, 0);
    frame = Render([&](const SpriteHolder& h) { spin.Draw(h); }, Holder());
    EXPECT_EQ(frame.At(205, 325), 0xFF00FF00u);

    EHorizSpin two;
    ASSERT_TRUE(two.Load(u"spin2.xml"));
    Place(two);
    frame = Render([&](const SpriteHolder& h) { two.Draw(h); }, Holder());
    // With two animations not even the track is drawn, though its picture is there.
    EXPECT_EQ(frame.At(150, 305), 0xFF000000u);
}

} // namespace
} // namespace scenetest
