/*
 * Records what a dialogue panel announces as lines of text, and readies the demo game's data for
 * story tests. A test opens a pack first, which also fills the game-wide event store and the text
 * tables; LoadDemoPanel then reads its files from that pack into a panel.
 */
#include "tests/game/story/StoryTestEnv.h"

#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"

namespace storytest {

void TestPanel::OnDialogStart(const std::u16string& id) {
    log.push_back("start " + Utf8FromWide(id));
    // Asked during the call, so it catches the state at that moment. Take empties log only; these
    // entries keep adding up.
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

void StoryTest::OpenDemoPack() {
    UseDemoPack();
    // A failed assertion returns from this helper only, so the calling test goes on unless it
    // checks for fatal failures itself.
    ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
    // The game's texts, which start-up loads, then the level's.
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"common_texts.xml"), -1);
    ASSERT_GT(ETextTable::Instance().Load(u"rus", u"levels/demo_aspects_texts.xml"), -1);
}

void StoryTest::OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                 const std::vector<std::u16string>& removed) {
    UseDemoPackWith(replaced, removed);
    ASSERT_TRUE(m_game->GetDialogSystem().Load(u"main_events.xml", EGameDialogSystem::kDefaultSound));
    // Unlike in OpenDemoPack the results are not checked, so a test may remove or replace a text
    // file.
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

} // namespace storytest
