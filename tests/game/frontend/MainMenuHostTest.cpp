// The main menu: its transition table, its messages, starting and continuing a game, the sounds
// it plays and the opening sequence it hands over to.
#include "engine/audio/SoundMaster.h"
#include "engine/core/EntryPoint.h"
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/core/ProfilesData.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Strings.h"
#include "engine/scene/EditField.h"
#include "engine/scene/HorizSpin.h"
#include "game/frontend/FrontendRegistration.h"
#include "game/frontend/InGameMenuScene.h"
#include "game/frontend/MMChangePlayerScene.h"
#include "game/frontend/MMExitScene.h"
#include "game/frontend/MMMainScene.h"
#include "game/frontend/MMMessageScene.h"
#include "game/frontend/MMNewProfileScene.h"
#include "game/frontend/MMOptionsScene.h"
#include "game/frontend/MainMenuScene.h"
#include "game/story/Level00ComicsScene.h"
#include "platform/Audio.h"
#include "tests/game/frontend/FrontendTestEnv.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <optional>

namespace {

namespace fs = std::filesystem;
using Commands = std::vector<std::pair<int, int>>;

// Stands in for the opening sequence and says what reached it.
class StandInOpening : public EAbstractScene {
public:
    // Keeps a reference to the fixture's log, so the log has to outlive the menu that owns this
    // object.
    explicit StandInOpening(std::vector<std::string>& log) : m_log(log) {}
    void Render(const SpriteHolder&) override { m_log.push_back("render"); }
    bool Init() override {
        m_log.push_back("init");
        return true;
    }
    void Update(std::uint32_t) override { m_log.push_back("update"); }
    int OnLButtonDown(int, int, int) override {
        m_log.push_back("press");
        // A value the menu's own message and press results in these tests do not use, so getting
        // it back shows that the menu returned the opening's answer.
        return 7;
    }
    void OnMouseMove(int, int, int) override { m_log.push_back("move"); }

private:
    std::vector<std::string>& m_log;
};

// What a row of the table sends: a plain event, a slider event with a value, or a row click.
enum class Kind { Plain, Slider, Row };

// Sets up a game, profile files and a menu, then sends events as if a screen had published them.
// What the menu does is read from three places: its current screen and mode, the commands recorded
// in m_game, and the profiles held by the game object.
class MainMenuHostTest : public fetest::FrontendTest {
protected:
    // Each profile text is a name, or a name with a level and a state after colons, such as
    // "Ann:2:7". An empty list writes no files. Without withProfiles the menu is told that there
    // is no profiles object at all, which is not the same as an empty list.
    void Build(const std::vector<std::string>& profiles, const std::string& current, bool withProfiles = true,
               bool gameOpening = false) {
        ASSERT_TRUE(StartGame());
        RegisterStandIns();
        if (!profiles.empty())
            WriteProfiles(profiles, current);
        if (gameOpening)
            menu = std::make_unique<CMainMenuScene>();
        else
            menu = std::make_unique<CMainMenuScene>(std::make_unique<StandInOpening>(openingLog));
        ASSERT_TRUE(menu->Init());
        // The menu learns of its profiles only through this message, so it has to follow Init and
        // come before any event that needs them.
        menu->OnMessage(kMsgProfiles, withProfiles ? kProfilesHandedOver : 0);
        // Init and the message post commands of their own, such as the music volume. They are
        // dropped so that a test compares only what its event caused.
        m_game->commands.clear();
    }

    void Fire(int screen, int id, Kind kind = Kind::Plain, int value = 0) {
        // The menu ignores events from a screen that is not current, so the screen is shown first.
        // The commands are cleared after that, as showing may post some too.
        menu->ShowScreen(screen);
        m_game->commands.clear();
        event_system::CEventPublisher* sender = menu->GetScreen(screen)->Publisher();
        if (kind == Kind::Slider) {
            // The event lives on the stack and is gone after the call, so OnEvent has to finish
            // with it before it returns.
            CMMOptionsSceneEvent event(id, value);
            menu->OnEvent(sender, &event);
        } else if (kind == Kind::Row) {
            // A row event is made from its row alone; the id passed in is not used for it.
            CMMChangePlayerEvent event(value);
            menu->OnEvent(sender, &event);
        } else {
            event_system::CEvent event(id);
            menu->OnEvent(sender, &event);
        }
    }

    // A fresh game object and per-user folder for the next row of a table.
    void Restart() {
        // The menu works on the profiles of the game object, so it has to go before that object is
        // replaced.
        menu.reset();
        FrontendTest::Restart();
    }

    std::string CurrentName() {
        const ProfileRecord* record = m_game->GetProfiles().GetProfile(m_game->GetProfiles().GetCurrentIndex());
        // Gives an empty name when no profile is current, which is what the tables list for that
        // case.
        return record ? Utf8FromWide(record->name) : "";
    }

    bool CueSounding(const char16_t* cue) {
        // A cue that did not load counts as silent, so a check that a sound is missing cannot tell
        // the two apart.
        const SoundCueTable& cues = menu->GetCues();
        const CSfxItem* item = cues.Cue(cues.FindCue(cue));
        return item && GlobalSoundMaster().IsPlaying(item->Sound());
    }

    // Plays the output on until every short cue has ended.
    void MixAway(int ms = 400) {
        // The buffer holds two floats for each frame, left and right, while Mix counts frames. At
        // a rate of 44100, say, 400 ms are 17640 frames and 35280 floats.
        std::vector<float> out(static_cast<std::size_t>(platform::audio::kOutputRate * ms / 1000) * 2);
        platform::audio::Mix(out.data(), static_cast<int>(out.size() / 2));
    }

    std::vector<std::string> openingLog;
    std::unique_ptr<CMainMenuScene> menu;
    std::uint32_t now = 1000;
};

// Select posts these for a profile with the default settings.
const Commands kSelect = {
    {kCmdResetEvents, 0}, {kCmdResetDiaryBooks, 0}, {kCmdApplyMusicVolume, 15}, {kCmdPassEffectsVolume, 40}};

// Takes the first list by value, so the shared kSelect stays as it is. The order matters, because
// the tests compare whole command lists: the selection comes first, then saving and applying.
Commands Join(Commands a, const Commands& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MainMenuHostTest, EventsChangeScreensAndProfilesAsTheTableSays) {
    using S = CMainMenuScene;
    // The first name of a list is the current profile when the row starts, so "Ann" in the last
    // columns means that nothing was switched.
    const std::vector<std::string> two = {"Ann", "Bob"};
    const std::vector<std::string> five = {"Ann", "Bob", "Cid", "Dan", "Eve"};
    const struct {
        const char* name;
        std::vector<std::string> profiles;
        // False leaves the menu without a profiles object. Rows with an empty list and true have
        // the object but nobody in it, and some events end differently: starting a game then leads
        // to the new-profile screen instead of staying put.
        bool withProfiles;
        int screen;
        // Has a meaning only together with the screen. 0 is the change of player on the main
        // screen, No on the exit screen and Cancel on the new-profile screen.
        int id;
        Kind kind;
        int value;
        int selectRow; // -1: as shown
        // The same screen as before in rows whose event must be refused, such as a new player when
        // there are five already.
        int screenAfter;
        // The complete list in order; an empty one says that the event must post nothing.
        Commands commands;
        std::string currentAfter;
        int countAfter;
    } cases[] = {
        {"main: change player", two, true, S::kMainScreen, 0, Kind::Plain, 0, -1, S::kChangePlayerScreen, {}, "Ann", 2},
        {"main: options", two, true, S::kMainScreen, 2, Kind::Plain, 0, -1, S::kOptionsScreen, {}, "Ann", 2},
        {"main: credits", two, true, S::kMainScreen, 3, Kind::Plain, 0, -1, S::kAuthorsScreen, {}, "Ann", 2},
        {"main: quit", two, true, S::kMainScreen, 4, Kind::Plain, 0, -1, S::kExitScreen, {}, "Ann", 2},
        {"main: start without profiles", {}, false, S::kMainScreen, 1, Kind::Plain, 0, -1, S::kMainScreen, {}, "", 0},
        {"main: start with no current profile",
         {},
         true,
         S::kMainScreen,
         1,
         Kind::Plain,
         0,
         -1,
         S::kNewProfileScreen,
         {},
         "",
         0},
        {"quit: no", two, true, S::kExitScreen, 0, Kind::Plain, 0, -1, S::kMainScreen, {}, "Ann", 2},
        {"credits: any", two, true, S::kAuthorsScreen, 5, Kind::Plain, 0, -1, S::kMainScreen, {}, "Ann", 2},
        {"options: back saves",
         two,
         true,
         S::kOptionsScreen,
         0,
         Kind::Plain,
         0,
         -1,
         S::kMainScreen,
         {{kCmdSaveProfiles, 0}},
         "Ann",
         2},
        {"new profile: cancel", two, true, S::kNewProfileScreen, 0, Kind::Plain, 0, -1, S::kMainScreen, {}, "Ann", 2},
        {"new profile: confirm without profiles",
         {},
         false,
         S::kNewProfileScreen,
         1,
         Kind::Plain,
         0,
         -1,
         S::kMainScreen,
         {},
         "",
         0},
        {"change player: confirm", two, true, S::kChangePlayerScreen, 2, Kind::Plain, 0, 1, S::kMainScreen,
         Join(kSelect, {{kCmdSaveProfiles, 0}, {kCmdApplyProfileOptions, 0}}), "Bob", 2},
        {"change player: confirm without profiles",
         {},
         false,
         S::kChangePlayerScreen,
         2,
         Kind::Plain,
         0,
         -1,
         S::kMainScreen,
         {{kCmdSaveProfiles, 0}, {kCmdApplyProfileOptions, 0}},
         "",
         0},
        {"change player: new",
         two,
         true,
         S::kChangePlayerScreen,
         0,
         Kind::Plain,
         0,
         -1,
         S::kNewProfileScreen,
         {},
         "Ann",
         2},
        {"change player: new with five",
         five,
         true,
         S::kChangePlayerScreen,
         0,
         Kind::Plain,
         0,
         -1,
         S::kChangePlayerScreen,
         {},
         "Ann",
         5},
        {"change player: new without profiles",
         {},
         false,
         S::kChangePlayerScreen,
         0,
         Kind::Plain,
         0,
         -1,
         S::kChangePlayerScreen,
         {},
         "",
         0},
        {"change player: delete",
         two,
         true,
         S::kChangePlayerScreen,
         1,
         Kind::Plain,
         0,
         -1,
         S::kDeleteProfileScreen,
         {},
         "Ann",
         2},
        {"change player: delete without profiles",
         {},
         false,
         S::kChangePlayerScreen,
         1,
         Kind::Plain,
         0,
         -1,
         S::kChangePlayerScreen,
         {},
         "",
         0},
        {"change player: row", two, true, S::kChangePlayerScreen, 3, Kind::Row, 1, -1, S::kChangePlayerScreen, kSelect,
         "Bob", 2},
        {"change player: plain event 3",
         two,
         true,
         S::kChangePlayerScreen,
         3,
         Kind::Plain,
         0,
         -1,
         S::kChangePlayerScreen,
         {},
         "Ann",
         2},
        {"delete: no", two, true, S::kDeleteProfileScreen, 0, Kind::Plain, 0, -1, S::kChangePlayerScreen, {}, "Ann", 2},
        // The profile list makes the next profile current the way a selection does.
        {"delete: yes", two, true, S::kDeleteProfileScreen, 1, Kind::Plain, 0, -1, S::kChangePlayerScreen,
         Join(kSelect, {{kCmdSaveProfiles, 0}, {kCmdApplyProfileOptions, 0}}), "Bob", 1},
        {"delete: yes, the last one",
         {"Ann"},
         true,
         S::kDeleteProfileScreen,
         1,
         Kind::Plain,
         0,
         -1,
         S::kNewProfileScreen,
         {{kCmdSaveProfiles, 0}, {kCmdApplyProfileOptions, 0}},
         "",
         0},
        {"delete: yes without profiles",
         {},
         false,
         S::kDeleteProfileScreen,
         1,
         Kind::Plain,
         0,
         -1,
         S::kChangePlayerScreen,
         {},
         "",
         0},
    };
    // Rows delete, switch and save profiles, so each one gets a fresh game and folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build(c.profiles, c.profiles.empty() ? "" : c.profiles[0], c.withProfiles);
        // Spelt out here and not sent through Fire, because choosing a row has to come between
        // showing the screen and clearing the commands.
        menu->ShowScreen(c.screen);
        // Only moves the selection within the list. Bob becomes current when the confirm event
        // arrives, which is why the selection's commands are expected after the clearing below.
        if (c.selectRow != -1)
            menu->GetScreen(c.screen)->HandleMessage(CMMChangePlayerScene::kMsgSelectRow, c.selectRow);
        m_game->commands.clear();
        event_system::CEventPublisher* sender = menu->GetScreen(c.screen)->Publisher();
        // The table also sends a plain event with id 3, the one listed for the row click. It must
        // leave the profile alone, so the class of the event counts and not just its number.
        if (c.kind == Kind::Row) {
            CMMChangePlayerEvent event(c.value);
            menu->OnEvent(sender, &event);
        } else {
            event_system::CEvent event(c.id);
            menu->OnEvent(sender, &event);
        }
        EXPECT_EQ(menu->GetCurrentScreenNumber(), c.screenAfter);
        EXPECT_EQ(m_game->TakeCommands(), c.commands);
        // Deleting Ann leaves Bob current with one profile in the list; deleting the only one
        // leaves nobody.
        EXPECT_EQ(CurrentName(), c.currentAfter);
        EXPECT_EQ(m_game->GetProfiles().GetCount(), c.countAfter);
        // No row may start a game: without a current profile even the start event stays in the
        // menu.
        EXPECT_EQ(menu->GetMode(), CMainMenuScene::kModeMenu);
    }
}

TEST_F(MainMenuHostTest, EventsFromAScreenThatIsNotCurrentAreIgnored) {
    Build({"Ann"}, "Ann");
    menu->ShowScreen(CMainMenuScene::kMainScreen);
    // An event the main screen would answer by showing the options. Sent in the exit screen's name
    // it must have no effect, although the main screen is the current one.
    event_system::CEvent event(CMMMainScene::kOptions);
    EXPECT_FALSE(menu->OnEvent(menu->GetScreen(CMainMenuScene::kExitScreen)->Publisher(), &event));
    // Here the sender is right and the event itself is missing; this too counts as not handled.
    EXPECT_FALSE(menu->OnEvent(menu->GetScreen(CMainMenuScene::kMainScreen)->Publisher(), nullptr));
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMainScreen);
}

TEST_F(MainMenuHostTest, TheOptionsSlidersSetTheCurrentProfilesVolumesWithoutAClick) {
    Build({"Ann", "Bob"}, "Ann");
    // A slider event carries its new value, which goes straight into the settings of the current
    // profile.
    Fire(CMainMenuScene::kOptionsScreen, CMMOptionsSceneEvent::kSoundVolume, Kind::Slider, 33);
    EXPECT_EQ(m_game->GetProfiles().GetProfile(0)->settings.soundVolume, 33);
    EXPECT_FALSE(CueSounding(CMainMenuScene::kClickCue));
    // The volume click follows 200 ms later.
    menu->Update(now);
    EXPECT_FALSE(CueSounding(CMainMenuScene::kVolumeClickCue));
    // The wait is measured by the times given to Update, so 210 ms after the update above is just
    // past the 200.
    menu->Update(now + 210);
    EXPECT_TRUE(CueSounding(CMainMenuScene::kVolumeClickCue));

    Fire(CMainMenuScene::kOptionsScreen, CMMOptionsSceneEvent::kSfxVolume, Kind::Slider, 44);
    EXPECT_EQ(m_game->GetProfiles().GetProfile(0)->settings.sfxVolume, 44);
    const SoundCueTable& cues = menu->GetCues();
    // Volumes run to 100 in the settings and to 1 in the sound master, so 44 becomes 0.44. The
    // ambience has to follow at once, with no update in between.
    EXPECT_NEAR(GlobalSoundMaster().GetVolume(cues.Cue(cues.FindCue(CMainMenuScene::kAmbienceCue))->Sound()), 0.44f,
                0.001f);
    // Bob still has the default 40, so the slider wrote to the current profile only.
    EXPECT_EQ(m_game->GetProfiles().GetProfile(1)->settings.sfxVolume, 40);

    // Every other event clicks.
    MixAway();
    // A plain event goes through the same screen as the sliders but does click. The mixing before
    // it ends earlier sounds, so the click heard must come from this event.
    Fire(CMainMenuScene::kOptionsScreen, 0);
    EXPECT_TRUE(CueSounding(CMainMenuScene::kClickCue));
}

TEST_F(MainMenuHostTest, ANewProfileTakesTheTypedNameWithoutTrailingBlanksAndIsSaved) {
    Build({"Ann"}, "Ann");
    menu->ShowScreen(CMainMenuScene::kNewProfileScreen);
    // Goes through the menu character by character, as typing does. The two blanks at the end must
    // not reach the stored name.
    for (char16_t c : std::u16string(u"Cid  "))
        menu->OnChar(c, 1);
    m_game->commands.clear();
    event_system::CEvent confirm(CMMNewProfileScene::kConfirm);
    // Sent directly, as Fire would show the screen once more after the typing.
    menu->OnEvent(menu->GetScreen(CMainMenuScene::kNewProfileScreen)->Publisher(), &confirm);
    // A new profile is also made current, so the commands of a selection come before those that
    // save and apply.
    EXPECT_EQ(m_game->TakeCommands(), Join(kSelect, {{kCmdSaveProfiles, 0}, {kCmdApplyProfileOptions, 0}}));
    EXPECT_EQ(CurrentName(), "Cid");
    EXPECT_EQ(m_game->GetProfiles().GetCount(), 2);
    // Read back from disk to show that the save was carried out and not merely asked for.
    EXPECT_NE(testsupport::ReadFileText(UserFolder() / "profiles.xml").find("value=\"Cid\""), std::string::npos);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMainScreen);
    // The main screen must greet the new player without being told separately.
    EXPECT_EQ(static_cast<CMMMainScene*>(menu->GetScreen(CMainMenuScene::kMainScreen))->GetName(), u"Cid");
}

TEST_F(MainMenuHostTest, WithoutTheEditFieldConfirmingCreatesNothing) {
    // Has to come before Build, which starts the game on this pack. The missing entry is expected
    // to cause warnings, so they are collected and dropped.
    UsePack({u"data\\anim\\interface1\\edit_field.xml"});
    fetest::WarningsDuring([&] { Build({"Ann"}, "Ann"); });
    Fire(CMainMenuScene::kNewProfileScreen, CMMNewProfileScene::kConfirm);
    EXPECT_EQ(m_game->GetProfiles().GetCount(), 1);
    // With no field to read a name from, nothing is created, selected or saved, yet the player
    // still gets back to the main screen.
    EXPECT_TRUE(m_game->TakeCommands().empty());
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMainScreen);
}

TEST_F(MainMenuHostTest, QuittingSavesTheProfilesAndEndsTheGame) {
    Build({"Ann"}, "Ann");
    // Without this the last check would pass even if quitting did nothing.
    m_game->SetRunning();
    // Build wrote this file; once it is removed, finding it again proves that quitting saved.
    std::filesystem::remove(UserFolder() / "profiles.xml");
    // Closing the window only brings up the question. The game goes on running until Yes is sent.
    menu->OnMessage(kMsgCloseWindow, 0);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kExitScreen);
    event_system::CEvent yes(1);
    menu->OnEvent(menu->GetScreen(CMainMenuScene::kExitScreen)->Publisher(), &yes);
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "profiles.xml"));
    EXPECT_FALSE(m_game->IsRunning());
}

// The first run's new-profile screen left through a close request and No: the main screen names
// nobody, and Play leads back to naming a player.
TEST_F(MainMenuHostTest, WithNoProfileTheMainScreenNamesNobodyAndPlayAsksForOne) {
    // The profiles object is handed over with nobody in it, so the menu opens on naming a player.
    Build({}, "");
    ASSERT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kNewProfileScreen);
    menu->OnMessage(kMsgCloseWindow, 0);
    ASSERT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kExitScreen);
    event_system::CEvent no(CMMExitScene::kNo);
    // No leads to the main screen and not back to where the close request came from. That is how
    // the main screen can be reached with no player at all.
    menu->OnEvent(menu->GetScreen(CMainMenuScene::kExitScreen)->Publisher(), &no);
    ASSERT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMainScreen);
    EXPECT_EQ(static_cast<CMMMainScene*>(menu->GetScreen(CMainMenuScene::kMainScreen))->GetName(), u"");

    event_system::CEvent play(CMMMainScene::kStartGame);
    menu->OnEvent(menu->GetScreen(CMainMenuScene::kMainScreen)->Publisher(), &play);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kNewProfileScreen);
    EXPECT_EQ(menu->GetMode(), CMainMenuScene::kModeMenu);
    // Covers the whole walk since Build: none of these steps may save, select or ask for a scene.
    EXPECT_EQ(m_game->TakeCommands(), Commands{});
}

// A save that cannot be continued (unreadable or without a level at load, naming a level the game
// cannot build at Play) is kept aside; Play then tells the player so, once, and OK starts the new
// game. A save continued hands the level no start value: the stage the save holds is the level's
// to read from its own block.
TEST_F(MainMenuHostTest, StartingPlaysTheOpeningOrContinuesTheSavedLevel) {
    const struct {
        const char* name;
        // The name, then the level, then the state, which the file keeps as the state attribute.
        // "Ann" alone has no save and "Ann::7" has a state but no level.
        std::string profile;
        Commands commands;
        // Counts only warnings given while Play is handled. A save already put aside when the
        // profiles were loaded therefore has 0, though it is kept as a .bad file like the others.
        int warnings;
        bool continued;
        bool setAside;
    } cases[] = {
        {"no save", "Ann", {}, 0, false, false},
        {"a save of level 2",
         "Ann:2:7",
         {{kCmdSetSceneParameter, kNoStartValue}, {kCmdGoToScene, 2}, {kCmdApplySave, 1}},
         0,
         true,
         false},
        {"a save without a level number", "Ann::7", {}, 0, false, true},
        {"a save of a level the game cannot build",
         "Ann:16:7",
         {{kCmdSetSceneParameter, kNoStartValue}, {kCmdGoToScene, 16}, {kCmdSetSceneParameter, 5}},
         2,
         false,
         true},
        {"a save naming no level", "Ann:0:7", {}, 1, false, true},
        // The main menu takes no save: continued, it would come back at once, for good.
        {"a save naming the main menu", "Ann:14:7", {}, 1, false, true},
        {"a save naming a developer scene", "Ann:6:7", {}, 1, false, true},
        {"a save naming a level below none", "Ann:-5:7", {}, 1, false, true},
    };
    // Bob is there in every row but never current, so the first profile's file, profile1.xml, is
    // the one that matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        openingLog.clear();
        Build({c.profile, "Bob"}, "Ann");
        // The start value an earlier level left: a continue replaces it, a refused one keeps it.
        m_game->Command(kCmdSetSceneParameter, 5);
        // Takes away the record of the 5 set above. In the row with level 16 the 5 at the end of
        // the list is then the menu's own: it puts the old start value back after the scene was
        // refused.
        m_game->TakeCommands();
        const std::vector<std::string> warnings =
            fetest::WarningsDuring([&] { Fire(CMainMenuScene::kMainScreen, CMMMainScene::kStartGame); });
        EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
        EXPECT_EQ(m_game->TakeCommands(), c.commands);
        EXPECT_EQ(m_game->GetApplySaveFlag(), c.continued);
        // 2 is the level of the one row that is continued. A refused request, such as that for 16,
        // must leave no target behind.
        EXPECT_EQ(m_game->GetTargetSceneId(), c.continued ? 2 : 0);
        EXPECT_EQ(m_game->Command(kCmdGetSceneParameter, 0), c.continued ? kNoStartValue : 5);
        // Checked before OK is pressed: the file is put aside as soon as Play finds the save
        // useless, or earlier, at load.
        EXPECT_EQ(fs::exists(UserFolder() / "profile1.xml.bad"), c.setAside);
        if (c.setAside) {
            // The file was renamed and not copied, so the next start does not meet the same save
            // again.
            EXPECT_FALSE(fs::exists(UserFolder() / "profile1.xml"));
            ASSERT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMessageScreen);
            // The opening has to wait until the player has read the message and pressed OK.
            EXPECT_EQ(menu->GetMode(), CMainMenuScene::kModeMenu);
            const auto* message = static_cast<CMMMessageScene*>(menu->GetScreen(CMainMenuScene::kMessageScreen));
            std::u16string shown;
            // The message is broken into lines to fit the screen. Joining them with blanks makes
            // the check independent of where the breaks fall.
            for (const std::u16string& line : message->GetLines())
                shown += (shown.empty() ? u"" : u" ") + line;
            EXPECT_EQ(shown, u"Your saved game could not be read, so it was kept as profile1.xml.bad and a new game "
                             u"starts.");
            Fire(CMainMenuScene::kMessageScreen, CMMMessageScene::kOk);
        }
        // Rows without a save reach the opening straight from Play, rows put aside only after OK,
        // and a continued save stays in menu mode with the scene change under way.
        EXPECT_EQ(menu->GetMode(), c.continued ? CMainMenuScene::kModeMenu : CMainMenuScene::kModeOpening);
        // The name of the file put aside is forgotten once told; otherwise the next Play would
        // show the message again.
        EXPECT_EQ(m_game->GetProfiles().GetProfile(0)->setAsideAs, u"");
        // Set aside, never lost.
        if (c.setAside) {
            EXPECT_NE(testsupport::ReadFileText(UserFolder() / "profile1.xml.bad").find("state=\"7\""),
                      std::string::npos);
        }
    }
}

TEST_F(MainMenuHostTest, ANewGamePlaysTheGamesOpeningWhichAsksForTheFirstLevel) {
    Build({"Ann"}, "Ann", true, true);
    // The cast gives null for any other class, so this also proves that the default menu carries
    // the game's own opening.
    auto* opening = dynamic_cast<CLevel00_ComicsScene*>(menu->GetOpening());
    ASSERT_NE(opening, nullptr);
    // Built with the menu, it runs only once the player starts.
    EXPECT_EQ(opening->GetTitle().GetLines().size(), 2u);
    Fire(CMainMenuScene::kMainScreen, CMMMainScene::kStartGame);
    EXPECT_EQ(menu->GetMode(), CMainMenuScene::kModeOpening);
    // The title card, then the comics; their pages are clicked through.
    std::uint32_t t = now;
    // Updates every 20 ms for 20 s at the most, until the title gives way to the comics.
    for (; t < now + 20000 && opening->GetPhase() == CLevel00_ComicsScene::kPhaseTitle; t += 20)
        menu->Update(t);
    EXPECT_EQ(opening->GetPhase(), CLevel00_ComicsScene::kPhaseComics);
    EXPECT_TRUE(opening->GetComics().IsComicsPlaying());
    // Drops what the start and the title posted, so that the list below holds only what the comics
    // lead to.
    m_game->TakeCommands();
    // Allows 6000 updates, two minutes of play, so a sequence that never ends fails the test
    // instead of hanging it.
    for (int step = 0; step < 6000 && !opening->IsLevelRequested(); ++step, t += 20) {
        menu->Update(t);
        // A press every 25 updates, that is every 500 ms, to turn the pages.
        if (step % 25 == 0)
            menu->OnLButtonDown(500, 300, 1);
    }
    // A new game sets the start value 0, where a continued save sets kNoStartValue. The value has
    // to be set before the scene is asked for.
    EXPECT_EQ(m_game->TakeCommands(), (Commands{{kCmdSetSceneParameter, 0}, {kCmdGoToScene, kSceneLevel00Excavation}}));
    EXPECT_EQ(m_game->GetTargetSceneId(), kSceneLevel00Excavation);
}

TEST_F(MainMenuHostTest, TheOpeningSequenceTakesOverDrawingUpdatesPressesAndMoves) {
    Build({"Ann"}, "Ann");
    // The opening is prepared along with the menu but gets no update until the player starts.
    EXPECT_EQ(openingLog, (std::vector<std::string>{"init"}));
    // Lets the menu run a little first, so that its backdrop is under way when the opening takes
    // over.
    fetest::Updates(*menu, now, 200);
    menu->Update(now);
    Fire(CMainMenuScene::kMainScreen, CMMMainScene::kStartGame);
    ASSERT_EQ(menu->GetMode(), CMainMenuScene::kModeOpening);
    openingLog.clear();
    // A copy, to be compared after the update below; a reference would always equal the live
    // timers.
    const CMainMenuScene::BackdropTimers before = menu->GetBackdropTimers();
    m_game->commands.clear();
    // Half a second would move the hologram's timer if the menu still ran its own update.
    menu->Update(now + 500);
    RenderScene(*menu);
    EXPECT_EQ(menu->OnLButtonDown(10, 10, 1), 7);
    menu->OnMouseMove(10, 10, 0);
    EXPECT_EQ(openingLog, (std::vector<std::string>{"update", "render", "press", "move"}));
    // The backdrop stands still and the menu posts nothing of its own.
    EXPECT_EQ(menu->GetBackdropTimers().hologram, before.hologram);
    // In menu mode an update sets the pointer kind at the least, so an empty list shows that this
    // part is skipped as well.
    EXPECT_TRUE(m_game->commands.empty());
    // Keys and releases still go to the screen, which is no longer updated.
    menu->OnLButtonUp(10, 10, 0);
    menu->OnKeyDown('A', 0);
    // Still the four entries from before: neither the release nor the key reached the opening.
    EXPECT_EQ(openingLog.size(), 4u);
}

TEST_F(MainMenuHostTest, TheProfilesArriveWithMessage0) {
    // The profile list goes to disk, while the parameter decides whether the menu gets the
    // profiles object. In the last row Ann is on disk and still not seen.
    const struct {
        const char* name;
        std::vector<std::string> profiles;
        int parameter;
        int screen;
        Commands commands;
    } cases[] = {
        {"a current profile", {"Ann"}, kProfilesHandedOver, CMainMenuScene::kMainScreen, {{kCmdApplyMusicVolume, 15}}},
        {"no current profile",
         {},
         kProfilesHandedOver,
         CMainMenuScene::kNewProfileScreen,
         {{kCmdApplyMusicVolume, 15}}},
        {"no profiles object", {"Ann"}, 0, CMainMenuScene::kNewProfileScreen, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ASSERT_TRUE(StartGame());
        if (!c.profiles.empty())
            WriteProfiles(c.profiles, c.profiles[0]);
        // No opening is given, as this test never starts a game.
        menu = std::make_unique<CMainMenuScene>(nullptr);
        menu->Init();
        // The main screen is where the menu stands before it knows about players; the message
        // alone decides whether it stays there.
        EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMainScreen);
        m_game->commands.clear();
        EXPECT_EQ(menu->OnMessage(kMsgProfiles, c.parameter), 0);
        EXPECT_EQ(menu->GetCurrentScreenNumber(), c.screen);
        // The music volume is applied even when nobody is current, but not when the object is
        // missing.
        EXPECT_EQ(m_game->TakeCommands(), c.commands);
        if (c.screen == CMainMenuScene::kMainScreen) {
            EXPECT_EQ(static_cast<CMMMainScene*>(menu->GetScreen(CMainMenuScene::kMainScreen))->GetName(), u"Ann");
        }
        // With nobody to go back to, Cancel, which is button 0, has to be greyed on the first run.
        if (c.screen == CMainMenuScene::kNewProfileScreen && c.parameter == kProfilesHandedOver) {
            EXPECT_FALSE(menu->GetScreen(CMainMenuScene::kNewProfileScreen)->GetButtonObject(0)->IsEnabled());
        }
    }
}

TEST_F(MainMenuHostTest, MessagesFromTheGameObject) {
    Build({"Ann"}, "Ann");
    // The flag moves the menu to the credits only when it is not 0.
    EXPECT_EQ(menu->OnMessage(kMsgMainMenuFlag, 0), -1);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kMainScreen);
    menu->OnMessage(kMsgMainMenuFlag, 1);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kAuthorsScreen);
    EXPECT_EQ(menu->OnMessage(kMsgCloseWindow, 0), -1);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kExitScreen);

    // The ambience starts with the first update and follows the effects volume and the pause.
    menu->Update(now);
    const SoundCueTable& cues = menu->GetCues();
    // The number of the sound behind the cue is kept, as the sound master is asked by sound and
    // not by cue.
    const int ambience = cues.Cue(cues.FindCue(CMainMenuScene::kAmbienceCue))->Sound();
    EXPECT_TRUE(GlobalSoundMaster().IsPlaying(ambience));
    menu->OnMessage(kMsgEffectsVolume, 20);
    EXPECT_NEAR(GlobalSoundMaster().GetVolume(ambience), 0.20f, 0.001f);
    // Losing the focus pauses the ambience rather than stopping it, so that it can go on when the
    // game is active again.
    menu->OnMessage(kMsgDeactivated, 0);
    EXPECT_TRUE(GlobalSoundMaster().IsPaused(ambience));
    menu->OnMessage(kMsgActivated, 0);
    EXPECT_FALSE(GlobalSoundMaster().IsPaused(ambience));

    // The display changed: the options screen sets its controls from the settings again.
    menu->ShowScreen(CMainMenuScene::kOptionsScreen);
    auto* options = static_cast<CMMOptionsScene*>(menu->GetScreen(CMainMenuScene::kOptionsScreen));
    // Changed behind the screen's back: the slider keeps its old value until the message makes the
    // screen read the settings again.
    m_game->GetProfiles().GetProfile(0)->settings.soundVolume = 12;
    menu->OnMessage(kMsgDisplayModeChanged, 0);
    EXPECT_EQ(options->GetSlider(CMMOptionsScene::kSoundSlider)->GetValue(), 12);
    EXPECT_EQ(menu->OnMessage(kMsgWideScreen, 0), -1);
    // A number the menu does not answer gets -1, the same result as the messages it only takes
    // note of.
    EXPECT_EQ(menu->OnMessage(99, 0), -1);
}

TEST_F(MainMenuHostTest, TheFirstUpdateStartsTheMenuMusicAndEveryUpdateShowsThePointer) {
    Build({"Ann"}, "Ann");
    menu->Update(now);
    menu->Update(now + 20);
    // Copied so that both counts look at the same commands from both updates.
    const Commands all = m_game->commands;
    // The list holds pairs of int, so int{} turns the constant into the same type before the
    // comparison. Two updates must give one music request but two pointer requests.
    EXPECT_EQ(std::count(all.begin(), all.end(), std::make_pair(int{kCmdPlayMusic}, 0)), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), std::make_pair(int{kCmdSetCursorKind}, 0)), 2);
}

// The sound belongs to the change from no button to some button. Going from one button straight to
// the next is no such change, so it stays silent.
TEST_F(MainMenuHostTest, TheHoverSoundPlaysOnceWhenThePointerGoesStraightFromButtonToButton) {
    Build({"Ann"}, "Ann");
    CMMBaseScene& main = *menu->GetScreen(CMainMenuScene::kMainScreen);
    const auto [x0, y0] = testsupport::ButtonCentre(*main.GetButtonObject(0)).value();
    const auto [x1, y1] = testsupport::ButtonCentre(*main.GetButtonObject(1)).value();
    menu->OnMouseMove(x0, y0, 0);
    EXPECT_TRUE(menu->IsHovered());
    EXPECT_TRUE(CueSounding(CMainMenuScene::kHoverCue));
    // Ends the first sound, or the next check could not tell whether a new one had begun.
    MixAway();
    ASSERT_FALSE(CueSounding(CMainMenuScene::kHoverCue));
    menu->OnMouseMove(x1, y1, 0);
    EXPECT_TRUE(menu->IsHovered());
    EXPECT_FALSE(CueSounding(CMainMenuScene::kHoverCue));
    // Half way between the two centres lies the gap between the buttons. Passing through it ends
    // the hover, so coming back onto a button sounds again.
    menu->OnMouseMove(x1, (y0 + y1) / 2, 0);
    EXPECT_FALSE(menu->IsHovered());
    menu->OnMouseMove(x1, y1, 0);
    EXPECT_TRUE(CueSounding(CMainMenuScene::kHoverCue));

    // A greyed button and the screens that do not answer the query stay silent.
    MixAway();
    // Takes the pointer off the buttons first. Without this the silence below could come from
    // having been on a button already, not from the button being greyed.
    menu->OnMouseMove(5, 5, 0);
    main.GetButtonObject(2)->SetEnabled(false);
    const auto [x2, y2] = testsupport::ButtonCentre(*main.GetButtonObject(2)).value();
    menu->OnMouseMove(x2, y2, 0);
    EXPECT_FALSE(CueSounding(CMainMenuScene::kHoverCue));
    menu->ShowScreen(CMainMenuScene::kDeleteProfileScreen);
    const auto [xd, yd] =
        testsupport::ButtonCentre(*menu->GetScreen(CMainMenuScene::kDeleteProfileScreen)->GetButtonObject(0)).value();
    menu->OnMouseMove(xd, yd, 0);
    EXPECT_FALSE(CueSounding(CMainMenuScene::kHoverCue));
}

// A screen shown with one of its buttons under the still pointer: the button takes the press
// there without a move, and no hover sound plays, as the pointer came onto no button.
TEST_F(MainMenuHostTest, AScreenShownUnderTheStillPointerTakesThePressWithoutAHoverSound) {
    const struct {
        int screen;
        int button;
    } cases[] = {
        {CMainMenuScene::kExitScreen, CMMExitScene::kNo},
        {CMainMenuScene::kMainScreen, CMMMainScene::kOptions},
        {CMainMenuScene::kChangePlayerScreen, CMMChangePlayerScene::kNewProfile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Restart();
        Build({"Ann"}, "Ann");
        // Starts from a different screen than those in the table, so that showing the screen under
        // test is a real change.
        menu->ShowScreen(CMainMenuScene::kAuthorsScreen);
        MixAway();
        CMMBaseScene& screen = *menu->GetScreen(c.screen);
        EButton& button = *screen.GetButtonObject(c.button);
        const auto [x, y] = testsupport::ButtonCentre(button).value();
        // Sets the position in the shared input state only. The menu gets no move event, just as
        // when the player keeps the mouse still.
        GlobalInputState().OnMouseMove(x, y);
        menu->ShowScreen(c.screen);
        // Showing the screen has to look up the pointer by itself; a button not in its hover state
        // would not take the press.
        EXPECT_EQ(button.GetState(), EButton::kStateHover);
        EXPECT_FALSE(CueSounding(CMainMenuScene::kHoverCue));

        fetest::EventRecorder clicks;
        clicks.Listen(*screen.Publisher(), {c.button});
        menu->OnLButtonDown(x, y, 1);
        menu->OnLButtonUp(x, y, 0);
        // The button reports its click during the updates after the release, so they are needed
        // before the ids are compared.
        fetest::Updates(*menu, now, 400);
        EXPECT_EQ(clicks.ids, std::vector<int>{c.button});
    }
}

TEST_F(MainMenuHostTest, ARealClickOnAButtonChangesTheScreenAndClicks) {
    Build({"Ann"}, "Ann");
    MixAway();
    // Goes the whole way from the pointer to the button and its event, where other tests hand the
    // event to the menu directly.
    fetest::ClickButton(*menu, *menu->GetScreen(CMainMenuScene::kMainScreen), CMMMainScene::kOptions, now);
    EXPECT_EQ(menu->GetCurrentScreenNumber(), CMainMenuScene::kOptionsScreen);
    EXPECT_TRUE(CueSounding(CMainMenuScene::kClickCue));
    auto* options = static_cast<CMMOptionsScene*>(menu->GetScreen(CMainMenuScene::kOptionsScreen));
    // The same address, not equal values: the options screen edits the profile's settings in
    // place, so there is nothing to copy back.
    EXPECT_EQ(options->GetSettings(), &m_game->GetProfiles().GetProfile(0)->settings);
    EXPECT_EQ(options->GetProfileName(), u"Ann");
}

TEST_F(MainMenuHostTest, TheOptionsScreenWithoutACurrentProfileEditsTheDefaultBlock) {
    // The current name matches no profile, so none is current although the list is not empty.
    Build({"Ann"}, "Nobody");
    menu->ShowScreen(CMainMenuScene::kOptionsScreen);
    auto* options = static_cast<CMMOptionsScene*>(menu->GetScreen(CMainMenuScene::kOptionsScreen));
    // The index -1 stands for no profile and gives the default block. The screen thus has settings
    // to work on and its sliders need no case for null.
    EXPECT_EQ(options->GetSettings(), &m_game->GetProfiles().GetSettings(-1));
    EXPECT_EQ(options->GetProfileName(), u"");
}

TEST_F(MainMenuHostTest, TheGameObjectBuildsTheMainMenuAsScene14) {
    ASSERT_TRUE(StartGame());
    RegisterStandIns();
    game::RegisterFrontendModule();
    EXPECT_TRUE(SceneRegistry::Instance().Has(kSceneMainMenu));
    // Only asks for the scene; the change itself takes place in the frame passes below.
    m_game->Command(kCmdGoToScene, kSceneMainMenu);
    // The demo's game-wide events lack the one every scene change sets; that is not the menu's.
    fetest::WarningsDuring([&] {
        // Stops as soon as the menu is up and gives up after ten passes, so a scene that cannot be
        // built fails the next check.
        for (int i = 0; i < 10 && m_game->GetCurrentSceneId() != kSceneMainMenu; ++i)
            RunFramePass(*m_game);
    });
    ASSERT_EQ(m_game->GetCurrentSceneId(), kSceneMainMenu);
    auto* built = dynamic_cast<CMainMenuScene*>(m_game->GetCurrentScene());
    ASSERT_NE(built, nullptr);
    // No message is sent by this test: the game object itself has to hand its profiles to the
    // scene it builds.
    EXPECT_EQ(built->GetProfiles(), &m_game->GetProfiles());
    EXPECT_EQ(built->GetCurrentScreenNumber(), CMainMenuScene::kNewProfileScreen);
}

} // namespace

namespace {

// Needs none of the menu fixture's helpers, since both menus are built inside the test.
class DemoContentTest : public fetest::FrontendTest {};

TEST_F(DemoContentTest, TheMenusFindEverythingTheyLoadInTheDemoContent) {
    ASSERT_TRUE(StartGame());
    WriteProfiles({"Ann"}, "Ann");
    // Everything from building to drawing runs inside the call, because content may be looked up
    // as late as the first drawing of a screen.
    const std::vector<std::string> warnings = fetest::WarningsDuring([&] {
        // Has no opening, so the content of the opening sequence is not covered here.
        CMainMenuScene menu(nullptr);
        ASSERT_TRUE(menu.Init());
        menu.OnMessage(kMsgProfiles, kProfilesHandedOver);
        std::uint32_t now = 1000;
        // Goes through the screens by number, so a screen added to the count is covered without a
        // change here.
        for (int screen = 0; screen < CMainMenuScene::kScreenCount; ++screen) {
            menu.ShowScreen(screen);
            fetest::Updates(menu, now, 500, 50);
            RenderScene(menu);
        }
        CInGameMenuScene inGame;
        ASSERT_TRUE(inGame.Init());
        inGame.SetVisible(true, false, false, false);
        // The in-game menu is held to the same rule, for its screens 0 to 2.
        for (int screen = 0; screen < 3; ++screen) {
            inGame.ShowScreen(screen, false);
            fetest::Updates(inGame, now, 500, 50);
            RenderScene(inGame);
        }
    });
    // The text after << is worked out only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

} // namespace
