// The lock room's script: start stages, the opening, the dialogue-end rules, the use cues, the
// hints, the pendulum and the lamp.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/EventList.h"
#include "engine/data/Random.h"
#include "engine/data/TextTable.h"
#include "tests/game/levels/level02/LockRoomTestEnv.h"

#include <algorithm>
#include <filesystem>

namespace level02test {
namespace {

// Objects are numbered as they are made, so comparing two handles tells which came first. The save
// relies on this order: its grids store handles, which mean the same pieces only if each build
// makes them alike.
TEST_F(LockRoomTest, BuildsQuietlyWithItsObjectsInOrder) {
    ASSERT_TRUE(Build(false, Level002Scene::kStageComics));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageComics);
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_FALSE(Level().IsInteractive());
    // The light particles first, then the level's objects in their table's order.
    EXPECT_LT(Level().GetLightParticles(), Level().GetLid(0));
    EXPECT_LT(Level().GetLid(1), Level().GetHomeGrid()[0][0]);
    EXPECT_LT(Level().GetHomeGrid()[4][4], Level().GetKeyObject(0));
    EXPECT_LT(Level().GetGear(2), Level().GetLampLight());
    EXPECT_LT(Level().GetLampLight(), Level().GetClock());
    // The first index is the column. The next column is one handle further and the next row five,
    // so the pieces are made row by row, while the grid is stored by columns.
    EXPECT_EQ(Level().GetHomeGrid()[1][0] - Level().GetHomeGrid()[0][0], 1);
    EXPECT_EQ(Level().GetHomeGrid()[0][1] - Level().GetHomeGrid()[0][0], 5);
    EXPECT_EQ(Level().GetShuffleCount(), 18);
    // The shuffle runs during the build and logs two cells for each of its 18 swaps.
    EXPECT_EQ(Level().GetSwapLogA().size(), 36u);
    EXPECT_EQ(Level().GetPeriod(), 5000);
    EXPECT_EQ(Level().GetLevelCues().CueCount(), 22 + 12);
}

TEST_F(LockRoomTest, StartStageTable) {
    // Each row builds a level from nothing. The columns say how it was asked to start, what it
    // then plays, whether the player may act, and whether the build itself leaves a profile save
    // on disk.
    const struct {
        int stage;
        bool applySave;
        bool comics;
        bool interactive;
        bool savedAtOnce;
    } cases[] = {
        {Level002Scene::kStageComics, false, true, false, true},
        {Level002Scene::kStageOpening, false, false, false, true},
        {Level002Scene::kStageRoom, false, false, true, true},
        // A start of -1 names no stage: the comics stage stays.
        {-1, false, true, false, true},
        // A restored level plays neither the comics nor the opening's set-up, and waits for its
        // timed save.
        {Level002Scene::kStageComics, true, false, true, false},
    };
    // The path is kept by value, so it stays usable while the loop below tears the environment
    // down and sets it up again.
    const std::filesystem::path profileSave = m_host.UserFolder("Vorrel Demo") / "profile1.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // The framework runs the set-up once per test, so each case renews it by hand. The order
        // leaves one set-up open at the end, which the framework's own tear-down then closes.
        TearDown();
        SetUp();
        // A save left by an earlier case would make the check below true by itself. Removing a
        // file that does not exist is no error, so the first case needs no special treatment.
        std::filesystem::remove(profileSave);
        ASSERT_TRUE(Build(c.applySave, c.stage));
        EXPECT_EQ(Level().IsComicsPlaying(), c.comics);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        EXPECT_EQ(std::filesystem::exists(profileSave), c.savedAtOnce);
    }
}

// This test follows the opening as a chain in which time and dialogue take turns: a timed step
// runs until its dialogue starts, and only the end of that dialogue moves to the next step. The
// dialogue ends are called by the test, since nobody clicks them away here.
TEST_F(LockRoomTest, ComicsEndLeadsThroughTheOpeningToTheRoom) {
    ASSERT_TRUE(Build(false, Level002Scene::kStageComics));
    Level().OnComicsEnd();
    // The same screen entered again through black.
    ASSERT_TRUE(PassUntil([&] { return Level().GetStage() == Level002Scene::kStageOpening; }, 1500));
    // The pending value is back at -1 once the stage has been entered, so the change of stage is
    // not asked for a second time.
    EXPECT_EQ(Level().GetOpeningPending(), -1);
    Pass();
    Pass();
    EXPECT_EQ(Level().GetOpeningStep(), 0);
    // Step 1 is reached by time alone. The limit makes the test fail if the opening gets stuck,
    // where an open wait would hang.
    ASSERT_TRUE(PassUntil([&] { return Level().GetOpeningStep() == 1; }, 2200));
    // The progress rests at 0.85 while the first dialogue is shown and at 1.85 during the second,
    // exactly one whole unit further.
    EXPECT_FLOAT_EQ(Level().GetOpeningProgress(), 0.85f);
    // The step changes first and its dialogue starts on the following update, so one more pass is
    // needed before looking for it.
    Pass();
    EXPECT_TRUE(Said(u"id_intro1"));
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Level().GetOpeningStep(), 2);
    ASSERT_TRUE(PassUntil([&] { return Level().GetOpeningStep() == 3; }, 2200));
    EXPECT_FLOAT_EQ(Level().GetOpeningProgress(), 1.85f);
    Pass();
    EXPECT_TRUE(Said(u"id_intro2"));
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Level().GetOpeningStep(), 4);
    Pass();
    // The room follows on the update after step 4 is set, not inside the dialogue's end.
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageRoom);
    // On entering the room the step goes from 4 back to 3, the same value the hand-written save of
    // a finished opening carries.
    EXPECT_EQ(Level().GetOpeningStep(), 3);
    // The event is 1 while the third dialogue is on screen and 2 when it has ended. The 1 is what
    // the first dialogue-end rule looks for.
    EXPECT_EQ(Event(u"intro3_state"), 1);
    EXPECT_TRUE(Said(u"id_intro3"));
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"intro3_state"), 2);
}

TEST_F(LockRoomTest, OnlyTheFirstDialogueEndRuleThatHoldsFires) {
    // The rows follow the order in which the rules are tried. Most rows also set the trigger of a
    // later rule, which must stay unanswered: with paper_take at 1 and suitcase_state at 2, only
    // the paper's event may change.
    const struct {
        const char* name;
        std::vector<std::pair<const char16_t*, int>> events;
        const char16_t* changed;
        int value;
    } cases[] = {
        {"intro before all", {{u"intro3_state", 1}, {u"picture_to_down", 1}}, u"intro3_state", 2},
        {"safe task", {{u"picture_to_down", 1}, {u"paper_take", 1}}, u"show_safe_show_task", 1},
        {"cabinet task", {{u"tumba_task_show", 1}, {u"convert_take", 1}}, u"tumba_task_show1", 1},
        {"cabinet task not once the key is taken",
         {{u"tumba_task_show", 1}, {u"key_take", 1}, {u"convert_take", 1}},
         u"convert_take1",
         1},
        {"letter", {{u"convert_take", 1}, {u"door_task_show", 1}}, u"convert_take1", 1},
        {"door task", {{u"door_task_show", 1}, {u"paper_take", 1}}, u"door_task_show1", 1},
        {"paper", {{u"paper_take", 1}, {u"suitcase_state", 2}}, u"show_tasker_paper_take", 1},
        {"suitcase", {{u"suitcase_state", 2}}, u"show_tasker_move_suitcase", 1},
        {"open door", {{u"key_steam_to_door_zamok", 2}}, u"show_tasker_open_door", 1},
    };
    // The events that the rules write, one for each rule. They double as the rules' memory: once
    // written, the rule no longer holds and the next one gets its turn.
    const char16_t* guards[] = {
        u"intro3_state",    u"show_safe_show_task",    u"tumba_task_show1",          u"convert_take1",
        u"door_task_show1", u"show_tasker_paper_take", u"show_tasker_move_suitcase", u"show_tasker_open_door"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case, since an event written by one rule would keep that rule
        // from firing in a later case.
        TearDown();
        SetUp();
        ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        // These values are read after the triggers are set, because intro3_state is both a trigger
        // and a written event: it stands at 1 here and must read 2 afterwards.
        std::vector<int> before;
        for (const char16_t* guard : guards)
            before.push_back(Event(guard));
        Level().OnDialogEnd(m_now);
        // All eight events are compared, so a second rule firing in the same call would be found
        // as well as a missing one.
        for (std::size_t i = 0; i < std::size(guards); ++i) {
            // The view makes this a comparison of the text; two plain pointers would be compared
            // by address.
            const bool isChanged = std::u16string_view(guards[i]) == c.changed;
            EXPECT_EQ(Event(guards[i]), isChanged ? c.value : before[i]) << i;
        }
    }
}

// Nothing is set between the two dialogue ends. The first answers the paper, whose written event
// then blocks that rule, and so the second gets through to the suitcase, which has been waiting
// since the start.
TEST_F(LockRoomTest, PendingTaskEventsComeOnePerDialogueEnd) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    SetEvent(u"suitcase_state", 2);
    SetEvent(u"paper_take", 1);
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"show_tasker_paper_take"), 1);
    EXPECT_EQ(Event(u"show_tasker_move_suitcase"), 0);
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"show_tasker_move_suitcase"), 1);
}

// Builds the list of values from before a use, holding a single event. The value after the use is
// read from the level's own events, so a test needs both this and SetEvent to describe one change.
EventList Snapshot(const char16_t* name, int value) {
    EventListEntry entry;
    entry.name = name;
    entry.value = value;
    return {entry};
}

TEST_F(LockRoomTest, UseCuesFollowTheBeforeAndNowValues) {
    // A cue depends on both ends of a change. The suitcase going from 0 to 2 makes a sound, while
    // 1 to 2 is silent although it ends at the same value, so looking at the new value alone would
    // not do.
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int before;
        int now;
        const char16_t* cue; // null: none
    } cases[] = {
        {u"id_co_suitcase", u"suitcase_state", 0, 2, u"звук всяческого движения"},
        {u"id_co_suitcase", u"suitcase_state", 2, 3, u"клик на закрытую дверь"},
        {u"id_co_suitcase", u"suitcase_state", 1, 2, nullptr},
        {u"id_co_curtain", u"curtain_open", 0, 1, u"звук всяческого движения"},
        {u"id_co_drawer", u"open_drawer", 0, 1, u"звук всяческого движения"},
        {u"id_co_shkaf_up", u"open_shkaf_up", 0, 1, u"звук всяческого движения"},
        {u"id_co_picture", u"picture_to_down", 0, 1, u"звук всяческого движения"},
        {u"id_co_lamp_place", u"lamp_to_light", 0, 1, u"звуки лампы"},
        {u"id_co_lamp_place", u"lamp_to_place", 0, 1, u"звуки лампы"},
        {u"id_co_lamp_place", u"paper_to_light", 0, 1, u"проявление кода на бумаге"},
        {u"id_co_door_zamok", u"key_steam_to_door_zamok", 0, 1, u"применяем ключ"},
        {u"id_co_tumba", u"tumba_state", 0, 2, u"открытие тумбы"},
        // The event on another object plays nothing.
        {u"id_co_drawer", u"curtain_open", 0, 1, nullptr},
        // Unchanged.
        {u"id_co_tumba", u"tumba_state", 2, 2, nullptr},
    };
    // One level serves all the cases here, which is why each case clears the recorded cues first
    // and puts its event back to 0 at the end.
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    for (const auto& c : cases) {
        // The trace shows the first six letters of the event name, copied to plain chars; the
        // names are ASCII and longer than that.
        SCOPED_TRACE(std::string(c.event, c.event + 6));
        Services().Clear();
        SetEvent(c.event, c.now);
        const std::u16string contact = c.contact;
        const EventList before = Snapshot(c.event, c.before);
        Level().OnItemUsed(&contact, true, &before);
        if (c.cue)
            EXPECT_EQ(Services().Cues(), std::vector<std::u16string>{c.cue});
        else
            EXPECT_TRUE(Services().Cues().empty());
        SetEvent(c.event, 0);
    }
    // An empty snapshot plays nothing.
    Services().Clear();
    // The cabinet's change from 0 to 2 has a cue in the table above. With an empty list the old
    // value is unknown, and it must not be taken for 0.
    SetEvent(u"tumba_state", 2);
    const std::u16string tumba = u"id_co_tumba";
    const EventList empty;
    Level().OnItemUsed(&tumba, true, &empty);
    EXPECT_TRUE(Services().Cues().empty());
}

TEST_F(LockRoomTest, ClicksOnClosedThingsAndTheUsedUpDoor) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    const std::u16string tumba = u"id_co_tumba";
    const std::u16string door = u"id_co_door_zamok";
    // With false as the flag, the cabinet and the door each answer with the sound of a closed
    // thing.
    Level().OnContactObjectUsed(&tumba, false);
    Level().OnContactObjectUsed(&door, false);
    EXPECT_EQ(Services().Cues(), (std::vector<std::u16string>{u"клик на закрытую тумбу", u"клик на закрытую дверь"}));
    SetEvent(u"run_zamok_game", 1);
    SetEvent(u"key_steam_to_door_zamok", 1);
    // The events already allow the lock here, yet a click with false leaves the room as it is. The
    // next call differs only in the flag and opens the lock, so the events alone are not enough.
    Level().OnContactObjectUsed(&door, false);
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageRoom);
    Level().OnContactObjectUsed(&door, true);
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageLock);
    // The minigame panel slides in.
    EXPECT_FALSE(Level().IsFullyShown());
    PassFor(900);
    EXPECT_TRUE(Level().IsFullyShown());
}

TEST_F(LockRoomTest, GeneralHintWithAndWithoutTheRandomItem) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    // The lamp has to be placed and unlit for the level to offer a hint of its own; the loop at
    // the end of the test covers the other two situations.
    SetEvent(u"lamp_to_place", 1);
    // First draws % 400 and second draws % 1000, worked out apart from the code: seed 1 gives
    // 41 and 467, seed 10 gives 71 and 899, seed 100 gives 365, seed 20000 gives 182 and 767.
    struct Case {
        const char* name;
        bool randomItemOnScreen;
        bool curtainOpen;
        bool drawerOpen;
        std::uint32_t seed;
        // The hint mode that must be recorded; -1 means that the level itself showed no hint.
        int mode;
        float x;
    };
    // With seed 1 the first draw, 41, is below 100, so the level gives its own hint, and the
    // second, 467, is below 500, which picks the curtain at x 968. Seed 10 also passes the first
    // test with 71, but 899 picks the drawer at x 89. Seed 100 draws 365, so the hint is left to
    // the game scene, unless the random item is gone.
    const Case cases[] = {
        {"curtain below 500", true, false, false, 1, 0, 968.0f},
        {"drawer from 500", true, false, false, 10, 0, 89.0f},
        {"drawer once the curtain is open", true, true, false, 1, 0, 89.0f},
        {"nothing left to show", true, true, true, 1, -1, 0.0f},
        {"the game scene's hint from 100", true, false, false, 100, -1, 0.0f},
        {"without the random item always", false, false, false, 100, 0, 968.0f},
        {"without the random item, drawer", false, false, false, 20000, 0, 89.0f},
    };
    CGameScreen* room = Level().GetCurrentScreen();
    ASSERT_NE(room, nullptr);
    // Owns the random item while it is off the screen, so that it is not destroyed and can be put
    // back at the end.
    std::vector<std::unique_ptr<CScreenItem>> stash;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases with the item come first in the table and the ones without it last, so it is
        // taken out once and stays out.
        if (!c.randomItemOnScreen && stash.empty()) {
            auto found = std::find_if(room->items.begin(), room->items.end(),
                                      [](const auto& item) { return item->id == u"_random_item_"; });
            ASSERT_NE(found, room->items.end());
            stash.push_back(std::move(*found));
            // Moving the pointer out leaves an empty entry in the list. It is erased at once,
            // before the level walks its items again.
            room->items.erase(found);
        }
        SetEvent(u"curtain_open", c.curtainOpen ? 1 : 0);
        SetEvent(u"open_drawer", c.drawerOpen ? 1 : 0);
        Services().ClearHints();
        // The seed is set right before the hint, because any other use of the random numbers in
        // between would shift the two draws the table counts on.
        SeedRandom(c.seed);
        // A null item asks for the general hint; the item hints are tested separately below.
        Level().ShowLevelHint(nullptr);
        EXPECT_EQ(Services().LastHintMode(), c.mode);
        if (c.mode != -1) {
            ASSERT_EQ(Services().LastHintPoints().size(), 1u);
            EXPECT_FLOAT_EQ(Services().LastHintPoints()[0].x, c.x);
        }
    }
    // Without the lamp placed, or once it is lit, no level hint.
    for (const auto& [place, light] : {std::pair{0, 0}, std::pair{1, 1}}) {
        // The last case left curtain and drawer closed and the random item out, where a hint would
        // be certain. No hint can therefore only be due to the lamp.
        SetEvent(u"lamp_to_place", place);
        SetEvent(u"lamp_to_light", light);
        Services().ClearHints();
        SeedRandom(1);
        Level().ShowLevelHint(nullptr);
        EXPECT_EQ(Services().LastHintMode(), -1);
    }
    // The room gets its item back and owns it again. It lands at the end of the list and not at
    // its old place, which is enough for the tear-down.
    room->items.push_back(std::move(stash.front()));
}

TEST_F(LockRoomTest, ItemHints) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    // The result tells who answers: 2 goes with a hint of two points shown by the level, 1 with a
    // remark in place of a hint, and 0 with neither. The matches give 1 until the lamp stands in
    // its place and 0 from then on.
    const struct {
        const char16_t* item;
        std::vector<std::pair<const char16_t*, int>> events;
        int result;
        int mode;
        const char16_t* remark;
    } cases[] = {
        {u"id_screw_spanner", {}, 2, 2, nullptr},
        {u"id_oiler", {}, 2, 2, nullptr},
        {u"id_oiler", {{u"picture_to_down", 1}}, 0, -1, nullptr},
        {u"id_lamp_base", {}, 2, 2, nullptr},
        {u"id_matches", {}, 1, -1, u"id_dlg_cannot_use_now"},
        {u"id_matches", {{u"lamp_to_place", 1}}, 0, -1, nullptr},
        {u"id_paper", {}, 1, -1, u"id_dlg_cannot_use_now"},
        {u"id_paper", {{u"lamp_to_light", 1}}, 0, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item, c.item + 8));
        // The three events that the cases use are cleared first, since one level serves the whole
        // table and a lamp placed in one case would change the answer in the next.
        for (const char16_t* name : {u"picture_to_down", u"lamp_to_place", u"lamp_to_light"})
            SetEvent(name, 0);
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        Services().ClearHints();
        Services().Clear();
        // Closes the remark that the case before may have opened, so each case starts without a
        // dialogue.
        Level().CancelDialog();
        CScreenItem* item = Level().FindItem(c.item, -1, false);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Level().ShowLevelHint(item), c.result);
        EXPECT_EQ(Services().LastHintMode(), c.mode);
        if (c.mode != -1) {
            EXPECT_EQ(Level().GetHintState(nullptr), c.mode); // shown by the game scene
        }
        if (c.mode == 2) {
            // An item hint has two points, where the general hint has one.
            ASSERT_EQ(Services().LastHintPoints().size(), 2u);
            EXPECT_NE(Services().LastHintPoints()[1].y, 0.0f);
        }
        // A remark must be recorded exactly when the table names one, so an item that may be used
        // has to stay silent.
        EXPECT_EQ(Services().Remarks().empty(), c.remark == nullptr);
    }
}

// The whole list of cues is compared each time, so a stretch of 1300 ms must hold exactly one
// tick, and its sound must be the other one of the pair.
TEST_F(LockRoomTest, PendulumTicksAlternateOnlyInTheRoom) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    Pass();
    Pass();
    // The first tick on the first update that counts.
    EXPECT_EQ(Services().Cues(), std::vector<std::u16string>{u"маятник часов1"});
    Services().Clear();
    PassFor(1300);
    EXPECT_EQ(Services().Cues(), std::vector<std::u16string>{u"маятник часов2"});
    Services().Clear();
    PassFor(1300);
    EXPECT_EQ(Services().Cues(), std::vector<std::u16string>{u"маятник часов1"});
    // Silent in the lock, swinging all the same.
    Level().StartLockPuzzle();
    // Sounds made while the lock opens are dropped here, so the loop below sees only what is
    // played afterwards.
    Services().Clear();
    const float angle = Level().GetPendulumAngle();
    PassFor(1300);
    // Other sounds are allowed in the lock, so the check looks for the pendulum's word in each cue
    // and does not ask for an empty list.
    for (const auto& cue : Services().Cues())
        EXPECT_EQ(cue.find(u"маятник"), std::u16string::npos);
    // The angle has moved on, so the clock is muted in the lock and not stopped.
    EXPECT_NE(Level().GetPendulumAngle(), angle);
}

TEST_F(LockRoomTest, LampLightsFromTheClickAfterItsUseAndFlickers) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    // A click before the event must not light the lamp. The second click, at the same point, does,
    // so the level looks at the event on each click.
    Level().OnLButtonDown(10, 10, 1);
    EXPECT_FALSE(Level().IsLampLit());
    SetEvent(u"lamp_to_light", 1);
    Level().OnLButtonDown(10, 10, 1);
    EXPECT_TRUE(Level().IsLampLit());
    // One update passes first, so that the flicker has begun before the 740 ms are counted.
    Pass();
    PassFor(740);
    EAniObject* light = Level().GetAniObject(Level().GetLampLight());
    ASSERT_NE(light, nullptr);
    // The expected value comes from the flicker function itself, with a tolerance of 1 for
    // rounding.
    EXPECT_NEAR(light->GetAlpha(), level02::LampAlpha(740), 1);
}

TEST_F(LockRoomTest, PaperCodeHoldsTheActionUntilBothImagesShow) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    const std::u16string lamp = u"id_co_lamp_place";
    SetEvent(u"paper_to_light", 1);
    // False means that the action still holds the contact object. The call both starts the first
    // image and reports, so it has to be repeated until it returns true.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &lamp));
    EXPECT_EQ(Level().GetPaperStage(), 1);
    // The player is locked out while the images appear; the check at the end makes sure that
    // control comes back.
    EXPECT_FALSE(Level().IsInteractive());
    int spent = 0;
    // The time is moved by hand in steps of 20 ms. The cap of 4000 ends the loop if the action
    // never finishes, and the upper limit below then fails.
    while (!Level().UpdateContactObjectAction(m_now, &lamp) && spent < 4000) {
        m_now += 20;
        spent += 20;
    }
    EXPECT_EQ(Level().GetPaperStage(), 3);
    // 300 ms and 2500 ms, each fade starting on the update after it is asked for.
    EXPECT_GE(spent, 2800);
    // The two fades add up to 2800 ms. The 120 ms on top leave room for six steps of 20 ms lost
    // between asking for a fade and its start.
    EXPECT_LE(spent, 2920);
    EXPECT_TRUE(Level().IsInteractive());
}

TEST_F(LockRoomTest, SafeBoltsTurnTheirToolForTwoSeconds) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    const std::u16string picture = u"id_co_picture";
    // No bolt action yet: every held action waits.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &picture));
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, nullptr));
    SetEvent(u"safe_state", 1);
    // The same call that returned false above now also starts the oiler, because safe_state has
    // become 1. The state chooses the tool: 1 the oiler, 2 the spanner.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &picture));
    EXPECT_TRUE(Level().IsOilerApplied());
    EXPECT_TRUE(Played(u"масленку на ржавые гайки"));
    m_now += 1000;
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &picture));
    // This makes 2001 ms since the start, just past the two seconds, while the check after 1000 ms
    // was still inside them.
    m_now += 1001;
    EXPECT_TRUE(Level().UpdateContactObjectAction(m_now, &picture));
    SetEvent(u"safe_state", 2);
    // The spanner begins its own waiting time: the call holds again although the oiler's action
    // has just ended at the same moment.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &picture));
    EXPECT_TRUE(Level().IsSpannerApplied());
    EXPECT_TRUE(Played(u"откручиваем болты гаечным ключом"));
}

TEST_F(LockRoomTest, TheBarFollowsTheOpenDoorAndEveryItem) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    // The door timer opens the door; with items missing the level says so and stays.
    Level().OnTimer(Level().GetDoorTimer());
    // The door opens whether or not all is collected. Missing items only keep the player from
    // leaving and bring up the remark.
    EXPECT_TRUE(Level().IsDoorOpened());
    // The value 2 is what the last dialogue-end rule waits for, while 1 stands for the key having
    // been put in.
    EXPECT_EQ(Event(u"key_steam_to_door_zamok"), 2);
    EXPECT_TRUE(Played(u"открывается дверь"));
    EXPECT_TRUE(Said(u"id_dlg_open_door_and_not_all_collect"));
    EXPECT_NE(m_host.Game().GetTargetSceneId(), kSceneLevel001);
    // Clicking the open door does nothing while items are missing.
    const std::u16string door = u"id_co_door_zamok";
    Level().OnContactObjectUsed(&door, true);
    EXPECT_NE(m_host.Game().GetTargetSceneId(), kSceneLevel001);
    // With these nine taken, the level counts as fully collected. They include the key items as
    // well as the finds, so the list has to follow the demo level's items.
    for (const char16_t* id : {u"id_mus_shkatulka", u"_random_item_", u"id_lamp", u"id_oiler", u"id_screw_spanner",
                               u"id_matches", u"id_lamp_base", u"id_paper", u"id_key_steam"})
        Level().TakeItemInstantly(id);
    EXPECT_TRUE(Level().AreAllItemsCollected());
    // Called by the test itself, as the instant taking above is not relied on to report the end of
    // the search.
    Level().OnAllItemsCollected();
    EXPECT_EQ(Event(u"take_all_items_and_objects"), 1);
    EXPECT_EQ(Event(u"door_task_show"), 1);
    // The same click with the same flag did nothing a few lines earlier; only the collected items
    // make the difference.
    Level().OnContactObjectUsed(&door, true);
    EXPECT_EQ(m_host.Game().GetTargetSceneId(), kSceneLevel001);
}

// Here the items come first and the door second, the reverse of the test above. No further click
// is needed, since the door timer itself leads on.
TEST_F(LockRoomTest, WithEverythingCollectedTheDoorTimerLeadsToTheBar) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    for (const char16_t* id : {u"id_mus_shkatulka", u"_random_item_", u"id_lamp", u"id_oiler", u"id_screw_spanner",
                               u"id_matches", u"id_lamp_base", u"id_paper", u"id_key_steam"})
        Level().TakeItemInstantly(id);
    Level().OnAllItemsCollected();
    Level().OnTimer(Level().GetDoorTimer());
    EXPECT_TRUE(Level().IsDoorOpened());
    EXPECT_FALSE(Said(u"id_dlg_open_door_and_not_all_collect"));
    // The first firing only opens the door, which leaves time for it to be seen before the scene
    // changes.
    EXPECT_NE(m_host.Game().GetTargetSceneId(), kSceneLevel001);
    // The timer runs again; its next firing asks for the bar.
    ASSERT_TRUE(PassUntil([&] { return m_host.Game().GetTargetSceneId() == kSceneLevel001; }, 1200));
}

// The demo finds are taken by clicks: the music box through the lower cabinet, under which the
// level keeps its own object hidden. The done list gives the oiler, and every other key item
// takes a place on the paper, where a click can take it.
TEST_F(LockRoomTest, DemoFindsGiveTheOilerAndListTheKeyItems) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    // The pointer is kept across the click, because the test wants to see the state of this very
    // item change.
    CScreenItem* box = Level().FindItem(u"id_mus_shkatulka", 0, false);
    ASSERT_NE(box, nullptr);
    // The use is run as a click with the empty hand at a point of the cabinet, so the item is
    // taken through the object above it and not directly.
    Level().RunUseChain(150, 425, Level().GetCurrentScreen(), u"none", {}, GameScene::kUseClick, nullptr, nullptr);
    EXPECT_EQ(Event(u"mus_shkatulka_take"), 1);
    EXPECT_NE(box->state, CScreenItem::kStateActive);
    // A second click on the cabinet takes nothing more.
    const int found = Level().GetCollectedItemCount();
    Level().RunUseChain(150, 425, Level().GetCurrentScreen(), u"none", {}, GameScene::kUseClick, nullptr, nullptr);
    EXPECT_EQ(Level().GetCollectedItemCount(), found);
    for (const char16_t* id : {u"_random_item_", u"id_lamp"})
        Level().TakeItemInstantly(id);
    // The oiler arrives during later updates and not with the last find, so the test waits for it.
    // The pointer is checked before its state is read, as the search may return nothing.
    ASSERT_TRUE(PassUntil([&] {
        const CScreenItem* oiler = Level().FindItem(u"id_oiler", 1, false);
        return oiler && oiler->state == CScreenItem::kStateCollected;
    }));
    EXPECT_EQ(Event(u"take_all_items"), 1);
    // The first stage of the screen's search is over, which is why the key items are looked up
    // under 1 from here on.
    EXPECT_EQ(Level().GetScreenStage(), 1);
    for (const char16_t* id : {u"id_matches", u"id_screw_spanner", u"id_lamp_base", u"id_paper", u"id_key_steam"}) {
        CScreenItem* item = Level().FindItem(id, 1, false);
        ASSERT_NE(item, nullptr);
        // A slot of -1 means that the item has no place in the list. Such an item could not be
        // picked there, and the level could not be finished.
        EXPECT_NE(Level().FindItemSlot(item, InterfacePanelScene::kListFind, true), -1) << std::string(id, id + 8);
    }
}

// The demo level file's uses, in the player's order, lead from the suitcase to the steam key in
// the door; the used-up door then opens the lock. The oiler is the finds' reward.
TEST_F(LockRoomTest, DemoUsesLeadFromTheSuitcaseToTheLock) {
    ASSERT_TRUE(Build(true, Level002Scene::kStageRoom));
    // Taken directly, because this test does not collect the finds whose reward it is, and the
    // seventh step needs it.
    Level().TakeItemInstantly(u"id_oiler");
    struct Step {
        const char16_t* item; // "none": the empty hand
        int x, y;
        const char16_t* event;
        int value;
        const char16_t* revealed; // an item the use makes active, taken next
        const char16_t* cue;      // the room's sound for the use, if any
    };
    // The order is part of the test, as later steps need what earlier ones give. The curtain
    // reveals the matches, which are used only once the lamp base is in place; the oiler sets
    // safe_state to 1 before the spanner makes it 2, and that frees the paper for the lit lamp.
    const Step steps[] = {
        {u"none", 150, 425, u"mus_shkatulka_take", 1, nullptr, nullptr},
        {u"none", 200, 560, u"suitcase_state", 2, nullptr, u"звук всяческого движения"},
        {u"none", 950, 250, u"curtain_open", 1, u"id_matches", u"звук всяческого движения"},
        {u"none", 60, 490, u"open_drawer", 1, u"id_screw_spanner", u"звук всяческого движения"},
        {u"none", 150, 120, u"open_shkaf_up", 1, u"id_lamp_base", u"звук всяческого движения"},
        {u"none", 440, 180, u"picture_to_down", 1, nullptr, u"звук всяческого движения"},
        {u"id_oiler", 440, 180, u"safe_state", 1, nullptr, nullptr},
        {u"id_screw_spanner", 440, 180, u"safe_state", 2, u"id_paper", nullptr},
        {u"id_lamp_base", 650, 350, u"lamp_to_place", 1, nullptr, u"звуки лампы"},
        {u"id_matches", 650, 350, u"lamp_to_light", 1, nullptr, u"звуки лампы"},
        {u"id_paper", 650, 350, u"paper_to_light", 1, nullptr, u"проявление кода на бумаге"},
        {u"none", 820, 470, u"tumba_state", 2, u"id_key_steam", u"открытие тумбы"},
        {u"id_key_steam", 250, 300, u"key_steam_to_door_zamok", 1, nullptr, u"применяем ключ"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.event, step.event + std::char_traits<char16_t>::length(step.event)));
        Services().Clear();
        Level().RunUseChain(step.x, step.y, Level().GetCurrentScreen(), step.item, {}, GameScene::kUseClick, nullptr,
                            nullptr);
        // The event is checked before any time passes, so the value has to be set by the use
        // itself and not by the action that runs after it.
        EXPECT_EQ(Event(step.event), step.value);
        // Held actions (the bolts, the paper at the lamp) run their time.
        PassFor(3000);
        // The check asks whether the cue was among those played and not for an exact list, because
        // the room's clock goes on ticking during the three seconds.
        if (step.cue) {
            EXPECT_TRUE(Played(step.cue));
        }
        if (step.revealed) {
            CScreenItem* item = Level().FindItem(step.revealed, 1, false);
            ASSERT_NE(item, nullptr);
            // The item must have been made active by this use. It is then taken at once, so that
            // it is in hand when a later step names it.
            EXPECT_EQ(item->state, CScreenItem::kStateActive);
            Level().TakeItemInstantly(step.revealed);
        }
    }
    // Nothing in this test sets the event; it must be the result of the chain. The earlier test of
    // the door sets it by hand.
    EXPECT_EQ(Event(u"run_zamok_game"), 1);
    const std::u16string door = u"id_co_door_zamok";
    Level().OnContactObjectUsed(&door, true);
    EXPECT_EQ(Level().GetStage(), Level002Scene::kStageLock);
}

} // namespace
} // namespace level02test

namespace level02test {
namespace {

// The demo set holds what the level names: its objects with their animations, its contact
// objects and items, its events, remarks and texts.
TEST_F(LockRoomTest, DemoSetNamesEverythingTheScriptDrives) {
    ASSERT_TRUE(Build(false, Level002Scene::kStageRoom));
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    // A missing object gives -1, which equals none of the expected counts, so the check fails
    // cleanly without reading through a null pointer.
    const auto animations = [&](int handle) {
        const EAniObject* object = Level().GetAniObject(handle);
        return object ? object->GetAnimationCount() : -1;
    };
    EXPECT_EQ(animations(Level().GetClock()), 3);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            // The outer index is the column here as well, the same way the grid is saved.
            const int piece = Level().GetHomeGrid()[c][r];
            // Every one of the 25 pieces is checked, since a single piece lacking an animation
            // would show only when that piece is used.
            EXPECT_EQ(animations(piece), 2);
            EXPECT_EQ(Level().GetAniObject(piece)->GetFrameSize().x, 73.0f);
        }
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(animations(Level().GetKeyObject(k)), 4);

    // The ids are written out again instead of being taken from the level, so a name changed on
    // one side only is noticed.
    for (const char16_t* id :
         {u"id_co_suitcase", u"id_co_curtain", u"id_co_drawer", u"id_co_shkaf_up", u"id_co_shkaf_down",
          u"id_co_picture", u"id_co_lamp_place", u"id_co_door_zamok", u"id_co_tumba"})
        EXPECT_NE(Level().FindContactObject(id, nullptr), nullptr) << std::string(id, id + 8);
    // The finds are looked up under 0 and the key items below under 1, the two stages of the
    // screen's search.
    for (const char16_t* id : {u"id_mus_shkatulka", u"_random_item_", u"id_lamp"})
        EXPECT_NE(Level().FindItem(id, 0, false), nullptr);
    for (const char16_t* id : {u"id_screw_spanner", u"id_oiler", u"id_lamp_base", u"id_matches", u"id_paper"})
        EXPECT_NE(Level().FindItem(id, 1, false), nullptr);
    EXPECT_NE(Level().GetRootScreen(), nullptr);
    EXPECT_EQ(Level().GetRootScreen()->id, u"id_room");

    // Events are addressed by name throughout the script and the tests. A name unknown to the
    // store gives -1 here, so a misspelt or dropped event is reported by its name and not through
    // some rule that stays silent.
    for (const char16_t* event : {u"intro3_state",
                                  u"suitcase_state",
                                  u"curtain_open",
                                  u"open_drawer",
                                  u"open_shkaf_up",
                                  u"picture_to_down",
                                  u"lamp_to_place",
                                  u"lamp_to_light",
                                  u"paper_to_light",
                                  u"tumba_state",
                                  u"safe_state",
                                  u"run_zamok_game",
                                  u"key_steam_to_door_zamok",
                                  u"take_all_items_and_objects",
                                  u"take_all_items",
                                  u"show_first_help",
                                  u"show_tasker_open_door",
                                  u"show_tasker_move_suitcase",
                                  u"show_tasker_paper_take",
                                  u"show_safe_show_task",
                                  u"tumba_task_show1",
                                  u"convert_take1",
                                  u"door_task_show1",
                                  u"show_tasker_take_all",
                                  u"door_task_show",
                                  u"paper_take",
                                  u"key_steam_take",
                                  u"key_take",
                                  u"convert_take",
                                  u"tumba_task_show",
                                  u"mus_shkatulka_take"})
        EXPECT_NE(Level().GetEventStore().FindEvent(event), -1) << std::string(event, event + 8);

    for (const char16_t* dialogue :
         {u"id_intro1", u"id_intro2", u"id_intro3", u"id_dlg_open_door_and_not_all_collect",
          u"id_dlg_only_paper_use_later", u"id_dlg_cannot_use_now", u"id_dlg_minigame_first_help",
          u"id_dlg_minigame_second_help", u"id_dlg_key_gnezdo_click", u"id_dlg_key_gnezdo_click1",
          u"id_dlg_key_gnezdo_click2", u"id_dlg_wrong_keys_kombo"}) {
        // Each dialogue has to start, which shows that the demo set contains it. It is cancelled
        // straight away, so that the next one does not meet a dialogue still open.
        EXPECT_TRUE(Level().StartDialog(dialogue, false)) << std::string(dialogue, dialogue + 10);
        Level().CancelDialog();
    }
    // A lookup that merely handed back the id would fail here, so the text table must hold a real
    // text for it.
    EXPECT_NE(ETextTable::Instance().GetText(u"id_str_keyhole"), u"id_str_keyhole");
}

} // namespace
} // namespace level02test
