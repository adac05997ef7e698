// Screens and sub-screens: the "screen" element, the two orders of contact objects, entering
// sub-screens, and the searches over a screen tree.
#include "game/scene/GameScreen.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/SceneMath.h"
#include "tests/game/scene/LevelModelTestEnv.h"

namespace leveltest {
namespace {

using GameScreenReadTest = LevelReadTest;

// Maps an order back to contact object ids, so expectations read as names instead of indices. Each
// ticket's index points into the screen's contactObjects. at() is used so that a bad index throws;
// a negative one becomes a huge size_t and throws too, instead of reading past the vector.
std::vector<std::u16string> Ids(const CGameScreen& screen, const std::vector<ContactTicket>& order) {
    std::vector<std::u16string> ids;
    for (const ContactTicket& entry : order)
        ids.push_back(screen.contactObjects.at(static_cast<std::size_t>(entry.index))->id);
    return ids;
}

// Builds one contact_object element. A ticket of -1 leaves its attribute out altogether, so -1 in
// the tables below means "no ticket given" and an explicit -1 in the XML cannot be tested through
// this helper.
std::string Contact(const char* id, int contactTicket, int renderTicket) {
    std::string xml = std::string("<contact_object id=\"") + id + "\"";
    if (contactTicket != -1)
        xml += " contact_ticket=\"" + std::to_string(contactTicket) + "\"";
    if (renderTicket != -1)
        xml += " render_ticket=\"" + std::to_string(renderTicket) + "\"";
    return xml + "/>";
}

// Each row loads one small screen and compares both orders built by Read. The two orders are
// independent: a render ticket does not move an object in the contact order, nor the reverse. In
// the first row only render tickets are given, so rendering goes P, R, Q by falling ticket, with
// the equal 2s in file order, while contact order stays P, Q, R.
TEST_F(GameScreenReadTest, TicketsGiveTheRenderAndContactOrders) {
    struct Case {
        const char* what;
        std::string contacts;
        const char* screenAttributes;
        std::vector<std::u16string> render;
        std::vector<std::u16string> contact;
    };
    // The inverse flag turns round only the unticketed objects. In the last row the tickets still
    // give contact order R (1), P (2) and render order R (5), P (1), but the unticketed Q and S
    // swap places in both: S, Q at the end of the contact order, and Q, S at the start of the
    // render order.
    const std::vector<Case> cases = {
        // Q is drawn last (on top), and P is hit first.
        {"render tickets 2, 1, 2",
         Contact("P", -1, 2) + Contact("Q", -1, 1) + Contact("R", -1, 2),
         "",
         {u"P", u"R", u"Q"},
         {u"P", u"Q", u"R"}},
        {"unticketed",
         Contact("P", -1, -1) + Contact("Q", -1, -1) + Contact("R", -1, -1),
         "",
         {u"R", u"Q", u"P"},
         {u"P", u"Q", u"R"}},
        {"unticketed, inverse queue",
         Contact("P", -1, -1) + Contact("Q", -1, -1) + Contact("R", -1, -1),
         "inverse_contact_queue=\"true\"",
         {u"P", u"Q", u"R"},
         {u"R", u"Q", u"P"}},
        // Contact order: ticketed by rising ticket (equal ones in file order), then the rest.
        {"contact tickets 3, -1, 1, 3",
         Contact("P", 3, -1) + Contact("Q", -1, -1) + Contact("R", 1, -1) + Contact("S", 3, -1),
         "",
         {u"S", u"R", u"Q", u"P"},
         {u"R", u"P", u"S", u"Q"}},
        // Render order: the unticketed in reverse file order, then the ticketed by falling ticket.
        {"mixed render tickets",
         Contact("P", -1, 1) + Contact("Q", -1, -1) + Contact("R", -1, 5) + Contact("S", -1, -1),
         "",
         {u"S", u"Q", u"R", u"P"},
         {u"P", u"Q", u"R", u"S"}},
        {"mixed, inverse queue",
         Contact("P", 2, 1) + Contact("Q", -1, -1) + Contact("R", 1, 5) + Contact("S", -1, -1),
         "inverse_contact_queue=\"true\"",
         {u"Q", u"S", u"R", u"P"},
         {u"R", u"P", u"S", u"Q"}},
    };
    // Read is checked with ASSERT_TRUE because a screen that failed to load would have no
    // meaningful orders to compare. That assertion leaves the whole test, so the rows after a
    // failed load are not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGameScreen screen;
        ASSERT_TRUE(screen.Read(Parse(std::string("<screen filename=\"b.xml\" id=\"s\" ") + c.screenAttributes +
                                      "><contact_objects>" + c.contacts + "</contact_objects></screen>"),
                                &m_owner));
        EXPECT_EQ(Ids(screen, screen.renderOrder), c.render);
        EXPECT_EQ(Ids(screen, screen.contactOrder), c.contact);
    }
}

// B alone has tickets, so after loading the top screen has render order C, A, B and contact order
// B, A, C. Reversing must move A and C around B without shifting B itself, which is why a ticketed
// object sits between them in the file.
TEST_F(GameScreenReadTest, ReversingTheUnticketedStretchReachesSubScreensWhenAsked) {
    CGameScreen screen;
    ASSERT_TRUE(screen.Read(Parse("<screen filename=\"b\" id=\"top\"><contact_objects>" + Contact("A", -1, -1) +
                                  Contact("B", 1, 1) + Contact("C", -1, -1) +
                                  "</contact_objects><subscreens><subscreen><screen filename=\"b\" id=\"below\">"
                                  "<contact_objects>" +
                                  Contact("X", -1, -1) + Contact("Y", -1, -1) +
                                  "</contact_objects></screen></subscreen></subscreens></screen>"),
                            &m_owner));
    CGameScreen& below = *screen.subScreens.at(0)->GetScreen();
    // With false only the top screen changes. The sub-screen keeps the contact order it was loaded
    // with, X, Y.
    screen.ReverseUnticketedOrder(false);
    EXPECT_EQ(Ids(screen, screen.renderOrder), (std::vector<std::u16string>{u"A", u"C", u"B"}));
    EXPECT_EQ(Ids(screen, screen.contactOrder), (std::vector<std::u16string>{u"B", u"C", u"A"}));
    EXPECT_EQ(Ids(below, below.contactOrder), (std::vector<std::u16string>{u"X", u"Y"}));
    // The top screen is reversed a second time and so returns to its loaded order, while the
    // sub-screen is reversed for the first time. Its contact order goes from X, Y to Y, X and its
    // render order from Y, X to X, Y. The calls build on each other, so their order matters here.
    screen.ReverseUnticketedOrder(true);
    EXPECT_EQ(Ids(screen, screen.contactOrder), (std::vector<std::u16string>{u"B", u"A", u"C"}));
    EXPECT_EQ(Ids(below, below.contactOrder), (std::vector<std::u16string>{u"Y", u"X"}));
    EXPECT_EQ(Ids(below, below.renderOrder), (std::vector<std::u16string>{u"X", u"Y"}));
}

// Reads one screen that uses many attributes and child elements at once, then checks the value
// stored for each, along with the defaults of what was left out. The second fade direction has
// leading blanks, wide spacing and a hexadecimal number on purpose.
TEST_F(GameScreenReadTest, ScreenAttributesAndChildren) {
    // The table must be loaded before Read, because the text element's id is looked up and split
    // into lines while the screen is being read.
    LoadTexts({{"id_caption", "line one\nline two"}});
    CGameScreen screen;
    ASSERT_TRUE(screen.Read(Parse(R"(<screen filename="levels/back.xml" id="id_room" change_screen_fade_dir="3"
            inverse_contact_queue="false" change_screen_fade_dir1="id_yard 1" change_screen_fade_dir2="  id_cellar	0x0A"
            mode_fade_screen_out_now="false" parent_collect_screen="id_parent">
          <hint_enter_pos x="100"/>
          <additional_params visible_toolbar="false"/>
          <dialog id="entry"/>
          <environment>
            <animation_object filename="a.xml" id="anim_a" animation_mode="timer" draw_mode="front" min_time_interval="100" max_time_interval="200"/>
            <animation_object filename="b.xml" id="anim_b" animation_mode="cycle" draw_mode="back" min_time_interval="-1" max_time_interval="-1"/>
          </environment>
          <items_list><item filename="i.xml" id="i1" mode="object" state="active"/><item filename="i.xml" id="i2" mode="item" state="active"/></items_list>
          <texts><text font="f.xml" x="1" y="2" offset_x="3" offset_y="4" angle="90" color="80FF0000" text="id_caption"/></texts>
        </screen>)"),
                            &m_owner));
    EXPECT_EQ(screen.owner, &m_owner);
    EXPECT_EQ(screen.fileName, u"levels/back.xml");
    EXPECT_EQ(screen.id, u"id_room");
    EXPECT_EQ(screen.defaultFadeDirection, 3);
    EXPECT_FALSE(screen.inverseContactQueue);
    ASSERT_EQ(screen.fadeDirections.size(), 2u);
    EXPECT_EQ(screen.fadeDirections[1].screenId, u"id_cellar");
    // The number accepts a 0x prefix, so 0x0A is stored as 10.
    EXPECT_EQ(screen.fadeDirections[1].direction, 10);
    const std::u16string yard = u"id_yard";
    const std::u16string elsewhere = u"id_else";
    // A listed screen id gives its own direction. An id that is not listed, or a null pointer,
    // falls back to defaultFadeDirection, which is 3 here from change_screen_fade_dir.
    EXPECT_EQ(screen.GetFadeDirection(&yard), 1);
    EXPECT_EQ(screen.GetFadeDirection(&elsewhere), 3);
    EXPECT_EQ(screen.GetFadeDirection(nullptr), 3);
    EXPECT_FALSE(screen.fadeOutNow);
    EXPECT_EQ(screen.parentCollectScreen, u"id_parent");
    EXPECT_FLOAT_EQ(screen.hint.enterPosition.x, 100.0f);
    // Only x was given in hint_enter_pos, so y keeps its default; a missing coordinate does not
    // discard the one that is there.
    EXPECT_FLOAT_EQ(screen.hint.enterPosition.y, 26.0f);
    EXPECT_FALSE(screen.hint.toolbarVisible);
    EXPECT_EQ(screen.dialogId, u"entry");
    // The entry dialog is only named by loading, not begun: the started flag is clear and the
    // timer holds -1.
    EXPECT_FALSE(screen.dialogStarted);
    EXPECT_EQ(screen.dialogTimer, -1);
    ASSERT_EQ(screen.animations.size(), 2u);
    EXPECT_EQ(screen.animations[0].mode, CGameAnimationObject::kModeTimer);
    EXPECT_EQ(screen.animations[0].drawMode, CGameAnimationObject::kDrawFront);
    EXPECT_EQ(screen.animations[0].minInterval, 100);
    EXPECT_EQ(screen.animations[0].maxInterval, 200);
    EXPECT_EQ(screen.animations[1].id, u"anim_b");
    EXPECT_EQ(screen.animations[1].mode, CGameAnimationObject::kModeCycle);
    ASSERT_EQ(screen.items.size(), 2u);
    EXPECT_EQ(screen.items[1]->kind, CScreenItem::kKindItem);
    ASSERT_EQ(screen.texts.size(), 1u);
    const ScreenText& text = *screen.texts[0];
    EXPECT_EQ(text.fontFile, u"f.xml");
    EXPECT_FLOAT_EQ(text.offsetY, 4.0f);
    // The attribute is in degrees and the field in radians, so 90 becomes half of pi.
    EXPECT_FLOAT_EQ(text.angle, engine::kPi / 2.0f);
    EXPECT_EQ(text.color, 0x80FF0000u);
    // The caption's text holds a newline, and each part becomes a separate entry in lines, without
    // the newline itself.
    EXPECT_EQ(text.lines, (std::vector<std::u16string>{u"line one", u"line two"}));
    // Both back pointers stay null for a screen read on its own. parentScreen is filled in for
    // screens read below another one, and holdingSubScreen once a link points at the screen.
    EXPECT_EQ(screen.holdingSubScreen, nullptr);
    EXPECT_EQ(screen.parentScreen, nullptr);

    // Read needs both an element and an owner and returns false if either is null.
    CGameScreen bare;
    EXPECT_FALSE(bare.Read(nullptr, &m_owner));
    EXPECT_FALSE(bare.Read(Parse("<screen/>"), nullptr));
}

// Both intervals are held within one day of milliseconds, 24 * 60 * 60 * 1000 = 86400000, on
// either side of zero. Each attribute that has to be pulled in gives its own warning, so the row
// with both ends of int gives two.
TEST_F(GameScreenReadTest, AnimationIntervalsBeyondADayAreBoundedWithAWarning) {
    constexpr int kDay = 86400000;
    const struct {
        int min;
        int max;
        int expectedMin;
        int expectedMax;
        std::size_t warnings;
    } cases[] = {
        {-1, -1, -1, -1, 0},
        {kDay, -kDay, kDay, -kDay, 0},
        {kDay + 1, 0, kDay, 0, 1},
        {0, -kDay - 1, 0, -kDay, 1},
        {-2147483647 - 1, 2147483647, -kDay, kDay, 2},
    };
    // Exactly one day in either direction passes unchanged; one more is the first value to be cut.
    // The minimum and maximum are bounded separately and not compared, so the second row keeps a
    // minimum above its maximum without a warning.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " " + std::to_string(c.max));
        CGameScreen screen;
        const std::vector<std::string> warnings = Warnings([&] {
            screen.Read(Parse("<screen filename=\"b\" id=\"s\"><environment><animation_object filename=\"f.xml\" "
                              "id=\"anim_a\" animation_mode=\"timer\" draw_mode=\"back\" min_time_interval=\"" +
                              std::to_string(c.min) + "\" max_time_interval=\"" + std::to_string(c.max) +
                              "\"/></environment></screen>"),
                        &m_owner);
        });
        // The animation object is kept even when its intervals were out of range.
        ASSERT_EQ(screen.animations.size(), 1u);
        EXPECT_EQ(screen.animations[0].minInterval, c.expectedMin);
        EXPECT_EQ(screen.animations[0].maxInterval, c.expectedMax);
        EXPECT_EQ(warnings.size(), c.warnings);
    }
}

// Covers the two attribute formats that are scanned from free text: a screen id followed by a
// number, and a hexadecimal colour. For both, text after a readable value is ignored without a
// warning.
TEST_F(GameScreenReadTest, ScansOfContentTextAreBounded) {
    struct Case {
        const char* value;
        bool stored;
        const char* id;
        int direction;
    };
    const std::string longId(5000, 'x');
    // An entry is stored only if both the id and a number can be read; otherwise it is dropped
    // with one warning. "id_a 2junk" stops at the j and stores 2, while "id_a x" has no number at
    // all and is dropped. A number too large for int is stored at the limit and gives no warning.
    const std::vector<Case> cases = {
        {"id_a 2", true, "id_a", 2},
        {"id_a -7", true, "id_a", -7},
        {"id_a 010", true, "id_a", 8}, // %i reads a leading 0 as octal
        {"id_a 2junk", true, "id_a", 2},
        {"id_a", false, "", 0},
        {"id_a x", false, "", 0},
        {"", false, "", 0},
        {"id_a 99999999999", true, "id_a", 2147483647}, // held at int's end; the arrow checks the range
        {"id_a -2147483648", true, "id_a", -2147483648},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CGameScreen screen;
        std::vector<std::string> warnings = Warnings([&] {
            screen.Read(
                Parse(std::string("<screen filename=\"b\" id=\"s\" change_screen_fade_dir1=\"") + c.value + "\"/>"),
                &m_owner);
        });
        // A rejected entry leaves no placeholder behind, so the vector stays empty and the id and
        // direction columns of those rows are not looked at.
        ASSERT_EQ(screen.fadeDirections.size(), c.stored ? 1u : 0u);
        EXPECT_EQ(warnings.size(), c.stored ? 0u : 1u);
        if (c.stored) {
            EXPECT_EQ(screen.fadeDirections[0].screenId, WideFromAscii(c.id));
            EXPECT_EQ(screen.fadeDirections[0].direction, c.direction);
        }
    }
    // An id of 5000 characters is refused whole. A shortened id must not be stored, since it would
    // name a different screen.
    CGameScreen screen;
    screen.Read(Parse("<screen filename=\"b\" id=\"s\" change_screen_fade_dir1=\"" + longId + " 1\"/>"), &m_owner);
    EXPECT_TRUE(screen.fadeDirections.empty());

    struct ColourCase {
        const char* value;
        std::uint32_t color;
        std::size_t warnings;
    };
    // A colour is read as up to 32 bits of hex, with an optional 0x and leading blanks. Short
    // values are not padded, so "0xff" is 0x000000FF. "123456789" needs 36 bits and does not fit,
    // so like "red" and the empty string it becomes opaque white with one warning.
    for (const ColourCase& c : std::vector<ColourCase>{{"FF102030", 0xFF102030u, 0},
                                                       {"0xff", 0xFFu, 0},
                                                       {" 7fffffff rest", 0x7FFFFFFFu, 0},
                                                       {"123456789", 0xFFFFFFFFu, 1},
                                                       {"red", 0xFFFFFFFFu, 1},
                                                       {"", 0xFFFFFFFFu, 1}}) {
        SCOPED_TRACE(c.value);
        CGameScreen coloured;
        const auto warnings = Warnings([&] {
            coloured.Read(Parse(std::string("<screen filename=\"b\" id=\"s\"><texts><text text=\"t\" color=\"") +
                                c.value + "\"/></texts></screen>"),
                          &m_owner);
        });
        // A colour that cannot be read does not cost the text element; it is kept with the
        // fallback colour.
        ASSERT_EQ(coloured.texts.size(), 1u);
        EXPECT_EQ(coloured.texts[0]->color, c.color);
        EXPECT_EQ(warnings.size(), c.warnings);
    }
}

TEST_F(GameScreenReadTest, MissingRequiredAttributesWarnOncePerElement) {
    CGameScreen screen;
    const auto warnings = Warnings([&] {
        screen.Read(Parse("<screen>\n<environment>\n<animation_object animation_mode=\"timer\"/></environment>\n"
                          "<texts><text/></texts></screen>"),
                    &m_owner);
    });
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "warning: level.xml: <screen> (line 1) has no \"filename\", \"id\"; read as empty",
                  "warning: level.xml: <animation_object> (line 3) has no \"filename\", \"id\", \"draw_mode\", "
                  "\"min_time_interval\", \"max_time_interval\"; read as empty, cycle, back, no interval",
                  "warning: level.xml: <text> (line 4) has no \"text\", \"color\"; read as empty, opaque white"}));
    // The animation object is still created. animation_mode was given and stays timer, while the
    // missing draw mode and intervals take their defaults.
    ASSERT_EQ(screen.animations.size(), 1u);
    EXPECT_EQ(screen.animations[0].mode, CGameAnimationObject::kModeTimer);
    EXPECT_EQ(screen.animations[0].drawMode, CGameAnimationObject::kDrawBack);
    EXPECT_EQ(screen.animations[0].minInterval, -1);
    EXPECT_EQ(screen.animations[0].maxInterval, -1);
    ASSERT_EQ(screen.texts.size(), 1u);
    EXPECT_TRUE(screen.texts[0]->lines.empty());
    EXPECT_EQ(screen.texts[0]->color, 0xFFFFFFFFu);
}

// Leaving out the element is not the same as leaving out its attributes. Without hint_enter_pos a
// screen starts at x 503 and a sub-screen link at 0, 0, but an element that is present without x
// gives 504 to both. The near-equal 503 and 504 are separate cases, so do not merge them.
TEST_F(GameScreenReadTest, HintEnterPositionDefaults) {
    struct Case {
        const char* element;
        float screenX;
        float screenY;
        float subX;
        float subY;
    };
    const std::vector<Case> cases = {
        {"", 503, 26, 0, 0},
        {"<hint_enter_pos/>", 504, 26, 504, 26},
        {"<hint_enter_pos x=\"10\" y=\"20\"/>", 10, 20, 10, 20},
        {"<hint_enter_pos y=\"20\"/>", 504, 20, 504, 20},
    };
    // The same element text is placed both directly in the screen and in its subscreen link, so
    // one row checks both readers. The inner screen has no hint of its own, which keeps the two
    // results apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        CGameScreen screen;
        ASSERT_TRUE(screen.Read(Parse(std::string("<screen filename=\"b\" id=\"top\">") + c.element +
                                      "<subscreens><subscreen>" + c.element +
                                      "<screen filename=\"b\" id=\"sub\"/></subscreen></subscreens></screen>"),
                                &m_owner));
        EXPECT_FLOAT_EQ(screen.hint.enterPosition.x, c.screenX);
        EXPECT_FLOAT_EQ(screen.hint.enterPosition.y, c.screenY);
        ASSERT_EQ(screen.subScreens.size(), 1u);
        EXPECT_FLOAT_EQ(screen.subScreens[0]->hintEnterPosition.x, c.subX);
        EXPECT_FLOAT_EQ(screen.subScreens[0]->hintEnterPosition.y, c.subY);
    }
}

// Reads three links, of which the middle one has no screen inside. That one is dropped with a
// warning and the others keep their file order.
TEST_F(GameScreenReadTest, SubScreensReadTheirLinkAndOnlyStayWithAScreen) {
    LoadTexts({{"id_title_a", "The shelf"}});
    CGameScreen screen;
    std::vector<std::string> warnings = Warnings([&] {
        ASSERT_TRUE(screen.Read(Parse(R"(<screen filename="b" id="top"><subscreens>
          <subscreen>
            <additional_params focus_image="focus.xml" change_screen_effect="fade">
              <title_by_event>
                <title_element title="id_title_a"/>
                <title_element title="id_title_b" cursor="contact"><event_list><event name="e" value="1"/></event_list></title_element>
              </title_by_event>
            </additional_params>
            <regions><region left="1" top="2" width="3" height="4"/></regions>
            <event_lists><event_list><event name="a" value="1"/></event_list><event_list/></event_lists>
            <event_list><event name="ignored" value="1"/></event_list>
            <locked_events_list><event_list><event name="l" value="1"/></event_list></locked_events_list>
            <screen filename="b" id="first"/>
          </subscreen>
          <subscreen>
            <event_list><event name="direct" value="2"/></event_list>
            <event_list><event name="direct2" value="3"/></event_list>
          </subscreen>
          <subscreen>
            <event_list><event name="direct" value="2"/></event_list>
            <screen filename="b" id="second"/>
          </subscreen>
        </subscreens></screen>)"),
                                &m_owner));
    });
    // The warning gives the line of the subscreen element within the raw string, so adding or
    // removing a line above it changes the expected 15.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"warning: level.xml: <subscreen> (line 15) has no \"screen\"; left out"}));
    ASSERT_EQ(screen.subScreens.size(), 2u);
    const CSubScreen& first = *screen.subScreens[0];
    EXPECT_EQ(first.focus.focusImageFile, u"focus.xml");
    EXPECT_TRUE(first.focus.fadeEffect);
    // No focus object was named, and -1 stands for none.
    EXPECT_EQ(first.focus.focusObject, -1);
    ASSERT_EQ(first.titles.size(), 2u);
    EXPECT_EQ(first.titles[0].title, u"The shelf");
    EXPECT_EQ(first.titles[1].title, u"id_title_b"); // not in the table: the id itself
    EXPECT_FALSE(first.titles[0].cursorFlag);
    // The cursor attribute sets two fields: "contact" gives kind 3, and having the attribute at
    // all sets cursorFlag. The first title has no cursor and its flag stays false.
    EXPECT_EQ(first.titles[1].cursorKind, 3);
    EXPECT_TRUE(first.titles[1].cursorFlag);
    EXPECT_EQ(first.titles[1].terms, (EventList{{u"e", 1}}));
    EXPECT_EQ(first.regions, (std::vector<LevelRect>{{1, 2, 3, 4}}));
    // "event_lists" wins over direct lists; empty lists are left out.
    EXPECT_EQ(first.enterLists, (std::vector<EventList>{{{u"a", 1}}}));
    EXPECT_EQ(first.lockingLists, (std::vector<EventList>{{{u"l", 1}}}));
    EXPECT_EQ(first.GetScreen()->id, u"first");
    EXPECT_EQ(first.GetScreen()->parentScreen, &screen);
    EXPECT_EQ(first.GetScreen()->owner, &m_owner);
    // Index 1 is the third subscreen in the file, because the one without a screen was not stored.
    // It has no "event_lists", so its direct event_list is used.
    const CSubScreen& second = *screen.subScreens[1];
    EXPECT_EQ(second.enterLists, (std::vector<EventList>{{{u"direct", 2}}}));
    EXPECT_EQ(second.GetScreen()->id, u"second");
}

// Walks CanEnter through its conditions: the point must lie in a region, one enter list must hold,
// and no locking list may hold. The store values are changed along the way, so each block relies
// on the state left by the one before.
TEST_F(GameScreenReadTest, EnteringASubScreen) {
    m_owner.store.AddEvent(u"open", u"", 1);
    m_owner.store.AddEvent(u"locked", u"", 0);
    m_owner.store.AddEvent(u"lit", u"", 1);
    CGameScreen screen;
    ASSERT_TRUE(screen.Read(Parse(R"(<screen filename="b" id="top"><subscreens><subscreen>
        <additional_params><title_by_event>
          <title_element title="a" cursor="contact"><event_list><event name="lit" value="1"/></event_list></title_element>
          <title_element title="b" cursor="contact"/>
          <title_element title="c"><event_list><event name="lit" value="1"/></event_list></title_element>
        </title_by_event></additional_params>
        <regions><region left="10" top="10" width="10" height="10"/><region left="100" top="100" width="5" height="5"/></regions>
        <event_list><event name="open" value="0"/></event_list>
        <event_list><event name="open" value="1"/></event_list>
        <locked_events_list><event_list><event name="locked" value="1"/></event_list></locked_events_list>
        <screen filename="b" id="sub"/></subscreen></subscreens></screen>)"),
                            &m_owner));
    const CSubScreen& link = *screen.subScreens.at(0);
    // This points at the same store that is changed further down through m_owner, so CanEnter sees
    // each new value without the pointer being fetched again.
    const NamedEventStore* store = &m_owner.store;
    struct Case {
        PointF point;
        bool inside;
    };
    // A region includes its left and top edges but not its right and bottom ones. The first covers
    // 10 up to but not including 20, so 19 is inside and 20 is outside. The point at 100, 104
    // shows that the second region is tried when the first does not match.
    for (const Case& c : std::vector<Case>{{{10, 10}, true},
                                           {{19, 19}, true},
                                           {{20, 10}, false},
                                           {{10, 20}, false},
                                           {{100, 104}, true},
                                           {{105, 100}, false},
                                           {{50, 50}, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(link.CanEnter(store, &c.point, nullptr), c.inside);
    }
    // A null point skips the region check. The start value of -7 is not a result the titles here
    // can give, so reading 3 proves that the out argument was written.
    int kind = -7;
    EXPECT_TRUE(link.CanEnter(store, nullptr, &kind));
    EXPECT_EQ(kind, 3); // the first title alone has the flag, terms, and holds
    // One enter list must hold; with no store none does.
    m_owner.store.SetEventValue(u"open", 5);
    const PointF inside{12, 12};
    EXPECT_FALSE(link.CanEnter(store, &inside, nullptr));
    EXPECT_FALSE(link.CanEnter(nullptr, &inside, nullptr));
    // Back to 0, the first enter list holds instead of the second, which shows that either one is
    // enough.
    m_owner.store.SetEventValue(u"open", 0);
    EXPECT_TRUE(link.CanEnter(store, &inside, nullptr));
    // A locking list that holds refuses entry although an enter list still holds, and it does so
    // without a point as well.
    m_owner.store.SetEventValue(u"locked", 1);
    EXPECT_FALSE(link.CanEnter(store, nullptr, nullptr));

    // No regions: a point never enters, no point always may.
    CSubScreen open;
    const PointF anywhere{1, 1};
    EXPECT_FALSE(open.CanEnter(store, &anywhere, nullptr));
    EXPECT_TRUE(open.CanEnter(nullptr, nullptr, nullptr));
}

// A root with two items and a contact object, a sub-screen with its own items and a nested
// sub-screen below it.
constexpr const char* kTree = R"(<screen filename="b" id="root">
  <items_list>
    <item filename="i" id="vase" mode="object" state="active"/>
    <item filename="i" id="lamp" mode="item" state="active"/>
    <item filename="i" id="key" mode="item" state="active" key_for_locked="true"/>
    <item filename="i" id="gated" mode="item" state="active"><locked_events><event name="gate" value="1"/></locked_events></item>
  </items_list>
  <contact_objects>
    <contact_object id="door"><contact><in item_id="lamp"><event_list><event name="gate" value="0"/></event_list></in></contact></contact_object>
  </contact_objects>
  <subscreens>
    <subscreen><screen filename="b" id="shelf">
      <items_list><item filename="i" id="ring" mode="object" state="active"/><item filename="i" id="vase" mode="item" state="active"/></items_list>
      <contact_objects><contact_object id="box"><contact><in item_id="ring"/></contact></contact_object></contact_objects>
      <subscreens><subscreen><screen filename="b" id="drawer">
        <items_list><item filename="i" id="coin" mode="item" state="active"/></items_list>
        <contact_objects><contact_object id="slot"><contact><in item_id="coin"/></contact></contact_object></contact_objects>
      </screen></subscreen></subscreens>
    </screen></subscreen>
  </subscreens>
</screen>)";

// Loads the three-level tree above, root, shelf and drawer, for the search tests. The gate event
// starts at 0, which leaves "gated" unlocked and lets "door" accept the lamp; setting it to 1
// turns both round.
class ScreenTreeTest : public LevelReadTest {
protected:
    void SetUp() override {
        m_owner.store.AddEvent(u"gate", u"", 0);
        ASSERT_TRUE(m_root.Read(Parse(kTree), &m_owner));
        // The root has no parent, so it is given a link by hand. Upward searches can then report a
        // link for a hit on the root, as they do for m_link below.
        m_link.LinkScreen(&m_root);
        // Both pointers are borrowed from the tree under m_root and stay valid only while it keeps
        // its sub-screens. If the Read above fails, the fatal assertion keeps the test body from
        // running with them null.
        m_shelf = m_root.subScreens.at(0)->GetScreen();
        m_drawer = m_shelf->subScreens.at(0)->GetScreen();
    }

    CGameScreen m_root;
    CSubScreen m_link;
    CGameScreen* m_shelf = nullptr;
    CGameScreen* m_drawer = nullptr;
};

// Mode 0 searches this screen only, mode 1 this screen and then those below, mode 2 this screen
// and then its parents. Any other mode finds nothing. The out argument receives a link only when
// the hit lies on another screen.
TEST_F(ScreenTreeTest, FindItemModes) {
    // A made-up address that is only compared, never followed. It tells "out was not written"
    // apart from "out was set to null", which a null start value could not.
    CSubScreen* const untouched = reinterpret_cast<CSubScreen*>(0x10);
    struct Case {
        const char* what;
        CGameScreen* screen;
        const char16_t* id;
        int mode;
        bool withOut;
        CGameScreen* found; // the screen the hit lies on, or null
        CSubScreen* out;
    };
    CSubScreen* shelfLink = m_root.subScreens[0].get();
    CSubScreen* drawerLink = m_shelf->subScreens[0].get();
    // Going down, out is the link on the starting screen that leads towards the hit: the coin lies
    // two levels below the root, yet the result is the shelf's link. Going up, it is the link that
    // holds the screen of the hit, so the lamp found from the drawer gives m_link. Without an out
    // argument, hits on other screens are not returned.
    const std::vector<Case> cases = {
        {"mode 0 here", &m_root, u"lamp", 0, true, &m_root, untouched},
        {"mode 0 not below", &m_root, u"ring", 0, true, nullptr, untouched},
        {"mode 0 skips key-for-locked", &m_root, u"key", 0, true, nullptr, untouched},
        {"mode 1 here leaves out alone", &m_root, u"vase", 1, true, &m_root, untouched},
        {"mode 1 below", &m_root, u"ring", 1, true, m_shelf, shelfLink},
        {"mode 1 further down gives this screen's link", &m_root, u"coin", 1, true, m_drawer, shelfLink},
        {"mode 1 from the shelf", m_shelf, u"coin", 1, true, m_drawer, drawerLink},
        {"mode 1 without out", &m_root, u"ring", 1, false, nullptr, untouched},
        {"mode 1 nowhere", &m_root, u"nothing", 1, true, nullptr, untouched},
        {"mode 2 here on the shelf", m_shelf, u"vase", 2, true, m_shelf, untouched},
        {"mode 2 up to the root", m_drawer, u"lamp", 2, true, &m_root, &m_link},
        {"mode 2 not below", m_shelf, u"coin", 2, true, nullptr, untouched},
        {"mode 2 without out", m_drawer, u"lamp", 2, false, nullptr, untouched},
        {"unknown mode", &m_root, u"lamp", 3, true, nullptr, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSubScreen* out = untouched;
        CScreenItem* item = c.screen->FindItem(c.id, c.mode, c.withOut ? &out : nullptr);
        if (c.found) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->id, c.id);
            // Comparing the id is not enough, since both the root and the shelf have a "vase". The
            // item must be the very object owned by the expected screen.
            const auto& items = c.found->items;
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.get() == item; }));
        } else {
            EXPECT_EQ(item, nullptr);
        }
        // Checked for misses too: a failed search must leave out as it was.
        EXPECT_EQ(out, c.out);
    }
}

// An item's locked events count only when the screen has a lock store. With the gate at 1, "gated"
// is still found before lockStore is set, disappears once it is set, and returns when the gate
// goes back to 0. A disabled item is hidden regardless of locks.
TEST_F(ScreenTreeTest, FindItemLeavesOutWhatTheLockStoreOrItsStateHides) {
    m_owner.store.SetEventValue(u"gate", 1);
    EXPECT_NE(m_root.FindItem(u"gated", 0, nullptr), nullptr); // no lock store set
    m_root.lockStore = &m_owner.store;
    EXPECT_EQ(m_root.FindItem(u"gated", 0, nullptr), nullptr);
    m_owner.store.SetEventValue(u"gate", 0);
    EXPECT_NE(m_root.FindItem(u"gated", 0, nullptr), nullptr);
    m_root.items[1]->enabled = false;
    EXPECT_EQ(m_root.FindItem(u"lamp", 0, nullptr), nullptr);
}

// kRandomItemId asks for any suitable item instead of a named one. Unlike a search by id in mode
// 0, it may return "key", which is marked key_for_locked. "vase" is left out because on the root
// its kind is object, not item.
TEST_F(ScreenTreeTest, RandomItemIsPickedAmongTheTakeableKeyItemsOfThisScreen) {
    m_root.lockStore = &m_owner.store;
    m_owner.store.SetEventValue(u"gate", 1);
    // A fixed seed makes the picks repeatable. Twenty draws between two candidates leave little
    // room for one of them not to turn up, but a change to the generator or to the number of draws
    // it makes could still alter the sequence.
    SeedRandom(3);
    // The root's enabled key items that the lock store leaves: "lamp" and "key".
    std::vector<std::u16string> picked;
    for (int i = 0; i < 20; ++i) {
        CScreenItem* item = m_root.FindItem(CGameScreen::kRandomItemId, 0, nullptr);
        ASSERT_NE(item, nullptr);
        picked.push_back(item->id);
    }
    EXPECT_NE(std::find(picked.begin(), picked.end(), u"lamp"), picked.end());
    EXPECT_NE(std::find(picked.begin(), picked.end(), u"key"), picked.end());
    EXPECT_EQ(std::find(picked.begin(), picked.end(), u"gated"), picked.end()); // locked by the store
    EXPECT_EQ(std::find(picked.begin(), picked.end(), u"vase"), picked.end());

    // A not-takeable item of the locked-if-not-active kind is left out, whatever the lock store.
    m_root.items[1]->subKind = CScreenItem::kSubKindLockedIfNotActive;
    m_root.items[1]->state = CScreenItem::kStateNotActive;
    m_root.items[2]->enabled = false;
    EXPECT_EQ(m_root.FindItem(CGameScreen::kRandomItemId, 0, nullptr), nullptr);
    // The shelf has one item of the right kind, its own "vase", so the result is certain whatever
    // number is drawn. The coin in the drawer below is not considered.
    EXPECT_EQ(m_shelf->FindItem(CGameScreen::kRandomItemId, 0, nullptr)->id, u"vase");
}

// Finds the contact object that accepts an item, with the same reach for modes 0, 1 and 2 as
// FindItem. The out argument differs: mode 1 writes the link on the starting screen, but mode 2
// finds "door" on the root and writes nothing.
TEST_F(ScreenTreeTest, FindUseTargetFollowsTheSameModes) {
    const NamedEventStore* store = &m_owner.store;
    CScreenItem* lamp = m_root.items[1].get();
    CScreenItem* coin = m_drawer->items[0].get();
    CSubScreen* out = nullptr;
    EXPECT_EQ(m_root.FindUseTarget(store, lamp, 0, nullptr)->id, u"door");
    EXPECT_EQ(m_root.FindUseTarget(store, coin, 0, nullptr), nullptr);
    EXPECT_EQ(m_root.FindUseTarget(store, coin, 1, &out)->id, u"slot");
    EXPECT_EQ(out, m_root.subScreens[0].get());
    out = nullptr;
    EXPECT_EQ(m_drawer->FindUseTarget(store, lamp, 2, &out)->id, u"door");
    EXPECT_EQ(out, nullptr); // mode 2 leaves it alone
    // "door" takes the lamp only while the gate is 0, so raising it removes the only target. A
    // null store cannot satisfy that condition either, and a null item matches nothing.
    m_owner.store.SetEventValue(u"gate", 1);
    EXPECT_EQ(m_root.FindUseTarget(store, lamp, 0, nullptr), nullptr);
    EXPECT_EQ(m_root.FindUseTarget(nullptr, lamp, 0, nullptr), nullptr);
    EXPECT_EQ(m_root.FindUseTarget(store, nullptr, 0, nullptr), nullptr);
}

// Ids are appended to what the vector already holds, and the return value counts only the new
// ones: 4 from the root, 2 from the shelf and 1 from the drawer make 7. A kind of -1 takes every
// kind. Locked and key items are included, and the id "vase" appears twice because duplicates are
// not removed.
TEST_F(ScreenTreeTest, ItemIdsOfAKindAcrossTheTree) {
    std::vector<std::u16string> ids{u"kept"};
    EXPECT_EQ(m_root.CollectItemIds(ids, -1), 7);
    EXPECT_EQ(ids,
              (std::vector<std::u16string>{u"kept", u"vase", u"lamp", u"key", u"gated", u"ring", u"vase", u"coin"}));
    ids.clear();
    // Only the root's "vase" and the "ring" are objects; the shelf's "vase" has the kind item and
    // is filtered out although it shares the id.
    EXPECT_EQ(m_root.CollectItemIds(ids, CScreenItem::kKindObject), 2);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"vase", u"ring"}));
}

// An object adds its regions only if it shows hint particles and has a contact for the given item.
// "b" has the right item but no hint_particles, and "c" shows them but waits for the lamp, so
// asking for "none" leaves just the region of "a".
TEST_F(ScreenTreeTest, LightRegionsComeFromObjectsThatShowHintParticles) {
    CGameScreen screen;
    ASSERT_TRUE(screen.Read(Parse(R"(<screen filename="b" id="s"><contact_objects>
        <contact_object id="a"><additional_params hint_particles="show"/>
          <contact><in item_id="none"><regions><region left="1" top="1" width="1" height="1"/></regions></in></contact></contact_object>
        <contact_object id="b">
          <contact><in item_id="none"><regions><region left="2" top="2" width="2" height="2"/></regions></in></contact></contact_object>
        <contact_object id="c"><additional_params hint_particles="show"/>
          <contact><in item_id="lamp"><regions><region left="3" top="3" width="3" height="3"/></regions></in></contact></contact_object>
      </contact_objects></screen>)"),
                            &m_owner));
    // A stale region is put in first to show that rebuilding replaces the list instead of adding
    // to it. The second call likewise drops the region left by the first.
    screen.hint.lightRegions = {{9, 9, 9, 9}};
    screen.RebuildLightRegions(&m_owner.store, u"none");
    EXPECT_EQ(screen.hint.lightRegions, (std::vector<LevelRect>{{1, 1, 1, 1}}));
    screen.RebuildLightRegions(&m_owner.store, u"lamp");
    EXPECT_EQ(screen.hint.lightRegions, (std::vector<LevelRect>{{3, 3, 3, 3}}));
}

// LinkScreen sets the link's screen and the screen's holdingSubScreen together. m_root is a member
// of the fixture, so the link must not own it, or it would be destroyed twice when the fixture
// ends.
TEST_F(ScreenTreeTest, TheRootLinkPointsBothWaysWithoutOwningTheRoot) {
    EXPECT_EQ(m_link.GetScreen(), &m_root);
    EXPECT_EQ(m_root.holdingSubScreen, &m_link);
    EXPECT_EQ(m_shelf->parentScreen, &m_root);
    // The parent is the screen directly above, not the root, which is why an upward search from
    // the drawer passes the shelf first.
    EXPECT_EQ(m_drawer->parentScreen, m_shelf);
}

} // namespace
} // namespace leveltest
