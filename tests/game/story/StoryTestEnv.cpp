#include "tests/game/story/StoryTestEnv.h"

#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "tests/support/DemoGame.h"

#include <sstream>

namespace storytest {

void TestPanel::OnDialogStart(const std::u16string& id) {
    log.push_back("start " + Utf8FromWide(id));
    runningAtStart.push_back(IsDialogRunning());
}

void TestPanel::OnDialogEnd(std::uint32_t time) {
    log.push_back("end " + std::to_string(time));
}

std::vector<std::string> TestPanel::Take() {
    std::vector<std::string> lines;
    lines.swap(log);
    return lines;
}

void StoryTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    m_game = std::make_unique<EGame>();
    ASSERT_TRUE(m_game->CreateRenderWindow(u"story tests", 1024, 768, false));
}

void StoryTest::TearDown() {
    m_documents.clear();
    // The game object releases the textures and its window while the platform is up.
    m_game.reset();
    m_pack.reset();
}

void StoryTest::OpenDemoPack() {
    ASSERT_TRUE(GlobalDataPack().Open(testsupport::BuiltDemoPack()));
    ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
    // The game's texts, which start-up loads, then the level's.
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"common_texts.xml"), -1);
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"levels/demo_aspects_texts.xml"), -1);
}

void StoryTest::OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                 const std::vector<std::u16string>& removed) {
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(replaced, removed);
    // One pack at a time: the old one closes the global pack when it goes.
    m_pack.reset();
    m_pack = std::make_unique<testsupport::ScopedPack>(entries);
    ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
    ETextTable::Instance().Clear();
    ETextTable::Instance().Load(u"rus", u"common_texts.xml");
    ETextTable::Instance().Load(u"rus", u"levels/demo_aspects_texts.xml");
}

void StoryTest::SetCostume(int value) {
    m_game->GetDialogSystem().SetEventValue(EQelDialogScene::kCostumeEvent, value);
}

bool StoryTest::LoadDemoPanel(EQelDialogScene& panel) {
    XmlDocument level;
    if (level.LoadFromPack(u"data\\scr_eng\\levels\\demo_aspects.xml") != XmlDocument::Result::Ok)
        return false;
    if (!panel.ParseDialogsData(level.Root("level")))
        return false;
    if (!panel.LoadDialogResources(u"levels/demo_aspects_events.xml"))
        return false;
    XmlDocument common;
    if (common.LoadFromPack(u"data\\scr_eng\\common_dialogs.xml") != XmlDocument::Result::Ok)
        return false;
    return panel.ParseDialogs(common.Document().RootElement());
}

const TiXmlElement* StoryTest::Parse(std::string_view text, std::string_view name) {
    m_documents.push_back(std::make_unique<XmlDocument>());
    XmlDocument& document = *m_documents.back();
    EXPECT_TRUE(document.Parse(text, name));
    return document.Document().RootElement();
}

platform::gfx::PixelBuffer StoryTest::Frame(const std::function<void(const SpriteHolder&)>& draw) {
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

std::vector<std::string> WarningLines(const std::string& captured) {
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("warning: "))
            lines.push_back(line);
    }
    return lines;
}

} // namespace storytest
