// The hut's ring lock on the real game: its start, drops, the wrong drop's way home, the arrow's
// turns, the finale's timing, the rotation cue and the win.
#include "engine/graphics/RenderWindow.h"
#include "platform/Graphics.h"
#include "tests/game/levels/level07/HutTestEnv.h"

#include <cmath>
#include <set>

namespace level07test {
namespace {

using namespace level07;

class HutRingLockTest : public HutTest {
protected:
    void Draw() {
        platform::gfx::Renderer* renderer =
            m_host.Game().GetRenderWindow() ? m_host.Game().GetRenderWindow()->GetRenderer() : nullptr;
        ASSERT_NE(renderer, nullptr);
        SpriteHolder holder;
        holder.renderer = renderer;
        Lock().Render(holder);
    }
    // The colour the ring's icons were last drawn with: that of place 7.
    std::uint32_t LastIconColour(int ring) {
        return m_level->GetAniObject(Lock().rings[static_cast<std::size_t>(ring)].icons)->GetColor();
    }
};

TEST_F(HutRingLockTest, StartValue666OpensTheLockWithoutWarnings) {
    // Rings start on whole places, each different from the one drawn before it (the target for
    // the first), whatever the draws.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        m_level.reset();
        SeedRandom(seed);
        ASSERT_TRUE(Build(false, CLevel07_Hizhina::kStartRingLock));
        int previous = Lock().targetIcon;
        for (const HutRing& ring : Lock().rings) {
            EXPECT_NE(ring.homeIndex, previous);
            EXPECT_FLOAT_EQ(ring.homeAngle, static_cast<float>(ring.homeIndex) * kPi / 4.0f);
            EXPECT_EQ(PlaceUnderArrow(ring.angle, Lock().arrowAngle), -1);
            previous = ring.homeIndex;
        }
    }
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRingLock);
    EXPECT_EQ(Lock().state, HutRingLock::kOpening);
    Pass();
    EXPECT_EQ(Lock().state, HutRingLock::kSluiceOpening);
    EXPECT_TRUE(PassUntil([&] { return Lock().state == HutRingLock::kReady; }));
}

TEST_F(HutRingLockTest, DropsWithoutATurnOrAfterAWholeTurnFreeTheRing) {
    EnterReadyLock();
    const float before = Lock().rings[1].angle;
    Grab(1, 0.5f);
    ASSERT_EQ(Lock().draggedRing, 1);
    EXPECT_EQ(Lock().rings[1].state, HutRing::kDragged);
    EXPECT_EQ(Release(1, 0.5f), 0);
    EXPECT_EQ(Lock().draggedRing, -1);
    EXPECT_EQ(Lock().rings[1].state, HutRing::kFree);
    EXPECT_EQ(Lock().state, HutRingLock::kReady);
    EXPECT_NEAR(Lock().rings[1].angle, before, 0.01f);

    // A whole turn: the pointer goes round and comes back to the same place.
    Grab(2, 0.5f);
    MoveTo(2, 2.0f);
    MoveTo(2, -2.5f);
    MoveTo(2, -0.5f);
    Lock().rings[2].grabAngle -= kTwoPi;
    EXPECT_EQ(Release(2, 0.5f), 0);
    EXPECT_EQ(Lock().rings[2].state, HutRing::kFree);
    EXPECT_EQ(Lock().state, HutRingLock::kReady);
}

TEST_F(HutRingLockTest, ACorrectDropLocksTheRingAndTurnsTheArrowTwoToFiveEighths) {
    EnterReadyLock();
    const int target = Lock().targetIcon;
    const float arrow = Lock().arrowAngle;
    Services().Clear();
    EXPECT_EQ(TurnRing(0), -1);
    EXPECT_EQ(Lock().rings[0].state, HutRing::kLocked);
    EXPECT_EQ(Lock().rings[0].lockedIcon, target);
    EXPECT_EQ(Lock().targetIcon, target);
    EXPECT_EQ(Lock().state, HutRingLock::kArrowTurning);
    EXPECT_EQ(Lock().sparkleRadius, 148);
    EXPECT_TRUE(Played(kCueRingRight));
    EXPECT_TRUE(Played(kCueArrowTurns));
    const float eighths = (Lock().arrowTo - Lock().arrowFrom) / (kPi / 4.0f);
    EXPECT_NEAR(eighths, std::round(eighths), 1e-4f);
    EXPECT_GE(eighths, 1.999f);
    EXPECT_LE(eighths, 5.001f);
    EXPECT_FLOAT_EQ(Lock().arrowFrom, arrow);
    // A locked ring's icons other than the target are drawn dimmed; a free ring's are not.
    Draw();
    EXPECT_EQ(LastIconColour(0), target == 7 ? 0xFFFFFFFFu : 0xFF777777u);
    EXPECT_EQ(LastIconColour(1), 0xFFFFFFFFu);
    // The arrow turns over one second, then the lock waits again: the frame a whole second
    // after the turn's first frame ends it.
    const std::uint32_t turnStart = m_now;
    Pass();
    while (m_now < turnStart + 1000)
        Pass();
    EXPECT_EQ(Lock().state, HutRingLock::kArrowTurning);
    Pass();
    EXPECT_EQ(Lock().state, HutRingLock::kReady);
    EXPECT_EQ(Lock().turnsDone, 1);
    EXPECT_NEAR(Lock().arrowAngle, WrapAngle(Lock().arrowTo), 1e-4f);
}

TEST_F(HutRingLockTest, TheArrowTurnTakesEveryValueFromTwoToFiveEighths) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 40 && seen.size() < 4; ++seed) {
        m_level.reset();
        EnterReadyLock();
        // Every press of a level seeds the generator with its point: the seed that picks the
        // arrow's turn comes between the grab and the drop.
        const float turn = WrapAngle(RightAngle() - Lock().rings[1].angle);
        const float top = -kPi / 2.0f;
        Grab(1, top - turn / 2.0f);
        SeedRandom(seed);
        MoveTo(1, top);
        Release(1, top + turn / 2.0f);
        seen.insert(static_cast<int>(std::lround((Lock().arrowTo - Lock().arrowFrom) / (kPi / 4.0f))));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(HutRingLockTest, AWrongDropTurnsEveryHeldRingHomeInOneSecondAndMovesTheTarget) {
    EnterReadyLock();
    ASSERT_EQ(TurnRing(0), -1);
    ASSERT_TRUE(WaitReady());
    const int target = Lock().targetIcon;
    Services().Clear();
    EXPECT_EQ(TurnRing(1, 0.25f), -1);
    EXPECT_EQ(Lock().state, HutRingLock::kWrongDrop);
    EXPECT_EQ(Lock().rings[1].state, HutRing::kTurningHome);
    EXPECT_TRUE(Played(kCueSluice));
    const int avoided = Lock().avoidedIndex;
    for (const HutRing& ring : Lock().rings)
        EXPECT_NE(ring.homeIndex, avoided);
    // The sluice closes, the target moves on, the locked ring too turns home.
    ASSERT_TRUE(PassUntil([&] { return Lock().state == HutRingLock::kTurningHome; }));
    const int moved = (Lock().targetIcon - target + 8) % 8;
    EXPECT_GE(moved, 2);
    EXPECT_LE(moved, 6); // 2 to 5 places, one more when that hit the avoided index
    EXPECT_NE(Lock().targetIcon, avoided);
    EXPECT_EQ(Lock().rings[0].state, HutRing::kTurningHome);
    EXPECT_EQ(Lock().rings[0].lockedIcon, -1);
    EXPECT_EQ(Lock().rings[2].state, HutRing::kFree);
    Pass(); // the turn's first frame takes its start
    const float from = Lock().rings[0].fromAngle;
    const float home = Lock().rings[0].homeAngle;
    PassFor(500);
    EXPECT_NEAR(Lock().rings[0].angle, WrapAngle(from + (home - from) * 0.5f), 0.03f);
    PassFor(500);
    Pass();
    EXPECT_EQ(Lock().state, HutRingLock::kReady);
    EXPECT_EQ(Lock().turnsDone, 0);
    for (const HutRing& ring : Lock().rings) {
        EXPECT_EQ(ring.state, HutRing::kFree);
        EXPECT_NEAR(ring.angle, WrapAngle(ring.homeAngle), 1e-4f);
    }
}

// Two wrong drops a seed: each draws an avoided index off every ring's home and off the one
// before, and the target never lands on it. The target moves on 2 to 5 places, one more when
// that would be the avoided index.
TEST_F(HutRingLockTest, TheTargetMovesTwoToFivePlacesAndNeverLandsOnTheAvoidedIndex) {
    std::set<int> steps;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        m_level.reset();
        EnterReadyLock();
        int previousAvoided = Lock().avoidedIndex;
        for (int drop = 0; drop < 2; ++drop) {
            const int target = Lock().targetIcon;
            // The drop's draws come from the seed, whatever the frames before it drew.
            SeedRandom(seed * 7919u + static_cast<std::uint32_t>(drop));
            TurnRing(2, 0.25f);
            const int avoided = Lock().avoidedIndex;
            EXPECT_NE(avoided, previousAvoided) << seed;
            for (const HutRing& ring : Lock().rings)
                EXPECT_NE(ring.homeIndex, avoided) << seed;
            ASSERT_TRUE(PassUntil([&] { return Lock().state == HutRingLock::kTurningHome; }));
            EXPECT_NE(Lock().targetIcon, avoided) << seed;
            const int moved = (Lock().targetIcon - target + 8) % 8;
            EXPECT_TRUE(moved >= 2 && moved <= 6) << seed;
            // Just past the avoided index it may have been moved one place more: only the other
            // targets tell the draw for certain.
            if ((target + moved - 1) % 8 != avoided)
                steps.insert(moved);
            ASSERT_TRUE(WaitReady());
            previousAvoided = avoided;
        }
    }
    EXPECT_EQ(steps, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(HutRingLockTest, TheThirdRingUnlocksWithTheCueAfter300MsAndWinsAfter1500) {
    EnterReadyLock();
    for (int ring = 0; ring < 2; ++ring) {
        ASSERT_EQ(TurnRing(ring), -1);
        ASSERT_EQ(Lock().rings[static_cast<std::size_t>(ring)].state, HutRing::kLocked) << ring;
        ASSERT_TRUE(WaitReady());
    }
    Services().Clear();
    ASSERT_EQ(TurnRing(2), -1);
    EXPECT_TRUE(Lock().solved);
    EXPECT_FALSE(Played(kCueArrowTurns));
    Pass(); // 6 with solved: the finale begins
    ASSERT_EQ(Lock().state, HutRingLock::kUnlocking);
    const std::uint32_t unlockStart = m_now;
    Pass(); // the first frame of 7 takes its time and asks for the cue 300 ms later
    ASSERT_EQ(CueTimes(kCueUnlocked), std::vector<std::uint32_t>{unlockStart + 300});
    while (m_now <= unlockStart + 1500)
        Pass();
    EXPECT_EQ(Lock().state, HutRingLock::kUnlocking);
    Pass();
    EXPECT_EQ(Lock().state, HutRingLock::kDone);
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRoom);
    EXPECT_EQ(Event(u"minigame_complete"), 1);
    EXPECT_EQ(Event(u"safe_minigame_started"), 0);
}

TEST_F(HutRingLockTest, TheRotationCueStops100MsAfterThePointerStops) {
    EnterReadyLock();
    Grab(1, 0.5f);
    MoveTo(1, 0.6f);
    ASSERT_TRUE(Played(kCueRingsTurn));
    ASSERT_TRUE(Lock().rotationSoundOn);
    Pass(); // takes the time of the last move
    const std::uint32_t still = m_now - 20;
    while (m_now <= still + 100)
        Pass();
    EXPECT_TRUE(Lock().rotationSoundOn);
    EXPECT_FALSE(Stopped(kCueRingsTurn));
    Pass();
    EXPECT_FALSE(Lock().rotationSoundOn);
    EXPECT_TRUE(Stopped(kCueRingsTurn));
    // A move restarts it once.
    Services().Clear();
    MoveTo(1, 0.7f);
    MoveTo(1, 0.8f);
    EXPECT_EQ(CueTimes(kCueRingsTurn).size(), 1u);
}

TEST_F(HutRingLockTest, SkipRunsTheFinale) {
    EnterReadyLock();
    EXPECT_EQ(Level().SkipMinigame(0.0f), -1);
    EXPECT_TRUE(Lock().solved);
    EXPECT_EQ(Lock().state, HutRingLock::kArrowTurning);
    ASSERT_TRUE(PassUntil([&] { return Lock().state == HutRingLock::kDone; }, 2000));
    EXPECT_EQ(Event(u"minigame_complete"), 1);
}

TEST_F(HutRingLockTest, InputActsOnlyWhileTheLockWaits) {
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kStartRingLock));
    Pass();
    ASSERT_EQ(Lock().state, HutRingLock::kSluiceOpening);
    Grab(0, 0.5f);
    EXPECT_EQ(Lock().draggedRing, -1);
    // Outside every band nothing is grabbed either.
    ASSERT_TRUE(WaitReady());
    Level().CancelDialog();
    Level().OnLButtonDown2(505, 398, 1);
    EXPECT_EQ(Lock().draggedRing, -1);
}

} // namespace
} // namespace level07test
