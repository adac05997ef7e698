// A book's saved state ("tag_data") and its drawing: the spread, the page number, and the pages
// a book or a save may lack.
#include "tests/game/interface/DiaryBookTestData.h"
#include "tests/game/interface/DiaryTestEnv.h"
#include "tests/support/GoldenImage.h"

#include <tinyxml.h>

#include <string>

namespace diarytest {
namespace {

// Checks how a diary book's progress goes to and from the "tag_data" element, and how its spreads
// are drawn. Tests build a bookmarks book from page markup, bring its counts and marks to a known
// point with OpenPages or ResetPages, then save, load or render it. Loading writes over the book
// in place: an attribute or field the state lacks leaves the earlier value, so the table-driven
// tests reset the book before each case. Out-of-range numbers are expected to be bounded with one
// warning on stderr while the load still succeeds.
class DiaryBookStateTest : public DiaryTest {
protected:
    // Has to run before Bookmarks() is used for anything, since the pages are read from the pack
    // by InitBooks(). The history section is left without pages.
    void OpenBook(std::string_view bookmarks) {
        OpenDemoPackWithBook(BookFile("", bookmarks));
        InitBooks();
    }
    CDnevnikTabBookmarkScene& Bookmarks() { return Books().GetBookmarks(); }
    // SaveState adds "tag_data" as a child of the element it is given. The parent owns that child,
    // so it is printed to text before the parent goes out of scope.
    std::string Saved(const CPictureAndTextScene& book) {
        TiXmlElement parent("dnevnik_data");
        EXPECT_TRUE(book.SaveState(&parent));
        return Print(*parent.FirstChildElement("tag_data"));
    }
    // The result always has an "opened_pages" element, even when it is empty. A state without one
    // has to be parsed directly.
    const TiXmlElement* TagData(std::string_view attributes, std::string_view pages) {
        return Parse("<tag_data " + std::string(attributes) + "><opened_pages>" + std::string(pages) +
                     "</opened_pages></tag_data>");
    }
};

TEST_F(DiaryBookStateTest, SavesTheCountsAndTwoMarksPerEntryOfEveryOpenedPage) {
    OpenBook(std::string(kLayoutPage) + SimplePages(3));
    CDnevnikTabBookmarkScene& book = Bookmarks();
    book.OpenPages(4, &GlobalStore(), true);
    // Each pair is "active seen". Pages 0 and 1 are the shown spread, so their active entries read
    // "1 1"; pages 2 and 3 are opened but not looked at, so "1 0". "0 0" marks entries still
    // waiting for their event: on the first page the second picture and the four lines wrapped
    // from one text. The text with a negative width has no pair at all.
    EXPECT_EQ(Saved(book), "<tag_data opened_page=\"4\" showed_page=\"0\" current_page=\"0\" last_opened_page=\"0\">"
                           "<opened_pages>"
                           "<page><pictures states=\"1 1, 0 0, \" />"
                           "<texts states=\"1 1, 0 0, 0 0, 0 0, 0 0, 1 1, 1 1, 1 1, \" /></page>"
                           "<page><pictures states=\"1 1, \" /><texts states=\"1 1, 0 0, \" /></page>"
                           "<page><pictures states=\"1 0, \" /><texts states=\"1 0, 0 0, \" /></page>"
                           "<page><pictures states=\"1 0, \" /><texts states=\"1 0, 0 0, \" /></page>"
                           "</opened_pages></tag_data>");
    EXPECT_FALSE(book.SaveState(nullptr));

    // Back from a reset book, the save restores it exactly.
    const std::string saved = Saved(book);
    // Clears the counts and marks, so that the equal output below can only come from the load.
    book.ResetPages();
    ASSERT_TRUE(book.LoadState(Parse(saved)));
    EXPECT_EQ(Saved(book), saved);
    // Pages 2 and 3 came back active but unseen.
    EXPECT_TRUE(book.HasUnreadItems());
}

TEST_F(DiaryBookStateTest, StatesGoToTheEntriesInOrderAndMissingOnesKeepTheirValues) {
    OpenBook(std::string(kLayoutPage) + SimplePages(1));
    CDnevnikTabBookmarkScene& book = Bookmarks();
    struct Case {
        const char* pictures;
        bool firstActive, firstSeen, secondActive, secondSeen;
    };
    // Fields are split at commas. In "0 1, 1, 1 1, 1 1, " the second field is a lone 1, giving
    // active 1 and seen 0, and the last two fields have no picture to go to.
    const Case cases[] = {
        {"1 0, 1 1, ", true, false, true, true},
        // Extra fields are ignored; a missing number reads as 0.
        {"0 1, 1, 1 1, 1 1, ", false, true, true, false},
        // Entries past the fields keep what they had (the first picture is active from the start).
        {"", true, false, false, false},
        {"0 1", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        book.ResetPages();
        // Opening without showing gives the first picture active and unseen, the values the cases
        // with too few fields fall back on.
        book.OpenPages(2, &GlobalStore(), false);
        ASSERT_TRUE(book.LoadState(TagData("", std::string("<page><pictures states=\"") + c.pictures +
                                                   "\"/><texts states=\"1 1, 1 0\"/></page>")));
        const std::vector<DiaryPicture>& pictures = book.GetPages()[0].pictures;
        EXPECT_EQ(pictures[0].active, c.firstActive);
        EXPECT_EQ(pictures[0].seen, c.firstSeen);
        EXPECT_EQ(pictures[1].active, c.secondActive);
        EXPECT_EQ(pictures[1].seen, c.secondSeen);
        EXPECT_TRUE(book.GetPages()[0].texts[0].seen);
        // This text waits for an event that is not set here, so its active mark comes from the
        // saved "1 0".
        EXPECT_TRUE(book.GetPages()[0].texts[1].active);
        EXPECT_FALSE(book.GetPages()[0].texts[1].seen);
    }
}

TEST_F(DiaryBookStateTest, ASavedPageOutsideTheBookIsReadAsNoneWithAWarning) {
    OpenBook(SimplePages(4));
    CDnevnikTabBookmarkScene& book = Bookmarks();
    struct Case {
        const char* attributes;
        int current;
        bool warns;
    };
    // With four pages the valid values are 0 to 3, plus -1 for no page, which is accepted
    // silently. 4 is the first index past the end.
    const Case cases[] = {
        {"current_page=\"2\"", 2, false},  {"current_page=\"-1\"", -1, false}, {"current_page=\"4\"", -1, true},
        {"current_page=\"99\"", -1, true}, {"current_page=\"-7\"", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        book.ResetPages();
        // Only one stderr capture can be open at a time, so each case ends its own before the next
        // begins.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(book.LoadState(TagData(std::string("opened_page=\"4\" ") + c.attributes, "")));
        const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(book.GetCurrentPage(), c.current);
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u);
        // Drawing the book never reaches past it.
        Frame([&](const SpriteHolder& holder) { book.Render(holder); });
    }
}

TEST_F(DiaryBookStateTest, SavedPageCountsBeyondTheBookAreBoundedWithAWarning) {
    // Five pages open as three spreads: six pages count as opened.
    OpenBook(SimplePages(5));
    CDnevnikTabBookmarkScene& book = Bookmarks();
    struct Case {
        const char* attribute;
        int value;
        int opened;
        int showed;
        int lastOpened;
        bool warns;
    };
    // Opened and showed counts are held to 0 to 6, the last opened one to -1 to 6. The columns a
    // case does not set show the values left by the reset: 0, 0 and -1.
    const Case cases[] = {
        {"opened_page", 6, 6, 0, -1, false},
        {"opened_page", 7, 6, 0, -1, true},
        {"opened_page", 0, 0, 0, -1, false},
        {"opened_page", -1, 0, 0, -1, true},
        {"opened_page", 2147483647, 6, 0, -1, true},
        {"showed_page", 6, 0, 6, -1, false},
        {"showed_page", 7, 0, 6, -1, true},
        {"showed_page", -1, 0, 0, -1, true},
        {"last_opened_page", -1, 0, 0, -1, false},
        {"last_opened_page", -2, 0, 0, -1, true},
        {"last_opened_page", 6, 0, 0, 6, false},
        {"last_opened_page", 7, 0, 0, 6, true},
        {"last_opened_page", 2147483647, 0, 0, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + std::to_string(c.value));
        book.ResetPages();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(book.LoadState(TagData(std::string(c.attribute) + "=\"" + std::to_string(c.value) + "\"", "")));
        const std::vector<std::string> warnings = WarningLines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(book.GetOpened(), c.opened);
        EXPECT_EQ(book.GetShowed(), c.showed);
        EXPECT_EQ(book.GetLastOpened(), c.lastOpened);
        // Stops the test on a wrong count, so warnings[0] below is not read from an empty list.
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_NE(warnings[0].find(c.attribute), std::string::npos) << warnings[0];
        }
    }
    // An odd count at the int limit once never finished the next opening of pages.
    book.ResetPages();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(book.LoadState(TagData("opened_page=\"2147483647\" last_opened_page=\"2147483647\"", "")));
    testing::internal::GetCapturedStderr();
    // Both counts were bounded to 6 by the load, and a request for 4 pages does not lower them.
    book.OpenPages(4, &GlobalStore(), true);
    EXPECT_EQ(book.GetLastOpened(), 6);
}

TEST_F(DiaryBookStateTest, AbsentCountsStayAndAStateWithoutPagesFails) {
    OpenBook(SimplePages(4));
    CDnevnikTabBookmarkScene& book = Bookmarks();
    book.OpenPages(4, &GlobalStore(), true);
    EXPECT_FALSE(book.LoadState(nullptr));
    EXPECT_FALSE(book.LoadState(Parse("<tag_data opened_page=\"2\"/>")));
    // The counts were read before the pages were missed.
    EXPECT_EQ(book.GetOpened(), 2);
    // Only the showed count is given, so opened stays at the 2 taken from the failed load, and the
    // current and last opened pages stay at 0 from OpenPages.
    ASSERT_TRUE(book.LoadState(TagData("showed_page=\"3\"", "")));
    EXPECT_EQ(book.GetOpened(), 2);
    EXPECT_EQ(book.GetShowed(), 3);
    EXPECT_EQ(book.GetCurrentPage(), 0);
    EXPECT_EQ(book.GetLastOpened(), 0);

    // A "states" value is read up to 4095 characters.
    std::string states;
    // 1000 fields of five characters make 5000, past the limit.
    for (int i = 0; i < 1000; ++i)
        states += "1 1, ";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(book.LoadState(TagData("", "<page><texts states=\"" + states + "\"/></page>")));
    EXPECT_EQ(WarningLines(testing::internal::GetCapturedStderr()).size(), 1u);
    // The second field lies well inside the part that is read, so it still applies.
    EXPECT_TRUE(book.GetPages()[0].texts[1].active);
}

TEST_F(DiaryBookStateTest, DrawsTheSpreadWithItsTitlesLinesAndPageNumber) {
    // The pages are numbered from 1 so that the one facing the layout page has an odd index and is
    // placed at x 544, on the right half. SimplePages would start at index 0 and put it at x 100,
    // over the left page.
    OpenBook(std::string(kLayoutPage) + SimplePage(1) + SimplePage(2) + SimplePage(3));
    CDnevnikTabBookmarkScene& book = Bookmarks();
    // Set before the pages open, because opening is when the waiting texts become active.
    GlobalStore().SetEventValue(u"open_bookmarks_state", 1);
    book.OpenPages(4, &GlobalStore(), true);
    testsupport::ExpectMatchesGolden(FrameOnPaper([&](const SpriteHolder& holder) { book.Render(holder); }),
                                     "diary_book_layout_spread");
}

TEST_F(DiaryBookStateTest, TheLastSpreadOfABookWithAnOddPageCountHasOnlyItsLeftPage) {
    OpenBook(SimplePages(3));
    CDnevnikTabBookmarkScene& book = Bookmarks();
    // Three pages still count as two spreads, so 4 can be opened. Nothing is shown yet, which is
    // why GoToPage has to follow before drawing.
    book.OpenPages(4, &GlobalStore(), false);
    book.GoToPage(2);
    EXPECT_EQ(book.GetCurrentPage(), 2);
    // The left page's picture is made although the spread has no right page.
    EXPECT_NE(book.GetPages()[2].pictures[0].object, -1);
    testsupport::ExpectMatchesGolden(FrameOnPaper([&](const SpriteHolder& holder) { book.Render(holder); }),
                                     "diary_book_odd_last_spread");
}

} // namespace
} // namespace diarytest
