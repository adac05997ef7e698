// Byte and point tweens driven by the tweener on a hand-fed clock.
#include "engine/scene/Tween.h"
#include "engine/scene/AniObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using data_tween::CDataTweener;
using data_tween::pointf;

// Drives byte and point tweens through a tweener with hand-picked clock values and checks what
// they write, when they go and when the end is announced. A scenario adds tweens for the addresses
// of plain variables, calls Start, then calls Update with rising times. The first Update after
// Start fixes time zero, so later times count from it. A listener subscribed to the tweener counts
// the all-done events, which come once no tween is left, not once per tween. The byte cases replay
// tables of steps, while the other tests spell out their calls.
class DoneCounter : public event_system::IEventListener {
public:
    explicit DoneCounter(CDataTweener& tweener) : m_tweener(tweener) {
        tweener.Subscribe(CDataTweener::kEventAllDone, this);
    }
    bool OnEvent(void* sender, event_system::CEvent* event) override {
        // The sender arrives as a void pointer, so the tweener is cast to its publisher base
        // first: a base subobject may sit at another address than the whole object.
        EXPECT_EQ(sender, static_cast<event_system::CEventPublisher*>(&m_tweener));
        EXPECT_EQ(event->m_type, CDataTweener::kEventAllDone);
        ++count;
        return true;
    }
    int count = 0;

private:
    CDataTweener& m_tweener;
};

// Expected state right after Update(now). The event count is a running total for the case, so a
// finished tweener has to repeat the same number in later rows.
struct ByteStep {
    int now;
    int value;
    int tweens; // left after the update
    int events; // published so far
};

struct ByteCase {
    const char* name;
    std::uint8_t initial;
    // Duration and delay use the unit of the clock. With delay 400 and duration 100, a change from
    // 100 to 200 has run 50 of 100 at time 450, which gives 150.
    struct Segment {
        std::uint8_t to;
        int duration;
        int delay;
    };
    std::vector<Segment> segments;
    // Times are absolute. In the first case 5000 becomes zero, so 5500 is half of 1000 and 255 *
    // 0.5 = 127.5 is stored as 127. At exactly 6000 the tween is still listed; it goes on the next
    // update.
    std::vector<ByteStep> steps; // the first update starts the clock
};

TEST(Tween, ByteSegmentsOverTime) {
    const ByteCase cases[] = {
        {"one segment, 127.5 is cut, the end is written on the update after it",
         0,
         {{255, 1000, 0}},
         {{5000, 0, 1, 0}, {5500, 127, 1, 0}, {6000, 255, 1, 0}, {6001, 255, 0, 1}, {7000, 255, 0, 1}}},
        {"a delay holds the value",
         100,
         {{200, 100, 400}},
         {{0, 100, 1, 0}, {399, 100, 1, 0}, {450, 150, 1, 0}, {501, 200, 0, 1}}},
        {"a later segment starts at the earlier start plus its own duration and delay",
         0,
         {{255, 300, 0}, {0, 1000, 0}},
         {{0, 0, 1, 0},
          {150, 127, 1, 0},
          {301, 255, 1, 0},  // first segment left; the second's from is 255
          {999, 255, 1, 0},  // the second starts at 0 + 1000 + 0
          {1500, 127, 1, 0}, // 255 - 255 * 0.5 = 127.5, cut
          {2001, 0, 0, 1}}},
        {"a segment of duration 0 jumps to its end",
         10,
         {{90, 0, 200}},
         {{0, 10, 1, 0}, {199, 10, 1, 0}, {200, 90, 0, 1}}},
        {"falling values are cut toward zero too",
         200,
         {{0, 3, 0}},
         {{0, 200, 1, 0}, {1, 133, 1, 0}, {2, 66, 1, 0}, {4, 0, 0, 1}}},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tweener and counter per case keep the tween and event totals starting from zero.
        CDataTweener tweener;
        DoneCounter done(tweener);
        std::uint8_t value = c.initial;
        for (const auto& s : c.segments)
            ASSERT_TRUE(tweener.AddByteTween(&value, s.to, s.duration, s.delay));
        // Segments added for the same address join one tween, so both counts are 1 however many
        // segments the case has.
        EXPECT_EQ(tweener.GetTweenCount(), 1);
        EXPECT_EQ(tweener.Start(), 1);
        for (const ByteStep& step : c.steps) {
            tweener.Update(step.now);
            EXPECT_EQ(value, step.value) << "at " << step.now;
            EXPECT_EQ(tweener.GetTweenCount(), step.tweens) << "at " << step.now;
            EXPECT_EQ(done.count, step.events) << "at " << step.now;
        }
    }
}

TEST(Tween, PointTweenAndMixedTweensEndWithOneEvent) {
    CDataTweener tweener;
    DoneCounter done(tweener);
    pointf position{100.0f, 50.0f};
    std::uint8_t alpha = 255;
    ASSERT_TRUE(tweener.AddPointTween(&position, {300.0f, -50.0f}, 400, 0));
    ASSERT_TRUE(tweener.AddByteTween(&alpha, 0, 800, 0));
    EXPECT_EQ(tweener.Start(), 2);
    tweener.Update(1000);
    // 100 of 400 units have passed, a quarter of the way: x is 100 + 200 * 0.25 = 150 and y is 50
    // - 100 * 0.25 = 25.
    tweener.Update(1100);
    EXPECT_FLOAT_EQ(position.x, 150.0f);
    EXPECT_FLOAT_EQ(position.y, 25.0f);
    tweener.Update(1401);
    EXPECT_FLOAT_EQ(position.x, 300.0f);
    EXPECT_FLOAT_EQ(position.y, -50.0f);
    EXPECT_EQ(tweener.GetTweenCount(), 1);
    // The point tween has ended, but the byte tween runs until 1800, so the event must wait for
    // it.
    EXPECT_EQ(done.count, 0);
    tweener.Update(1801);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(done.count, 1);
    EXPECT_FALSE(tweener.IsRunning());
    // The tweener stopped at the last update, so another one must not publish the event again.
    tweener.Update(1900);
    EXPECT_EQ(done.count, 1);
}

TEST(Tween, TweenerBookkeeping) {
    {
        SCOPED_TRACE("two adds for one variable make one tween of two segments");
        CDataTweener tweener;
        std::uint8_t value = 0;
        tweener.AddByteTween(&value, 10, 100, 0);
        tweener.AddByteTween(&value, 20, 100, 0);
        ASSERT_EQ(tweener.GetTweenCount(), 1);
        auto* tween = dynamic_cast<data_tween::CVariableTween<std::uint8_t>*>(tweener.FindTween(&value));
        ASSERT_NE(tween, nullptr);
        EXPECT_EQ(tween->GetSegmentCount(), 2);
        EXPECT_EQ(tween->GetKind(), data_tween::CBaseVariableTween::kKindByte);
        // The lookup goes by the address of the variable; an address that no tween writes to gives
        // null.
        EXPECT_EQ(tweener.FindTween(&tweener), nullptr);
    }
    {
        SCOPED_TRACE("Start without tweens: the next update announces the end");
        CDataTweener tweener;
        DoneCounter done(tweener);
        tweener.Update(10);
        EXPECT_EQ(done.count, 0); // idle: nothing to announce
        // Start returns the number of tweens it started. Even with 0 the tweener counts as
        // running, and that is why the next update publishes the event while the one before Start
        // did not.
        EXPECT_EQ(tweener.Start(), 0);
        tweener.Update(20);
        EXPECT_EQ(done.count, 1);
    }
    {
        SCOPED_TRACE("Clear on a running tweener: the next update announces the end");
        CDataTweener tweener;
        DoneCounter done(tweener);
        std::uint8_t value = 0;
        tweener.AddByteTween(&value, 255, 1000, 0);
        tweener.Start();
        tweener.Update(0);
        tweener.Update(500);
        // Clear drops the tween without writing its end value: the byte stays at 127, cut from
        // 127.5 at half time, and does not jump to 255.
        tweener.Clear();
        EXPECT_EQ(value, 127);
        tweener.Update(600);
        EXPECT_EQ(done.count, 1);
        EXPECT_EQ(value, 127);
    }
    {
        SCOPED_TRACE("a tween created while running waits for the next Start");
        CDataTweener tweener;
        DoneCounter done(tweener);
        std::uint8_t first = 0;
        std::uint8_t late = 50;
        tweener.AddByteTween(&first, 100, 100, 0);
        tweener.Start();
        tweener.Update(0);
        // The tweener is already running here, so this tween is listed but stays dormant. It still
        // counts as left over, which holds back the all-done event when the first tween ends.
        tweener.AddByteTween(&late, 150, 100, 0);
        tweener.Update(50);
        tweener.Update(101);
        EXPECT_EQ(first, 100);
        EXPECT_EQ(late, 50);
        EXPECT_EQ(tweener.GetTweenCount(), 1);
        EXPECT_EQ(done.count, 0);
        // The second Start wakes the waiting tween and restarts the clock: 1000 is the new zero,
        // and at 1050 the value is 50 + 100 * 0.5 = 100.
        tweener.Start();
        tweener.Update(1000);
        tweener.Update(1050);
        EXPECT_EQ(late, 100);
    }
}

TEST(Tween, GuardedTweenStopsWritingWhenItsOwnerGoes) {
    {
        SCOPED_TRACE("plain guard");
        CDataTweener tweener;
        DoneCounter done(tweener);
        std::uint8_t value = 0;
        auto owner = std::make_shared<int>(0);
        tweener.AddByteTween(&value, 200, 100, 0, owner);
        tweener.Start();
        tweener.Update(0);
        tweener.Update(50);
        EXPECT_EQ(value, 100);
        // Drops the test's reference. The tween must end now, so the tweener may not keep the
        // guard's owner alive itself. With a living owner the update at 75 would write 150.
        owner.reset();
        tweener.Update(75);
        EXPECT_EQ(value, 100);
        EXPECT_EQ(tweener.GetTweenCount(), 0);
        // A tween dropped because its owner died counts as finished, so the event comes in the
        // same update that removes it.
        EXPECT_EQ(done.count, 1);
        // A new tween on the same address is a new tween, not the dead one.
        tweener.AddByteTween(&value, 10, 10, 0);
        EXPECT_EQ(tweener.GetTweenCount(), 1);
    }
    {
        SCOPED_TRACE("the lifetime token of a scene object");
        CDataTweener tweener;
        auto object = std::make_unique<EAniObject>();
        object->SetPosition(0.0f, 0.0f);
        // The tweener writes straight into the object's position and alpha through these pointers,
        // so both tweens carry the object's token as their guard.
        tweener.AddPointTween(object->GetPositionPtr(), {100.0f, 100.0f}, 100, 0, object->GetLifetimeToken());
        tweener.AddByteTween(object->GetAlphaPtr(), 0, 100, 0, object->GetLifetimeToken());
        tweener.Start();
        tweener.Update(0);
        tweener.Update(50);
        EXPECT_FLOAT_EQ(object->GetPosition().x, 50.0f);
        EXPECT_EQ(object->GetAlpha(), 127);
        object.reset();
        tweener.Update(60); // must not touch the freed object
        EXPECT_EQ(tweener.GetTweenCount(), 0);
    }
}

} // namespace
