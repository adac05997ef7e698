// The gadget on its own, on the demo pack's rings and a hand clock: the fly-in, the distance
// bands and their glow, the events about the target, the silent ring and the saved state.
#include "game/scene/Gudget.h"
#include "engine/core/InputState.h"
#include "engine/data/EventSystem.h"
#include "engine/data/Log.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace scenetest {
namespace {

// Listens for the gadget's events and keeps their codes in the order they arrive, so a test can
// compare a whole sequence at once. The sender pointer is ignored, and every event is answered
// with true.
class EventLog : public event_system::IEventListener {
public:
    bool OnEvent(void*, event_system::CEvent* event) override {
        codes.push_back(event->m_type);
        return true;
    }
    std::vector<int> codes;
};

class GudgetTest : public GameSceneTest {
protected:
    // The input state is global and PointerAt writes to it, so it is cleared here and again in
    // TearDown; otherwise one test's pointer position would carry over into the next.
    void SetUp() override {
        GameSceneTest::SetUp();
        GlobalInputState().Clear();
        ASSERT_TRUE(m_gudget.Init());
        // One log takes all four codes, so an unexpected event shows up as an extra entry in the
        // sequence instead of going unnoticed.
        for (const int code : {0, 1, 2, 3})
            m_gudget.Subscribe(code, &m_events);
    }
    void TearDown() override {
        GlobalInputState().Clear();
        GameSceneTest::TearDown();
    }

    void PointerAt(int x, int y) {
        GlobalInputState().mouseX = x;
        GlobalInputState().mouseY = y;
    }
    // Started and flown in, following the pointer, aimed at the target.
    void FlyIn(PointF target) {
        // The first Update starts the flight's clock. The flight is still running at exactly 1000
        // ms, so the step has to be 1001 for the ring to become enabled.
        m_gudget.Start(true);
        m_gudget.Update(m_now);
        m_now += 1001;
        m_gudget.Update(m_now);
        ASSERT_TRUE(m_gudget.IsEnabled());
        m_gudget.SetTarget(&target);
        // Drops the fly-in event, so later checks see only what the test itself causes.
        m_events.codes.clear();
    }
    // Frames of 10 ms for that long: fades take a few frames to begin.
    void Run(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            m_now += 10;
            m_gudget.Update(m_now);
        }
    }
    // Coordinates are cut to whole pixels: 536.9 becomes 536. The move goes straight to the gadget
    // and leaves the global pointer alone; the 20 ms frame then lets it react.
    void MoveTo(float x, float y) {
        m_gudget.OnMouseMove(static_cast<int>(x), static_cast<int>(y), 0);
        m_now += 20;
        m_gudget.Update(m_now);
    }
    // Looks up the part in the ring of the current colour. A missing object reads as 0, the same
    // as a fully transparent one.
    std::uint8_t PartAlpha(int part) {
        const int handle = m_gudget.GetRing(m_gudget.GetColor()).parts[static_cast<std::size_t>(part)].object;
        const EAniObject* object = m_gudget.GetAniObject(handle);
        return object ? object->GetAlpha() : 0;
    }

    CGudget m_gudget;
    EventLog m_events;
    std::uint32_t m_now = 5000;
};

TEST_F(GudgetTest, FlyInRisesIntoThePointerAndEndsAfterASecond) {
    PointerAt(300, 200);
    m_gudget.Start(true);
    EXPECT_TRUE(m_gudget.IsVisible());
    EXPECT_FALSE(m_gudget.IsEnabled());
    EXPECT_TRUE(m_gudget.IsDrawn());

    // The first Update marks the start of the flight whatever its clock value, so the ring stands
    // at the start angle: x = 1000 - 606.2 = 393.8, y = 550.
    m_gudget.Update(1000);
    // 150 degrees on the arc of radius 700 about a point 700 right of the pointer.
    EXPECT_NEAR(m_gudget.GetCentre().x, 300.0f + 700.0f - 700.0f * std::sqrt(3.0f) / 2.0f, 0.5f);
    EXPECT_NEAR(m_gudget.GetCentre().y, 200.0f + 350.0f, 0.5f);
    m_gudget.Update(2000);
    EXPECT_NEAR(m_gudget.GetCentre().x, 300.0f, 0.5f);
    EXPECT_NEAR(m_gudget.GetCentre().y, 200.0f, 0.5f);
    // Reaching the pointer is not yet the end: at exactly 1000 ms the ring is in place but still
    // disabled and no event has been sent. One more millisecond finishes it.
    EXPECT_FALSE(m_gudget.IsEnabled());
    EXPECT_EQ(m_gudget.GetState(), CGudget::kFlyingIn);
    EXPECT_TRUE(m_events.codes.empty());

    m_gudget.Update(2001);
    EXPECT_TRUE(m_gudget.IsEnabled());
    EXPECT_EQ(m_gudget.GetState(), CGudget::kFollowing);
    EXPECT_EQ(m_events.codes, std::vector<int>{CGudget::kEventFlyInDone});
    m_gudget.Update(2100);
    EXPECT_EQ(m_events.codes.size(), 1u);

    // Hidden again, it takes no clicks and is not drawn.
    m_gudget.Start(false);
    EXPECT_FALSE(m_gudget.IsEnabled());
    EXPECT_FALSE(m_gudget.IsDrawn());
}

TEST_F(GudgetTest, DrawnOnlyWhileInUse) {
    // Counts the pixels with any colour in a rendered frame. The mask drops the top byte, so
    // opaque black counts as unlit.
    const auto lit = [&] {
        const platform::gfx::PixelBuffer frame = Frame([&](const SpriteHolder& holder) { m_gudget.Render(holder); });
        return std::count_if(frame.pixels.begin(), frame.pixels.end(),
                             [](std::uint32_t pixel) { return (pixel & 0x00FFFFFFu) != 0; });
    };
    EXPECT_EQ(lit(), 0) << "not started";
    PointerAt(500, 400);
    FlyIn({600.0f, 400.0f});
    EXPECT_GT(lit(), 0);
    m_gudget.Start(false);
    EXPECT_EQ(lit(), 0) << "hidden again";
}

TEST_F(GudgetTest, BandsByDistance) {
    const PointF target{500.0f, 400.0f};
    FlyIn(target);
    const struct {
        float distance;
        int band;
    } rows[] = {{30.0f, 4}, {60.0f, 3}, {90.0f, 2}, {100.0f, 1}, {36.9f, 4}, {37.0f, 3}, {95.0f, 1}};
    // An edge belongs to the band further out: 37 is already band 3 and 95 already band 1. MoveTo
    // cuts 36.9 to 36 while BandFor gets the exact square, and both give band 4.
    for (const auto& row : rows) {
        MoveTo(target.x + row.distance, target.y);
        EXPECT_EQ(m_gudget.GetBand(), row.band) << row.distance;
        EXPECT_EQ(CGudget::BandFor(row.distance * row.distance), row.band) << row.distance;
    }
    // Without a target the ring only follows.
    m_gudget.SetTarget(nullptr);
    // The centre follows the move at once, with no Update in between.
    m_gudget.OnMouseMove(10, 10, 4);
    EXPECT_EQ(m_gudget.GetBand(), 0);
    EXPECT_EQ(m_gudget.GetCentre().x, 10.0f);
}

TEST_F(GudgetTest, CloserInBandThreeGlowsBrighter) {
    const PointF target{500.0f, 400.0f};
    FlyIn(target);
    // Level = (70 - distance) / 7; alpha = (36 level + 36) / 10 - 26 as a byte.
    const struct {
        float distance;
        int level;
        std::uint8_t alpha;
    } rows[] = {{69.0f, 0, 233}, {62.0f, 1, 237}, {55.0f, 2, 240}, {48.0f, 3, 244}, {40.0f, 4, 248}};
    // Both divisions drop the remainder. At 62 the level is 8 / 7 = 1 and the alpha 72 / 10 - 26 =
    // -19, which wraps to 237 as a byte.
    for (const auto& row : rows) {
        MoveTo(target.x, target.y + row.distance);
        EXPECT_EQ(m_gudget.GetBand(), 3);
        EXPECT_EQ(m_gudget.GetLevel(), row.level) << row.distance;
        Run(300);
        for (const int part : {1, 2, 7, 8})
            EXPECT_EQ(PartAlpha(part), row.alpha) << row.distance << " part " << part;
    }
    // Band 2 gives (219 level + 219) / 10; band 4 full glow; band 1 none.
    const struct {
        float distance;
        std::uint8_t alpha;
    } others[] = {{94.0f, 21}, {72.0f, 65}, {20.0f, 255}, {150.0f, 0}};
    // At 94 the level is 0, giving 219 / 10 = 21; at 72 it is 2, giving 657 / 10 = 65.
    for (const auto& row : others) {
        MoveTo(target.x, target.y + row.distance);
        Run(300);
        EXPECT_EQ(PartAlpha(1), row.alpha) << row.distance;
    }
    EXPECT_EQ(CGudget::Closeness({0.0f, 0.0f}, {0.0f, 50.0f}, 70, 37), 2);
    // -1 means no level: here the point is nearer than the inner limit, and in the next call the
    // two limits are swapped.
    EXPECT_EQ(CGudget::Closeness({0.0f, 0.0f}, {0.0f, 20.0f}, 70, 37), -1);
    EXPECT_EQ(CGudget::Closeness({0.0f, 0.0f}, {0.0f, 50.0f}, 37, 70), -1);
}

TEST_F(GudgetTest, TargetEvents) {
    const PointF target{500.0f, 400.0f};
    FlyIn(target);
    MoveTo(500.0f, 400.0f);
    MoveTo(501.0f, 400.0f);
    MoveTo(502.0f, 401.0f);
    EXPECT_EQ(m_events.codes, std::vector<int>{CGudget::kEventOnTarget}) << "resting tells once";

    // From the inner square straight past 80 pixels: left, and the area may report again.
    MoveTo(500.0f, 490.0f);
    // The log was not cleared, so the first 0 is still in it. Leaving sends 1, then 2 says the
    // area may report again; the order is part of the check.
    EXPECT_EQ(m_events.codes, (std::vector<int>{0, 1, 2}));

    // Near but not on it, then out: only left.
    m_events.codes.clear();
    MoveTo(570.0f, 400.0f);
    EXPECT_EQ(m_gudget.GetZone(), 1);
    MoveTo(700.0f, 400.0f);
    // No 2 follows, because the target was never reported and there is nothing to rearm.
    EXPECT_EQ(m_events.codes, std::vector<int>{1});

    // On it again, then back into the outer square: rearmed without leaving.
    m_events.codes.clear();
    MoveTo(500.0f, 400.0f);
    MoveTo(500.0f, 400.0f);
    // 70 pixels away is outside the inner square but within 80, so 2 comes without a 1.
    MoveTo(500.0f, 470.0f);
    EXPECT_EQ(m_events.codes, (std::vector<int>{0, 2}));
}

TEST_F(GudgetTest, TheRingTurnsSilentlyAndItsSoundsFollowTheBands) {
    const PointF target{500.0f, 400.0f};
    FlyIn(target);
    EXPECT_EQ(m_gudget.GetCues().CueCount(), 2);
    // Fifty frames of 20 ms at one spot, 30 pixels away in band 4: a full second of turning must
    // not log a single warning.
    const std::vector<std::string> warnings = leveltest::Warnings([&] {
        for (int i = 0; i < 50; ++i)
            MoveTo(500.0f, 400.0f + 30.0f);
    });
    EXPECT_TRUE(warnings.empty());
    EXPECT_NE(m_gudget.GetSoundFlags() & CGudget::kSoundSpin, 0);
    EXPECT_NE(m_gudget.GetSoundFlags() & CGudget::kSoundDischarge, 0);
    EXPECT_TRUE(m_gudget.GetCues().Cue(m_gudget.GetCues().FindCue(CGudget::kDischargeCue))->IsPlaying());

    // 80 pixels is band 2, where the discharge gives way to the aura; at 200, in band 1, the aura
    // stops too.
    MoveTo(500.0f, 400.0f + 80.0f);
    EXPECT_EQ(m_gudget.GetSoundFlags() & CGudget::kSoundDischarge, 0);
    EXPECT_NE(m_gudget.GetSoundFlags() & CGudget::kSoundAura, 0);
    MoveTo(500.0f, 400.0f + 200.0f);
    EXPECT_EQ(m_gudget.GetSoundFlags() & CGudget::kSoundAura, 0);

    // The ring turns: by elapsed / 3000 in band 1.
    const float before = m_gudget.GetRing(0).rotation;
    // A single step of 3000 ms should add 3000 / 3000 = 1 to the rotation.
    m_now += 3000;
    m_gudget.Update(m_now);
    EXPECT_NEAR(m_gudget.GetRing(0).rotation - before, 1.0f, 0.02f);

    m_gudget.StopSounds(true);
    EXPECT_EQ(m_gudget.GetSoundFlags(), 0);
}

TEST_F(GudgetTest, HidingAndShowingFadeTheRing) {
    const PointF target{500.0f, 400.0f};
    PointerAt(200, 300);
    FlyIn(target);
    m_gudget.SetShown(false, true);
    EXPECT_EQ(m_gudget.GetFadeState(), CGudget::kFadingOut);
    Run(250);
    EXPECT_EQ(m_gudget.GetFadeState(), CGudget::kHidden);
    EXPECT_FALSE(m_gudget.IsVisible());
    EXPECT_FALSE(m_gudget.IsDrawn());
    // Part 3 is not among the parts checked for glow above, so its alpha is used to follow the
    // fade.
    EXPECT_EQ(PartAlpha(3), 0);

    // The pointer moves while the ring is hidden. Showing it takes the centre from the global
    // input state at once, before any Update.
    PointerAt(260, 320);
    m_gudget.SetShown(true, true);
    EXPECT_EQ(m_gudget.GetFadeState(), CGudget::kFadingIn);
    EXPECT_EQ(m_gudget.GetCentre().x, 260.0f);
    Run(250);
    EXPECT_EQ(m_gudget.GetFadeState(), CGudget::kShown);
    EXPECT_TRUE(m_gudget.IsVisible());
    EXPECT_EQ(PartAlpha(3), 255);
}

TEST_F(GudgetTest, SavedStateRoundTrip) {
    // The fractions show that saving cuts instead of rounding: 612.7 is written as 612, and the
    // restored target keeps that loss.
    const PointF target{612.7f, 301.2f};
    FlyIn(target);
    m_gudget.SetValue(2);
    TiXmlElement group("group_mode");
    ASSERT_TRUE(m_gudget.SaveState(&group));
    const TiXmlElement* info = group.FirstChildElement("gudget_info");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->Attribute("enable"), "1");
    EXPECT_STREQ(info->Attribute("visible"), "1");
    EXPECT_STREQ(info->Attribute("color"), "2");
    EXPECT_STREQ(info->Attribute("state"), "2");
    EXPECT_STREQ(info->Attribute("find_pos_x"), "612");
    EXPECT_STREQ(info->Attribute("find_pos_y"), "301");

    CGudget restored;
    ASSERT_TRUE(restored.Init());
    ASSERT_TRUE(restored.LoadState(&group));
    EXPECT_TRUE(restored.IsEnabled());
    EXPECT_TRUE(restored.IsVisible());
    EXPECT_EQ(restored.GetColor(), 2);
    EXPECT_EQ(restored.GetState(), CGudget::kFollowing);
    EXPECT_TRUE(restored.HasTarget());
    EXPECT_EQ(restored.GetTarget().x, 612.0f);

    // Defaults for what is missing; a colour that names no ring is refused.
    TiXmlElement bare("group_mode");
    TiXmlElement bad("gudget_info");
    bad.SetAttribute("color", 7);
    // TinyXML inserts a copy, so the colour has to be set on the element before this call.
    bare.InsertEndChild(bad);
    // Colour 7 costs one warning but the load still succeeds. The colour stays at 2 from the
    // earlier load, while the missing enable and visible turn both off.
    std::vector<std::string> warnings = leveltest::Warnings([&] { ASSERT_TRUE(restored.LoadState(&bare)); });
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(restored.IsEnabled());
    EXPECT_FALSE(restored.IsVisible());
    EXPECT_EQ(restored.GetColor(), 2);
    // Loading fails outright only when there is nothing to read: a null group, or one without a
    // gudget_info element.
    EXPECT_FALSE(restored.LoadState(nullptr));
    TiXmlElement empty("group_mode");
    EXPECT_FALSE(restored.LoadState(&empty));
}

} // namespace
} // namespace scenetest
