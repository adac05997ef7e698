// The temple's small animation tools: fade cycles, the move cascade and the two tween shapes.
#include "engine/scene/AniObject.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

#include <cmath>

namespace templetest {
namespace {

struct ToolFields : TestTemple {
    static constexpr auto kMoveStepIndex = &ToolFields::m_moveStepIndex;
    static constexpr auto kMoveSteps = &ToolFields::m_moveSteps;
    static constexpr auto kFadeCycles = &ToolFields::m_fadeCycles;
};

class TempleToolsTest : public TempleLevelTest {
protected:
    EAniObject* Ani(const char16_t* id) {
        return Temple().GetAniObject(Temple().GetContactObjectAniId(id, Temple().GetRootScreen()));
    }
};

TEST_F(TempleToolsTest, AFadeCycleBreathesThroughItsAlphasForEver) {
    ASSERT_TRUE(Build(0, true));
    EAniObject* lamp = Ani(u"cobj_00__1");
    ASSERT_NE(lamp, nullptr);
    lamp->SetAlpha(0);
    Temple().AddFadeCycle(u"cobj_00__1", {128, 255});
    Temple().AddFadeCycle(u"no_such_object", {10, 20, 30});
    // The alpha each fade came to rest at, and when.
    std::vector<int> reached;
    std::vector<std::uint32_t> times;
    for (std::uint32_t now = 1000; now <= 3400; now += 20) {
        Temple().UpdateFadeCycles(now);
        lamp->Update(now);
        if (!lamp->IsFading() && (reached.empty() || reached.back() != lamp->GetAlpha())) {
            reached.push_back(lamp->GetAlpha());
            times.push_back(now);
        }
    }
    // First to the second alpha, then the first, and so on, each fade 500 ms.
    EXPECT_EQ(reached, (std::vector<int>{255, 128, 255, 128}));
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(static_cast<double>(times[i] - times[i - 1]), 520.0, 40.0) << i;
    // The missing object changes nothing but still steps through its list.
    const auto& cycles = Temple().*ToolFields::kFadeCycles;
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[1].object, -1);

    Temple().ClearFadeCycles();
    EXPECT_TRUE(cycles.empty());
    const int held = lamp->GetAlpha();
    for (std::uint32_t now = 3300; now <= 4500; now += 20) {
        Temple().UpdateFadeCycles(now);
        lamp->Update(now);
    }
    // The running fade ends; no new one starts.
    EXPECT_FALSE(lamp->IsFading());
    EXPECT_TRUE(lamp->GetAlpha() == 255 || lamp->GetAlpha() == 128) << held;
}

TEST_F(TempleToolsTest, TheMoveCascadeStartsEachStepAfterItsSpacing) {
    ASSERT_TRUE(Build(0, true));
    TestTemple& t = Temple();
    EAniObject* first = Ani(u"cobj_00__1");
    EAniObject* second = Ani(u"cobj_01__1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->SetPosition(100.7f, 200.9f);
    t.AddMoveStep(u"cobj_00__1", PointF{10.0f, -20.0f}, 300, 100);
    t.AddMoveStep(u"no_such_object", PointF{5.0f, 5.0f}, 300, 0);
    t.AddMoveStep(u"cobj_01__1", PointF{0.0f, 50.0f}, 300, 200);
    const PointF secondFrom = second->GetPosition();
    EXPECT_FALSE(t.IsMoveSequenceRunning());
    t.StartMoveSequence();
    const int& index = t.*ToolFields::kMoveStepIndex;
    const struct {
        std::uint32_t now;
        int indexAfter;
    } frames[] = {
        {1000, 0},            // the first step starts
        {1100, 0},            // exactly its spacing: not yet
        {1101, 1}, {1102, 1}, // the missing object's step starts, moving nothing
        {1102, 1}, {1103, 2}, // spacing 0: the next frame after it goes on
        {1104, 2}, {1304, 2}, {1305, -1},
    };
    for (const auto& frame : frames) {
        t.UpdateMoveSequence(frame.now);
        EXPECT_EQ(index, frame.indexAfter) << frame.now;
    }
    EXPECT_FALSE(t.IsMoveSequenceRunning());
    const auto& steps = t.*ToolFields::kMoveSteps;
    EXPECT_EQ(steps[0].start, 1000);
    EXPECT_EQ(steps[1].start, 1102);
    EXPECT_EQ(steps[2].start, 1104);
    for (std::uint32_t now = 1000; now <= 2000; now += 20) {
        first->Update(now);
        second->Update(now);
    }
    // Truncated target from the position at the step's start.
    EXPECT_EQ(first->GetPosition().x, 110.0f);
    EXPECT_EQ(first->GetPosition().y, 180.0f);
    EXPECT_EQ(second->GetPosition().x, std::trunc(secondFrom.x));
    EXPECT_EQ(second->GetPosition().y, std::trunc(secondFrom.y + 50.0f));

    // Cleared while idle: new steps wait for a start.
    t.ClearMoveSequence();
    t.AddMoveStep(u"cobj_00__1", PointF{1.0f, 1.0f}, 10, 10);
    t.UpdateMoveSequence(3000);
    EXPECT_EQ(steps[0].start, -1);
    // A start with no steps behind the index finishes at once.
    t.ClearMoveSequence();
    t.StartMoveSequence();
    t.UpdateMoveSequence(3100);
    EXPECT_FALSE(t.IsMoveSequenceRunning());
}

TEST_F(TempleToolsTest, TheFlashAndTheLatchFollowTheirTables) {
    ASSERT_TRUE(Build(0, true));
    TestTemple& t = Temple();
    EAniObject* sheet0 = t.GetAniObject(t.GetElectricToSheet()[0]);
    EAniObject* sheet1 = t.GetAniObject(t.GetElectricToSheet()[1]);
    ASSERT_NE(sheet0, nullptr);
    ASSERT_NE(sheet1, nullptr);
    sheet0->SetAlpha(90);
    t.StartTweenEffect(0);
    EXPECT_EQ(sheet0->GetAlpha(), 0);
    const struct {
        int at;
        int alpha0;
        int alpha1;
    } flash[] = {{0, 0, 0},       {100, 127, 0},  {200, 255, 127}, {300, 255, 255},
                 {600, 127, 255}, {700, 63, 127}, {800, 0, 63},    {1000, 0, 0}};
    for (const auto& row : flash) {
        t.UpdateTweenEffect(static_cast<std::uint32_t>(5000 + row.at));
        EXPECT_NEAR(sheet0->GetAlpha(), row.alpha0, 2) << row.at;
        EXPECT_NEAR(sheet1->GetAlpha(), row.alpha1, 2) << row.at;
    }

    // The latch: alpha from where it is, then the moves each a second after the other.
    EAniObject* latch = Ani(u"cobj_46__2");
    EAniObject* left = Ani(u"cobj_45__2");
    EAniObject* right = Ani(u"cobj_47__2");
    EAniObject* gate = Ani(u"cobj_35__2");
    ASSERT_TRUE(latch && left && right && gate);
    latch->SetAlpha(55);
    const PointF latchFrom = latch->GetPosition();
    const PointF leftFrom = left->GetPosition();
    const PointF rightFrom = right->GetPosition();
    const PointF gateFrom = gate->GetPosition();
    t.StartTweenEffect(0);
    t.UpdateTweenEffect(7000);
    t.UpdateTweenEffect(7100);
    t.StartTweenEffect(2);
    // The flash is dropped where it stood.
    const int flashLeft = sheet0->GetAlpha();
    // The latch's light comes up evenly over a second, from where it was.
    const struct {
        int at;
        int alpha;
        int tolerance;
    } latchLight[] = {{0, 55, 0}, {250, 105, 2}, {500, 155, 2}, {750, 205, 2}, {1000, 255, 0}};
    for (const auto& row : latchLight) {
        t.UpdateTweenEffect(static_cast<std::uint32_t>(8000 + row.at));
        EXPECT_NEAR(latch->GetAlpha(), row.alpha, row.tolerance) << row.at;
    }
    EXPECT_EQ(left->GetPosition().x, leftFrom.x);
    t.UpdateTweenEffect(10000);
    EXPECT_NEAR(left->GetPosition().x, leftFrom.x + 19.0f, 0.01f);
    EXPECT_NEAR(right->GetPosition().x, rightFrom.x - 16.0f, 0.01f);
    EXPECT_EQ(latch->GetPosition().x, latchFrom.x);
    t.UpdateTweenEffect(11000);
    EXPECT_NEAR(latch->GetPosition().x, latchFrom.x - 11.0f, 0.01f);
    EXPECT_NEAR(latch->GetPosition().y, latchFrom.y + 9.0f, 0.01f);
    EXPECT_EQ(gate->GetPosition().y, gateFrom.y);
    t.UpdateTweenEffect(12000);
    EXPECT_NEAR(gate->GetPosition().y, gateFrom.y + 112.0f, 0.01f);
    EXPECT_EQ(sheet0->GetAlpha(), flashLeft);
}

} // namespace
} // namespace templetest
