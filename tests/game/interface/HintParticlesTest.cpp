// The hint emitter's command queue on a hand-driven clock: moves, orbits, rectangle paths.
#include "game/interface/HintParticles.h"

#include "engine/data/Random.h"
#include "tests/game/interface/PanelTestEnv.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

using paneltest::PanelTest;

class HintParticlesTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on an emitter
        // that did not load.
        ASSERT_TRUE(m_emitter.Load(u"particles/hint.xml"));
        m_emitter.SetRate(1000);
        m_emitter.SetSpeedRange(0, 1);
    }

    void ExpectAt(float x, float y, const char* when) {
        EXPECT_NEAR(m_emitter.GetPosition().x, x, 1e-3f) << when;
        EXPECT_NEAR(m_emitter.GetPosition().y, y, 1e-3f) << when;
    }

    EHintParticles m_emitter;
};

TEST_F(HintParticlesTest, StartNeedsACommand) {
    EXPECT_FALSE(m_emitter.StartAt({10.0f, 10.0f}));
    EXPECT_EQ(m_emitter.GetCurrentCommand(), -1);
    EXPECT_FALSE(m_emitter.IsRunning());
    // A result of 0 does not prove that a command was queued: null parameters give 0 and leave the
    // queue empty, while the first queued move also gets 0, as its index.
    EXPECT_EQ(m_emitter.AddCommand(0, nullptr), 0);
    EXPECT_TRUE(m_emitter.GetCommands().empty());
}

// A command ends at the first update where more than its duration has passed, and the next one
// takes its start time from the update after that. The second move therefore counts from 1020: at
// 1520 it is 500 ms in, at y 200, and at 2030 it is 1010 ms in and over.
TEST_F(HintParticlesTest, MovesRunOneAfterTheOther) {
    EXPECT_EQ(m_emitter.AddMoveTo(300.0f, 100.0f, 1000), 0);
    EXPECT_EQ(m_emitter.AddMoveTo(300.0f, 300.0f, 1000), 1);
    ASSERT_TRUE(m_emitter.StartAt({100.0f, 100.0f}));
    EXPECT_TRUE(m_emitter.IsRunning());
    EXPECT_EQ(m_emitter.GetCurrentCommand(), 0);
    const struct {
        std::uint32_t at;
        float x;
        float y;
        int current;
    } steps[] = {
        {0, 100.0f, 100.0f, 0},                                // the move begins: no motion yet
        {500, 200.0f, 100.0f, 0},                              // half-way
        {1000, 300.0f, 100.0f, 0},                             // at the target, not yet over
        {1010, 300.0f, 100.0f, 1},                             // over: the next move takes over
        {1020, 300.0f, 100.0f, 1},                             // and begins
        {1520, 300.0f, 200.0f, 1}, {2030, 300.0f, 300.0f, -1}, // the last one ended: emission stops
    };
    for (const auto& s : steps) {
        // StartAt gets no time, so the first update, at 1000, sets the zero point of the first
        // move.
        m_emitter.Update(1000 + s.at);
        ExpectAt(s.x, s.y, std::to_string(s.at).c_str());
        EXPECT_EQ(m_emitter.GetCurrentCommand(), s.current) << s.at;
    }
    EXPECT_FALSE(m_emitter.IsRunning());
    // The particles already out finish their lives.
    EXPECT_GT(m_emitter.GetLiveCount(), 0);
    for (std::uint32_t t = 3100; t <= 6000; t += 100)
        m_emitter.Update(t);
    EXPECT_EQ(m_emitter.GetLiveCount(), 0);
    // Running to the end does not use up the queue: both moves are still in it.
    EXPECT_EQ(m_emitter.GetCommands().size(), 2u);
}

TEST_F(HintParticlesTest, EndlessOrbitTurnsARingOfThreePointsARadianASecond) {
    const PointF centre{500.0f, 400.0f};
    // The -1 is the duration and means without end, 3 is the number of points on the ring and 0.5
    // the starting angle in radians.
    m_emitter.AddOrbit(centre.x, centre.y, -1, 3, 0.5f);
    ASSERT_TRUE(m_emitter.StartAt({centre.x + 35.0f, centre.y}));
    m_emitter.Update(1000);
    for (std::uint32_t t = 1020; t <= 11000; t += 20) {
        m_emitter.Update(t);
        // The ring ends each update on its third point.
        const float angle = 2.0f * 2.0943951f + 0.5f + static_cast<float>(t - 1000) / 1000.0f;
        // Three points lie a third of a turn, 2.0943951 radians, apart, so the third is two steps
        // past the first. At t 2000 the angle is 4.189 + 0.5 + 1.0, about 5.689 radians.
        ExpectAt(centre.x + 35.0f * std::cos(angle), centre.y + 35.0f * std::sin(angle), std::to_string(t).c_str());
    }
    EXPECT_EQ(m_emitter.GetCurrentCommand(), 0);
    ASSERT_GT(m_emitter.GetLiveCount(), 0);
    // The start point lies 35 from the centre too, so a particle born there before the ring turns
    // would also pass.
    for (int i = 0; i < m_emitter.GetLiveCount(); ++i) {
        const PointF p = m_emitter.GetLiveParticle(i).birthPoint;
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 35.0f, 1e-2f);
    }

    // Stopping from outside keeps the queue; the emitter can start again.
    m_emitter.Stop(true);
    EXPECT_EQ(m_emitter.GetCurrentCommand(), -1);
    // Stop(true) removes the live particles at once, whereas a queue that runs out lets them
    // finish.
    EXPECT_EQ(m_emitter.GetLiveCount(), 0);
    EXPECT_TRUE(m_emitter.StartAt(centre));
    EXPECT_EQ(m_emitter.GetCurrentCommand(), 0);
}

// Each update picks one of the queued rectangles, weighted by area, and then a point inside it.
// With width 10 the areas are 1000 and 3000, so about 1000 of the 4000 positions should fall in
// the small one and 3000 in the large one, a ratio of 3.
TEST_F(HintParticlesTest, RectanglesAreChosenInProportionToTheirArea) {
    // Also when the areas add up to more than one draw of the generator reaches.
    for (const int width : {10, 100}) {
        // A new emitter for each width, since rectangles left in the queue would take part in the
        // choice.
        EHintParticles emitter;
        ASSERT_TRUE(emitter.Load(u"particles/hint.xml"));
        emitter.AddRectPath(0, 0, width, 100, -1);
        // Starting at x 1000 keeps the two rectangles apart, so x alone tells which one was
        // chosen.
        emitter.AddRectPath(1000, 0, 3 * width, 100, -1);
        ASSERT_TRUE(emitter.StartAt({0.0f, 0.0f}));
        // A fixed seed makes the draws repeatable, so the ratio below cannot fail by chance from
        // run to run.
        SeedRandom(3);
        // This update only begins the command, so positions are counted from 1010 on.
        emitter.Update(1000);
        int small = 0;
        int large = 0;
        for (std::uint32_t t = 1010; t < 1010 + 40000; t += 10) {
            emitter.Update(t);
            const PointF p = emitter.GetPosition();
            ASSERT_GE(p.y, 0.0f);
            ASSERT_LT(p.y, 100.0f);
            if (p.x < static_cast<float>(width))
                ++small;
            else if (p.x >= 1000.0f && p.x < static_cast<float>(1000 + 3 * width))
                ++large;
            else
                FAIL() << p.x;
        }
        // Endless: still the first command.
        EXPECT_EQ(emitter.GetCurrentCommand(), 0);
        EXPECT_EQ(small + large, 4000);
        EXPECT_NEAR(static_cast<double>(large) / small, 3.0, 0.3) << width;
    }
}

TEST_F(HintParticlesTest, RectangleWithoutAreaLeavesTheEmitterInPlace) {
    m_emitter.AddRectPath(50, 50, 0, 100, 300);
    ASSERT_TRUE(m_emitter.StartAt({7.0f, 8.0f}));
    for (std::uint32_t t = 1000; t <= 1300; t += 10) {
        m_emitter.Update(t);
        ExpectAt(7.0f, 8.0f, "no area");
    }
    // The command still takes its time without an area to choose from: 300 ms at 1300 is not yet
    // over, 310 ms is.
    m_emitter.Update(1310);
    EXPECT_EQ(m_emitter.GetCurrentCommand(), -1);
}

TEST_F(HintParticlesTest, RectanglePathReadsOnlyItsRectangle) {
    // Words past the duration are not the rectangle's: nothing of them is taken over.
    const std::array<float, HintParticleCommand::kParamCount> words{10, 20, 30, 40, 500, 777, 888, 999};
    // The words are x, y, width, height and duration, so positions must lie in 10 to 40 across and
    // 20 to 60 down, upper edges excluded.
    m_emitter.AddCommand(EHintParticles::kRectPath, &words);
    m_emitter.AddOrbit(200.0f, 200.0f, 1000, 2, 0.0f);
    ASSERT_TRUE(m_emitter.StartAt({0.0f, 0.0f}));
    for (std::uint32_t t = 1000; t <= 1500; t += 10) {
        m_emitter.Update(t);
        // The first update has not moved the emitter yet; it is still at its start, outside the
        // rectangle.
        if (t == 1000)
            continue;
        const PointF p = m_emitter.GetPosition();
        EXPECT_GE(p.x, 10.0f);
        EXPECT_LT(p.x, 40.0f);
        EXPECT_GE(p.y, 20.0f);
        EXPECT_LT(p.y, 60.0f);
    }
    m_emitter.Update(1510);
    EXPECT_EQ(m_emitter.GetCurrentCommand(), 1);
    // The orbit circles the rectangle's corner with its own two points.
    m_emitter.Update(1520);
    m_emitter.Update(1770);
    // The second of two points sits half a turn, pi, past the first. The orbit began at 1520, so
    // at 1770 it is 250 ms in and has turned 1.25 radians.
    const float angle = std::numbers::pi_v<float> + 0.25f * 5.0f;
    ExpectAt(10.0f + 35.0f * std::cos(angle), 20.0f + 35.0f * std::sin(angle), "orbit");
}

// A zero duration does not wait for time to pass: the update after the one that begins the command
// ends it, with a move already on its target. The orbit likewise begins at 1010 and ends at 1020.
TEST_F(HintParticlesTest, CommandOfNoLengthEndsAtItsFirstTimedUpdate) {
    m_emitter.AddMoveTo(300.0f, 100.0f, 0);
    m_emitter.AddOrbit(50.0f, 50.0f, 0, 3, 0.0f);
    ASSERT_TRUE(m_emitter.StartAt({100.0f, 100.0f}));
    m_emitter.Update(1000);
    // Same time again: no time has passed, and still it ends.
    m_emitter.Update(1000);
    ExpectAt(300.0f, 100.0f, "move");
    EXPECT_EQ(m_emitter.GetCurrentCommand(), 1);
    m_emitter.Update(1010);
    m_emitter.Update(1020);
    EXPECT_EQ(m_emitter.GetCurrentCommand(), -1);
    // Progress taken as elapsed time over a duration of zero would give a position that is not
    // finite.
    EXPECT_TRUE(std::isfinite(m_emitter.GetPosition().x));
    EXPECT_TRUE(std::isfinite(m_emitter.GetPosition().y));
    EXPECT_FALSE(m_emitter.IsRunning());
}

} // namespace
