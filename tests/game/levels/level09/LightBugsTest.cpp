// The light bugs: the swarm's flight against an independent model, the step's limits, windowed
// and full screen, the events, routes, and a bug without its glow.
#include "game/levels/level09/LightBugs.h"
#include "engine/core/Game.h"
#include "engine/data/Random.h"
#include "engine/graphics/RenderWindow.h"
#include "tests/game/levels/level09/MineTestEnv.h"
#include "tests/support/DemoGameTest.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace level09test {
namespace {

#include "tests/game/levels/level09/fixtures/SwarmReference.inc"

constexpr PointF kStart{300.0f, 150.0f};
constexpr PointF kLooseTarget{834.0f, 531.0f};
// Every seed tried settles well inside this many 20 ms frames (50 s of game time).
constexpr int kSettleBoundFrames = 2500;

// A swarm in a scene of its own, updated at a fixed interval from a start time.
struct Swarm {
    OwnerScene scene;
    CLightBugs bugs;
    EventRecorder events;
    std::uint32_t now = 1000;

    explicit Swarm(int count, PointF centre = kStart) {
        bugs.SetScene(&scene);
        bugs.Subscribe(CLightBugs::kEventSettled, &events);
        bugs.Subscribe(CLightBugs::kEventArrived, &events);
        EXPECT_TRUE(bugs.Load(count, centre));
    }
    // One update; the recorder notes the frame number as its time.
    void Frame(std::uint32_t interval, std::uint32_t frame) {
        events.now = frame;
        bugs.Update(now);
        now += interval;
    }
};

// The frame of the first settle event of a seven-bug loose move, or -1.
int SettleFrame(unsigned seed, int frames, std::uint32_t interval) {
    SeedRandom(seed);
    Swarm swarm(7);
    swarm.bugs.MoveSwarmTo(kLooseTarget, false);
    for (int frame = 0; frame < frames; ++frame) {
        swarm.Frame(interval, static_cast<std::uint32_t>(frame));
        if (swarm.events.Count(CLightBugs::kEventSettled) > 0)
            return static_cast<int>(swarm.events.events[0].second);
    }
    return -1;
}

void ExpectMatchesReference(const SwarmReference& reference) {
    SCOPED_TRACE(testing::Message() << "seed " << reference.seed
                                    << (reference.fullScreen ? " full screen" : " windowed")
                                    << (reference.exact ? " exact" : " loose"));
    SeedRandom(reference.seed);
    Swarm swarm(7);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(swarm.bugs.Bugs()[i].ax, reference.ax[i]) << i;
        EXPECT_EQ(swarm.bugs.Bugs()[i].ay, reference.ay[i]) << i;
    }
    swarm.bugs.MoveSwarmTo(kLooseTarget, reference.exact);
    std::size_t sample = 0;
    float worst = 0.0f;
    for (int frame = 0; frame < kSwarmReferenceFrames; ++frame) {
        swarm.Frame(static_cast<std::uint32_t>(reference.intervalMs), static_cast<std::uint32_t>(frame));
        if (sample < std::size(reference.samples) && reference.samples[sample].frame == frame) {
            const SwarmSample& s = reference.samples[sample];
            for (std::size_t i = 0; i < 7; ++i) {
                const LightBug& bug = swarm.bugs.Bugs()[i];
                EXPECT_NEAR(bug.x, s.x[i], 0.01f) << "frame " << frame << " bug " << i;
                EXPECT_NEAR(bug.y, s.y[i], 0.01f) << "frame " << frame << " bug " << i;
                worst = std::max({worst, std::fabs(bug.x - s.x[i]), std::fabs(bug.y - s.y[i])});
            }
            ++sample;
        }
    }
    EXPECT_EQ(sample, std::size(reference.samples));
    ASSERT_GE(swarm.events.events.size(), 1u);
    EXPECT_EQ(swarm.events.events[0].first, reference.exact ? CLightBugs::kEventArrived : CLightBugs::kEventSettled);
    EXPECT_EQ(static_cast<int>(swarm.events.events[0].second), reference.eventFrame);
    ::testing::Test::RecordProperty("worst_difference_px_seed_" + std::to_string(reference.seed) +
                                        (reference.exact ? "_exact" : "_loose"),
                                    std::to_string(worst));
}

class LightBugsTest : public MineHostTest {
protected:
    void SetUp() override {
        StartGame(false);
        ASSERT_FALSE(m_host.Game().GetRenderWindow()->IsFullScreen());
        ASSERT_FALSE(m_host.Game().IsPaused());
    }
};

class LightBugsFullScreenTest : public MineHostTest {
protected:
    void SetUp() override {
        StartGame(true);
        ASSERT_TRUE(m_host.Game().GetRenderWindow()->IsFullScreen());
    }
};

TEST_F(LightBugsTest, LooseAndExactMovesFollowTheIndependentModelWindowed) {
    for (const SwarmReference& reference : kSwarmReference) {
        if (!reference.fullScreen)
            ExpectMatchesReference(reference);
    }
}

TEST_F(LightBugsFullScreenTest, ALooseMoveFollowsTheIndependentModelFullScreen) {
    for (const SwarmReference& reference : kSwarmReference) {
        if (reference.fullScreen)
            ExpectMatchesReference(reference);
    }
}

TEST_F(LightBugsTest, SevenBugsSentLooselySettleForTenSeeds) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const int frame = SettleFrame(seed, kSettleBoundFrames, 20);
        EXPECT_NE(frame, -1) << "seed " << seed;
        RecordProperty("settle_frame_seed_" + std::to_string(seed), frame);
    }
}

TEST_F(LightBugsFullScreenTest, SevenBugsSentLooselySettleForTenSeeds) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const int frame = SettleFrame(seed, kSettleBoundFrames, 20);
        EXPECT_NE(frame, -1) << "seed " << seed;
        RecordProperty("settle_frame_seed_" + std::to_string(seed), frame);
    }
}

// The phase grows by the step: the time since the last update over 10000, that time held to
// 20 .. 500 ms windowed; full screen always 0.002.
struct StepCase {
    std::uint32_t interval;
    float windowed;
};
const StepCase kStepCases[] = {
    {1, 0.002f},    {19, 0.002f}, {20, 0.002f}, {21, 0.0021f}, {250, 0.025f},
    {499, 0.0499f}, {500, 0.05f}, {501, 0.05f}, {3000, 0.05f},
};

float PhaseStep(std::uint32_t interval) {
    Swarm swarm(1);
    swarm.bugs.MoveSwarmTo({900.0f, 700.0f}, true);
    swarm.Frame(interval, 0);
    const float first = swarm.bugs.Bugs()[0].phase;
    swarm.Frame(interval, 1);
    // The first update has no earlier one: its step is the shortest.
    EXPECT_NEAR(first, 0.002f, 1e-7f);
    return swarm.bugs.Bugs()[0].phase - first;
}

TEST_F(LightBugsTest, TheStepIsTheTimeSinceTheLastUpdateHeldBetween20And500Ms) {
    for (const StepCase& c : kStepCases)
        EXPECT_NEAR(PhaseStep(c.interval), c.windowed, 1e-6f) << c.interval << " ms";
}

TEST_F(LightBugsFullScreenTest, TheStepIsAlwaysTwoThousandthsFullScreen) {
    for (const StepCase& c : kStepCases)
        EXPECT_NEAR(PhaseStep(c.interval), 0.002f, 1e-6f) << c.interval << " ms";
}

TEST_F(LightBugsTest, NothingMovesWhileTheGameIsPaused) {
    Swarm swarm(3);
    swarm.bugs.MoveSwarmTo({900.0f, 700.0f}, true);
    swarm.Frame(20, 0);
    const std::vector<LightBug> before = swarm.bugs.Bugs();
    m_host.Game().Pause(false);
    ASSERT_TRUE(m_host.Game().IsPaused());
    for (std::uint32_t frame = 1; frame < 50; ++frame)
        swarm.Frame(20, frame);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(swarm.bugs.Bugs()[i].x, before[i].x);
        EXPECT_EQ(swarm.bugs.Bugs()[i].phase, before[i].phase);
    }
    EXPECT_EQ(swarm.bugs.Centre().x, kStart.x);
    m_host.Game().Resume(false);
}

TEST_F(LightBugsTest, ArrivalIsToldOnceAndEverySettleIsToldThenTheBugsFlyFree) {
    SeedRandom(5);
    Swarm swarm(7);
    swarm.bugs.MoveSwarmTo({400.0f, 200.0f}, true);
    std::uint32_t frame = 0;
    while (frame < 3000 && swarm.events.Count(CLightBugs::kEventArrived) == 0)
        swarm.Frame(20, frame++);
    ASSERT_EQ(swarm.events.Count(CLightBugs::kEventArrived), 1);
    // The centre move takes 5000 ms: nobody counts as near before it has ended.
    EXPECT_GT(swarm.events.events[0].second, 250u);
    for (const LightBug& bug : swarm.bugs.Bugs())
        EXPECT_TRUE(bug.arrived);

    // A second exact move arrives again, untold.
    swarm.bugs.MoveSwarmTo(kStart, true);
    for (std::uint32_t end = frame + 2000; frame < end; ++frame)
        swarm.Frame(20, frame);
    EXPECT_EQ(swarm.events.Count(CLightBugs::kEventArrived), 1);

    // Two loose moves settle twice; 2000 ms after each settle the bugs fly free.
    for (int move = 1; move <= 2; ++move) {
        swarm.bugs.MoveSwarmTo(kLooseTarget, false);
        while (frame < 30000 && swarm.events.Count(CLightBugs::kEventSettled) < move)
            swarm.Frame(20, frame++);
        ASSERT_EQ(swarm.events.Count(CLightBugs::kEventSettled), move);
        for (const LightBug& bug : swarm.bugs.Bugs()) {
            EXPECT_EQ(bug.mode, CLightBugs::kModeParked);
            EXPECT_LE(bug.facing, 1);
        }
        const std::uint32_t settled = frame - 1;
        // At 2000 ms they still rest; the first update past it frees them.
        while (frame <= settled + 100)
            swarm.Frame(20, frame++);
        EXPECT_EQ(swarm.bugs.Bugs()[0].mode, CLightBugs::kModeParked);
        swarm.Frame(20, frame++);
        for (const LightBug& bug : swarm.bugs.Bugs())
            EXPECT_EQ(bug.mode, CLightBugs::kModeFree);
    }
    EXPECT_EQ(swarm.events.Count(CLightBugs::kEventArrived), 1);
}

// A route's bug goes on once within 5 px of the point and the centre's move has ended; after a
// park point it rests for the wait of the point after it and then flies to the one after that,
// on every lap.
TEST_F(LightBugsTest, ARouteParksForTheFollowingWaitAndSkipsToTheOneAfterOnEveryLap) {
    SeedRandom(3);
    Swarm swarm(1);
    swarm.bugs.ClearWaypoints();
    EXPECT_EQ(swarm.bugs.AddWaypoint({320.0f, 160.0f}, CLightBugs::kWaypointFlyOn, 5000), 0);
    EXPECT_EQ(swarm.bugs.AddWaypoint({360.0f, 150.0f}, CLightBugs::kWaypointPark, 9000), 1);
    EXPECT_EQ(swarm.bugs.AddWaypoint({600.0f, 600.0f}, CLightBugs::kWaypointFlyOn, 1000), 2);
    swarm.bugs.StartRoute();
    EXPECT_EQ(swarm.bugs.CurrentWaypoint(), 0);
    EXPECT_EQ(swarm.bugs.Bugs()[0].homeX, 0.0f);

    struct Change {
        std::uint32_t time;
        int waypoint;
        float x;
        float y;
        int mode;
    };
    std::vector<Change> changes;
    std::uint32_t moveStart = swarm.now;
    int waypoint = 0;
    for (std::uint32_t frame = 0; frame < 20000 && changes.size() < 6; ++frame) {
        const std::uint32_t time = swarm.now;
        swarm.Frame(20, frame);
        if (swarm.bugs.CurrentWaypoint() == waypoint)
            continue;
        const LightBug& bug = swarm.bugs.Bugs()[0];
        changes.push_back({time, swarm.bugs.CurrentWaypoint(), bug.x, bug.y, bug.mode});
        const LightBugWaypoint& left = swarm.bugs.Waypoints()[static_cast<std::size_t>(waypoint)];
        if (left.kind == CLightBugs::kWaypointFlyOn && waypoint != 2) {
            // Reached: within 5 px, the 5000 ms move over.
            EXPECT_LT(std::fabs(bug.x - left.x), 5.0f);
            EXPECT_LT(std::fabs(bug.y - left.y), 5.0f);
            EXPECT_GT(time - moveStart, 5000u);
        }
        if (swarm.bugs.IsMoving())
            moveStart = time + 20;
        waypoint = swarm.bugs.CurrentWaypoint();
    }
    ASSERT_EQ(changes.size(), 6u);
    for (int lap = 0; lap < 2; ++lap) {
        const Change& toPark = changes[static_cast<std::size_t>(lap * 3)];
        const Change& parked = changes[static_cast<std::size_t>(lap * 3 + 1)];
        const Change& leave = changes[static_cast<std::size_t>(lap * 3 + 2)];
        SCOPED_TRACE(lap);
        EXPECT_EQ(toPark.waypoint, 1);
        EXPECT_EQ(parked.waypoint, 2);
        EXPECT_EQ(parked.mode, CLightBugs::kModeParked);
        // After the park the flight goes to waypoint 0, never to waypoint 2's point.
        EXPECT_EQ(leave.waypoint, 0);
        EXPECT_EQ(leave.mode, CLightBugs::kModeTravelExact);
        // The rest lasts waypoint 2's wait: its arrival is the update after the park, and the
        // first update more than 1000 ms later leaves.
        EXPECT_EQ(leave.time - parked.time, 1040u);
    }
}

TEST_F(LightBugsTest, EachBugIsDrawnWhereItIsOverItsGlow) {
    SeedRandom(2);
    Swarm swarm(2);
    swarm.Frame(20, 0);
    const LightBug& bug = swarm.bugs.Bugs()[1];
    const platform::gfx::PixelBuffer frame =
        testsupport::DrawFrame(m_host.Game().GetSprite(), [&](const SpriteHolder& holder) { swarm.bugs.Draw(holder); });
    // The last bug has full scale; facing left, its body's middle is at (14, 10) of its picture.
    const int x = static_cast<int>(std::lround(bug.x)) + 14;
    const int y = static_cast<int>(std::lround(bug.y)) + 10;
    EXPECT_EQ(frame.At(x, y) & 0xFFFFFFu, 0xF0D060u);
    // Both sprites were moved to the bug.
    const PointF sprite = swarm.scene.GetAniObject(bug.sprite)->GetPosition();
    EXPECT_FLOAT_EQ(sprite.x, bug.x);
    EXPECT_FLOAT_EQ(sprite.y, bug.y);
    // Without a scene nothing is loaded, moved or drawn.
    CLightBugs lost;
    EXPECT_FALSE(lost.Load(3, kStart));
    lost.Update(1000);
    EXPECT_TRUE(lost.Bugs().empty());
}

TEST_F(LightBugsTest, BugsGrowInStepsOfTheSwarmUpToFullScaleForTheLast) {
    const struct {
        int count;
        std::vector<float> scales;
    } cases[] = {
        {1, {1.0f}},
        {2, {0.7f, 1.0f}},
        {7, {0.4857143f, 0.5714286f, 0.6571429f, 0.7428571f, 0.8285714f, 0.9142857f, 1.0f}},
    };
    for (const auto& c : cases) {
        Swarm swarm(c.count);
        ASSERT_EQ(swarm.bugs.Bugs().size(), c.scales.size());
        for (std::size_t i = 0; i < c.scales.size(); ++i) {
            const PointF scale = swarm.scene.GetAniObject(swarm.bugs.Bugs()[i].sprite)->GetScale();
            EXPECT_NEAR(scale.x, c.scales[i], 1e-6f) << c.count << " bugs, bug " << i;
            EXPECT_NEAR(scale.y, c.scales[i], 1e-6f) << c.count << " bugs, bug " << i;
        }
    }
}

// A bug whose glow is gone still flies, from where it was last put, and counts for arrival.
TEST_F(LightBugsTest, ABugWithoutItsGlowIsSteeredAndCounted) {
    SeedRandom(11);
    Swarm swarm(2);
    swarm.scene.RemoveObject(swarm.bugs.Bugs()[1].glow, true);
    const float startX = swarm.bugs.Bugs()[1].x;
    swarm.bugs.MoveSwarmTo({500.0f, 300.0f}, true);
    std::uint32_t frame = 0;
    for (; frame < 100; ++frame)
        swarm.Frame(20, frame);
    EXPECT_GT(swarm.bugs.Bugs()[1].x, startX + 5.0f);
    while (frame < 5000 && swarm.events.Count(CLightBugs::kEventArrived) == 0)
        swarm.Frame(20, frame++);
    EXPECT_EQ(swarm.events.Count(CLightBugs::kEventArrived), 1);
    EXPECT_LT(std::fabs(swarm.bugs.Bugs()[1].x - 500.0f - swarm.bugs.Bugs()[1].homeX), 40.0f);
}

// The mine updates its scene's objects itself and through both swarms: three times a frame at
// the same time. Nothing may go faster for it.
TEST_F(LightBugsTest, ThreeObjectUpdatesAFrameAdvanceNothingTwice) {
    const SwarmReference& reference = kSwarmReference[0];
    ASSERT_FALSE(reference.fullScreen);
    SeedRandom(reference.seed);
    OwnerScene scene;
    CLightBugs seven;
    seven.SetScene(&scene);
    ASSERT_TRUE(seven.Load(7, kStart));
    seven.MoveSwarmTo(kLooseTarget, false);
    CLightBugs single;
    single.SetScene(&scene);
    ASSERT_TRUE(single.Load(1, kStart));
    const int mover = scene.AddAniObject(u"levels/level09_shaxta/bug/cobj_00.xml");
    ASSERT_NE(mover, -1);
    scene.AddToUpdateList(mover);
    scene.AddToUpdateList(seven.Bugs()[0].glow);
    scene.GetAniObject(mover)->MoveTo(1000.0f, 0.0f, 40000);
    const PointF moverStart = scene.GetAniObject(mover)->GetPosition();
    std::uint32_t now = 1000;
    for (int frame = 0; frame <= 1000; ++frame, now += 20) {
        scene.UpdateObjects(now);
        seven.Update(now);
        single.Update(now);
    }
    const SwarmSample& last = reference.samples[8];
    ASSERT_EQ(last.frame, 1000);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(seven.Bugs()[i].x, last.x[i], 0.01f) << i;
    // The owner's own object, 10 s into its 20 s move, is half-way.
    EXPECT_NEAR(scene.GetAniObject(mover)->GetPosition().x, moverStart.x + (1000.0f - moverStart.x) / 2.0f, 1.0f);
}

} // namespace
} // namespace level09test
