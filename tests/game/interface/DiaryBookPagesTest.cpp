// Opening a book's pages as the story goes on: the counts, which entries show, which count as
// read, the arrows, the bookmarks book's rules for counts opened twice, and the reset.
#include "engine/scene/Button.h"
#include "tests/game/interface/DiaryBookTestData.h"
#include "tests/game/interface/DiaryTestEnv.h"

namespace diarytest {
namespace {

class DiaryBookPagesTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenDemoPackWithBook(BookFile(SimplePages(3), SimplePages(20)));
        InitBooks();
    }

    CDnevnikTabBookmarkScene& Bookmarks() { return Books().GetBookmarks(); }
    EButton* Arrow(CPictureAndTextScene& book, bool next) {
        return dynamic_cast<EButton*>(book.GetAniObject(next ? book.GetNextButton() : book.GetPrevButton()));
    }
    // "active seen" of a page's two texts, e.g. "10 00".
    std::string Marks(CPictureAndTextScene& book, int page) {
        std::string marks;
        for (const DiaryText& text : book.GetPages()[static_cast<std::size_t>(page)].texts)
            marks += std::string(marks.empty() ? "" : " ") + (text.active ? "1" : "0") + (text.seen ? "1" : "0");
        return marks;
    }
    void Open(int count, bool show) { Bookmarks().OpenPages(count, &GlobalStore(), show); }
};

TEST_F(DiaryBookPagesTest, AFirstOpeningRoundsUpToASpreadAndShowsItsFirstPage) {
    CDnevnikTabBookmarkScene& book = Bookmarks();
    EXPECT_EQ(book.GetCurrentPage(), -1);
    EXPECT_FALSE(book.HasUnreadItems());
    Open(3, true);
    EXPECT_EQ(book.GetOpened(), 4);
    EXPECT_EQ(book.GetLastOpened(), 0);
    EXPECT_EQ(book.GetCurrentPage(), 0);
    EXPECT_EQ(book.GetShowed(), 0);
    // The shown spread is read; the entries waiting for their event do not show yet.
    EXPECT_EQ(Marks(book, 0), "11 00");
    EXPECT_EQ(Marks(book, 1), "11 00");
    EXPECT_EQ(Marks(book, 2), "10 00");
    EXPECT_TRUE(book.HasUnreadItems());
    EXPECT_NE(book.GetPages()[0].pictures[0].object, -1);
    EXPECT_EQ(book.GetPages()[2].pictures[0].object, -1);

    // The arrows: dimmed and off at the first and at the last opened spread.
    struct ArrowCase {
        int page;
        bool prevOn;
        bool nextOn;
    };
    for (const ArrowCase& c : {ArrowCase{0, false, true}, ArrowCase{3, true, false}, ArrowCase{1, false, true}}) {
        SCOPED_TRACE(c.page);
        book.GoToPage(c.page);
        EXPECT_EQ(book.GetCurrentPage(), c.page / 2 * 2);
        EXPECT_EQ(Arrow(book, false)->IsEnabled(), c.prevOn);
        EXPECT_EQ(Arrow(book, false)->GetAlpha(), c.prevOn ? 255 : 128);
        EXPECT_EQ(Arrow(book, true)->IsEnabled(), c.nextOn);
        EXPECT_EQ(Arrow(book, true)->GetAlpha(), c.nextOn ? 255 : 128);
    }
    // Having looked at the second spread, everything opened is read.
    book.GoToPage(2);
    EXPECT_FALSE(book.HasUnreadItems());
    // Pages the book does not have change nothing.
    book.GoToPage(20);
    book.GoToPage(-1);
    EXPECT_EQ(book.GetCurrentPage(), 2);
}

TEST_F(DiaryBookPagesTest, OpeningAgainShowsTheEntriesWhoseEventsHoldNow) {
    CDnevnikTabBookmarkScene& book = Bookmarks();
    Open(6, true);
    book.GoToPage(5);
    EXPECT_FALSE(book.HasUnreadItems());
    GlobalStore().SetEventValue(u"open_bookmarks_state", 1);
    Open(6, false);
    EXPECT_EQ(book.GetOpened(), 6);
    EXPECT_EQ(Marks(book, 0), "11 10");
    EXPECT_EQ(Marks(book, 5), "11 10");
    EXPECT_EQ(Marks(book, 6), "10 00");
    EXPECT_TRUE(book.HasUnreadItems());

    // After a reset nothing shows until pages open with a store again.
    book.ResetPages();
    EXPECT_EQ(book.GetCurrentPage(), -1);
    EXPECT_EQ(book.GetOpened(), 0);
    EXPECT_EQ(book.GetLastOpened(), -1);
    EXPECT_EQ(book.GetShowed(), 0);
    EXPECT_FALSE(book.HasUnreadItems());
    EXPECT_EQ(Marks(book, 0), "00 00");
    // Picture objects made once stay.
    EXPECT_NE(book.GetPages()[0].pictures[0].object, -1);
    book.OpenPages(4, nullptr, false);
    EXPECT_EQ(Marks(book, 0), "00 00");
    EXPECT_FALSE(book.HasUnreadItems());
    Open(4, false);
    EXPECT_EQ(Marks(book, 0), "10 10");
}

TEST_F(DiaryBookPagesTest, TheBookmarksRulesTurnBackForCountsTheStoryOpensTwice) {
    struct Case {
        int before;
        int requested;
        int opened, lastOpened, showed, current;
    };
    const Case cases[] = {
        {4, 3, 4, 2, 2, -1},
        {4, 4, 4, 2, 2, -1},
        {8, 8, 8, 6, 6, -1},
        // From ten to twelve the book turns back to pages 8 and 9.
        {10, 12, 12, 8, 8, 8},
        // Twelve again: the spread of pages 10 and 11 counts as read and the book turns to 8.
        {12, 12, 12, 12, 12, 8},
        {14, 14, 14, 12, 13, -1},
        {16, 16, 16, 14, 14, -1},
        {18, 18, 18, 16, 16, -1},
        // Counts without a rule.
        {6, 6, 6, 6, 6, -1},
        {20, 20, 20, 20, 20, -1},
        {12, 11, 12, 12, 12, -1},
        {0, 12, 12, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.requested));
        CDnevnikTabBookmarkScene& book = Bookmarks();
        book.ResetPages();
        if (c.before > 0)
            Open(c.before, false);
        Open(c.requested, false);
        EXPECT_EQ(book.GetOpened(), c.opened);
        EXPECT_EQ(book.GetLastOpened(), c.lastOpened);
        EXPECT_EQ(book.GetShowed(), c.showed);
        EXPECT_EQ(book.GetCurrentPage(), c.current);
        EXPECT_FALSE(book.IsReopenPending());
        EXPECT_FALSE(book.IsTurnBackPending());
    }
}

TEST_F(DiaryBookPagesTest, TwelveOpenedAgainReadsPagesTenAndElevenAndTurnsToEight) {
    CDnevnikTabBookmarkScene& book = Bookmarks();
    Open(12, false);
    GlobalStore().SetEventValue(u"open_bookmarks_state", 1);
    Open(12, false);
    EXPECT_EQ(Marks(book, 10), "11 11");
    EXPECT_EQ(Marks(book, 11), "11 11");
    EXPECT_EQ(book.GetCurrentPage(), 8);
    EXPECT_NE(book.GetPages()[11].pictures[0].object, -1);
    EXPECT_FALSE(book.HasUnreadItems());
    // The unread page the diary would turn to is capped at the last page.
    Open(20, false);
    Open(30, false);
    EXPECT_EQ(book.GetShowed(), 20);
    EXPECT_EQ(book.GetFirstUnreadPage(), 19);
}

TEST_F(DiaryBookPagesTest, TheArrowsTurnASpreadWhenClicked) {
    CDnevnikTabBookmarkScene& book = Bookmarks();
    Open(6, true);
    std::uint32_t now = 0;
    // Hover, press, then updates until the press look has played and the click is reported.
    const auto click = [&](bool next) {
        const platform::gfx::Rect rect = Arrow(book, next)->GetScreenRect();
        const int x = rect.left + 10;
        const int y = rect.top + 10;
        book.OnMouseMove(x, y, 0);
        book.OnLButtonDown(x, y, 0);
        for (int i = 0; i < 10; ++i)
            book.Update(now += 100);
    };
    book.Update(now);
    click(true);
    EXPECT_EQ(book.GetCurrentPage(), 2);
    click(true);
    EXPECT_EQ(book.GetCurrentPage(), 4);
    // The last opened spread: the next arrow is off.
    click(true);
    EXPECT_EQ(book.GetCurrentPage(), 4);
    click(false);
    EXPECT_EQ(book.GetCurrentPage(), 2);
}

TEST_F(DiaryBookPagesTest, AResetBookDrawsNothingUntilItTurnsToAPage) {
    CDnevnikTabBookmarkScene& book = Bookmarks();
    Open(4, true);
    const auto drawn = [&] {
        const auto frame = Frame([&](const SpriteHolder& holder) { book.Render(holder); });
        int lit = 0;
        for (int y = 100; y < 600; y += 4) {
            for (int x = 80; x < 950; x += 4)
                lit += (frame.At(x, y) & 0x00FFFFFFu) != 0 ? 1 : 0;
        }
        return lit;
    };
    const int before = drawn();
    EXPECT_GT(before, 0);
    book.ResetPages();
    // Only the ribbon.
    EXPECT_LT(drawn(), before);
    const int ribbon = drawn();
    Open(4, false);
    EXPECT_EQ(drawn(), ribbon);
    book.GoToPage(0);
    EXPECT_EQ(drawn(), before);
}

} // namespace
} // namespace diarytest
