/*
 * Drives the minigame help panel on its own for tests. Each update moves the slide groups before
 * the help part, and the hooks only record what reached them, so a test can compare events, skips
 * and draw counts afterwards. Time is simulated: the caller passes it in and gets back the time
 * reached. The fixture opens the demo pack first, then loads the texts, and a panel is loaded in
 * two steps, parameters before resources.
 */
#include "tests/game/interface/MinigamePanelTestEnv.h"

#include "engine/core/InputState.h"
#include "engine/data/TextTable.h"
#include "engine/scene/Button.h"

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
    // Runs while t does not pass the end: from 0 to 50 in steps of 20 updates at 0, 20 and 40. The
    // step must not be zero, or t never advances.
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
    DemoGameTest::SetUp();
    // A failed assertion in the base set-up returns only from that function, so it has to be
    // checked here.
    if (HasFatalFailure())
        return;
    OpenDemoPackWith({});
}

void MinigamePanelTest::OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                                         const std::vector<std::u16string>& removed) {
    UseDemoPackWith(replaced, removed);
    ETextTable::Instance().Load(u"rus", u"levels/demo_minigame_texts.xml");
}

void MinigamePanelTest::LoadPanel(EMinigameHelpScene& panel) {
    ASSERT_TRUE(panel.LoadParams(EMinigameHelpScene::kParamFile, u"data/scr_eng/%s"));
    ASSERT_TRUE(panel.LoadHelpResources());
}

} // namespace mgtest
