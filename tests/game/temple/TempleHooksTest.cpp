// The temple's answers to the game scene's item, gadget and menu hooks, and its motion steps.
#include "engine/data/Strings.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/Button.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/scene/GameScreen.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

#include <algorithm>
#include <cmath>

namespace templetest {
namespace {

// Drives the temple level through its hooks and checks what each call leaves behind in story
// events, dialogues, cues, sprites and particles. A test builds the level, brings it to a screen,
// mode or event state, calls the hook and reads the result back through the fixture's helpers.
// Table tests either build the level anew for each row or, where rows share one level, set mode
// and dialogue again before the call. Motion tests pass in clock values in milliseconds or let
// time pass, then compare with positions worked out by hand. The struct here derives from the
// temple under test so that it may name inherited members; its member pointers are then applied to
// the plain temple object.
struct HookFields : TestTemple {
    static constexpr auto kShakeActive = &HookFields::m_shakeActive;
    static constexpr auto kShakeTargets = &HookFields::m_shakeTargets;
    static constexpr auto kLiftSprites = &HookFields::m_liftSprites;
    static constexpr auto kLiftPhase = &HookFields::m_liftPhase;
    static constexpr auto kFlightStates = &HookFields::m_flightStates;
    static constexpr auto kFlyingSprites = &HookFields::m_flyingSprites;
    static constexpr auto kWordHintButton = &HookFields::m_wordHintButton;
};

// Adds hand-made items to the level fixture, for hooks that are given an item the level itself
// need not hold.
class TempleHooksTest : public TempleLevelTest {
protected:
    // Only the id and kind are filled in; the other fields keep their defaults. The returned
    // reference stays good when later calls grow the vector, because the vector moves the owning
    // pointers and not the items.
    CScreenItem& Item(const char16_t* id) {
        m_items.push_back(std::make_unique<CScreenItem>());
        m_items.back()->id = id;
        m_items.back()->kind = CScreenItem::kKindObject;
        return *m_items.back();
    }
    // Looked up afresh at each call, so no pointer is carried over from one Build to the next.
    ParticleSystem2d* Sparkle() { return Temple().GetParticleSystem(Temple().GetGadgetSparkle()); }

    // Owns the items until the fixture is destroyed at the end of the test, so an address given to
    // a hook stays valid for the whole test.
    std::vector<std::unique_ptr<CScreenItem>> m_items;
};

TEST_F(TempleHooksTest, TakingItemsPlaysTheTemplesOwnCues) {
    const struct {
        const char16_t* item;
        // Null when none of the cues in the list below may sound.
        const char16_t* cue;
        bool sparkleStops;
    } cases[] = {
        {u"kit_00", u"беру кольцо", true},
        {u"mod_it_01", u"сбор энергетической ячейки", false},
        {u"mod_it_03__3", u"сбор красных кристаллов", false},
        {u"kit_power", nullptr, false},
        {u"kit_03", nullptr, false},
    };
    // Each row is checked against all of these, so a wrong cue fails as well as a missing one.
    const char16_t* cues[] = {u"беру кольцо", u"сбор энергетической ячейки", u"сбор красных кристаллов"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        // A failed ASSERT returns from the function it stands in. Inside this lambda it ends only
        // the current row, and the loop goes on to the next. The lambda must return void for that
        // to compile.
        [&] {
            ASSERT_TRUE(Build(0, true));
            ASSERT_NE(Sparkle(), nullptr);
            // The sparkle has to run beforehand, or the row that expects it to stop would prove
            // nothing.
            ASSERT_TRUE(Sparkle()->IsRunning());
            Temple().PlayTakeSound(&Item(c.item));
            // The null test comes before the string is built, since a std::u16string may not be
            // made from a null pointer. For u"kit_03" the expected value is therefore false for
            // every cue.
            for (const char16_t* cue : cues)
                EXPECT_EQ(CueOn(cue), c.cue && std::u16string(c.cue) == cue);
            // Set by every row, including the two items that have no cue.
            EXPECT_EQ(Event(u"first_take"), 1);
            EXPECT_EQ(Sparkle()->IsRunning(), !c.sparkleStops);
        }();
    }
}

// Covers the hooks a taken item passes through. The answers depend on the full id, suffix
// included: u"kit_00" stored gives 0, while u"kit_00__2" gives -1.
TEST_F(TempleHooksTest, TakenItemsFinishFlyAndDrawAsTheTempleSays) {
    ASSERT_TRUE(Build(0, true));
    ASSERT_TRUE(ArriveAt(u"id_room"));
    TestTemple& t = Temple();
    EXPECT_EQ(t.OnTakenItemStored(&Item(u"kit_00")), 0);
    EXPECT_EQ(t.OnTakenItemStored(&Item(u"kit_00__2")), -1);
    EXPECT_EQ(t.OnTakenItemArrived(&Item(u"kit_00")), -1);
    EXPECT_EQ(t.GetScreenEntryCommand(), -1);
    // This item's arrival returns 1 and also leaves a screen entry command, where the arrival of
    // u"kit_00" just above left the command at -1.
    EXPECT_EQ(t.OnTakenItemArrived(&Item(u"kit_01__3")), 1);
    EXPECT_EQ(t.GetScreenEntryCommand(), 1234);
    // The screen is entered again and the treu comics starts.
    EXPECT_TRUE(
        PassUntil([&] { return t.GetLevelMode() == CLevel10_Temple::kModeComics && t.GetComicsState() == 1; }, 2000));
    EXPECT_EQ(t.GetScreenEntryCommand(), -1);

    // Preset to a point that differs from the expected one, so a write by the hook can be told
    // from no write.
    PointF start{512.0f, 384.0f};
    EXPECT_TRUE(t.GetItemFlightStart(&Item(u"kit_05__3"), start));
    EXPECT_EQ(start.x, 354.0f);
    EXPECT_EQ(start.y, 415.0f);
    start = PointF{512.0f, 384.0f};
    // A false answer must leave the caller's point alone, so x is still the preset 512.
    EXPECT_FALSE(t.GetItemFlightStart(&Item(u"kit_05__2"), start));
    EXPECT_EQ(start.x, 512.0f);

    for (const char16_t* cell : {u"mod_it_00", u"mod_it_01", u"mod_it_02"})
        EXPECT_FALSE(t.IsItemDrawn(&Item(cell)));
    // u"mod_it_00__3" is here to show that the match is on the whole id: the same name without its
    // suffix is one of the hidden ones.
    for (const char16_t* other : {u"mod_it_03", u"mod_it_00__3", u"kit_00"})
        EXPECT_TRUE(t.IsItemDrawn(&Item(other)));
}

TEST_F(TempleHooksTest, TheGadgetsReportsStartTheirDialogues) {
    // The last two rows expect the same outcome for 2 and -1. A zero in the event columns means
    // that the report must not touch that event.
    const struct {
        int value;
        const char16_t* dialog;
        int findSpheres;
        int timeGate;
    } values[] = {{0, u"id_dlg_blue_show_up_gudget", 1, 0},
                  {1, u"id_dlg_green_show_up_gudget", 0, 0},
                  {2, u"id_dlg_red_gudget_show_up", 0, 1},
                  {-1, u"id_dlg_red_gudget_show_up", 0, 1}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.value);
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().OnGudgetValue(v.value);
            EXPECT_EQ(Dialog(), v.dialog) << v.value;
            EXPECT_EQ(Event(u"find_spheres"), v.findSpheres) << v.value;
            EXPECT_EQ(Event(u"task_run_time_gate"), v.timeGate) << v.value;
        }();
    }

    // With nothing found and value 0 the outcome depends on the screen: u"id_room" loses its
    // interactivity, rooms 2 and 3 speak a line once, and u"id_room4" does nothing. A found target
    // or value 1 leaves each listed screen interactive and silent.
    const struct {
        const char16_t* screen;
        bool found;
        int value;
        // The line's event before the call. With 0 in u"id_room3" the dialogue starts and the
        // event becomes 1; with 1 already there, no dialogue starts.
        int said;
        bool interactive;
        const char16_t* dialog;
        int saidAfter;
    } targets[] = {
        {u"id_room", false, 0, 0, false, u"", 0},
        {u"id_room", true, 0, 0, true, u"", 0},
        {u"id_room", false, 1, 0, true, u"", 0},
        {u"id_room2", false, 0, 0, true, u"id_dlg_say_green_gudget_collect_on_screen", 1},
        {u"id_room3", false, 0, 0, true, u"id_dlg_say_green_gudget_collect_on_screen", 1},
        {u"id_room3", false, 0, 1, true, u"", 1},
        {u"id_room3", false, 1, 0, true, u"", 0},
        {u"id_room4", false, 0, 0, true, u"", 0},
    };
    for (const auto& c : targets) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - targets));
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().GoToScreen(c.screen, -1, nullptr, false, false);
            ASSERT_TRUE(ArriveAt(c.screen));
            // Switched on by hand after arrival, so a false afterwards can only come from the
            // hook.
            Temple().SetInteractive(true);
            SetEvent(u"dlg_say_green_gudget_collect_on_screen", c.said);
            Temple().OnGudgetTarget(c.found, c.value, nullptr);
            EXPECT_EQ(Temple().IsInteractive(), c.interactive) << c.found << c.value << c.said;
            EXPECT_EQ(Dialog(), c.dialog);
            EXPECT_EQ(Event(u"dlg_say_green_gudget_collect_on_screen"), c.saidAfter);
        }();
    }
}

TEST_F(TempleHooksTest, TheHelpButtonSaysTheRulesOfWhatIsOpen) {
    // An open minigame chooses the dialogue by mode. In room and comics mode the screen decides:
    // u"id_room5" has a line of its own, and u"id_room4" in room mode has none.
    const struct {
        int mode;
        const char16_t* screen;
        const char16_t* dialog;
    } cases[] = {
        {CLevel10_Temple::kModeBlue, u"id_room", u"id_dlg_minigame_blue_help"},
        {CLevel10_Temple::kModeGreen, u"id_room3", u"id_dlg_minigame_green_help"},
        {CLevel10_Temple::kModeRed, u"id_room4", u"id_dlg_minigame_red_help"},
        {CLevel10_Temple::kModeSpiders, u"id_room3", u"id_dlg_minigame_spiders_help"},
        {CLevel10_Temple::kModeLast, u"id_room", u"id_dlg_minigame_last_help"},
        {CLevel10_Temple::kModeRoom, u"id_room5", u"id_dlg_room5_first_help"},
        {CLevel10_Temple::kModeRoom, u"id_room4", u""},
        {CLevel10_Temple::kModeComics, u"id_room5", u"id_dlg_room5_first_help"},
    };
    // One level serves all the rows, so whatever a row depends on has to be set inside the loop.
    ASSERT_TRUE(Build(0, true));
    // Past the rooms' first comics and lines.
    SetEvents({{u"room3_comics", 1}, {u"room5_first_help", 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        Temple().GoToScreen(c.screen, -1, nullptr, false, false);
        ASSERT_TRUE(ArriveAt(c.screen));
        // Set after the arrival, so the help call sees the row's mode whatever entering the screen
        // did to it.
        Temple().SetMode(c.mode);
        // Clears a dialogue left by the arrival or by the previous row. Otherwise the u"id_room4"
        // row, which expects an empty name, could read the help line started in u"id_room5" just
        // before it.
        Temple().CancelDialog();
        Temple().ShowMinigameHelp();
        EXPECT_EQ(Dialog(), c.dialog);
    }
}

TEST_F(TempleHooksTest, TheMenuOpensOverAMinigameUnlessADialogueRuns) {
    // The allowed column is the argument given to the hook. In room mode the answer follows it. A
    // minigame with no dialogue opens the menu even when it is false, but with a dialogue running
    // the answer follows it again.
    const struct {
        int mode;
        bool dialog;
        bool allowed;
        bool result;
    } cases[] = {
        {CLevel10_Temple::kModeRoom, false, false, false},
        {CLevel10_Temple::kModeRoom, false, true, true},
        {CLevel10_Temple::kModeBlue, false, false, true},
        {CLevel10_Temple::kModeLast, false, false, true},
        {CLevel10_Temple::kModeRed, true, false, false},
        {CLevel10_Temple::kModeRed, true, true, true},
        {CLevel10_Temple::kModeClosingTitle, false, false, false},
        {CLevel10_Temple::kModeComics, false, false, false},
        {CLevel10_Temple::kModeSpiders, false, true, true},
        // The closing title ends the game: no save may catch it, timed or at a session's end.
        {CLevel10_Temple::kModeClosingTitle, false, true, false},
    };
    ASSERT_TRUE(Build(0, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.dialog << " " << c.allowed);
        [&] {
            Temple().SetMode(c.mode);
            // Both branches are needed because the rows share one level: the red rows leave a
            // dialogue running that the closing title row after them must not have.
            if (c.dialog)
                Temple().StartDialog(u"id_dlg_blue_first", false, -1);
            else
                Temple().CancelDialog();
            // Makes sure the row really is in the state it names before the answer is judged.
            ASSERT_EQ(Temple().IsDialogRunning(), c.dialog);
            EXPECT_EQ(Temple().CanOpenInGameMenu(c.allowed), c.result) << c.mode << c.dialog << c.allowed;
        }();
    }
}

// What a finished take moves on: the counts the diary reads and the rooms it opens or leaves.
TEST_F(TempleHooksTest, ACollectedItemMovesTheStoryOn) {
    // The before events are written first and the after events read once the take is done. The
    // u"kit_04__3" row starts the count at 1 and expects 2, which shows that a take adds to the
    // count and does not just set it to 1.
    const struct {
        const char16_t* item;
        std::vector<std::pair<const char16_t*, int>> before;
        std::vector<std::pair<const char16_t*, int>> after;
        const char16_t* screen; // where the take leads; null: it stays
    } cases[] = {
        {u"kit_03", {}, {{u"task_take_tota_count", 1}}, nullptr},
        {u"kit_04__3", {{u"task_take_tota_count", 1}}, {{u"task_take_tota_count", 2}}, nullptr},
        {u"kit_02", {{u"room5_opened", 1}}, {{u"room5_opened", 0}}, u"id_room4"},
        {u"kit_power", {}, {{u"take_power", 1}}, nullptr},
        {u"kit_00", {}, {{u"gudget_take", 1}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        [&] {
            ASSERT_TRUE(Build(0, true));
            SetEvents(c.before);
            // These are the level's own items, not ones made by Item(), because collecting them
            // works on the level around them.
            CScreenItem* item = Temple().FindItemById(c.item, CScreenItem::kKindItem, false);
            ASSERT_NE(item, nullptr);
            Temple().OnItemCollected(item, true);
            for (const auto& [name, value] : c.after)
                EXPECT_EQ(Event(name), value) << Utf8FromWide(name);
            if (c.screen) {
                // The change of screen takes time, so the level is run until the new screen is
                // there, for at most 2000 ms.
                EXPECT_TRUE(PassUntil([&] { return Screen() == c.screen; }, 2000));
            }
        }();
    }
}

TEST_F(TempleHooksTest, ACollectedItemSetsItsPicturesGoing) {
    auto ani = [&](const char16_t* id) { return Temple().GetAniObject(Temple().FindObjectByName(id, nullptr)); };
    // A missing item fails the test but returns only from this lambda; the caller carries on with
    // its next line.
    auto take = [&](const char16_t* id) {
        CScreenItem* item = Temple().FindItemById(id, CScreenItem::kKindItem, false);
        ASSERT_NE(item, nullptr);
        Temple().OnItemCollected(item, true);
    };
    // The statue's crystal: the column's two halves slide apart in 2 s.
    ASSERT_TRUE(Build(0, true));
    // The state in which taking this crystal sets the column moving.
    SetEvents({{u"green_crystal_state", 2}, {u"star_rychag_state", 2}});
    take(u"kit_01");
    // 200 ms more than the slide needs, so the halves are read at rest and half a pixel of
    // tolerance is enough.
    PassFor(2200);
    ASSERT_TRUE(ani(u"cobj_02") && ani(u"cobj_03"));
    EXPECT_NEAR(ani(u"cobj_02")->GetPosition().x, 177.0f, 0.5f);
    EXPECT_NEAR(ani(u"cobj_02")->GetPosition().y, 642.0f, 0.5f);
    EXPECT_NEAR(ani(u"cobj_03")->GetPosition().x, 533.0f, 0.5f);
    EXPECT_NEAR(ani(u"cobj_03")->GetPosition().y, 643.0f, 0.5f);
    // Still off after the slide has ended, so input does not come back with the end of the motion.
    EXPECT_FALSE(Temple().IsInteractive());
    // In the red room, past its first comics and line: the box's lamp opens and stays open.
    auto buildInRedRoom = [&] {
        ASSERT_TRUE(Build(0, true));
        SetEvents({{u"room3_comics", 1}, {u"take_all_items3", 1}});
        Temple().GoToScreen(u"id_room4", -1, nullptr, false, false);
        ASSERT_TRUE(ArriveAt(u"id_room4"));
    };
    buildInRedRoom();
    take(u"kit_04__3");
    PassFor(1500);
    const EAniObject* lamp = ani(u"spr_ani_12__3");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetCurrentAnimation(), 1);
    // Frames count from zero, so the last one is the count less one. Standing there after 1500 ms,
    // the animation has played through without starting over.
    EXPECT_EQ(lamp->GetCurrentFrame(), lamp->GetFrameCount() - 1);
    // The red crystal taken out of the beam: beam and turning crystal are gone in half a second.
    buildInRedRoom();
    // Must be set before the take, as it puts the story at the point where the crystal is in the
    // beam.
    SetEvent(u"rr_take_red_crystal", 1);
    const char16_t* beam[] = {u"cobj_02__3", u"cobj_03__3", u"cobj_04__3", u"spr_ani_02__3"};
    for (const char16_t* id : beam) {
        ASSERT_NE(ani(id), nullptr);
        // Made fully opaque first, so an alpha of 0 at the end has to come from the fade and not
        // from a sprite that was hidden all along.
        ani(id)->SetAlpha(255);
    }
    take(u"kit_02__3");
    // The half second of the fade and 100 ms to spare.
    PassFor(600);
    for (const char16_t* id : beam)
        EXPECT_EQ(ani(id)->GetAlpha(), 0) << Utf8FromWide(id);
}

// The end of a group collection: the spheres' merge with the panel asleep, or the green room's
// scarab slot; any other state leaves the story alone.
TEST_F(TempleHooksTest, AGroupsEndStartsWhatItsStateWaitsFor) {
    // State 1 keeps its value but starts the blue state, and state 11 moves on to 12. State 5
    // stands for the states nobody waits on: its events keep their values and the panel stays
    // awake.
    const struct {
        int state;
        std::vector<std::pair<const char16_t*, int>> after;
        bool panelAwake;
    } cases[] = {
        {1, {{u"level_state", 1}, {u"level_blue_state", 1}, {u"find_spheres", 2}}, false},
        {11, {{u"level_state", 12}, {u"old_paz_state", 3}, {u"level_blue_state", 0}}, true},
        {5, {{u"level_state", 5}, {u"level_blue_state", 0}, {u"old_paz_state", 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        [&] {
            ASSERT_TRUE(Build(0, true));
            SetEvent(u"level_state", c.state);
            // Cursor and buttons are switched on beforehand, so finding them off later shows that
            // the hook put the panel to sleep.
            Temple().SetCursorVisible(true, true);
            // The qualified name calls the panel scene's own function directly, without virtual
            // dispatch to an override further down.
            Temple().InterfacePanelScene::SetButtonsEnabled(true, true);
            // One button stands in for the whole panel. The cast gives null if the stored id does
            // not lead to a button, which the next line catches.
            const auto* hint = dynamic_cast<const EButton*>(Temple().GetObject(Temple().*HookFields::kWordHintButton));
            ASSERT_NE(hint, nullptr);
            Temple().EndGroupMode(false);
            for (const auto& [name, value] : c.after)
                EXPECT_EQ(Event(name), value) << Utf8FromWide(name);
            EXPECT_EQ(hint->IsEnabled(), c.panelAwake);
            EXPECT_EQ(Temple().IsCursorVisible(), c.panelAwake);
        }();
    }
}

// The collect-all sweep's end lights the gadget only where the story waits for it: state 0 (the
// blue room's spheres, ring 0) and state 10 (the green cells, ring 1). The rectangle's collect step
// moves from 1 to 2 first, then from 0 to 1 on state 10 alone.
TEST_F(TempleHooksTest, TheCollectAllEndLightsTheGadgetOnlyWhereTheStoryWaitsForIt) {
    const struct {
        int state;
        // The order of the two moves shows in the rows for state 10. From 0, the move from 1 to 2
        // does not apply and the next one gives 1. From 1, the first move gives 2 and the second
        // no longer applies. In the reverse order a start at 0 would end at 2.
        int rect;
        int stateAfter;
        int rectAfter;
        int gadgetRing; // -1: not lit
    } rows[] = {
        {0, 0, 1, 0, 0},   {9, 0, 9, 0, -1},   {10, 0, 11, 1, 1},  {10, 1, 11, 2, 1},
        {10, 2, 11, 2, 1}, {11, 0, 11, 0, -1}, {12, 0, 12, 0, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "level_state " << row.state << ", start_collect_for_rect " << row.rect);
        [&] {
            ASSERT_TRUE(Build(0, true));
            // Hidden at the start, so a visible gadget below was lit by this call.
            ASSERT_FALSE(Temple().GetGudget().IsVisible());
            SetEvent(u"level_state", row.state);
            SetEvent(u"start_collect_for_rect", row.rect);
            Temple().OnCollectAllEnd();
            EXPECT_EQ(Event(u"level_state"), row.stateAfter);
            EXPECT_EQ(Event(u"start_collect_for_rect"), row.rectAfter);
            EXPECT_EQ(Temple().GetGudget().IsVisible(), row.gadgetRing >= 0);
            // The ring is compared only when the gadget was lit; the -1 in the table is a mark,
            // not a colour.
            if (row.gadgetRing >= 0) {
                EXPECT_EQ(Temple().GetGudget().GetColor(), row.gadgetRing);
            }
        }();
    }
}

// The second screen is the counter-example: clearing u"id_room3" under the same conditions must
// leave the lock event at 1.
TEST_F(TempleHooksTest, TheRedRoomsLockOpensWhenThePortalRoomIsCleared) {
    for (const char16_t* screen : {u"id_room2", u"id_room3"}) {
        SCOPED_TRACE(Utf8FromWide(screen));
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().GoToScreen(screen, -1, nullptr, false, false);
            ASSERT_TRUE(ArriveAt(screen));
            // The screens are their own collect screens.
            Temple().GetLevelModel().settings.collectMode = true;
            SetEvent(u"red_room_open_but_locked", 1);
            Temple().AfterAllTaken();
            EXPECT_EQ(Event(u"red_room_open_but_locked"), std::u16string(screen) == u"id_room2" ? 0 : 1);
        }();
    }
}

TEST_F(TempleHooksTest, AShakeMovesEveryObjectByAtMostAPixelAndPutsItBack) {
    ASSERT_TRUE(Build(0, true));
    ASSERT_TRUE(ArriveAt(u"id_room"));
    TestTemple& t = Temple();
    // Ends any shake the arrival may have begun, so the one started next is the only one measured.
    t.StopScreenShake();
    EXPECT_FALSE(t.*HookFields::kShakeActive);
    t.StartScreenShake(300);
    // A reference to the temple's own list, whose entries point at live positions. It is read
    // again after each update and after both shakes have ended.
    const auto& targets = t.*HookFields::kShakeTargets;
    ASSERT_GE(targets.size(), 2u);
    // Copies of the places, taken before the first update moves anything; all later distances are
    // measured from them.
    std::vector<PointF> home;
    for (const PointF* target : targets)
        home.push_back(*target);
    // The swing at a few moments after the shake's first frame: sideways sin 43 t, up and down
    // sin(67 t + pi/3), the same for every object.
    const struct {
        // Milliseconds since the first update, while t in the formulas is in seconds. At 100 ms,
        // sideways is sin(4.3) = -0.916 and up and down is sin(6.7 + 1.047) = 0.994.
        std::uint32_t after;
        float dx;
        float dy;
    } swings[] = {{0, 0.0f, 0.8660254f}, {100, -0.9161659f, 0.9943040f}, {250, -0.9699979f, -0.8685943f}};
    float largest = 0.0f;
    bool moved = false;
    // The first update, at 1000, marks the shake's zero, so the loop covers 0 to 300 ms with both
    // ends included.
    for (std::uint32_t now = 1000; now <= 1300; now += 10) {
        t.UpdateScreenShake(now);
        for (const auto& swing : swings) {
            if (now - 1000 != swing.after)
                continue;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                EXPECT_NEAR(targets[i]->x - home[i].x, swing.dx, 1e-3f) << "sideways at " << swing.after << " ms";
                EXPECT_NEAR(targets[i]->y - home[i].y, swing.dy, 1e-3f) << "up and down at " << swing.after << " ms";
            }
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const float dx = std::fabs(targets[i]->x - home[i].x);
            const float dy = std::fabs(targets[i]->y - home[i].y);
            largest = std::max({largest, dx, dy});
            // Without this, a shake that never moved anything would pass the one pixel limit.
            moved = moved || dx > 0.1f;
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(largest, 1.0f);
    // At exactly 300 ms the shake is still on; the update 1 ms later ends it.
    EXPECT_TRUE(t.*HookFields::kShakeActive);
    t.UpdateScreenShake(1301);
    EXPECT_FALSE(t.*HookFields::kShakeActive);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Compared exactly, not within a tolerance: the objects must be back in their very places,
        // with no rounding left over from the swing.
        EXPECT_EQ(targets[i]->x, home[i].x);
        EXPECT_EQ(targets[i]->y, home[i].y);
    }
    // Endless until stopped.
    t.StartScreenShake(-1);
    t.UpdateScreenShake(5000);
    // 95 seconds after this shake's first update, far beyond the 300 ms of the earlier one.
    t.UpdateScreenShake(100000);
    EXPECT_TRUE(t.*HookFields::kShakeActive);
    t.StopScreenShake();
    // Stopping by hand puts the objects back as well, not only running out of time.
    EXPECT_EQ(targets[0]->x, home[0].x);
}

// Calls the restore on a level where no flight was under way, then checks the phase, the sprite
// ids it looked up and the fades it started.
TEST_F(TempleHooksTest, ARestoredLiftFlightPicksUpItsSteps) {
    ASSERT_TRUE(Build(0, true));
    TestTemple& t = Temple();
    t.RestoreLiftFlight();
    EXPECT_EQ(t.*HookFields::kLiftPhase, 2);
    EXPECT_EQ((t.*HookFields::kFlightStates), (std::array<int, 3>{0, 0, 0}));
    const auto& lift = t.*HookFields::kLiftSprites;
    EXPECT_EQ(lift[0], t.GetContactObjectAniId(u"cobj_20__2", t.GetRootScreen()));
    const auto& steps = t.*HookFields::kFlyingSprites;
    // The steps come in groups of three, and j % 3 is the place within the group. Step 3 keeps
    // still, step 4 starts its fade at alpha 128 and step 5 at 255.
    for (std::size_t j = 0; j < steps.size(); ++j) {
        SCOPED_TRACE(j);
        [&] {
            // -1 marks a step whose sprite was not found.
            EXPECT_NE(steps[j], -1) << j;
            const EAniObject* step = t.GetAniObject(steps[j]);
            ASSERT_NE(step, nullptr);
            // The middle of each group pulses up from half, the last down from full; the first
            // keeps still.
            EXPECT_EQ(step->IsFading(), j % 3 != 0) << j;
            if (j % 3 != 0) {
                // No time passes between the restore and this read, so the alpha is still the
                // value the fade starts from.
                EXPECT_EQ(step->GetAlpha(), j % 3 == 1 ? 128 : 255) << j;
            }
        }();
    }
    // Step 3 opens the second group, so this also fixes where that group begins.
    EXPECT_EQ(steps[3], t.GetContactObjectAniId(u"cobj_14__2", t.GetRootScreen()));
}

TEST_F(TempleHooksTest, TheGreenRaysAndTheLiftDustStartWhereTheyBelong) {
    const struct {
        int index;
        bool off;
        float x;
        bool runsAfter;
    } cases[] = {// Switched off after it ran: it stays where it was, its particles running out.
                 {0, false, 122.0f, true},
                 {1, false, 660.0f, true},
                 {0, true, 122.0f, false},
                 // No such ray: the first glow keeps its place.
                 {2, false, 550.0f, false},
                 {-1, false, 550.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        [&] {
            ASSERT_TRUE(Build(0, true));
            TestTemple& t = Temple();
            // An index with no ray watches the first glow, to show that a bad index does not move
            // or start it.
            const std::size_t slot = c.index == 1 ? 1 : 0;
            ParticleSystem2d* glow = t.GetParticleSystem(t.GetGlowEmitters()[slot]);
            ASSERT_NE(glow, nullptr);
            // The off row calls the hook twice: first with false, which starts the ray and moves
            // it to 122, then with true, which stops it. The glow staying at 122 shows that
            // stopping does not send it back to 550.
            if (c.off)
                t.SetGreenRay(c.index, false);
            t.SetGreenRay(c.index, c.off);
            EXPECT_EQ(glow->IsRunning(), c.runsAfter) << c.index << c.off;
            EXPECT_NEAR(glow->GetPosition().x, c.x, 0.01f) << c.index << c.off;
            // Height and colour are set by starting a ray, so they are compared only where one was
            // left running.
            if (c.runsAfter) {
                EXPECT_EQ(glow->GetPosition().y, 0.0f);
                EXPECT_EQ(glow->GetColor(), 0xFF52D77Cu);
            }
        }();
    }
    ASSERT_TRUE(Build(0, true));
    ParticleSystem2d* dust = Temple().GetParticleSystem(Temple().GetSmokeEmitters()[0]);
    ASSERT_NE(dust, nullptr);
    Temple().StartLiftDust();
    EXPECT_TRUE(dust->IsRunning());
    EXPECT_EQ(dust->GetPosition().x, 590.0f);
    EXPECT_EQ(dust->GetPosition().y, 490.0f);
}

// Checks the sway against its formula: a shared slow wave, with each thing a sixth of a turn
// behind the next.
TEST_F(TempleHooksTest, TheFirstRoomsThreeThingsFloatAroundTheirPlaces) {
    ASSERT_TRUE(Build(0, true));
    TestTemple& t = Temple();
    const struct {
        const char16_t* id;
        float baseX, baseY;
        int i;
    } floaters[] = {
        {u"cobj_00__1", 283.0f, 49.0f, 0}, {u"cobj_01__1", 266.0f, 157.0f, 1}, {u"cobj_02__1", 649.0f, 106.0f, 2}};
    t.Room2SwayStep(4000);
    // The first call marks the zero, so 20 seconds have passed here. For the first thing a = 1 and
    // b = 1.7, which gives x = 283 - 50 + 150 * 0.841 = 359.2 and y = 49 - 50 + 20 * 0.992 = 18.8.
    t.Room2SwayStep(24000);
    for (const auto& f : floaters) {
        SCOPED_TRACE(f.i);
        [&] {
            const EAniObject* ani = t.GetAniObject(t.FindObjectByName(f.id, nullptr));
            ASSERT_NE(ani, nullptr);
            // 1.0471975 is a third of pi, the step in phase from one thing to the next.
            const float a = 0.05f * 20.0f + 1.0471975f * static_cast<float>(f.i);
            const float b = 0.05f * 1.7f * 20.0f + 1.0471975f * static_cast<float>(f.i);
            EXPECT_NEAR(ani->GetPosition().x, f.baseX - 50.0f + 150.0f * std::sin(a), 0.01f);
            EXPECT_NEAR(ani->GetPosition().y, f.baseY - 50.0f + 20.0f * std::sin(b), 0.01f);
        }();
    }
}

// Only a crystal that can be taken floats; the other keeps its place while its timer runs.
TEST_F(TempleHooksTest, TheRedCrystalsFloatWhileTheyCanBeTaken) {
    ASSERT_TRUE(Build(0, true));
    TestTemple& t = Temple();
    CScreenItem* first = t.FindItemById(u"kit_02__3", 1, false);
    CScreenItem* second = t.FindItemById(u"kit_03__3", 1, false);
    ASSERT_TRUE(first && second);
    // The states are forced after the build, so one crystal can be taken and the other cannot,
    // whatever the story says.
    first->state = CScreenItem::kStateActive;
    second->state = CScreenItem::kStateNotActive;
    EAniObject* firstAni = t.GetAniObject(first->object);
    EAniObject* secondAni = t.GetAniObject(second->object);
    ASSERT_TRUE(firstAni && secondAni);
    // A copy, so later calls that move the sprite cannot change the value it is compared with.
    const PointF secondAt = secondAni->GetPosition();
    t.FloatRedCrystals(1000);
    // Two seconds after the first call: 3 * sin(2) = 2.73, so the first crystal is expected at
    // 486.73, 305.73.
    t.FloatRedCrystals(3000);
    EXPECT_NEAR(firstAni->GetPosition().x, 484.0f + 3.0f * std::sin(2.0f), 0.01f);
    EXPECT_NEAR(firstAni->GetPosition().y, 303.0f + 3.0f * std::sin(2.0f), 0.01f);
    EXPECT_EQ(secondAni->GetPosition().x, secondAt.x);
    EXPECT_EQ(secondAni->GetPosition().y, secondAt.y);
    second->state = CScreenItem::kStateActive;
    // Three seconds count for the second crystal too, though it became active only after the call
    // at 3000. With 3 * sin(3.9) = -2.06 it goes straight to x = 530.94, in the middle of its
    // swing; a timer started on activation would give another place.
    t.FloatRedCrystals(4000);
    EXPECT_NEAR(secondAni->GetPosition().x, 533.0f + 3.0f * std::sin(1.3f * 3.0f), 0.01f);
    EXPECT_NEAR(secondAni->GetPosition().y, 327.0f + 3.0f * std::sin(1.2f * 3.0f), 0.01f);
}

} // namespace
} // namespace templetest
