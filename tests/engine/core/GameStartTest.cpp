// Start-up, display forcing, the game clock across activation, and start-up failures.
#include "engine/core/GameCodes.h"
#include "engine/data/DataPack.h"
#include "engine/data/TextTable.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/SystemCursor.h"
#include "tests/engine/core/GameTestEnv.h"

#include <algorithm>

namespace gametest {
namespace {

using platform::events::Event;
using platform::events::EventType;

// Only the type is set; the other fields keep the defaults of the event. The game sees the event
// when a later pass handles it.
Event Focus(bool gained) {
    Event e;
    e.type = gained ? EventType::FocusGained : EventType::FocusLost;
    return e;
}

TEST_F(GameTest, StartLoadsEverythingTheGameKeepsInItsOrder) {
    WriteProfile("fullscreen=\"0\" special_cursor=\"1\" music_volume=\"33\"");
    ASSERT_TRUE(StartGame());

    // The profile was selected and its options used for the window.
    EXPECT_EQ(m_game->GetProfiles().GetCurrentIndex(), 0);
    // 33 is the music volume written into the profile above, so this shows that the file was read
    // and its settings reached the game.
    EXPECT_EQ(m_game->GetCurrentSettings().musicVolume, 33);
    const ERenderWindow* window = m_game->GetRenderWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), u"Test Game");
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->GetWidth(), 1024);
    EXPECT_EQ(window->GetHeight(), 768);

    // The drawn cursor (special_cursor 1) plays its first kind; the system one is hidden.
    EXPECT_EQ(m_game->GetCursor().GetAnimationCount(), 2);
    // Indexes count from 0, so the first of the two animations is number 0.
    EXPECT_EQ(m_game->GetCursor().GetCurrentAnimation(), 0);
    EXPECT_FALSE(m_game->GetCursor().IsSystemMode());
    // The system cursor is hidden while its display count is below zero, so the sign matters here
    // and not the exact count.
    EXPECT_LT(platform::cursor::GetHeadlessRecord().displayCount, 0);

    EXPECT_EQ(m_game->GetMusicTable().CueCount(), 3);
    EXPECT_EQ(m_game->GetDialogSystem().GetEventValue(u"main_pers_change_clothes"), 5);
    EXPECT_EQ(m_game->GetBlackPoint().GetAnimationCount(), 1);
    // The texts were loaded again after the table was cleared and before the loading data,
    // whose titles are resolved through them.
    EXPECT_EQ(ETextTable::Instance().GetText(u"id_level_2"), u"Town");
    // This title's text was looked up while the data loaded: it holds the resolved "Return". The
    // load title checked below still holds its text id.
    const LevelTitleEntry* returnTitle = m_game->GetLoadingScreenData().FindLevelTitle(kTempleReturnTitleId);
    ASSERT_NE(returnTitle, nullptr);
    EXPECT_EQ(returnTitle->titleText, u"Return");
    EXPECT_EQ(m_game->GetLoadingScreenData().loadTitleText, u"id_loading");

    // Starting only requests the logos scene. A pass of the frame loop builds it, so until then
    // there is a requested id but no current scene.
    EXPECT_EQ(m_game->GetRequestedSceneId(), kSceneLogos);
    EXPECT_EQ(m_game->GetCurrentSceneId(), kSceneNone);
    EXPECT_EQ(m_game->GetCurrentScene(), nullptr);
    EXPECT_TRUE(m_game->IsRunning());
    // Headless, nothing else would activate the game: the boot takes the activation at once,
    // so the first pass already runs it.
    EXPECT_FALSE(m_game->IsPaused());
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "instance.lock"));
}

TEST_F(GameTest, SmallOrCrowdedDesktopsForceFullScreenAndWideScreenUsesTheDesktop) {
    using platform::gfx::DisplayMode;
    // The modes are width, height, colour bits and refresh rate. fullscreenAfter is the setting
    // after the start, which can differ from the one in the profile; offsetX is the width of one
    // side bar.
    struct Case {
        const char* what;
        int desktopWidth;
        int desktopHeight;
        std::vector<DisplayMode> modes;
        int dpi;
        const char* settings;
        int fullscreenAfter;
        int width;
        int height;
        int offsetX;
    };
    // The 240 follows from fitting a 1024x768 picture to a height of 1080: 1024 * 1080 / 768 =
    // 1440 pixels wide, and (1920 - 1440) / 2 = 240 remain on each side. The dpi rows come as
    // neighbours of a limit: at 120 dpi a desktop 1152 wide forces full screen and one 1280 wide
    // does not.
    const Case cases[] = {
        {"fits at 96 dpi",
         1280,
         1024,
         {{1280, 1024, 32, 60}, {1024, 768, 32, 60}},
         96,
         "fullscreen=\"0\"",
         0,
         1024,
         768,
         0},
        // A window of the logical size and its frame do not fit on a desktop of that size.
        {"desktop of the window's size", 1024, 768, {{1024, 768, 32, 60}}, 96, "fullscreen=\"0\"", 1, 1024, 768, 0},
        {"desktop only 768 high",
         1280,
         768,
         {{1280, 768, 32, 60}, {1024, 768, 32, 60}},
         96,
         "fullscreen=\"0\"",
         1,
         1024,
         768,
         0},
        {"narrow desktop", 800, 600, {{800, 600, 32, 60}}, 96, "fullscreen=\"0\"", 1, 1024, 768, 0},
        {"no 32-bit mode large enough", 1280, 1024, {{1280, 1024, 16, 60}}, 96, "fullscreen=\"0\"", 1, 1024, 768, 0},
        {"120 dpi below 1280", 1152, 864, {{1152, 864, 32, 60}}, 120, "fullscreen=\"0\"", 1, 1024, 768, 0},
        {"120 dpi at 1280", 1280, 1024, {{1280, 1024, 32, 60}}, 120, "fullscreen=\"0\"", 0, 1024, 768, 0},
        {"144 dpi below 1680x1050", 1600, 1200, {{1600, 1200, 32, 60}}, 144, "fullscreen=\"0\"", 1, 1024, 768, 0},
        {"unlisted dpi never forces", 1152, 864, {{1152, 864, 32, 60}}, 110, "fullscreen=\"0\"", 0, 1024, 768, 0},
        {"wide full screen takes the desktop",
         1920,
         1080,
         {{1920, 1080, 32, 60}},
         96,
         "fullscreen=\"1\" widescreen=\"1\"",
         1,
         1920,
         1080,
         240},
        // The display has no 1024x768 mode: the one it gives is scaled onto, side bars and all.
        {"full screen without wide",
         1920,
         1080,
         {{1920, 1080, 32, 60}},
         96,
         "fullscreen=\"1\" widescreen=\"0\"",
         1,
         1024,
         768,
         240},
        {"wide on a desktop below 768",
         1366,
         700,
         {{1366, 700, 32, 60}, {1024, 768, 32, 60}},
         96,
         "fullscreen=\"1\" widescreen=\"1\"",
         1,
         1024,
         768,
         0},
        {"windowed ignores wide",
         1920,
         1080,
         {{1920, 1080, 32, 60}},
         96,
         "fullscreen=\"0\" widescreen=\"1\"",
         0,
         1024,
         768,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The display, the dpi and the profile must be in place before the start, because the
        // window mode is decided during it.
        platform::gfx::SetHeadlessDisplay(c.desktopWidth, c.desktopHeight, c.modes);
        platform::events::SetHeadlessDpi(c.dpi);
        WriteProfile(c.settings);
        ASSERT_TRUE(StartGame());
        // Forcing changes the setting itself and not just the window: a profile with fullscreen 0
        // reads 1 afterwards. Code that looks at the settings later therefore agrees with the
        // window.
        EXPECT_EQ(m_game->GetCurrentSettings().fullscreen, c.fullscreenAfter);
        const ERenderWindow* window = m_game->GetRenderWindow();
        EXPECT_EQ(window->IsFullScreen(), c.fullscreenAfter != 0);
        EXPECT_EQ(window->GetWidth(), c.width);
        EXPECT_EQ(window->GetHeight(), c.height);
        int x = 0;
        int y = 0;
        m_game->GetSceneOffset(x, y);
        EXPECT_EQ(x, c.offsetX);
        // Shuts this game down so that the next case starts a new one on its own display.
        m_game.reset();
    }
}

TEST_F(GameTest, GameTimeStartsAtActivationAndStandsStillWhileInactive) {
    ASSERT_TRUE(StartGame());
    // The game time began with the activation the boot took; the clock had run 5 s before.
    EXPECT_FALSE(m_game->IsPaused());
    // With true the call gives the game time, which stands still during a pause; with false it
    // gives the clock that keeps running. The 5000 ms below match the 5'000'000 the fixture hands
    // to its host.
    EXPECT_LT(m_game->GetTimeMs(true), 5u);
    EXPECT_GE(m_game->GetTimeMs(false), 5000u);

    Pass(); // builds the logos scene
    platform::clock::AdvanceMilliseconds(1000);
    Pass();
    ASSERT_FALSE(m_log.updates.empty());
    // The second value of an update is the game time the scene was given. One second was added to
    // a time near zero, so it lies just above 1000.
    const std::uint32_t beforePause = m_log.updates.back().second;
    EXPECT_GE(beforePause, 1000u);
    EXPECT_LT(beforePause, 1100u);
    // Empties the messages so that the next comparison holds only those of the deactivation. The
    // list of updates is not emptied by this, and its size is compared further down.
    m_log.Take();

    PushEvent(Focus(false));
    Pass();
    const std::uint64_t frozen = m_game->GetTimeMs(true);
    EXPECT_TRUE(m_game->IsPaused());
    EXPECT_FALSE(m_game->GetRenderWindow()->IsActive());
    // The pause starts at the clock reading of the last update, not at the deactivation.
    EXPECT_LE(frozen, beforePause + 20u);
    const std::vector<std::string> deactivation = m_log.Take();
    // The scene hears of the lost focus before it is paused, so the pause line comes last. The
    // return below sends 39 in place of 38 and ends with pause 0.
    const std::vector<std::string> expectedDeactivation = {"msg 15 38 0", "msg 15 35 0", "pause 15 1"};
    EXPECT_EQ(deactivation, expectedDeactivation);

    // The cast gives access to the render count, which the test scene keeps.
    auto* logos = dynamic_cast<TestScene*>(m_game->GetCurrentScene());
    ASSERT_NE(logos, nullptr);
    const int renders = logos->renders;
    const size_t updates = m_log.updates.size();
    // Five seconds and three passes go by while the game is inactive. Neither the game time nor
    // the counts of renders and updates may move.
    platform::clock::AdvanceMilliseconds(5000);
    Pass(3);
    EXPECT_EQ(m_game->GetTimeMs(true), frozen);
    EXPECT_EQ(logos->renders, renders);
    EXPECT_EQ(m_log.updates.size(), updates);

    PushEvent(Focus(true));
    Pass(2);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"msg 15 39 0", "msg 15 35 0", "pause 15 0"}));
    // Two passes after the return bring just one update. It gets the frozen time, so the 5000 ms
    // spent inactive never reach the scene.
    ASSERT_EQ(m_log.updates.size(), updates + 1);
    EXPECT_EQ(m_log.updates.back().second, frozen);
}

TEST_F(GameTest, SceneThatKeepsRunningWhenInactiveLeavesTheClockAlone) {
    StartActive();
    // Answers are keyed by scene and message. With 1 as the answer of the current scene, losing
    // the focus does not pause the game.
    m_log.answers[{kSceneLogos, kMsgKeepRunningWhenInactive}] = 1;
    PushEvent(Focus(false));
    Pass();
    EXPECT_FALSE(m_game->IsPaused());
    EXPECT_FALSE(m_game->GetRenderWindow()->IsActive());
    EXPECT_TRUE(m_game->GetCursor().IsPointerInside());
    // These are the two messages of an ordinary deactivation, without the pause line after them.
    // The window is inactive all the same: its state and the pause are separate.
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"msg 15 38 0", "msg 15 35 0"}));
    PushEvent(Focus(true));
    Pass();
    EXPECT_TRUE(m_game->GetRenderWindow()->IsActive());
}

TEST_F(GameTest, StartFailsWithoutWhatTheGameCannotRunWithout) {
    struct Case {
        const char16_t* missing;
        const char* message;
    };
    const Case cases[] = {
        {u"data\\scr_eng\\main_events.xml", "main_events.xml"},
        {u"data\\scr_eng\\loading_data.xml", "loading_data.xml"},
        {u"data\\anim\\cursor\\cursor.xml", "cursor/cursor.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Fills the entries anew, since the previous case removed one; each case must lack exactly
        // one file.
        m_entries = StartablePackEntries();
        std::erase_if(m_entries, [&](const auto& entry) { return entry.first == c.missing; });
        testing::internal::CaptureStderr();
        // The pack is still written without the entry, so the false comes from the start and not
        // from writing the pack.
        EXPECT_FALSE(StartGame());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A failed start is cleared away as well, before the next case uses the same host.
        m_game.reset();
    }
}

TEST_F(GameTest, ShutdownFreesEverythingOnceAndDeletesTheScenes) {
    StartActive();
    m_game->Command(kCmdGoToScene, kSceneLevel001);
    // One pass is enough to create the next scene but leaves the change unfinished, so the
    // shutdown has to delete a pending scene too.
    Pass();
    ASSERT_NE(m_game->GetNextScene(), nullptr);
    m_game->Shutdown();
    EXPECT_EQ(m_game->GetRenderWindow(), nullptr);
    EXPECT_EQ(m_game->GetCurrentScene(), nullptr);
    EXPECT_EQ(m_game->GetNextScene(), nullptr);
    // The data pack and the texture manager are global and outlive the game object, so the
    // shutdown has to empty them explicitly.
    EXPECT_FALSE(GlobalDataPack().IsOpen());
    EXPECT_EQ(GlobalTextureManager().GetSlotCount(), 0);
    // The kinds named here are left out of the result, which leaves the deletions in their order.
    const std::vector<std::string> deleted = m_log.Take({"msg", "new", "init"});
    EXPECT_EQ(deleted, (std::vector<std::string>{"delete 15", "delete 1", "delete 2"}));
    // A second shutdown, and the one reset() asks for, must find nothing left: a scene deleted
    // twice would show up in the log.
    m_game->Shutdown();
    m_game.reset();
    EXPECT_TRUE(m_log.Take().empty());
}

} // namespace
} // namespace gametest
