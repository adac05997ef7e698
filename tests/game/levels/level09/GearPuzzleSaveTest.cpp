// The gear puzzle on its level's save queue: 21 ints and an array of three, in their order, and
// the check that a restored set is one the moves can reach.
#include "game/levels/level09/MinigameShaxta.h"
#include "game/scene/GameScene.h"
#include "tests/game/levels/level09/MineTestEnv.h"

#include <string>
#include <vector>

namespace level09test {
namespace {

void ExpectPlace(PointF actual, PointF expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

class GearPuzzleSaveTest : public MineHostTest {
protected:
    void SetUp() override {
        StartGame(false);
        ASSERT_TRUE(m_puzzle.Init());
        m_puzzle.OnMessage(CMinigameShaxta::kMessageReset, 0);
    }
    // The values pushed and popped as a level's save and restore would.
    std::vector<std::string> Restore(const std::vector<int>& ints, const std::vector<int>& tops) {
        m_level.ClearSaveQueues();
        for (std::size_t i = 0; i < ints.size(); ++i) {
            m_level.PushSaveInt(ints[i]);
            if (i == 17)
                m_level.PushSaveIntArray(tops.data(), static_cast<int>(tops.size()));
        }
        ::testing::internal::CaptureStderr();
        m_puzzle.RestoreFrom(m_level);
        const std::string captured = ::testing::internal::GetCapturedStderr();
        std::vector<std::string> lines;
        if (!captured.empty())
            lines.push_back(captured);
        return lines;
    }
    std::vector<int> PinsAndLevels() const {
        std::vector<int> values;
        for (int i = 0; i < CMinigameShaxta::kGearCount; ++i) {
            values.push_back(m_puzzle.Gear(i).pin);
            values.push_back(m_puzzle.Gear(i).level);
        }
        return values;
    }

    GameScene m_level;
    CMinigameShaxta m_puzzle;
};

// Gear 3 on pin 1, gear 2 on pin 2, gear 1 carried from pin 0, the pointer over nothing.
// cursor; (held, level, pin) for gears 0..3; hold state, hover, spare, held gear, held-from pin;
// [pin tops]; flash, on target, reported.
const std::vector<int> kCarrying = {0, 0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 1, 1, -1, -1, 1, 0, 0, 1, 0};
const std::vector<int> kCarryingTops = {0, 3, 2};

TEST_F(GearPuzzleSaveTest, AHandWrittenSaveRestoresEveryValueAndSavesBackTheSame) {
    EXPECT_TRUE(Restore(kCarrying, kCarryingTops).empty());
    EXPECT_EQ(PinsAndLevels(), (std::vector<int>{0, 0, 0, 1, 2, 0, 1, 0}));
    EXPECT_EQ(m_puzzle.HeldGear(), 1);
    EXPECT_EQ(m_puzzle.Gear(1).held, 1);
    EXPECT_EQ(m_puzzle.PinTop(0), 0);
    EXPECT_EQ(m_puzzle.PinTop(1), 3);
    EXPECT_EQ(m_puzzle.PinTop(2), 2);
    EXPECT_EQ(m_puzzle.OnTarget(), 1);
    EXPECT_FALSE(m_puzzle.IsReported());

    m_level.ClearSaveQueues();
    m_puzzle.SaveTo(m_level);
    EXPECT_EQ(m_level.GetSaveInts(), kCarrying);
    ASSERT_EQ(m_level.GetSaveIntVectors().size(), 1u);
    EXPECT_EQ(m_level.GetSaveIntVectors()[0], kCarryingTops);

    // The carried gear goes on: dropped on pin 1 over gear 3 it is refused and flies back home.
    m_puzzle.OnLButtonDown(532, 390, 1);
    EXPECT_EQ(m_puzzle.Gear(1).pin, 0);
    EXPECT_EQ(m_puzzle.Gear(1).level, 1);
    EXPECT_EQ(m_puzzle.PinTop(0), 1);
}

TEST_F(GearPuzzleSaveTest, TheSpareValueIsCarriedThroughWhateverItHolds) {
    std::vector<int> ints = kCarrying;
    ints[15] = 77;
    EXPECT_TRUE(Restore(ints, kCarryingTops).empty());
    EXPECT_EQ(m_puzzle.HeldGear(), 1);
    m_level.ClearSaveQueues();
    m_puzzle.SaveTo(m_level);
    EXPECT_EQ(m_level.GetSaveInts()[15], 77);
}

TEST_F(GearPuzzleSaveTest, TheReportedFlagAndTheFlashSurviveButTheSolveDoesNot) {
    std::vector<int> solved = {0, 0, 0, 2, 0, 1, 2, 0, 2, 2, 0, 3, 2, 0, -1, -1, -1, -1, 0, 4, 1};
    EXPECT_TRUE(Restore(solved, {-1, -1, 3}).empty());
    EXPECT_TRUE(m_puzzle.IsReported());
    EXPECT_FALSE(m_puzzle.IsSolved());
    EXPECT_EQ(m_puzzle.OnTarget(), 4);
    // Restoring does not move the pictures.
    ExpectPlace(m_puzzle.GetAniObject(m_puzzle.Gear(0).front)->GetPosition(), kGearPlaces[0][0]);
    m_level.ClearSaveQueues();
    m_puzzle.SaveTo(m_level);
    EXPECT_EQ(m_level.GetSaveInts().size(), static_cast<std::size_t>(CMinigameShaxta::kSavedIntCount));
    EXPECT_EQ(m_level.GetSaveInts(), solved);
}

// Each damage of the hand-written save: the puzzle starts again with one warning.
TEST_F(GearPuzzleSaveTest, ASetNoMoveCouldReachResetsThePuzzle) {
    struct Case {
        const char* what;
        int index; // in the ints; -1 for the tops
        int value;
        std::vector<int> tops;
    };
    const Case cases[] = {
        {"cursor kind 1", 0, 1, kCarryingTops},
        {"held flag 2", 1, 2, kCarryingTops},
        {"a level past the top place", 2, 4, kCarryingTops},
        {"a level below the foot", 2, -1, kCarryingTops},
        {"pin 3", 3, 3, kCarryingTops},
        {"pin -1", 3, -1, kCarryingTops},
        {"gear 0 moved up a place", 2, 1, kCarryingTops},
        {"hold state 2", 13, 2, kCarryingTops},
        {"hover gear 4", 14, 4, kCarryingTops},
        {"held gear 4", 16, 4, kCarryingTops},
        {"held gear not the one flagged", 16, 3, kCarryingTops},
        {"held from another pin", 17, 1, kCarryingTops},
        {"held from pin 3", 17, 3, kCarryingTops},
        {"on target 2", 19, 2, kCarryingTops},
        {"on target 5", 19, 5, kCarryingTops},
        {"pin 0's top is the carried gear", -1, 0, {1, 3, 2}},
        {"pin 1's top empty", -1, 0, {0, -1, 2}},
        {"pin 2's top index 4", -1, 0, {0, 3, 4}},
        {"pin 0's top -2", -1, 0, {-2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> ints = kCarrying;
        if (c.index >= 0)
            ints[static_cast<std::size_t>(c.index)] = c.value;
        // Start away from the reset state, so that the reset shows.
        m_puzzle.OnMouseMove(229, 305, 0);
        m_puzzle.OnLButtonDown(229, 305, 1);
        m_puzzle.OnLButtonDown(532, 390, 1);
        ASSERT_EQ(m_puzzle.Gear(3).pin, 1);
        const std::vector<std::string> warnings = Restore(ints, c.tops);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("gear puzzle"), std::string::npos) << warnings[0];
        EXPECT_EQ(PinsAndLevels(), (std::vector<int>{0, 0, 0, 1, 0, 2, 0, 3}));
        EXPECT_EQ(m_puzzle.HeldGear(), -1);
        EXPECT_EQ(m_puzzle.PinTop(0), 3);
        EXPECT_EQ(m_puzzle.PinTop(1), -1);
        EXPECT_EQ(m_puzzle.PinTop(2), -1);
        EXPECT_EQ(m_puzzle.OnTarget(), 0);
        EXPECT_EQ(m_puzzle.CursorKind(), CMinigameShaxta::kCursorNormal);
        ExpectPlace(m_puzzle.GetAniObject(m_puzzle.Gear(3).front)->GetPosition(), kGearPlaces[0][3]);
        // The reset state is a good one: taking gear 3 works.
        EXPECT_EQ(m_puzzle.HitTest(229, 305), 3);
    }
}

} // namespace
} // namespace level09test
