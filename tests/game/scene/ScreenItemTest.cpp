// Screen items: what an "item" element gives, the point and hint queries, takeability, and the
// objects an item makes.
#include "game/scene/ScreenItem.h"
#include "engine/scene/AniObject.h"
#include "tests/game/scene/LevelModelTestEnv.h"

#include <functional>

namespace leveltest {
namespace {

using ScreenItemReadTest = LevelReadTest;
using ScreenItemObjectsTest = LevelObjectsTest;

// Filename and id are supplied here, so a caller has to add mode and state itself to avoid the
// warning for missing attributes. Both arguments are pasted in unescaped and must already be
// well-formed XML.
std::string ItemXml(const std::string& attributes, const std::string& children = "") {
    return "<item filename=\"f.xml\" id=\"it\" " + attributes + ">" + children + "</item>";
}

// One mode string sets both kind and subKind: object modes give kind 0, item modes give kind 1,
// and the rest of the name picks the sub kind. "item_lighting", for example, reads as 1 and 5.
// thirdMode stays at -1 unless the mode is "object_show_after_take_all" or a mode1 attribute is
// present.
TEST_F(ScreenItemReadTest, ModeGivesKindSubKindAndThirdMode) {
    struct Case {
        const char* attributes;
        int kind;
        int subKind;
        int thirdMode;
    };
    // The last two rows cover the loose ends. mode1 turns thirdMode to 0 even with the value
    // "anything", and an unknown mode reads as a plain object instead of failing.
    const std::vector<Case> cases = {
        {"mode=\"object\"", 0, 0, -1},
        {"mode=\"item\"", 1, 0, -1},
        {"mode=\"item_to_dnevnik\"", 1, 1, -1},
        {"mode=\"item_dont_showing_to_paper\"", 1, 2, -1},
        {"mode=\"object_dont_showing_to_paper\"", 0, 2, -1},
        {"mode=\"object_key_for_stage1\"", 0, 3, -1},
        {"mode=\"item_locked_if_not_active\"", 1, 4, -1},
        {"mode=\"item_lighting\"", 1, 5, -1},
        {"mode=\"item_dont_showing_to_paper_and_to_dnevnik\"", 1, 6, -1},
        {"mode=\"object_show_after_take_all\"", 0, 0, 0},
        {"mode=\"item\" mode1=\"anything\"", 1, 0, 0},
        {"mode=\"something_else\"", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A fresh item for each row, so a field left over from an earlier mode cannot make a later
        // row pass.
        CScreenItem item;
        ASSERT_TRUE(item.Read(Parse(ItemXml(std::string(c.attributes) + " state=\"active\"")), &m_owner));
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.subKind, c.subKind);
        EXPECT_EQ(item.thirdMode, c.thirdMode);
    }
}

// One element carries nearly every child an item can have, so this also shows which spellings are
// merged. Terms, dialogues and hint positions may stand directly under their parent or inside a
// list element, and both forms end up in the same vector in document order.
TEST_F(ScreenItemReadTest, AttributesAndChildren) {
    CScreenItem item;
    ASSERT_TRUE(item.Read(Parse(R"(<item filename="levels/a.xml" filename_light="light.xml" filename_hint="hint.xml"
            is_scheme="0" key_for_locked="true" id="it_a" mode="item" state="not_active">
          <locked_events>
            <event name="l1" value="1"/>
            <in_events><event name="l2" value="2"/></in_events>
            <do_events><event name="d1" value="3"/></do_events>
            <dialog id="locked_a"/>
            <dialogs><dialog id="locked_b"/></dialogs>
          </locked_events>
          <mode_hide hide_mode="slowly_hide">
            <draw_mode mode="only_gudget"/>
            <position x="40" y="50"/>
            <take_region left="100" top="50" right="20" bottom="10">
              <add_region left="0" top="0" right="5" bottom="5"/>
            </take_region>
            <hint_positions>
              <hint_position x="7" y="8"><event_list><event name="h" value="1"/></event_list></hint_position>
            </hint_positions>
            <hint_position x="9"/>
          </mode_hide>
          <dialogs select_mode="random"><dialog id="say_a"/><dialog id="say_b"/></dialogs>
          <event_list><event name="taken" value="1"><add_params><param value="add"/></add_params></event></event_list>
          <upload_contact_objects_list><contact_object id="cobj_x"/></upload_contact_objects_list>
          <subitems><item filename="s.xml" id="sub" mode="object" state="active"/></subitems>
          <take_additional_instructions>
            <instruction command="play_ani"><event_list><event name="e" value="4"/></event_list></instruction>
          </take_additional_instructions>
        </item>)"),
                          &m_owner));
    EXPECT_EQ(item.owner, &m_owner);
    EXPECT_EQ(item.fileName, u"levels/a.xml");
    EXPECT_EQ(item.lightFileName, u"light.xml");
    EXPECT_EQ(item.hintFileName, u"hint.xml");
    EXPECT_TRUE(item.scheme); // present with any value
    EXPECT_TRUE(item.keyForLocked);
    EXPECT_EQ(item.id, u"it_a");
    EXPECT_EQ(item.state, CScreenItem::kStateNotActive);
    // Own events and "in_events" lock alike; "do_events" are what a locked click sets.
    EXPECT_EQ(item.lockTerms, (EventList{{u"l1", 1}, {u"l2", 2}}));
    EXPECT_EQ(item.lockedClickEvents, (EventList{{u"d1", 3}}));
    // The bare dialog and the one inside "dialogs" join one list. The index checked next starts at
    // its first entry.
    EXPECT_EQ(item.lockedDialogues, (std::vector<std::u16string>{u"locked_a", u"locked_b"}));
    EXPECT_EQ(item.nextLockedDialogue, 0);
    EXPECT_EQ(item.hideMode, CScreenItem::kHideSlowly);
    EXPECT_EQ(item.drawMode, CScreenItem::kDrawOnlyGudget);
    // A position element inside "mode_hide" clears this flag, which makes the item keep its own x
    // and y when its object is loaded.
    EXPECT_FALSE(item.positionFromObject);
    EXPECT_EQ(item.x, 40);
    EXPECT_EQ(item.y, 50);
    EXPECT_EQ(item.takeRegion, (LevelRect{100, 50, 20, 10}));
    // The nested region is kept apart from the main one and does not enlarge it.
    EXPECT_EQ(item.additionalRegions, (std::vector<LevelRect>{{0, 0, 5, 5}}));
    // The vector checks that guard an index use ASSERT, because reading an element of a vector
    // that is too short would be undefined behaviour.
    ASSERT_EQ(item.hintPositions.size(), 2u);
    EXPECT_TRUE(item.hasHintPositions);
    EXPECT_EQ(item.hintPositions[0].terms, (EventList{{u"h", 1}}));
    EXPECT_EQ(item.hintPositions[1].x, 9);
    // The second hint position gives only x, so y falls back to 0 and the entry is still kept.
    EXPECT_EQ(item.hintPositions[1].y, 0);
    EXPECT_TRUE(item.randomDialogue);
    EXPECT_EQ(item.dialogues, (std::vector<std::u16string>{u"say_a", u"say_b"}));
    EXPECT_EQ(item.nextDialogue, 0);
    // Item lists never take "add_params".
    EXPECT_EQ(item.takeEvents, (EventList{{u"taken", 1, kApplySet}}));
    ASSERT_EQ(item.uploadContactObjects.size(), 1u);
    EXPECT_EQ(item.uploadContactObjects[0].id, u"cobj_x");
    ASSERT_EQ(item.subItems.size(), 1u);
    EXPECT_EQ(item.subItems[0]->id, u"sub");
    // A sub item gets the level as its owner, the same one as its parent, and not the parent item.
    EXPECT_EQ(item.subItems[0]->owner, &m_owner);
    ASSERT_EQ(item.takeInstructions.size(), 1u);
    EXPECT_EQ(item.takeInstructions[0].command, u"play_ani");
    EXPECT_EQ(item.takeInstructions[0].events, (EventList{{u"e", 4}}));
}

// The same three elements placed directly under the item are passed over without failing the read.
// Draw mode, position source and take region all keep their defaults, so the 5, 6 position has no
// effect.
TEST_F(ScreenItemReadTest, PlacementIsReadOnlyInsideModeHide) {
    CScreenItem item;
    ASSERT_TRUE(item.Read(Parse(ItemXml("mode=\"object\" state=\"active\"",
                                        "<draw_mode mode=\"back\"/><position x=\"5\" y=\"6\"/>"
                                        "<take_region left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/>")),
                          &m_owner));
    EXPECT_EQ(item.drawMode, CScreenItem::kDrawNormal);
    EXPECT_TRUE(item.positionFromObject);
    EXPECT_EQ(item.takeRegion, LevelRect{});
}

// Read carries on when required attributes are absent and reports them together in one warning
// rather than one for each attribute. The item then counts as an active object with an empty id
// and file name.
TEST_F(ScreenItemReadTest, MissingRequiredAttributesGiveDefaultsAndOneWarning) {
    CScreenItem item;
    const auto warnings = Warnings(
        [&] { item.Read(Parse("<level>\n<item title=\"t\"/></level>")->FirstChildElement("item"), &m_owner); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "warning: level.xml: <item> (line 2) has no \"filename\", \"id\", \"mode\", \"state\"; "
                           "read with defaults");
    EXPECT_EQ(item.id, u"");
    EXPECT_EQ(item.fileName, u"");
    EXPECT_EQ(item.kind, CScreenItem::kKindObject);
    EXPECT_EQ(item.state, CScreenItem::kStateActive);
    EXPECT_EQ(item.sourceLine, 2);

    CScreenItem complete;
    // The warning is about absence, not about values. state="odd" is present, so nothing is
    // reported, yet the state still falls back to active.
    EXPECT_TRUE(Warnings([&] { complete.Read(Parse(ItemXml("mode=\"object\" state=\"odd\"")), &m_owner); }).empty());
    EXPECT_EQ(complete.state, CScreenItem::kStateActive);
    // Without an element there is nothing to take defaults for, so Read reports failure.
    EXPECT_FALSE(complete.Read(nullptr, &m_owner));
}

// The right and bottom attributes act as width and height, not as coordinates. The main region
// therefore covers x from 100 up to but not including 120, and y from 50 up to but not including
// 60. A point counts as inside when the main region or an added one holds it.
TEST_F(ScreenItemReadTest, RegionsHoldTheirLeftAndTopEdgesOnly) {
    CScreenItem item;
    item.Read(
        Parse(ItemXml("mode=\"object\" state=\"active\"",
                      "<mode_hide><take_region left=\"100\" top=\"50\" right=\"20\" bottom=\"10\">"
                      "<add_region left=\"300\" top=\"300\" right=\"2\" bottom=\"2\"/></take_region></mode_hide>")),
        &m_owner);
    struct Case {
        float x;
        float y;
        bool inside;
    };
    // The points sit on both sides of the edges: 119 is the last whole x inside and 120 the first
    // outside. In the added region, which starts at 300 with width 2, 301 is inside and 302 is
    // not.
    for (const Case& c : std::vector<Case>{{100, 50, true},
                                           {119, 59, true},
                                           {120, 50, false},
                                           {100, 60, false},
                                           {99, 55, false},
                                           {301, 301, true},
                                           {302, 300, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(item.ContainsPoint(c.x, c.y), c.inside);
    }
}

// With no hint positions the result is the item's position plus half the region's size: 400 + 50 /
// 2 = 425 and 300 + 30 / 2 = 315. The region's left 10 and top 20 play no part. With hint
// positions, the first one whose terms hold in the store is used.
TEST_F(ScreenItemReadTest, HintPositionIsTheCentreAtTheItemOrTheFirstHolding) {
    m_owner.store.AddEvent(u"stage", u"", 2);
    CScreenItem plain;
    plain.Read(Parse(ItemXml("mode=\"object\" state=\"active\"",
                             "<mode_hide><position x=\"400\" y=\"300\"/>"
                             "<take_region left=\"10\" top=\"20\" right=\"50\" bottom=\"30\"/></mode_hide>")),
               &m_owner);
    // The size of the take region around the item's own position, not the region's corner.
    EXPECT_FLOAT_EQ(plain.GetHintPosition(&m_owner.store).x, 425.0f);
    EXPECT_FLOAT_EQ(plain.GetHintPosition(&m_owner.store).y, 315.0f);
    // A null store gives x 0 even for this item, which has no terms that would need a lookup.
    EXPECT_FLOAT_EQ(plain.GetHintPosition(nullptr).x, 0.0f);

    CScreenItem hinted;
    hinted.Read(Parse(ItemXml("mode=\"object\" state=\"active\"",
                              "<mode_hide><position x=\"400\" y=\"300\"/><hint_positions>"
                              "<hint_position x=\"1\" y=\"1\"><event_list><event name=\"stage\" value=\"1\"/>"
                              "</event_list></hint_position>"
                              "<hint_position x=\"2\" y=\"2\"><event_list><event name=\"stage\" value=\"2\"/>"
                              "</event_list></hint_position>"
                              "<hint_position x=\"3\" y=\"3\"/></hint_positions></mode_hide>")),
                &m_owner);
    // Stage is 2 here, so the first entry, which wants 1, is skipped and the second is returned
    // before the third is reached.
    EXPECT_FLOAT_EQ(hinted.GetHintPosition(&m_owner.store).x, 2.0f);
    // With stage at 7 neither of the first two entries holds, which leaves the third. An entry
    // without terms acts as a fallback and has to come last, since it would hide those after it.
    m_owner.store.SetEventValue(u"stage", 7);
    EXPECT_FLOAT_EQ(hinted.GetHintPosition(&m_owner.store).y, 3.0f); // an empty list holds
}

// Each case starts from an item that can be taken and changes one condition. Lock terms work in
// reverse to the others: the item is blocked while they hold and free once they fail.
TEST_F(ScreenItemReadTest, TakeableWhenEnabledUnlockedActiveAndNotLockedByTerms) {
    m_owner.store.AddEvent(u"gate", u"", 1);
    // This store disagrees with the level's on purpose. The level has gate at 1 and this one has
    // 0, so the outcome shows which of the two was asked.
    NamedEventStore other;
    other.AddEvent(u"gate", u"", 0);
    struct Case {
        const char* what;
        std::function<void(CScreenItem&)> change;
        // Null makes the item fall back to its owner's store. A store passed in takes precedence
        // over it.
        const NamedEventStore* store;
        bool takeable;
    };
    const std::vector<Case> cases = {
        {"plain, level store", [](CScreenItem&) {}, nullptr, true},
        {"terms hold in the level store",
         [](CScreenItem& i) {
             i.lockTerms = {{u"gate", 1}};
         },
         nullptr, false},
        {"terms fail in the given store",
         [](CScreenItem& i) {
             i.lockTerms = {{u"gate", 1}};
         },
         &other, true},
        {"disabled", [](CScreenItem& i) { i.enabled = false; }, nullptr, false},
        {"locked", [](CScreenItem& i) { i.locked = true; }, nullptr, false},
        {"not active", [](CScreenItem& i) { i.state = CScreenItem::kStateNotActive; }, nullptr, false},
        {"collected", [](CScreenItem& i) { i.state = CScreenItem::kStateCollected; }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScreenItem item;
        item.Read(Parse(ItemXml("mode=\"item\" state=\"active\"")), &m_owner);
        // The change comes after Read, so that reading the element cannot overwrite the field
        // under test.
        c.change(item);
        EXPECT_EQ(item.IsTakeable(c.store), c.takeable);
    }
    // Without an owner and a store nothing can lock it.
    CScreenItem loose;
    // This item was never read and so has no owner. Its term has no store to be compared with, and
    // it does not lock.
    loose.lockTerms = {{u"gate", 1}};
    EXPECT_TRUE(loose.IsTakeable(nullptr));
}

// Loading turns file names into objects owned by the level, while the item keeps only handles to
// them. The first item has no position and takes over the one from its object, and the second
// moves its object to the position in its description.
TEST_F(ScreenItemObjectsTest, ObjectsArePlacedFromTheFileOrTheDescription) {
    // candle.xml places itself at (600, 432).
    CScreenItem fromObject;
    fromObject.Read(
        Parse(R"(<item filename="levels/demo01/room/candle.xml" filename_light="levels/demo01/items/obj_coin.xml"
        filename_hint="levels/demo01/items/obj_ring.xml" id="a" mode="item_lighting" state="active">
        <mode_hide><take_region left="600" top="420" right="24" bottom="48"/></mode_hide></item>)"),
        &m_owner);
    ASSERT_TRUE(fromObject.LoadResources(&m_owner));
    // Loading writes the object's position back into the item, whose description gave none.
    EXPECT_EQ(fromObject.x, 600);
    EXPECT_EQ(fromObject.y, 432);
    EAniObject* light = m_owner.GetAniObject(fromObject.lightObject);
    ASSERT_NE(light, nullptr);
    // The light is created with the item but stays hidden until something shows it.
    EXPECT_FALSE(light->IsVisible());
    EAniObject* hint = m_owner.GetAniObject(fromObject.hintObject);
    ASSERT_NE(hint, nullptr);
    // The hint object follows the position that was just taken from the main object, so the main
    // object has to be placed first.
    EXPECT_FLOAT_EQ(hint->GetPosition().x, 600.0f);
    EXPECT_EQ(hint->GetLoopCount(), -1);
    const std::vector<int>& updates = m_owner.GetUpdateList();
    // The main object must be in the level's update list after loading.
    EXPECT_NE(std::find(updates.begin(), updates.end(), fromObject.object), updates.end());
    EXPECT_TRUE(fromObject.IsShownOnScreen());

    // The lighting item hides its light once the point leaves the take region.
    light->SetVisible(true);
    fromObject.HideLightOutside(610, 430);
    EXPECT_TRUE(light->IsVisible());
    // The region starts at 600 with width 24, so 624 is the first x outside it, while 610 was
    // inside. The y of 430 lies within 420 to 468 both times.
    fromObject.HideLightOutside(624, 430);
    EXPECT_FALSE(light->IsVisible());

    CScreenItem placed;
    placed.Read(Parse(R"(<item filename="levels/demo01/room/candle.xml" id="b" mode="object" state="active">
        <mode_hide><draw_mode mode="only_gudget"/><position x="12" y="34"/></mode_hide>
        <subitems><item filename="levels/demo01/items/obj_cup.xml" id="c" mode="object" state="active"/></subitems></item>)"),
                &m_owner);
    ASSERT_TRUE(placed.LoadResources(&m_owner));
    EAniObject* object = m_owner.GetAniObject(placed.object);
    ASSERT_NE(object, nullptr);
    EXPECT_FLOAT_EQ(object->GetPosition().x, 12.0f);
    EXPECT_FLOAT_EQ(object->GetPosition().y, 34.0f);
    EXPECT_EQ(object->GetLoopCount(), -1); // only shown by the gadget: plays endlessly
    // Loading the parent also loads its sub items, so no separate call is needed for them.
    EXPECT_NE(placed.subItems[0]->object, -1);
    // No "filename_hint" was given, and -1 is the handle value for no object.
    EXPECT_EQ(placed.hintObject, -1);
    std::vector<int> handles;
    placed.AppendObjectHandles(handles);
    // The item's own handle comes first, followed by those of its sub items. No entry of -1 is
    // added for the absent light and hint.
    EXPECT_EQ(handles, (std::vector<int>{placed.object, placed.subItems[0]->object}));

    // A zero scale on one axis is enough for the item to count as not shown, although its object
    // still exists.
    object->SetScale(0.0f, 1.0f);
    EXPECT_FALSE(placed.IsShownOnScreen());
}

// A missing picture is not a loading failure. LoadResources still returns true, and the handle
// left at -1 is what tells that there is no object. Only a missing owner makes it return false.
TEST_F(ScreenItemObjectsTest, AnItemWhosePictureIsMissingKeepsNoObject) {
    CScreenItem item;
    item.Read(Parse(R"(<item filename="levels/demo01/items/nothing.xml" id="gone" mode="object" state="active"/>)"),
              &m_owner);
    const auto warnings = Warnings([&] { EXPECT_TRUE(item.LoadResources(&m_owner)); });
    EXPECT_EQ(warnings.size(), 1u); // the description that is not there
    EXPECT_EQ(item.object, -1);
    EXPECT_FALSE(item.IsShownOnScreen());
    // There was no object to take a position from, so x stays at 0.
    EXPECT_EQ(item.x, 0);

    CScreenItem ownerless;
    EXPECT_FALSE(ownerless.LoadResources(nullptr));
}

} // namespace
} // namespace leveltest
