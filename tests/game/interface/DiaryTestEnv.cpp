#include "tests/game/interface/DiaryTestEnv.h"

#include "engine/audio/SoundMaster.h"
#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "game/interface/InterfaceRegistration.h"

#include <tinyxml.h>

#include <sstream>

namespace diarytest {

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
    ASSERT_TRUE(m_platform.Started());
    game::RegisterInterfaceModule();
    m_game = std::make_unique<EGame>();
    ASSERT_NE(m_game->GetDiaryBooks(), nullptr);
    ASSERT_TRUE(m_game->CreateRenderWindow(u"diary tests", 1024, 768, false));
    // Cues are checked by whether they play.
    ASSERT_TRUE(GlobalSoundMaster().Init());
}

void DiaryTest::TearDown() {
    m_documents.clear();
    m_paper.reset();
    // The game object releases the books, the textures and its window while the platform is up.
    m_game.reset();
    GlobalSoundMaster().FreeAll();
    m_pack.reset();
}

void DiaryTest::LoadContent() {
    ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
    ASSERT_TRUE(m_levelStore.Load(u"levels/demo_aspects_events.xml", EGameDialogSystem::kDefaultSound));
    ETextTable::Instance().Clear();
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"common_texts.xml"), -1);
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"levels/demo_aspects_texts.xml"), -1);
}

void DiaryTest::OpenDemoPack() {
    ASSERT_TRUE(GlobalDataPack().Open(testsupport::BuiltDemoPack()));
    LoadContent();
}

void DiaryTest::OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                 const std::vector<std::u16string>& removed) {
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(replaced, removed);
    m_pack.reset();
    m_pack = std::make_unique<testsupport::ScopedPack>(entries);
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
    m_documents.push_back(std::make_unique<XmlDocument>());
    XmlDocument& document = *m_documents.back();
    EXPECT_EQ(document.LoadFromPack(u"data\\scr_eng\\levels\\demo_aspects.xml"), XmlDocument::Result::Ok);
    return document.Root("level");
}

const TiXmlElement* DiaryTest::Parse(std::string_view text, std::string_view name) {
    m_documents.push_back(std::make_unique<XmlDocument>());
    XmlDocument& document = *m_documents.back();
    EXPECT_TRUE(document.Parse(text, name));
    return document.Document().RootElement();
}

platform::gfx::PixelBuffer DiaryTest::Frame(const std::function<void(const SpriteHolder&)>& draw) {
    platform::gfx::PixelBuffer frame;
    const SpriteHolder holder = m_game->GetSprite();
    EXPECT_NE(holder.renderer, nullptr);
    if (!holder.renderer)
        return frame;
    holder.renderer->SetBlendMode(platform::gfx::BlendMode::Normal);
    holder.renderer->Clear();
    draw(holder);
    holder.renderer->Present();
    EXPECT_TRUE(holder.renderer->ReadPixels(frame));
    return frame;
}

platform::gfx::PixelBuffer DiaryTest::FrameOnPaper(const std::function<void(const SpriteHolder&)>& draw) {
    if (!m_paper) {
        m_paper = std::make_unique<EAniObject>();
        EXPECT_TRUE(m_paper->Load(DnevnikScene::kBackFile));
    }
    return Frame([&](const SpriteHolder& holder) {
        m_paper->Draw(holder);
        draw(holder);
    });
}

std::vector<std::string> WarningLines(const std::string& captured) {
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("warning: "))
            lines.push_back(line);
    }
    return lines;
}

std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

} // namespace diarytest
