// A press on the screen once nothing before it took it: on the demo level what the empty hand
// takes, uses and says, what a held item does on the door and with another inventory item; on
// a fixture level that a kept ingredient stays and that uses naming each other cannot hold a
// click.
#include "engine/data/Strings.h"
#include "tests/game/scene/InputRecordingLevel.h"
#include "tests/game/scene/TakingTestEnv.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scenetest {
namespace {

using Strings = std::vector<std::string>;

struct Point {
    int x;
    int y;
};

// The region is given by its corner and size, so half the size is added before the cast drops any
// fraction: left 100 and width 100 give x 150.
Point Centre(const LevelRect& region) {
    return {static_cast<int>(region.left + region.width / 2), static_cast<int>(region.top + region.height / 2)};
}

class GameScenePressTest : public InputLevelTest {
public:
    using InputLevelTest::Item;
    Point ItemPoint(const char16_t* id) { return Centre(Item(id)->takeRegion); }
    Point ContactPoint(const char16_t* id) {
        // The id has to name a contact object whose first use has at least one region. Just that
        // region is aimed at; further uses or regions of the object are not tried.
        return Centre(Level().FindContactObject(id, nullptr)->uses[0].regions[0]);
    }
    int Value(const char16_t* name) { return Level().GetEventStore().GetEventValue(name); }
    // The find list done: key items and the items' uses take part.
    void FinishFindList() { Level().GetScreenStageTable().SetStage(std::u16string(ScreenStageTable::kOtherScreen), 1); }
    // The result tells a take from the rest: in this file a press that takes a find from the
    // screen gives 1, while a use, a line of dialogue, a wrong item or a miss gives 0.
    int Press(Point point) { return Level().OnLButtonDown(point.x, point.y, 0); }
    bool CuePlaying(std::u16string_view cue) {
        SoundCueTable& cues = Level().GetLevelCues();
        // A cue that has no sound item counts as not playing, so a caller need not check for null.
        const CSfxItem* item = cues.Cue(cues.FindCue(cue));
        return item && item->IsPlaying();
    }
    // Puts the item into the inventory and into the hand.
    void Hold(const char16_t* id) {
        // The item enters the inventory before it goes into the hand, which is the order a player
        // would follow. The closing assertion leaves just this helper when it fails; the calling
        // test would run on.
        CScreenItem* item = Item(id);
        GiveItem(item);
        Level().SetHeldItem(item, false, false);
        ASSERT_EQ(Level().GetHeldItem(), item);
    }
};

TEST_F(GameScenePressTest, TheEmptyHandTakesUsesOrTalks) {
    using Check = std::function<void(GameScenePressTest&)>;
    // The point is a function and not a value because the loop rebuilds the level before each row.
    // Regions and items have to be looked up in the level that will get the press, not in the one
    // that stood when the table was made.
    struct Row {
        const char* what;
        std::function<Point(GameScenePressTest&)> point;
        bool findListDone;
        int result;
        Check check;
    };
    const Row rows[] = {
        {"a find on the paper", [](GameScenePressTest& t) { return t.ItemPoint(u"obj_vase"); }, false, 1,
         [](GameScenePressTest& t) {
             EXPECT_EQ(t.Item(u"obj_vase")->state, CScreenItem::kStateTaken);
             // Taken: the hover does not follow.
             EXPECT_EQ(t.Level().TakeCalls(), Strings{});
         }},
        {"the chest opens", [](GameScenePressTest& t) { return t.ContactPoint(u"cobj_chest"); }, false, 0,
         [](GameScenePressTest& t) {
             // The chest needs no item, so the empty hand changes its event and the cue that asks
             // for an item stays silent.
             EXPECT_EQ(t.Value(u"chest_open"), 1);
             EXPECT_FALSE(t.CuePlaying(GameScene::kCueNeedItem));
         }},
        {"the door wants the knife", [](GameScenePressTest& t) { return t.ContactPoint(u"cobj_door"); }, true, 0,
         [](GameScenePressTest& t) {
             // With the find list done the door takes part, but its use asks for an item. The
             // event stays at 0, the cue plays and the level is told which object wants something.
             // Just the first recorded call is pinned; what follows it is left open.
             EXPECT_EQ(t.Value(u"door_open"), 0);
             EXPECT_TRUE(t.CuePlaying(GameScene::kCueNeedItem));
             const Strings calls = t.Level().TakeCalls();
             EXPECT_EQ(calls.front(), "need item cobj_door");
         }},
        {"the painting talks", [](GameScenePressTest& t) { return t.ContactPoint(u"cobj_painting"); }, false, 0,
         [](GameScenePressTest& t) { EXPECT_EQ(t.Level().dialogues, Strings{"demo01_painting"}); }},
        {"nothing there",
         [](GameScenePressTest&) {
             return Point{512, 300};
         },
         false, 0,
         [](GameScenePressTest& t) {
             // A press that nothing takes ends as a pointer move to the same place, so the
             // recording holds that move and no dialogue starts.
             EXPECT_EQ(t.Level().TakeCalls(), Strings{"move 512 300"});
             EXPECT_EQ(t.Level().dialogues, Strings{});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The framework has already run SetUp once and will run TearDown after the body, so
        // tearing down first keeps the pairs balanced. Without the rebuild an opened chest or a
        // finished find list would carry over into the next row.
        TearDown();
        SetUp();
        if (row.findListDone)
            FinishFindList();
        // Called for its effect: what building the level and finishing the find list recorded is
        // thrown away, so the row's check sees the calls of its own press.
        Level().TakeCalls();
        EXPECT_EQ(Press(row.point(*this)), row.result);
        row.check(*this);
        EXPECT_EQ(Level().GetHeldItem(), nullptr);
    }
}

// A player who finds quickly between misses is not punished: the take resets the empty-press
// count as any acting press does.
TEST_F(GameScenePressTest, ATakeResetsTheEmptyPressCount) {
    const Point empty{512, 300};
    std::uint32_t now = 10000;
    // The penalty step after the press stands for the frame that counts it. Time moves by 50 ms
    // per press, so the first three misses fall at 10000, 10050 and 10100.
    const auto press = [&](Point point) {
        const int result = Press(point);
        Level().UpdateClickPenalty(now);
        now += 50;
        return result;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(press(empty), 0);
    // Three misses count as two, since the first one opens the window and is not counted itself.
    ASSERT_EQ(Level().GetEmptyClickCount(), 2u);
    // This press goes straight to the level with no penalty step after it, so the zero count below
    // comes from the take itself and not from a later frame.
    EXPECT_EQ(Press(ItemPoint(u"obj_vase")), 1);
    EXPECT_EQ(Level().GetEmptyClickCount(), 0u);
    EXPECT_FALSE(Level().HasEmptyClick());
    // Three more misses inside the same second open a new window and stay below the limit.
    for (int i = 0; i < 3; ++i)
        press(empty);
    // The six misses lie between 10000 and 10250, well inside one second. Had the take not reset
    // the count, the sixth would have started the penalty; instead the second three again count as
    // two.
    EXPECT_FALSE(Level().IsClickPenaltyRunning());
    EXPECT_EQ(Level().GetEmptyClickCount(), 2u);
}

TEST_F(GameScenePressTest, AHeldItemOnTheDoorWaitsForTheFindListThenFitsOrIsWrong) {
    const Point door = ContactPoint(u"cobj_door");
    Hold(u"kit_knife");
    // While the find list runs no held item is used on the screen.
    EXPECT_EQ(Press(door), 0);
    EXPECT_EQ(Value(u"door_open"), 0);
    EXPECT_EQ(Level().GetHeldItem(), Item(u"kit_knife"));

    // The handle does not open it: the wrong-use sound and the first wrong-use line, and the
    // handle goes back to its place.
    FinishFindList();
    // Clearing the hand this way does not return the knife to the inventory. The count of 1
    // checked after the wrong use depends on it: that one item is the handle.
    Level().SetHeldItem(nullptr, false, true);
    Hold(u"kit_handle");
    EXPECT_EQ(Press(door), 0);
    EXPECT_EQ(Level().dialogues, Strings{"id_dlg_wrong_use_item0"});
    EXPECT_TRUE(CuePlaying(GameScene::kCueWrongUse));
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 1);
    EXPECT_EQ(Value(u"door_open"), 0);

    // The knife does, and is used up.
    Level().SetFadeOutOnFinish(false);
    // The wrong-use line is finished before the next item is tried, so the press on the door is
    // not made with that dialogue still up.
    Level().FinishDialog(0);
    // The handle went back to the inventory, so it is taken into the hand and dropped from there.
    // That leaves the knife as the sole item, and the final count of 0 then shows that the door
    // used it up.
    Level().SetHeldItem(Item(u"kit_handle"), false, true);
    Level().SetHeldItem(nullptr, false, true);
    Hold(u"kit_knife");
    EXPECT_EQ(Press(door), 0);
    EXPECT_EQ(Value(u"door_open"), 1);
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 0);
}

TEST_F(GameScenePressTest, TheHandleOnTheBladeMakesTheKnife) {
    GiveItem(Item(u"kit_blade"));
    Hold(u"kit_handle");
    int x = 0;
    int y = 0;
    InventoryPlace(0, x, y);
    // Confirms that the computed place really hits the blade. Otherwise a press that missed it
    // would look like a recipe that failed.
    ASSERT_EQ(Level().GetItemAt(x, y, InterfacePanelScene::kListInventory), Item(u"kit_blade"));

    EXPECT_EQ(Level().OnLButtonDown(x, y, 0), 0);
    EXPECT_EQ(Value(u"knife_made"), 1);
    // Both were consumed: the inventory is empty and the knife comes in from outside.
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
    EXPECT_EQ(Level().GetItemCount(InterfacePanelScene::kListInventory), 0);
    ASSERT_EQ(Level().GetTakenQueueSize(), 1);
    const TakenItemEntry* knife = Level().FindTakenEntry(Item(u"kit_knife"));
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(knife->startMode, TakenItemEntry::kStartFromOutside);

    // While it flies the hand keeps what it holds, on a right press or on the screen.
    GiveItem(Item(u"kit_lamp"));
    Level().SetHeldItem(Item(u"kit_lamp"), false, false);
    EXPECT_EQ(Level().OnRButtonDown(512, 300, 0), 0);
    EXPECT_EQ(Level().GetHeldItem(), Item(u"kit_lamp"));
    // Emptying the queue ends the flight. The same right press that was ignored a moment ago now
    // clears the hand, which shows that the flying knife was what held it back.
    Level().ClearTakenItems();
    EXPECT_EQ(Level().OnRButtonDown(512, 300, 0), 0);
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
}

TEST_F(GameScenePressTest, TheGadgetShowsHidesAndFadesItsTarget) {
    CScreenItem* clock = Item(u"obj_clock");
    EAniObject* object = Level().GetAniObject(clock->object);
    ASSERT_NE(object, nullptr);
    CGudget& gadget = Level().GetGudget();
    // The gadget is told of its own event, with itself as the sender. The types behave differently
    // on the target: 1 hides it at once, 0 shows it and fades it in from alpha 0, and 2 fades it
    // out.
    const auto publish = [&gadget](int type) {
        event_system::CEvent event(type);
        gadget.Publish(&gadget, &event);
    };
    // Without a target nothing changes.
    publish(1);
    EXPECT_TRUE(object->IsVisible());

    Level().SetGudgetTarget(clock);
    publish(1);
    EXPECT_FALSE(object->IsVisible());
    publish(0);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_EQ(object->GetAlpha(), 0);
    EXPECT_TRUE(object->IsFading());
    // Steps the object's clock by 20 ms, both ends included. The checks bracket the fades from the
    // first update of a run: fading in is still going after 980 ms and complete by 1100, fading
    // out is still going after 480 ms and complete by 600.
    const auto run = [object](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t now = from; now <= to; now += 20)
            object->Update(now);
    };
    run(1000, 1980);
    EXPECT_TRUE(object->IsFading());
    run(2000, 2100);
    EXPECT_EQ(object->GetAlpha(), 255);
    publish(2);
    run(3000, 3480);
    EXPECT_TRUE(object->IsFading());
    run(3500, 3600);
    EXPECT_EQ(object->GetAlpha(), 0);
}

TEST_F(GameScenePressTest, TheArrowToTheYardLightsForAnEmptyHandAndLeadsThere) {
    Level().GetEventStore().SetEventValue(u"door_open", 1);
    // The event has to be set before the arrows are refreshed, because the way to the yard depends
    // on the open door.
    ASSERT_TRUE(Level().RefreshChangeScreenArrows(Level().GetCurrentScreenId(), false, false));
    CChangeScreenArrow& arrow = Level().GetChangeScreenArrow();
    int direction = -1;
    for (int slot = 0; slot < CChangeScreenArrow::kSlotCount; ++slot) {
        // A slot may have no target, so that is tested before its id is read. The direction stays
        // -1 if no slot leads to the yard, and the assertion below stops the test before it is
        // used as an index.
        const ArrowSlot& candidate = arrow.GetSlot(slot);
        if (candidate.target && candidate.target->id == u"id_yard")
            direction = candidate.direction;
    }
    ASSERT_NE(direction, -1);
    const ArrowRect& rect = CChangeScreenArrow::kDirectionRects.at(static_cast<std::size_t>(direction));
    const Point on{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};

    // With an item in the hand the arrow stays dark.
    Hold(u"kit_lamp");
    Level().OnMouseMove(on.x, on.y, 0);
    EXPECT_EQ(arrow.GetHoveredDirection(), -1);
    Level().SetHeldItem(nullptr, false, false);
    Level().OnMouseMove(on.x, on.y, 0);
    EXPECT_EQ(arrow.GetHoveredDirection(), direction);
    // Its right edge is outside.
    Level().OnMouseMove(rect.right, on.y, 0);
    EXPECT_EQ(arrow.GetHoveredDirection(), -1);

    // The step before left the arrow dark, so the pointer goes back onto it and the press is made
    // on a lit arrow.
    Level().OnMouseMove(on.x, on.y, 0);
    EXPECT_EQ(Level().OnLButtonDown(on.x, on.y, 0), 0);
    // The change of screen needs updates to complete. The time limit of 3000 lets a change that
    // does not happen fail at the last check instead of looping without end.
    for (std::uint32_t now = 1000; now <= 3000 && *Level().GetCurrentScreenId() != u"id_yard"; now += 20)
        Level().Update(now);
    EXPECT_EQ(*Level().GetCurrentScreenId(), u"id_yard");
}

// ---- On a fixture level ----

std::string FixtureKeyItem(const std::string& id, int x) {
    // The fixture items share one object file and differ in id and x. The x goes into both the
    // position and the take region, which keeps the two together.
    const std::string pos = std::to_string(x);
    return "<item title=\"t_" + id + "\" filename=\"levels/demo01/items/kit_handle.xml\" id=\"" + id +
           "\" mode=\"item\" state=\"active\"><mode_hide><position x=\"" + pos + "\" y=\"650\"/><take_region left=\"" +
           pos + "\" top=\"650\" right=\"30\" bottom=\"30\"/></mode_hide></item>";
}

// Two contact objects whose uses name each other, and a recipe with a kept ingredient.
std::string PressFixtureLevel() {
    // The use is for the empty hand and covers a square of 100 pixels. It adds 1 to the event
    // instead of setting it, so the final value tells how many times uses were applied, and it
    // then passes the click on to the other object.
    const auto loop = [](const std::string& id, const std::string& other, int left) {
        return "<contact_object filename=\"levels/demo01/room/painting.xml\" id=\"" + id +
               "\"><contact><in item_id=\"none\"><regions><region left=\"" + std::to_string(left) +
               "\" top=\"100\" width=\"100\" height=\"100\"/></regions></in><out><event_list><event name=\"count\" "
               "value=\"1\"><add_params><param value=\"add\"/></add_params></event></event_list>"
               "<upload_contact_objects_list><contact_object id=\"" +
               other + "\"/></upload_contact_objects_list></out></contact></contact_object>";
    };
    return "<level><init_data events=\"levels/demo01_events.xml\"/><item_constructor><construct_items>"
           "<built_up_item><in_items><in id=\"kit_a\" mode=\"killed\"/><in id=\"kit_b\" mode=\"dont_killed\"/>"
           "</in_items><out_items><item filename=\"levels/demo01/items/kit_knife.xml\" id=\"kit_ab\" mode=\"item\" "
           "state=\"not_active\"/></out_items></built_up_item></construct_items></item_constructor>"
           "<screens><screen filename=\"levels/demo01/room/room_back.xml\" id=\"id_press\"><items_list>" +
           FixtureKeyItem("kit_a", 100) + FixtureKeyItem("kit_b", 140) + "</items_list><contact_objects>" +
           loop("cobj_x", "cobj_y", 100) + loop("cobj_y", "cobj_x", 300) +
           "</contact_objects></screen></screens></level>";
}

std::string PressFixtureEvents() {
    return "<game_dialog_system><actors><actor name=\"heroine\"/></actors><events_list>"
           "<event name=\"chest_open\" value=\"0\"/><event name=\"door_open\" value=\"0\"/>"
           "<event name=\"knife_made\" value=\"0\"/><event name=\"well_lit\" value=\"0\"/>"
           "<event name=\"count\" value=\"0\"/></events_list></game_dialog_system>";
}

class GameScenePressFixtureTest : public TakingTest {
protected:
    void SetUp() override {
        TakingTest::SetUp();
        // The base has to be set up before the level is built. A warning from the build stops the
        // test here, so that a warning counted later belongs to the press.
        Build(PressFixtureLevel(), PressFixtureEvents());
        ASSERT_EQ(m_warnings, Strings{});
    }
};

TEST_F(GameScenePressFixtureTest, UsesNamingEachOtherEndTheClickWithOneWarning) {
    int result = -2;
    // The point 150, 150 lies in the square of cobj_x, which spans 100 to 200 both ways. Its use
    // leads to cobj_y, whose use names cobj_x again; the chain stops there with a warning that
    // names the object it came back to.
    const Strings warnings = leveltest::Warnings([&] { result = m_recording->OnLButtonDown(150, 150, 0); });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"cobj_x\""), std::string::npos) << warnings[0];
    // Each object applied once.
    EXPECT_EQ(m_recording->GetEventStore().GetEventValue(u"count"), 2);
}

TEST_F(GameScenePressFixtureTest, AKeptIngredientStaysInTheInventory) {
    RecordingLevel& level = *m_recording;
    CScreenItem* a = level.FindItem(u"kit_a", -1, false);
    CScreenItem* b = level.FindItem(u"kit_b", -1, false);
    for (CScreenItem* item : {a, b})
        ASSERT_NE(level.AddInventoryItem(item->object, item, InterfacePanelScene::kListInventory, 0, false), -1);
    level.SetInventoryOpenNow(true);
    level.Update(100);
    level.SetHeldItem(a, false, false);
    int x = 0;
    int y = 0;
    // Slot 1 is asked for because kit_a was added first and kit_b second; the assertion that
    // follows proves that the point hits kit_b.
    level.GetSlotPositionInt(InterfacePanelScene::kListInventory, true, 1, x, y);
    ASSERT_EQ(level.GetItemAt(x, y, InterfacePanelScene::kListInventory), b);

    EXPECT_EQ(level.OnLButtonDown(x, y, 0), 0);
    // The recipe kills kit_a and keeps kit_b, so one item is left and it has moved up from slot 1
    // to slot 0. The product is not in the inventory yet but waits among the taken items.
    EXPECT_EQ(level.GetItemCount(InterfacePanelScene::kListInventory), 1);
    EXPECT_EQ(level.GetItemAtSlot(InterfacePanelScene::kListInventory, 0), b);
    EXPECT_NE(level.FindTakenEntry(level.FindItem(u"kit_ab", -1, false)), nullptr);
}

} // namespace
} // namespace scenetest
