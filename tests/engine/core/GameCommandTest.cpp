// The command hub: settings, music, cursor, events, profiles, display mode and scene messages.
#include "engine/audio/SoundMaster.h"
#include "engine/core/GameCodes.h"
#include "engine/data/EventSystem.h"
#include "engine/data/Strings.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "tests/engine/core/GameTestEnv.h"

namespace gametest {
namespace {

using Lines = std::vector<std::string>;

class GameCommandTest : public GameTest {
protected:
    // Also false for a track that has no cue, so a false result alone does not show that the track
    // exists and is silent.
    bool TrackPlaying(int track) {
        const CSfxItem* cue = m_game->GetMusicTable().Cue(track);
        return cue && GlobalSoundMaster().IsPlaying(cue->Sound());
    }
    int Cmd(int code, std::intptr_t parameter = 0) { return m_game->Command(code, parameter); }
};

TEST_F(GameCommandTest, SettingsCommandsReadTheCurrentProfileOrTheDefaults) {
    WriteProfile("music_volume=\"11\" sound_volume=\"22\" sfx_volume=\"33\"");
    StartActive();
    EXPECT_EQ(Cmd(kCmdGetMusicVolume), 11);
    EXPECT_EQ(Cmd(kCmdGetSoundVolume), 22);
    EXPECT_EQ(Cmd(kCmdGetSfxVolume), 33);
    // The sound cue tables take their group volumes from the same commands.
    EXPECT_EQ(m_game->GroupVolumePercent(0), 33);
    // Groups 0, 1 and 2 are effects, sound and music, the reverse of the order in which the
    // commands are read above.
    EXPECT_EQ(m_game->GroupVolumePercent(1), 22);
    EXPECT_EQ(m_game->GroupVolumePercent(2), 11);

    EXPECT_EQ(Cmd(kCmdGetProfiles), 0);
    EXPECT_EQ(&m_game->GetProfiles(), &GetGame()->GetProfiles());
    EXPECT_EQ(Cmd(kCmdGetCurrentProfile), 0);
    ASSERT_NE(m_game->GetCurrentProfile(), nullptr);
    EXPECT_EQ(m_game->GetCurrentProfile()->name, u"A");

    // With the current profile deleted, the index is -1 and the pointer null, but the settings
    // commands still answer, now from a default ProfileSettings. Code that uses the pointer has to
    // allow for null.
    m_game->GetProfiles().Delete(0, false);
    EXPECT_EQ(Cmd(kCmdGetCurrentProfile), -1);
    EXPECT_EQ(m_game->GetCurrentProfile(), nullptr);
    const ProfileSettings defaults;
    EXPECT_EQ(Cmd(kCmdGetMusicVolume), defaults.musicVolume);
}

TEST_F(GameCommandTest, SimpleValueCommands) {
    StartActive();
    EXPECT_EQ(Cmd(kCmdGetCurrentScene), kSceneLogos);
    EXPECT_EQ(Cmd(kCmdGetTargetScene), kSceneNone);
    EXPECT_EQ(Cmd(kCmdGetSceneParameter), -1);
    Cmd(kCmdSetSceneParameter, 42);
    EXPECT_EQ(Cmd(kCmdGetSceneParameter), 42);
    // The music alternation flips from a fresh start: 1, 0, 1, 0.
    EXPECT_EQ(Cmd(kCmdToggleMusicAlternation), 1);
    EXPECT_EQ(Cmd(kCmdToggleMusicAlternation), 0);
    EXPECT_EQ(Cmd(kCmdToggleMusicAlternation), 1);
    EXPECT_EQ(Cmd(kCmdToggleMusicAlternation), 0);

    Cmd(kCmdSetLoadProgress, 37);
    EXPECT_EQ(Cmd(kCmdGetLoadProgress), 37);
    Cmd(kCmdDeferTextures);
    EXPECT_TRUE(GlobalTextureManager().IsDeferredLoading());
    // The answer is -1 while loading is still deferred and 0 once it is done, so it cannot be used
    // as a plain true or false.
    EXPECT_EQ(Cmd(kCmdIsLoadingDone), -1);
    Pass(); // the pump finds the queue empty and ends deferred loading
    EXPECT_EQ(Cmd(kCmdIsLoadingDone), 0);

    // The hub answers these codes with -1, even when a parameter comes with them.
    for (int code : {1, 12, 24, 33, 35, 36, 38, 39, 41, 42, 43, 49, 50, 51, 56, -1})
        EXPECT_EQ(Cmd(code, 5), -1) << code;
}

TEST_F(GameCommandTest, MusicSwitchFadesTheOldTrackOutAndTheNewOneIn) {
    StartActive();
    // Three cues make tracks 0 to 2 valid, so track 3, used further down, is the first one out of
    // range.
    ASSERT_EQ(m_game->GetMusicTable().CueCount(), 3);
    EXPECT_EQ(Cmd(kCmdGetMusicTrack), -1);
    Cmd(kCmdPlayMusic, 1);
    EXPECT_EQ(Cmd(kCmdGetMusicTrack), 1);
    EXPECT_TRUE(TrackPlaying(1));
    Cmd(kCmdPlayMusic, 1); // already playing: nothing
    EXPECT_TRUE(TrackPlaying(1));

    Cmd(kCmdPlayMusic, 2);
    EXPECT_EQ(Cmd(kCmdGetMusicTrack), 2);
    EXPECT_TRUE(TrackPlaying(2));
    Pass();
    EXPECT_TRUE(TrackPlaying(1)); // still fading out
    // The step is longer than the fade, so the next pass finds it finished and stops the old
    // track.
    platform::clock::AdvanceMilliseconds(1100);
    Pass();
    EXPECT_FALSE(TrackPlaying(1));
    EXPECT_TRUE(TrackPlaying(2));

    testing::internal::CaptureStderr();
    // A track that does not exist is reported and leaves the current one playing; it does not stop
    // the music.
    Cmd(kCmdPlayMusic, 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("music track 3"), std::string::npos);
    EXPECT_EQ(Cmd(kCmdGetMusicTrack), 2);

    // Deactivation pauses the music and activation resumes it.
    m_game->SetPaused(true);
    EXPECT_FALSE(TrackPlaying(2));
    m_game->SetPaused(false);
    EXPECT_TRUE(TrackPlaying(2));
}

TEST_F(GameCommandTest, MusicVolumeReachesOnlyPlayingTracksAndASoundFadesToSilenceByIndex) {
    StartActive();
    // The cue is used without a null check, so this may be called only with tracks 0 to 2.
    const auto volume = [this](int track) {
        return GlobalSoundMaster().GetVolume(m_game->GetMusicTable().Cue(track)->Sound());
    };
    Cmd(kCmdPlayMusic, 1);
    Pass();
    platform::clock::AdvanceMilliseconds(1100);
    Pass();
    EXPECT_FLOAT_EQ(volume(1), 0.15f); // faded in to the default music volume
    // Track 0 is never played in this test. Its volume is noted to show that the volume command
    // leaves idle tracks alone.
    const float idle = volume(0);

    Cmd(kCmdApplyMusicVolume, 50);
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    EXPECT_FLOAT_EQ(volume(0), idle);

    // The parameter is the sound's index in the sound master, not the track number that
    // kCmdPlayMusic takes.
    Cmd(kCmdFadeOutSound, m_game->GetMusicTable().Cue(1)->Sound());
    // The clock has not moved since the command, so this pass must leave the volume where it was.
    Pass();
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    platform::clock::AdvanceMilliseconds(500);
    Pass();
    // Halfway through a fade of about one second, 0.5 has dropped to 0.25. The tolerance leaves
    // room for the exact length of the fade.
    EXPECT_NEAR(volume(1), 0.25f, 0.02f);
    platform::clock::AdvanceMilliseconds(600);
    Pass();
    EXPECT_EQ(volume(1), 0.0f);
    EXPECT_TRUE(TrackPlaying(1)); // silent, not stopped
    EXPECT_EQ(Cmd(kCmdGetMusicTrack), 1);
}

TEST_F(GameCommandTest, CursorCommandsAndThePointerLeavingTheWindow) {
    WriteProfile("special_cursor=\"1\"");
    StartActive();
    ECursor& cursor = m_game->GetCursor();
    Cmd(kCmdSetCursorKind, 1);
    EXPECT_EQ(Cmd(kCmdGetCursorKind), 1);
    EXPECT_TRUE(cursor.IsVisible());

    Cmd(kCmdSetCursorFps, 30);
    EXPECT_EQ(cursor.GetFps(), 30.0f);
    EXPECT_TRUE(cursor.IsPlaying());
    // The animation number is the cursor kind set above; changing the speed starts the animation
    // but does not change which one is shown.
    EXPECT_EQ(cursor.GetCurrentAnimation(), 1);

    Cmd(kCmdPointerLeft);
    EXPECT_FALSE(cursor.IsPointerInside());
    Cmd(kCmdSetCursorKind, 0); // refused while outside
    EXPECT_EQ(Cmd(kCmdGetCursorKind), 1);
    Cmd(kCmdPointerEntered);
    EXPECT_TRUE(cursor.IsPointerInside());
    Cmd(kCmdSetCursorKind, 0);
    EXPECT_EQ(Cmd(kCmdGetCursorKind), 0);

    Cmd(kCmdBlinkCursor, 2);
    EXPECT_TRUE(cursor.IsBlinking());
    Cmd(kCmdSetSystemCursor, 1);
    EXPECT_TRUE(cursor.IsSystemMode());
    Cmd(kCmdSetSystemCursor, 0);
    EXPECT_FALSE(cursor.IsSystemMode());
}

TEST_F(GameCommandTest, EventAndSaveCommands) {
    WriteProfile("fullscreen=\"0\"");
    {
        // An empty root element is enough of a save for the profile to have a file that the delete
        // command can remove.
        const std::string save = "<root_save_data/>";
        ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / "profile1.xml", save.data(), save.size()));
    }
    StartActive();
    EGameDialogSystem& events = m_game->GetDialogSystem();
    events.SetEventValue(u"main_pers_change_clothes", 9);
    Cmd(kCmdResetEvents);
    // The event comes back as 5, so a reset restores a starting value and does not simply write
    // zero.
    EXPECT_EQ(events.GetEventValue(u"main_pers_change_clothes"), 5);

    m_game->OpenAllDiaryEntries();
    EXPECT_EQ(events.GetEventValue(u"open_bookmarks_state"), 1);
    EXPECT_EQ(events.GetEventValue(u"indeez_return_key"), 1);

    Cmd(kCmdApplySave);
    EXPECT_TRUE(m_game->GetApplySaveFlag());
    // Deleting the save clears the flag, the file and the loaded document together, but the
    // profile itself stays current.
    Cmd(kCmdDeleteCurrentSave);
    EXPECT_FALSE(m_game->GetApplySaveFlag());
    EXPECT_FALSE(std::filesystem::exists(UserFolder() / "profile1.xml"));
    ASSERT_NE(m_game->GetCurrentProfile(), nullptr);
    EXPECT_EQ(m_game->GetCurrentProfile()->saveDocument, nullptr);

    // WriteProfile has already created this file, so it must go first, or finding it afterwards
    // would prove nothing about the command.
    std::filesystem::remove(UserFolder() / "profiles.xml");
    Cmd(kCmdSaveProfiles);
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "profiles.xml"));
}

// One bit a diary event, in the order the developer diary sets them; only set events count.
TEST_F(GameCommandTest, TheBookmarkStateHasABitForEachOfTheDiarysEvents) {
    WriteProfile("fullscreen=\"0\"");
    StartActive();
    EGameDialogSystem& events = m_game->GetDialogSystem();
    EXPECT_EQ(m_game->GetBookmarkState(), 0);
    // Each row sets one event and expects only its bit, so recept_1half_take gives 1 << 2, which
    // is 4. A value of 2 still sets a single bit, and -1 sets none, so only values above zero
    // count as set.
    const struct {
        const char16_t* event;
        int value;
        int state;
    } cases[] = {
        {u"open_bookmarks_state", 1, 1 << 0}, {u"recept_1half_take", 1, 1 << 2}, {u"sherif_richagi", 2, 1 << 8},
        {u"shaxta_scheme", 1, 1 << 14},       {u"temple_posox", 1, 1 << 15},     {u"temple_gudget", 1, 1 << 16},
        {u"indeez_return_key", 1, 1 << 17},   {u"dnevnik_medalion2", -1, 0},
    };
    for (const auto& c : cases) {
        events.SetEventValue(c.event, c.value);
        EXPECT_EQ(m_game->GetBookmarkState(), c.state) << Utf8FromWide(c.event) << " " << c.value;
        // Back to zero before the next row, or the bits would add up.
        events.SetEventValue(c.event, 0);
    }
    m_game->OpenAllDiaryEntries();
    // The mask (1 << 18) - 1 is 262143, bits 0 to 17 all set, so the state covers 18 events, of
    // which the table above tries a selection.
    EXPECT_EQ(m_game->GetBookmarkState(), (1 << 18) - 1);
}

TEST_F(GameCommandTest, FullScreenToggleKeepsTheWideScreenChoice) {
    // The display has to be described before the game starts, because the window takes its size
    // from it during the start.
    platform::gfx::SetHeadlessDisplay(1920, 1080, {{1920, 1080, 32, 60}, {1024, 768, 32, 60}});
    WriteProfile("fullscreen=\"1\" widescreen=\"1\" member_wide_for_fullscreen=\"0\"");
    StartActive();
    const ERenderWindow* window = m_game->GetRenderWindow();
    ASSERT_EQ(window->GetWidth(), 1920);
    Cmd(kCmdToggleFullScreen);
    // The reference is kept across both toggles, so the checks after the second one also show that
    // the settings are changed in place.
    const ProfileSettings& settings = m_game->GetCurrentSettings();
    EXPECT_EQ(settings.fullscreen, 0);
    // Leaving full screen moves the wide-screen choice into memberWideForFullscreen and turns wide
    // screen off, which gives the 1024-wide window. The next toggle brings the choice back, and
    // with it 1920 by 1080.
    EXPECT_EQ(settings.widescreen, 0);
    EXPECT_EQ(settings.memberWideForFullscreen, 1);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->GetWidth(), 1024);
    EXPECT_FALSE(m_game->GetWideScreenFlag());

    Cmd(kCmdToggleFullScreen);
    EXPECT_EQ(settings.fullscreen, 1);
    EXPECT_EQ(settings.widescreen, 1);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_EQ(window->GetWidth(), 1920);
    EXPECT_EQ(window->GetHeight(), 1080);
    EXPECT_TRUE(m_game->IsWidescreen());
    EXPECT_EQ(m_log.Take(), (Lines{"msg 15 47 0", "msg 15 47 0"}));
}

TEST_F(GameCommandTest, SceneMessagesOfTheCommands) {
    StartActive();
    // Answers are keyed by scene and message, and the hub hands the scene's answer back as the
    // command's result. The effects volume message has no answer set here, hence the -1 below.
    m_log.answers[{kSceneLogos, kMsgIsClickPenaltyRunning}] = 6;
    m_log.answers[{kSceneLogos, kMsgProfiles}] = 8;
    EXPECT_EQ(Cmd(kCmdSceneMessage0), 8);
    EXPECT_EQ(Cmd(kCmdPassEffectsVolume, 70), -1);
    EXPECT_EQ(Cmd(kCmdIsClickPenaltyRunning), 6);
    Cmd(kCmdCloseWindow);
    EXPECT_TRUE(m_game->IsRunning()); // the scene decides what closing means
    Cmd(kCmdApplyProfileOptions);     // only the main menu hears of the options
    EXPECT_EQ(m_log.Take(), (Lines{"msg 15 0 0", "msg 15 31 70", "msg 15 46 0", "msg 15 48 0"}));

    m_log.onUpdate = [this](int id, std::uint32_t) {
        if (id == kSceneLogos)
            m_game->Command(kCmdGoToSceneFirstLoading, kSceneMainMenu);
    };
    ASSERT_TRUE(PassUntilScene(kSceneMainMenu));
    m_log.onUpdate = nullptr;
    m_log.Take();
    // The volume is changed directly in the settings, so the menu's message must carry the value
    // found there when the command runs, 44.
    m_game->GetCurrentSettings().musicVolume = 44;
    Cmd(kCmdApplyProfileOptions);
    EXPECT_EQ(m_log.Take(), (Lines{"msg 14 1 44", "msg 14 3 0"}));
}

TEST_F(GameCommandTest, CrashReachesOnlyGameScenes) {
    StartActive();
    event_system::CEventPublisher crashHandler;
    // Event id 0 is the one treated as a crash; id 3 stands for any other event from the same
    // publisher.
    event_system::CEvent crash(0);
    event_system::CEvent other(3);
    EXPECT_FALSE(m_game->OnEvent(nullptr, &crash));
    EXPECT_FALSE(m_game->OnEvent(&crashHandler, nullptr));
    // True means that the event was accepted, not that a scene heard of it: the logos get no
    // message, and neither does the level for the other event below. Only a missing publisher or
    // event gives false.
    EXPECT_TRUE(m_game->OnEvent(&crashHandler, &crash));
    EXPECT_TRUE(m_log.Take().empty()); // the logos cannot save

    // The scene is changed to a level so that the same crash event now has a receiver, scene 3,
    // which gets message 41.
    m_game->Command(kCmdGoToScene, kSceneLevel002);
    Pass();
    ASSERT_TRUE(PassUntilScene(kSceneLevel002));
    m_log.Take();
    EXPECT_TRUE(m_game->OnEvent(&crashHandler, &other));
    EXPECT_TRUE(m_log.Take().empty());
    EXPECT_TRUE(m_game->OnEvent(&crashHandler, &crash));
    EXPECT_EQ(m_log.Take(), (Lines{"msg 3 41 0"}));
}

} // namespace
} // namespace gametest
