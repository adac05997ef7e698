// The cocktail machine: entry requests, entering the puzzle, the keys rising with sparkles, the
// key order, the barrels, the cocktail coming out, the spoiled cocktail, skip and help.
#include "engine/data/EventList.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/levels/level01/BarTestEnv.h"

namespace level01test {
namespace {

using Command = RecordingBar::Command;

// Builds the event state from before a use, in the form OnItemUsed compares with the present one.
// A name not passed in is simply absent from the list, which is a different case from an event
// with value 0.
EventList Before(std::initializer_list<std::pair<const char16_t*, int>> events) {
    EventList list;
    for (const auto& [name, value] : events) {
        EventListEntry entry;
        entry.name = name;
        entry.value = value;
        list.push_back(entry);
    }
    return list;
}

// Fixture for the machine tests. The bar is built in the hall with first_enter_mechanism_event
// already 1, and a test that wants the machine view goes there with InMachine, which can be called
// again in the middle of a test.
class MachineTest : public BarTest {
protected:
    void SetUp() override {
        BarTest::SetUp();
        BuildInHall();
        SetEvent(u"first_enter_mechanism_event", 1);
    }
    // In the machine view, before anything is asked of it.
    void InMachine() {
        // The entry comes first and the clearing after it, because entering the view can itself
        // record requests and commands or open a dialogue, and these would be counted as answers
        // to what the test does next.
        Bar().Enter(u"id_scr_apparat");
        Bar().screenRequests.clear();
        Bar().commands.clear();
        Bar().CancelDialog();
    }
    // The commands expected when the keys rise: code 6 with zero arguments, once per key from 1 to
    // 5. Tests compare the whole vector, so a changed order or a second raising fails as well as a
    // missing key.
    static std::vector<Command> KeyRaising() {
        std::vector<Command> keys;
        for (const char16_t* key :
             {u"id_co_button1", u"id_co_button2", u"id_co_button3", u"id_co_button4", u"id_co_button5"})
            keys.push_back({key, 6, 0, 0});
        return keys;
    }
};

// Each row makes one call on a fresh bar and checks three results: the entry mode, the pending
// help and the recorded screen request. They vary separately: closing the diary on the recipe asks
// for the machine screen, yet leaves the mode at 0.
TEST_F(MachineTest, EntryRequests) {
    // The contact ids are named locals because the scene's calls take a pointer to the string. The
    // lambdas in the table capture them by reference, so they must be declared before it and live
    // as long as it does.
    const std::u16string onoff = u"id_co_onoff";
    const std::u16string lemon = u"id_co_lemon";
    const std::u16string brendy = u"id_co_brendy";
    // In a row, helpPending -1 means that no help is waiting, and an empty screen name in request
    // means that no request may be recorded.
    const struct {
        const char* name;
        const char16_t* screen;
        bool ready;
        std::function<void(RecordingBar&)> ask;
        int mode;
        int helpPending;
        std::pair<std::u16string, int> request;
    } cases[] = {
        {"an item collected at the machine",
         u"id_scr_apparat",
         true,
         [](RecordingBar& bar) { bar.OnItemCollected(nullptr, false); },
         1,
         -1,
         {u"id_scr_apparat", 500}},
        {"an item collected elsewhere",
         u"id_scr_hall",
         true,
         [](RecordingBar& bar) { bar.OnItemCollected(nullptr, false); },
         0,
         -1,
         {}},
        {"not ready",
         u"id_scr_apparat",
         false,
         [](RecordingBar& bar) { bar.OnItemCollected(nullptr, false); },
         0,
         -1,
         {}},
        {"a recipe half into the diary at the machine",
         u"id_scr_apparat",
         true,
         [](RecordingBar& bar) { bar.MoveItemToDiary(bar.FindItemById(u"id_cxema2", -1, false), false); },
         1,
         1,
         {u"id_scr_apparat", 500}},
        {"the second half in the hall",
         u"id_scr_hall",
         true,
         [](RecordingBar& bar) { bar.MoveItemToDiary(bar.FindItemById(u"id_cxema2", -1, false), false); },
         1,
         1,
         {u"id_scr_apparat", 500}},
        {"the switch",
         u"id_scr_apparat",
         true,
         [&](RecordingBar& bar) { bar.OnContactObjectUsed(&onoff, true); },
         2,
         -1,
         {u"id_scr_apparat", 500}},
        {"a bottle",
         u"id_scr_apparat",
         true,
         [&](RecordingBar& bar) { bar.OnContactObjectUsed(&brendy, false); },
         2,
         -1,
         {u"id_scr_apparat", 500}},
        {"a barrel's action done",
         u"id_scr_apparat",
         true,
         [&](RecordingBar& bar) { bar.OnContactObjectActionDone(&lemon); },
         1,
         1,
         {u"id_scr_apparat", 500}},
        {"the diary closed",
         u"id_scr_hall",
         true,
         [](RecordingBar& bar) { bar.OnCloseButton(); },
         1,
         -1,
         {u"id_scr_apparat", 500}},
        {"the diary closed on the recipe",
         u"id_scr_recept",
         false,
         [](RecordingBar& bar) { bar.OnCloseButton(); },
         0,
         -1,
         {u"id_scr_apparat", 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own set-up runs once per test, so the rows rebuild the bar by hand. The
        // pair is balanced: the last SetUp here is matched by the TearDown that the framework runs
        // after the test.
        TearDown();
        SetUp();
        // A row that is not ready gets cxema2_take alone. The "not ready" row shows that this is
        // too little for an item collected at the machine to ask for the puzzle.
        if (c.ready)
            MakeMachineReady();
        else
            SetEvent(u"cxema2_take", 1);
        Bar().Enter(c.screen);
        // The machine view itself asks when ready; start from a clean slate.
        Bar().RunChange();
        // Cleared only after RunChange, which may have carried out a request made by the entry
        // itself. What remains afterwards comes from the row's own call.
        Bar().screenRequests.clear();
        // Put back to 0 so that the check at the end of the row proves that the call itself raised
        // it to 1.
        SetEvent(u"show_first_minigame_help", 0);
        Bar().CancelDialog();
        // The change run above may already have entered the puzzle; the row's call has to be made
        // from outside it.
        if (Bar().IsMinigameMode())
            Bar().SetMinigame(false);
        c.ask(Bar());
        EXPECT_EQ(Bar().GetMachineEntryMode(), c.mode);
        EXPECT_EQ(Bar().GetPuzzleHelpPending(), c.helpPending);
        if (c.request.first.empty()) {
            EXPECT_TRUE(Bar().screenRequests.empty());
        } else {
            ASSERT_EQ(Bar().screenRequests.size(), 1u);
            EXPECT_EQ(Bar().screenRequests[0], c.request);
        }
        // Only rows that set a mode and leave no help pending are held to this event; for the rows
        // with help pending its value is left open.
        if (c.mode != 0 && c.helpPending == -1) {
            EXPECT_EQ(Event(u"show_first_minigame_help"), 1);
        }
    }
}

// Two requests before one change: the item sets mode 1, the switch replaces it with 2, and the
// change enters the puzzle with the mode back at 0. A further change must not raise the keys
// again, so the commands stay at five and do not become ten.
TEST_F(MachineTest, ASecondRequestOnlyOverwritesTheModeAndThePuzzleIsEnteredOnce) {
    InMachine();
    MakeMachineReady();
    const std::u16string onoff = u"id_co_onoff";
    Bar().OnItemCollected(nullptr, false);
    Bar().OnContactObjectUsed(&onoff, true);
    EXPECT_EQ(Bar().GetMachineEntryMode(), 2);
    // Both requests are recorded, although the mode keeps just the later one.
    EXPECT_EQ(Bar().screenRequests.size(), 2u);
    Bar().RunChange();
    EXPECT_TRUE(Bar().IsMinigameMode());
    EXPECT_EQ(Bar().GetMachineEntryMode(), 0);
    EXPECT_FALSE(Bar().IsBackButtonActive());
    EXPECT_EQ(Bar().commands, KeyRaising());
    Bar().RunChange();
    EXPECT_EQ(Bar().commands, KeyRaising());
}

// A barrel's finished action asks with mode 1 and leaves help pending, as the EntryRequests table
// shows. After the change the pending help is used up (-1), its dialogue is open and the keys have
// been raised exactly once.
TEST_F(MachineTest, EnteringWithMode1LeavesTheKeysToTheScreenShown) {
    InMachine();
    MakeMachineReady();
    const std::u16string lemon = u"id_co_lemon";
    Bar().OnContactObjectActionDone(&lemon);
    // Set to 0 before the change runs, so that the help dialogue expected below is still due as
    // the first one.
    SetEvent(u"show_first_minigame_help", 0);
    Bar().RunChange();
    EXPECT_TRUE(Bar().IsMinigameMode());
    EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewMachine);
    // The screen shown after the entry raised the keys and showed the first help.
    EXPECT_EQ(Bar().commands, KeyRaising());
    EXPECT_EQ(Bar().GetPuzzleHelpPending(), -1);
    EXPECT_EQ(Dialog(), u"id_dlg_minigame_help");
    // 1 means that the sparkles are being waited for; the next tests follow it down to 0.
    EXPECT_EQ(Bar().GetKeySparkleWait(), 1);
}

// Follows the sparkle emitter for as long as it runs. Its position must stay within 417 to 619
// across and 516 to 542 down, and effect_up_buttons must stay 0 until the run is over.
TEST_F(MachineTest, KeySparklesRunOverTheKeysThenTheWaitEnds) {
    InMachine();
    SetEvent(u"onoff_value", 1);
    const std::u16string onoff = u"id_co_onoff";
    MakeMachineReady();
    Bar().OnContactObjectUsed(&onoff, true);
    Bar().RunChange();
    ParticleSystem2d* sparkles = Bar().GetParticleSystem(Bar().GetOwn(Level001Scene::kKeySparkles));
    ASSERT_NE(sparkles, nullptr);
    EXPECT_TRUE(sparkles->IsRunning());
    // The limit of 40 frames of 50 ms, 2000 ms in all, keeps an emitter that never stops from
    // hanging the test; the wait checked afterwards would then show the failure.
    for (int frame = 0; frame < 40 && sparkles->IsRunning(); ++frame) {
        const PointF at = sparkles->GetPosition();
        EXPECT_GE(at.x, 417.0f);
        EXPECT_LE(at.x, 619.0f);
        EXPECT_GE(at.y, 516.0f);
        EXPECT_LE(at.y, 542.0f);
        EXPECT_EQ(Event(u"effect_up_buttons"), 0);
        Pass(50);
    }
    // The scene notices the end of the sparkles in its own updates, so it is given some more time
    // before the wait and the event are checked.
    PassFor(500);
    EXPECT_EQ(Bar().GetKeySparkleWait(), 0);
    EXPECT_EQ(Event(u"effect_up_buttons"), 1);
}

TEST_F(MachineTest, MissingSparklesDoNotHoldTheWait) {
    InMachine();
    MakeMachineReady();
    // Removed before the puzzle is entered, so the wait starts at 1 with nothing to wait for. One
    // frame must then end it and set the event, just as a finished run does.
    Bar().RemoveObject(Bar().GetOwn(Level001Scene::kKeySparkles), true);
    const std::u16string onoff = u"id_co_onoff";
    Bar().OnContactObjectUsed(&onoff, true);
    Bar().RunChange();
    EXPECT_EQ(Bar().GetKeySparkleWait(), 1);
    Pass();
    EXPECT_EQ(Bar().GetKeySparkleWait(), 0);
    EXPECT_EQ(Event(u"effect_up_buttons"), 1);
}

// apparat_buttons_combo counts how far the order 3, 4, 5, 2, 1 has been followed. Pressing 3 twice
// leaves it at 1, starting with 4 leaves it at 0, and a release takes it back to 0 even when the
// key released was not part of the progress.
TEST_F(MachineTest, KeyPressesFollowTheOrder) {
    InMachine();
    Bar().SetMinigame(true);
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> presses; // key, its value after the use
        int progress;
    } cases[] = {
        {"3, 4, 5, 2, 1", {{3, 1}, {4, 1}, {5, 1}, {2, 1}, {1, 1}}, 5},
        {"3 twice", {{3, 1}, {3, 1}}, 1},
        {"4 first", {{4, 1}}, 0},
        {"a release resets", {{3, 1}, {4, 1}, {4, 0}}, 0},
        {"a release of a key not in the order yet", {{3, 1}, {1, 0}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one bar, so the progress left by the row before, 5 after the first one,
        // has to be cleared.
        SetEvent(u"apparat_buttons_combo", 0);
        for (const auto& [key, value] : c.presses) {
            // Adding the key to the character 0 gives its digit, so key 3 becomes id_co_button3
            // and button3_value. This works for single-digit keys only.
            const std::u16string id = u"id_co_button" + std::u16string(1, static_cast<char16_t>(u'0' + key));
            const std::u16string event = u"button" + std::u16string(1, static_cast<char16_t>(u'0' + key)) + u"_value";
            // The value is set before the use is reported, because the scene tells a press (1)
            // from a release (0) by the value the event has after the use.
            SetEvent(event.c_str(), value);
            Bar().OnContactObjectUsed(&id, true);
        }
        EXPECT_EQ(Event(u"apparat_buttons_combo"), c.progress);
    }
}

// A cue belongs to the change of an event from 0 to 1, not to the use as such. With the switch at
// 1 both before and after, nothing plays. The last row lists another event than the bottle's own,
// and an absent event does not count as 0.
TEST_F(MachineTest, UseCuesOnTheFirstChangeOnly) {
    InMachine();
    SoundCueTable& cues = Bar().GetLevelCues();
    const struct {
        const char* name;
        const char16_t* contact;
        const char16_t* event;
        int before;
        const char16_t* cue;
        bool plays;
    } cases[] = {
        {"switched on", u"id_co_onoff", u"onoff_value", 0, u"переключатель в баре", true},
        {"already on", u"id_co_onoff", u"onoff_value", 1, u"переключатель в баре", false},
        {"lemon slice", u"id_co_lemon", u"lemon_dolka_insert", 0, u"открываем бочонок", true},
        {"gin", u"id_co_jin", u"jin_insert", 0, u"бутылки на свои места", true},
        {"key 2", u"id_co_button2", u"button2_value", 0, u"клавиша в механизме бара", true},
        {"event missing before", u"id_co_brendy", u"grenadine_insert", 0, u"бутылки на свои места", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share a cue, so one still playing from an earlier row would pass for this
        // row's.
        cues.Stop(c.cue);
        SetEvent(c.event, 1);
        const std::u16string id = c.contact;
        const EventList before = Before({{c.event, c.before}});
        Bar().OnItemUsed(&id, true, &before);
        EXPECT_EQ(CuePlaying(c.cue), c.plays);
        SetEvent(c.event, 0);
    }
}

// Drives each barrel's use frame by frame through UpdateContactObjectAction, which returns true
// once the use may be released. The step goes from 0 to 4, and both barrels run on the same bar,
// so each must keep its own step.
TEST_F(MachineTest, BarrelSteps) {
    InMachine();
    const struct {
        const char16_t* contact;
        const char16_t* event;
        Level001Scene::Own lift;
        Level001Scene::Own fruit;
        float x;
        bool left;
    } barrels[] = {
        {u"id_co_lemon", u"lemon_dolka_insert", Level001Scene::kLeftLift, Level001Scene::kLeftFruit, 379.0f, true},
        {u"id_co_orange", u"orange_dolka_insert", Level001Scene::kRightLift, Level001Scene::kRightFruit, 450.0f, false},
    };
    for (const auto& b : barrels) {
        SCOPED_TRACE(b.left ? "left" : "right");
        auto step = [&] { return b.left ? Bar().GetLeftBarrelStep() : Bar().GetRightBarrelStep(); };
        const std::u16string id = b.contact;
        // Nothing before the slice is in.
        EXPECT_TRUE(Bar().UpdateContactObjectAction(m_now, &id) || step() == 0);
        // The path runs from (x + 48, 154) to (x + 8, 94). For the left barrel with x = 379 that
        // is from 427 to 387 across, with 407 half way.
        Own(b.fruit)->SetPosition(b.x + 48.0f, 154.0f);
        SetEvent(b.event, 1);
        const std::uint32_t start = m_now;
        EXPECT_FALSE(Bar().UpdateContactObjectAction(m_now, &id));
        EXPECT_EQ(step(), 1);
        // Each move takes 500 ms from the next frame's update, the fade 500 ms from the frame
        // after its (empty) delay: with 10 ms frames the steps change 510, 1040 and 1550 ms
        // after the start. The fruit starts off its path's end, so that its last move shows.
        std::vector<int> seen{1};
        std::vector<std::uint32_t> changedAt;
        bool released = false;
        // 400 frames of 10 ms give 4000 ms, well over the 1550 needed, and bound the loop if the
        // use is never released.
        for (int frame = 0; frame < 400 && !released; ++frame) {
            m_now += 10;
            released = Bar().UpdateContactObjectAction(m_now, &id);
            if (seen.back() != step()) {
                seen.push_back(step());
                changedAt.push_back(m_now - start);
            }
            // The lift has to stay at the top of its path, 53, for as long as the fade lasts.
            if (step() == 2) {
                EXPECT_EQ(Own(b.lift)->GetPosition().y, 53.0f);
            }
            // Half way through the fade and through the last moves.
            if (m_now - start == 790) {
                // The fade runs from 540 to 1040 ms, so 790 is 250 ms into it: half of 255, cut to
                // a whole number, is 127.
                EXPECT_EQ(Own(b.fruit)->GetAlpha(), 127);
            }
            // The last moves run from 1050 to 1550 ms. At 1300 the fruit is midway between x + 48
            // and x + 8, which is x + 28, and the lift midway between 53 and 83, which is 68.
            if (m_now - start == 1300) {
                EXPECT_FLOAT_EQ(Own(b.fruit)->GetPosition().x, b.x + 28.0f);
                EXPECT_FLOAT_EQ(Own(b.fruit)->GetPosition().y, 124.0f);
                EXPECT_FLOAT_EQ(Own(b.lift)->GetPosition().y, 68.0f);
            }
        }
        EXPECT_TRUE(released);
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(changedAt, (std::vector<std::uint32_t>{510, 1040, 1550}));
        EXPECT_EQ(Own(b.lift)->GetPosition().x, b.x);
        EXPECT_EQ(Own(b.lift)->GetPosition().y, 83.0f);
        EXPECT_EQ(Own(b.fruit)->GetPosition().x, b.x + 8);
        EXPECT_EQ(Own(b.fruit)->GetPosition().y, 94.0f);
        EXPECT_EQ(Own(b.fruit)->GetAlpha(), 255);
    }
}

// With neither lift nor fruit there is no move or fade to wait for. Ten frames of 20 ms are 200
// ms, less than a single 500 ms move, so the steps must run through to 4 without sitting out the
// usual times.
TEST_F(MachineTest, MissingBarrelObjectsDoNotHoldTheUseForEver) {
    InMachine();
    Bar().RemoveObject(Bar().GetOwn(Level001Scene::kLeftLift), true);
    Bar().RemoveObject(Bar().GetOwn(Level001Scene::kLeftFruit), true);
    SetEvent(u"lemon_dolka_insert", 1);
    const std::u16string id = u"id_co_lemon";
    bool released = false;
    for (int frame = 0; frame < 10 && !released; ++frame)
        released = Bar().UpdateContactObjectAction(m_now += 20, &id);
    EXPECT_TRUE(released);
    EXPECT_EQ(Bar().GetLeftBarrelStep(), 4);
}

// The times are passed as offsets from m_now, which itself never advances here, so the stored
// start can be compared with it. The first hold is still on at 1100 ms and released at 2100 ms; a
// use without a contact is not released either.
TEST_F(MachineTest, TheHookStickMovesDuringTheFirstHoldOnly) {
    const std::u16string norka = u"id_co_norka";
    EXPECT_FALSE(Bar().UpdateContactObjectAction(m_now, nullptr));
    EXPECT_FALSE(Bar().UpdateContactObjectAction(m_now, &norka));
    EXPECT_EQ(Bar().GetHookStickStart(), static_cast<int>(m_now));
    EXPECT_TRUE(CuePlaying(u"палкой с крюком достаем ключ"));
    CGameScreen* hall = Level001Scene::FindScreen(u"id_scr_hall", Bar().GetRootScreen());
    EXPECT_TRUE(hall->hint.extraRegions.empty());
    EXPECT_FALSE(Bar().UpdateContactObjectAction(m_now + 1000, &norka));
    EXPECT_NEAR(Own(Level001Scene::kHookStick)->GetPosition().x, 556.0f, 0.01);
    EXPECT_FALSE(Bar().UpdateContactObjectAction(m_now + 1100, &norka));
    EXPECT_EQ(Own(Level001Scene::kHookStick)->GetCurrentAnimation(), 1);
    EXPECT_TRUE(Bar().UpdateContactObjectAction(m_now + 2100, &norka));
    // Every later hold is released at once.
    const std::u16string fridge = u"id_co_xolodilnik";
    EXPECT_TRUE(Bar().UpdateContactObjectAction(m_now + 60000, &fridge));
}

TEST_F(MachineTest, TheCocktailComesOutAndThePuzzleIsLeftOnlyWhenItIsFinished) {
    const std::u16string result = u"id_co_result_coctail";
    // Only 1 is a finished cocktail; 2 belongs to the last phrases and 666 is spoiled.
    for (const int mix : {0, 2, 666}) {
        // The bar is not rebuilt between the mixes. InMachine empties the recorded requests, so a
        // request found below belongs to the current mix.
        InMachine();
        Bar().SetMinigame(true);
        SetEvent(u"coctail_is_complete", mix);
        Bar().OnContactObjectActionDone(&result);
        EXPECT_EQ(Bar().GetMinigameLeaveStep(), -1) << mix;
        EXPECT_TRUE(Bar().screenRequests.empty()) << mix;
        EXPECT_TRUE(Bar().IsMinigameMode()) << mix;
    }
    InMachine();
    Bar().SetMinigame(true);
    SetEvent(u"coctail_is_complete", 1);
    Bar().OnContactObjectActionDone(&result);
    // Step 0 means that leaving has been asked for and is waiting for the screen change. The
    // puzzle ends, and the step returns to -1, only when that change runs.
    EXPECT_EQ(Bar().GetMinigameLeaveStep(), 0);
    ASSERT_EQ(Bar().screenRequests.size(), 1u);
    Bar().RunChange();
    EXPECT_FALSE(Bar().IsMinigameMode());
    EXPECT_EQ(Bar().GetMinigameLeaveStep(), -1);
}

// With the mix at 666 a key's use opens the dialogue, and the command for the cup follows from the
// dialogue's end while create_bad_coctail is 1. The event is used up by this, so a later dialogue
// would not repeat the command.
TEST_F(MachineTest, TheSpoiledCocktailComesOutAtTheDialoguesEnd) {
    InMachine();
    Bar().SetMinigame(true);
    SetEvent(u"coctail_is_complete", 666);
    SetEvent(u"create_bad_coctail", 0);
    const std::u16string key = u"id_co_button1";
    Bar().OnContactObjectUsed(&key, true);
    EXPECT_EQ(Dialog(), u"dlg_bad_coctail_me");
    Bar().CancelDialog();
    // Emptied after the key's use, so that the comparison below covers the commands of the
    // dialogue's end alone.
    Bar().commands.clear();
    SetEvent(u"create_bad_coctail", 1);
    Bar().OnDialogEnd(m_now);
    EXPECT_EQ(Bar().commands, (std::vector<Command>{{u"id_co_result_coctail", 6, 0, 0}}));
    EXPECT_EQ(Event(u"create_bad_coctail"), 0);
    // The machine view entered with a spoiled cup clears it and keeps the back button off.
    SetEvent(u"create_bad_coctail", 1);
    // The puzzle also turns the back button off, so it is left first; the check after the entry
    // then speaks for the machine view itself.
    Bar().SetMinigame(false);
    SetEvent(u"coctail_is_complete", 0);
    Bar().Enter(u"id_scr_apparat");
    EXPECT_EQ(Event(u"create_bad_coctail"), 0);
    EXPECT_FALSE(Bar().IsBackButtonActive());
}

TEST_F(MachineTest, SkipAndHelp) {
    InMachine();
    Bar().SetMinigame(true);
    SetEvent(u"coctail_is_complete", 666);
    // The skip clears the mix before key 5's use decides it.
    std::vector<int> mixAtCommand;
    // The mix ends at 1 after the skip, so a look at it afterwards could not tell whether 666 had
    // been cleared in time. The hook therefore notes the value just before each command goes out.
    Bar().beforeCommand = [&] { mixAtCommand.push_back(Event(u"coctail_is_complete")); };
    EXPECT_EQ(Bar().SkipMinigame(1.0f), 1);
    // The hook refers to a local vector, while the bar lives until TearDown, so it is dropped
    // before the vector goes out of scope.
    Bar().beforeCommand = nullptr;
    ASSERT_FALSE(mixAtCommand.empty());
    EXPECT_EQ(mixAtCommand.front(), 0);
    // Keys 1 to 4 down and the order done; key 5's own use, which the skip runs, pours the mix
    // through the level file.
    for (const auto& [name, value] : std::vector<std::pair<const char16_t*, int>>{{u"button1_value", 1},
                                                                                  {u"button2_value", 1},
                                                                                  {u"button3_value", 1},
                                                                                  {u"button4_value", 1},
                                                                                  {u"button5_value", 1},
                                                                                  {u"apparat_buttons_combo", 5},
                                                                                  {u"lemon_tails", 4},
                                                                                  {u"orange_tails", 4},
                                                                                  {u"jin_tails", 4},
                                                                                  {u"brendy_tails", 4},
                                                                                  {u"grenadine_tails", 2},
                                                                                  {u"coctail_is_complete", 1}})
        EXPECT_EQ(Event(name), value);
    // Key 5 alone is operated by commands, code 6 first and then 5; keys 1 to 4 are set without
    // any. The argument 576 + 524 * 65536, which is 34341440, carries 576 in its low 16 bits and
    // 524 above them.
    EXPECT_EQ(Bar().commands,
              (std::vector<Command>{{u"id_co_button5", 6, 0, 0}, {u"id_co_button5", 5, 576 + 524 * 65536, 1}}));
    Bar().ShowMinigameHelp();
    EXPECT_EQ(Dialog(), u"id_dlg_minigame_help");
}

} // namespace
} // namespace level01test
