// The temple's screen hooks: what an entry does with a pending room step, the cues that follow
// the rooms, the footsteps between them, the first visits and the locked red room.
#include "engine/scene/AniObject.h"
#include "game/scene/GameScreen.h"
#include "tests/game/temple/TempleLevelTestEnv.h"

namespace templetest {
namespace {

class TempleScreenTest : public TempleLevelTest {
protected:
    void Enter(const char16_t* screen) {
        const std::u16string id(screen);
        Temple().OnScreenEntered(&id);
    }
    void Shown(const char16_t* screen) {
        const std::u16string id(screen);
        Temple().OnScreenShown(&id);
    }
    void Change(const char16_t* from, const char16_t* to, int ms) {
        const std::u16string a(from);
        const std::u16string b(to);
        Temple().OnScreenChange(&a, &b, ms);
    }
};

TEST_F(TempleScreenTest, PendingRoomStepsOpenAndCloseTheMinigames) {
    const struct {
        int step;
        int mode;
        int pendingAfter;
        int levelState;
        bool minigamePanel;
        bool interactive;
        bool cursor;
    } cases[] = {
        // The rules dialogue of an opened minigame holds the interaction.
        {0, CLevel10_Temple::kModeBlue, -1, 0, true, false, true},
        {1, CLevel10_Temple::kModeRoom, -1, 4, false, false, false},
        {2, CLevel10_Temple::kModeGreen, -1, 0, true, false, true},
        {3, CLevel10_Temple::kModeRoom, -1, 15, false, true, false},
        {10, CLevel10_Temple::kModeRed, -1, 0, true, false, true},
        {11, CLevel10_Temple::kModeRoom, -1, 50, false, false, false},
        {4, CLevel10_Temple::kModeSpiders, -1, 0, true, false, true},
        {5, CLevel10_Temple::kModeRoom, -1, 362, false, false, false},
        {7, CLevel10_Temple::kModeRoom, 7, 0, false, true, false},
        {-1, CLevel10_Temple::kModeRoom, -1, 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().SetInteractive(true);
            // Hidden, as a cut-scene leaves it: an opened minigame shows it itself.
            Temple().SetCursorVisible(false, true);
            // Leaving a minigame starts from it.
            if (c.step == 1 || c.step == 3 || c.step == 5 || c.step == 11)
                Temple().EnterMinigame(false);
            Temple().SetPending(c.step);
            Enter(u"id_room3");
            EXPECT_EQ(Temple().GetLevelMode(), c.mode) << c.step;
            EXPECT_EQ(Temple().GetPendingRoomStep(), c.pendingAfter) << c.step;
            EXPECT_EQ(Event(u"level_state"), c.levelState) << c.step;
            EXPECT_EQ(Temple().IsMinigameMode(), c.minigamePanel) << c.step;
            EXPECT_EQ(Temple().IsInteractive(), c.interactive) << c.step;
            EXPECT_EQ(Temple().IsCursorVisible(), c.cursor) << c.step;
        }();
    }
}

TEST_F(TempleScreenTest, TheLastMinigameAndTheClosingTitleComeBeforeAPendingStep) {
    ASSERT_TRUE(Build(0, true));
    SetEvent(u"portal_platform_state", 3333);
    Temple().SetPending(0);
    Enter(u"id_room");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeLast);
    EXPECT_EQ(Event(u"portal_platform_state"), 4);
    EXPECT_EQ(Minigame(5).Count(kMinigameStart), 1);
    EXPECT_EQ(Temple().GetPendingRoomStep(), 0);
    // The waiting step comes with the next entry.
    Enter(u"id_room");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeBlue);
    EXPECT_EQ(Temple().GetPendingRoomStep(), -1);

    ASSERT_TRUE(Build(0, true));
    SetEvent(u"portal_platform_state", 3333);
    Temple().SetEntryCommand(777);
    Temple().SetPending(0);
    Enter(u"id_room2");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeClosingTitle);
    EXPECT_EQ(Temple().GetScreenEntryCommand(), -1);
    EXPECT_EQ(Event(u"portal_platform_state"), 3333);
    EXPECT_EQ(Temple().GetPendingRoomStep(), 0);

    // The fifth room takes its own entry: nothing of the above there.
    ASSERT_TRUE(Build(0, true));
    SetEvent(u"portal_platform_state", 5);
    Temple().SetPending(0);
    Enter(u"id_room5");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom);
    EXPECT_EQ(Event(u"portal_platform_state"), 5);
    Enter(u"id_room4");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeComics);
    EXPECT_EQ(Temple().GetComicsState(), 3);
    EXPECT_EQ(Temple().GetPendingRoomStep(), 0);
}

TEST_F(TempleScreenTest, FootstepsBetweenNeighbouringRoomsOnLongChangesOnly) {
    ASSERT_TRUE(Build(0, true));
    const char16_t* walk = u"зеленая комната - хождения по храму героини";
    const struct {
        const char16_t* from;
        const char16_t* to;
        int ms;
        bool steps;
    } cases[] = {
        {u"id_room", u"id_room2", 500, true},   {u"id_room", u"id_room2", 499, false},
        {u"id_room", u"id_room2", 300, false},  {u"id_room", u"id_room2", -1, true},
        {u"id_room2", u"id_room", 500, true},   {u"id_room2", u"id_room3", 500, true},
        {u"id_room3", u"id_room2", 500, true},  {u"id_room3", u"id_room4", 500, true},
        {u"id_room4", u"id_room3", 500, true},  {u"id_room", u"id_room3", -1, false},
        {u"id_room4", u"id_room5", 500, false}, {u"id_room2", u"id_room2", 500, false},
    };
    for (const auto& c : cases) {
        Temple().GetLevelCues().Stop(walk);
        Change(c.from, c.to, c.ms);
        EXPECT_EQ(CueOn(walk), c.steps) << static_cast<int>(c.from[7]) << " " << static_cast<int>(c.to[7]) << " "
                                        << c.ms;
    }
}

TEST_F(TempleScreenTest, PortalCuesFollowTheBlueRoomExceptInTheLastMinigame) {
    const char16_t* small = u"синяя комната2 - вращение малого кольца";
    const char16_t* big = u"синяя комната2 - вращение большого кольца";
    const char16_t* vortex = u"синяя комната2 - в портале появляется вихрь";
    ASSERT_TRUE(Build(0, true));
    SetEvent(u"portal_red_lock", 3);
    Enter(u"id_room");
    EXPECT_TRUE(CueOn(small));
    EXPECT_FALSE(CueOn(big));
    EXPECT_FALSE(CueOn(vortex));
    SetEvent(u"portal_green_lock", 3);
    Enter(u"id_room");
    EXPECT_TRUE(CueOn(big));
    EXPECT_TRUE(CueOn(vortex));
    Enter(u"id_room2");
    EXPECT_FALSE(CueOn(small));
    EXPECT_FALSE(CueOn(big));
    EXPECT_FALSE(CueOn(vortex));
    // In the last minigame the cues are left as they are, both ways.
    Temple().SetMode(CLevel10_Temple::kModeLast);
    Enter(u"id_room");
    EXPECT_FALSE(CueOn(small));
    Temple().SetMode(CLevel10_Temple::kModeRoom);
    Enter(u"id_room");
    Temple().SetMode(CLevel10_Temple::kModeLast);
    Enter(u"id_room3");
    EXPECT_TRUE(CueOn(vortex));
    // An unlocked pair's cue is not touched.
    Temple().SetMode(CLevel10_Temple::kModeRoom);
    SetEvent(u"portal_green_lock", 2);
    Enter(u"id_room3");
    EXPECT_FALSE(CueOn(small));
    EXPECT_TRUE(CueOn(big));
}

TEST_F(TempleScreenTest, RoomHumsFollowTheRooms) {
    const char16_t* spheres = u"красная комната - гул сфер";
    const char16_t* lift = u"зеленая комната - гул от рабочего лифта";
    const char16_t* vats = u"зеленая комната - горят чаны с зеленым огнем";
    const char16_t* fire = u"5-я комната - огонь горит";
    ASSERT_TRUE(Build(0, true));
    // The red room's first comics has been seen: its entry is only a room entry here.
    SetEvent(u"room3_comics", 1);
    SetEvent(u"green_lift_state", 1);
    Enter(u"id_room3");
    EXPECT_TRUE(CueOn(lift));
    Enter(u"id_room2");
    EXPECT_FALSE(CueOn(lift));
    EXPECT_TRUE(CueOn(vats));
    // The red room leaves the green room's sounds as they were.
    Enter(u"id_room4");
    EXPECT_TRUE(CueOn(spheres));
    EXPECT_TRUE(CueOn(vats));
    // So does the fifth room, which silences the spheres and lights its fire; the heroine is
    // heard walking in.
    const char16_t* walk = u"зеленая комната - хождения по храму героини";
    Temple().GetLevelCues().Stop(walk);
    Enter(u"id_room5");
    EXPECT_FALSE(CueOn(spheres));
    EXPECT_TRUE(CueOn(vats));
    EXPECT_TRUE(CueOn(fire));
    EXPECT_TRUE(CueOn(walk));
    // The working lift's room hums and leaves the vats alone.
    Enter(u"id_room3");
    EXPECT_FALSE(CueOn(fire));
    EXPECT_TRUE(CueOn(vats));
    EXPECT_TRUE(CueOn(lift));
    SetEvent(u"green_lift_state", 2);
    Enter(u"id_room");
    EXPECT_FALSE(CueOn(lift));
    EXPECT_FALSE(CueOn(vats));
    // Out of the red room the spheres fall silent.
    Enter(u"id_room4");
    ASSERT_TRUE(CueOn(spheres));
    Enter(u"id_room3");
    EXPECT_FALSE(CueOn(spheres));
}

TEST_F(TempleScreenTest, FirstVisitsSayTheirLineOnce) {
    ASSERT_TRUE(Build(0, true));
    Shown(u"id_room2");
    EXPECT_EQ(Dialog(), u"id_dlg_green_first");
    EXPECT_EQ(Event(u"take_all_items2"), 1);
    Temple().OnScreenItemsCollected(u"id_room4");
    EXPECT_EQ(Event(u"take_all_items2"), 1);
    Temple().OnScreenItemsCollected(u"id_room2");
    EXPECT_EQ(Event(u"take_all_items2"), 2);
    // The red room waits until no minigame runs.
    ASSERT_TRUE(Build(0, true));
    Temple().SetMode(CLevel10_Temple::kModeRed);
    Shown(u"id_room4");
    EXPECT_EQ(Dialog(), u"");
    EXPECT_EQ(Event(u"take_all_items3"), 0);
    Temple().SetMode(CLevel10_Temple::kModeRoom);
    Shown(u"id_room4");
    EXPECT_EQ(Dialog(), u"id_dlg_red_first");
    EXPECT_EQ(Event(u"take_all_items3"), 1);
    Temple().OnScreenItemsCollected(u"id_room4");
    EXPECT_EQ(Event(u"take_all_items3"), 2);
    // The risen portal's line, on the blue room's next showing and only then.
    ASSERT_TRUE(Build(0, true));
    SetEvent(u"dlg_say_first_show_portal", 1);
    Shown(u"id_room2");
    EXPECT_EQ(Event(u"dlg_say_first_show_portal"), 1);
    Temple().CancelDialog();
    Shown(u"id_room");
    EXPECT_EQ(Dialog(), u"id_dlg_first_say_upped_portal");
    EXPECT_EQ(Event(u"dlg_say_first_show_portal"), 2);
    Temple().CancelDialog();
    Shown(u"id_room");
    EXPECT_EQ(Dialog(), u"");
}

// Walked into from the green room, the red room plays its first comics; the room's first line
// follows once the comics has ended and the room is back, and only the first time.
TEST_F(TempleScreenTest, TheRedRoomsFirstLineFollowsItsFirstComics) {
    ASSERT_TRUE(Build(0, true));
    // The blue room's first line has been heard.
    SetEvent(u"find_father", 1);
    Temple().GoToScreen(u"id_room3", -1, nullptr, false, false);
    ASSERT_TRUE(ArriveAt(u"id_room3"));
    const auto walkIn = [&] {
        Temple().OnMouseMove(960, 400, 0);
        Temple().OnLButtonDown(960, 400, 1);
        Temple().OnLButtonUp(960, 400, 1);
    };
    walkIn();
    ASSERT_EQ(Screen(), u"id_room4");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeComics);
    EXPECT_TRUE(Temple().IsComicsPlaying());
    EXPECT_EQ(Dialog(), u"");
    Pass();
    ASSERT_TRUE(Temple().StopComics());
    ASSERT_TRUE(PassUntil([&] { return !Dialog().empty(); }, 3000));
    EXPECT_EQ(Dialog(), u"id_dlg_red_first");
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom);
    EXPECT_EQ(Event(u"take_all_items3"), 1);
    EXPECT_EQ(Event(u"room3_comics"), 1);

    // Out and in again: neither the comics nor the line comes back.
    ASSERT_TRUE(PassUntil([&] { return Dialog().empty(); }, 5000));
    Temple().GoToScreen(u"id_room3", -1, nullptr, false, false);
    ASSERT_TRUE(ArriveAt(u"id_room3"));
    walkIn();
    ASSERT_EQ(Screen(), u"id_room4");
    PassFor(2000);
    EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom);
    EXPECT_FALSE(Temple().IsComicsPlaying());
    EXPECT_EQ(Dialog(), u"");
}

// The waiting states the showing of a room moves on. The green room's cut-scene after its
// minigame starts only when the green room itself shows: a player who walked on to the red room
// (or back) as it faded in keeps the input there, and the cut-scene waits for the green room.
TEST_F(TempleScreenTest, AShowingMovesTheGreenRoomsStatesOnOnlyInTheGreenRoom) {
    const struct {
        int state;
        const char16_t* screen;
        int after;
        bool controlTaken;
    } cases[] = {
        {15, u"id_room3", 16, true},   {15, u"id_room4", 15, false},  {15, u"id_room2", 15, false},
        {36, u"id_room3", 361, false}, {362, u"id_room3", 37, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().SetInteractive(true);
            Temple().SetCursorVisible(true, true);
            // The rooms visited before: no first line takes the input.
            SetEvents({{u"take_all_items2", 1}, {u"take_all_items3", 1}, {u"level_state", c.state}});
            Shown(c.screen);
            EXPECT_EQ(Event(u"level_state"), c.after);
            EXPECT_EQ(Temple().IsInteractive(), !c.controlTaken);
            EXPECT_EQ(Temple().IsCursorVisible(), !c.controlTaken);
        }();
    }
}

TEST_F(TempleScreenTest, TheChainsComeDownOnTheReturnToTheBlueRoom) {
    ASSERT_TRUE(Build(0, true));
    SetEvent(u"return_in_blue_room_state", 1);
    EAniObject* chain = Temple().GetAniObject(Temple().GetContactObjectAniId(u"cobj_22", Temple().GetRootScreen()));
    ASSERT_NE(chain, nullptr);
    const PointF from = chain->GetPosition();
    Shown(u"id_room");
    EXPECT_EQ(Event(u"return_in_blue_room_state"), 2);
    EXPECT_TRUE(CueOn(u"синяя комната2 - опускание цепей"));
    PassFor(2200);
    EXPECT_FLOAT_EQ(chain->GetPosition().x, from.x);
    EXPECT_FLOAT_EQ(chain->GetPosition().y, from.y + 478.0f);
    // 5 gives the hand back.
    Temple().SetInteractive(false);
    SetEvent(u"return_in_blue_room_state", 5);
    Shown(u"id_room2");
    EXPECT_EQ(Event(u"return_in_blue_room_state"), 6);
    EXPECT_TRUE(Temple().IsInteractive());
}

TEST_F(TempleScreenTest, TheLockedRedRoomRefusesItsArrowWithALine) {
    ASSERT_TRUE(Build(CLevel10_Temple::kModeGreen, false));
    Temple().SetMode(CLevel10_Temple::kModeRoom);
    CGameScreen red;
    red.id = u"id_room4";
    CGameScreen portal;
    portal.id = u"id_room2";
    const struct {
        int open, locked;
        const char16_t* target;
        bool follows;
    } cases[] = {
        {1, 1, u"id_room4", false}, {1, 0, u"id_room4", true}, {0, 1, u"id_room4", true}, {1, 1, u"id_room2", true}};
    for (const auto& c : cases) {
        Temple().CancelDialog();
        SetEvent(u"red_room_open", c.open);
        SetEvent(u"red_room_open_but_locked", c.locked);
        EXPECT_EQ(Temple().CanFollowArrow(c.target[7] == u'4' ? &red : &portal), c.follows);
        EXPECT_EQ(Dialog(), c.follows ? u"" : u"id_dlg_red_room_locked_now");
    }
}

// A group collection keeps the player in the red room, and from the green room only the way back
// to the blue room is shut; outside a collection every way is open.
TEST_F(TempleScreenTest, AGroupCollectionClosesOnlyItsOwnWaysOut) {
    const struct {
        bool group;
        const char16_t* from;
        const char16_t* to;
        bool blocked;
    } cases[] = {
        {true, u"id_room4", u"id_room3", true},  {false, u"id_room4", u"id_room3", false},
        {true, u"id_room2", u"id_room", true},   {true, u"id_room2", u"id_room3", false},
        {false, u"id_room2", u"id_room", false}, {true, u"id_room3", u"id_room2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        [&] {
            ASSERT_TRUE(Build(0, true));
            Temple().GoToScreen(c.from, -1, nullptr, false, false);
            ASSERT_TRUE(ArriveAt(c.from));
            if (c.group) {
                ASSERT_TRUE(Temple().StartGroupModeShown({u"mod_it_04__3", u"mod_it_03__3"}, -1, u"kit_00__3"));
            }
            ASSERT_EQ(Temple().IsGroupModeActive(), c.group);
            CGameScreen target;
            target.id = c.to;
            EXPECT_EQ(Temple().IsLeaveScreenBlocked(&target), c.blocked);
        }();
    }
}

} // namespace
} // namespace templetest
