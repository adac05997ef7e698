// Reading a diary book: its section of "dnevnik_data.xml", the layout of its texts into lines,
// and the books that cannot be read.
#include "engine/data/Strings.h"
#include "tests/game/interface/DiaryBookTestData.h"
#include "tests/game/interface/DiaryTestEnv.h"

namespace diarytest {
namespace {

using TextLines = std::vector<std::u16string>;
using DiaryBookReadTest = DiaryTest;

TEST_F(DiaryBookReadTest, LaysOutTitlesWrappedLinesAndParagraphsWhenRead) {
    OpenDemoPackWithBook(BookFile("", kLayoutPage));
    CDnevnikTabBookmarkScene& book = Books().GetBookmarks();
    ASSERT_TRUE(book.Init()) << book.GetFailure();
    ASSERT_EQ(book.GetPageCount(), 1);
    const DiaryPage& page = book.GetPages()[0];
    EXPECT_EQ(page.mainFont, &book.GetMainFont());

    ASSERT_EQ(page.pictures.size(), 2u);
    EXPECT_EQ(page.pictures[0].fileName, u"interface1/dnevnik/pictures/bookmark_00.xml");
    EXPECT_TRUE(page.pictures[0].active);
    EXPECT_FALSE(page.pictures[1].active);
    EXPECT_EQ(page.pictures[1].terms, (EventList{{u"recept_2half_take", 1, kApplySet, kCompareEqual}}));
    // Pictures are made when their spread is first shown.
    EXPECT_EQ(page.pictures[0].object, -1);

    struct Expected {
        TextLines lines;
        std::vector<int> styles;
        float x;
        float y;
        bool active;
    };
    const int main = DiaryText::kStyleMain;
    const int bold = DiaryText::kStyleBold;
    const std::vector<Expected> expected = {
        // The title, with the empty line its bold title adds.
        {{u"Title one", u"Title two", u""}, {}, 100, 112, true},
        // Both lines of the text are wrapped, each wrapped line a text of its own one line below.
        {{u"aaaa bbbb"}, {main}, 100, 190, false},
        {{u"cccc"}, {main}, 100, 214, false},
        {{u"dddd eeee"}, {main}, 100, 238, false},
        {{u"ffff"}, {main}, 100, 262, false},
        {{u"plain line"}, {}, 100, 470, true},
        // Paragraphs follow each other down; the bold one keeps its line breaks.
        {{u"gggg hhhh", u"iiii"}, {main, main}, 100, 300, true},
        {{u"jjjj kkkk", u"llll"}, {bold, bold}, 150, 348, true},
    };
    ASSERT_EQ(page.texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const DiaryText& text = page.texts[i];
        EXPECT_EQ(text.lines, expected[i].lines);
        EXPECT_EQ(text.lineStyles, expected[i].styles);
        EXPECT_FLOAT_EQ(text.x, expected[i].x);
        EXPECT_FLOAT_EQ(text.y, expected[i].y);
        EXPECT_EQ(text.active, expected[i].active);
        EXPECT_FALSE(text.seen);
        EXPECT_TRUE(text.segments.empty());
        EXPECT_EQ(text.isTitle, i == 0);
        EXPECT_EQ(text.firstLineIndent, DiaryText::kFirstLineIndent);
    }
    const DiaryText& title = page.texts[0];
    EXPECT_TRUE(title.hasBoldTitle);
    EXPECT_EQ(title.boldTitle, u"Bold");
    EXPECT_TRUE(title.centred);
    EXPECT_FLOAT_EQ(title.centreX, 200.0f);
    EXPECT_FLOAT_EQ(title.offsetY, 44.0f);
    EXPECT_FLOAT_EQ(page.texts[5].offsetY, 15.0f);
    // Every font the section names is black with a pixel between letters.
    for (EFont* font : {&book.GetMainFont(), &book.GetTitleFont(), &book.GetBoldFont()}) {
        EXPECT_GT(font->GetGlyphCount(), 0);
        EXPECT_EQ(font->GetLetterSpacing(), 1);
        EXPECT_EQ(font->GetColor(), 0xFF000000u);
    }
    EXPECT_EQ(book.GetPageNumberFont().GetColor(), 0xCC000000u);
}

TEST_F(DiaryBookReadTest, TextsOfTheTextTableAreLookedUpLineByLine) {
    OpenDemoPackWithBook(BookFile(R"(<page><texts>
        <text title="id_dnevnik_h01_title&#10;&#10;id_dnevnik_h02_title"/>
        <text text="id_dnevnik_close&#13;&#10;id_dnevnik_bm00_title"/>
        <text><add_text><text text="id_dnevnik_targets_title"/></add_text></text>
      </texts></page>)",
                                  ""));
    CDnevnikTabHistoryScene& book = Books().GetHistory();
    ASSERT_TRUE(book.Init()) << book.GetFailure();
    // Every page of the history book faces a blank page.
    ASSERT_EQ(book.GetPageCount(), 2);
    EXPECT_TRUE(book.GetPages()[1].texts.empty());
    EXPECT_TRUE(book.GetPages()[1].pictures.empty());
    const std::vector<DiaryText>& texts = book.GetPages()[0].texts;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].lines, (TextLines{u"Day one", u"The recipe"}));
    EXPECT_EQ(texts[1].lines, (TextLines{u"Close", u"Notes"}));
    EXPECT_EQ(texts[2].lines, (TextLines{u"Tasks"}));
}

TEST_F(DiaryBookReadTest, TheDemoBooksReadWithTheirPagesAndBlankHistoryPages) {
    OpenDemoPack();
    InitBooks();
    // The levels open up to 20 bookmark and 30 history pages: the demo books hold them all.
    EXPECT_EQ(Books().GetBookmarks().GetPageCount(), 20);
    EXPECT_EQ(Books().GetHistory().GetPageCount(), 30);
    EXPECT_TRUE(Books().GetBookmarks().GetFailure().empty());
}

TEST_F(DiaryBookReadTest, ABookThatCannotBeReadFailsWithItsReason) {
    const std::u16string bookEntry = u"data\\scr_eng\\dnevnik_data.xml";
    struct Case {
        const char* what;
        std::vector<std::pair<std::u16string, std::string>> replaced;
        std::vector<std::u16string> removed;
        bool initialises;
        std::string reason;
        int pages;
    };
    std::string deepBook = "<d><bookmarks_data>";
    for (int i = 0; i < 300; ++i)
        deepBook += "<p>";
    const Case cases[] = {
        {"no book file", {}, {bookEntry}, false, "data\\scr_eng\\dnevnik_data.xml: not in the pack", 0},
        {"broken XML",
         {{bookEntry, "<dnevnik_data><bookmarks_data>"}},
         {},
         false,
         "dnevnik_data.xml: malformed XML",
         0},
        {"no element", {{bookEntry, "<!-- nothing -->"}}, {}, false, "dnevnik_data.xml: malformed XML", 0},
        // Read through the common entry point: padded past the end, depth bounded.
        {"cut inside a character",
         {{bookEntry, "<d><bookmarks_data><page title=\"\xE2\x82"}},
         {},
         false,
         "dnevnik_data.xml: malformed XML",
         0},
        {"nested too deep",
         {{bookEntry, deepBook}},
         {},
         false,
         "dnevnik_data.xml: elements nested deeper than 256 levels, refused",
         0},
        {"a font that is not there",
         {{bookEntry, "<d><bookmarks_data font_title=\"no_such_font.xml\"/></d>"}},
         {},
         false,
         "names the font \"no_such_font.xml\" (font_title)",
         0},
        // The pages are read before the book's own objects are made.
        {"no page-number font",
         {},
         {u"data\\fonts\\myriadpro_cond_bold_26.xml"},
         false,
         "myriadpro_cond_bold_26.xml",
         20},
        // A book without its section, or without fonts, is empty but valid.
        {"no section", {{bookEntry, "<d><history_data/></d>"}}, {}, true, "", 0},
        {"no fonts named", {{bookEntry, "<d><bookmarks_data><page/></bookmarks_data></d>"}}, {}, true, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDemoPackWith(c.replaced, c.removed);
        CDnevnikTabBookmarkScene book;
        testing::internal::CaptureStderr();
        EXPECT_EQ(book.Init(), c.initialises);
        testing::internal::GetCapturedStderr();
        if (c.reason.empty())
            EXPECT_TRUE(book.GetFailure().empty()) << book.GetFailure();
        else
            EXPECT_NE(book.GetFailure().find(c.reason), std::string::npos) << book.GetFailure();
        EXPECT_EQ(book.GetPageCount(), c.pages);
    }
}

} // namespace
} // namespace diarytest
