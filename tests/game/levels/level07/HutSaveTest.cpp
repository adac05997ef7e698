// The hut's saved values: their count and order on the game scene's save queue, a round trip,
// a save written by hand, and damaged indexes that would reach past the lock's and the viewer's
// tables.
#include "tests/game/levels/level07/HutTestEnv.h"

#include <tinyxml.h>

#include <cmath>
#include <functional>

namespace level07test {
namespace {

using namespace level07;

struct HutSavedValues {
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::vector<int>> marks;
};

class HutSaveTest : public HutTest {
protected:
    HutSavedValues Saved() {
        m_level->ClearSaveQueues();
        m_level->WriteSavedValues();
        return {m_level->GetSaveInts(), m_level->GetSaveFloats(), m_level->GetSaveIntVectors()};
    }
    // A fresh level built for a saved game, the values loaded under the given "state"; the
    // warnings are kept.
    void Restore(const HutSavedValues& values, int state, const std::function<void()>& beforeLoad = {}) {
        m_level.reset();
        ASSERT_TRUE(Build(true, 1));
        if (beforeLoad)
            beforeLoad();
        m_level->ClearSaveQueues();
        for (const int value : values.ints)
            m_level->PushSaveInt(value);
        for (const float value : values.floats)
            m_level->PushSaveFloat(value);
        for (const std::vector<int>& list : values.marks) {
            std::vector<std::uint8_t> flags(list.begin(), list.end());
            m_level->PushSaveBoolArray(flags.data(), static_cast<int>(flags.size()));
        }
        TiXmlElement user("user_data");
        user.SetAttribute("state", state);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(m_level->LoadLevelState(&user));
        m_warnings = CapturedLines(::testing::internal::GetCapturedStderr());
    }
};

TEST_F(HutSaveTest, ThirtyTwoIntsSixteenFloatsAndThreeArraysOfEightMarks) {
    ASSERT_TRUE(Build(false, 1));
    const HutSavedValues values = Saved();
    EXPECT_EQ(values.ints.size(), 32u);
    EXPECT_EQ(values.floats.size(), 16u);
    ASSERT_EQ(values.marks.size(), 3u);
    for (const auto& marks : values.marks)
        EXPECT_EQ(marks, std::vector<int>(8, 0));
    // The sparkle radius third, the ring's home index closing each ring's five ints.
    EXPECT_EQ(values.ints[2], 100);
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_EQ(values.ints[static_cast<std::size_t>(3 + ring * 4 + 3)],
                  Lock().rings[static_cast<std::size_t>(ring)].homeIndex);
    EXPECT_EQ(values.ints[3 + 12 + 4], Lock().targetIcon);
    EXPECT_FLOAT_EQ(values.floats[12], Lock().arrowAngle);
}

TEST_F(HutSaveTest, RoundTripInTheLockGivesTheSameValues) {
    EnterReadyLock();
    ASSERT_EQ(TurnRing(1), -1);
    ASSERT_TRUE(WaitReady());
    Grab(2, -1.0f);
    MoveTo(2, -1.3f);
    Lock().ApplyDrag();
    const HutSavedValues before = Saved();
    const int target = Lock().targetIcon;
    // Saved with the lock's event, as the lock set it.
    Restore(before, CLevel07_Hizhina::kModeRingLock, [&] { m_level->SetEvent(u"safe_minigame_started", 1); });
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRingLock);
    EXPECT_EQ(Lock().targetIcon, target);
    EXPECT_EQ(Lock().rings[1].state, HutRing::kLocked);
    EXPECT_EQ(Lock().draggedRing, 2);
    EXPECT_EQ(Lock().turnsDone, 1);
    const HutSavedValues after = Saved();
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_EQ(after.floats, before.floats);
    EXPECT_EQ(after.marks, before.marks);
}

// A short drag across the left side, where the pointer's angle jumps a whole turn, counts as a
// whole turn and frees the ring a turn further on; twice, and grabbed again, the ring's angle and
// its angle at the grab lie past a turn: the save takes them back without a word.
TEST_F(HutSaveTest, ARingTurnedOnAcrossTheLeftSideContinuesWithItsAngles) {
    EnterReadyLock();
    for (int turn = 0; turn < 2; ++turn) {
        Grab(1, kPi - 0.03f);
        ASSERT_EQ(Release(1, -kPi + 0.03f), 0);
    }
    ASSERT_EQ(Lock().rings[1].state, HutRing::kFree);
    Grab(1, 0.5f);
    MoveTo(1, 0.6f);
    Lock().ApplyDrag();
    ASSERT_LT(Lock().rings[1].fromAngle, -kTwoPi);
    const HutSavedValues before = Saved();
    Restore(before, CLevel07_Hizhina::kModeRingLock, [&] { m_level->SetEvent(u"safe_minigame_started", 1); });
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Lock().draggedRing, 1);
    EXPECT_EQ(Saved().floats, before.floats);
}

// The ring lock is open while its event says so, and the diary's viewer while its step does: a
// mode without them does not come back, and the lock the event keeps open does whatever the block
// says.
TEST_F(HutSaveTest, TheLockAndTheViewerModesFollowTheirEventAndStep) {
    ASSERT_TRUE(Build(false, 1));
    const HutSavedValues fresh = Saved();
    constexpr std::size_t kDiaryStepAt = 24;
    const struct {
        const char* name;
        int state;
        int lockEvent;
        int diaryStep;
        int mode;
        std::size_t warnings;
    } cases[] = {
        {"the lock open", CLevel07_Hizhina::kModeRingLock, 1, 0, CLevel07_Hizhina::kModeRingLock, 0},
        {"the lock shut", CLevel07_Hizhina::kModeRingLock, 0, 0, CLevel07_Hizhina::kModeRoom, 1},
        {"the lock's mode lost", CLevel07_Hizhina::kModeRoom, 1, 0, CLevel07_Hizhina::kModeRingLock, 0},
        {"the viewer open", CLevel07_Hizhina::kModeViewer, 0, 1, CLevel07_Hizhina::kModeViewer, 0},
        {"the viewer left", CLevel07_Hizhina::kModeViewer, 0, 2, CLevel07_Hizhina::kModeRoom, 1},
        {"the diary not reached", CLevel07_Hizhina::kModeViewer, 0, 0, CLevel07_Hizhina::kModeRoom, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HutSavedValues values = fresh;
        values.ints[kDiaryStepAt] = c.diaryStep;
        Restore(values, c.state, [&] { m_level->SetEvent(u"safe_minigame_started", c.lockEvent); });
        EXPECT_EQ(Level().GetMode(), c.mode);
        EXPECT_EQ(Warnings().size(), c.warnings) << ::testing::PrintToString(Warnings());
        // The restored screen's entry opens the lock again.
        EXPECT_EQ(m_level->Event(u"safe_minigame_started"), c.lockEvent == 1 ? 2 : 0);
    }
}

TEST_F(HutSaveTest, AHandWrittenSaveLandsEachValueInItsField) {
    ASSERT_TRUE(Build(false, 1));
    // In the order written: comics step, lock state, sparkle radius; per ring reserved flag,
    // state, locked icon, home index; aligned place, avoided index, hovered ring, turns done,
    // target icon, dragged ring, solved; scenario step, books request, diary step, reserved byte;
    // spread, reserved int, action sub-step, acid step, shown spread, snake state.
    const HutSavedValues hand{
        {1, 3, 221, 1, 3, 4, 2, 0, 0, -1, 0, 0, 1, -1, 7, -1, 6, -1, 2, 3, -1, 0, 6, 0, 1, 1, 1, 9, 1, 2, 0, 3},
        {0.5f, 0.25f, 0.125f, 0.785398f, 1.0f, 0.0f, 0.0f, 0.0f, -2.0f, -2.0f, 0.0f, 3.14159f, 1.1f, 0.9f, 2.6f,
         -0.75f},
        {{1, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}}};
    Restore(hand, 3);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), 3);
    EXPECT_EQ(Level().GetComicsStep(), 1);
    EXPECT_EQ(Lock().state, HutRingLock::kReady);
    EXPECT_EQ(Lock().sparkleRadius, 221);
    EXPECT_TRUE(Lock().rings[0].reservedFlag);
    EXPECT_EQ(Lock().rings[0].state, HutRing::kLocked);
    EXPECT_EQ(Lock().rings[0].lockedIcon, 4);
    EXPECT_EQ(Lock().rings[0].homeIndex, 2);
    EXPECT_FLOAT_EQ(Lock().rings[0].angle, 0.5f);
    EXPECT_FLOAT_EQ(Lock().rings[0].fromAngle, 0.25f);
    EXPECT_FLOAT_EQ(Lock().rings[0].grabAngle, 0.125f);
    EXPECT_FLOAT_EQ(Lock().rings[0].homeAngle, 0.785398f);
    EXPECT_EQ(Lock().rings[0].reservedMarks[7], 1);
    EXPECT_EQ(Lock().rings[2].reservedMarks[1], 1);
    EXPECT_EQ(Lock().rings[1].lockedIcon, -1);
    EXPECT_EQ(Lock().rings[1].homeIndex, 0);
    EXPECT_EQ(Lock().rings[2].state, HutRing::kDragged);
    EXPECT_EQ(Lock().rings[2].homeIndex, 7);
    EXPECT_EQ(Lock().alignedPlace, -1);
    EXPECT_FLOAT_EQ(Lock().rings[2].homeAngle, 3.14159f);
    EXPECT_FLOAT_EQ(Lock().rings[2].angle, -2.0f);
    EXPECT_FLOAT_EQ(Lock().arrowAngle, 1.1f);
    EXPECT_EQ(Lock().avoidedIndex, 6);
    EXPECT_FLOAT_EQ(Lock().arrowFrom, 0.9f);
    EXPECT_FLOAT_EQ(Lock().arrowTo, 2.6f);
    EXPECT_EQ(Lock().hoveredRing, -1);
    EXPECT_EQ(Lock().turnsDone, 2);
    EXPECT_EQ(Lock().targetIcon, 3);
    EXPECT_EQ(Lock().draggedRing, -1);
    EXPECT_FLOAT_EQ(Lock().pointerAngle, -0.75f);
    EXPECT_FALSE(Lock().solved);
    EXPECT_EQ(Level().GetScenarioStep(), 6);
    EXPECT_EQ(Level().GetBooksStartRequest(), 0);
    EXPECT_EQ(Level().GetDiaryItemStep(), 1);
    EXPECT_EQ(Level().GetViewer().currentSpread, 1);
    EXPECT_EQ(Level().GetViewer().reservedInt, 9);
    EXPECT_EQ(Level().GetActionSubStep(), 1);
    EXPECT_EQ(Level().GetAcidStep(), 2);
    EXPECT_EQ(Level().GetViewer().shownSpread, 0);
    EXPECT_EQ(Level().GetSnakeState(), 3);
}

TEST_F(HutSaveTest, ALoadedOpenLockWaitsForItsScreenEntry) {
    ASSERT_TRUE(Build(false, 1));
    SetEvent(u"safe_minigame_started", 1);
    const HutSavedValues values = Saved();
    TiXmlElement user("user_data");
    user.SetAttribute("state", CLevel07_Hizhina::kModeRingLock);
    ASSERT_TRUE(Level().LoadLevelState(&user));
    EXPECT_EQ(Event(u"safe_minigame_started"), 2);
}

// The comics' own save restarts a snake comics before the level's values are read; the comics
// mode with none running would draw nothing for ever, so the hut goes on in the room.
TEST_F(HutSaveTest, TheComicsModeGoesOnOnlyWithItsComics) {
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeRoom));
    const HutSavedValues values = Saved();
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "with its comics" : "with none");
        Restore(values, CLevel07_Hizhina::kModeComics, [&] {
            if (running)
                Level().PlayComicsByValue(u"id_comics_zmey1");
        });
        EXPECT_EQ(Level().GetMode(), running ? CLevel07_Hizhina::kModeComics : CLevel07_Hizhina::kModeRoom);
        EXPECT_EQ(Warnings().size(), running ? 0u : 1u);
    }
}

// Each damaged index: its place among the ints and a value past its table. The lock or the
// viewer starts afresh with one warning, and nothing reads past a table.
TEST_F(HutSaveTest, DamagedIndexesStartTheirPartAfreshWithAWarning) {
    ASSERT_TRUE(Build(false, 1));
    const HutSavedValues good = Saved();
    const struct {
        std::size_t index;
        int value;
        bool lock;
        const char* what;
    } cases[] = {
        {1, 9, true, "lock state"},          {1, -1, true, "lock state below"},
        {1, 2, true, "lock state 2"},        {4, 4, true, "ring state"},
        {5, 8, true, "locked icon"},         {5, -2, true, "locked icon below"},
        {6, 8, true, "home index"},          {6, -1, true, "home index below"},
        {15, 8, true, "aligned place"},      {16, 8, true, "avoided index"},
        {17, 3, true, "hovered ring"},       {19, 8, true, "target icon"},
        {19, -1, true, "target icon below"}, {20, 3, true, "dragged ring"},
        {20, -2, true, "dragged below"},     {26, 4, false, "spread"},
        {26, -1, false, "spread below"},     {30, 4, false, "shown spread"},
    };
    for (const auto& c : cases) {
        HutSavedValues damaged = good;
        damaged.ints[c.index] = c.value;
        Restore(damaged, 1);
        ASSERT_EQ(Warnings().size(), 1u) << c.what;
        if (c.lock) {
            EXPECT_EQ(Lock().state, HutRingLock::kOpening) << c.what;
            EXPECT_GE(Lock().targetIcon, 0) << c.what;
            EXPECT_LT(Lock().targetIcon, 8) << c.what;
            EXPECT_EQ(Lock().draggedRing, -1) << c.what;
            for (const HutRing& ring : Lock().rings) {
                EXPECT_EQ(ring.state, HutRing::kFree) << c.what;
                EXPECT_GE(ring.homeIndex, 0) << c.what;
                EXPECT_LT(ring.homeIndex, 8) << c.what;
            }
            EXPECT_EQ(PlaceUnderArrow(Lock().rings[0].angle, Lock().arrowAngle), -1) << c.what;
        } else {
            EXPECT_GE(Level().GetViewer().currentSpread, 0) << c.what;
            EXPECT_LT(Level().GetViewer().currentSpread, 4) << c.what;
            EXPECT_GE(Level().GetViewer().shownSpread, 0) << c.what;
            EXPECT_LT(Level().GetViewer().shownSpread, 4) << c.what;
        }
        // The level goes on drawing and updating in the restored mode.
        PassFor(100);
    }
    // A sound save gives no warning.
    Restore(good, 1);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

} // namespace
} // namespace level07test
