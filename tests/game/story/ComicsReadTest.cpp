// Reading both comics formats: the classic "comics_data" records and the action "comics_data2"
// comics with their groups, aliases, text markup and reactors; what odd content reads as.
#include "engine/data/Strings.h"
#include "tests/game/story/ComicsTestEnv.h"

#include <tinyxml.h>

namespace storytest {
namespace {

using Slide = CComicsScene2::COMICS::SLIDE;
using TextBlock = Slide::TEXT_BLOCK;
using Action = Slide::ACTION;

// Tests here use Read when the parsed values are enough, and Load or LoadText when they need what
// loading adds: wrapped lines, resolved speakers and scene objects.
class ComicsReadTest : public ComicsTest {
protected:
    // Reads a level root into a fresh player, without resources.
    TestComics& Read(std::string_view xml) {
        // Replacing the player means nothing from an earlier Read can leak into the next row of a
        // table. References into the old player must not be used after this.
        m_comics = std::make_unique<TestComics>();
        EXPECT_TRUE(m_comics->ParseComicsData(Parse(xml)));
        return *m_comics;
    }
    // The result refers into the current player, so it has to be fetched again after each Read.
    const ComicsSlideSet& OnlySet() {
        EXPECT_EQ(Comics().GetComicsList().size(), 1u);
        EXPECT_EQ(Comics().GetComicsList()[0].slideSets.size(), 1u);
        return Comics().GetComicsList()[0].slideSets[0];
    }
};

// The strip has two sprites, so 0 and 1 are the valid sprite numbers for slides passed as inner.
// The attributes are pasted into the slide_set tag as they are and need single or double quotes of
// their own.
std::string OneSet(std::string_view attributes, std::string_view inner = "") {
    return "<level><comics_data><comics_list><comics id='c'><sprites><sprite filename='a.xml'/>"
           "<sprite filename='b.xml'/></sprites><slide_list><slide_set " +
           std::string(attributes) + ">" + std::string(inner) + "</slide_set></slide_list></comics></comics_list>" +
           "</comics_data></level>";
}

// Every attribute of a slide set, and the values that are not what they look like.
TEST_F(ComicsReadTest, SlideSetAttributes) {
    OpenComicsPack();
    struct Row {
        const char* attributes;
        int showMode, showTime, morphTime;
        bool waits, keyFrame;
    };
    // Mode 0 comes from "smart" in exactly that spelling; "SMART" and unknown words keep the
    // default 1. Flags are set by the exact word "true", so "True", "1" and "yes" leave them off.
    // Times keep a negative sign, and "12ms" reads as 12 because reading stops at the letter.
    const Row rows[] = {
        {"", 1, 1000, 500, false, false},
        {"show_mode='smart' show_time='250' morph_time='0'", 0, 250, 0, false, false},
        {"show_mode='slowly'", 1, 1000, 500, false, false},
        {"show_mode='SMART'", 1, 1000, 500, false, false},
        {"show_mode='fast'", 1, 1000, 500, false, false},
        {"next_button_wait='true' key_frame='true'", 1, 1000, 500, true, true},
        {"next_button_wait='True' key_frame='1'", 1, 1000, 500, false, false},
        {"next_button_wait='yes' key_frame='TRUE'", 1, 1000, 500, false, false},
        {"show_time='-5' morph_time='12ms'", 1, -5, 12, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        Read(OneSet(row.attributes));
        const ComicsSlideSet& set = OnlySet();
        EXPECT_EQ(set.showMode, row.showMode);
        EXPECT_EQ(set.showTime, row.showTime);
        EXPECT_EQ(set.morphTime, row.morphTime);
        EXPECT_EQ(set.waitsForNext, row.waits);
        EXPECT_EQ(set.keyFrame, row.keyFrame);
    }
}

// A slide's missing attributes read as 0; slides naming no sprite of the strip are skipped, with
// one warning for the whole file.
TEST_F(ComicsReadTest, SlidesOutsideTheStripAreSkippedWithOneWarning) {
    OpenComicsPack();
    // The capture surrounds the reading alone and is collected before the first assertion, so that
    // a failing check can't leave stderr redirected.
    testing::internal::CaptureStderr();
    // With two sprites in the strip, sprite 2 is one past the end and -1 lies before the start.
    // The slide without attributes stays, since its sprite reads as 0.
    Read(OneSet("", "<slide/><slide sprite='1' ani='2' param='1'/><slide sprite='2'/><slide sprite='-1'/>"));
    const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
    const ComicsSlideSet& set = OnlySet();
    // The skipped slides leave no gaps, so a position in this list need not match the slide's
    // position in the file.
    ASSERT_EQ(set.slides.size(), 2u);
    EXPECT_EQ(set.slides[0].sprite, 0);
    EXPECT_EQ(set.slides[0].animation, 0);
    EXPECT_EQ(set.slides[0].direction, 0);
    EXPECT_EQ(set.slides[1].sprite, 1);
    EXPECT_EQ(set.slides[1].animation, 2);
    EXPECT_EQ(set.slides[1].direction, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fixture.xml: 2 slide(s)"), std::string::npos) << warnings[0];
}

// Texts: a text id or literal text, cut into lines at line feeds without empty lines; the
// authors of the text set and its text ones.
TEST_F(ComicsReadTest, TextsAreLookedUpAndCutIntoLines) {
    OpenComicsPack();
    // The XML parser turns the character references into real control characters, so the text
    // arrives as One, two line ends, Two and a last line feed.
    Read(OneSet("", "<text_set author='heroine' text='One&#13;&#10;&#10;Two&#10;'>"
                    "<text_one author='guide' text='id_comics_skip'/><text_one text='id_not_in_the_table'/>"
                    "<text_one author='nobody'/></text_set>"));
    const ComicsTextSet& text = OnlySet().text;
    EXPECT_EQ(text.author, u"heroine");
    EXPECT_EQ(text.lines, (std::vector<std::u16string>{u"One", u"Two"}));
    ASSERT_EQ(text.textOnes.size(), 3u);
    EXPECT_EQ(text.textOnes[0].author, u"guide");
    // An id found in the text table gives its text, while an unknown one is shown as written. That
    // makes literal text possible in the same attribute.
    EXPECT_EQ(text.textOnes[0].lines, std::vector<std::u16string>{u"SKIP"});
    EXPECT_EQ(text.textOnes[1].lines, std::vector<std::u16string>{u"id_not_in_the_table"});
    EXPECT_TRUE(text.textOnes[2].lines.empty());
    // This level lists no persons, so the speaker's name stays unresolved and its index is -1.
    EXPECT_EQ(text.textOnes[2].authorIndex, -1);
}

// Lines are cut at line feeds with a carriage return before one dropped; lines left empty
// either way are dropped, wherever they stand.
TEST_F(ComicsReadTest, EmptyLinesOfATextAreDropped) {
    OpenComicsPack();
    // The last row has no line feed at all, yet its carriage return is still dropped, and the
    // empty line that remains goes with it.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::u16string> lines;
    } rows[] = {
        {"line feeds alone", "A&#10;&#10;B", {u"A", u"B"}},
        {"carriage returns and line feeds", "A&#13;&#10;&#13;&#10;B", {u"A", u"B"}},
        {"an empty first and last line", "&#13;&#10;A&#13;&#10;&#13;&#10;", {u"A"}},
        {"a lone carriage return", "&#13;", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The same text goes into the set and into a text_one, because both must be cut by the
        // same rules.
        Read(OneSet("",
                    std::string("<text_set text='") + row.text + "'><text_one text='" + row.text + "'/></text_set>"));
        const ComicsTextSet& text = OnlySet().text;
        EXPECT_EQ(text.lines, row.lines);
        ASSERT_EQ(text.textOnes.size(), 1u);
        EXPECT_EQ(text.textOnes[0].lines, row.lines);
    }
}

TEST_F(ComicsReadTest, CommonParamsSetLineHeightPersonsAndCaptions) {
    OpenComicsPack();
    // Without a common_params element the line height keeps its default of 40 and both captions
    // stay empty.
    Read("<level><comics_data><comics_list/></comics_data></level>");
    EXPECT_EQ(Comics().GetComicsLineHeight(), 40);
    EXPECT_TRUE(Comics().GetComicsSkipCaption().empty());
    EXPECT_TRUE(Comics().GetComicsNextCaption().empty());
    // The element alone sets the height, with or without persons and captions.
    for (const char* params : {"<common_params/>", "<common_params button_skip='id_comics_skip'/>",
                               "<common_params><persons/></common_params>"}) {
        Read(std::string("<level><comics_data>") + params + "</comics_data></level>");
        EXPECT_EQ(Comics().GetComicsLineHeight(), 26) << params;
        EXPECT_TRUE(Comics().GetComicsPersons().empty()) << params;
    }

    const std::string longWord(5000, 'w');
    // A caption attribute holds a word followed by numbers. Leading blanks are skipped, the first
    // word is looked up in the text table, and the numbers do not become part of the caption: "
    // id_comics_skip 3 4" gives "SKIP".
    Read("<level><comics_data><common_params button_skip='  id_comics_skip 3 4' button_next='" + longWord +
         " 1 2'><persons><person id='a' filename='p.xml'/><person/></persons></common_params></comics_data></level>");
    EXPECT_EQ(Comics().GetComicsLineHeight(), 26);
    EXPECT_EQ(Comics().GetComicsSkipCaption(), u"SKIP");
    // A caption word longer than 4095 characters is cut.
    EXPECT_EQ(Comics().GetComicsNextCaption(), std::u16string(4095, u'w'));
    // A person without attributes still takes its place in the list, with an empty id. Its
    // portrait is -1 because Read loads no resources.
    ASSERT_EQ(Comics().GetComicsPersons().size(), 2u);
    EXPECT_EQ(Comics().GetComicsPersons()[0].id, u"a");
    EXPECT_EQ(Comics().GetComicsPersons()[0].fileName, u"p.xml");
    EXPECT_TRUE(Comics().GetComicsPersons()[1].id.empty());
    EXPECT_EQ(Comics().GetComicsPersons()[1].portrait, -1);
}

TEST_F(ComicsReadTest, DemoLevelsReadAsWritten) {
    OpenComicsPack();
    Load(kClassicLevel);
    EXPECT_FALSE(Comics().IsActionFormat());
    ASSERT_EQ(Comics().GetComicsList().size(), 1u);
    const ComicsStrip& strip = Comics().GetComicsList()[0];
    EXPECT_EQ(strip.id, u"demo_comics");
    EXPECT_EQ(strip.sprites.size(), 5u);
    ASSERT_EQ(strip.slideSets.size(), 5u);
    // Wrapped to the text box with the loaded font; the speakers resolved.
    const ComicsTextSet& dig = strip.slideSets[1].text;
    // The line counts follow from the demo text, the loaded font and the width of the box; a
    // change to one of them can change these numbers without any fault in the reading.
    EXPECT_EQ(dig.lines.size(), 4u);
    EXPECT_EQ(dig.authorIndex, 0);
    const ComicsTextSet& letter = strip.slideSets[3].text;
    ASSERT_EQ(letter.textOnes.size(), 2u);
    EXPECT_EQ(letter.textOnes[0].lines.size(), 4u);
    EXPECT_EQ(letter.textOnes[0].authorIndex, 1);
    EXPECT_EQ(letter.textOnes[1].lines.size(), 7u);
    EXPECT_EQ(letter.textOnes[1].authorIndex, 0);

    Load(kActionLevel);
    EXPECT_TRUE(Comics().IsActionFormat());
    // The action level fills the action player's list and leaves the classic one empty, but its
    // persons are still read into the shared list checked next.
    EXPECT_TRUE(Comics().GetComicsList().empty());
    EXPECT_EQ(Comics().GetComicsPersons().size(), 2u);
    std::vector<std::u16string> ids;
    // Collecting the ids into a list checks their order as well: comics stay in the order of the
    // file.
    for (const auto& comics : Player().GetComicsList())
        ids.push_back(comics->id);
    EXPECT_EQ(ids,
              (std::vector<std::u16string>{u"id_comics_start", u"id_comics_get_letter_and_fly", u"id_comics_bus"}));
}

// A file with only the action format turns it on; reading another file replaces the classic
// lists and shows nothing, while the action player keeps what it read.
TEST_F(ComicsReadTest, ASecondFileReplacesTheClassicLists) {
    OpenComicsPack();
    Read("<level><comics_data2><comics id='a'/></comics_data2></level>");
    EXPECT_TRUE(Comics().IsActionFormat());
    EXPECT_TRUE(Comics().GetComicsList().empty());

    Load(kClassicLevel);
    // Playing first puts a slide set on display, so the checks below can tell a reset from a
    // display that was never started.
    Comics().PlayComics(u"demo_comics");
    EXPECT_EQ(Comics().GetComicsDisplay().slideSet, 0);
    // This calls the parser on the same player. Read would make a new one, and then nothing would
    // be shown about replacing old content. The file holds both formats, so the action format is
    // on while the classic list is filled too.
    EXPECT_TRUE(Comics().ParseComicsData(Parse("<level><comics_data><comics_list><comics id='other'/></comics_list>"
                                               "</comics_data><comics_data2><comics id='b'/></comics_data2></level>")));
    EXPECT_TRUE(Comics().IsActionFormat());
    ASSERT_EQ(Comics().GetComicsList().size(), 1u);
    EXPECT_EQ(Comics().GetComicsList()[0].id, u"other");
    // The classic demo had speakers; this file has no common_params, and the old persons must not
    // survive it.
    EXPECT_TRUE(Comics().GetComicsPersons().empty());
    EXPECT_EQ(Comics().GetComicsDisplay().comics, -1);
    EXPECT_EQ(Comics().GetComicsDisplay().slideSet, -1);
    EXPECT_EQ(Comics().GetComicsDisplay().progress, 0.0f);
    EXPECT_EQ(Comics().GetCurrentComics(), -1);

    // A file with neither format turns the action format off again and empties the classic list.
    Comics().ParseComicsData(Parse("<level/>"));
    EXPECT_FALSE(Comics().IsActionFormat());
    EXPECT_TRUE(Comics().GetComicsList().empty());
    // The action player is not emptied by a new file.
    EXPECT_EQ(Player().GetComicsList().size(), 1u);
    // False means that the file has no comics_data2 element; the comics already read stay. The
    // next call adds to them, so the count goes from 1 to 2.
    EXPECT_FALSE(Player().ParseComicsData2(Parse("<level/>")));
    EXPECT_TRUE(Player().ParseComicsData2(Parse("<level><comics_data2><comics id='c'/></comics_data2></level>")));
    EXPECT_EQ(Player().GetComicsList().size(), 2u);
}

// ---- The action format ----

const char* const kGroups = R"(<level><comics_data2><comics id='g'>
  <slides>
    <slide name='first' time='250' key_frame='k'>
      <actions>
        <action id='bg' alias_master='back' filename='comics/start/desert.xml' command='alpha' params='255'/>
        <action id='glow' alias_child='back' command='alpha_ping' params='1 2 3'/>
      </actions>
    </slide>
  </slides>
  <slides>
    <slide>
      <text_data><text_block author_id='heroine'><text>id_comics_start_heroine</text></text_block><text_block/></text_data>
      <actions>
        <action id='bg' alias_master='back' filename='comics/bus/road.xml'/>
        <action alias_child='back' command='Alpha'/>
      </actions>
    </slide>
    <slide name='third' key_frame=''/>
  </slides>
</comics></comics_data2></level>)";

// Both groups in the file use the alias "back" and the id "bg". From the second group on, names
// get a suffix with the group's index, "__group_1" here, and this keeps the two apart once all
// slides stand in one list.
TEST_F(ComicsReadTest, GroupsKeepAliasesApart) {
    OpenComicsPack();
    LoadText(kGroups);
    ASSERT_EQ(Player().GetComicsList().size(), 1u);
    const CComicsScene2::COMICS& comics = *Player().GetComicsList()[0];
    // Two groups with one and two slides become one list of three, in file order.
    ASSERT_EQ(comics.slides.size(), 3u);
    const Slide& first = *comics.slides[0];
    const Slide& second = *comics.slides[1];
    EXPECT_EQ(first.name, u"first");
    EXPECT_EQ(first.time, 250);
    EXPECT_EQ(first.keyFrame, u"k");
    // An empty name stays empty and does not turn into a bare suffix; the same holds for an action
    // without an id.
    EXPECT_EQ(second.name, u"");
    // A missing time reads as -1, which keeps it distinct from a written time of 0.
    EXPECT_EQ(second.time, -1);
    EXPECT_EQ(comics.slides[2]->name, u"third__group_1");
    EXPECT_TRUE(comics.slides[2]->keyFrame.empty());

    ASSERT_EQ(second.actions.size(), 2u);
    EXPECT_EQ(second.actions[0]->id, u"bg__group_1");
    EXPECT_EQ(second.actions[0]->aliasMaster, u"back__group_1");
    EXPECT_EQ(second.actions[0]->fileName, u"comics/bus/road.xml");
    EXPECT_EQ(second.actions[1]->aliasChild, u"back__group_1");
    EXPECT_TRUE(second.actions[1]->id.empty());
    EXPECT_EQ(first.actions[0]->id, u"bg");

    // Each child works on the object of its own group's master.
    EXPECT_NE(first.actions[0]->handle, -1);
    EXPECT_NE(second.actions[0]->handle, -1);
    EXPECT_NE(first.actions[0]->handle, second.actions[0]->handle);
    EXPECT_EQ(first.actions[1]->handle, first.actions[0]->handle);
    EXPECT_EQ(second.actions[1]->handle, second.actions[0]->handle);
    // Lookups take the alias with its suffix, as it is stored, and not as it is written in the
    // file.
    EXPECT_EQ(comics.FindMasterHandle(u"back__group_1"), second.actions[0]->handle);
    // New objects start hidden.
    EXPECT_EQ(Player().GetAniObject(first.actions[0]->handle)->GetAlpha(), 0);

    // A block without a "text" element is kept, empty.
    ASSERT_EQ(second.textBlocks.size(), 2u);
    EXPECT_EQ(second.textBlocks[0].authorId, u"heroine");
    // The text element held an id, which was replaced by its entry in the text table.
    EXPECT_EQ(second.textBlocks[0].text, u"One more layer, I told myself, and then home. The sand had other plans.");
    EXPECT_TRUE(second.textBlocks[1].text.empty());
    EXPECT_TRUE(second.textBlocks[1].paragraphs.empty());
    EXPECT_TRUE(second.textBlocks[1].lines.empty());
}

// A child whose master comes after it has no object; one warning names the file.
TEST_F(ComicsReadTest, ChildBeforeItsMasterHasNoObject) {
    OpenComicsPack();
    testing::internal::CaptureStderr();
    LoadText(R"(<level><comics_data2><comics id='late'><slides>
      <slide><actions><action alias_child='x' command='alpha'/><action alias_child='nowhere'/></actions></slide>
      <slide><actions><action alias_master='x' filename='comics/start/sun.xml'/><action alias_child='x'/></actions></slide>
    </slides></comics></comics_data2></level>)");
    const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
    const CComicsScene2::COMICS& comics = *Player().GetComicsList()[0];
    // Aliases are resolved in reading order and not revisited. The master "x" appears in the next
    // slide, so this child keeps -1, while the child that follows the master there gets its
    // handle.
    EXPECT_EQ(comics.slides[0]->actions[0]->handle, -1);
    EXPECT_EQ(comics.slides[0]->actions[1]->handle, -1);
    EXPECT_NE(comics.slides[1]->actions[0]->handle, -1);
    EXPECT_EQ(comics.slides[1]->actions[1]->handle, comics.slides[1]->actions[0]->handle);
    // Both unresolved children, the early one and the one without any master, are counted in a
    // single line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fixture.xml: 2 alias child"), std::string::npos) << warnings[0];
}

// The alignment list runs parallel to the paragraphs: 0 marks a centred one and -1 one without a
// mark.
struct MarkupCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> paragraphs;
    std::vector<int> alignment;
    bool hasBreaks;
};

TEST_F(ComicsReadTest, MarkupSplitsParagraphs) {
    // A break separates, so a text ending in one gives an extra empty paragraph. The centring
    // marker counts at the start of a paragraph, where it is removed; further inside it stays as
    // plain text. An empty text still gives one empty paragraph. The 4095 character limit applies
    // to each paragraph by itself, so the "x" after the long one is kept.
    const MarkupCase cases[] = {
        {"plain", u"Just words.", {u"Just words."}, {-1}, false},
        {"title and body", u"<$ALIGN=CENTER>Title<$ENTER_CODE>Body text", {u"Title", u"Body text"}, {0, -1}, true},
        {"ends in a break", u"One<$ENTER_CODE>", {u"One", u""}, {-1, -1}, true},
        {"centre marker inside", u"A <$ALIGN=CENTER>B", {u"A <$ALIGN=CENTER>B"}, {-1}, false},
        {"centred only", u"<$ALIGN=CENTER>", {u""}, {0}, false},
        {"empty", u"", {u""}, {-1}, false},
        {"long paragraph cut",
         std::u16string(5000, u'p') + u"<$ENTER_CODE>x",
         {std::u16string(4095, u'p'), u"x"},
         {-1, -1},
         true},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextBlock block;
        block.text = c.text;
        // Splitting needs nothing but the block's text, so these cases run without a player, a
        // font or loaded resources.
        block.SplitMarkup();
        EXPECT_EQ(block.paragraphs, c.paragraphs);
        EXPECT_EQ(block.alignment, c.alignment);
        EXPECT_EQ(block.hasBreaks, c.hasBreaks);
    }
}

// The narrator's blocks take the wider box; blocks with breaks keep their paragraphs as lines,
// the others are wrapped (and their centring marks only the first line).
TEST_F(ComicsReadTest, TextsAreWrappedToTheirBoxes) {
    OpenComicsPack();
    // The markers are written with &lt; and &gt; because a bare angle bracket would be taken for
    // an XML tag.
    LoadText(R"(<level><comics_data2><comics id='w'><slides><slide><text_data>
      <text_block author_id='id_author'><text>&lt;$ALIGN=CENTER&gt;A title&lt;$ENTER_CODE&gt;A body line that is far longer than the box is wide, yet stays one line</text></text_block>
      <text_block author_id='id_author'><text>&lt;$ALIGN=CENTER&gt;word word word word word word word word word word word word</text></text_block>
      <text_block author_id='guide'><text>word word word word word word word word word word word word</text></text_block>
    </text_data></slide></slides></comics></comics_data2></level>)");
    const Slide& slide = *Player().GetComicsList()[0]->slides[0];
    ASSERT_EQ(slide.textBlocks.size(), 3u);
    const TextBlock& breaks = slide.textBlocks[0];
    EXPECT_EQ(breaks.width, 555);
    // The body is wider than 555 pixels, but a block with breaks is not wrapped: the paragraphs
    // become the lines unchanged, and their alignment carries over one to one.
    EXPECT_EQ(breaks.lines, breaks.paragraphs);
    EXPECT_EQ(breaks.alignment, (std::vector<int>{0, -1}));
    const TextBlock& narrator = slide.textBlocks[1];
    EXPECT_EQ(narrator.width, 555);
    // Twelve words of four letters at 12 pixels a character (the wrap leaves the blank before a
    // word out of its measure): 9 fit in 555, 8 in 465.
    ASSERT_EQ(narrator.lines.size(), 2u);
    EXPECT_EQ(narrator.lines[0], u"word word word word word word word word word");
    // The twelve words were one centred paragraph. After wrapping, the first line keeps the 0 and
    // the second gets -1, so the two lists stay equally long.
    EXPECT_EQ(narrator.alignment, (std::vector<int>{0, -1}));
    const TextBlock& guide = slide.textBlocks[2];
    // Eight words with their blanks are 39 characters, or 468 pixels, slightly more than the box.
    // They fit because the blank before the eighth is not measured, which makes it 456; a ninth
    // word would bring it to 516.
    EXPECT_EQ(guide.width, 465);
    EXPECT_EQ(guide.lines.size(), 2u);
    EXPECT_EQ(guide.lines[0], u"word word word word word word word word");
    EXPECT_EQ(guide.alignment, (std::vector<int>{-1, -1}));
    // The font was handed over: justified to the box, black and hidden until a page shows.
    EAniObject* font = Player().GetTextFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetColor(), 0u);
    EXPECT_EQ(Player().GetTextFont()->GetJustifyWidth(), 465.0f);
}

// The factory takes its commands exactly; whatever it does not know does nothing.
TEST_F(ComicsReadTest, ReactorFactoryMatchesCommandsExactly) {
    struct Row {
        const char16_t* command;
        const char* kind;
    };
    // A different case, a trailing blank or a shortened name is enough to miss a command. Such a
    // name gives the empty reactor and not a null pointer, so callers can run what they get
    // without checking for an unknown command.
    const Row rows[] = {{u"alpha", "alpha"},  {u"alpha_fade", "fade"},  {u"alpha_ping", "ping"},
                        {u"move_to", "move"}, {u"rotate_to", "rotate"}, {u"Alpha", "empty"},
                        {u"", "empty"},       {u"alpha ", "empty"},     {u"move", "empty"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto reactor = Action::CreateReactor(row.command, u"1 2 3");
        ASSERT_NE(reactor, nullptr);
        // The first cast that succeeds names the kind. A reactor of some other type ends as "?",
        // which matches no row and fails the comparison.
        const std::string kind = dynamic_cast<Action::AlphaActionReactor*>(reactor.get())       ? "alpha"
                                 : dynamic_cast<Action::AlphaFadeActionReactor*>(reactor.get()) ? "fade"
                                 : dynamic_cast<Action::AlphaPingActionReactor*>(reactor.get()) ? "ping"
                                 : dynamic_cast<Action::MoveToActionReactor*>(reactor.get())    ? "move"
                                 : dynamic_cast<Action::RotateToActionReactor*>(reactor.get())  ? "rotate"
                                 : dynamic_cast<Action::EmptyActionReactor*>(reactor.get())     ? "empty"
                                                                                                : "?";
        EXPECT_EQ(kind, row.kind);
    }
}

} // namespace
} // namespace storytest
