// The options screens: sliders, check boxes and what reaches the settings.
#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/HorizSpin.h"
#include "game/frontend/MMOptionsScene.h"
#include "platform/Graphics.h"
#include "tests/game/frontend/FrontendTestEnv.h"

#include <cmath>

namespace {

using fetest::EventRecorder;

constexpr int kKnobHalf = 9;

class OptionsScreenTest : public fetest::FrontendTest {
protected:
    // A desktop with a wide mode; the game starts full screen, 1024x768.
    void SetUp() override {
        FrontendTest::SetUp();
        platform::gfx::SetHeadlessDisplay(1280, 800);
    }

    void Build() {
        ASSERT_TRUE(StartGame());
        screen.Init();
        events.Listen(*screen.Publisher(), {0, 1, 2});
    }

    // Drags the knob of a slider from where it is to the value's place and lets it go.
    void Drag(int slider, int value) {
        EHorizSpin& spin = *screen.GetSlider(slider);
        const int x = static_cast<int>(spin.GetPosition().x) + spin.GetKnobX() + kKnobHalf;
        const int y = static_cast<int>(spin.GetPosition().y) + kKnobHalf;
        const int target = static_cast<int>(spin.GetPosition().x) + value * 140 / 100 + kKnobHalf;
        screen.OnLButtonDown(x, y, 1);
        screen.OnLButtonDown2(x, y, 1);
        screen.OnMouseMove((x + target) / 2, y, 1);
        screen.OnMouseMove(target, y, 1);
        screen.OnLButtonUp(target, y, 0);
    }

    int BoxAnimation(int box) { return screen.GetAniObject(screen.GetBox(box))->GetCurrentAnimation(); }
    int BoxAlpha(int box) { return screen.GetAniObject(screen.GetBox(box))->GetAlpha(); }
    int PressBox(int box) {
        const platform::gfx::Rect rect = screen.GetAniObject(screen.GetBox(box))->GetScreenRect();
        return screen.OnLButtonDown(rect.left + 3, rect.top + 3, 1);
    }

    CMMOptionsScene screen;
    EventRecorder events;
    ProfileSettings settings;
};

TEST_F(OptionsScreenTest, SliderReportsReachTheSettingsAtOnce) {
    Build();
    settings.musicVolume = 50;
    settings.soundVolume = 60;
    settings.sfxVolume = 40;
    screen.SetSettings(&settings);
    screen.HandleMessage(CMMOptionsScene::kMsgMusicTrack, 0);
    const SoundCueTable& music = m_game->GetMusicTable();
    const int musicSound = music.Cue(music.FindCue(EGame::kMusicTracks[0]))->Sound();

    // The sound slider reports when its knob is let go; the others while they are dragged.
    Drag(CMMOptionsScene::kSoundSlider, 25);
    EXPECT_EQ(settings.soundVolume, 25);
    EXPECT_EQ(events.ids, (std::vector<int>{1}));
    EXPECT_EQ(events.values, (std::vector<int>{25}));

    events.ids.clear();
    events.values.clear();
    Drag(CMMOptionsScene::kSfxSlider, 80);
    EXPECT_EQ(settings.sfxVolume, 80);
    ASSERT_GE(events.values.size(), 2u);
    EXPECT_EQ(events.values.back(), 80);
    for (int id : events.ids)
        EXPECT_EQ(id, 2);

    events.ids.clear();
    Drag(CMMOptionsScene::kMusicSlider, 10);
    EXPECT_EQ(settings.musicVolume, 10);
    EXPECT_TRUE(events.ids.empty());
    EXPECT_NEAR(GlobalSoundMaster().GetVolume(musicSound), 0.10f, 0.001f);
    // No track given: the slider changes no sound.
    screen.HandleMessage(CMMOptionsScene::kMsgMusicTrack, -1);
    Drag(CMMOptionsScene::kMusicSlider, 90);
    EXPECT_EQ(settings.musicVolume, 90);
    EXPECT_NEAR(GlobalSoundMaster().GetVolume(musicSound), 0.10f, 0.001f);

    // Message 47 sets the controls from the settings again.
    settings.soundVolume = 70;
    screen.HandleMessage(CMMOptionsScene::kMsgDisplayModeChanged, 0);
    EXPECT_EQ(screen.GetSlider(CMMOptionsScene::kSoundSlider)->GetValue(), 70);
}

TEST_F(OptionsScreenTest, WithoutSettingsTheVolumeSlidersPublishNothing) {
    Build();
    Drag(CMMOptionsScene::kSoundSlider, 25);
    Drag(CMMOptionsScene::kSfxSlider, 80);
    EXPECT_TRUE(events.ids.empty());
    EXPECT_EQ(PressBox(CMMOptionsScene::kCursorBox), -1);
}

TEST_F(OptionsScreenTest, APressElsewhereCopiesTheSliders) {
    Build();
    screen.SetSettings(&settings);
    screen.GetSlider(CMMOptionsScene::kMusicSlider)->SetValue(33);
    screen.GetSlider(CMMOptionsScene::kSoundSlider)->SetValue(44);
    screen.GetSlider(CMMOptionsScene::kSfxSlider)->SetValue(55);
    EXPECT_EQ(screen.OnLButtonDown(5, 5, 1), -1);
    EXPECT_EQ(settings.musicVolume, 33);
    EXPECT_EQ(settings.soundVolume, 44);
    EXPECT_EQ(settings.sfxVolume, 55);
}

TEST_F(OptionsScreenTest, TheCursorBoxSwitchesTheSystemCursor) {
    Build();
    settings.specialCursor = 0;
    screen.SetSettings(&settings);
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kCursorBox), 1);
    m_game->commands.clear();
    EXPECT_EQ(PressBox(CMMOptionsScene::kCursorBox), 0);
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kCursorBox), 0);
    EXPECT_EQ(settings.specialCursor, 1);
    EXPECT_EQ(m_game->TakeCommands(), (std::vector<std::pair<int, int>>{{kCmdSetSystemCursor, 0}}));
    EXPECT_EQ(PressBox(CMMOptionsScene::kCursorBox), 0);
    EXPECT_EQ(settings.specialCursor, 0);
    EXPECT_EQ(m_game->TakeCommands(), (std::vector<std::pair<int, int>>{{kCmdSetSystemCursor, 1}}));
}

TEST_F(OptionsScreenTest, FullScreenAndWideScreenBoxesKeepTheWideChoiceAcrossAWindow) {
    Build();
    ERenderWindow& window = *m_game->GetRenderWindow();
    ASSERT_TRUE(window.IsFullScreen());
    settings.fullscreen = 1;
    settings.widescreen = 0;
    screen.SetSettings(&settings);
    EXPECT_EQ(BoxAlpha(CMMOptionsScene::kWideScreenBox), 255);

    // Wide screen on: the desktop's size.
    EXPECT_EQ(PressBox(CMMOptionsScene::kWideScreenBox), 0);
    EXPECT_EQ(settings.widescreen, 1);
    EXPECT_EQ(settings.memberWideForFullscreen, 1);
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kWideScreenBox), 0);
    EXPECT_EQ(window.GetWidth(), 1280);
    EXPECT_TRUE(window.IsFullScreen());

    // To a window: 1024x768, wide screen off and greyed, the choice remembered.
    EXPECT_EQ(PressBox(CMMOptionsScene::kFullScreenBox), 0);
    EXPECT_EQ(settings.fullscreen, 0);
    EXPECT_EQ(settings.widescreen, 0);
    EXPECT_EQ(settings.memberWideForFullscreen, 1);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(window.GetWidth(), 1024);
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kWideScreenBox), 1);
    EXPECT_EQ(BoxAlpha(CMMOptionsScene::kWideScreenBox), CMMOptionsScene::kGreyAlpha);
    EXPECT_EQ(PressBox(CMMOptionsScene::kWideScreenBox), -1);
    EXPECT_EQ(settings.widescreen, 0);

    // Back to full screen: the remembered choice returns.
    EXPECT_EQ(PressBox(CMMOptionsScene::kFullScreenBox), 0);
    EXPECT_EQ(settings.fullscreen, 1);
    EXPECT_EQ(settings.widescreen, 1);
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(window.GetWidth(), 1280);
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kWideScreenBox), 0);
    EXPECT_EQ(BoxAlpha(CMMOptionsScene::kWideScreenBox), 255);
}

TEST_F(OptionsScreenTest, OnADisplayThatNeedsFullScreenTheFullScreenBoxIsGreyAndIgnoresPresses) {
    platform::gfx::SetHeadlessDisplay(800, 600);
    Build();
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kFullScreenBox), 0);
    EXPECT_EQ(BoxAlpha(CMMOptionsScene::kFullScreenBox), CMMOptionsScene::kGreyAlpha);
    screen.SetSettings(&settings);
    EXPECT_EQ(PressBox(CMMOptionsScene::kFullScreenBox), -1);
    EXPECT_EQ(settings.fullscreen, 1);
}

TEST_F(OptionsScreenTest, TheInGameScreenHasItsOwnPlacesAndNoName) {
    ASSERT_TRUE(StartGame());
    CIGOptionsScene inGame;
    inGame.Init();
    EXPECT_EQ(inGame.GetNameFont(), nullptr);
    EXPECT_EQ(inGame.GetSlider(CMMOptionsScene::kSoundSlider)->GetPosition().x, 429.0f);
    EXPECT_EQ(inGame.GetSlider(CMMOptionsScene::kSfxSlider)->GetPosition().y, 312.0f);
    EXPECT_EQ(inGame.GetAniObject(inGame.GetBox(CMMOptionsScene::kWideScreenBox))->GetPosition().y, 408.0f);
    screen.Init();
    ASSERT_NE(screen.GetNameFont(), nullptr);
    EXPECT_EQ(inGame.GetTextCount(), screen.GetTextCount());
    inGame.SetProfileName(u"Ann");
    RenderScene(inGame);
}

} // namespace
