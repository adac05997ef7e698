#include "tests/game/interface/MinigamePanelTestEnv.h"

#include "engine/audio/SoundMaster.h"
#include "engine/core/InputState.h"
#include "engine/data/TextTable.h"
#include "engine/scene/Button.h"

#include <sstream>

namespace mgtest {

TestHelpPanel::TestHelpPanel() {
    Subscribe(kEventOpenDiary, this);
    Subscribe(kEventMainMenu, this);
}

void TestHelpPanel::Update(std::uint32_t now) {
    UpdateSlideGroups(now);
    UpdateHelp(now);
}

bool TestHelpPanel::OnEvent(void*, event_system::CEvent* event) {
    events.push_back(event->m_type);
    return true;
}

int TestHelpPanel::SkipMinigame(float fraction) {
    skips.push_back(fraction);
    return 0;
}

bool TestHelpPanel::DrawMinigame(const SpriteHolder&) {
    ++minigameDraws;
    return false;
}

void TestHelpPanel::RunFor(std::uint32_t from, std::uint32_t to, std::uint32_t step) {
    for (std::uint32_t t = from; t <= to; t += step)
        Update(t);
}

std::uint32_t TestHelpPanel::ClickButton(int handle, std::uint32_t now) {
    EButton* button = ButtonAt(handle);
    if (!button)
        return now;
    const PointF at = button->GetPosition();
    const int x = static_cast<int>(at.x) + 1;
    const int y = static_cast<int>(at.y) + 1;
    GlobalInputState().OnMouseMove(x, y);
    OnMouseMove(x, y, 0);
    EAbstractScene::OnLButtonDown(x, y, 1);
    // The press look plays; the update after it ends latches the click, and the panel reads it
    // in that same update.
    for (int i = 0; i < 50 && button->GetState() == EButton::kStatePressed; ++i) {
        now += 20;
        Update(now);
    }
    now += 20;
    Update(now);
    return now;
}

EButton* TestHelpPanel::ButtonAt(int handle) const {
    return dynamic_cast<EButton*>(GetAniObject(handle));
}

bool TestHelpPanel::CuePlaying(std::u16string_view cue) const {
    const CSfxItem* item = GetHelpCues().Cue(GetHelpCues().FindCue(cue));
    return item && item->IsPlaying();
}

void MinigamePanelTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    m_game = std::make_unique<EGame>();
    ASSERT_TRUE(m_game->CreateRenderWindow(u"minigame panel tests", 1024, 768, false));
    ASSERT_TRUE(GlobalSoundMaster().Init());
    OpenDemoPackWith({});
}

void MinigamePanelTest::TearDown() {
    m_game.reset();
    m_pack.reset();
}

void MinigamePanelTest::OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                         const std::vector<std::u16string>& removed) {
    const testsupport::PackEntries entries = testsupport::DemoPackEntries(replaced, removed);
    m_pack.reset();
    m_pack = std::make_unique<testsupport::ScopedPack>(entries);
    ETextTable::Instance().Clear();
    ETextTable::Instance().Load(u"rus", u"levels/demo_minigame_texts.xml");
}

void MinigamePanelTest::LoadPanel(EMinigameHelpScene& panel) {
    ASSERT_TRUE(panel.LoadParams(EMinigameHelpScene::kParamFile, u"data/scr_eng/%s"));
    ASSERT_TRUE(panel.LoadHelpResources());
}

platform::gfx::PixelBuffer MinigamePanelTest::Frame(const std::function<void(const SpriteHolder&)>& draw) {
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

} // namespace mgtest
