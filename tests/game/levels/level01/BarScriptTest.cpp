// The bar's script: screen entries, items, the hall's contact objects, the dialogue-end chain,
// the finale variants, the hints by screen and the gates.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/EventList.h"
#include "tests/game/levels/level01/BarTestEnv.h"
#include "tests/game/support/ComicsPages.h"

namespace level01test {
namespace {

// Starts each test in the hall with the start comics over and its first line cut, so that a test
// sets only the events its own case turns on.
class ScriptTest : public BarTest {
protected:
    // The two events go in after BuildInHall because the way into the hall writes one of them: the
    // first line leaves collect_cups_state at 1, so a 4 set earlier would be lost.
    void SetUp() override {
        BarTest::SetUp();
        BuildInHall();
        SetEvent(u"collect_cups_state", 4);
        SetEvent(u"first_enter_mechanism_event", 1);
    }
    // A fresh bar entering the hall with the cocktail and key 2 held, the finale at comicsEnd
    // and this many finds collected.
    void EnterTheHallHolding(int comicsEnd, int found) {
        // GoogleTest makes one fixture for a whole TEST_F, so a helper called from a loop over
        // cases has to rebuild the level by hand. The events and the find count are in place
        // before Enter, because it is the entry that picks the finale from them.
        TearDown();
        SetUp();
        SetEvents({{u"key2_take", 1}, {u"coctail_take", 1}, {u"comics_end", comicsEnd}});
        Bar().collectedFind = found;
        Bar().Enter(u"id_scr_hall");
    }
};

// The end of the start comics does not start the first line itself. It marks the line as pending
// (0, where -1 means none) and asks for the hall; the dialogue begins only when RunChange carries
// out that change, which also clears the mark.
TEST_F(ScriptTest, StartComicsEndStartsTheFirstSay) {
    ASSERT_TRUE(Build(false));
    // Entering the hall while the start comics is on leaves the view in the comics stage; only
    // OnComicsEnd moves the script on.
    Bar().Enter(u"id_scr_hall");
    EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewStartComics);
    Bar().OnComicsEnd();
    EXPECT_EQ(Bar().GetFirstSayPending(), 0);
    ASSERT_EQ(Bar().screenRequests.size(), 1u);
    EXPECT_EQ(Bar().screenRequests[0], (std::pair<std::u16string, int>{u"id_scr_hall", 500}));
    Bar().RunChange();
    EXPECT_EQ(Dialog(), u"id_first_say");
    EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewHall);
    EXPECT_EQ(Bar().GetFirstSayPending(), -1);
    EXPECT_EQ(Event(u"collect_cups_state"), 1);
    EXPECT_TRUE(Bar().IsDialogRunning());
}

// With the cocktail and key 2 held, comics_end at 0 and fewer than 14 finds bring the farewell,
// while comics_end at 1 brings the finish. The rows with 13 and 14 finds stand on either side of
// that limit.
TEST_F(ScriptTest, FinaleVariantsByTheCollectedCount) {
    const struct {
        const char* name;
        int found;
        int comicsEnd;
        int view;
        const char16_t* comics;
        // The entry that starts a comics also moves comics_end on: 0 becomes 2 with the farewell,
        // 1 becomes 3 with the finish. The last row starts at 2 with 13 finds and gets no comics,
        // so the farewell is not played a second time.
        int comicsEndAfter;
    } cases[] = {
        {"thirteen found", 13, 0, Level001Scene::kViewFinishComics, u"id_comics_finish_without_bye", 2},
        {"none found", 0, 0, Level001Scene::kViewFinishComics, u"id_comics_finish_without_bye", 2},
        {"fourteen found", 14, 0, Level001Scene::kViewHall, u"", 0},
        {"the finish is due", 20, 1, Level001Scene::kViewFinishComics, u"id_comics_finish", 3},
        {"the farewell was seen", 13, 2, Level001Scene::kViewHall, u"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterTheHallHolding(c.comicsEnd, c.found);
        EXPECT_EQ(Bar().GetViewState(), c.view);
        EXPECT_EQ(Comics(), c.comics);
        EXPECT_EQ(Event(u"comics_end"), c.comicsEndAfter);
    }
}

TEST_F(ScriptTest, FinishComicsEnds) {
    // The farewell: back in the hall with the last phrase.
    SetEvents({{u"key2_take", 1}, {u"coctail_take", 1}});
    Bar().collectedFind = 3;
    // The finale does not wait for the hall: an entry to the machine with both items held and 3
    // finds starts the farewell as well, and its end still leads to the hall.
    Bar().Enter(u"id_scr_apparat");
    ASSERT_EQ(Bar().GetViewState(), Level001Scene::kViewFinishComics);
    // The comics is read.
    for (int frame = 0; frame < 1000 && Bar().GetViewState() == Level001Scene::kViewFinishComics; ++frame) {
        // One page is turned per frame. The limit of 1000 frames makes a comics that never ends
        // fail the checks below instead of hanging the run.
        testsupport::TurnShownComicsPage(Bar());
        Pass();
    }
    EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewHall);
    EXPECT_EQ(Comics(), u"");
    ASSERT_NE(Bar().GetCurrentScreenId(), nullptr);
    EXPECT_EQ(*Bar().GetCurrentScreenId(), u"id_scr_hall");
    EXPECT_EQ(Dialog(), u"dlg_not_all_take");

    // Every item collected after the farewell, told from the closing sweep's end: the goodbye
    // comics, which the rest of that end does not replace by the hall's finish comics; then the
    // bank at its stage 3.
    Bar().screenRequests.clear();
    Bar().OnAllItemsCollected();
    Bar().OnCollectAllEnd();
    EXPECT_EQ(Comics(), u"id_comics_finish_only_bye");
    // A request for the hall here would do harm: comics_end is now 1, the value at which an entry
    // to the hall starts id_comics_finish, and that would take the place of the goodbye.
    EXPECT_TRUE(Bar().screenRequests.empty());
    EXPECT_EQ(Event(u"comics_end"), 1);
    EXPECT_EQ(Event(u"take_all_items_and_objects"), 1);
    // The goodbye does not return to the hall, so the loop watches the game's scene parameter and
    // not the view state.
    for (int frame = 0; frame < 1000 && m_host.Game().Command(kCmdGetSceneParameter, 0) != 3; ++frame) {
        testsupport::TurnShownComicsPage(Bar());
        Pass();
    }
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 3);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), 1);
}

// A press on the hall's region to the machine while a comics stands in place of the hall goes
// to the comics: the screen and the view stay, and the comics is read to its end as before.
TEST_F(ScriptTest, APressDuringAComicsReachesNoScreenUnderIt) {
    const struct {
        const char* name;
        int comicsEnd;
        int found;
        const char16_t* comics;
    } cases[] = {
        {"the farewell", 0, 3, u"id_comics_finish_without_bye"},
        {"the finish", 1, 20, u"id_comics_finish"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterTheHallHolding(c.comicsEnd, c.found);
        ASSERT_EQ(Comics(), c.comics);
        // The scene has to accept input at this point, or the press below would be lost for
        // another reason and the test would prove nothing.
        ASSERT_TRUE(Bar().IsInteractive());
        Bar().OnLButtonDown(540, 340, 0);
        Pass();
        // Carries out any screen change the press may have asked for, so that a press which got
        // through to the hall would show up as id_scr_apparat in the check below.
        Bar().RunChange();
        for (int frame = 0; frame < 60; ++frame)
            Pass();
        ASSERT_NE(Bar().GetCurrentScreenId(), nullptr);
        EXPECT_EQ(*Bar().GetCurrentScreenId(), u"id_scr_hall");
        EXPECT_EQ(Bar().GetViewState(), Level001Scene::kViewFinishComics);
        // Two ways out, since the loop serves both rows: the farewell leaves the finish-comics
        // view for the hall, while a comics that closes the level sets the game's scene parameter
        // to 3.
        for (int frame = 0; frame < 1000 && Bar().GetViewState() == Level001Scene::kViewFinishComics &&
                            m_host.Game().Command(kCmdGetSceneParameter, 0) != 3;
             ++frame) {
            testsupport::TurnShownComicsPage(Bar());
            Pass();
        }
        EXPECT_EQ(Comics(), u"");
    }
}

TEST_F(ScriptTest, KeyTwoIsTakenWithTheCocktail) {
    // Only the cocktail is held at first, and collecting it makes the bar take key 2 by itself.
    // Once key2_take is 1 too, collecting the key sets comics_end to 1, locks the scene and starts
    // the closing sweep.
    SetEvents({{u"coctail_take", 1}, {u"key2_take", 0}});
    Bar().OnItemCollected(Item(u"id_nedo_coctail"), false);
    EXPECT_EQ(Bar().taken, std::vector<std::u16string>{u"id_key2"});
    SetEvent(u"key2_take", 1);
    Bar().OnItemCollected(Item(u"id_key2"), false);
    EXPECT_EQ(Event(u"comics_end"), 1);
    EXPECT_FALSE(Bar().IsInteractive());
    EXPECT_TRUE(Bar().IsCollectAllRunning());
    // Its sweep ends in the hall, whose entry starts the finish.
    Bar().OnCollectAllEnd();
    ASSERT_FALSE(Bar().screenRequests.empty());
    EXPECT_EQ(Bar().screenRequests.back(), (std::pair<std::u16string, int>{u"id_scr_hall", 500}));
    // The key has landed by the time the black is over.
    Bar().ClearTakenItems();
    Bar().RunChange();
    EXPECT_EQ(Comics(), u"id_comics_finish");
    EXPECT_EQ(Bar().OnTakenItemStored(Item(u"id_key2")), 0);
    EXPECT_EQ(Bar().OnTakenItemStored(Item(u"id_nedo_coctail")), 0);
    EXPECT_EQ(Bar().OnTakenItemStored(Item(u"id_cxema1")), -1);
}

// PlayTakeSound marks which half is in flight (1 for id_cxema1, 2 for id_cxema2), and while the
// mark stands the next inventory position is the diary's point, 991 by 716. OnItemCollected clears
// the mark, so the two calls have to come in this order for each half.
TEST_F(ScriptTest, RecipeHalvesFlyToTheDiary) {
    // The qualified call goes past the level's override to the game scene's own slot, which is the
    // position expected again once the half has landed.
    const PointF strip = Bar().GameScene::GetNextInventoryPosition(false);
    Bar().PlayTakeSound(Item(u"id_cxema1"));
    EXPECT_EQ(Bar().GetRecipeHalfPending(), 1);
    EXPECT_EQ(Event(u"cxema_take_part"), 1);
    EXPECT_EQ(Bar().GetNextInventoryPosition(false).x, 991.0f);
    EXPECT_EQ(Bar().GetNextInventoryPosition(false).y, 716.0f);
    Bar().OnItemCollected(Item(u"id_cxema1"), false);
    EXPECT_EQ(Bar().GetRecipeHalfPending(), 0);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"recept_1half_take"), 1);
    EXPECT_EQ(Bar().GetNextInventoryPosition(false).x, strip.x);
    // The first half alone changes no screen. The second, collected below, opens the recipe in the
    // diary and asks for the machine.
    EXPECT_TRUE(Bar().screenRequests.empty());

    Bar().PlayTakeSound(Item(u"id_cxema2"));
    EXPECT_EQ(Bar().GetRecipeHalfPending(), 2);
    Bar().OnItemCollected(Item(u"id_cxema2"), false);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"recept_2half_take"), 1);
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"dnevnik_open_recept"), 1);
    ASSERT_EQ(Bar().screenRequests.size(), 1u);
    EXPECT_EQ(Bar().screenRequests[0], (std::pair<std::u16string, int>{u"id_scr_apparat", 500}));
}

// Collecting the tube key at the machine raises the flag, and the screen change that follows
// lowers it. Until that change runs the flag stays up, which is why it is among the values the bar
// saves.
TEST_F(ScriptTest, TheTubeKeyAfterKeyTwoGoesToTheHall) {
    SetEvent(u"key2_take", 1);
    Bar().Enter(u"id_scr_apparat");
    Bar().OnItemCollected(Item(u"id_tube_key"), false);
    EXPECT_TRUE(Bar().GetTubeKeyFlag());
    Bar().RunChange();
    EXPECT_FALSE(Bar().GetTubeKeyFlag());
}

TEST_F(ScriptTest, HallContactObjects) {
    const std::u16string fridge = u"id_co_xolodilnik";
    Bar().OnContactObjectUsed(&fridge, true);
    EXPECT_TRUE(CuePlaying(u"закрыта дверца холодильника"));
    SetEvent(u"open_xolodilnik", 1);
    EventListEntry closed;
    closed.name = u"open_xolodilnik";
    closed.value = 0;
    const EventList before{closed};
    // The list holds the event values from before the use. With open_xolodilnik at 0 there and at
    // 1 now, this use is the one that opened the fridge, and the opening cue plays instead of the
    // closed door's.
    Bar().OnItemUsed(&fridge, true, &before);
    EXPECT_TRUE(CuePlaying(u"открываем холодильник"));

    const std::u16string norka = u"id_co_norka";
    Bar().OnContactObjectUsed(&norka, true);
    EXPECT_TRUE(Own(Level001Scene::kMouseEyes)->IsVisible());
    // Once the key is out of the hole, using the hole again hides the eyes that the first use
    // showed.
    SetEvent(u"key_from_norka", 1);
    Bar().OnContactObjectUsed(&norka, true);
    EXPECT_FALSE(Own(Level001Scene::kMouseEyes)->IsVisible());

    const std::u16string recipe = u"id_co_recept";
    SetEvent(u"recept_complete", 1);
    Bar().OnContactObjectUsed(&recipe, true);
    EXPECT_EQ(Event(u"recept_first_autoenter"), 1);
    // BuildInHall emptied the requests and nothing has cleared them since, so a count of one also
    // shows that the fridge and the mouse hole asked for no screen.
    ASSERT_EQ(Bar().screenRequests.size(), 1u);
    EXPECT_EQ(Bar().screenRequests[0], (std::pair<std::u16string, int>{u"id_scr_recept", 1000}));
}

// The closing phrase needs coctail_is_complete at 2. Then a shortfall in either count, 20 of 26
// finds or 17 of 18 key items, gives phrase 1; full counts without the clothes give phrase 2, and
// full counts with them give none.
TEST_F(ScriptTest, LastPhrases) {
    const struct {
        const char* name;
        int found, findTotal, keys, keyTotal;
        int cocktail, clothes;
        const char16_t* dialog;
        int lastPhrase;
    } cases[] = {
        {"items left, dressed", 20, 26, 18, 18, 2, 1, u"dlg_not_all_take", 1},
        {"key items left, dressed", 26, 26, 17, 18, 2, 1, u"dlg_not_all_take", 1},
        {"all found, not dressed", 26, 26, 18, 18, 2, 0, u"dlg_bez_odezhda", 2},
        {"all found, dressed", 26, 26, 18, 18, 2, 1, u"", 0},
        {"cocktail not at 2", 20, 26, 18, 18, 1, 1, u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each row, as the dialogue and cheat_last_phrase left by one row would
        // otherwise be read as the result of the next.
        TearDown();
        SetUp();
        Bar().collectedFind = c.found;
        Bar().findTotal = c.findTotal;
        Bar().collectedKeys = c.keys;
        Bar().keyTotal = c.keyTotal;
        SetEvents({{u"coctail_is_complete", c.cocktail}, {u"odezhda_take", c.clothes}});
        Bar().OnDialogEnd(m_now);
        EXPECT_EQ(Dialog(), c.dialog);
        EXPECT_EQ(Event(u"cheat_last_phrase"), c.lastPhrase);
    }
}

TEST_F(ScriptTest, HintsByScreen) {
    // Items by id: each case builds the level afresh.
    const char16_t* board = u"id_kuh_doska_and_knife";
    const char16_t* cxema2 = u"id_cxema2";
    const char16_t* glass = u"obj_glass";
    const struct {
        const char* name;
        const char16_t* screen;
        int kind; // 0 level hint, 1 item hint, 2 use hint
        const char16_t* item;
        std::vector<std::pair<const char16_t*, int>> events;
        // 2 goes with exactly one recorded hint and 0 with none. The check after the loop meets
        // the third answer, 1, where a dialogue is started.
        int result;
        // -1 marks a row that expects no hint at all; its point is then not compared.
        int mode;
        PointF at;
    } cases[] = {
        {"board before the orange", u"id_scr_hall", 0, board, {}, 2, 0, {70, 533}},
        {"empty hand, off, hall", u"id_scr_hall", 0, glass, {}, 2, 6, {511, 470}},
        {"empty hand, off, machine", u"id_scr_apparat", 0, glass, {}, 2, 0, {532, 340}},
        {"machine on", u"id_scr_hall", 0, glass, {{u"onoff_value", 1}}, 0, -1, {}},
        {"recipe half at the machine", u"id_scr_apparat", 1, cxema2, {}, 2, 6, {533, 427}},
        {"recipe half in the hall", u"id_scr_hall", 1, cxema2, {}, 2, 6, {510, 465}},
        {"recipe half on the recipe", u"id_scr_recept", 1, cxema2, {}, 0, -1, {}},
        {"use hint at the machine", u"id_scr_apparat", 2, nullptr, {}, 2, 5, {528, 428}},
        {"use hint once the half is in", u"id_scr_apparat", 2, nullptr, {{u"cxema2_take", 1}}, 0, -1, {}},
        {"use hint in the hall", u"id_scr_hall", 2, nullptr, {}, 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Bar().Enter(c.screen);
        // What the entry itself started is removed first, so that the single hint counted below
        // can only come from the call under test.
        Bar().CancelDialog();
        Bar().hints.clear();
        // These events are set after the entry, so the hint call sees them but the entry did not:
        // the row with the machine on enters the hall while it is still off.
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        CScreenItem* out = nullptr;
        CScreenItem* item = c.item ? Item(c.item) : nullptr;
        const int result = c.kind == 0   ? Bar().ShowLevelHint(item)
                           : c.kind == 1 ? Bar().ShowLevelItemHint(item)
                                         : Bar().ShowLevelUseHint(&out);
        EXPECT_EQ(result, c.result);
        if (c.mode == -1) {
            EXPECT_TRUE(Bar().hints.empty());
            continue;
        }
        ASSERT_EQ(Bar().hints.size(), 1u);
        EXPECT_EQ(Bar().hints[0].mode, c.mode);
        EXPECT_EQ(Bar().hints[0].point.x, c.at.x);
        EXPECT_EQ(Bar().hints[0].point.y, c.at.y);
        if (c.kind == 2) {
            // The use hint has no item passed in; it picks one and hands it back through the
            // pointer, here the second recipe half.
            EXPECT_EQ(out, Item(cxema2));
        }
    }
    // Key 2 with a find list that does not show exactly two entries: the machine's dialogue.
    Bar().ClearFindList();
    EXPECT_EQ(Bar().ShowLevelItemHint(Item(u"id_key2")), 1);
    EXPECT_EQ(Dialog(), u"id_dlg_this_item_inside_to_apparat");
}

TEST_F(ScriptTest, Gates) {
    EXPECT_FALSE(Bar().CanEnterScreen(nullptr));
    const std::u16string machine = u"id_scr_apparat";
    const std::u16string hall = u"id_scr_hall";
    EXPECT_TRUE(Bar().CanEnterScreen(&machine));
    // With key 2 and the tube key both taken the machine is closed for good reason of order: the
    // script goes on in the hall, which stays open. Before that the machine can be entered.
    SetEvents({{u"key2_take", 1}, {u"tube_key_take", 1}});
    EXPECT_FALSE(Bar().CanEnterScreen(&machine));
    EXPECT_TRUE(Bar().CanEnterScreen(&hall));

    // The answer turns from true to false as soon as coctail_is_complete is 1.
    EXPECT_TRUE(Bar().OnFindListPanelChanged());
    SetEvent(u"coctail_is_complete", 1);
    EXPECT_FALSE(Bar().OnFindListPanelChanged());

    Bar().OnScreenItemsCollected(u"id_scr_hall");
    EXPECT_EQ(Event(u"take_all_items"), 1);
    EXPECT_EQ(Event(u"stage_to_2"), 1);

    EXPECT_TRUE(Bar().CanOpenInGameMenu(true));
    EXPECT_FALSE(Bar().CanOpenInGameMenu(false));
    EXPECT_EQ(Bar().OnLButtonDown(10, 10, 1), 0);
    EXPECT_FALSE(Bar().OnEvent(nullptr, nullptr));
}

} // namespace
} // namespace level01test
