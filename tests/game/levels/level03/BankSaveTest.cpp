// The bank's saved values: their order on the game scene's save queue, a round trip, a save
// written by hand in the timer, and damaged values, each reset with its warning.
#include "tests/game/levels/level03/BankTestEnv.h"

#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace level03test {
namespace {

struct BankSavedValues {
    std::vector<int> ints;
    std::vector<std::vector<int>> vectors;
};

class BankSaveTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        ASSERT_TRUE(Build(true, Level003Scene::kModeRoom));
    }
    void Restore(const BankSavedValues& values, int mode = Level003Scene::kModeRoom) {
        m_level.reset();
        ASSERT_TRUE(Build(true, Level003Scene::kModeRoom));
        Queue(values);
        TiXmlElement element("level");
        element.SetAttribute("state", mode);
        ::testing::internal::CaptureStderr();
        m_level->LoadLevelState(&element);
        m_warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
    }
    void Queue(const BankSavedValues& values) {
        m_level->ClearSaveQueues();
        for (const int value : values.ints)
            m_level->PushSaveInt(value);
        for (const std::vector<int>& list : values.vectors)
            m_level->PushSaveIntVector(&list);
    }
    BankSavedValues Saved() {
        m_level->ClearSaveQueues();
        m_level->WriteSavedValues();
        return {m_level->GetSaveInts(), m_level->GetSaveIntVectors()};
    }
    std::vector<std::string> NonEmptyWarnings() const {
        std::vector<std::string> lines;
        for (const std::string& line : m_warnings)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }
};

// Positions on the int queue.
enum SavedInt {
    kPending,
    kFarewell,
    kWires,
    kSparks,
    kTimerState,
    kHandleParts,
    kHandleStage,
    kFollowUp,
    kHintPending,
    kUnlock,
    kPageRead,
    kPageShown,
    kRow,
    kHalfKey,
    kSafeState,
    kFlight,
    kLetter,
    kPackage,
    kLid,
    kWaitPaper,
};

TEST_F(BankSaveTest, TwentyValuesAndSixteenRowsOfFiveInTheirOrder) {
    const BankSavedValues values = Saved();
    const std::vector<int> fresh{-1, 0, 0, 1, 0, 0, 2, -1, 1, -1, 1, 0, -1, 0, 4, 0, 0, 0, -1, 0};
    EXPECT_EQ(values.ints, fresh);
    ASSERT_EQ(values.vectors.size(), 16u);
    for (const std::vector<int>& row : values.vectors)
        EXPECT_EQ(row.size(), 5u);
}

TEST_F(BankSaveTest, RoundTripGivesTheSameValues) {
    Level().SetModeForTest(Level003Scene::kModeSafe);
    Level().SetSafeStateForTest(Level003Scene::kSafeOpening);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeBoard; }));
    PressButton(0, 2);
    WaitCells(0);
    PressButton(3, 4);
    WaitCells(3);
    const BankSavedValues before = Saved();
    EXPECT_EQ(before.vectors[5], (std::vector<int>{1, 0, 0, 1, 0}));
    Restore(before, Level003Scene::kModeSafe);
    EXPECT_EQ(NonEmptyWarnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeSafe);
    EXPECT_EQ(Level().GetFillCount(0), 1);
    EXPECT_EQ(Level().GetCellContent(3, 0), 0);
    EXPECT_EQ(Level().GetPressed(3, 4), 1);
    const BankSavedValues after = Saved();
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_EQ(after.vectors, before.vectors);
}

// The latches' count ends a step past the last one, where it stays with the opened safe: a save
// made after them continues without a word.
TEST_F(BankSaveTest, TheSafeSavedAfterItsLatchesContinuesWithoutAWarning) {
    Level().SetModeForTest(Level003Scene::kModeSafe);
    Level().SetSafeStateForTest(Level003Scene::kSafeOpening);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeBoard; }));
    Level().SkipMinigame(1.0f);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeLatches; }, 15000));
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() != Level003Scene::kSafeLatches; }, 5000));
    const int mode = Level().GetMode();
    const BankSavedValues before = Saved();
    ASSERT_EQ(before.ints[kUnlock], 7);
    Restore(before, mode);
    EXPECT_EQ(NonEmptyWarnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetUnlockStep(), 7);
}

// A board saved in the second before its first hint (the pointer hidden since the paper's use)
// takes the hint up again when continued, and with it the pointer and the board's help.
TEST_F(BankSaveTest, ABoardSavedBeforeItsFirstHintGivesThePointerBackWhenContinued) {
    Level().SetModeForTest(Level003Scene::kModeSafe);
    Level().SetSafeStateForTest(Level003Scene::kSafeOpening);
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeBoard; }));
    ASSERT_TRUE(Level().IsFirstHintPending());
    const int mode = Level().GetMode();
    const BankSavedValues before = Saved();
    Restore(before, mode);
    EXPECT_EQ(NonEmptyWarnings(), std::vector<std::string>{});
    ASSERT_EQ(Level().GetSafeState(), Level003Scene::kSafeBoard);
    // The game scene brings the pointer back as saved: hidden.
    Level().SetCursorVisible(false, true);
    PassFor(1100);
    EXPECT_FALSE(Level().IsFirstHintPending());
    EXPECT_TRUE(Level().IsCursorVisible());
    EXPECT_TRUE(Said(u"id_dlg_safe_help"));
}

TEST_F(BankSaveTest, AHandWrittenSaveInTheRunningTimerRestartsIt) {
    // Distinct values where they may be: wires 2 of a running timer, handle stage 1, unlock 3,
    // flight 3, letter 2, lid 2, wait-paper 2.
    BankSavedValues values{{-1, 0, 2, 1, 1, 0, 1, -1, 0, 3, 1, 0, -1, 0, 4, 3, 2, 0, 2, 2},
                           std::vector<std::vector<int>>(16, std::vector<int>(5, 0))};
    for (int row = 6; row < 11; ++row)
        values.vectors[static_cast<std::size_t>(row)] = {-1, -1, -1, -1, -1};
    m_level.reset();
    ASSERT_TRUE(Build(true, Level003Scene::kModeRoom));
    SetEvent(u"dynamite_game_started", 1);
    Queue(values);
    TiXmlElement element("level");
    element.SetAttribute("state", 0);
    ASSERT_TRUE(Level().LoadLevelState(&element));
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeTimer);
    EXPECT_EQ(Level().GetWiresCut(), 2);
    EXPECT_EQ(Level().GetTimerState(), Level003Scene::kTimerRunning);
    EXPECT_EQ(Level().GetHandleStage(), 1);
    EXPECT_EQ(Level().GetUnlockStep(), 3);
    EXPECT_EQ(Level().GetFlightStage(), 3);
    EXPECT_EQ(Level().GetLetterStage(), 2);
    EXPECT_EQ(Level().GetLidStage(), 2);
    EXPECT_EQ(Level().GetWaitPaperCounter(), 2);
    // Written back in the same order.
    EXPECT_EQ(Saved().ints, values.ints);
    EXPECT_EQ(Event(u"dynamite_game_started"), 2);
    EXPECT_TRUE(Said(u"id_dlg_tnt_help"));
    EXPECT_FALSE(Level().IsInteractive());
    // The restore's screen entry leaves it at 2; the next entry turns it back to 1.
    const std::u16string room = u"id_room";
    Level().OnScreenEntered(&room);
    EXPECT_EQ(Event(u"dynamite_game_started"), 1);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeTimer);
}

TEST_F(BankSaveTest, ARoomSaveIsInteractiveAndLeavesTheTimerAlone) {
    const BankSavedValues values = Saved();
    SetEvent(u"dynamite_game_started", 1);
    Restore(values, Level003Scene::kModeRoom);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeRoom);
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_FALSE(Level().LoadLevelState(nullptr));
    EXPECT_FALSE(Level().SaveLevelState(nullptr));
}

// The comics' own save restarts a comics before the level's values are read, and the load
// restarts a timer that was running; a comics mode with no comics would hold the bank for ever: it
// goes on in the room, taking presses. The timer's mode left before the timer started (a save the
// game writes when the menu is opened over the close-up at once) starts the timer on the screen's
// entry, without a warning.
TEST_F(BankSaveTest, AComicsOrTimerModeGoesOnOnlyWithWhatItShows) {
    const BankSavedValues values = Saved();
    const struct {
        int mode;
        bool running;
        int expected;
    } cases[] = {
        {Level003Scene::kModeStartComics, false, Level003Scene::kModeRoom},
        {Level003Scene::kModeEnterComics, false, Level003Scene::kModeRoom},
        {Level003Scene::kModeEndComics, false, Level003Scene::kModeRoom},
        {Level003Scene::kModeEndComics, true, Level003Scene::kModeEndComics},
        {Level003Scene::kModeTimer, false, Level003Scene::kModeTimer},
        {Level003Scene::kModeTimer, true, Level003Scene::kModeTimer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.running ? " running" : ""));
        m_level.reset();
        ASSERT_TRUE(Build(true, c.mode));
        if (c.running && c.mode == Level003Scene::kModeTimer)
            SetEvent(u"dynamite_game_started", 1);
        else if (c.running)
            Level().PlayComicsByValue(u"id_comics_bank_end");
        Queue(values);
        TiXmlElement element("user_data");
        element.SetAttribute("state", c.mode);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Level().LoadLevelState(&element));
        m_warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(Level().GetMode(), c.expected);
        const bool timer = c.mode == Level003Scene::kModeTimer;
        EXPECT_EQ(NonEmptyWarnings().size(), c.running || timer ? 0u : 1u);
        EXPECT_EQ(Level().IsInteractive(), c.expected == Level003Scene::kModeRoom);
        EXPECT_EQ(Level().GetTimerStartPending(), timer && !c.running ? 0 : -1);
    }
}

// A save without the bank's block is continued with the start value -1, which is no mode of the
// bank and is what its fresh block holds: the events say what ran. A running timer starts again;
// otherwise the room takes presses. One warning, the game scene's, either way.
TEST_F(BankSaveTest, ASaveWithoutItsBlockGoesOnWhereItsEventsSay) {
    for (const bool inTheTimer : {true, false}) {
        SCOPED_TRACE(inTheTimer ? "left in the timer" : "left in the room");
        m_level.reset();
        if (inTheTimer) {
            EnterRunningTimer();
            ASSERT_FALSE(HasFatalFailure());
            // As the timer's start after the bank's comics marks it.
            SetEvent(u"dynamite_game_started", 1);
        } else {
            ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
        }
        const std::u16string name = u"bank.sav";
        ASSERT_TRUE(Level().SaveGame(&name, 0));
        TiXmlDocument document;
        ASSERT_TRUE(Level().ReadSaveHeader(&name, &document, nullptr, 0));
        TiXmlElement* root = document.RootElement();
        ASSERT_TRUE(root->RemoveChild(root->FirstChildElement("user_data")));

        m_level.reset();
        ASSERT_TRUE(Build(true, -1));
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Level().LoadGame(&document));
        m_warnings = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
        ASSERT_EQ(NonEmptyWarnings().size(), 1u);
        EXPECT_NE(NonEmptyWarnings()[0].find("no \"user_data\""), std::string::npos);
        EXPECT_EQ(Level().GetMode(), inTheTimer ? Level003Scene::kModeTimer : Level003Scene::kModeRoom);
        EXPECT_EQ(Level().IsInteractive(), !inTheTimer);
        EXPECT_EQ(Said(u"id_dlg_tnt_help"), inTheTimer);
        EXPECT_EQ(Event(u"dynamite_game_started"), inTheTimer ? 1 : 0);
    }
}

TEST_F(BankSaveTest, DamagedValuesResetTheirPartWithOneWarning) {
    const BankSavedValues good = Saved();
    struct Damage {
        int intIndex; // -1: a row
        int rowIndex; // the row of five, when intIndex is -1
        int value;
        const char* what;
        std::function<bool(Level003Scene&)> reset;
    };
    const Damage cases[] = {
        {kPending, 0, 1, "timer start pending", [](Level003Scene& l) { return l.GetTimerStartPending() == -1; }},
        {kFarewell, 0, 4, "farewell stage", [](Level003Scene& l) { return l.GetFarewellStage() == 0; }},
        {kFarewell, 0, -1, "farewell stage", [](Level003Scene& l) { return l.GetFarewellStage() == 0; }},
        {kWires, 0, 5, "dynamite timer", [](Level003Scene& l) { return l.GetWiresCut() == 0; }},
        {kWires, 0, -1, "dynamite timer", [](Level003Scene& l) { return l.GetWiresCut() == 0; }},
        {kTimerState, 0, 4, "dynamite timer",
         [](Level003Scene& l) { return l.GetTimerState() == Level003Scene::kTimerIntro; }},
        {kHandleStage, 0, 0, "handle stage", [](Level003Scene& l) { return l.GetHandleStage() == 2; }},
        {kHandleStage, 0, 4, "handle stage", [](Level003Scene& l) { return l.GetHandleStage() == 2; }},
        {kFollowUp, 0, 2, "cabinet follow-up", [](Level003Scene& l) { return l.GetCabinetFollowUp() == -1; }},
        {kUnlock, 0, 8, "unlock step", [](Level003Scene& l) { return l.GetUnlockStep() == -1; }},
        {kPageRead, 0, 2, "note page", [](Level003Scene& l) { return l.GetPageBeingRead() == -1; }},
        {kPageShown, 0, 2, "note page", [](Level003Scene& l) { return l.GetPageShown() == 0; }},
        {kPageShown, 0, -1, "note page", [](Level003Scene& l) { return l.GetPageShown() == 0; }},
        {kRow, 0, 5, "selected row", [](Level003Scene& l) { return l.GetSelectedRow() == -1; }},
        {kSafeState, 0, 3, "safe state", [](Level003Scene& l) { return l.GetSafeState() == 4; }},
        {kSafeState, 0, 21, "safe state", [](Level003Scene& l) { return l.GetSafeState() == 4; }},
        {kSafeState, 0, 10, "safe state", [](Level003Scene& l) { return l.GetSafeState() == 4; }},
        {kFlight, 0, 4, "item flight", [](Level003Scene& l) { return l.GetFlightStage() == 0; }},
        {kLetter, 0, 3, "letter stage", [](Level003Scene& l) { return l.GetLetterStage() == 0; }},
        {kLid, 0, 4, "table lid", [](Level003Scene& l) { return l.GetLidStage() == -1; }},
        {kLid, 0, -2, "table lid", [](Level003Scene& l) { return l.GetLidStage() == -1; }},
        {kWaitPaper, 0, 3, "wait-paper", [](Level003Scene& l) { return l.GetWaitPaperCounter() == 0; }},
        {-1, 5, 6, "safe board", [](Level003Scene& l) { return l.GetFillCount(0) == 0; }},
        {-1, 6, 5, "safe board", [](Level003Scene& l) { return l.GetCellContent(0, 0) == -1; }},
        {-1, 11, 2, "safe board", [](Level003Scene& l) { return l.GetPressed(0, 0) == 0; }},
    };
    for (const Damage& damage : cases) {
        BankSavedValues values = good;
        if (damage.intIndex >= 0)
            values.ints[static_cast<std::size_t>(damage.intIndex)] = damage.value;
        else
            values.vectors[static_cast<std::size_t>(damage.rowIndex)][0] = damage.value;
        // A filled first cell with its chip, so that only the damaged value is bad.
        if (damage.intIndex == -1 && damage.rowIndex == 6) {
            values.vectors[5][0] = 1;
        }
        Restore(values);
        const std::vector<std::string> warnings = NonEmptyWarnings();
        ASSERT_EQ(warnings.size(), 1u) << damage.what << " " << damage.value;
        EXPECT_NE(warnings[0].find(damage.what), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(std::to_string(damage.value)), std::string::npos) << warnings[0];
        EXPECT_TRUE(damage.reset(Level())) << damage.what << " " << damage.value;
    }
}

} // namespace
} // namespace level03test
