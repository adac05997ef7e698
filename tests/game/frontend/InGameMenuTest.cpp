// The in-game menu in a stand-in for the level that owns it.
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/core/ProfilesData.h"
#include "engine/core/SceneRegistry.h"
#include "engine/scene/Button.h"
#include "game/frontend/IGMenuScreens.h"
#include "game/frontend/InGameMenuScene.h"
#include "game/frontend/MMOptionsScene.h"
#include "platform/Files.h"
#include "tests/game/frontend/FrontendTestEnv.h"
#include "tests/support/ButtonCentre.h"

#include <algorithm>

namespace {

using Commands = std::vector<std::pair<int, int>>;

// The level's side of the menu, as the game scene will hold it: opens and closes it on Escape
// and on a window close, writes the save file it is asked for, and notes every event.
class StandInOwner : public EAbstractScene, public event_system::IEventListener {
public:
    // The folder has to be the one the game reads its profiles from: the save written in OnEvent
    // is found again when the menu has the list reloaded. Build passes UserFolder().
    explicit StandInOwner(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    bool Init() override {
        menu.Init();
        // OnEvent hears of these five ids alone, so events holds nothing published under another
        // id.
        for (int id : {0, 3, 4, 5, 6})
            menu.Subscribe(id, this);
        return true;
    }
    // Drawing, updates and pointer input go straight to the menu, which lets the click and update
    // helpers drive the owner as they would any scene.
    void Render(const SpriteHolder& holder) override { menu.Render(holder); }
    void Update(std::uint32_t now) override { menu.Update(now); }
    int OnLButtonDown(int x, int y, int keys) override { return menu.OnLButtonDown(x, y, keys); }
    int OnLButtonDown2(int x, int y, int keys) override { return menu.OnLButtonDown2(x, y, keys); }
    int OnLButtonUp(int x, int y, int keys) override { return menu.OnLButtonUp(x, y, keys); }
    void OnMouseMove(int x, int y, int keys) override { menu.OnMouseMove(x, y, keys); }

    // A closed menu opens. An open one is first sent kMsgBack: the answer 1 means it already stood
    // on the main screen and the owner has to close it, while 0 means it has gone back to the main
    // screen by itself and stays open.
    void Escape(bool animate) {
        if (!menu.IsOpen()) {
            // The arguments are: show or hide, fade or switch at once, publish the opened or
            // closed event, and open straight on the question for quitting.
            menu.SetVisible(true, animate, true, false);
            menu.OnMessage(CInGameMenuScene::kMsgMusicTrack, 0);
        } else if (menu.OnMessage(CInGameMenuScene::kMsgBack, 0) == 1) {
            menu.SetVisible(false, animate, true, false);
        }
    }
    void CloseWindow() {
        if (!menu.IsOpen()) {
            menu.SetVisible(true, true, true, true);
        } else {
            // The menu is already open, so the question is switched to its second text first and
            // the exit screen then comes without a fade and without a second opened event.
            menu.SelectExitTitle(false);
            menu.SetVisible(true, false, false, true);
        }
    }

    // The id is noted before the casts, so an event of a plain type still shows in events but adds
    // nothing to values or saveFiles.
    bool OnEvent(void*, event_system::CEvent* event) override {
        events.push_back(event->m_type);
        if (auto* slider = dynamic_cast<CMMOptionsSceneEvent*>(event))
            values.push_back(slider->m_value);
        // The request is answered through the event itself: m_saved has to be set before this
        // returns. With writeSave off it stays as the menu sent it, which the menu takes as a
        // failed save.
        if (auto* save = dynamic_cast<CInGameMenuEvent*>(event)) {
            saveFiles.push_back(save->m_saveFile);
            if (writeSave) {
                // The smallest save that shows in the profile list: level number 3 is what the
                // leaving test reads back from profile 0.
                const std::string text = "<root_save_data><common_data level_number=\"3\" />"
                                         "<user_data state=\"5\" /></root_save_data>";
                save->m_saved = platform::files::WriteFileAtomically(m_folder / Utf8Name(save->m_saveFile), text.data(),
                                                                     text.size());
            }
        }
        return true;
    }

    // Copies one byte for one UTF-16 unit, which holds for the ASCII names used here, such as
    // "profile1.xml".
    static std::string Utf8Name(const std::u16string& name) { return std::string(name.begin(), name.end()); }

    CInGameMenuScene menu;
    std::vector<int> events;
    std::vector<int> values;
    std::vector<std::u16string> saveFiles;
    // Off, the owner still notes the file name it was asked for but writes nothing.
    bool writeSave = true;

private:
    std::filesystem::path m_folder;
};

class InGameMenuTest : public fetest::FrontendTest {
protected:
    // The order matters: the game has to be started before profiles can be written and reloaded,
    // and the menu is built and told of them only after that. With withProfiles false the files
    // exist all the same, but the menu is not told so.
    void Build(bool withProfiles = true) {
        ASSERT_TRUE(StartGame());
        RegisterStandIns();
        // RegisterStandIns covers the loading screen and the levels; leaving the menu asks for the
        // main menu, which needs a builder of its own for the request to be accepted.
        SceneRegistry::Instance().Register(kSceneMainMenu,
                                           [](const SceneBuildContext&) -> std::unique_ptr<EAbstractScene> {
                                               return std::make_unique<fetest::StandInScene>();
                                           });
        // Ann is profile 0 and the current one; her save file is "profile1.xml". Neither name has
        // a level and state after it, so both start without a save.
        WriteProfiles({"Ann", "Bob"}, "Ann");
        owner = std::make_unique<StandInOwner>(UserFolder());
        owner->Init();
        owner->menu.OnMessage(CInGameMenuScene::kMsgProfiles, withProfiles ? kProfilesHandedOver : 0);
        // Marked as running so that a test can tell quitting, which ends this, from going to the
        // main menu, which does not.
        m_game->SetRunning();
        // Drops the commands of the setup itself, so a test starts from an empty record.
        m_game->commands.clear();
    }

    CInGameMenuScene& Menu() { return owner->menu; }
    CMMBaseScene& Screen(int index) { return *Menu().GetScreen(index); }
    const EAniObject& Dark() { return *Menu().GetAniObject(Menu().GetDarkLayer()); }
    // Includes the 400 ms of updates that follow a click, so a fade begun by the press is already
    // partly or wholly over when this returns.
    void Click(int screen, int button) { fetest::ClickButton(*owner, Screen(screen), button, now); }
    void Pass(int ms) { fetest::Updates(*owner, now, ms); }
    // Empties the record as it reads it: two calls in a row tell what came before a step from what
    // came after it.
    std::vector<int> TakeEvents() {
        std::vector<int> out;
        out.swap(owner->events);
        return out;
    }

    std::unique_ptr<StandInOwner> owner;
    // The one clock of Click and Pass, in milliseconds. Both move it on, so the menu never sees
    // time run backwards within a test.
    std::uint32_t now = 1000;
};

TEST_F(InGameMenuTest, OpeningWithAnimationAndNoticeFadesTheLevelAndTheMainScreenIn) {
    Build();
    EXPECT_FALSE(Menu().IsOpen());
    owner->Escape(true);
    EXPECT_EQ(TakeEvents(), (std::vector<int>{CInGameMenuScene::kEventOpened}));
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kMainScreen);
    // Checked before any update: the opened event and the fades start inside SetVisible, and the
    // screen's background begins at alpha 0.
    EXPECT_TRUE(Dark().IsFading());
    EXPECT_EQ(Screen(0).GetAniObject(Screen(0).GetBackground())->GetAlpha(), 0);
    Pass(400);
    EXPECT_EQ(Dark().GetAlpha(), CInGameMenuScene::kDarkAlpha);
    EXPECT_EQ(Screen(0).GetAniObject(Screen(0).GetBackground())->GetAlpha(), 255);
    EXPECT_FALSE(Screen(0).IsClosing());
    EXPECT_TRUE(Screen(0).GetButtonObject(0)->IsEnabled());
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Menu().GetMusicTrack(), 0);
    // The question for leaving is the one the exit screen will show.
    EXPECT_TRUE(Screen(2).GetText(0)->visible);
    EXPECT_FALSE(Screen(2).GetText(1)->visible);
}

TEST_F(InGameMenuTest, ReturnClosesOnlyWhenTheMainScreenHasFadedOut) {
    Build();
    owner->Escape(false);
    TakeEvents();
    Click(CInGameMenuScene::kMainScreen, CIGMainScene::kReturn);
    // IsVisible and IsOpen differ while the menu fades out: the first turns false when the closing
    // is asked for, the second only when the fade has ended and the closed event goes out. The
    // click's own 400 ms are not enough for that, the further 340 ms are.
    EXPECT_FALSE(Menu().IsVisible());
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_TRUE(TakeEvents().empty());
    Pass(340);
    EXPECT_EQ(TakeEvents(), (std::vector<int>{CInGameMenuScene::kEventClosed}));
    EXPECT_FALSE(Menu().IsOpen());
    EXPECT_EQ(Dark().GetAlpha(), 0);
    // Closed, the menu takes no press.
    EXPECT_EQ(Menu().OnLButtonDown(10, 10, 1), -1);
}

TEST_F(InGameMenuTest, ClosingWithoutAnimationNotifiesAtOnce) {
    Build();
    // Opened with the notice off, so no event comes; the closing below has it on. Neither step
    // needs an update, since without animation the dark layer takes its final alpha at once.
    Menu().SetVisible(true, false, false, false);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Dark().GetAlpha(), CInGameMenuScene::kDarkAlpha);
    Menu().SetVisible(false, false, true, false);
    EXPECT_EQ(TakeEvents(), (std::vector<int>{CInGameMenuScene::kEventClosed}));
    EXPECT_FALSE(Menu().IsOpen());
    EXPECT_EQ(Dark().GetAlpha(), 0);
}

TEST_F(InGameMenuTest, TheMenusScreensFollowItsTable) {
    const struct {
        const char* name;
        int screen;
        int button;
        int screenAfter;
        Commands commands;
    } cases[] = {
        {"main: options", CInGameMenuScene::kMainScreen, CIGMainScene::kOptions, CInGameMenuScene::kOptionsScreen, {}},
        {"main: exit", CInGameMenuScene::kMainScreen, CIGMainScene::kExit, CInGameMenuScene::kExitScreen, {}},
        {"options: back saves the profiles",
         CInGameMenuScene::kOptionsScreen,
         CMMOptionsScene::kBack,
         CInGameMenuScene::kMainScreen,
         {{kCmdSaveProfiles, 0}}},
        {"exit: no", CInGameMenuScene::kExitScreen, CIGExitScene::kNo, CInGameMenuScene::kMainScreen, {}},
    };
    // The rows share one menu, and ShowScreen puts it on the screen where the row begins.
    Build();
    owner->Escape(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Menu().ShowScreen(c.screen, false);
        // Cleared after ShowScreen, not before: the first row ends on the options screen, so
        // moving the second to the main screen saves the profiles, and that command would
        // otherwise count as the second row's.
        m_game->commands.clear();
        TakeEvents();
        Click(c.screen, c.button);
        EXPECT_EQ(Menu().GetCurrentScreenIndex(), c.screenAfter);
        EXPECT_EQ(m_game->TakeCommands(), c.commands);
        EXPECT_TRUE(Menu().IsVisible());
        EXPECT_TRUE(TakeEvents().empty());
    }
}

TEST_F(InGameMenuTest, BackAnswers1OnTheMainScreenAndReturnsThereFromTheOthers) {
    Build();
    owner->Escape(false);
    // The answer alone changes nothing: the menu is still open for the loop below, and closing it
    // is left to the owner.
    EXPECT_EQ(Menu().OnMessage(CInGameMenuScene::kMsgBack, 0), 1);
    for (int screen : {CInGameMenuScene::kOptionsScreen, CInGameMenuScene::kExitScreen}) {
        Menu().ShowScreen(screen, false);
        m_game->commands.clear();
        EXPECT_EQ(Menu().OnMessage(CInGameMenuScene::kMsgBack, 0), 0);
        EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kMainScreen);
        // Leaving the options screen any way keeps its settings.
        const Commands expected =
            screen == CInGameMenuScene::kOptionsScreen ? Commands{{kCmdSaveProfiles, 0}} : Commands{};
        EXPECT_EQ(m_game->TakeCommands(), expected);
    }
    // Escape on the main screen closes the menu.
    owner->Escape(false);
    EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(InGameMenuTest, TheVolumeSlidersBecomeEvents5And6) {
    Build();
    owner->Escape(false);
    Menu().ShowScreen(CInGameMenuScene::kOptionsScreen, false);
    auto& options = static_cast<CMMOptionsScene&>(Screen(CInGameMenuScene::kOptionsScreen));
    // The same address, not an equal copy: the options screen changes the current profile's
    // settings in place.
    EXPECT_EQ(options.GetSettings(), &m_game->GetProfiles().GetProfile(0)->settings);
    // The track number that Escape gave the menu has been handed on to the options screen.
    EXPECT_EQ(options.GetMusicTrack(), 0);
    TakeEvents();
    CMMOptionsSceneEvent sound(CMMOptionsSceneEvent::kSoundVolume, 35);
    CMMOptionsSceneEvent effects(CMMOptionsSceneEvent::kSfxVolume, 65);
    // Has the id of a slider event but not its type, so it carries no value. The menu answers true
    // and passes nothing on: three events go in, two come out, with 35 and 65.
    event_system::CEvent notASlider(CMMOptionsSceneEvent::kSoundVolume);
    EXPECT_TRUE(Menu().OnEvent(options.Publisher(), &sound));
    EXPECT_TRUE(Menu().OnEvent(options.Publisher(), &effects));
    EXPECT_TRUE(Menu().OnEvent(options.Publisher(), &notASlider));
    EXPECT_EQ(TakeEvents(), (std::vector<int>{CInGameMenuScene::kEventSoundVolume, CInGameMenuScene::kEventSfxVolume}));
    EXPECT_EQ(owner->values, (std::vector<int>{35, 65}));
    // Events of a screen that is not current, or without sender or event.
    EXPECT_TRUE(Menu().OnEvent(Screen(0).Publisher(), &sound));
    EXPECT_FALSE(Menu().OnEvent(nullptr, &sound));
    EXPECT_FALSE(Menu().OnEvent(options.Publisher(), nullptr));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(InGameMenuTest, LeavingSavesReloadsTheProfilesAndGoesToTheMainMenu) {
    Build();
    owner->Escape(false);
    Click(CInGameMenuScene::kMainScreen, CIGMainScene::kExit);
    m_game->commands.clear();
    m_game->Pause(false);
    Click(CInGameMenuScene::kExitScreen, CIGExitScene::kYes);
    EXPECT_EQ(owner->saveFiles, (std::vector<std::u16string>{u"profile1.xml"}));
    // The list is read again, so the main menu sees the new save.
    EXPECT_EQ(m_game->GetProfiles().GetProfile(0)->levelNumber, 3);
    EXPECT_FALSE(m_game->IsPaused());
    EXPECT_EQ(m_game->TakeCommands(), (Commands{{kCmdGoToScene, kSceneMainMenu}}));
    EXPECT_EQ(m_game->GetTargetSceneId(), kSceneMainMenu);
    EXPECT_TRUE(m_game->IsRunning());
}

TEST_F(InGameMenuTest, AFailedSaveKeepsThePlayerOnTheQuestion) {
    Build();
    owner->writeSave = false;
    owner->Escape(false);
    Menu().ShowScreen(CInGameMenuScene::kExitScreen, false);
    m_game->commands.clear();
    std::vector<std::string> warnings;
    // The capture spans the click and its 400 ms of updates, because the press is reported during
    // those and not at the moment of the release.
    warnings = fetest::WarningsDuring([&] { Click(CInGameMenuScene::kExitScreen, CIGExitScene::kYes); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("profile1.xml"), std::string::npos);
    EXPECT_EQ(owner->saveFiles.size(), 1u);
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kExitScreen);
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_TRUE(m_game->TakeCommands().empty());
    // 0 means that no change of scene has been asked for.
    EXPECT_EQ(m_game->GetTargetSceneId(), 0);
    EXPECT_TRUE(m_game->IsRunning());
    // The player can still say no.
    Click(CInGameMenuScene::kExitScreen, CIGExitScene::kNo);
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kMainScreen);
}

TEST_F(InGameMenuTest, WithoutProfilesLeavingAsksForNoSave) {
    Build(false);
    owner->Escape(false);
    Menu().ShowScreen(CInGameMenuScene::kExitScreen, false);
    m_game->commands.clear();
    // No save request goes out, so there is no answer to wait for and the change of scene follows
    // directly.
    Click(CInGameMenuScene::kExitScreen, CIGExitScene::kYes);
    EXPECT_TRUE(owner->saveFiles.empty());
    EXPECT_EQ(m_game->TakeCommands(), (Commands{{kCmdGoToScene, kSceneMainMenu}}));
}

TEST_F(InGameMenuTest, AWindowCloseAsksTheSecondQuestionAndYesQuits) {
    Build();
    owner->CloseWindow();
    EXPECT_EQ(TakeEvents(), (std::vector<int>{CInGameMenuScene::kEventOpened}));
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kExitScreen);
    EXPECT_TRUE(Menu().IsExitOnly());
    // Text 0 asks about leaving for the main menu, text 1 about quitting the game; one of the two
    // shows at a time.
    EXPECT_FALSE(Screen(2).GetText(0)->visible);
    EXPECT_TRUE(Screen(2).GetText(1)->visible);
    // Lets the opening fade finish before the press.
    Pass(400);
    Click(CInGameMenuScene::kExitScreen, CIGExitScene::kYes);
    // Quitting asks for the save just as leaving does; the difference lies in what follows, the
    // end of the run instead of a target scene.
    EXPECT_EQ(owner->saveFiles.size(), 1u);
    EXPECT_FALSE(m_game->IsRunning());
    EXPECT_EQ(m_game->GetTargetSceneId(), 0);
}

TEST_F(InGameMenuTest, NoToTheWindowCloseQuestionFadesItOutAndClosesTheMenu) {
    Build();
    owner->CloseWindow();
    Pass(400);
    TakeEvents();
    Click(CInGameMenuScene::kExitScreen, CIGExitScene::kNo);
    // The mode ends with the answer, but the menu still counts as visible until the exit screen
    // has faded out. That differs from Return on the main screen, where IsVisible turns false
    // first.
    EXPECT_FALSE(Menu().IsExitOnly());
    EXPECT_TRUE(Menu().IsVisible());
    Pass(400);
    EXPECT_EQ(TakeEvents(), (std::vector<int>{CInGameMenuScene::kEventClosed}));
    EXPECT_FALSE(Menu().IsOpen());
    // The first question is back in place, so an exit chosen from the main screen later on shows
    // the right text.
    EXPECT_TRUE(Screen(2).GetText(0)->visible);
    EXPECT_FALSE(Screen(2).GetText(1)->visible);
    EXPECT_EQ(Dark().GetAlpha(), 0);
}

TEST_F(InGameMenuTest, AWindowCloseWhileTheOptionsShowKeepsTheirSettings) {
    Build();
    owner->Escape(false);
    Menu().ShowScreen(CInGameMenuScene::kOptionsScreen, false);
    m_game->commands.clear();
    // The menu is open, so this takes the branch without animation: the exit screen is current at
    // once, and replacing the options screen saves the profiles.
    owner->CloseWindow();
    EXPECT_EQ(Menu().GetCurrentScreenIndex(), CInGameMenuScene::kExitScreen);
    EXPECT_TRUE(Screen(2).GetText(1)->visible);
    EXPECT_EQ(m_game->TakeCommands(), (Commands{{kCmdSaveProfiles, 0}}));
}

TEST_F(InGameMenuTest, TheLogoGlintsOverTheMainScreenAtItsTwoPlacesByTurns) {
    Build();
    owner->Escape(false);
    const EAniObject& logo = *Menu().GetAniObject(Menu().GetLogoGlint().sparkle);
    std::vector<PointF> places;
    bool wasVisible = false;
    // Stops at the fourth glint, or after 800 steps of 20 ms, which is 16 seconds, so a logo that
    // never glints fails the size check instead of hanging the test.
    for (int i = 0; i < 800 && places.size() < 4; ++i) {
        Pass(20);
        // A place is noted on the step where the sparkle appears; without wasVisible one glint
        // would be counted again on each step it stays shown.
        if (logo.IsVisible() && !wasVisible)
            places.push_back(logo.GetPosition());
        wasVisible = logo.IsVisible();
    }
    ASSERT_EQ(places.size(), 4u);
    const float xs[] = {532.0f, 432.0f, 532.0f, 432.0f};
    const float ys[] = {211.0f, 246.0f, 211.0f, 246.0f};
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].x, xs[i]);
        EXPECT_EQ(places[i].y, ys[i]);
    }
    // Draws a frame with the menu open; the picture itself is not compared.
    RenderScene(*owner);
}

// The pointer stays where the player pressed: a button of the screen that comes there takes the
// next press without a move.
TEST_F(InGameMenuTest, AButtonThatComesUnderTheStillPointerTakesThePress) {
    const struct {
        const char* name;
        int screen;
        int button;
        // The button of the screen that comes, lying under the pointer.
        int nextScreen;
        int nextButton;
        int endScreen;
        // Whether the second press leaves the level: then one save is asked for and the main menu
        // is the target, while the exit screen stays current.
        bool left;
    } cases[] = {
        {"leave, then yes", CInGameMenuScene::kMainScreen, CIGMainScene::kExit, CInGameMenuScene::kExitScreen,
         CIGExitScene::kYes, CInGameMenuScene::kExitScreen, true},
        {"no, then options", CInGameMenuScene::kExitScreen, CIGExitScene::kNo, CInGameMenuScene::kMainScreen,
         CIGMainScene::kOptions, CInGameMenuScene::kOptionsScreen, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The menu is destroyed before Restart shuts down the game and resets the engine it was
        // built on; Build then makes a new one for the row.
        owner.reset();
        Restart();
        Build();
        owner->Escape(false);
        Menu().ShowScreen(c.screen, false);
        const auto [x, y] = testsupport::ButtonCentre(*Screen(c.screen).GetButtonObject(c.button)).value();
        // The case depends on the two buttons overlapping at this point. If the layout changes so
        // that they no longer do, the row stops here and not at a misleading hover check.
        ASSERT_TRUE(Screen(c.nextScreen).GetButtonObject(c.nextButton)->HitTest(x, y));
        // The owner's OnMouseMove tells only the menu, so the shared input state is given the
        // pointer's place separately.
        GlobalInputState().OnMouseMove(x, y);
        Click(c.screen, c.button);
        ASSERT_EQ(Menu().GetCurrentScreenIndex(), c.nextScreen);
        // The button is already in its hover state although no move has been sent since its screen
        // came.
        EXPECT_EQ(Screen(c.nextScreen).GetButtonObject(c.nextButton)->GetState(), EButton::kStateHover);

        m_game->commands.clear();
        // Press and release go in directly, because the click helper would move the pointer first
        // and hide what is tested. The 400 ms after them let the press be reported.
        owner->OnLButtonDown(x, y, 1);
        owner->OnLButtonUp(x, y, 0);
        Pass(400);
        EXPECT_EQ(Menu().GetCurrentScreenIndex(), c.endScreen);
        EXPECT_EQ(owner->saveFiles.size(), c.left ? 1u : 0u);
        EXPECT_EQ(m_game->GetTargetSceneId(), c.left ? kSceneMainMenu : 0);
    }
}

TEST_F(InGameMenuTest, TheHoverFlagFollowsEnabledButtons) {
    Build();
    owner->Escape(false);
    const auto [x, y] = testsupport::ButtonCentre(*Screen(0).GetButtonObject(0)).value();
    owner->OnMouseMove(x, y, 0);
    EXPECT_TRUE(Menu().IsHovered());
    // A point away from the buttons, so the flag has to drop again with the move itself, without
    // an update.
    owner->OnMouseMove(5, 5, 0);
    EXPECT_FALSE(Menu().IsHovered());
}

} // namespace
