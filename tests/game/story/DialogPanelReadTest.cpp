// What the dialogue panel reads: the aspect level's "dialogs_data", the shared dialogues, its
// parameter, and what it makes of content that is incomplete or odd.
#include "engine/data/Strings.h"
#include "tests/game/story/StoryTestEnv.h"

#include <tinyxml.h>

namespace storytest {
namespace {

// Both indices go through at(), so a dialogue or phrase that was not read throws and fails the
// test instead of reading past the end. The dialog number is a position in GetDialogs(), the same
// number FindDialog returns.
std::vector<std::u16string> Lines(const EQelDialogScene& panel, int dialog, int phrase) {
    return panel.GetDialogs().at(static_cast<std::size_t>(dialog)).phrases.at(static_cast<std::size_t>(phrase)).lines;
}

// Puts the wrapped lines back together with one space between them, so a test can compare the
// wording without depending on where the font breaks the lines: "a b" and "c" give "a b c".
std::u16string Joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const std::u16string& line : lines)
        text += (text.empty() ? u"" : u" ") + line;
    return text;
}

// The size check guards the indexing below. A failed ASSERT returns only from this helper, so the
// calling test carries on with its next check.
void ExpectPoints(const std::vector<PointF>& points, const std::vector<PointF>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << "point " << i;
    }
}

using DialogPanelReadTest = StoryTest;

TEST_F(DialogPanelReadTest, DemoLevelGivesPersonsDialoguesAndPrompt) {
    OpenDemoPack();
    TestPanel panel;
    ASSERT_TRUE(LoadDemoPanel(panel));

    const std::vector<DialogPerson>& persons = panel.GetPersons();
    // Fatal on a mismatch, because the lines below index persons 0 to 2 directly.
    ASSERT_EQ(persons.size(), 3u);
    EXPECT_EQ(persons[0].id, u"heroine");
    EXPECT_EQ(persons[1].title, u"The guide");
    EXPECT_EQ(persons[2].fileName, u"interface1/dlg/person_stranger.xml");
    for (const DialogPerson& person : persons)
        EXPECT_NE(person.portrait, -1) << Utf8FromWide(person.id);
    EXPECT_EQ(panel.GetPanelIndexes(), (std::vector<int>{0, 3, -1}));
    // The stranger names no position and has no table entry: it takes the last one read.
    const std::vector<PointF> filePositions{{168, 481}, {250, 187}, {250, 187}};
    ExpectPoints(panel.GetLayout().personPositions, filePositions);
    // Mode 0 keeps the positions read from the file, so both lists must agree.
    ExpectPoints(panel.GetLayout().modePositions.at(0), filePositions);

    // The level's own dialogues first, then the shared ones (the ten of the game scene among
    // them); the level's copy hides the shared.
    EXPECT_EQ(panel.GetDialogs().size(), 16u);
    // The result is an index into GetDialogs(), with -1 for an id that is not there.
    EXPECT_EQ(panel.FindDialog(u"demo_pages"), 0);
    EXPECT_EQ(panel.FindDialog(u"common_wrong_use"), 4);
    EXPECT_EQ(panel.FindDialog(u"demo_short"), 3);
    EXPECT_EQ(panel.FindDialog(u"nowhere"), -1);
    EXPECT_EQ(panel.FindPerson(u"guide"), 1);
    // Ids are compared with case: "guide" is found, "Guide" is not.
    EXPECT_EQ(panel.FindPerson(u"Guide"), -1);

    // Wrapped with the loaded phrase font at 534 pixels: seven lines, three per page.
    EXPECT_EQ(Lines(panel, 0, 0).size(), 7u);
    // With three lines to a page the seven lines split 3, 3 and 1, so this word stands alone on
    // the third page.
    EXPECT_EQ(Lines(panel, 0, 0).back(), u"pages.");
    // A text id, its two lines made one paragraph.
    EXPECT_EQ(Joined(Lines(panel, 0, 1)), u"Seven lines on one page would not fit, so the panel shows three at a time. "
                                          u"Each press turns one page.");
    EXPECT_EQ(Joined(Lines(panel, 0, 2)), u"I have no place of my own. I stand where the guide stands.");
    EXPECT_EQ(panel.GetDialogs()[0].phrases[2].time, 4000);
    // -1 marks a phrase without a time of its own, as opposed to the 4000 of the phrase after it.
    EXPECT_EQ(panel.GetDialogs()[0].phrases[1].time, -1);
    EXPECT_EQ(Joined(Lines(panel, 4, 0)), u"That does not work here.");

    EXPECT_EQ(panel.GetPromptText(), u"Click to continue");
    // Whatever the level names, the prompt uses the one font.
    EXPECT_EQ(panel.GetPromptFontName(), u"myriadpro_cond_italyc_22_1.xml");
    EXPECT_FLOAT_EQ(panel.GetLayout().promptPosition.x, 400.0f);
    EXPECT_FLOAT_EQ(panel.GetLayout().promptPosition.y, 600.0f);
}

TEST_F(DialogPanelReadTest, ReadersRefuseOnlyANullElement) {
    TestPanel panel;
    EXPECT_FALSE(panel.ParseDialogsData(nullptr));
    EXPECT_FALSE(panel.ParseDialogs(nullptr));
    // A level without "dialogs_data" is not an error: the call succeeds and leaves persons and
    // positions empty. Only a null element gives false.
    EXPECT_TRUE(panel.ParseDialogsData(Parse("<level><other/></level>")));
    EXPECT_TRUE(panel.GetPersons().empty());
    EXPECT_TRUE(panel.GetLayout().modePositions.empty());
    EXPECT_TRUE(panel.ParseDialogs(Parse("<dialogs/>")));
    EXPECT_TRUE(panel.GetDialogs().empty());
}

TEST_F(DialogPanelReadTest, ParameterNamesTheEventFile) {
    TestPanel panel;
    EXPECT_TRUE(panel.OnParam("level_filename", "levels/x.xml", ""));
    // The level's own file name is accepted as a parameter but must not end up as the event file
    // name.
    EXPECT_TRUE(panel.GetEventFileName().empty());
    EXPECT_TRUE(panel.OnParam("dialogs_filename", "levels/x_events.xml", ""));
    EXPECT_EQ(panel.GetEventFileName(), u"levels/x_events.xml");
}

// Content that lacks what the format requires, or holds odd values, reads what it can: missing
// required text is empty (one warning naming the file each), odd numbers keep the defaults.
struct ContentCase {
    // Becomes the end of the generated test name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char* name;
    std::string xml; // the inside of "dialogs_data"
    // The exact number expected, so an extra warning fails the case just as a missing one does.
    int warnings;
    // Runs after the parse, on the same panel.
    std::function<void(const TestPanel&)> check;
};

// GoogleTest finds this overload by argument lookup and prints the case's name when a test fails,
// instead of the raw bytes of the struct.
void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogPanelContentTest : public StoryTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(DialogPanelContentTest, ReadsWhatItCan) {
    OpenDemoPack();
    const ContentCase& c = GetParam();
    TestPanel panel;
    const std::string level = "<level><dialogs_data>" + c.xml + "</dialogs_data></level>";
    // The second argument is the file name that each warning is later searched for.
    const TiXmlElement* root = Parse(level, "levels/odd.xml");
    // Capture starts after the XML has been parsed and ends right after the panel has read it, so
    // only the panel's own warnings are counted.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(panel.ParseDialogsData(root));
    const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    for (const std::string& warning : warnings)
        EXPECT_NE(warning.find("levels/odd.xml"), std::string::npos) << warning;
    c.check(panel);
}

// Longer than the 4096 characters that the last case expects to be kept. It has no spaces on
// purpose: Joined adds one between lines, so a text wrapped into several lines would change the
// count.
const std::string kLongText(5000, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPanelContentTest,
    ::testing::Values(
        ContentCase{"PersonWithoutIdOrFile", "<persons><person pos_x='10'/></persons>", 2,
                    [](const TestPanel& p) {
                        ASSERT_EQ(p.GetPersons().size(), 1u);
                        EXPECT_TRUE(p.GetPersons()[0].id.empty());
                        EXPECT_TRUE(p.GetPersons()[0].fileName.empty());
                        // Each coordinate falls back separately: x is the given 10, y the default
                        // 481.
                        ExpectPoints(p.GetLayout().personPositions, {{10, 481}});
                    }},
        ContentCase{"PhraseWithoutSpeakerOrText", "<dialogs><dialog id='d'><phrase time='5'/></dialog></dialogs>", 2,
                    [](const TestPanel& p) {
                        ASSERT_EQ(p.GetDialogs().size(), 1u);
                        const DialogPhrase& phrase = p.GetDialogs()[0].phrases.at(0);
                        EXPECT_TRUE(phrase.speaker.empty());
                        EXPECT_TRUE(phrase.lines.empty());
                        EXPECT_EQ(phrase.time, 5);
                    }},
        ContentCase{"DialogWithoutId", "<dialogs><dialog><phrase person='a' text='b'/></dialog></dialogs>", 1,
                    [](const TestPanel& p) {
                        ASSERT_EQ(p.GetDialogs().size(), 1u);
                        EXPECT_TRUE(p.GetDialogs()[0].id.empty());
                        // A dialogue without an id is kept with an empty one, so looking up the
                        // empty id finds it.
                        EXPECT_EQ(p.FindDialog(u""), 0);
                    }},
        ContentCase{"PromptWithoutFont", "<additional_params><press_any_key_button y='7'/></additional_params>", 1,
                    [](const TestPanel& p) {
                        // The element alone is enough to give the prompt its text; the single
                        // warning does not stop the rest from being read.
                        EXPECT_EQ(p.GetPromptText(), u"Click to continue");
                        EXPECT_FLOAT_EQ(p.GetLayout().promptPosition.y, 7.0f);
                    }},
        ContentCase{"NumbersThatAreNot",
                    "<persons><person id='a' filename='f' pos_x='left' pos_y='12.5px' dlg_panel_index='two'/></persons>"
                    "<dialogs><dialog id='d'><phrase person='a' text='t' time='soon'/></dialog></dialogs>",
                    0,
                    [](const TestPanel& p) {
                        // A number is read as far as it goes: "left" has no digits and leaves the
                        // default 168, while "12.5px" gives 12.5.
                        ExpectPoints(p.GetLayout().personPositions, {{168, 12.5f}});
                        EXPECT_EQ(p.GetPanelIndexes(), std::vector<int>{-1});
                        // "soon" leaves the time at -1, the same as a phrase that names none.
                        EXPECT_EQ(p.GetDialogs()[0].phrases[0].time, -1);
                    }},
        ContentCase{"ThreePersonsWithoutPositions",
                    "<persons><person id='a' filename='f'/><person id='b' filename='f'/>"
                    "<person id='c' filename='f'/></persons>",
                    0,
                    [](const TestPanel& p) {
                        // With no earlier position to take over, all three persons get the default
                        // point and stand on the same spot.
                        ExpectPoints(p.GetLayout().modePositions.at(0), {{168, 481}, {168, 481}, {168, 481}});
                    }},
        ContentCase{"OtherElementsIgnored",
                    "<persons><persona id='a'/></persons><dialogs><talk id='t'/><dialog id='d'><line/></dialog>"
                    "</dialogs><additional_params><button/></additional_params>",
                    0,
                    [](const TestPanel& p) {
                        EXPECT_TRUE(p.GetPersons().empty());
                        ASSERT_EQ(p.GetDialogs().size(), 1u);
                        // The unknown "line" child is passed over without a warning, but its
                        // dialogue still counts, with no phrases. Starting such a dialogue fails.
                        EXPECT_TRUE(p.GetDialogs()[0].phrases.empty());
                        // Without a "press_any_key_button" element there is no prompt text at all,
                        // unlike the case above where the element is present.
                        EXPECT_TRUE(p.GetPromptText().empty());
                    }},
        ContentCase{"TextIdWithoutText",
                    "<dialogs><dialog id='d'><phrase person='a' text='id_nowhere'/></dialog></dialogs>", 0,
                    [](const TestPanel& p) {
                        // An id missing from the text table is shown as it stands, and no warning
                        // is given.
                        EXPECT_EQ(p.GetDialogs()[0].phrases[0].lines, std::vector<std::u16string>{u"id_nowhere"});
                    }},
        ContentCase{"LiteralLinesBecomeOneParagraph",
                    "<dialogs><dialog id='d'><phrase person='a' text='Caf\xC3\xA9&#13;&#10;&#10;&#10;au lait&#10;'/>"
                    "</dialog></dialogs>",
                    0,
                    [](const TestPanel& p) {
                        // The bytes C3 A9 are "é" in UTF-8. The run of one carriage return and
                        // three line feeds becomes a single space, and the line feed at the end
                        // disappears.
                        EXPECT_EQ(p.GetDialogs()[0].phrases[0].lines, std::vector<std::u16string>{u"Café au lait"});
                    }},
        ContentCase{"EmptyText", "<dialogs><dialog id='d'><phrase person='a' text=''/></dialog></dialogs>", 0,
                    [](const TestPanel& p) { EXPECT_TRUE(p.GetDialogs()[0].phrases[0].lines.empty()); }},
        ContentCase{"LongAttributeCut",
                    "<dialogs><dialog id='d'><phrase person='a' text='" + kLongText + "'/></dialog></dialogs>", 0,
                    [](const TestPanel& p) { EXPECT_EQ(Joined(p.GetDialogs()[0].phrases[0].lines).size(), 4096u); }}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace storytest
