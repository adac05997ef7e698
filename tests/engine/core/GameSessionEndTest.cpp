// The end of the session (a signal the platform turns into one request) ends the game at once:
// a level that may be saved now is, the profiles are written, and the exit code is 0.
#include "engine/core/GameCodes.h"
#include "engine/core/ProfilesData.h"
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
        Lines messages;
        std::string warning;
    };
    const Case cases[] = {
        {"the logos", kSceneLogos, true, {}, ""},
        {"the main menu", kSceneMainMenu, true, {}, ""},
        {"a level", kSceneLevel002, true, {"msg 3 41 0"}, ""},
        {"a level in a step it cannot save",
         kSceneLevel002,
         false,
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
