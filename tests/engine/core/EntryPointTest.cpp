// The whole program: exit codes and messages, single instance, and the frame loop ending.
#include "engine/core/EntryPoint.h"
#include "engine/core/GameBoot.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Events.h"
#include "platform/InstanceLock.h"
#include "platform/Platform.h"
#include "tests/engine/core/GameTestEnv.h"

#include <sys/wait.h>

#include <cstdlib>

namespace gametest {
namespace {

class EntryPointTest : public ::testing::Test {
protected:
    void WriteGamePack(const std::vector<std::u16string>& leaveOut = {}) {
        auto entries = StartablePackEntries();
        std::erase_if(entries, [&](const auto& entry) {
            return std::find(leaveOut.begin(), leaveOut.end(), entry.first) != leaveOut.end();
        });
        ASSERT_TRUE(m_host.WritePack(entries));
    }

    // Runs the game program headless in the game folder; returns its exit status and keeps
    // what it wrote on stderr.
    int RunProgram() {
        const std::filesystem::path errFile = m_host.Home() / "stderr.txt";
        const std::string command = "cd '" + m_host.GameFolder().string() + "' && VORREL_HEADLESS=1 XDG_DATA_HOME='" +
                                    m_host.Home().string() + "' '" VORREL_GAME_EXE "' >/dev/null 2>'" +
                                    errFile.string() + "'";
        const int status = std::system(command.c_str());
        m_stderr = testsupport::ReadFileText(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }

    // Declared first: the scenes write into it until the game is gone.
    SceneLog m_log;
    // The game folder, the per-user folder and the clock; the tests boot the game themselves.
    testsupport::GameHost m_host;
    std::string m_stderr;
};

TEST_F(EntryPointTest, ProgramEndsWithItsExitCodeAndSaysWhy) {
    // -1 from the program is 255 to its parent.
    struct Case {
        const char* what;
        bool pack;
        std::vector<std::u16string> leaveOut;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"no pack", false, {}, 0, "data/data_eng.pak (looked in " + m_host.GameFolder().string() + ")"},
        {"no game-wide events", true, {u"data\\scr_eng\\main_events.xml"}, 255, "main_events.xml"},
        {"no loading data", true, {u"data\\scr_eng\\loading_data.xml"}, 255, "loading_data.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_host.GameFolder() / "data" / "data_eng.pak");
        if (c.pack)
            WriteGamePack(c.leaveOut);
        EXPECT_EQ(RunProgram(), c.status);
        EXPECT_NE(m_stderr.find(c.message), std::string::npos) << m_stderr;
        // Without the pack nothing else runs, so that line is all.
        if (!c.pack) {
            EXPECT_EQ(std::count(m_stderr.begin(), m_stderr.end(), '\n'), 1) << m_stderr;
        }
    }
}

TEST_F(EntryPointTest, SecondInstanceEndsAtOnce) {
    WriteGamePack();
    platform::InstanceLock first;
    ASSERT_EQ(first.Acquire(m_host.UserFolder(kTitle)), platform::InstanceLock::Result::Acquired);
    EXPECT_EQ(RunProgram(), 255);
    EXPECT_NE(m_stderr.find("already running"), std::string::npos) << m_stderr;
}

TEST_F(EntryPointTest, QuitEndsTheFrameLoopWithZero) {
    WriteGamePack();
    RegisterTestScenes(m_log);
    int updates = 0;
    m_log.onUpdate = [&updates](int id, std::uint32_t) {
        if (id == kSceneLogos && ++updates == 3)
            GameObject()->Quit();
    };
    EXPECT_EQ(RunGame(platform::BackendKind::Headless), 0);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"new 15", "init 15", "delete 15"}));
    EXPECT_EQ(GameObject(), nullptr);
    EXPECT_FALSE(platform::IsInitialised());
    // The game ran with its title's per-user folder.
    EXPECT_TRUE(std::filesystem::exists(m_host.UserFolder(kTitle) / "instance.lock"));
}

TEST_F(EntryPointTest, ClosingTheWindowWithoutASceneEndsTheGame) {
    WriteGamePack();
    // The user closes the window while the first scene cannot be built.
    SceneRegistry::Instance().Register(kSceneLogos, [](const SceneBuildContext&) {
        platform::events::Event close;
        close.type = platform::events::EventType::Quit;
        platform::events::PushEvent(close);
        return std::unique_ptr<EAbstractScene>();
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(platform::BackendKind::Headless), 0);
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace gametest
