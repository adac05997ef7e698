// The end of the session (a signal the platform turns into one request) ends the game within a
// short grace: a level that may be saved then is, the profiles are written, and the exit code is 0.
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
#include "platform/Clock.h"
#include "tests/engine/core/GameTestEnv.h"
#include "tests/support/TempDir.h"

#include <signal.h>

namespace gametest {
namespace {

using Lines = std::vector<std::string>;

class GameSessionEndTest : public GameTest {};

TEST_F(GameSessionEndTest, TheSignalSavesALevelThatMayBeSavedWritesTheProfilesAndEndsWithZero) {
    struct Case {
        const char* what;
        int scene;
        bool saveAllowed;
        // The clock's moves after the signal, a pass after each, and when the level may be saved
        // again (-1: never); the game must end after the last move and not before.
        std::vector<int> passesMs;
        int saveAllowedAfterMs;
        Lines messages;
        std::string warning;
    };
    const Case cases[] = {
        {"the logos", kSceneLogos, true, {}, -1, {}, ""},
        {"the main menu", kSceneMainMenu, true, {}, -1, {}, ""},
        {"a level", kSceneLevel002, true, {}, -1, {"msg 3 41 0"}, ""},
        {"a level whose step ends within the grace", kSceneLevel002, false, {300, 250}, 550, {"msg 3 41 0"}, ""},
        {"a level in a step it cannot save",
         kSceneLevel002,
         false,
         {300, 250, 100},
         -1,
         {},
         "the session ends where the level cannot be saved; its last save is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteProfile("music_volume=\"11\"");
        StartActive();
        if (c.scene != kSceneLogos) {
            m_game->Command(kCmdGoToScene, c.scene);
            ASSERT_TRUE(PassUntilScene(c.scene));
        }
        m_log.saveAllowed = c.saveAllowed;
        // What only the game holds: the list must be written from it at the end.
        m_game->GetCurrentSettings().musicVolume = 77;
        std::filesystem::remove(UserFolder() / CProfilesData::kFileName);
        m_log.Take();

        testing::internal::CaptureStderr();
        ASSERT_EQ(raise(SIGTERM), 0);
        Pass();
        int sinceSignalMs = 0;
        for (const int ms : c.passesMs) {
            EXPECT_TRUE(m_game->IsRunning()) << "ended " << sinceSignalMs << " ms after the signal";
            platform::clock::AdvanceMilliseconds(ms);
            sinceSignalMs += ms;
            m_log.saveAllowed = c.saveAllowedAfterMs >= 0 && sinceSignalMs >= c.saveAllowedAfterMs;
            Pass();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(m_game->IsRunning());
        EXPECT_EQ(m_log.Take(), c.messages);
        EXPECT_EQ(err.empty(), c.warning.empty()) << err;
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        const std::string profiles = testsupport::ReadFileText(UserFolder() / CProfilesData::kFileName);
        EXPECT_NE(profiles.find("music_volume=\"77\""), std::string::npos) << profiles;
        EXPECT_EQ(m_host.Shutdown(), 0);
        m_log.saveAllowed = true;
    }
}

} // namespace
} // namespace gametest
