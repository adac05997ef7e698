// The mine's gear puzzle: taking, carrying and dropping gears, flying back, the target count,
// the solved event after the last burst, and the save on the level's queue.
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level09/MinigameShaxta.h"
#include "game/scene/GameScene.h"
#include "tests/game/levels/level09/MineTestEnv.h"
#include "tests/support/DemoGameTest.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace level09test {
namespace {

// The centre of a pin's drop area.
constexpr int kPinCentreX[] = {232, 532, 828};
constexpr int kPinCentreY = 390;

void ExpectAt(PointF actual, PointF expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

struct Move {
    int from;
    int to;
};

// The fewest moves that carry n gears, smallest on top, from one pin to another.
void StackMoves(int n, int from, int to, int via, std::vector<Move>& moves) {
    if (n == 0)
        return;
    StackMoves(n - 1, from, via, to, moves);
    moves.push_back({from, to});
    StackMoves(n - 1, via, to, from, moves);
}

constexpr char16_t kCueTake[] = u"берем шестеренку";
constexpr char16_t kCueRight[] = u"кладем шестеренку на штыри верно";
constexpr char16_t kCueWrong[] = u"неправильно положили шестеренку";

class GearPuzzleTest : public MineHostTest {
protected:
    void SetUp() override {
        StartGame(false);
        m_puzzle.Subscribe(CMinigameShaxta::kEventSolved, &m_events);
        ASSERT_TRUE(m_puzzle.Init());
        m_puzzle.OnMessage(CMinigameShaxta::kMessageReset, 0);
    }

    // The point in the middle of the gear's picture where it stands.
    static std::array<int, 2> GearPoint(const ShaxtaGear& gear) {
        const PointF place = kGearPlaces[gear.pin][gear.level];
        return {static_cast<int>(place.x) + 155, static_cast<int>(place.y) + 30};
    }
    // Click on the top gear of a pin, move to the other pin, click there; one frame after each.
    void Carry(int from, int to) {
        const int gear = m_puzzle.PinTop(from);
        ASSERT_NE(gear, -1) << "pin " << from << " is empty";
        const auto [x, y] = GearPoint(m_puzzle.Gear(gear));
        Press(x, y);
        ASSERT_EQ(m_puzzle.HeldGear(), gear);
        m_puzzle.OnMouseMove(kPinCentreX[to], kPinCentreY, 0);
        Frame();
        Press(kPinCentreX[to], kPinCentreY);
    }
    void Press(int x, int y) {
        m_puzzle.OnMouseMove(x, y, 0);
        m_puzzle.OnLButtonDown(x, y, 1);
        Frame();
    }
    void Frame() {
        m_events.now = m_now;
        m_puzzle.Update(m_now);
        m_now += 20;
    }
    // The cue the last drop or fly-back started: the one of the three that is playing.
    bool Playing(const char16_t* cue) {
        const int index = m_puzzle.Cues().FindCue(cue);
        return index != -1 && m_puzzle.Cues().Cue(index)->IsPlaying();
    }
    void StopCues() {
        for (const char16_t* cue : {kCueTake, kCueRight, kCueWrong})
            m_puzzle.Cues().Stop(cue);
    }
    // Exactly this one of the three cues plays.
    bool PlayingOnly(const char16_t* cue) {
        for (const char16_t* other : {kCueTake, kCueRight, kCueWrong}) {
            if (Playing(other) != (std::u16string_view(other) == cue))
                return false;
        }
        return true;
    }
    bool SparksRunning() {
        const ParticleSystem2d* sparks = m_puzzle.GetParticleSystem(m_puzzle.SparksHandle());
        return sparks && sparks->IsRunning();
    }
    std::vector<int> Pins() const {
        std::vector<int> pins;
        for (int i = 0; i < CMinigameShaxta::kGearCount; ++i)
            pins.push_back(m_puzzle.Gear(i).pin);
        return pins;
    }

    CMinigameShaxta m_puzzle;
    EventRecorder m_events;
    std::uint32_t m_now = 1000;
};

TEST_F(GearPuzzleTest, OnlyTheTopGearOfAPinCanBeTakenAndTheSmallerWinsWherePicturesOverlap) {
    // At the start all four stand on pin 0: only gear 3 is free; gear 0's own middle is covered.
    EXPECT_EQ(m_puzzle.HitTest(GearPoint(m_puzzle.Gear(3))[0], GearPoint(m_puzzle.Gear(3))[1]), 3);
    EXPECT_EQ(m_puzzle.HitTest(GearPoint(m_puzzle.Gear(0))[0], GearPoint(m_puzzle.Gear(0))[1]), -1);
    EXPECT_EQ(m_puzzle.HitTest(600, 100), -1);
    // Over a free gear the back picture lights and the cursor says "take"; off it, both go back.
    m_puzzle.OnMouseMove(GearPoint(m_puzzle.Gear(3))[0], GearPoint(m_puzzle.Gear(3))[1], 0);
    EXPECT_EQ(m_puzzle.HoverGear(), 3);
    EXPECT_EQ(m_puzzle.CursorKind(), CMinigameShaxta::kCursorTake);
    EXPECT_EQ(m_puzzle.GetAniObject(m_puzzle.Gear(3).back)->GetCurrentAnimation(), 1);
    m_puzzle.OnMouseMove(600, 100, 0);
    EXPECT_EQ(m_puzzle.HoverGear(), -1);
    EXPECT_EQ(m_puzzle.CursorKind(), CMinigameShaxta::kCursorNormal);
    EXPECT_EQ(m_puzzle.GetAniObject(m_puzzle.Gear(3).back)->GetCurrentAnimation(), 0);

    // With gear 3 on pin 1, gear 2 is pin 0's top, and the overlapping pictures of pin 0's
    // neighbours give the pin's own top gear.
    Carry(0, 1);
    const auto point2 = GearPoint(m_puzzle.Gear(2));
    EXPECT_EQ(m_puzzle.HitTest(point2[0], point2[1]), 2);
    EXPECT_EQ(m_puzzle.PinTop(0), 2);
    EXPECT_EQ(m_puzzle.PinTop(1), 3);
}

TEST_F(GearPuzzleTest, AGearWithoutItsPictureIsLookedForInTheFirstPinsArea) {
    m_puzzle.RemoveObject(m_puzzle.Gear(3).front, true);
    EXPECT_EQ(m_puzzle.HitTest(177, 257), 3);
    EXPECT_EQ(m_puzzle.HitTest(286, 520), 3);
    EXPECT_EQ(m_puzzle.HitTest(176, 300), -1);
    EXPECT_EQ(m_puzzle.HitTest(250, 256), -1);
    // Taken, it hangs by the fallback's halves: (-110 / 2, -264 / 2 + 20).
    Press(200, 300);
    ASSERT_EQ(m_puzzle.HeldGear(), 3);
    EXPECT_FLOAT_EQ(m_puzzle.Gear(3).dragX, -55.0f);
    EXPECT_FLOAT_EQ(m_puzzle.Gear(3).dragY, -112.0f);
}

TEST_F(GearPuzzleTest, ClickMoveClickCarriesAGearAndAReleaseAloneMovesNothing) {
    const auto [x, y] = GearPoint(m_puzzle.Gear(3));
    m_puzzle.OnMouseMove(x, y, 0);
    m_puzzle.OnLButtonDown(x, y, 1);
    EXPECT_TRUE(Playing(kCueTake));
    EXPECT_EQ(m_puzzle.HeldGear(), 3);
    EXPECT_EQ(m_puzzle.Gear(3).held, 1);
    EXPECT_EQ(m_puzzle.PinTop(0), 2);
    EXPECT_EQ(m_puzzle.HoverGear(), -1);
    EXPECT_EQ(m_puzzle.CursorKind(), CMinigameShaxta::kCursorNormal);
    // The gear hangs centred 20 pixels below the pointer: offset (-310 / 2, -60 / 2 + 20).
    EXPECT_FLOAT_EQ(m_puzzle.Gear(3).dragX, -155.0f);
    EXPECT_FLOAT_EQ(m_puzzle.Gear(3).dragY, -10.0f);
    const PointF taken = m_puzzle.GetAniObject(m_puzzle.Gear(3).front)->GetPosition();
    EXPECT_FLOAT_EQ(taken.x, static_cast<float>(x) - 155.0f);
    EXPECT_FLOAT_EQ(taken.y, static_cast<float>(y) - 10.0f);

    // A release where the drop would land changes nothing; moves carry both pictures.
    m_puzzle.OnLButtonUp(kPinCentreX[1], kPinCentreY, 0);
    EXPECT_EQ(m_puzzle.HeldGear(), 3);
    m_puzzle.OnMouseMove(500, 200, 0);
    EXPECT_FLOAT_EQ(m_puzzle.GetAniObject(m_puzzle.Gear(3).front)->GetPosition().x, 345.0f);
    EXPECT_FLOAT_EQ(m_puzzle.GetAniObject(m_puzzle.Gear(3).back)->GetPosition().y, 190.0f);
    m_puzzle.OnLButtonUp(500, 200, 0);
    EXPECT_EQ(m_puzzle.Gear(3).pin, 0);
    EXPECT_EQ(m_puzzle.HeldGear(), 3);

    // The next press drops it; a release after that takes nothing up again.
    m_puzzle.OnLButtonDown(kPinCentreX[1], kPinCentreY, 1);
    EXPECT_EQ(m_puzzle.HeldGear(), -1);
    EXPECT_EQ(m_puzzle.Gear(3).pin, 1);
    EXPECT_EQ(m_puzzle.Gear(3).level, 0);
    m_puzzle.OnLButtonUp(kPinCentreX[1], kPinCentreY, 0);
    EXPECT_EQ(m_puzzle.HeldGear(), -1);
    const PointF placed = m_puzzle.GetAniObject(m_puzzle.Gear(3).back)->GetPosition();
    EXPECT_FLOAT_EQ(placed.x, 377.0f);
    EXPECT_FLOAT_EQ(placed.y, 384.0f);
}

// Moves made first, then one gear carried from a pin and pressed at a point: where it ends,
// which cue, the target count and whether sparks fly.
TEST_F(GearPuzzleTest, DropsLandOnTheFirstPinThatTakesTheGearOrFlyBack) {
    struct Case {
        const char* what;
        std::vector<Move> before;
        int fromPin;
        int x;
        int y;
        int endPin;
        int endLevel;
        const char16_t* cue;
        int onTarget;
        bool sparks;
    };
    const Case cases[] = {
        {"the empty last pin takes gear 3, which is not yet in its place", {}, 0, 828, 390, 2, 0, kCueWrong, 1, false},
        {"the middle pin", {}, 0, 532, 390, 1, 0, kCueWrong, 0, false},
        {"gear 2 onto gear 3 is refused", {{0, 1}}, 0, 532, 390, 0, 2, kCueWrong, 0, false},
        {"gear 2 onto an empty pin", {{0, 1}}, 0, 828, 390, 2, 0, kCueWrong, 1, false},
        {"off every pin it flies back", {}, 0, 700, 100, 0, 3, kCueWrong, 0, false},
        {"left of the middle pin's area", {}, 0, 470, 390, 0, 3, kCueWrong, 0, false},
        {"last pin to last pin keeps the count (2 -> 2)", {{0, 2}}, 2, 828, 390, 2, 0, kCueWrong, 1, false},
        {"last pin back to the first lowers it (2 -> 0)", {{0, 2}}, 2, 232, 390, 0, 3, kCueWrong, 0, false},
        {"last pin to the middle lowers it", {{0, 2}}, 2, 532, 390, 1, 0, kCueWrong, 0, false},
        {"back onto its own pin at the place it left", {}, 0, 232, 390, 0, 3, kCueWrong, 0, false},
        {"on top of gear 2 on the middle pin", {{0, 2}, {0, 1}}, 2, 532, 390, 1, 1, kCueWrong, 0, false},
        // Gear 0 alone in its place: gear 2 on it is legal but misses gear 1 below it.
        {"gear 2 over gear 0 without gear 1",
         {{0, 1}, {0, 2}, {1, 2}, {0, 1}, {2, 0}, {2, 1}, {0, 1}, {0, 2}, {1, 0}},
         1,
         828,
         390,
         2,
         1,
         kCueWrong,
         2,
         false},
        {"gear 1 over gear 0 is its place",
         {{0, 1}, {0, 2}, {1, 2}, {0, 1}, {2, 0}, {2, 1}, {0, 1}, {0, 2}, {1, 2}, {1, 0}, {2, 0}},
         1,
         828,
         390,
         2,
         1,
         kCueRight,
         2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_puzzle.OnMessage(CMinigameShaxta::kMessageReset, 0);
        for (const Move& move : c.before)
            Carry(move.from, move.to);
        // Earlier bursts die out first.
        for (int i = 0; i < 30; ++i)
            Frame();
        const int gear = m_puzzle.PinTop(c.fromPin);
        const auto [x, y] = GearPoint(m_puzzle.Gear(gear));
        Press(x, y);
        ASSERT_EQ(m_puzzle.HeldGear(), gear);
        StopCues();
        m_puzzle.OnMouseMove(c.x, c.y, 0);
        m_puzzle.OnLButtonDown(c.x, c.y, 1);
        EXPECT_EQ(m_puzzle.HeldGear(), -1);
        EXPECT_EQ(m_puzzle.Gear(gear).held, 0);
        EXPECT_EQ(m_puzzle.Gear(gear).pin, c.endPin);
        EXPECT_EQ(m_puzzle.Gear(gear).level, c.endLevel);
        EXPECT_EQ(m_puzzle.PinTop(c.endPin), gear);
        EXPECT_EQ(m_puzzle.OnTarget(), c.onTarget);
        const PointF place = kGearPlaces[c.endPin][c.endLevel];
        ExpectAt(m_puzzle.GetAniObject(m_puzzle.Gear(gear).front)->GetPosition(), place);
        ExpectAt(m_puzzle.GetAniObject(m_puzzle.Gear(gear).back)->GetPosition(), place);
        EXPECT_TRUE(PlayingOnly(c.cue));
        EXPECT_EQ(SparksRunning(), c.sparks);
        EXPECT_FALSE(m_puzzle.IsSolved());
    }
}

// A drop one pixel inside each edge of a pin's area lands there, one pixel outside flies back;
// the right and bottom edges lie outside.
TEST_F(GearPuzzleTest, EachPinTakesDropsInsideItsAreaUpToItsEdges) {
    struct Area {
        int left;
        int top;
        int right;
        int bottom;
    };
    const Area areas[] = {{177, 257, 287, 521}, {477, 261, 587, 525}, {773, 262, 883, 526}};
    for (int pin = 0; pin < CMinigameShaxta::kPinCount; ++pin) {
        const Area& a = areas[pin];
        const int midX = (a.left + a.right) / 2;
        const int midY = (a.top + a.bottom) / 2;
        const struct {
            int x;
            int y;
            bool lands;
        } probes[] = {
            {a.left, midY, true}, {a.left - 1, midY, false}, {a.right - 1, midY, true},  {a.right, midY, false},
            {midX, a.top, true},  {midX, a.top - 1, false},  {midX, a.bottom - 1, true}, {midX, a.bottom, false},
        };
        // Gear 3 comes from another pin, so that landing and flying back differ.
        const int from = pin == 1 ? 0 : 1;
        for (const auto& probe : probes) {
            SCOPED_TRACE(testing::Message() << "pin " << pin << " at (" << probe.x << ", " << probe.y << ")");
            m_puzzle.OnMessage(CMinigameShaxta::kMessageReset, 0);
            if (from == 1)
                Carry(0, 1);
            const auto [x, y] = GearPoint(m_puzzle.Gear(3));
            Press(x, y);
            ASSERT_EQ(m_puzzle.HeldGear(), 3);
            m_puzzle.OnMouseMove(probe.x, probe.y, 0);
            m_puzzle.OnLButtonDown(probe.x, probe.y, 1);
            EXPECT_EQ(m_puzzle.HeldGear(), -1);
            EXPECT_EQ(m_puzzle.Gear(3).pin, probe.lands ? pin : from);
        }
    }
}

TEST_F(GearPuzzleTest, ARightPressSendsTheCarriedGearBackWhereItWasTaken) {
    Carry(0, 1); // gear 3 on pin 1
    const auto [x, y] = GearPoint(m_puzzle.Gear(2));
    Press(x, y);
    m_puzzle.OnMouseMove(800, 200, 0);
    StopCues();
    EXPECT_EQ(m_puzzle.OnRButtonDown(800, 200, 0), -1);
    EXPECT_EQ(m_puzzle.HeldGear(), -1);
    EXPECT_EQ(m_puzzle.Gear(2).pin, 0);
    EXPECT_EQ(m_puzzle.Gear(2).level, 2);
    EXPECT_EQ(m_puzzle.Gear(2).held, 0);
    EXPECT_EQ(m_puzzle.PinTop(0), 2);
    ExpectAt(m_puzzle.GetAniObject(m_puzzle.Gear(2).front)->GetPosition(), kGearPlaces[0][2]);
    EXPECT_TRUE(PlayingOnly(kCueWrong));
    // Nothing held: a right press does nothing and plays nothing.
    StopCues();
    m_puzzle.OnRButtonDown(800, 200, 0);
    EXPECT_FALSE(Playing(kCueWrong));
    EXPECT_EQ(m_puzzle.Gear(2).pin, 0);
}

TEST_F(GearPuzzleTest, FifteenMovesSolveItAndTheEventComesOnceWhenTheLastBurstDies) {
    std::vector<Move> moves;
    StackMoves(CMinigameShaxta::kGearCount, 0, 2, 1, moves);
    ASSERT_EQ(moves.size(), 15u);
    std::vector<int> sparkedGears;
    std::uint32_t lastLanding = 0;
    for (const Move& move : moves) {
        const int gear = m_puzzle.PinTop(move.from);
        const bool wasRunning = SparksRunning();
        StopCues();
        Carry(move.from, move.to);
        lastLanding = m_now - 20;
        if (!wasRunning && SparksRunning()) {
            sparkedGears.push_back(gear);
            EXPECT_TRUE(Playing(kCueRight));
            const CMinigameShaxta::SparkArea& area = m_puzzle.GetSparkArea();
            EXPECT_EQ(area.x, 672);
            EXPECT_EQ(area.y, static_cast<int>(kGearPlaces[2][gear].y));
            EXPECT_EQ(area.width, 310);
            EXPECT_EQ(area.height, 60);
        }
        // Let every burst but the last die before the next move.
        if (m_puzzle.OnTarget() < CMinigameShaxta::kGearCount)
            for (int i = 0; i < 30; ++i)
                Frame();
    }
    // Gears go to their final places largest first, each with its burst.
    EXPECT_EQ(sparkedGears, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Pins(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(m_puzzle.OnTarget(), 4);
    EXPECT_TRUE(m_puzzle.IsSolved());

    for (int i = 0; i < 100; ++i)
        Frame();
    ASSERT_EQ(m_events.events.size(), 1u);
    EXPECT_EQ(m_events.events[0].first, CMinigameShaxta::kEventSolved);
    const std::uint32_t after = m_events.events[0].second - lastLanding;
    EXPECT_GT(after, 500u);
    EXPECT_LE(after, 560u);
    EXPECT_TRUE(m_puzzle.IsReported());

    // The puzzle goes on working but never tells again.
    m_puzzle.OnMessage(CMinigameShaxta::kMessageReset, 0);
    for (const Move& move : moves)
        Carry(move.from, move.to);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_EQ(m_events.events.size(), 1u);
}

// Without its sparks the puzzle would wait for a burst that never comes.
TEST_F(GearPuzzleTest, WithoutSparksTheSolveIsToldAtOnce) {
    m_puzzle.RemoveObject(m_puzzle.SparksHandle(), true);
    std::vector<Move> moves;
    StackMoves(CMinigameShaxta::kGearCount, 0, 2, 1, moves);
    for (const Move& move : moves)
        Carry(move.from, move.to);
    EXPECT_TRUE(m_puzzle.IsSolved());
    // The landing's own frame tells.
    ASSERT_EQ(m_events.events.size(), 1u);
    EXPECT_EQ(m_events.events[0].second, m_now - 20);
    // No burst: the area still gets its size, from the fallback.
    EXPECT_EQ(m_puzzle.GetSparkArea().width, 310);
}

TEST_F(GearPuzzleTest, TheSecondFrontDrawShowsTheRimOfAGearUnderAnother) {
    // The rim (front animation 0) of gear 2 is drawn a second time only while gear 3 stands on
    // it and is not carried. Its dark line (rows 44 to 49 of the picture) lies over gear 1.
    const PointF place = kGearPlaces[0][2];
    const int rimX = static_cast<int>(place.x) + 155;
    const int rimY = static_cast<int>(place.y) + 49;
    auto pixel = [&] {
        const platform::gfx::PixelBuffer frame = testsupport::DrawFrame(
            m_host.Game().GetSprite(), [&](const SpriteHolder& holder) { m_puzzle.Render(holder); });
        return frame.At(rimX, rimY);
    };
    const std::uint32_t withGearAbove = pixel();
    const auto [x, y] = GearPoint(m_puzzle.Gear(3));
    Press(x, y);
    m_puzzle.OnMouseMove(800, 150, 0);
    const std::uint32_t carried = pixel();
    EXPECT_EQ(withGearAbove & 0xFFFFFFu, 0x202020u);
    EXPECT_EQ(carried & 0xFFFFFFu, 0x70A040u);
}

} // namespace
} // namespace level09test
