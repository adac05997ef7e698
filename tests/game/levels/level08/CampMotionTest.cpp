// The camp's numbers: the letter's layout, the fire's growth, the sorrel's fall, the bucket's
// and the ladle's tilts, the sparks' circle, the start value's reading and the step tables of
// the cactus and the staples.
#include "engine/scene/SceneMath.h"
#include "game/levels/level08/Level08Motion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace level08;

namespace {

// Checks the level's motion functions and step tables against fixed numbers, with no scene or game
// built. The tests run small tables of inputs and put the failing input in the message. Curves
// that go through float sines are compared within a tolerance. The two step tables are walked the
// way a sequence runs: start at step 0, look the entry up, follow its next, with a guard count so
// that a table that loops fails instead of hanging. The bucket, ladle and transmitter tilts are in
// radians, hence kDegree.
constexpr float kDegree = engine::kPi / 180.0f;

// The rows fit y = 195 + 24 * index and x = 330, plus 20 when the mark is 0, plus 160 when index
// is count - 1. The two additions are independent: the last of six lines gives 330 + 20 + 160 =
// 510 with mark 0 and 490 with mark -1.
TEST(CampLetterLayout, IndentsBlocksAndPushesTheLastLineRight) {
    const struct {
        int index, count, mark;
        float x, y;
    } cases[] = {
        {0, 6, 0, 350.0f, 195.0f},                             // the intro, a block's first line
        {1, 6, 0, 350.0f, 219.0f},                             // the first block's first line
        {2, 6, -1, 330.0f, 243.0f},                            // a continuation line
        {4, 6, -1, 330.0f, 291.0f}, {5, 6, 0, 510.0f, 315.0f}, // the outro: indent and 160 more
        {5, 6, -1, 490.0f, 315.0f},                            // a last line without indent still moves right
        {0, 1, 0, 510.0f, 195.0f},                             // a one-line letter: its only line is the last
    };
    for (const auto& c : cases) {
        const PointF at = LetterLinePoint(c.index, c.count, c.mark);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.index << " of " << c.count;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.index << " of " << c.count;
    }
}

// Strength is ms / 2000 held at 1, and the look is linear in it: rate 35 + 150k, life 50 + 400k to
// 100 + 400k, speed 7 + 10k to 15 + 10k. Whole numbers are cut, not rounded: at 1999 ms the rate
// is 184.925 and 184 is expected.
TEST(CampFire, GrowsToFullStrengthInTwoSecondsAndStays) {
    const struct {
        int ms;
        float strength;
        int rate;
        float scaleBirth, scaleDeath;
        int lifeMin, lifeMax, speedMin, speedMax;
    } cases[] = {
        {0, 0.0f, 35, 0.0f, 0.0f, 50, 100, 7, 15},
        {1000, 0.5f, 110, 0.5f, 0.75f, 250, 300, 12, 20},
        {1999, 0.9995f, 184, 0.9995f, 1.49925f, 449, 499, 16, 24},
        {2000, 1.0f, 185, 1.0f, 1.5f, 450, 500, 17, 25},
        {9000, 1.0f, 185, 1.0f, 1.5f, 450, 500, 17, 25},
    };
    for (const auto& c : cases) {
        const float k = FireStrength(c.ms);
        EXPECT_FLOAT_EQ(k, c.strength) << c.ms;
        const FireLook look = FireLookFor(k);
        EXPECT_EQ(look.rate, c.rate) << c.ms;
        EXPECT_FLOAT_EQ(look.scaleBirth, c.scaleBirth) << c.ms;
        EXPECT_FLOAT_EQ(look.scaleDeath, c.scaleDeath) << c.ms;
        EXPECT_EQ(look.lifeMin, c.lifeMin) << c.ms;
        EXPECT_EQ(look.lifeMax, c.lifeMax) << c.ms;
        EXPECT_EQ(look.speedMin, c.speedMin) << c.ms;
        EXPECT_EQ(look.speedMax, c.speedMax) << c.ms;
    }
}

TEST(CampCauldron, SorrelBucketAndLadleFollowTheirCurves) {
    const struct {
        float t, y, rotation;
    } sorrel[] = {{0.0f, 300.0f, 0.0f}, {0.5f, 315.0f, 1.5f}, {1.0f, 390.0f, 3.0f}, {1.1f, 412.2f, 3.3f}};
    // The heights fit 300 - 30t + 120t^2, so at 1.1 s the sorrel is at 300 - 33 + 145.2 = 412.2.
    // The rotation is 3t and x stays put. The last row is the end of the fall, which
    // kSorrelFallSeconds must match.
    for (const auto& c : sorrel) {
        const SorrelPose pose = SorrelPoseAt(c.t);
        EXPECT_FLOAT_EQ(pose.position.x, 542.0f) << c.t;
        EXPECT_NEAR(pose.position.y, c.y, 1e-3f) << c.t;
        EXPECT_NEAR(pose.rotation, c.rotation, 1e-5f) << c.t;
    }
    EXPECT_FLOAT_EQ(kSorrelFallSeconds, 1.1f);

    // Up to 22 degrees half way, level again at the end of the 2000 ms.
    EXPECT_EQ(kBucketPourMs, 2000);
    EXPECT_FLOAT_EQ(BucketTilt(0.0f), 0.0f);
    // BucketTilt takes the finished part of the pour, 0 to 1, not milliseconds. The points lie on
    // 22 degrees * sin(pi t), so a quarter of the way gives sin 45 degrees, 0.7071 of the peak.
    EXPECT_NEAR(BucketTilt(0.5f), 22.0f * kDegree, 1e-6f);
    EXPECT_NEAR(BucketTilt(0.25f), 0.70710678f * 22.0f * kDegree, 1e-5f);
    EXPECT_NEAR(BucketTilt(1.0f), 0.0f, 1e-6f);

    // The ladle tips back by 36 degrees over a second.
    EXPECT_FLOAT_EQ(LadleTilt(0), 0.0f);
    // LadleTilt takes milliseconds, unlike BucketTilt. Its points lie on a quarter sine: half the
    // time gives 0.7071 of the 36 degrees, and the ladle is still tipped at the end.
    EXPECT_NEAR(LadleTilt(500), -0.70710678f * 36.0f * kDegree, 1e-5f);
    EXPECT_NEAR(LadleTilt(1000), -36.0f * kDegree, 1e-5f);
}

TEST(CampAmbient, SwingSparksAndProps) {
    EXPECT_FLOAT_EQ(TransmitterSwing(0.0f), 0.0f);
    EXPECT_NEAR(TransmitterSwing(1.5707963f), 3.0f * kDegree, 1e-6f);
    EXPECT_NEAR(TransmitterSwing(-1.5707963f), -3.0f * kDegree, 1e-6f);

    // A spark moves 45 units from (644, 178) as u goes from 0 to 1, along a line tilted by 4
    // degrees: without swing it ends at 644 - 45 sin 4 = 640.861 and 178 + 45 cos 4 = 222.890. The
    // swing 0.06981317 is those 4 degrees in radians.
    const struct {
        float u, swing, x, y;
    } sparks[] = {
        {0.0f, 0.0f, 644.0f, 178.0f},
        {1.0f, 0.0f, 640.86096f, 222.89032f},
        {1.0f, 0.06981317f, 644.0f, 223.0f}, // the swing cancels the aerial's tilt
        {0.5f, 0.06981317f, 644.0f, 200.5f},
    };
    for (const auto& c : sparks) {
        const PointF at = SparkPoint(c.u, c.swing);
        EXPECT_NEAR(at.x, c.x, 1e-3f) << c.u << " " << c.swing;
        EXPECT_NEAR(at.y, c.y, 1e-3f) << c.u << " " << c.swing;
    }

    // The result is in degrees and swings between 0 and the second argument. The points fit half
    // of it * (1 + sin(x / 10)): 15.707963 is 5 pi, so the sine is 1 and the full 8 comes out.
    EXPECT_FLOAT_EQ(SwingDegrees(0.0f, 8.0f), 4.0f);
    EXPECT_NEAR(SwingDegrees(15.707963f, 8.0f), 8.0f, 1e-5f);
    EXPECT_NEAR(SwingDegrees(-15.707963f, 4.0f), 0.0f, 1e-5f);
    // z = 0.14 v + 12, s = (cos(3.3 pi z + 12.21) sin(9 pi z + 223) / 2 + 1/2) / 2 + 1/2.
    const struct {
        float v, scale;
    } pulses[] = {{0.0f, 0.74944f}, {10.0f, 0.52188f}, {37.5f, 0.61129f}, {100.0f, 0.75734f}};
    for (const auto& c : pulses)
        EXPECT_NEAR(PulseScale(c.v), c.scale, 1e-3f) << c.v;
    // The pulse stays between a half and one.
    for (float v = 0.0f; v < 200.0f; v += 0.37f) {
        // The product of the two waves lies in -1 to 1; the first halving and shift bring it to 0
        // to 1, the second to 0.5 to 1.
        const float s = PulseScale(v);
        EXPECT_GE(s, 0.5f) << v;
        EXPECT_LE(s, 1.0f) << v;
    }
}

TEST(CampStart, ValuesOutsideTheModesReadAsTheIntroComics) {
    const struct {
        int value, mode;
        bool mended;
    } cases[] = {{-1, 1, true}, {0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 1, true}, {666, 1, true}};
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected answer, so StartModeFromValue has to
        // write it for valid values too.
        bool mended = !c.mended;
        EXPECT_EQ(StartModeFromValue(c.value, mended), c.mode) << c.value;
        EXPECT_EQ(mended, c.mended) << c.value;
    }
}

TEST(CampCactus, SwingsRightThriceThenLeftThrice) {
    std::vector<std::string> walk;
    int step = 0;
    for (int guard = 0; guard < 20; ++guard) {
        const CactusStep* entry = FindCactusStep(step);
        ASSERT_NE(entry, nullptr) << step;
        walk.push_back(std::to_string(entry->step) + ":" + std::to_string(entry->machete) + ":" +
                       std::to_string(static_cast<int>(entry->action)) + ":" +
                       std::to_string(static_cast<int>(entry->degrees)));
        // The Finish entry is recorded before the walk stops and its next is not followed, so that
        // link is checked separately below.
        if (entry->action == CactusAction::Finish)
            break;
        step = entry->next;
    }
    const std::vector<std::string> expected{"0:0:0:30",   "1:0:1:0",   "2:0:2:38", "3:0:1:0",   "4:0:2:52",
                                            "5:0:1:0",    "6:0:3:-24", "7:1:1:0",  "8:1:2:-33", "9:1:1:0",
                                            "10:1:2:-50", "11:1:1:0",  "12:1:4:0", "13:1:5:0"};
    EXPECT_EQ(walk, expected);
    EXPECT_EQ(FindCactusStep(13)->next, kCactusLastStep);
    EXPECT_EQ(FindCactusStep(14), nullptr);
}

TEST(CampStaples, FiveStrikesThenStraightFrom14To21) {
    std::vector<int> steps;
    std::vector<std::u16string> staples;
    std::vector<PointF> moves;
    int step = 0;
    // The final step only marks the end: it is compared before the lookup, so no entry is asked
    // for it.
    for (int guard = 0; guard < 30 && step != kStaplesFinalStep; ++guard) {
        const StaplesStep* entry = FindStaplesStep(step);
        ASSERT_NE(entry, nullptr) << step;
        steps.push_back(entry->step);
        // Steps without a staple hold a null pointer, from which no string may be built.
        if (entry->staple)
            staples.emplace_back(entry->staple);
        if (entry->action == StaplesAction::Move)
            moves.push_back(entry->target);
        step = entry->next;
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21}));
    EXPECT_EQ(staples,
              (std::vector<std::u16string>{u"cobj_11__2", u"cobj_10__2", u"cobj_09__2", u"cobj_08__2", u"cobj_07__2"}));
    const PointF expectedMoves[] = {{933.0f, 469.0f}, {944.0f, 393.0f}, {955.0f, 331.0f}, {958.0f, 268.0f}};
    // The size is asserted first because the loop indexes a fixed array of four.
    ASSERT_EQ(moves.size(), 4u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_FLOAT_EQ(moves[i].x, expectedMoves[i].x) << i;
        EXPECT_FLOAT_EQ(moves[i].y, expectedMoves[i].y) << i;
    }
    EXPECT_EQ(FindStaplesStep(14)->next, 21);
    EXPECT_EQ(FindStaplesStep(14)->action, StaplesAction::WaitRotation);
    EXPECT_EQ(FindStaplesStep(3)->action, StaplesAction::StrikeAfterMove);
    // The lookup goes by step number, not by position: 15 and 20 are the edges of the gap, 22 lies
    // just past the last entry walked.
    for (const int missing : {15, 20, 22})
        EXPECT_EQ(FindStaplesStep(missing), nullptr) << missing;
}

} // namespace
