// Contact objects: what a "contact_object" element and its uses give, and the queries the game
// scene asks of one.
#include "game/scene/ContactObject.h"

#include "tests/game/scene/LevelModelTestEnv.h"
#include <functional>

namespace leveltest {
namespace {

using ContactObjectReadTest = LevelReadTest;

// Reads one element that uses nearly every object-level attribute and child at once, then checks
// the field each one lands in. Fields the element does not mention, such as the animation delay,
// show their defaults.
TEST_F(ContactObjectReadTest, ObjectAttributesAndParams) {
    CContactObject contact;
    ASSERT_TRUE(contact.Read(Parse(R"(<contact_object filename="levels/chest.xml" id="cobj_chest" contact_ticket="3"
            render_ticket="4" mimics_mode="none" special_cursor="zoom">
          <special_params title="plain title" draw_mode="super_front"/>
          <additional_params focus_image="focus.xml" focus_mode="back" only_for_items_mode="true" hint_particles="show">
            <fade_co_list_for_hint_use_items><fade_co id="a"/><fade_co/><fade_co id="b"/></fade_co_list_for_hint_use_items>
            <hint_position x="12"/>
          </additional_params>
          <disable_mode>
            <event_list><event name="d" value="1"><add_params><param value="add"/></add_params></event></event_list>
            <event_list/>
          </disable_mode>
          <door_cursor_mode>
            <event_list><event name="door" value="2"/></event_list>
            <event_list><event name="ignored" value="2"/></event_list>
          </door_cursor_mode>
          <contact/><contact/>
        </contact_object>)"),
                             &m_owner));
    EXPECT_EQ(contact.owner, &m_owner);
    EXPECT_EQ(contact.fileName, u"levels/chest.xml");
    EXPECT_EQ(contact.id, u"cobj_chest");
    EXPECT_EQ(contact.contactTicket, 3);
    EXPECT_EQ(contact.renderTicket, 4);
    // The word "none" gives 0; the use tests below show 1 for a missing attribute and 2 for "bad".
    EXPECT_EQ(contact.mimics, 0);
    EXPECT_TRUE(contact.specialCursor);
    // The cursor word is turned into a number: "zoom" is 1 here, and in the uses below "door" is 5
    // and "dialog" is 8.
    EXPECT_EQ(contact.cursorKind, 1);
    EXPECT_EQ(contact.title, u"plain title"); // not a text id
    EXPECT_EQ(contact.drawMode, CContactObject::kDrawSuperFront);
    EXPECT_EQ(contact.focusImageFile, u"focus.xml");
    EXPECT_EQ(contact.focusMode, CContactObject::kFocusBack);
    EXPECT_TRUE(contact.onlyForItemsMode);
    EXPECT_FALSE(contact.forAllModes);
    // Three-valued: "show" gives 1, "none" gives -1 and a missing attribute leaves 0, so it must
    // not be tested as a plain bool.
    EXPECT_EQ(contact.hintParticles, 1);
    // The middle entry has no id and is dropped; the others keep their order.
    EXPECT_EQ(contact.hintFadeList, (std::vector<std::u16string>{u"a", u"b"}));
    // The element's presence sets the flag, even with only one coordinate given; the missing y
    // reads as 0.
    EXPECT_TRUE(contact.hasHintPosition);
    EXPECT_FLOAT_EQ(contact.hintPosition.x, 12.0f);
    EXPECT_FLOAT_EQ(contact.hintPosition.y, 0.0f);
    // Disable lists are kept empty or not; both of these take "add_params".
    EXPECT_EQ(contact.disableLists, (std::vector<EventList>{{{u"d", 1, kApplyAdd}}, {}}));
    // Only the first list of the door cursor mode is read, unlike the disable mode, where each
    // list is kept as an alternative of its own.
    EXPECT_EQ(contact.doorCursorTerms, (EventList{{u"door", 2}}));
    EXPECT_EQ(contact.uses.size(), 2u); // appended whatever they hold
    // Nothing in the element sets this; 600 is the value a contact object starts with.
    EXPECT_EQ(contact.animationDelay, 600);
    EXPECT_TRUE(contact.active);
    // Both the element and the owner are required: a null for either makes the read fail.
    EXPECT_FALSE(contact.Read(nullptr, &m_owner));
    EXPECT_FALSE(contact.Read(Parse("<contact_object/>"), nullptr));
}

// Unknown words fall back differently by attribute. For draw_mode a missing value or "front" gives
// 1, and an unknown word gives 0 just as "back" does. For focus_mode an unknown word gives 1, the
// same as no word at all. The word "for_all_modes" sets both item flags, while "false" sets
// neither.
TEST_F(ContactObjectReadTest, WordsOfTheObject) {
    struct Case {
        const char* xml;
        int drawMode;
        int focusMode;
        bool onlyForItems;
        bool forAllModes;
    };
    const std::vector<Case> cases = {
        {"<contact_object/>", 1, 1, false, false},
        {"<contact_object><special_params draw_mode=\"front\"/></contact_object>", 1, 1, false, false},
        {"<contact_object><special_params draw_mode=\"back\"/></contact_object>", 0, 1, false, false},
        {"<contact_object><special_params draw_mode=\"anything\"/></contact_object>", 0, 1, false, false},
        {"<contact_object><additional_params focus_mode=\"inside\"/></contact_object>", 1, 0, false, false},
        {"<contact_object><additional_params focus_mode=\"other\"/></contact_object>", 1, 1, false, false},
        {"<contact_object><additional_params only_for_items_mode=\"for_all_modes\"/></contact_object>", 1, 1, true,
         true},
        {"<contact_object><additional_params only_for_items_mode=\"false\"/></contact_object>", 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        CContactObject contact;
        ASSERT_TRUE(contact.Read(Parse(c.xml), &m_owner));
        EXPECT_EQ(contact.drawMode, c.drawMode);
        EXPECT_EQ(contact.focusMode, c.focusMode);
        EXPECT_EQ(contact.onlyForItemsMode, c.onlyForItems);
        EXPECT_EQ(contact.forAllModes, c.forAllModes);
    }
}

// The "in" part says when a use applies (item, terms, regions, cursor) and the "out" part what it
// then does (animation, events, item states, instructions, dialogues). Both parts are filled here,
// so a value read into the wrong field shows up.
TEST_F(ContactObjectReadTest, AUseWithEverything) {
    CContactObject contact;
    ASSERT_TRUE(contact.Read(Parse(R"(<contact_object><contact>
          <in item_id="kit_knife" special_event="bell">
            <special_cursor cursor_state="door"/>
            <event_list><event name="t" value="0"><add_params><param value="add"/></add_params></event></event_list>
            <regions><region left="1" top="2" width="3" height="4"/><region left="5" top="6" width="7" height="8"/></regions>
          </in>
          <out hint_particles="none" using_item="dont_killed_and_stay_in_cursor" mimics_mode="bad">
            <animation_params ani="2" count_loop="3" latest_default="true" user_animation="true" only_user_animation="true"
                fade_mode_for_change_animation="false">
              <change_pos x="10.5" y="11"/>
              <move_to_pos x="20" y="21" time="300"/>
              <change_draw_mode draw_mode="back"/>
              <change_region left="1" top="1" width="9" height="9"/>
              <change_focus_image ani="4" x="30" y="31"/>
            </animation_params>
            <event_list><event name="e" value="5"><add_params><param value="add"/></add_params></event></event_list>
            <items_list><item id="kit_blade" state="active"/><item id="gone" state="take"/><item id="f" state="fade"/>
              <item id="s" state="active_smart"/><item id="n" state="not_active"/></items_list>
            <upload_contact_objects_list><contact_object id="cobj_other"/></upload_contact_objects_list>
            <take_additional_instructions>
              <instruction command="hide"><event_list><event name="i" value="1"><add_params><param value="add"/></add_params></event></event_list></instruction>
            </take_additional_instructions>
            <dialog id="first"/>
            <dialogs select_mode="random" pause_after_dialog="500" pause="200"><dialog id="second"/></dialogs>
          </out>
        </contact></contact_object>)"),
                             &m_owner));
    ASSERT_EQ(contact.uses.size(), 1u);
    const ContactUse& use = contact.uses[0];
    EXPECT_EQ(use.itemId, u"kit_knife");
    EXPECT_EQ(use.specialEvent, u"bell");
    EXPECT_TRUE(use.cursorGiven);
    // The use has a cursor of its own, kept apart from the object's; cursorGiven tells whether
    // this number counts.
    EXPECT_EQ(use.cursorKind, 5);
    EXPECT_EQ(use.terms, (EventList{{u"t", 0, kApplyAdd}}));
    // All regions are kept in document order, and the order matters: the light region query below
    // answers with a use's first one.
    EXPECT_EQ(use.regions, (std::vector<LevelRect>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_EQ(use.hintParticles, -1);
    // The long word does two things: the item is not used up and it also stays in the cursor. The
    // shorter "dont_killed" in the next test does only the first.
    EXPECT_FALSE(use.itemConsumed);
    EXPECT_TRUE(use.itemStaysInCursor);
    EXPECT_EQ(use.mimics, 2);
    const ContactAnimationParams& ani = use.animation;
    EXPECT_EQ(ani.animation, 2);
    EXPECT_EQ(ani.loops, 3);
    EXPECT_TRUE(ani.holdLastFrame);
    EXPECT_TRUE(ani.holdForLevel);
    EXPECT_TRUE(ani.noAnimationAfterHold);
    // Fading is on by default, so only a written "false" turns it off.
    EXPECT_FALSE(ani.fadeOnChange);
    EXPECT_TRUE(ani.changePosition);
    EXPECT_TRUE(ani.move); // the move's point replaces the change's
    EXPECT_FLOAT_EQ(ani.target.x, 20.0f);
    EXPECT_EQ(ani.moveTime, 300);
    EXPECT_TRUE(ani.changeDrawMode);
    // "back" is 0, the same number the object's own draw_mode gives it.
    EXPECT_EQ(ani.drawMode, 0);
    EXPECT_TRUE(ani.changeRegion);
    // The four numbers are left, top, width and height, not two corners.
    EXPECT_EQ(ani.region, (LevelRect{1, 1, 9, 9}));
    EXPECT_TRUE(ani.changeFocusImage);
    EXPECT_EQ(ani.focusAnimation, 4);
    EXPECT_EQ(ani.focusX, 30);
    EXPECT_EQ(ani.focusY, 31);
    EXPECT_EQ(use.effects, (EventList{{u"e", 5, kApplyAdd}}));
    ASSERT_EQ(use.itemStates.size(), 5u);
    // The numbers follow the items in the element: active is 1, take 7, fade 9, active_smart 10
    // and not_active 0. They are not consecutive, so a new word needs its number chosen, not
    // counted on.
    const std::vector<int> states{1, 7, 9, 10, 0};
    for (std::size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(use.itemStates[i].state, states[i]) << i;
    EXPECT_EQ(use.itemStates[0].itemId, u"kit_blade");
    ASSERT_EQ(use.uploadContactObjects.size(), 1u);
    EXPECT_EQ(use.uploadContactObjects[0].id, u"cobj_other");
    ASSERT_EQ(use.instructions.size(), 1u);
    EXPECT_EQ(use.instructions[0].command, u"hide");
    EXPECT_EQ(use.instructions[0].events, (EventList{{u"i", 1, kApplySet}})); // no add_params here
    // The dialogue standing alone and the one inside "dialogs" end up in one list, in document
    // order.
    EXPECT_EQ(use.dialogues, (std::vector<std::u16string>{u"first", u"second"}));
    EXPECT_TRUE(use.randomDialogue);
    EXPECT_EQ(use.pause, 200); // "pause" wins over "pause_after_dialog"
    // A "dialogs" element sets this to 0, even one that lists no dialogue, as a case in the next
    // test shows; a use with no dialogue at all has -1.
    EXPECT_EQ(use.nextDialogue, 0);
}

// Each case is one "contact" fragment and a check of its own, so a case names only the fields its
// words touch. The first, an empty use, gives the defaults the others depart from.
TEST_F(ContactObjectReadTest, UseWordsAndDefaults) {
    struct Case {
        const char* use;
        std::function<void(const ContactUse&)> check;
    };
    const std::vector<Case> cases = {
        {"<contact/>",
         [](const ContactUse& u) {
             // Without a using_item word the item is used up, so an item that should survive its
             // use has to say so.
             EXPECT_TRUE(u.itemConsumed);
             EXPECT_FALSE(u.itemStaysInCursor);
             EXPECT_EQ(u.mimics, 1);
             EXPECT_EQ(u.hintParticles, 0);
             // -1 stands for no pause given, which keeps it apart from a pause of 0.
             EXPECT_EQ(u.pause, -1);
             EXPECT_EQ(u.nextDialogue, -1);
             EXPECT_FALSE(u.cursorGiven);
             EXPECT_EQ(u.animation.animation, -1);
             EXPECT_TRUE(u.animation.fadeOnChange);
         }},
        {"<contact><out using_item=\"dont_killed\" mimics_mode=\"none\" hint_particles=\"show\"/></contact>",
         [](const ContactUse& u) {
             EXPECT_FALSE(u.itemConsumed);
             EXPECT_FALSE(u.itemStaysInCursor);
             EXPECT_EQ(u.mimics, 0);
             EXPECT_EQ(u.hintParticles, 1);
         }},
        {"<contact><out><dialogs pause_after_dialog=\"500\"/></out></contact>",
         [](const ContactUse& u) {
             // With no "pause" beside it, "pause_after_dialog" is taken; the test above has both.
             EXPECT_EQ(u.pause, 500);
             EXPECT_EQ(u.nextDialogue, 0);
         }},
        {"<contact><in item_id=\"x\"><special_cursor cursor_state=\"none\"/></in></contact>",
         [](const ContactUse& u) {
             // "none" still counts as a given cursor, with kind -1. A use that names no cursor has
             // cursorGiven false instead, so the two must not be merged into one test for -1.
             EXPECT_TRUE(u.cursorGiven);
             EXPECT_EQ(u.cursorKind, -1);
         }},
        {"<contact><in item_id=\"x\"><special_cursor cursor_state=\"dialog\"/></in></contact>",
         [](const ContactUse& u) { EXPECT_EQ(u.cursorKind, 8); }},
        // Light particles instead of a cursor of its own; an unknown word changes nothing.
        {"<contact><in item_id=\"x\"><special_cursor cursor_state=\"light_particles\"/></in></contact>",
         [](const ContactUse& u) {
             EXPECT_TRUE(u.lightParticles);
             EXPECT_FALSE(u.cursorGiven);
         }},
        {"<contact><in item_id=\"x\"><special_cursor cursor_state=\"blink\"/></in></contact>",
         [](const ContactUse& u) {
             EXPECT_FALSE(u.lightParticles);
             EXPECT_FALSE(u.cursorGiven);
         }},
        {"<contact><out><animation_params count_loop=\"1\"><change_draw_mode draw_mode=\"front\"/>"
         "<change_pos x=\"3\" y=\"4\"/></animation_params></out></contact>",
         [](const ContactUse& u) {
             // "front" is 1, the mode an object has anyway, and does not count as a change; in the
             // test above "back" does.
             EXPECT_FALSE(u.animation.changeDrawMode);
             EXPECT_EQ(u.animation.drawMode, 1);
             EXPECT_TRUE(u.animation.changePosition);
             // A change_pos alone sets the target without a move, so the object is placed at 3, 4
             // with no travel time.
             EXPECT_FALSE(u.animation.move);
             EXPECT_FLOAT_EQ(u.animation.target.y, 4.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        CContactObject contact;
        // The fragment is wrapped in a bare object, so each case reads exactly one use.
        ASSERT_TRUE(contact.Read(Parse(std::string("<contact_object>") + c.use + "</contact_object>"), &m_owner));
        ASSERT_EQ(contact.uses.size(), 1u);
        c.check(contact.uses[0]);
    }
}

// A missing required value never loses the whole use: it is still appended, with a default in the
// gap or, for an item state, without that entry. Each gap is reported once, with the file, the
// element and its line.
TEST_F(ContactObjectReadTest, MissingRequiredValuesGetDefaultsWithOneWarningEach) {
    struct Case {
        const char* use;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"<in/>", "level.xml: <in> (line 2) has no \"item_id\"; read as empty"},
        {"<in item_id=\"a\"><special_cursor/></in>",
         "level.xml: <special_cursor> (line 2) has no \"cursor_state\"; no cursor of its own"},
        {"<out><animation_params ani=\"1\"/></out>",
         "level.xml: <animation_params> (line 2) has no \"count_loop\"; read as endless"},
        {"<out><items_list><item id=\"x\"/></items_list></out>",
         "level.xml: <item> (line 2) of a use's \"items_list\" has no known \"state\"; left out"},
        {"<out><items_list><item id=\"x\" state=\"shiny\"/></items_list></out>",
         "level.xml: <item> (line 2) of a use's \"items_list\" has no known \"state\"; left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        CContactObject contact;
        const TiXmlElement* root =
            Parse(std::string("<contact_object>\n<contact>") + c.use + "</contact></contact_object>");
        const auto warnings = Warnings([&] { contact.Read(root, &m_owner); });
        // Exactly one: a second warning for the same gap would fail here too.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], std::string("warning: ") + c.warning);
        ASSERT_EQ(contact.uses.size(), 1u);
        const ContactUse& use = contact.uses[0];
        // The expected id comes from the fragment itself: "a" where it writes item_id, otherwise
        // empty. The items' plain id attributes do not match the search.
        EXPECT_EQ(use.itemId, std::string_view(c.use).find("item_id") != std::string_view::npos ? u"a" : u"");
        EXPECT_FALSE(use.cursorGiven);
        // -1 means endless, both for a use with no animation element and for one whose count_loop
        // is missing.
        EXPECT_EQ(use.animation.loops, -1);
        EXPECT_TRUE(use.itemStates.empty());
    }
}

// One contact object whose uses differ in item, terms and regions, shared by the query tests.
// Three uses are for "key", in this order: one that needs "open" at 0 and has no region, one that
// needs "open" at 1, and one without terms that always fits. The order is part of the tests, since
// the queries take the first that fits.
class ContactObjectQueryTest : public LevelReadTest {
protected:
    void SetUp() override {
        // Both events start at 0, so the first use's terms hold and the object is not disabled
        // until a test sets "blocked" to 1.
        m_owner.store.AddEvent(u"open", u"", 0);
        m_owner.store.AddEvent(u"blocked", u"", 0);
        ASSERT_TRUE(m_contact.Read(Parse(R"(<contact_object>
              <disable_mode><event_list/><event_list><event name="blocked" value="1"/></event_list></disable_mode>
              <contact><in item_id="key"><event_list><event name="open" value="0"/></event_list></in></contact>
              <contact><in item_id="key"><event_list><event name="open" value="1"/></event_list>
                <regions><region left="10" top="20" width="30" height="40"/></regions></in></contact>
              <contact><in item_id="key">
                <regions><region left="100" top="200" width="10" height="10"/></regions></in></contact>
              <contact><in item_id="none"><regions><region left="1" top="1" width="2" height="2"/></regions></in></contact>
            </contact_object>)"),
                                   &m_owner));
    }

    CContactObject m_contact;
};

// The second argument picks the region's centre over its top left corner, and the third makes the
// query pass over the object's own hint position.
TEST_F(ContactObjectQueryTest, UsePositionIsTheFirstFittingUsesRegionOrTheHintPosition) {
    const NamedEventStore* store = &m_owner.store;
    // A use without regions is never chosen, even with holding terms.
    PointF corner = m_contact.GetUsePosition(store, false, false, u"key");
    // With "open" at 0 the first use fits but has no region and the second's terms fail, so the
    // third use's region at 100, 200 answers.
    EXPECT_FLOAT_EQ(corner.x, 100.0f);
    EXPECT_FLOAT_EQ(corner.y, 200.0f);
    PointF centre = m_contact.GetUsePosition(store, true, false, u"key");
    // The centre is the corner plus half the size: 100 + 10 / 2 = 105 and 200 + 10 / 2 = 205.
    EXPECT_FLOAT_EQ(centre.x, 105.0f);
    EXPECT_FLOAT_EQ(centre.y, 205.0f);
    m_owner.store.SetEventValue(u"open", 1);
    centre = m_contact.GetUsePosition(store, true, false, u"key");
    // Now the second use fits and comes before the third: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    EXPECT_FLOAT_EQ(centre.x, 25.0f);
    EXPECT_FLOAT_EQ(centre.y, 40.0f);
    // An item no use asks for gives the point 0, 0, and so does a null store below; the result
    // alone does not tell this from a real position there.
    EXPECT_FLOAT_EQ(m_contact.GetUsePosition(store, true, false, u"other").x, 0.0f);
    EXPECT_FLOAT_EQ(m_contact.GetUsePosition(nullptr, true, false, u"key").x, 0.0f);

    // The flag is needed beside the point, since a hint position of 0, 0 is a valid one.
    m_contact.hasHintPosition = true;
    m_contact.hintPosition = {7.0f, 8.0f};
    EXPECT_FLOAT_EQ(m_contact.GetUsePosition(store, true, false, u"key").x, 7.0f);
    // The third argument skips the hint position and brings back the region's centre.
    EXPECT_FLOAT_EQ(m_contact.GetUsePosition(store, true, true, u"key").x, 25.0f);
}

// Stricter than the use position: the search ends at the first use for the item whose terms hold,
// even when that use has no region to give.
TEST_F(ContactObjectQueryTest, LightRegionIsTheFirstFittingUsesFirstRegionUnlessDisabled) {
    const NamedEventStore* store = &m_owner.store;
    // The first use for the item holds and has no region: none, though a later one has.
    EXPECT_EQ(m_contact.GetLightRegion(store, u"key"), nullptr);
    // This fails the first use's terms, so the second becomes the first fitting one.
    m_owner.store.SetEventValue(u"open", 1);
    const LevelRect* region = m_contact.GetLightRegion(store, u"key");
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(*region, (LevelRect{10, 20, 30, 40}));
    // An empty disable list does not count; a holding one does, whatever the use.
    m_owner.store.SetEventValue(u"blocked", 1);
    EXPECT_EQ(m_contact.GetLightRegion(store, u"key"), nullptr);
    EXPECT_EQ(m_contact.GetLightRegion(nullptr, u"key"), nullptr);
}

// At stage 0 only objects marked for items are available, and at stage 1 those are shut out unless
// they are also marked for all modes. The stages -1 and 5 stand for any other value, where neither
// flag shuts the object out.
TEST_F(ContactObjectQueryTest, AvailabilityFollowsTheCollectScreensStage) {
    struct Case {
        bool onlyForItems;
        bool forAllModes;
        int stage;
        bool available;
    };
    const std::vector<Case> cases = {
        {false, false, 0, false}, {true, false, 0, true}, {true, true, 0, true},    {false, false, 1, true},
        {true, false, 1, false},  {true, true, 1, true},  {false, false, -1, true}, {true, false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onlyForItems << c.forAllModes << " stage " << c.stage);
        m_contact.onlyForItemsMode = c.onlyForItems;
        m_contact.forAllModes = c.forAllModes;
        // The stage belongs to the owner and is asked for at each call, so the object needs no new
        // read when it changes.
        m_owner.stage = c.stage;
        EXPECT_EQ(m_contact.IsAvailableInStage(), c.available);
    }
}

// Runs through the action states 0 to 6, of which just 2, 3 and 5 count as busy; renumbering the
// states would break this.
TEST_F(ContactObjectQueryTest, BusyWhileMovingChangingOrHeld) {
    for (int state = 0; state <= 6; ++state) {
        m_contact.actionState = state;
        EXPECT_EQ(m_contact.IsBusy(), state == 2 || state == 3 || state == 5) << state;
    }
    m_contact.SetActive(false);
    EXPECT_FALSE(m_contact.active);
}

} // namespace
} // namespace leveltest
