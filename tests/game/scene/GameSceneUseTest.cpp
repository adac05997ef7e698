// Using items on contact objects, combining items and contact-object actions on a fixture
// level: which use a click or a list hits, what applying it gives back and tells the level, the
// chains of follow-ups (a cycle ends with one warning), the wrong-use lines, recipes, the
// actions' timing, the commands and the take instructions.
#include "engine/data/Strings.h"
#include "tests/game/scene/TakingTestEnv.h"

#include <functional>
#include <string>

namespace scenetest {
namespace {

using Strings = std::vector<std::string>;
using leveltest::Warnings;

// Items share one picture and the height 650; x alone sets them apart. KeyItem("kit_a", 100) gives
// the title t_kit_a at (100, 650). The extra text is pasted in after mode_hide, which is where
// upload lists and take instructions go.
std::string KeyItem(const std::string& id, int x, const std::string& extra = {}, const std::string& state = "active") {
    const std::string pos = std::to_string(x);
    return "<item title=\"t_" + id + "\" filename=\"levels/demo01/items/kit_handle.xml\" id=\"" + id +
           "\" mode=\"item\" state=\"" + state + "\"><mode_hide><position x=\"" + pos +
           "\" y=\"650\"/><take_region left=\"" + pos + "\" top=\"650\" right=\"30\" bottom=\"30\"/></mode_hide>" +
           extra + "</item>";
}

// A square of 100 by 100 from its top left corner. Tests click its middle, so Region(100, 100) is
// hit with (150, 150).
std::string Region(int left, int top) {
    return "<regions><region left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) +
           "\" width=\"100\" height=\"100\"/></regions>";
}

// The uses are pasted in as they come, so other child elements can go before them, as cobj_glow
// does with its additional_params.
std::string Contact(const std::string& id, const std::string& file, const std::string& attributes,
                    const std::string& uses) {
    return "<contact_object filename=\"levels/demo01/room/" + file + "\" id=\"" + id + "\" " + attributes + ">" + uses +
           "</contact_object>";
}

// The out text must finish the opening tag itself: attributes if there are any, then ">", then the
// content. A bare ">" is a use with no result of its own, and leaving the ">" out breaks the XML.
// inExtra adds attributes to the in element, such as special_event.
std::string Use(const std::string& item, const std::string& terms, const std::string& region, const std::string& out,
                const std::string& inExtra = {}) {
    return "<contact><in item_id=\"" + item + "\" " + inExtra + "><event_list>" + terms + "</event_list>" + region +
           "</in><out " + out + "</out></contact>";
}

// Serves both as a term and as a result. As a term, Event("gate", 0) asks that gate be 0. As a
// result it sets the value, or with add adds to it: Event("count", 5, true) turns 3 into 8.
std::string Event(const std::string& name, int value, bool add = false) {
    return "<event name=\"" + name + "\" value=\"" + std::to_string(value) + "\">" +
           (add ? "<add_params><param value=\"add\"/></add_params>" : "") + "</event>";
}

// One screen holds all the cases. Clickable squares do not overlap between objects, except for
// cobj_p and cobj_q, which share one on purpose. A new object needs a free square, or it changes
// what the existing clicks hit.
std::string UseLevel() {
    // For objects reached by id, through follow-ups, instructions or commands. No test clicks this
    // square, so a run of one of them cannot come from the pointer.
    const std::string far = Region(900, 600);
    const std::string anyTerms;
    // Most results add to an event instead of setting it, so the value tells how often a use ran.
    // The three links of the chain add 1, 10 and 100, so their sum also tells which of them ran.
    std::string contacts =
        // Two objects over one another: p is hit first.
        Contact("cobj_p", "painting.xml", "contact_ticket=\"1\"",
                Use("kit_b", anyTerms, Region(100, 100),
                    "using_item=\"killed\">" + std::string("<event_list>") + Event("used", 1) + "</event_list>")) +
        Contact("cobj_q", "painting.xml", "contact_ticket=\"2\"",
                Use("kit_a", Event("gate", 0), Region(100, 100),
                    "using_item=\"dont_killed_and_stay_in_cursor\"><event_list>" + Event("used", 2) +
                        Event("count", 5, true) + "</event_list>") +
                    Use("kit_c", anyTerms, Region(100, 100), "using_item=\"dont_killed\">") +
                    Use("kit_d", anyTerms, Region(100, 100), ">")) +
        Contact("cobj_talk", "painting.xml", "contact_ticket=\"3\"",
                Use("none", anyTerms, Region(300, 100),
                    "><dialogs select_mode=\"random\"><dialog id=\"line_one\"/></dialogs>")) +
        // A chain of three, and a cycle of two.
        Contact("cobj_chain_a", "painting.xml", "contact_ticket=\"4\"",
                Use("none", anyTerms, Region(400, 100),
                    "><event_list>" + Event("chain", 1, true) +
                        "</event_list><upload_contact_objects_list><contact_object "
                        "id=\"cobj_chain_b\"/></upload_contact_objects_list>")) +
        Contact("cobj_chain_b", "painting.xml", "contact_ticket=\"5\"",
                Use("none", anyTerms, far,
                    "><event_list>" + Event("chain", 10, true) +
                        "</event_list><upload_contact_objects_list><contact_object "
                        "id=\"cobj_chain_c\"/></upload_contact_objects_list>")) +
        Contact("cobj_chain_c", "painting.xml", "contact_ticket=\"6\"",
                Use("none", anyTerms, far, "><event_list>" + Event("chain", 100, true) + "</event_list>")) +
        Contact("cobj_loop_x", "painting.xml", "contact_ticket=\"7\"",
                Use("none", anyTerms, Region(500, 100),
                    "><upload_contact_objects_list><contact_object "
                    "id=\"cobj_loop_y\"/></upload_contact_objects_list>")) +
        Contact("cobj_loop_y", "painting.xml", "contact_ticket=\"8\"",
                Use("none", anyTerms, far,
                    "><upload_contact_objects_list><contact_object "
                    "id=\"cobj_loop_x\"/></upload_contact_objects_list>")) +
        // An animation, then a use at its end.
        Contact("cobj_anim", "chest.xml", "contact_ticket=\"9\"",
                Use("none", Event("opened", 0), Region(600, 100),
                    "><animation_params ani=\"1\" count_loop=\"1\" latest_default=\"true\"/><event_list>" +
                        Event("opened", 1) + "</event_list>") +
                    Use("none", anyTerms, Region(600, 100),
                        "><event_list>" + Event("endanim", 1, true) + "</event_list>",
                        "special_event=\"end_animation\"")) +
        // Holds the level releases: into a delayed animation, or ending with a dialogue or a take.
        Contact("cobj_hold", "chest.xml", "contact_ticket=\"10\"",
                Use("none", anyTerms, Region(700, 100),
                    "><animation_params ani=\"1\" count_loop=\"1\" user_animation=\"true\"/><items_list><item "
                    "id=\"kit_linked\" state=\"take\"/></items_list>")) +
        Contact("cobj_hold_talk", "door.xml", "contact_ticket=\"11\"",
                Use("none", anyTerms, Region(100, 300),
                    "><animation_params ani=\"1\" count_loop=\"1\" user_animation=\"true\" "
                    "only_user_animation=\"true\"/><items_list><item id=\"kit_linked\" "
                    "state=\"take\"/></items_list><dialog id=\"pending_line\"/>")) +
        Contact("cobj_hold_take", "door.xml", "contact_ticket=\"12\"",
                Use("none", anyTerms, Region(300, 300),
                    "><animation_params ani=\"1\" count_loop=\"1\" user_animation=\"true\" "
                    "only_user_animation=\"true\"/><items_list><item id=\"kit_linked2\" "
                    "state=\"take\"/></items_list>")) +
        Contact("cobj_move", "door.xml", "contact_ticket=\"13\"", Use("none", anyTerms, Region(500, 300), ">")) +
        // Run by a taken item.
        Contact("cobj_loaded", "painting.xml", "contact_ticket=\"14\"",
                Use("none", anyTerms, far, "><event_list>" + Event("loaded", 1, true) + "</event_list>")) +
        Contact("cobj_told", "painting.xml", "contact_ticket=\"15\"",
                Use("none", anyTerms, far, "><event_list>" + Event("told", 1, true) + "</event_list>")) +
        // A focus image with two animations.
        Contact("cobj_glow", "painting.xml", "contact_ticket=\"16\"",
                "<additional_params focus_image=\"levels/demo01/room/chest.xml\"/>" + Use("none", anyTerms, far, ">")) +
        // Takes kit_a (then loads cobj_chain_c) or the empty hand.
        Contact("cobj_lock", "painting.xml", "contact_ticket=\"17\"",
                Use("kit_a", anyTerms, Region(700, 300),
                    "><event_list>" + Event("unlocked", 1) +
                        "</event_list><upload_contact_objects_list><contact_object "
                        "id=\"cobj_chain_c\"/></upload_contact_objects_list>") +
                    Use("none", anyTerms, Region(700, 300),
                        "><event_list>" + Event("knocked", 1, true) + "</event_list>")) +
        // Names an item the level does not have before one it has.
        Contact("cobj_lost", "painting.xml", "contact_ticket=\"18\"",
                Use("none", anyTerms, Region(900, 300),
                    "><event_list>" + Event("lost", 1, true) +
                        "</event_list><items_list><item id=\"kit_nowhere\" state=\"take\"/><item id=\"kit_e\" "
                        "state=\"not_active\"/></items_list>")) +
        // The heroine's reaction: the object's mimicry, replaced by a use's own.
        Contact("cobj_quiet", "painting.xml", "contact_ticket=\"19\" mimics_mode=\"none\"",
                Use("kit_a", anyTerms, Region(100, 500), ">") +
                    Use("kit_b", anyTerms, Region(100, 500), "mimics_mode=\"bad\">")) +
        Contact("cobj_mime", "painting.xml", "contact_ticket=\"20\"",
                Use("none", anyTerms, Region(300, 500), "mimics_mode=\"none\">") +
                    Use("kit_a", anyTerms, Region(300, 500), "mimics_mode=\"bad\">") +
                    Use("kit_b", anyTerms, Region(300, 500), ">"));

    // Three recipes: kit_a and kit_b make kit_ab and keep kit_b; kit_a and kit_c make kit_ac,
    // using up both unless the event keep is 1, when kit_c stays; kit_d, kit_e and kit_f make
    // kit_def and keep kit_f. The order counts, because kit_a is in the first two.
    std::string recipes =
        "<item_constructor><construct_items>"
        "<built_up_item><in_items><in id=\"kit_a\" mode=\"killed\"/><in id=\"kit_b\" mode=\"dont_killed\"/></in_items>"
        "<out_items><item filename=\"levels/demo01/items/kit_knife.xml\" id=\"kit_ab\" mode=\"item\" "
        "state=\"not_active\"/><event_list>" +
        Event("built", 1) +
        "</event_list></out_items></built_up_item>"
        "<built_up_item><in_items><in id=\"kit_a\" mode=\"killed\"/><in id=\"kit_c\" mode=\"killed\"/></in_items>"
        "<out_items><item filename=\"levels/demo01/items/kit_knife.xml\" id=\"kit_ac\" mode=\"item\" "
        "state=\"not_active\"/><event_list>" +
        Event("built", 2) + "</event_list><change_mode_in_items><ins_events><event_list>" + Event("keep", 1) +
        "</event_list><ins><in id=\"kit_c\" mode=\"dont_killed\"/></ins></ins_events></change_mode_in_items>"
        "</out_items></built_up_item>"
        "<built_up_item><in_items><in id=\"kit_d\" mode=\"killed\"/><in id=\"kit_e\" mode=\"killed\"/><in "
        "id=\"kit_f\" mode=\"dont_killed\"/></in_items><out_items><item "
        "filename=\"levels/demo01/items/kit_knife.xml\" id=\"kit_def\" mode=\"item\" state=\"not_active\"/>"
        "</out_items></built_up_item>"
        "</construct_items></item_constructor>";

    // The upload list and the instruction run different objects, so the tests can tell them apart:
    // loaded goes up at the take, told a second later.
    const std::string uploads = "<upload_contact_objects_list><contact_object id=\"cobj_loaded\"/>"
                                "</upload_contact_objects_list><take_additional_instructions><instruction "
                                "command=\"cobj_told\"/><instruction command=\"open_tasker\"/>"
                                "</take_additional_instructions>";
    // Loads, and a second later runs, an object of the cycle.
    const std::string cycle = "<upload_contact_objects_list><contact_object id=\"cobj_loop_x\"/>"
                              "</upload_contact_objects_list><take_additional_instructions><instruction "
                              "command=\"cobj_loop_x\"/></take_additional_instructions>";
    // kit_linked and kit_linked2 start as not active because the hold uses are what bring them
    // out. Both dialogues have a single phrase.
    return "<level><init_data events=\"levels/demo01_events.xml\"/>" + recipes +
           "<screens><screen filename=\"levels/demo01/room/room_back.xml\" id=\"id_use\"><environment>"
           "<animation_object filename=\"levels/demo01/room/bird.xml\" id=\"anim_bird\" animation_mode=\"cycle\" "
           "draw_mode=\"back\" min_time_interval=\"-1\" max_time_interval=\"-1\"/></environment><items_list>" +
           KeyItem("kit_a", 100) + KeyItem("kit_b", 140) + KeyItem("kit_c", 180) + KeyItem("kit_d", 220) +
           KeyItem("kit_e", 260) + KeyItem("kit_f", 300) + KeyItem("kit_linked", 340, {}, "not_active") +
           KeyItem("kit_linked2", 380, {}, "not_active") + KeyItem("kit_upload", 420, uploads) +
           KeyItem("kit_cycle", 460, cycle) + "</items_list><contact_objects>" + contacts +
           "</contact_objects></screen></screens>"
           "<dialogs_data><persons><person id=\"heroine\" title=\"The heroine\" "
           "filename=\"interface1/dlg/person_heroine.xml\" dlg_panel_index=\"0\"/></persons><dialogs>"
           "<dialog id=\"line_one\"><phrase person=\"heroine\" text=\"one\"/></dialog>"
           "<dialog id=\"pending_line\"><phrase person=\"heroine\" text=\"pending\"/></dialog>"
           "</dialogs></dialogs_data></level>";
}

// The events that UseLevel names are declared here and start at 0, which the tests count from. An
// event added to the level belongs in this list too.
std::string UseEvents() {
    std::string events = "<game_dialog_system><actors><actor name=\"heroine\"/></actors><events_list>";
    for (const char* name : {"chest_open", "door_open", "knife_made", "well_lit", "gate", "used", "count", "built",
                             "keep", "chain", "opened", "endanim", "loaded", "told", "unlocked", "knocked", "lost"})
        events += "<event name=\"" + std::string(name) + "\" value=\"0\"/>";
    return events + "</events_list></game_dialog_system>";
}

// Builds the fixture level afresh for every test, so events, items and recipes changed by one test
// do not reach the next. Rows inside one test do share the level, which is why the loops clear the
// log and set events again. The member Contact hides the XML helper of the same name inside the
// tests.
class UseTest : public TakingTest {
protected:
    void SetUp() override {
        TakingTest::SetUp();
        Build(UseLevel(), UseEvents());
        // A slip in the XML that draws a warning stops the test here, so warnings counted later
        // belong to the step under test.
        ASSERT_EQ(m_warnings, Strings{});
        // With no finds at all, the list was done at the start.
        EXPECT_EQ(m_recording->log, Strings{"screen done unknown"});
        // The tests compare whole logs, so the line from the start must not stay in.
        m_recording->log.clear();
    }

    RecordingLevel& Level() { return *m_recording; }
    CGameScreen* Screen() { return Level().GetCurrentScreen(); }
    // The id must be one of UseLevel's, as the result is dereferenced unchecked.
    CContactObject& Contact(const char16_t* id) { return *Level().FindContactObject(id, nullptr); }
    CScreenItem* ItemOf(const char16_t* id) { return Level().FindItem(id, -1, false); }
    int Value(const char16_t* name) { return Level().GetEventStore().GetEventValue(name); }
    // A click with that item (or "none") at the point.
    int Click(int x, int y, const char16_t* item, bool* consumed = nullptr, bool* stays = nullptr,
              std::vector<std::u16string>* followUps = nullptr) {
        // UseAtPoint takes the id by pointer, so each click gives it a copy of its own.
        std::u16string id = item;
        std::vector<std::u16string> list;
        // This applies one use and goes no further: objects to run next come back in the list, and
        // RunUseChain is what runs them.
        const int flags = Level().UseAtPoint(x, y, Screen(), &id, &list, consumed, GameScene::kUseClick, stays);
        if (followUps)
            *followUps = list;
        return flags;
    }
};

// cobj_p lies first under the pointer but takes only kit_b. With kit_a, kit_c or kit_d the search
// goes on to cobj_q instead of stopping at the first object hit. When nothing fits, there is one
// "not matched" line, and it names cobj_q.
TEST_F(UseTest, TheFirstFittingUseInContactOrderWins) {
    struct Row {
        const char* what;
        const char16_t* item;
        // The kit_a use of cobj_q needs 0 here, so 1 makes the very same click fail.
        int gate;
        int x;
        // 0 when no object lies at the point, 1 when one does, and 3 when the use also set events.
        // That is why kit_c and kit_d, whose uses set none, give 1 just as a failed match does.
        int flags; // the low byte
        // Follows using_item: true for "killed" and when the attribute is absent, false for both
        // "dont_killed" forms and when no use fits.
        bool consumed;
        // True for "dont_killed_and_stay_in_cursor" alone; plain "dont_killed" saves the item but
        // does not keep it in the hand.
        bool stays;
        Strings log;
    };
    const Row rows[] = {
        {"under the first object",
         u"kit_a",
         0,
         150,
         3,
         false,
         true,
         {"used cobj_q click with kit_a", "item used cobj_q click with kit_a"}},
        {"the first object's own item",
         u"kit_b",
         0,
         150,
         3,
         true,
         false,
         {"used cobj_p click with kit_b", "item used cobj_p click with kit_b"}},
        {"kept",
         u"kit_c",
         0,
         150,
         1,
         false,
         false,
         {"used cobj_q click with kit_c", "item used cobj_q click with kit_c"}},
        {"consumed by default",
         u"kit_d",
         0,
         150,
         1,
         true,
         false,
         {"used cobj_q click with kit_d", "item used cobj_q click with kit_d"}},
        {"terms that fail", u"kit_a", 1, 150, 1, false, false, {"not matched cobj_q kit_a"}},
        {"an item no use takes", u"kit_e", 0, 150, 1, false, false, {"not matched cobj_q kit_e"}},
        {"the empty hand", u"none", 0, 150, 1, false, false, {"not matched cobj_q none"}},
        {"nothing there", u"kit_a", 0, 20, 0, false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Level().log.clear();
        // Set again for each row, so the row with gate 1 does not spoil the ones after it.
        Level().GetEventStore().SetEventValue(u"gate", row.gate);
        bool consumed = false;
        bool stays = false;
        const int flags = Click(row.x, 150, row.item, &consumed, &stays);
        // The mask drops the reaction held in the higher bits.
        EXPECT_EQ(flags & 0xFF, row.flags);
        EXPECT_EQ(consumed, row.consumed);
        EXPECT_EQ(stays, row.stays);
        EXPECT_EQ(Level().log, row.log);
        // No item is named as in use once the call is over, even when it stays in the hand.
        EXPECT_EQ(Level().GetUsedItemId(), u"none");
    }
    // A missing screen, item or list does nothing.
    std::u16string none = u"none";
    // The calls below also pass null for consumed and stays, and give 0 all the same.
    std::vector<std::u16string> list;
    EXPECT_EQ(Level().UseAtPoint(150, 150, nullptr, &none, &list, nullptr, GameScene::kUseClick, nullptr), 0);
    EXPECT_EQ(Level().UseAtPoint(150, 150, Screen(), nullptr, &list, nullptr, GameScene::kUseClick, nullptr), 0);
    EXPECT_EQ(Level().UseAtPoint(150, 150, Screen(), &none, nullptr, nullptr, GameScene::kUseClick, nullptr), 0);
}

// The reaction (bits 8 to 15) chooses the heroine's gesture: 1 makes none, 2 the "bad" one.
TEST_F(UseTest, TheReactionIsTheUsesMimicryElseTheObjects) {
    // cobj_quiet carries "none" itself, so kit_a, whose use has no mimicry, gives 1, while the
    // "bad" of the kit_b use overrides it and gives 2. cobj_mime carries nothing, so its plain
    // kit_b use gives 0.
    const struct {
        const char* what;
        int x, y;
        const char16_t* item;
        int reaction;
    } rows[] = {
        {"both plain", 150, 150, u"kit_b", 0},      {"a quiet object", 150, 550, u"kit_a", 1},
        {"a bad use on it", 150, 550, u"kit_b", 2}, {"a quiet use", 350, 550, u"none", 1},
        {"a bad use", 350, 550, u"kit_a", 2},       {"a plain use", 350, 550, u"kit_b", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The shift leaves all the higher bits in place, so this also expects nothing above bit
        // 15.
        EXPECT_EQ(Click(row.x, row.y, row.item) >> 8, row.reaction);
    }
}

TEST_F(UseTest, TheUseHooksSeeTheAppliedEventsAndTheValuesBefore) {
    // Watched events are added to the log lines with their values, which shows what each hook can
    // see.
    Level().watchedEvents = {u"used", u"count"};
    // A start other than 0 tells adding from setting: count goes from 3 to 8, while used is simply
    // set to 2. Both hooks run after the change, and the second also receives the old values.
    Level().GetEventStore().SetEventValue(u"count", 3);
    Click(150, 150, u"kit_a");
    EXPECT_EQ(Level().log, (Strings{"used cobj_q click with kit_a used=2 count=8",
                                    "item used cobj_q click with kit_a used=2 was 0 count=8 was 3"}));
    EXPECT_EQ(Level().GetUsedItemId(), u"none");
}

TEST_F(UseTest, AUseNamingAnItemTheLevelLacksSkipsItAndAppliesTheRest) {
    int flags = 0;
    // kit_nowhere stands before kit_e in the list, so a use that gave up at the unknown id would
    // leave kit_e active.
    const Strings warnings = Warnings([&] { flags = Click(950, 350, u"none"); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"kit_nowhere\""), std::string::npos) << warnings[0];
    EXPECT_EQ(flags & 0xFF, 3);
    EXPECT_EQ(Value(u"lost"), 1);
    EXPECT_EQ(ItemOf(u"kit_e")->state, CScreenItem::kStateNotActive);
    EXPECT_FALSE(Level().GetAniObject(ItemOf(u"kit_e")->object)->IsVisible());
    // The unknown item leaves no null entry behind in the linked items.
    EXPECT_EQ(Contact(u"cobj_lost").target.linkedItems, std::vector<CScreenItem*>{ItemOf(u"kit_e")});
    // The list asked to take kit_nowhere, and nothing else is taken in its place.
    EXPECT_TRUE(Level().GetTakenItems().empty());
}

TEST_F(UseTest, WrongUseLinesCycleThroughSix) {
    // Eight calls over six lines show the wrap: the seventh says item0 again and the eighth item1.
    for (int i = 0; i < 8; ++i) {
        Level().ShowWrongUseDialog();
        // Each line is closed before the next one is asked for.
        Level().CancelDialog();
    }
    EXPECT_EQ(Level().Logged("dialog"), (Strings{"dialog id_dlg_wrong_use_item0", "dialog id_dlg_wrong_use_item1",
                                                 "dialog id_dlg_wrong_use_item2", "dialog id_dlg_wrong_use_item3",
                                                 "dialog id_dlg_wrong_use_item4", "dialog id_dlg_wrong_use_item5",
                                                 "dialog id_dlg_wrong_use_item0", "dialog id_dlg_wrong_use_item1"}));
}

// The list is marked random but holds one dialogue, so chance has nothing to choose from and no
// click may stay silent.
TEST_F(UseTest, AOneLineDialogueIsSaidOnEveryClickEvenByChance) {
    for (int i = 0; i < 3; ++i) {
        // Talking sets no event, so the result stays 1.
        EXPECT_EQ(Click(350, 150, u"none") & 0xFF, 1);
        Level().CancelDialog();
    }
    EXPECT_EQ(Level().Logged("dialog"), (Strings{"dialog line_one", "dialog line_one", "dialog line_one"}));
}

TEST_F(UseTest, FollowUpsRunWithTheEmptyHandOnTheListedObjectsOnly) {
    std::vector<std::u16string> followUps;
    // A single click runs cobj_chain_a alone. The next object is handed back by name and has not
    // yet added its 10.
    Click(450, 150, u"none", nullptr, nullptr, &followUps);
    EXPECT_EQ(followUps, std::vector<std::u16string>{u"cobj_chain_b"});
    EXPECT_EQ(Value(u"chain"), 1);

    Level().log.clear();
    // The whole chain now runs from the same click. The later objects lie far from the point, so
    // they are found by id and not by position.
    const int flags = Level().RunUseChain(450, 150, Screen(), u"none", {}, GameScene::kUseClick, nullptr, nullptr);
    EXPECT_EQ(flags & 0xFF, 3);
    // The word "click" appears for the first object only; follow-ups are logged without it.
    EXPECT_EQ(Level().Logged("used"), (Strings{"used cobj_chain_a click with none", "used cobj_chain_b with none",
                                               "used cobj_chain_c with none"}));
    // 1 from the single click before, then 1 + 10 + 100 from the chain.
    EXPECT_EQ(Value(u"chain"), 112);
}

TEST_F(UseTest, UsesThatNameEachOtherEndWithOneWarning) {
    int flags = 0;
    // cobj_loop_x names cobj_loop_y, which names cobj_loop_x again. The chain stops before the
    // repeat, and the warning names the object that would have run twice.
    const Strings warnings = Warnings(
        [&] { flags = Level().RunUseChain(550, 150, Screen(), u"none", {}, GameScene::kUseClick, nullptr, nullptr); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"cobj_loop_x\""), std::string::npos) << warnings[0];
    EXPECT_EQ(Level().Logged("used"), (Strings{"used cobj_loop_x click with none", "used cobj_loop_y with none"}));
}

// Every way into a chain ends a cycle the same way: each object once, then one warning.
TEST_F(UseTest, CyclesReachedByUploadsInstructionsOrTheHeldItemCommandEndWithOneWarning) {
    // The rows run on one level and in this order: the second needs the instructions that the
    // first row's take leaves waiting.
    struct Row {
        const char* what;
        std::function<void()> run;
        Strings used;
    };
    const Row rows[] = {
        {"the upload list of an item landing in the inventory",
         [&] { Level().TakeItemInstantly(u"kit_cycle"); },
         {"used cobj_loop_x with none", "used cobj_loop_y with none"}},
        // The same take's instructions, a second later.
        {"take instructions",
         [&] {
             // The first call starts the wait at 1000. It ends once more than 1000 ms have gone
             // by, so 2001 is the earliest time that works.
             Level().UpdateTakeInstructionWait(1000);
             Level().UpdateTakeInstructionWait(2001);
         },
         {"used cobj_loop_x with none", "used cobj_loop_y with none"}},
        {"the held item command",
         [&] { Level().ExecuteContactObjectCommand(u"cobj_loop_x", GameScene::kCommandUseHeldItem, 0, 0); },
         {"used cobj_loop_x click with none", "used cobj_loop_y with none"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Level().log.clear();
        const Strings warnings = Warnings(row.run);
        ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
        EXPECT_NE(warnings[0].find("\"cobj_loop_x\""), std::string::npos) << warnings[0];
        // The log was cleared at the start of the row, so this also shows that neither object ran
        // a second time.
        EXPECT_EQ(Level().Logged("used"), row.used);
    }
    // Once the instructions have run, no item is left waiting, even though they ended in a cycle.
    EXPECT_EQ(Level().GetTakeInstructionItem(), nullptr);
}

TEST_F(UseTest, AnAnimationPlaysAfterItsDelayAndItsEndRunsTheEndUses) {
    // The object has two uses for the empty hand on one square. The click takes the one without
    // special_event; the other waits for the animation's end.
    EXPECT_EQ(Click(650, 150, u"none") & 0xFF, 3);
    CContactObject& chest = Contact(u"cobj_anim");
    EXPECT_EQ(chest.actionState, CContactObject::kActionDelayedAnimation);
    EXPECT_TRUE(chest.IsBusy());
    EAniObject* object = Level().GetAniObject(chest.object);
    // The delay counts from the first frame after the click, not from the click. Started at 1000,
    // its 600 ms end at 1600, so 1599 must still show animation 0.
    Frame(1000);
    Frame(1599);
    EXPECT_EQ(object->GetCurrentAnimation(), 0);
    Frame(1600);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
    // The action is over when the animation starts, not when it ends, and that is also when
    // "action done" is logged.
    EXPECT_EQ(chest.actionState, CContactObject::kActionIdle);
    EXPECT_EQ(Level().Logged("action done"), Strings{"action done cobj_anim"});
    EXPECT_EQ(Value(u"endanim"), 0);
    // Two frames at six a second, then the uses for its end, once.
    Frames(1610, 2600, 10);
    // The frames run on well past the animation's end, and endanim adds 1 for each run, so 1 shows
    // that the end was handled once.
    EXPECT_EQ(Value(u"endanim"), 1);
    EXPECT_EQ(Level().Logged("animation"), Strings{"animation cobj_anim 1"});
    // Set by the click itself, and the end of the animation leaves it alone.
    EXPECT_EQ(Value(u"opened"), 1);
}

TEST_F(UseTest, CommandsAnimateAndMoveObjects) {
    CContactObject& door = Contact(u"cobj_move");
    EAniObject* object = Level().GetAniObject(door.object);
    // The animation it already plays: nothing happens.
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandAnimation, 0, 0);
    EXPECT_EQ(door.actionState, CContactObject::kActionIdle);
    // Mode 1 plays at once; any other mode after the delay.
    Level().SendContactObjectCommand(u"cobj_move", GameScene::kCommandAnimation, 1, 1 << 24);
    // The mode is the top byte of the last argument, so 1 << 24 is mode 1 and a plain 0 is mode 0.
    // No waiting state is entered here.
    EXPECT_EQ(door.actionState, CContactObject::kActionIdle);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
    // The door now plays animation 1, so asking for 0 is a real change and is not passed over as
    // before.
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandAnimation, 0, 0);
    EXPECT_EQ(door.actionState, CContactObject::kActionDelayedAnimation);
    Frame(1000);
    // The 600 ms run from 1000, so 1601 is just past them.
    Frame(1601);
    EXPECT_EQ(object->GetCurrentAnimation(), 0);

    // Command 5: x in the low half, y in the high half.
    const PointF from = object->GetPosition();
    // 100 * 65536 + 50 packs y 100 and x 50; the last argument is the duration, 400 ms.
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandMove, 100 * 65536 + 50, 400);
    EXPECT_EQ(door.actionState, CContactObject::kActionMove);
    // The first frame only starts the clock. At 2200, 200 of the 400 ms have gone, so the object
    // is halfway between its old place and the target.
    Frame(2000);
    Frame(2200);
    EXPECT_FLOAT_EQ(object->GetPosition().x, from.x + (50.0f - from.x) / 2.0f);
    EXPECT_FLOAT_EQ(object->GetPosition().y, from.y + (100.0f - from.y) / 2.0f);
    // Past the end at 2400 the object stands exactly on the target and is not carried beyond it,
    // hence the exact comparison.
    Frame(2401);
    EXPECT_EQ(object->GetPosition().x, 50.0f);
    EXPECT_EQ(object->GetPosition().y, 100.0f);
    EXPECT_EQ(door.actionState, CContactObject::kActionIdle);

    // Commands 2 and 4, and unknown ids and commands.
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandVisible, 0, 0);
    EXPECT_FALSE(object->IsVisible());
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandVisible, 1, 0);
    EXPECT_TRUE(object->IsVisible());
    EXPECT_FALSE(Level().ExecuteContactObjectCommand(u"nothing", GameScene::kCommandMove, 0, 0));
    EXPECT_FALSE(Level().ExecuteContactObjectCommand(nullptr, GameScene::kCommandMove, 0, 0));
    // An unknown command leaves the object idle.
    Level().ExecuteContactObjectCommand(u"cobj_move", 99, 0, 0);
    EXPECT_EQ(door.actionState, CContactObject::kActionIdle);
}

TEST_F(UseTest, ActionsWithoutADurationEndAtOnce) {
    CContactObject& door = Contact(u"cobj_move");
    EAniObject* object = Level().GetAniObject(door.object);
    // With a duration of 0 a single frame brings the object to its target and ends the action.
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandMove, 100 * 65536 + 50, 0);
    Frame(1000);
    EXPECT_EQ(object->GetPosition().x, 50.0f);
    EXPECT_EQ(object->GetPosition().y, 100.0f);
    EXPECT_EQ(door.actionState, CContactObject::kActionIdle);

    // The delay belongs to the object and can be changed. Even at 0 the command goes through the
    // waiting state first, and the animation starts in the frames that follow.
    door.animationDelay = 0;
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandAnimation, 1, 0);
    ASSERT_EQ(door.actionState, CContactObject::kActionDelayedAnimation);
    Frame(2000);
    // The same time again: no time needs to pass when the delay is 0.
    Frame(2000);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
    EXPECT_EQ(door.actionState, CContactObject::kActionIdle);
    // One line for the move and one for the animation.
    EXPECT_EQ(Level().Logged("action done"), (Strings{"action done cobj_move", "action done cobj_move"}));
}

// Command 5's target: x is the low half as it stands, y the high half with its sign, so a move
// may end above the screen.
TEST_F(UseTest, TheMoveCommandsTargetKeepsTheSignOfItsY) {
    // -1 * 65536 + 700 has 0xFFFF in its high half, read as -1, and 700 in its low half. The last
    // two rows reach the ends of both halves: y goes from -32768 to 32767, and a low half of 65535
    // stays 65535 instead of turning into -1.
    const struct {
        int packed;
        PointF target;
    } rows[] = {
        {100 * 65536 + 50, {50.0f, 100.0f}},           {-100 * 65536 + 50, {50.0f, -100.0f}},
        {-1 * 65536 + 700, {700.0f, -1.0f}},           {-32768 * 65536 + 3, {3.0f, -32768.0f}},
        {32767 * 65536 + 65535, {65535.0f, 32767.0f}},
    };
    CContactObject& door = Contact(u"cobj_move");
    EAniObject* object = Level().GetAniObject(door.object);
    std::uint32_t now = 1000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.packed);
        Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandMove, row.packed, 0);
        // Time moves on 100 ms per row, and the duration of 0 lets one frame finish each move.
        Frame(now += 100);
        EXPECT_EQ(object->GetPosition().x, row.target.x);
        EXPECT_EQ(object->GetPosition().y, row.target.y);
    }
}

TEST_F(UseTest, TheFocusCommandPlaysOnTheFocusImageOnly) {
    CContactObject& glow = Contact(u"cobj_glow");
    EAniObject* focus = Level().GetAniObject(glow.focusObject);
    // The focus image is an animation object of its own, apart from the object's picture, so the
    // two can show different animations.
    ASSERT_NE(focus, nullptr);
    EAniObject* object = Level().GetAniObject(glow.object);
    EXPECT_EQ(focus->GetCurrentAnimation(), 0);
    // False is returned although the animation does change, so the result is no sign of failure.
    EXPECT_FALSE(Level().SendContactObjectCommand(u"cobj_glow", GameScene::kCommandFocusAnimation, 1, 0));
    EXPECT_EQ(focus->GetCurrentAnimation(), 1);
    EXPECT_EQ(focus->GetLoopCount(), -1);
    // The object's own picture keeps its animation, and no action begins.
    EXPECT_EQ(object->GetCurrentAnimation(), 0);
    EXPECT_EQ(glow.actionState, CContactObject::kActionIdle);
    // An object without a focus image: nothing, and nothing to say.
    const Strings warnings =
        Warnings([&] { Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandFocusAnimation, 1, 0); });
    EXPECT_EQ(warnings, Strings{});
    // Without a focus image the command does not fall back on the object's own picture.
    EXPECT_EQ(Level().GetAniObject(Contact(u"cobj_move").object)->GetCurrentAnimation(), 0);
}

// The item in the hand goes to the point where the object takes it; the chain it starts runs on.
TEST_F(UseTest, TheHeldItemCommandUsesTheHandAtTheObjectsUsePoint) {
    // Both items are taken first, so that the rows can put them into the hand.
    Level().TakeItemInstantly(u"kit_a");
    Level().TakeItemInstantly(u"kit_b");
    // The three numbers are totals after the row. The rows share the level's events, so their
    // order matters: unlocked and chain stay at 1 and 100 after the first row because the later
    // ones do not touch them.
    struct Row {
        const char* what;
        const char16_t* held; // null: the empty hand
        Strings log;
        int unlocked;
        int knocked;
        int chain;
    };
    const Row rows[] = {
        {"the item it takes",
         u"kit_a",
         {"used cobj_lock click with kit_a", "item used cobj_lock click with kit_a", "used cobj_chain_c with none",
          "item used cobj_chain_c with none"},
         1,
         0,
         100},
        {"the empty hand",
         nullptr,
         {"used cobj_lock click with none", "item used cobj_lock click with none"},
         1,
         1,
         100},
        // No use takes it, so there is no point to use it at.
        {"an item it has no use for", u"kit_b", {}, 1, 1, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The row's item replaces whatever the row before left in the hand.
        Level().SetHeldItem(row.held ? ItemOf(row.held) : nullptr, false, false);
        ASSERT_EQ(Level().GetHeldItem(), row.held ? ItemOf(row.held) : nullptr);
        Level().log.clear();
        // False even in the rows where the use is applied; the log and the events are what show
        // the outcome.
        EXPECT_FALSE(Level().ExecuteContactObjectCommand(u"cobj_lock", GameScene::kCommandUseHeldItem, 0, 0));
        // In the last row the log is empty: there is not even a "not matched" line, as a click on
        // the object would give.
        EXPECT_EQ(Level().log, row.log);
        EXPECT_EQ(Value(u"unlocked"), row.unlocked);
        EXPECT_EQ(Value(u"knocked"), row.knocked);
        // The 100 comes from cobj_chain_c, which the kit_a use loads and the empty hand's does
        // not.
        EXPECT_EQ(Value(u"chain"), row.chain);
        EXPECT_EQ(Level().GetUsedItemId(), u"none");
    }
}

TEST_F(UseTest, RegionAndPointCommandsTakeTypedValues) {
    CContactObject& door = Contact(u"cobj_move");
    const LevelRect rect{10, 20, 30, 40};
    // The rectangle goes through the form of the command that takes a pointer. It replaces the
    // regions of the use at the given index, so the square from the XML is gone.
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandUseRegion, 0, &rect);
    EXPECT_EQ(door.uses.at(0).regions, std::vector<LevelRect>{rect});
    // An index past the uses, or no rectangle, changes nothing.
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandUseRegion, 1, &rect);
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandUseRegion, 0, nullptr);
    // An index of 1 does not add a second use.
    EXPECT_EQ(door.uses.size(), 1u);
    EXPECT_EQ(door.uses.at(0).regions, std::vector<LevelRect>{rect});

    CContactObject& chest = Contact(u"cobj_anim");
    // cobj_anim has no focus image, so it borrows the door's picture to have something to move.
    chest.focusObject = Level().GetContactObjectAniId(u"cobj_move", nullptr);
    const PointF point{321.0f, 123.0f};
    Level().SendContactObjectCommand(u"cobj_anim", GameScene::kCommandFocusPosition, &point);
    EXPECT_EQ(Level().GetAniObject(chest.focusObject)->GetPosition().x, 321.0f);
    // Through an int neither can be carried.
    const Strings warnings = Warnings([&] {
        // An int reaches these two commands in a form they cannot use. Each gives one warning and
        // changes nothing.
        Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandUseRegion, 0, 12345);
        Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandFocusPosition, 12345, 0);
    });
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(door.uses.at(0).regions, std::vector<LevelRect>{rect});
}

TEST_F(UseTest, AReleasedHoldIntoADelayedAnimationPlaysIt600MsLater) {
    // While this is false the recording level does not let holds go, so the test chooses the frame
    // in which one ends.
    Level().releaseHolds = false;
    Click(750, 150, u"none");
    CContactObject& chest = Contact(u"cobj_hold");
    CScreenItem* linked = ItemOf(u"kit_linked");
    EXPECT_EQ(chest.actionState, CContactObject::kActionHold);
    // What follows the hold is settled at the click already.
    EXPECT_EQ(chest.nextState, CContactObject::kActionDelayedAnimation);
    // The linked item counts as collected from the click on, yet stays invisible, with alpha 0,
    // until the hold is released.
    EXPECT_EQ(linked->state, CScreenItem::kStateCollected);
    // A whole second of frames shows that time alone does not end a hold.
    Frames(1000, 2000, 100);
    EXPECT_EQ(chest.actionState, CContactObject::kActionHold);
    EXPECT_EQ(Level().GetAniObject(linked->object)->GetAlpha(), 0);
    Level().releaseHolds = true;
    // One frame releases the hold, shows the item and begins the wait, all at 2100.
    Frame(2100);
    EXPECT_EQ(Level().GetAniObject(linked->object)->GetAlpha(), 255);
    EXPECT_EQ(chest.actionState, CContactObject::kActionDelayedAnimation);
    // The delay counts from the next frame, not from the release: 2110 + 600 = 2710, so 2709 is
    // still too early.
    Frame(2110);
    Frame(2709);
    EXPECT_EQ(Level().GetAniObject(chest.object)->GetCurrentAnimation(), 0);
    Frame(2710);
    EXPECT_EQ(Level().GetAniObject(chest.object)->GetCurrentAnimation(), 1);
    // Logged once, for the whole action; passing from the hold to the delayed animation adds no
    // line.
    EXPECT_EQ(Level().Logged("action done"), Strings{"action done cobj_hold"});
}

TEST_F(UseTest, AHoldEndsWithItsDialogueOrWithTheItemsItShows) {
    Level().releaseHolds = false;
    // Two holds wait side by side, cobj_hold_talk here and cobj_hold_take from the next click, and
    // one frame releases both.
    Click(150, 350, u"none");
    Click(350, 350, u"none");
    // The dialogue waits in the object's target and is not said at the click.
    EXPECT_EQ(Contact(u"cobj_hold_talk").target.dialogId, u"pending_line");
    EXPECT_EQ(Level().Logged("dialog"), Strings{});
    Level().releaseHolds = true;
    Frame(1000);
    // The dialogue is said; its item is left where it is.
    EXPECT_EQ(Level().Logged("dialog"), Strings{"dialog pending_line"});
    EXPECT_EQ(ItemOf(u"kit_linked")->state, CScreenItem::kStateCollected);
    EXPECT_EQ(Level().FindTakenEntry(ItemOf(u"kit_linked")), nullptr);
    // Without one, the items shown are taken from outside.
    EXPECT_NE(Level().FindTakenEntry(ItemOf(u"kit_linked2")), nullptr);
    // The hold that ends in a dialogue logs no "action done"; the one that ends in a take does.
    EXPECT_EQ(Level().Logged("action done"), Strings{"action done cobj_hold_take"});
}

TEST_F(UseTest, AnActionHidesTheCursorAndItsEndShowsItAgain) {
    // A use without an action leaves it as it is.
    Level().SetCursorVisible(false);
    // Tried with the cursor hidden and then shown, since a use that forced either state would pass
    // one of the two checks.
    Click(450, 150, u"none");
    EXPECT_FALSE(Level().IsCursorVisible());
    Level().SetCursorVisible(true);
    Click(450, 150, u"none");
    EXPECT_TRUE(Level().IsCursorVisible());

    // A delayed animation's end leaves it hidden when the level says so.
    Level().restoreCursor = false;
    // Hidden beforehand, so that a cursor shown by the animation's start would be noticed.
    Level().SetCursorVisible(false);
    Level().ExecuteContactObjectCommand(u"cobj_move", GameScene::kCommandAnimation, 1, 0);
    Frame(1000);
    Frame(1601);
    // The animation did start, so the cursor is not hidden merely because the action is still
    // waiting.
    EXPECT_EQ(Level().GetAniObject(Contact(u"cobj_move").object)->GetCurrentAnimation(), 1);
    EXPECT_FALSE(Level().IsCursorVisible());

    // A hold with nothing after it shows the cursor at its end, whatever the level says.
    Level().SetCursorVisible(true);
    Level().releaseHolds = false;
    // The click on the hold hides the cursor at once.
    Click(350, 350, u"none");
    EXPECT_FALSE(Level().IsCursorVisible());
    Level().releaseHolds = true;
    Frame(2000);
    EXPECT_TRUE(Level().IsCursorVisible());

    // A hold into a delayed animation: hidden until the animation plays, as the level agrees.
    Level().restoreCursor = true;
    Level().releaseHolds = false;
    Click(750, 150, u"none");
    EXPECT_FALSE(Level().IsCursorVisible());
    Level().releaseHolds = true;
    // Released at 3000, with the delay counted from 3010: the cursor must stay hidden at 3609 and
    // return at 3610, together with the animation.
    Frame(3000);
    Frame(3010);
    Frame(3609);
    EXPECT_FALSE(Level().IsCursorVisible());
    Frame(3610);
    EXPECT_TRUE(Level().IsCursorVisible());
}

TEST_F(UseTest, ScreenAnimationsPlayByCommand) {
    const CGameAnimationObject* bird = Level().FindAnimationObject(u"anim_bird", nullptr);
    ASSERT_NE(bird, nullptr);
    const EAniObject* object = Level().GetAniObject(bird->object);
    struct Row {
        int a;
        int loops;
        bool hold;
    };
    // The rows fit two signed halves. The low one is the loop count, with 0 giving -1, and a high
    // one other than 0 holds the last frame: 0x10003 is 3 loops and hold, 0x20000 is -1 and hold.
    // In -1 both halves are -1, so it gives -1 and hold.
    const Row rows[] = {{2, 2, false}, {0, -1, false}, {-1, -1, true}, {0x10003, 3, true}, {0x20000, -1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.a);
        EXPECT_TRUE(Level().PlayAnimationObject(u"anim_bird", nullptr, 0, row.a));
        EXPECT_EQ(object->GetLoopCount(), row.loops);
        EXPECT_EQ(object->GetHoldLastFrame(), row.hold);
    }
    int something = 0;
    // A second argument that is not null is refused here, even with a known id.
    EXPECT_FALSE(Level().PlayAnimationObject(u"anim_bird", &something, 0, 0));
    EXPECT_FALSE(Level().PlayAnimationObject(u"nothing", nullptr, 0, 0));
    EXPECT_FALSE(Level().PlayAnimationObject(nullptr, nullptr, 0, 0));
    // Queries 0 and 1 have answers for the bird. Query 2, an unknown id and a null id all give -1.
    EXPECT_EQ(Level().GetAnimationObjectState(u"anim_bird", 0), 0);
    EXPECT_EQ(Level().GetAnimationObjectState(u"anim_bird", 1), 1);
    EXPECT_EQ(Level().GetAnimationObjectState(u"anim_bird", 2), -1);
    EXPECT_EQ(Level().GetAnimationObjectState(u"nothing", 0), -1);
    EXPECT_EQ(Level().GetAnimationObjectState(nullptr, 0), -1);
}

TEST_F(UseTest, ATakenItemLoadsItsContactObjectsAndItsInstructionsFollowASecondLater) {
    Level().TakeItemInstantly(u"kit_upload");
    // The upload list runs within the take itself, while the instructions have not begun.
    EXPECT_EQ(Value(u"loaded"), 1);
    EXPECT_EQ(Value(u"told"), 0);
    EXPECT_EQ(Level().GetTakeInstructionItem(), ItemOf(u"kit_upload"));
    // The wait starts at the first update. At 2000 exactly 1000 ms have passed, which is not yet
    // enough; 2001 is.
    Level().UpdateTakeInstructionWait(1000);
    Level().UpdateTakeInstructionWait(2000);
    EXPECT_EQ(Value(u"told"), 0);
    Level().UpdateTakeInstructionWait(2001);
    EXPECT_EQ(Value(u"told"), 1);
    EXPECT_EQ(Level().GetTakeInstructionItem(), nullptr);
    // Later updates do not run the instructions again.
    Level().UpdateTakeInstructionWait(5000);
    EXPECT_EQ(Value(u"told"), 1);
    EXPECT_EQ(Value(u"loaded"), 1);

    // Another take does not wait for the first one's instructions.
    Level().TakeItemById(u"kit_upload", false);
    // This starts a new wait, but the next take comes before it can end. That take runs the
    // waiting instructions at once, which brings told to 2 with no further update.
    Level().UpdateTakeInstructionWait(6000);
    Level().TakeItemById(u"kit_a", false);
    EXPECT_EQ(Value(u"told"), 2);
    // kit_a becomes the waiting item although it carries no instructions.
    EXPECT_EQ(Level().GetTakeInstructionItem(), ItemOf(u"kit_a"));
}

TEST_F(UseTest, ExplainingWhyAnItemHasNoUseYet) {
    // With gate at 1 the kit_a use of cobj_q fails its terms. Other kit_a uses, such as the one on
    // cobj_lock, have no terms, so one blocked use is enough for the explanation.
    Level().GetEventStore().SetEventValue(u"gate", 1);
    EXPECT_TRUE(Level().ExplainNoHint(ItemOf(u"kit_a")));
    EXPECT_EQ(Level().Logged("dialog"), Strings{"dialog id_dlg_cannot_use_now"});
    Level().CancelDialog();
    Level().GetEventStore().SetEventValue(u"gate", 0);
    // With gate back at 0 the terms are met and there is nothing to explain.
    EXPECT_FALSE(Level().ExplainNoHint(ItemOf(u"kit_a")));
    // Its uses have no terms.
    EXPECT_FALSE(Level().ExplainNoHint(ItemOf(u"kit_b")));
    EXPECT_FALSE(Level().ExplainNoHint(nullptr));
}

TEST_F(UseTest, CombiningByTheFirstRecipeOfBothItems) {
    struct Row {
        const char16_t* a;
        const char16_t* b;
        // Put into the event before combining; at 1 it spares kit_c in the second recipe.
        int keep;
        const char16_t* result; // null: no recipe
        int built;
        // In the order of the row and not of the recipe, so swapping the two items swaps these
        // values. False means the item was used up.
        std::vector<bool> enabledAfter; // of a, b
    };
    // Two of the three ingredients of kit_def are enough, whichever pair is tried here. That
    // recipe has no events, so built stays 0. kit_b and kit_c each have a recipe but share none,
    // so they give nothing.
    const Row rows[] = {
        {u"kit_a", u"kit_b", 0, u"kit_ab", 1, {false, true}},   {u"kit_b", u"kit_a", 0, u"kit_ab", 1, {true, false}},
        {u"kit_a", u"kit_c", 0, u"kit_ac", 2, {false, false}},  {u"kit_c", u"kit_a", 1, u"kit_ac", 2, {true, false}},
        {u"kit_e", u"kit_d", 0, u"kit_def", 0, {false, false}}, {u"kit_f", u"kit_d", 0, u"kit_def", 0, {true, false}},
        {u"kit_b", u"kit_c", 0, nullptr, 0, {true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.a) + " " + Utf8FromWide(row.b));
        // Earlier rows use up items, so all six are enabled again first.
        for (const char16_t* id : {u"kit_a", u"kit_b", u"kit_c", u"kit_d", u"kit_e", u"kit_f"})
            ItemOf(id)->enabled = true;
        Level().GetEventStore().SetEventValue(u"built", 0);
        Level().GetEventStore().SetEventValue(u"keep", row.keep);
        CScreenItem* out = nullptr;
        // With false as the last argument the call only tells whether a recipe exists: the answer
        // is true, yet no item is handed out.
        EXPECT_EQ(Level().CombineItems(ItemOf(row.a), ItemOf(row.b), &out, false), row.result != nullptr);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(Level().TryCombineItems(ItemOf(row.a), ItemOf(row.b)), row.result != nullptr);
        // With true the result is built, the recipe's events are applied and the consumed items
        // are disabled.
        EXPECT_EQ(Level().CombineItems(ItemOf(row.a), ItemOf(row.b), &out, true), row.result != nullptr);
        if (!row.result)
            continue;
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->id, row.result);
        EXPECT_EQ(Value(u"built"), row.built);
        EXPECT_EQ(ItemOf(row.a)->enabled, row.enabledAfter[0]);
        EXPECT_EQ(ItemOf(row.b)->enabled, row.enabledAfter[1]);
    }
    // A null item gives false, and a null place for the result is accepted along with it.
    EXPECT_FALSE(Level().CombineItems(nullptr, ItemOf(u"kit_a"), nullptr, true));
}

TEST_F(UseTest, IngredientsAndWhatRemainsToBuild) {
    EXPECT_TRUE(Level().IsRecipeIngredient(u"kit_a"));
    EXPECT_TRUE(Level().IsRecipeIngredient(u"kit_f"));
    // The product of a recipe is not an ingredient.
    EXPECT_FALSE(Level().IsRecipeIngredient(u"kit_ab"));
    // Values the call cannot mistake for an answer, so outputs left untouched would show.
    int mode = -1;
    int count = -1;
    EXPECT_TRUE(Level().GetIngredientInfo(u"kit_f", &mode, &count));
    EXPECT_EQ(mode, RecipeIngredient::kKept);
    // The count goes with the recipe: 4 for the one with three ingredients, 3 for kit_a's first
    // one with two.
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(Level().GetIngredientInfo(u"kit_a", &mode, &count));
    EXPECT_EQ(count, 3);
    CScreenItem* out = nullptr;
    // Builds kit_ab, which takes the first recipe out of what remains.
    Level().CombineItems(ItemOf(u"kit_a"), ItemOf(u"kit_b"), &out, true);
    // The first recipe is built: the second one answers for kit_a.
    EXPECT_TRUE(Level().GetIngredientInfo(u"kit_a", &mode, nullptr));
    EXPECT_EQ(mode, RecipeIngredient::kConsumed);
    // kit_b is in the first recipe only, so nothing is left for it. Both outputs may be null.
    EXPECT_FALSE(Level().GetIngredientInfo(u"kit_b", nullptr, nullptr));
    // A built recipe still combines; with no group row nothing completes after a dialogue.
    EXPECT_TRUE(Level().CombineItems(ItemOf(u"kit_a"), ItemOf(u"kit_b"), &out, false));
    EXPECT_FALSE(Level().TryCompleteRecipe(nullptr, nullptr));
}

} // namespace
} // namespace scenetest
