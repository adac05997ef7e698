// The mine built on the real game: its start, its objects and cues, the gear puzzle's opening
// and closing, and its saved state.
#include "engine/audio/SoundCueTable.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/levels/level09/MineLevelEnv.h"
#include "tests/game/levels/level09/MineTestEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

namespace level09test {
namespace {

// True when at least one line contains part as a plain substring; an empty list gives false, so a
// build without warnings simply counts as "not warned".
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

// The three modes are taken as given, while -1, 3 and 666 all end in mode 1 with the comics
// playing and a warning. Starting in mode 2 also sets "minigame_started" to 1, which the save
// tests below rely on.
TEST_F(MineTest, StartValueChoosesTheModeAndAValueOutsideTheModesIsReadAsTheComics) {
    const struct {
        int value, mode;
        bool comics, puzzle, warned;
    } cases[] = {
        {-1, 1, true, false, true}, {0, 0, false, false, false}, {1, 1, true, false, false},
        {2, 2, false, true, false}, {3, 1, true, false, true},   {666, 1, true, false, true},
    };
    for (const auto& c : cases) {
        // Builds the level anew for each row, so neither the mode nor the warnings of the row
        // before can answer for this one.
        ASSERT_TRUE(Build(c.value, false)) << c.value;
        EXPECT_EQ(Mine().GetMode(), c.mode) << c.value;
        EXPECT_EQ(Mine().IsComicsPlaying(), c.comics) << c.value;
        EXPECT_EQ(Event(u"minigame_started"), c.puzzle ? 1 : 0) << c.value;
        // Looks for the words of this one warning, so rewording it in the level breaks the rows
        // that expect it.
        EXPECT_EQ(AnyLineHas(m_warnings, "start value"), c.warned) << c.value;
    }
}

TEST_F(MineTest, InitMakesTheEmittersTheBugsAndTheCuesWithoutAWarning) {
    ASSERT_TRUE(Build(1, false));
    // The message is evaluated only when the check fails, that is when the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
    // The ids are walked as plain integers, which needs them to run from 0 without gaps up to
    // kEmitterCount.
    for (int i = 0; i < CLevel09_Shaxta::kEmitterCount; ++i)
        EXPECT_NE(Emitter(static_cast<CLevel09_Shaxta::EmitterId>(i)), nullptr) << i;
    // Only the steam runs from the start.
    for (int i = 0; i < CLevel09_Shaxta::kEmitterCount; ++i)
        EXPECT_EQ(Emitter(static_cast<CLevel09_Shaxta::EmitterId>(i))->IsRunning(), i == CLevel09_Shaxta::kSteam) << i;
    EXPECT_EQ(Mine().GetBugSwarm().Bugs().size(), 7u);
    ASSERT_EQ(Mine().GetGuideBug().Bugs().size(), 1u);
    const auto& path = Mine().GetGuideBug().Waypoints();
    // Stops the test on a wrong length, because the checks below index the path and read both its
    // ends.
    ASSERT_EQ(path.size(), 27u);
    EXPECT_FLOAT_EQ(path.front().x, 123.0f);
    EXPECT_FLOAT_EQ(path.back().x, -400.0f);
    EXPECT_FLOAT_EQ(path.back().y, -300.0f);
    EXPECT_EQ(path[8].kind, CLightBugs::kWaypointPark);
    // Exactly one point has a kind other than 0. Together with the check of path[8] this rules out
    // a second special stop anywhere on the guide's way.
    EXPECT_EQ(std::count_if(path.begin(), path.end(), [](const LightBugWaypoint& p) { return p.kind != 0; }), 1);
    EXPECT_EQ(Mine().GetFireArea().x, 757);
    EXPECT_EQ(Mine().GetFireArea().height, 115);
    EXPECT_EQ(Mine().GameEvent(u"dnevnik_medalion2"), 1);

    const char16_t* cues[] = {u"звуки окружения", u"жуки полетели на ящик", u"начинает литься вода", u"рычаг на полу"};
    SoundCueTable& table = Mine().GetLevelCues();
    for (const char16_t* cue : cues)
        EXPECT_NE(table.FindCue(cue), -1);
    // 29 in their order after the game scene's own.
    const int first = table.FindCue(u"звуки окружения");
    // Places are measured from the first cue of the level, so cues added to the game scene's table
    // do not shift them. The 29 cues have offsets 0 to 28, which makes this one the last; a cue
    // inserted in the middle changes the offsets after it.
    EXPECT_EQ(table.FindCue(u"рычаг на полу") - first, 28);
    EXPECT_EQ(table.FindCue(u"ящик загорелся") - first, 21);
    EXPECT_EQ(table.FindCue(u"ножницами режем") - first, 2);
}

// Solving and skipping only ask for a screen change and the mode falls back to 0 when it runs; the
// back button drops the mode at once. Each of the three ways gets its own build, since the events
// would otherwise carry over.
TEST_F(MineTest, SolvingOrSkippingThePuzzleClosesItAtTheNextEntryButTheBackButtonKeepsItStarted) {
    // Solved: the gear puzzle's event closes it through the screen's next entry.
    ASSERT_TRUE(Build(2, false));
    Mine().Enter(u"id_room2");
    EXPECT_EQ(Mine().GetMode(), 2);
    ASSERT_FALSE(Services().RemarksWithDelays().empty());
    EXPECT_EQ(Services().RemarksWithDelays().front(), (std::pair<std::u16string, int>{u"id_dlg_first_minigame", 200}));
    EXPECT_EQ(Event(u"first_minigame_dialog"), 1);
    // The event is handed straight to the level with the puzzle as its publisher, so the gears
    // need not be played through to reach the solved state.
    event_system::CEvent solved(CMinigameShaxta::kEventSolved);
    EXPECT_TRUE(Mine().OnEvent(static_cast<event_system::CEventPublisher*>(&Mine().GetGearPuzzle()), &solved));
    EXPECT_EQ(Event(u"minigame_state"), 1);
    // Between the solving and the change the puzzle is already marked closed while the mode is
    // still 2. RunChange below ends this state: mode 0, the mark cleared and "minigame_started"
    // back to 0.
    EXPECT_TRUE(Mine().IsGearPuzzleClosed());
    EXPECT_EQ(Mine().GetMode(), 2);
    // The change leads to the same room the player is in; it serves only to pass through the entry
    // that closes the puzzle.
    ASSERT_EQ(Mine().pendingScreen, u"id_room2");
    // The second room lists no finds: its list completed at the entry, and the change waits for
    // its result's flight.
    ASSERT_TRUE(PassUntil([&] { return !Mine().IsTakeInProgress(); }));
    Mine().RunChange();
    EXPECT_EQ(Mine().GetMode(), 0);
    EXPECT_FALSE(Mine().IsGearPuzzleClosed());
    EXPECT_EQ(Event(u"minigame_started"), 0);

    // Skipped through the panel: the same, the gears left where they were.
    ASSERT_TRUE(Build(0, false));
    Mine().Enter(u"id_room2");
    Mine().StartGearPuzzle();
    Mine().SkipMinigame(0.0f);
    EXPECT_EQ(Event(u"minigame_state"), 1);
    ASSERT_TRUE(PassUntil([&] { return !Mine().IsTakeInProgress(); }));
    Mine().RunChange();
    EXPECT_EQ(Mine().GetMode(), 0);

    // Left by the back button: room mode, "minigame_started" stays 1, nothing solved.
    ASSERT_TRUE(Build(0, false));
    Mine().Enter(u"id_room2");
    Mine().StartGearPuzzle();
    ASSERT_TRUE(Mine().IsMinigameMode());
    // No RunChange follows here, because the back button leaves the mode without a screen change.
    Mine().OnBackButton(0);
    EXPECT_EQ(Mine().GetMode(), 0);
    EXPECT_EQ(Event(u"minigame_started"), 1);
    EXPECT_EQ(Event(u"minigame_state"), 0);
    EXPECT_FALSE(Mine().IsMinigameMode());
}

// In the room the answer follows the argument, but in the puzzle even false gets a yes. The
// question comes right after the start with no time passed, so the delayed first dialogue is not
// yet running.
TEST_F(MineTest, TheMenuStaysAllowedInThePuzzleWhileNoDialogueRuns) {
    ASSERT_TRUE(Build(0, false));
    EXPECT_FALSE(Mine().CanOpenInGameMenu(false));
    EXPECT_TRUE(Mine().CanOpenInGameMenu(true));
    Mine().StartGearPuzzle();
    EXPECT_TRUE(Mine().CanOpenInGameMenu(false));
}

// The level's thirteen values, then the puzzle's 21 with its pin tops after the 18th.
struct SavedSet {
    std::vector<int> ints;
    // Kept apart from the ints, so the place of an array among them is not recorded here; whoever
    // replays the set must push it at the right index.
    std::vector<std::vector<int>> arrays;
};

// Follows "minigame_started" through a save: 1 while the puzzle runs, 2 after the load, and 1
// again once the next entry has reopened it. The moved gear survives the load but not that
// reopening.
TEST_F(MineTest, SaveRoundTripWithThePuzzleOpenReopensItWithItsGears) {
    ASSERT_TRUE(Build(2, false));
    Mine().Enter(u"id_room2");
    // Gear 3 (the smallest) from pin 0 to pin 2.
    CMinigameShaxta& puzzle = Mine().GetGearPuzzle();
    const int top = puzzle.PinTop(0);
    ASSERT_EQ(top, 3);
    const PointF from = kGearPlaces[0][3];
    // A first press picks the gear up and a second one puts it down, with no button release
    // between them. The offset is added to the gear's place to get the point pressed.
    puzzle.OnLButtonDown(static_cast<int>(from.x) + 155, static_cast<int>(from.y) + 28, 1);
    ASSERT_EQ(puzzle.HeldGear(), 3);
    puzzle.OnMouseMove(828, 400, 0);
    puzzle.OnLButtonDown(828, 400, 1);
    ASSERT_EQ(puzzle.Gear(3).pin, 2);

    TiXmlElement element("user_data");
    // Empties the queues first, so that the lists read below hold this save alone and their length
    // can be checked.
    Mine().ClearSaveQueues();
    ASSERT_TRUE(Mine().SaveLevelState(&element));
    // The mode travels as an attribute of the element and not among the queued ints, so both are
    // needed for a load.
    EXPECT_STREQ(element.Attribute("state"), "2");
    // Takes copies of both lists, since the next Build replaces the level they come from.
    const SavedSet saved{Mine().GetSaveInts(), Mine().GetSaveIntVectors()};
    ASSERT_EQ(saved.ints.size(), static_cast<std::size_t>(CLevel09_Shaxta::kSavedIntCount) +
                                     static_cast<std::size_t>(CMinigameShaxta::kSavedIntCount));
    // actionState -1 and boxState -1 in their places.
    EXPECT_EQ(saved.ints[3], -1);
    EXPECT_EQ(saved.ints[8], -1);
    const int minigameStarted = Event(u"minigame_started");
    EXPECT_EQ(minigameStarted, 1);

    ASSERT_TRUE(Build(0, true));
    // The event is carried over by hand and must be set before the load, which reads it to decide
    // whether mode 2 may go on.
    SetEvent(u"minigame_started", minigameStarted);
    Mine().ClearSaveQueues();
    for (std::size_t i = 0; i < saved.ints.size(); ++i) {
        Mine().PushSaveInt(saved.ints[i]);
        // With thirteen level values this is index 30, the puzzle's eighteenth int, and the pin
        // tops go in right behind it. Any other place would break the order in which the puzzle
        // wrote them.
        if (i == static_cast<std::size_t>(CLevel09_Shaxta::kSavedIntCount) + 17)
            Mine().PushSaveIntArray(saved.arrays[0].data(), static_cast<int>(saved.arrays[0].size()));
    }
    ASSERT_TRUE(Mine().LoadLevelState(&element));
    EXPECT_EQ(Mine().GetMode(), 2);
    EXPECT_EQ(Event(u"minigame_started"), 2);
    // Checked before the entry, as the load alone brings the gears back to where they were saved.
    EXPECT_EQ(Mine().GetGearPuzzle().Gear(3).pin, 2);
    EXPECT_EQ(Mine().GetGearPuzzle().PinTop(2), 3);
    // The next entry reopens the puzzle and asks for its dialogue once more.
    Services().ClearRemarks();
    Mine().Enter(u"id_room2");
    EXPECT_EQ(Event(u"minigame_started"), 1);
    EXPECT_TRUE(Mine().IsMinigameMode());
    EXPECT_EQ(Mine().GetGearPuzzle().Gear(3).pin, 0) << "the opening puts the gears back";
    ASSERT_FALSE(Services().RemarksWithDelays().empty());
    EXPECT_EQ(Services().RemarksWithDelays().back(), (std::pair<std::u16string, int>{u"id_dlg_first_minigame", 200}));
}

// The level's values as written by hand, then the untouched puzzle's own set.
void PushHandWrittenSave(CLevel09_Shaxta& mine, const std::vector<int>& levelInts) {
    mine.ClearSaveQueues();
    // The puzzle writes into the level's own queues, which is why its values are then read from
    // the level.
    mine.GetGearPuzzle().SaveTo(mine);
    // Copied, because the queues are cleared again below to let the level's values go in first.
    const std::vector<int> puzzleInts = mine.GetSaveInts();
    const std::vector<int> tops = mine.GetSaveIntVectors().at(0);
    mine.ClearSaveQueues();
    for (const int value : levelInts)
        mine.PushSaveInt(value);
    for (std::size_t i = 0; i < puzzleInts.size(); ++i) {
        mine.PushSaveInt(puzzleInts[i]);
        // Index 17 is the eighteenth value. It counts the puzzle's ints only, unlike the round
        // trip above, where the level's are in the same list.
        if (i == 17)
            mine.PushSaveIntArray(tops.data(), static_cast<int>(tops.size()));
    }
}

TEST_F(MineTest, ASaveDuringTheBugsFlightToTheBoxSendsThemAgain) {
    BuildInHall();
    // Set before the load: the event at 1 with an idle boxState is what tells the level that the
    // bugs were on their way.
    SetEvent(u"box_state", 1);
    TiXmlElement element("user_data");
    element.SetAttribute("state", 0);
    // boxState -1 (idle) in the ninth place.
    PushHandWrittenSave(Mine(), {0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0});
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Mine().LoadLevelState(&element));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Mine().GetBugSwarm().IsMoving());
    // They settle on the box and set it on fire.
    ASSERT_TRUE(PassUntil([&] { return Mine().GetBoxState() >= 0; }, 60000)) << Mine().GetBugSwarm().Centre().x;
    const PointF centre = Mine().GetBugSwarm().Centre();
    // The swarm only has to settle about the box, so the centre may lie between 774 and 894 across
    // and between 511 and 551 down.
    EXPECT_NEAR(centre.x, 834.0f, 60.0f);
    EXPECT_NEAR(centre.y, 531.0f, 20.0f);

    // Without the flight in the save (box_state 0) nothing moves.
    BuildInHall();
    // The same values and element as in the first half; only the event differs, so it alone
    // decides whether the bugs fly.
    PushHandWrittenSave(Mine(), {0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0});
    ASSERT_TRUE(Mine().LoadLevelState(&element));
    EXPECT_FALSE(Mine().GetBugSwarm().IsMoving());
}

// A mode nothing ends (the comics mode without the comics the save brought back, a mode the mine
// has not) is the room; an action's state and its count of blows come back together or not at
// all. One warning for each.
TEST_F(MineTest, ARestoredModeOrActionNothingEndsStartsAgain) {
    // The gear puzzle's mode goes on only while its event says it runs ("minigame_started" 1); the
    // restored screen's entry starts such a puzzle again, also where the block lost its mode.
    const struct {
        const char* state;
        bool comicsPlaying;
        bool puzzleStarted;
        // The state and step written to the save. The rows accept 1 with 2 and 3 with -1, but
        // refuse the states 4 and -2 and the steps 3 and -2; a refused pair comes back as -1 and
        // 0.
        int actionState, actionStep;
        int mode, actionStateAfter, actionStepAfter;
        // Counted as lines on the error stream, so a warning must stay on one line.
        std::size_t warnings;
    } cases[] = {
        {"0", false, false, -1, 0, 0, -1, 0, 0},  {"1", true, false, -1, 0, 1, -1, 0, 0},
        {"1", false, false, -1, 0, 0, -1, 0, 1},  {"2", false, true, -1, 0, 2, -1, 0, 0},
        {"2", false, false, -1, 0, 0, -1, 0, 1},  {"3", false, false, -1, 0, 0, -1, 0, 1},
        {"-1", false, false, -1, 0, 0, -1, 0, 1}, {"0", false, false, 1, 2, 0, 1, 2, 0},
        {"0", false, false, 3, -1, 0, 3, -1, 0},  {"0", false, false, 4, 1, 0, -1, 0, 1},
        {"0", false, false, 1, 3, 0, -1, 0, 1},   {"0", false, false, -2, 1, 0, -1, 0, 1},
        {"0", false, false, 0, -2, 0, -1, 0, 1},  {"0", false, true, -1, 0, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.actionState) + " " + std::to_string(c.actionStep) +
                     (c.puzzleStarted ? " puzzle started" : ""));
        BuildInHall();
        // The comics must be playing before the load, for mode 1 is kept only when there is
        // something to end it.
        if (c.comicsPlaying)
            Mine().PlayComicsByValue(u"id_comics_start", false);
        // Also set before the load. A 1 becomes 2 whatever mode was saved, as in the last row,
        // where the mode is 0 and the entry is still to restart the puzzle.
        Mine().SetEvent(u"minigame_started", c.puzzleStarted ? 1 : 0);
        TiXmlElement element("user_data");
        element.SetAttribute("state", c.state);
        PushHandWrittenSave(Mine(), {0, 0, 0, c.actionState, c.actionStep, 0, 0, 0, -1, 0, 0, 0, 0});
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(Mine().LoadLevelState(&element));
        const std::vector<std::string> lines = leveltest::CapturedLines(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(Mine().GetMode(), c.mode);
        EXPECT_EQ(Mine().GetActionState(), c.actionStateAfter);
        EXPECT_EQ(Mine().GetActionStep(), c.actionStepAfter);
        EXPECT_EQ(lines.size(), c.warnings);
        EXPECT_EQ(Mine().Event(u"minigame_started"), c.puzzleStarted ? 2 : 0);
    }
}

} // namespace
} // namespace level09test

namespace level09test {
namespace {

TEST_F(MineTest, ThePuzzlesFirstDialogueStartsAfter200Ms) {
    ASSERT_TRUE(Build(0, false));
    Mine().Enter(u"id_room2");
    Mine().StartGearPuzzle();
    EXPECT_FALSE(Mine().IsDialogRunning());
    // Looks at the start and 400 ms later, so it proves the dialogue begins somewhere between; the
    // 200 itself is checked on the recorded remark in the tests above.
    PassFor(400);
    EXPECT_TRUE(Mine().IsDialogRunning());
}

} // namespace
} // namespace level09test

namespace level09test {
namespace {

TEST_F(MineTest, TheGroupHintPointsToTheKaretaOnlyWithTenOrElevenPlanksAndTheRightOnesLeft) {
    // The ten planks outside the kareta, taken from the front of the list; with the kareta's two
    // they make the twelve of the collection.
    const std::vector<std::u16string> others{u"mod_it_00",   u"mod_it_01",  u"mod_it_02", u"mod_it_03",
                                             u"mod_it_04",   u"mod_it_05",  u"mod_it_06", u"mod_it_00_2",
                                             u"mod_it_01_2", u"mod_it_02_2"};
    const struct {
        const char* what;
        const char16_t* screen;
        int othersTaken;
        bool firstKaretaTaken;
        bool secondKaretaTaken;
        bool answer;
        const char16_t* item;
    } cases[] = {
        {"ten taken, both kareta planks left", u"id_room2", 10, false, false, true, u"mod_it_00_1"},
        {"eleven taken, the second left", u"id_room2", 10, true, false, true, u"mod_it_01_1"},
        {"eleven taken, the first left", u"id_room2", 10, false, true, true, u"mod_it_00_1"},
        {"nine taken", u"id_room2", 9, false, false, false, nullptr},
        {"ten taken, one of them a kareta plank", u"id_room2", 9, true, false, false, nullptr},
        {"twelve taken", u"id_room2", 10, true, true, false, nullptr},
        {"ten taken, asked in the hall", u"id_room", 10, false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        BuildInHall();
        Mine().StartPlankCollection();
        ASSERT_TRUE(Mine().IsGroupModeActive()) << c.what;
        // A plank counts as taken once it is disabled, so the rows need no clicks or flights. The
        // collection must already have been started.
        for (int i = 0; i < c.othersTaken; ++i)
            Mine().FindItemById(others[static_cast<std::size_t>(i)].c_str(), -1, false)->enabled = false;
        if (c.firstKaretaTaken)
            Mine().FindItemById(u"mod_it_00_1", -1, false)->enabled = false;
        if (c.secondKaretaTaken)
            Mine().FindItemById(u"mod_it_01_1", -1, false)->enabled = false;
        Mine().Enter(c.screen);
        CScreenItem* item = nullptr;
        PointF point{-1.0f, -1.0f};
        EXPECT_EQ(Mine().GetGroupModeHint(&item, &point), c.answer) << c.what;
        // Without a hint the item and the point have no meaning, so they are not looked at.
        if (!c.answer)
            continue;
        ASSERT_NE(item, nullptr) << c.what;
        EXPECT_EQ(item->id, c.item) << c.what;
        // The point is the same whichever plank is left, although the item differs: it marks one
        // place in the second room and not the plank itself.
        EXPECT_FLOAT_EQ(point.x, 45.0f) << c.what;
        EXPECT_FLOAT_EQ(point.y, 339.0f) << c.what;
    }
}

// "kareta_completed" works as a step counter: 1 after the first plank, 2 after the second together
// with the request for the hall, and 3 once that change has run.
TEST_F(MineTest, TheSecondKaretaPlankFreezesTheGroupAndSendsThePlayerBackToTheHall) {
    BuildInHall();
    Mine().StartPlankCollection();
    EXPECT_EQ(Event(u"collect_doski"), 1);
    Mine().Enter(u"id_kareta");
    CScreenItem* first = Mine().FindItemById(u"mod_it_00_1", -1, false);
    Mine().OnItemCollected(first, false);
    EXPECT_EQ(Event(u"kareta_completed"), 1);
    EXPECT_TRUE(Mine().pendingScreen.empty());
    // Counted by collections, not by planks: the same plank twice sends the player back too.
    Mine().OnItemCollected(first, false);
    EXPECT_EQ(Event(u"kareta_completed"), 2);
    EXPECT_EQ(Mine().pendingScreen, u"id_room");
    Mine().RunChange();
    EXPECT_EQ(Event(u"kareta_completed"), 3);
}

} // namespace
} // namespace level09test
