// The books in the real game object: start-up reads them (and cannot go on without them), and the
// game's command 13 makes both forget their pages.
#include "engine/core/GameCodes.h"
#include "game/GameLayer.h"
#include "game/interface/DiaryBooks.h"
#include "tests/game/interface/DiaryTestEnv.h"
#include "tests/support/GameHost.h"

#include <sstream>

namespace diarytest {
namespace {

const std::u16string kBookEntry = u"data\\scr_eng\\dnevnik_data.xml";

// The built demo game's pack entries with the book replaced (or left out when text is null).
testsupport::PackEntries DemoEntriesWithBook(const char* text) {
    // A null text can't go in as an entry's content, so it picks the other call, which lists the
    // book's entry among the removed ones.
    if (text)
        return testsupport::DemoPackEntries({{kBookEntry, text}});
    return testsupport::DemoPackEntries({}, {kBookEntry});
}

// Cuts the captured text at its newlines. Empty text gives no lines, a last line without a newline
// still counts, and so does a blank one, so a stray blank line would fail the one-line check.
std::vector<std::string> StderrLines(const std::string& captured) {
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DiaryStartup, ABookThatCannotBeReadStopsTheGameWithOneLine) {
    struct Case {
        const char* what;
        const char* book;
        std::vector<std::string> parts;
    };
    // The first book leaves its elements unclosed and fails in parsing, and the second isn't in
    // the pack. The third is well-formed XML, so reading gets as far as the history section's font
    // and the message names the font file instead of the book file.
    const Case cases[] = {
        {"broken XML", "<dnevnik_data><bookmarks_data>", {"bookmarks book", "dnevnik_data.xml: malformed XML"}},
        {"no book", nullptr, {"bookmarks book", "dnevnik_data.xml: not in the pack"}},
        {"the history's page-number font is there, its section's own is not",
         "<d><bookmarks_data/><history_data font=\"none_such.xml\"/></d>",
         {"history book", "none_such.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::GameHost host;
        ASSERT_TRUE(host.WriteStartableContent());
        ASSERT_TRUE(host.WritePack(DemoEntriesWithBook(c.book)));
        host.Options().registerGameLayer = &game::RegisterGameLayer;
        // Capture starts after the content is written, so output from that step isn't counted.
        // Until the capture is taken back only EXPECT is used, because an early return would leave
        // stderr captured for the next case.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host.Start());
        std::vector<std::string> lines = StderrLines(testing::internal::GetCapturedStderr());
        // A font that is not there is also reported by the font loader.
        std::erase_if(lines, [](const std::string& line) { return line.find("font not found") != std::string::npos; });
        // ASSERT, because lines[0] is read below and an empty list has none.
        ASSERT_EQ(lines.size(), 1u);
        for (const std::string& part : c.parts)
            EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
        EXPECT_EQ(host.Shutdown(), -1);
    }
}

TEST(DiaryStartup, TheGameReadsBothBooksAndItsResetCommandClosesThem) {
    testsupport::GameHost host;
    host.UseGameFolder(testsupport::BuiltDemoGame());
    host.Options().registerGameLayer = &game::RegisterGameLayer;
    ASSERT_TRUE(host.Start());
    CDiaryBooks* books = game::GameDiaryBooks();
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->GetBookmarks().GetPageCount(), 20);
    EXPECT_EQ(books->GetHistory().GetPageCount(), 30);

    EGameDialogSystem& store = host.Game().GetDialogSystem();
    // The event is set first, so the store handed to OpenPages already holds it. The later check
    // for unread items proves there is something for the reset to clear.
    store.SetEventValue(u"open_bookmarks_state", 1);
    books->GetBookmarks().OpenPages(4, &store, false);
    books->GetHistory().OpenPages(2, &store, true);
    ASSERT_TRUE(books->GetBookmarks().HasUnreadItems());
    // -1 is the expected answer here and no sign of failure: the checks below show that the
    // command did its work.
    EXPECT_EQ(host.Game().Command(kCmdResetDiaryBooks, 0), -1);
    // The casts give both elements one type, which a braced list in a range-for needs.
    for (CPictureAndTextScene* book : {static_cast<CPictureAndTextScene*>(&books->GetBookmarks()),
                                       static_cast<CPictureAndTextScene*>(&books->GetHistory())}) {
        EXPECT_EQ(book->GetOpened(), 0);
        EXPECT_EQ(book->GetCurrentPage(), -1);
        EXPECT_FALSE(book->HasUnreadItems());
    }
    EXPECT_EQ(host.Shutdown(), 0);
}

} // namespace
} // namespace diarytest
