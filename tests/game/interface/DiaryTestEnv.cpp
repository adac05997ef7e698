/*
 * Puts the diary tests on a game object that holds the real books, with content read from a pack
 * the test chooses. SetUp registers the interface module and builds the game; the test then opens
 * a pack, which also loads the stores and texts, and after that initialises the books and reads
 * the level's tasks. The recording diary turns notifications into lines of text that a test takes
 * and compares.
 */
#include "tests/game/interface/DiaryTestEnv.h"

#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "game/interface/InterfaceRegistration.h"

#include <tinyxml.h>

namespace diarytest {

// Both lists are dereferenced, so neither may be null. Active texts A and B with nothing finished
// give "tasks A,B|".
void TestDiary::OnTasksChanged(const std::vector<std::u16string>* active, const std::vector<std::u16string>* finished) {
    const auto join = [](const std::vector<std::u16string>* texts) {
        std::string joined;
        for (const std::u16string& text : *texts)
            joined += (joined.empty() ? "" : ",") + Utf8FromWide(text);
        return joined;
    };
    log.push_back("tasks " + join(active) + "|" + join(finished));
}

std::vector<std::string> TestDiary::Take() {
    std::vector<std::string> lines;
    lines.swap(log);
    return lines;
}

void DiaryTest::SetUp() {
    // Comes before the base set-up, which makes the game object, so that the object gets its
    // books.
    game::RegisterInterfaceModule();
    DemoGameTest::SetUp();
    // A fatal failure in the base only returns from the base's function, so it is checked here
    // before m_game is used.
    if (HasFatalFailure())
        return;
    ASSERT_NE(m_game->GetDiaryBooks(), nullptr);
}

void DiaryTest::TearDown() {
    // Released by hand because a member would otherwise outlive the base's TearDown.
    m_paper.reset();
    DemoGameTest::TearDown();
}

void DiaryTest::LoadContent() {
    ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
    ASSERT_TRUE(m_levelStore.Load(u"levels/demo_aspects_events.xml", EGameDialogSystem::kDefaultSound));
    // The table is one shared instance, so texts from an earlier test or pack are dropped before
    // these load.
    ETextTable::Instance().Clear();
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"common_texts.xml"), -1);
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"levels/demo_aspects_texts.xml"), -1);
}

void DiaryTest::OpenDemoPack() {
    UseDemoPack();
    LoadContent();
}

void DiaryTest::OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                 const std::vector<std::u16string>& removed) {
    UseDemoPackWith(replaced, removed);
    LoadContent();
}

void DiaryTest::OpenDemoPackWithBook(std::string_view text) {
    OpenDemoPackWith({{u"data\\scr_eng\\dnevnik_data.xml", std::string(text)}});
}

CDiaryBooks& DiaryTest::Books() {
    CDiaryBooks* books = game::GameDiaryBooks();
    EXPECT_NE(books, nullptr);
    return *books;
}

void DiaryTest::InitBooks() {
    ASSERT_TRUE(Books().InitBook(IDiaryBooks::Book::Bookmarks)) << Books().GetBookmarks().GetFailure();
    ASSERT_TRUE(Books().InitBook(IDiaryBooks::Book::History)) << Books().GetHistory().GetFailure();
}

const TiXmlElement* DiaryTest::LevelRoot() {
    // The document is kept because it owns the element returned; a local one would leave the
    // pointer dangling.
    m_documents.push_back(std::make_unique<XmlDocument>());
    XmlDocument& document = *m_documents.back();
    EXPECT_EQ(document.LoadFromPack(u"data\\scr_eng\\levels\\demo_aspects.xml"), XmlDocument::Result::Ok);
    return document.Root("level");
}

platform::gfx::PixelBuffer DiaryTest::FrameOnPaper(const std::function<void(const SpriteHolder&)>& draw) {
    // Loaded on first use, when the test has already opened its pack.
    if (!m_paper) {
        m_paper = std::make_unique<EAniObject>();
        EXPECT_TRUE(m_paper->Load(DnevnikScene::kBackFile));
    }
    return Frame([&](const SpriteHolder& holder) {
        m_paper->Draw(holder);
        draw(holder);
    });
}

std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    // With no indent or line breaks the element prints as one line, so comparisons don't depend on
    // layout.
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

} // namespace diarytest
