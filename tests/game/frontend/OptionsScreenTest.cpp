// The options screens: sliders, check boxes and what reaches the settings.
#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/HorizSpin.h"
#include "game/frontend/MMOptionsScene.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "tests/game/frontend/FrontendTestEnv.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using fetest::EventRecorder;

// Added on both axes to the knob's position, so a press lands inside the knob. Drag adds it to the
// target x as well, so it cancels out and the knob itself travels to the place of the value.
constexpr int kKnobHalf = 9;

// Runs an options screen against a started headless game and checks what each control leaves in a
// ProfileSettings, in the published events, in the game's commands and in the render window. Tests
// call Build first, hand over the settings with SetSettings when they need them, then work the
// controls through the same mouse handlers a player would reach. The screen keeps the pointer it
// is given and writes through it, so the tests read results straight from the settings member.
class OptionsScreenTest : public fetest::FrontendTest {
protected:
    // A desktop with a wide mode; the game starts full screen, 1024x768.
    void SetUp() override {
        FrontendTest::SetUp();
        // Set before any StartGame, since the game takes its window from the display it finds. A
        // test that wants another desktop replaces this one before it calls Build.
        platform::gfx::SetHeadlessDisplay(1280, 800);
    }

    void Build() {
        ASSERT_TRUE(StartGame());
        // The scene object exists from the fixture's construction, but Init has to wait until the
        // game has started.
        screen.Init();
        // The ids match the sliders: 1 is the sound slider and 2 the effects slider. Id 0 is
        // recorded too, so that a test can show the music slider publishes nothing.
        events.Listen(*screen.Publisher(), {0, 1, 2});
    }

    // Drags the knob of a slider from where it is to the value's place and lets it go.
    void Drag(int slider, int value) {
        EHorizSpin& spin = *screen.GetSlider(slider);
        const int x = static_cast<int>(spin.GetPosition().x) + spin.GetKnobX() + kKnobHalf;
        const int y = static_cast<int>(spin.GetPosition().y) + kKnobHalf;
        // The values 0 to 100 are spread over 140 pixels of knob travel: 25 becomes 25 * 140 / 100
        // = 35 pixels and 80 becomes 112. The division is whole, so multiples of 5 land exactly on
        // a pixel.
        const int target = static_cast<int>(spin.GetPosition().x) + value * 140 / 100 + kKnobHalf;
        screen.OnLButtonDown(x, y, 1);
        screen.OnLButtonDown2(x, y, 1);
        // Stopping halfway makes two moves out of the drag, so a slider that reports while dragged
        // has more than one report to give before the button is let go.
        screen.OnMouseMove((x + target) / 2, y, 1);
        screen.OnMouseMove(target, y, 1);
        screen.OnLButtonUp(target, y, 0);
    }

    // Animation 0 is the ticked box and 1 the unticked one, as the tests below use it.
    int BoxAnimation(int box) { return screen.GetAniObject(screen.GetBox(box))->GetCurrentAnimation(); }
    int BoxAlpha(int box) { return screen.GetAniObject(screen.GetBox(box))->GetAlpha(); }
    // Presses three pixels inside the box's top left corner and returns the screen's answer: 0
    // when a box took the press, -1 when nothing did. The rectangle is read afresh each time, so
    // the helper works wherever the box is placed.
    int PressBox(int box) {
        const platform::gfx::Rect rect = screen.GetAniObject(screen.GetBox(box))->GetScreenRect();
        return screen.OnLButtonDown(rect.left + 3, rect.top + 3, 1);
    }

    CMMOptionsScene screen;
    EventRecorder events;
    // Has to outlive the screen's use of it, because SetSettings passes its address. Changing a
    // field here does not move a control until the screen is told to read the settings again.
    ProfileSettings settings;
};

TEST_F(OptionsScreenTest, SliderReportsReachTheSettingsAtOnce) {
    Build();
    settings.musicVolume = 50;
    settings.soundVolume = 60;
    settings.sfxVolume = 40;
    screen.SetSettings(&settings);
    // The value is an index into EGame::kMusicTracks and names the track whose volume the music
    // slider is to change; -1 means no track.
    screen.HandleMessage(CMMOptionsScene::kMsgMusicTrack, 0);
    const SoundCueTable& music = m_game->GetMusicTable();
    // Follows the track's name to its cue and the cue to its sound, so that the volume can be read
    // from the sound master and not from the screen.
    const int musicSound = music.Cue(music.FindCue(EGame::kMusicTracks[0]))->Sound();

    // The sound slider reports when its knob is let go; the others while they are dragged.
    Drag(CMMOptionsScene::kSoundSlider, 25);
    EXPECT_EQ(settings.soundVolume, 25);
    // Exactly one report for the whole drag: the two moves on the way published nothing.
    EXPECT_EQ(events.ids, (std::vector<int>{1}));
    EXPECT_EQ(events.values, (std::vector<int>{25}));

    events.ids.clear();
    events.values.clear();
    Drag(CMMOptionsScene::kSfxSlider, 80);
    EXPECT_EQ(settings.sfxVolume, 80);
    // At least one report came before the final one. The intermediate values are left open, and
    // only the last must be the value where the knob was let go.
    ASSERT_GE(events.values.size(), 2u);
    EXPECT_EQ(events.values.back(), 80);
    for (int id : events.ids)
        EXPECT_EQ(id, 2);

    events.ids.clear();
    Drag(CMMOptionsScene::kMusicSlider, 10);
    EXPECT_EQ(settings.musicVolume, 10);
    // The music slider acts on the sound itself and publishes no event. A setting of 10 becomes a
    // volume of 10 / 100 = 0.10.
    EXPECT_TRUE(events.ids.empty());
    EXPECT_NEAR(GlobalSoundMaster().GetVolume(musicSound), 0.10f, 0.001f);
    // No track given: the slider changes no sound.
    screen.HandleMessage(CMMOptionsScene::kMsgMusicTrack, -1);
    Drag(CMMOptionsScene::kMusicSlider, 90);
    EXPECT_EQ(settings.musicVolume, 90);
    // The setting followed the slider to 90 while the sound stayed at the 0.10 of the earlier
    // drag, which shows the two are separate steps.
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
    // Without settings a box has nothing to switch, so the press is answered as if no box were
    // there.
    EXPECT_EQ(PressBox(CMMOptionsScene::kCursorBox), -1);
}

TEST_F(OptionsScreenTest, APressElsewhereCopiesTheSliders) {
    Build();
    screen.SetSettings(&settings);
    screen.GetSlider(CMMOptionsScene::kMusicSlider)->SetValue(33);
    screen.GetSlider(CMMOptionsScene::kSoundSlider)->SetValue(44);
    screen.GetSlider(CMMOptionsScene::kSfxSlider)->SetValue(55);
    // The point (5, 5) lies on no control, hence the -1, yet the press still brings all three
    // slider values into the settings. Three different values would expose a mix-up between the
    // sliders.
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
    // Drops whatever starting the game and setting up the screen queued, so the next list holds
    // the commands of the press alone.
    m_game->commands.clear();
    EXPECT_EQ(PressBox(CMMOptionsScene::kCursorBox), 0);
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kCursorBox), 0);
    EXPECT_EQ(settings.specialCursor, 1);
    // The command's value is the opposite of the setting: specialCursor 1 turns the system cursor
    // off (0), and specialCursor 0 turns it on (1).
    EXPECT_EQ(m_game->TakeCommands(), (std::vector<std::pair<int, int>>{{kCmdSetSystemCursor, 0}}));
    EXPECT_EQ(PressBox(CMMOptionsScene::kCursorBox), 0);
    EXPECT_EQ(settings.specialCursor, 0);
    EXPECT_EQ(m_game->TakeCommands(), (std::vector<std::pair<int, int>>{{kCmdSetSystemCursor, 1}}));
}

TEST_F(OptionsScreenTest, FullScreenAndWideScreenBoxesKeepTheWideChoiceAcrossAWindow) {
    Build();
    ERenderWindow& window = *m_game->GetRenderWindow();
    // Wide screen chosen with its box, or already on in the settings the screen is given (the
    // choice the full screen remembers not yet stored): a window forgets it, full screen brings
    // it back.
    const struct {
        const char* what;
        int wide;
        bool pressWide;
    } starts[] = {{"wide turned on with its box", 0, true}, {"wide already on in the settings", 1, false}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        // Each round has to begin in full screen. The first gets that from the game's start, the
        // second from the last press of the round before.
        ASSERT_TRUE(window.IsFullScreen());
        // A fresh object clears memberWideForFullscreen, which the first round left at 1.
        // Otherwise the second round could pass on a leftover choice.
        settings = ProfileSettings{};
        settings.fullscreen = 1;
        settings.widescreen = start.wide;
        screen.SetSettings(&settings);
        EXPECT_EQ(BoxAlpha(CMMOptionsScene::kWideScreenBox), 255);

        // Wide screen on: the desktop's size.
        if (start.pressWide) {
            EXPECT_EQ(PressBox(CMMOptionsScene::kWideScreenBox), 0);
            EXPECT_EQ(settings.widescreen, 1);
            EXPECT_EQ(settings.memberWideForFullscreen, 1);
            EXPECT_EQ(BoxAnimation(CMMOptionsScene::kWideScreenBox), 0);
            EXPECT_EQ(window.GetWidth(), 1280);
            EXPECT_TRUE(window.IsFullScreen());
        }

        // To a window: 1024x768, wide screen off and greyed, the choice remembered.
        EXPECT_EQ(PressBox(CMMOptionsScene::kFullScreenBox), 0);
        EXPECT_EQ(settings.fullscreen, 0);
        EXPECT_EQ(settings.widescreen, 0);
        // In the second round nobody has pressed the wide box, so this 1 can only have been stored
        // on the way to the window, before widescreen was cleared.
        EXPECT_EQ(settings.memberWideForFullscreen, 1);
        EXPECT_FALSE(window.IsFullScreen());
        EXPECT_EQ(window.GetWidth(), 1024);
        EXPECT_EQ(BoxAnimation(CMMOptionsScene::kWideScreenBox), 1);
        EXPECT_EQ(BoxAlpha(CMMOptionsScene::kWideScreenBox), CMMOptionsScene::kGreyAlpha);
        // A greyed box refuses the press, and the next line makes sure the refusal also left the
        // setting alone.
        EXPECT_EQ(PressBox(CMMOptionsScene::kWideScreenBox), -1);
        EXPECT_EQ(settings.widescreen, 0);

        // Back to full screen: the remembered choice returns.
        EXPECT_EQ(PressBox(CMMOptionsScene::kFullScreenBox), 0);
        EXPECT_EQ(settings.fullscreen, 1);
        EXPECT_EQ(settings.widescreen, 1) << "back in full screen, wide screen comes back off";
        EXPECT_TRUE(window.IsFullScreen());
        EXPECT_EQ(window.GetWidth(), 1280);
        EXPECT_EQ(BoxAnimation(CMMOptionsScene::kWideScreenBox), 0);
        EXPECT_EQ(BoxAlpha(CMMOptionsScene::kWideScreenBox), 255);
    }
}

// Desktops without a 1024x768 mode: full screen gets the desktop's mode whatever is asked for,
// and through every change the boxes make the logical screen is drawn scaled and centred on what
// was obtained, with black bars, and a click at each of its corners reaches that corner.
TEST_F(OptionsScreenTest, EveryModeTheBoxesChooseShowsTheWholeScreenScaledAndCentred) {
    // Where the 1024x768 logical screen lands in the back buffer: the buffer's size, the factor
    // for both axes, and the left and top bar widths in pixels.
    struct Mapping {
        int width, height;
        float scale;
        int offsetX, offsetY;
    };
    struct Desktop {
        int width, height;
        bool wide;      // the wide box can be ticked
        bool needsFull; // the full-screen box is grey
        Mapping full;
    };
    // The scale is the smaller of width / 1024 and height / 768, and the space left over is
    // halved. For 1920x1080 that is min(1.875, 1.40625) = 1.40625, a picture 1440 wide and bars of
    // (1920 - 1440) / 2 = 240. For 1280x1024 it is 1.25, a picture 960 high and bars of 32.
    const Desktop desktops[] = {
        {1280, 1024, false, false, {1280, 1024, 1.25f, 0, 32}},
        {1920, 1080, true, false, {1920, 1080, 1.40625f, 240, 0}},
        {1366, 768, true, true, {1366, 768, 1.0f, 171, 0}},
    };
    // A window shows the logical screen one to one, so both offsets are 0 and the bar checks are
    // skipped.
    const Mapping window{1024, 768, 1.0f, 0, 0};
    for (const Desktop& d : desktops) {
        SCOPED_TRACE(testing::Message() << d.width << "x" << d.height);
        // Ends the previous desktop's game before the display changes under it. The new mode list
        // holds the desktop's own size alone, and the game must start after that to choose from
        // it.
        Restart();
        platform::gfx::SetHeadlessDisplay(d.width, d.height, {{d.width, d.height, 32, 60}});
        ASSERT_TRUE(StartGame());
        ERenderWindow& renderWindow = *m_game->GetRenderWindow();
        // Made anew for each restarted game. The fixture's PressBox acts on the member screen, so
        // this scene needs the press helper below.
        CMMOptionsScene options;
        options.Init();
        ProfileSettings chosen;
        options.SetSettings(&chosen);
        EAniObject backdrop;
        ASSERT_TRUE(backdrop.Load(u"mainmenu/main/back.xml"));
        const auto press = [&](int box) {
            const platform::gfx::Rect rect = options.GetAniObject(options.GetBox(box))->GetScreenRect();
            return options.OnLButtonDown(rect.left + 3, rect.top + 3, 1);
        };
        const auto check = [&](const char* step, const Mapping& m) {
            SCOPED_TRACE(step);
            // The size is settled before any pixel is read, because the positions below are worked
            // out from the expected mapping and would fall outside a smaller frame.
            ASSERT_EQ(renderWindow.GetBackBufferWidth(), m.width);
            ASSERT_EQ(renderWindow.GetBackBufferHeight(), m.height);
            platform::gfx::Renderer& renderer = *renderWindow.GetRenderer();
            const SpriteHolder holder = m_game->GetSprite();
            // Drawn once as it is and once over a copy three times its size that reaches past
            // the screen on every side, which the bars must hide.
            for (const bool spill : {false, true}) {
                SCOPED_TRACE(spill ? "spilling" : "within the screen");
                renderer.Clear();
                if (spill) {
                    backdrop.SetScale(3.0f, 3.0f);
                    backdrop.SetPosition(-1024.0f, -768.0f);
                    backdrop.Draw(holder);
                    backdrop.SetScale(1.0f, 1.0f);
                    backdrop.SetPosition(0.0f, 0.0f);
                }
                backdrop.Draw(holder);
                // Drawn after the backdrop: the bars can hide the spilled copy only by covering
                // it.
                m_game->DrawLetterbox(holder);
                renderer.Present();
                platform::gfx::PixelBuffer frame;
                ASSERT_TRUE(renderer.ReadPixels(frame));
                ASSERT_EQ(frame.width, m.width);
                // For 1920x1080 this is 240 + 1440 = 1680, so the picture's last column is 1679
                // and the right bar starts at 1680.
                const int right = m.offsetX + static_cast<int>(1024 * m.scale); // first pixel past the screen
                const int bottom = m.offsetY + static_cast<int>(768 * m.scale);
                for (const auto& [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}}) {
                    SCOPED_TRACE(testing::Message() << "corner " << x << "," << y);
                    const int wx = x == 0 ? m.offsetX : right - 1;
                    const int wy = y == 0 ? m.offsetY : bottom - 1;
                    EXPECT_NE(frame.At(wx, wy), 0xFF000000u) << "the picture reaches the corner";
                    // With no offset the picture touches the frame's edge and there is no
                    // neighbouring pixel to read.
                    if (m.offsetX > 0) {
                        EXPECT_EQ(frame.At(x == 0 ? wx - 1 : wx + 1, wy), 0xFF000000u) << "a bar beside it";
                    }
                    if (m.offsetY > 0) {
                        EXPECT_EQ(frame.At(wx, y == 0 ? wy - 1 : wy + 1), 0xFF000000u) << "a bar above or below";
                    }
                    // WindowToScene changes its arguments in place, so it gets copies. Back from
                    // the corner pixel at 1920x1080: (1679 - 240) / 1.40625 is about 1023.3, which
                    // gives 1023.
                    int sceneX = wx;
                    int sceneY = wy;
                    m_game->WindowToScene(sceneX, sceneY);
                    EXPECT_EQ(sceneX, x);
                    EXPECT_EQ(sceneY, y);
                }
            }
        };

        ASSERT_TRUE(renderWindow.IsFullScreen());
        check("full screen asked at 1024x768", d.full);
        EXPECT_EQ(press(CMMOptionsScene::kWideScreenBox), d.wide ? 0 : -1);
        // Also checked where the box refused the press, to show that a refused press leaves the
        // picture as it was.
        check("wide ticked", d.full);
        if (d.wide) {
            EXPECT_EQ(press(CMMOptionsScene::kWideScreenBox), 0);
            EXPECT_EQ(chosen.widescreen, 0);
            check("wide unticked", d.full);
        }
        EXPECT_EQ(press(CMMOptionsScene::kFullScreenBox), d.needsFull ? -1 : 0);
        EXPECT_EQ(renderWindow.IsFullScreen(), d.needsFull);
        // A desktop that needs full screen keeps its mode after the refused press; the others drop
        // to the plain 1024x768 window.
        check("full screen unticked", d.needsFull ? d.full : window);
        if (!d.needsFull) {
            EXPECT_EQ(press(CMMOptionsScene::kFullScreenBox), 0);
            check("full screen ticked again", d.full);
        }
    }
}

// The wide box starts ticked only when the game object, whichever it is, is in its wide mode.
TEST_F(OptionsScreenTest, TheWideBoxStartsTickedInTheGamesWideMode) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        Restart();
        platform::gfx::SetHeadlessDisplay(1280, 800);
        std::filesystem::create_directories(UserFolder());
        // A profile list with one current profile, A, whose settings ask for full screen and for
        // the wide mode of this round. It must be on disk before StartGame, which reads the mode
        // from it.
        const std::string text = std::string("<object><object_params><param name=\"current_profile\" value=\"A\" />"
                                             "<param name=\"profile\" value=\"A\" param=\"profile1.xml\">"
                                             "<settings fullscreen=\"1\" widescreen=\"") +
                                 (wide ? "1" : "0") + "\" /></param></object_params></object>";
        ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / "profiles.xml", text.data(), text.size()));
        ASSERT_TRUE(StartGame());
        // Asks through the base class, so the answer has to come from the override of the actual
        // game object.
        const EBaseGame& base = *m_game;
        EXPECT_EQ(base.IsWideScreenMode(), wide);
        CMMOptionsScene options;
        options.Init();
        EAniObject* box = options.GetAniObject(options.GetBox(CMMOptionsScene::kWideScreenBox));
        // SetSettings is never called here, so the box can have its first state only from the
        // game.
        EXPECT_EQ(box->GetCurrentAnimation(), wide ? 0 : 1);
        EXPECT_EQ(box->GetAlpha(), 255);
    }
}

TEST_F(OptionsScreenTest, OnADisplayThatNeedsFullScreenTheFullScreenBoxIsGreyAndIgnoresPresses) {
    // Replaces the 1280x800 desktop from SetUp while no game is running yet.
    platform::gfx::SetHeadlessDisplay(800, 600);
    Build();
    // Checked before SetSettings: Init alone already shows the box ticked and grey.
    EXPECT_EQ(BoxAnimation(CMMOptionsScene::kFullScreenBox), 0);
    EXPECT_EQ(BoxAlpha(CMMOptionsScene::kFullScreenBox), CMMOptionsScene::kGreyAlpha);
    screen.SetSettings(&settings);
    EXPECT_EQ(PressBox(CMMOptionsScene::kFullScreenBox), -1);
    EXPECT_EQ(settings.fullscreen, 1);
}

TEST_F(OptionsScreenTest, TheInGameScreenHasItsOwnPlacesAndNoName) {
    ASSERT_TRUE(StartGame());
    // Takes the slider and box numbers of CMMOptionsScene, so the same constants reach its
    // controls at their other positions.
    CIGOptionsScene inGame;
    inGame.Init();
    EXPECT_EQ(inGame.GetNameFont(), nullptr);
    EXPECT_EQ(inGame.GetSlider(CMMOptionsScene::kSoundSlider)->GetPosition().x, 429.0f);
    EXPECT_EQ(inGame.GetSlider(CMMOptionsScene::kSfxSlider)->GetPosition().y, 312.0f);
    EXPECT_EQ(inGame.GetAniObject(inGame.GetBox(CMMOptionsScene::kWideScreenBox))->GetPosition().y, 408.0f);
    screen.Init();
    ASSERT_NE(screen.GetNameFont(), nullptr);
    // Only one of the two screens has a name font, yet the counts agree, so the name is not among
    // the counted texts.
    EXPECT_EQ(inGame.GetTextCount(), screen.GetTextCount());
    // Without a name font the name has nothing to be drawn with; setting one and rendering must
    // still work.
    inGame.SetProfileName(u"Ann");
    RenderScene(inGame);
}

} // namespace
