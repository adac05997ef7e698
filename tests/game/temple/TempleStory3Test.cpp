// The temple's reactions to uses of its contact objects: the cues of a use by the values before
// and after it, the rows that take the player's hand or move the story on, and the level's hints.
#include "engine/data/EventList.h"
#include "engine/scene/AniObject.h"
#include "tests/game/temple/TempleStoryEnv.h"

#include <string>

namespace templetest {
namespace {

// Each test drives the level object returned by Temple() straight through its handlers and then
// reads back events, cues, dialogs or the hint's position. The cases sit mostly in local tables:
// every row starts from a new BuildQuiet, sets the events it depends on, makes one call and
// compares the outcome. The order matters, since the handlers answer according to the event values
// that stand at the moment of the call. The two helpers cover what the tables cannot say directly:
// where a shown hint points, and a use reported together with an explicit list of earlier values.
class TempleStory3Test : public TempleStoryTest {
protected:
    // The point the hint's last orbit circles: the place pointed at, also for a hint from an item.
    PointF HintTarget() {
        // The mode decides which particle to ask for: 2 and 7 use particle 3, any other mode uses
        // particle 0. A new mode whose last orbit is a different particle has to be added here, or
        // the wrong position is compared.
        const int mode = Temple().GetHintState(nullptr);
        const int particle = mode == 2 || mode == 7 ? 3 : 0;
        const EAniObject* orbit = Temple().GetAniObject(Temple().GetHintParticlesId(particle));
        // With no orbit object the result is (-1, -1), which matches no point in the hint table,
        // so an absent hint fails the comparison instead of crashing on a null pointer.
        return orbit ? orbit->GetPosition() : PointF{-1.0f, -1.0f};
    }
    // Reports a finished use with the given earlier values. The present values are not passed, so
    // they must already be set through SetEvent. The id is copied into a local string because the
    // handler takes a pointer, which has to stay valid for the call.
    void Used(const char16_t* id, const EventList& before) {
        const std::u16string contact(id);
        Temple().OnItemUsed(&contact, true, &before);
    }
};

// A cue belongs to a contact, an event and a particular step of that event. For cobj_48__2 the
// step 3 to 4 sounds, while 0 to 1 stays silent although the same step sounds for cobj_37__2. The
// start counts as well as the end: for cobj_right_rychag 4 to 6 plays and 5 to 6 does not.
TEST_F(TempleStory3Test, AUseSoundsOnlyWhenItsEventMovedFromTheStateBeforeToTheStateNow) {
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int before; // -1: the event is not in the use's list
        int now;
        const char16_t* cue;
        bool plays;
    } cases[] = {
        {u"cobj_37__2", u"old_paz_state", 0, 1, u"зеленая комната - вставили жука скарабея в паз", true},
        {u"cobj_37__2", u"old_paz_state", 1, 1, u"зеленая комната - вставили жука скарабея в паз", false},
        {u"cobj_37__2", u"old_paz_state", -1, 1, u"зеленая комната - вставили жука скарабея в паз", false},
        {u"cobj_48__2", u"old_paz_state", 3, 4, u"зеленая комната - вставили жука скарабея в паз", true},
        {u"cobj_48__2", u"old_paz_state", 0, 1, u"зеленая комната - вставили жука скарабея в паз", false},
        {u"cobj_21__2", u"green_lift_state", 0, 1, u"зеленая комната - вставили зеленый камень в лифт", true},
        {u"cobj_05__1", u"statuya2_state", 0, 1, u"зеленая комната - поставили каменную голову на место", true},
        {u"cobj_01__3", u"old_device_state", 0, 2, u"красная комната - вставили осколки красного камня", true},
        {u"cobj_01__3", u"old_device_state", 0, 1, u"красная комната - вставили осколки красного камня", false},
        {u"cobj_07__3", u"left_postament_tail", 0, 2, u"красная комната - установка шкатулки на постамент", true},
        {u"cobj_07__3", u"right_postament_tail", 0, 2, u"красная комната - установка шкатулки на постамент", true},
        {u"cobj_right_rychag", u"blue_crystal", 4, 6, u"красная комната - нажатие на рычаг", true},
        {u"cobj_right_rychag", u"blue_crystal", 5, 6, u"красная комната - нажатие на рычаг", false},
        {u"cobj_15__3", u"rychag_place_state", 3, 5, u"красная комната - нажатие на рычаг", true},
        {u"cobj_15__3", u"rychag_place_state", 0, 1, u"красная комната - рычаг установили на место", true},
        {u"cobj_06", u"portal_green_lock", 0, 1, u"синяя комната2 - вставили камень в портал", true},
        {u"cobj_05", u"portal_red_lock", 0, 1, u"синяя комната2 - вставили камень в портал", true},
        {u"cobj_06", u"portal_red_lock", 0, 1, u"синяя комната2 - вставили камень в портал", false},
    };
    for (const auto& c : cases) {
        // The second row expects silence from the very cue that the first row started, so the rows
        // cannot share one level.
        BuildQuiet();
        SetEvent(c.event, c.now);
        EventList before;
        // The unrelated entry keeps the list from being empty. A row with -1 therefore tests a
        // list that lacks the event, which is a different case from the empty list checked after
        // the loop.
        before.push_back({u"some_other_event", 0});
        if (c.before != -1)
            before.push_back({c.event, c.before});
        Used(c.contact, before);
        EXPECT_EQ(CueOn(c.cue), c.plays) << std::string(c.contact, c.contact + 3) << " " << c.before << " " << c.now;
    }
    // An empty list of values before sounds nothing, whatever the events hold.
    BuildQuiet();
    SetEvent(u"old_paz_state", 1);
    // The first row gets a cue from this same contact and present value, so the missing earlier
    // values are the only thing that can silence it here.
    Used(u"cobj_37__2", {});
    EXPECT_FALSE(CueOn(u"зеленая комната - вставили жука скарабея в паз"));
}

// The count is the number of tails that are not zero, not the sum of their values: 2 and 1 give 2,
// and 0 and 3 give 1. The use then raises only a tail at exactly 1, to 2; tails at 0, 2 or 3 keep
// their value.
TEST_F(TempleStory3Test, TheTailsAreCountedBeforeTheirRowsRaiseThem) {
    const struct {
        int left;
        int right;
        int count;
        int leftAfter;
        int rightAfter;
    } cases[] = {{0, 0, 0, 0, 0}, {1, 0, 1, 2, 0}, {1, 1, 2, 2, 2}, {2, 1, 2, 2, 2}, {0, 3, 1, 0, 3}};
    for (const auto& c : cases) {
        BuildQuiet();
        SetEvent(u"left_postament_tail", c.left);
        SetEvent(u"right_postament_tail", c.right);
        Temple().Use(u"cobj_07__3");
        EXPECT_EQ(Event(u"task_use_tota_count"), c.count) << c.left << c.right;
        EXPECT_EQ(Event(u"left_postament_tail"), c.leftAfter) << c.left << c.right;
        EXPECT_EQ(Event(u"right_postament_tail"), c.rightAfter) << c.left << c.right;
    }
}

// The wake runs in two stages. The use moves scipetr_state from 1 to 2 and level_state to 2 and
// blocks interaction; level_state 3 and the dialog come only after Pass.
TEST_F(TempleStory3Test, TheSceptreRingWakesTheStatue) {
    BuildQuiet();
    Temple().Use(u"cobj_scipetr_ring");
    EXPECT_EQ(Event(u"level_state"), 0); // not in its state: nothing
    SetEvent(u"scipetr_state", 1);
    Temple().Use(u"cobj_scipetr_ring");
    EXPECT_EQ(Event(u"scipetr_state"), 2);
    EXPECT_EQ(Event(u"level_state"), 2);
    // These two checks describe the time between the stages, so they have to stay ahead of Pass.
    EXPECT_TRUE(Temple().IsStatueWakePending());
    EXPECT_FALSE(Temple().IsInteractive());
    Pass();
    EXPECT_EQ(Event(u"level_state"), 3);
    EXPECT_EQ(Dialog(), u"id_dlg_statuya_talk");
    // Awake, the statue hands the pointer back for its talk.
    EXPECT_TRUE(Temple().IsCursorVisible()) << "the pointer stays hidden through the statue's first talk";
}

// Only an empty-hand click on the red room's lever slot, before it was marked, marks it.
TEST_F(TempleStory3Test, AnUnmatchedEmptyHandClickOnTheLeverSlotMarksItOnce) {
    // The rows change one condition at a time: a held item, another contact, and a mark already
    // present. The row starting at 2 shows that a higher value is kept rather than set back to 1.
    const struct {
        const char16_t* contact;
        const char16_t* item;
        int before;
        int after;
    } cases[] = {
        {u"cobj_15__3", u"none", 0, 1}, {u"cobj_15__3", u"kit_02", 0, 0}, {u"cobj_14__3", u"none", 0, 0},
        {u"cobj_15__3", u"none", 1, 1}, {u"cobj_15__3", u"none", 2, 2},
    };
    for (const auto& c : cases) {
        BuildQuiet();
        SetEvent(u"click_to_paz", c.before);
        const std::u16string contact(c.contact);
        const std::u16string item(c.item);
        Temple().OnUseNotMatched(&contact, &item);
        EXPECT_EQ(Event(u"click_to_paz"), c.after) << std::string(contact.begin(), contact.end()) << " "
                                                   << std::string(item.begin(), item.end()) << " " << c.before;
    }
    BuildQuiet();
    // Both pointers may be null; the call must then return without marking the slot.
    Temple().OnUseNotMatched(nullptr, nullptr);
    EXPECT_EQ(Event(u"click_to_paz"), 0);
}

TEST_F(TempleStory3Test, TheLevelsHintsPointAtItsPuzzlesOrRefuse) {
    // Result 0 goes with no dialog, 1 with the refusal dialog, and 2 with a hint shown at a point.
    // Neighbouring rows mark the limits: portal_platform_state 3 gives the hint but 4 does not,
    // nor does 3 with one crystal missing; kit_03 is refused until both tails stand at 2;
    // kit_01__1 is refused while return_to_temple_from_indeez2 is 1 and no longer at 2.
    const struct {
        const char* what;
        const char16_t* room;
        const char16_t* item; // null: no item
        std::vector<std::pair<const char16_t*, int>> events;
        int result;
        const char16_t* dialog;
        // Left at -1, the mode and the point are not checked, so a row expecting result 2 must
        // fill in both.
        int mode = -1; // of the hint shown
        PointF at{};   // where it points
    } cases[] = {
        {"before the first take", u"id_room", nullptr, {}, 0, u""},
        {"the green crystal too early",
         u"id_room",
         u"kit_green_crystal__1",
         {{u"first_take", 1}},
         1,
         u"id_dlg_cannot_use_now"},
        {"the green crystal after the cellar",
         u"id_room",
         u"kit_green_crystal__1",
         {{u"first_take", 1}, {u"lift_from_podval", 1}},
         0,
         u""},
        {"the portal platform",
         u"id_room",
         nullptr,
         {{u"first_take", 1}, {u"green_crystal", 1}, {u"blue_crystal", 1}, {u"portal_platform_state", 3}},
         2,
         u"",
         0,
         {516.0f, 569.0f}},
        {"the platform already used",
         u"id_room",
         nullptr,
         {{u"first_take", 1}, {u"green_crystal", 1}, {u"blue_crystal", 1}, {u"portal_platform_state", 4}},
         0,
         u""},
        {"one crystal only",
         u"id_room",
         nullptr,
         {{u"first_take", 1}, {u"green_crystal", 1}, {u"portal_platform_state", 3}},
         0,
         u""},
        {"the box part too early", u"id_room", u"kit_03", {{u"first_take", 1}}, 1, u"id_dlg_cannot_use_now"},
        {"the box part once the tails stand",
         u"id_room",
         u"kit_03",
         {{u"first_take", 1}, {u"left_postament_tail", 2}, {u"right_postament_tail", 2}},
         0,
         u""},
        {"the box part with one tail standing",
         u"id_room",
         u"kit_03",
         {{u"first_take", 1}, {u"left_postament_tail", 2}},
         1,
         u"id_dlg_cannot_use_now"},
        {"the red crystal to the risen portal",
         u"id_room2",
         u"kit_02__3",
         {{u"first_take", 1}, {u"standup_portal", 1}},
         2,
         u"",
         7,
         {64.0f, 434.0f}},
        {"the staff before the camp's return",
         u"id_room2",
         u"kit_01__1",
         {{u"first_take", 1}, {u"return_to_temple_from_indeez2", 1}},
         1,
         u"id_dlg_cannot_use_now"},
        {"the staff after it",
         u"id_room2",
         u"kit_01__1",
         {{u"first_take", 1}, {u"return_to_temple_from_indeez2", 2}},
         0,
         u""},
        {"the lever pulled, the box still shut",
         u"id_room",
         nullptr,
         {{u"first_take", 1}, {u"green_crystal", 1}, {u"blue_crystal", 1}, {u"rychag_place_state", 3}},
         2,
         u"",
         0,
         {887.0f, 499.0f}},
        {"the lever pulled, the box open",
         u"id_room",
         nullptr,
         {{u"first_take", 1},
          {u"green_crystal", 1},
          {u"blue_crystal", 1},
          {u"rychag_place_state", 3},
          {u"tota_opened", 1}},
         0,
         u""},
    };
    for (const auto& c : cases) {
        // A failed ASSERT returns from the function around it. Inside the lambda that ends just
        // this row, and the remaining rows still run.
        [&] {
            BuildQuiet();
            // Past the rooms' first lines.
            SetEvents({{u"take_all_items2", 1}, {u"take_all_items3", 1}});
            // The view compares the text; comparing the bare pointers would compare addresses.
            if (std::u16string_view(c.room) != u"id_room") {
                Temple().GoToScreen(c.room, -1, nullptr, false, false);
                ASSERT_TRUE(ArriveAt(c.room)) << c.what;
            }
            // Set after the arrival, so the row's values are in place for the hint but play no
            // part in the change of room.
            for (const auto& [name, value] : c.events)
                SetEvent(name, value);
            CScreenItem* item = c.item ? Temple().FindItemById(c.item, 1, false) : nullptr;
            if (c.item) {
                // Null also means a hint asked without an item, so a failed lookup would quietly
                // test the wrong case if it went on.
                ASSERT_NE(item, nullptr) << c.what;
            }
            // The dialog and the hint state read below are results of this call, so it has to come
            // first.
            EXPECT_EQ(Temple().ShowLevelHint(item), c.result) << c.what;
            EXPECT_EQ(Dialog(), c.dialog) << c.what;
            if (c.mode != -1) {
                EXPECT_EQ(Temple().GetHintState(nullptr), c.mode) << c.what;
                EXPECT_EQ(HintTarget().x, c.at.x) << c.what;
                EXPECT_EQ(HintTarget().y, c.at.y) << c.what;
            }
        }();
    }
}

// The panel's item-location hint keeps the box's parts secret until they can be found.
TEST_F(TempleStory3Test, TheBoxPartsHideFromTheItemHintUntilTheyCanBeFound) {
    // Result 1 comes with the dialog that gives nothing away, and 0 with no dialog. kit_03 changes
    // from 1 to 0 once skatulka_state is 1, and kit_01__1 gives 0 with no events set at all.
    const struct {
        const char16_t* item;
        std::vector<std::pair<const char16_t*, int>> events;
        int result;
    } cases[] = {
        {u"kit_03", {}, 1},
        {u"kit_03", {{u"skatulka_state", 1}}, 0},
        {u"kit_02__3", {{u"postament_crystal_show", 5}}, 1},
        {u"kit_03__3", {{u"postament_crystal_show", 6}}, 0},
        {u"kit_01__1", {}, 0},
    };
    for (const auto& c : cases) {
        // The row number is the distance of c from the start of the table, which works only while
        // c is a reference; a copy would have an unrelated address. The trace stands outside the
        // lambda but in the loop body, so it covers all checks of its row and ends with it.
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        [&] {
            BuildQuiet();
            SetEvents(c.events);
            CScreenItem* item = Temple().FindItemById(c.item, 1, false);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(Temple().ShowLevelItemHint(item), c.result);
            EXPECT_EQ(Dialog(), c.result == 1 ? u"id_dlg_tota_hint_none" : u"");
        }();
    }
}

} // namespace
} // namespace templetest
