// What a level asks of the game object while it reads its save: a scene request waits until
// the level is current, and a save set up for the next level survives.
#include "engine/core/GameCodes.h"
#include "platform/Files.h"
#include "tests/engine/core/GameTestEnv.h"

#include <functional>
#include <utility>

namespace gametest {
namespace {

using Lines = std::vector<std::string>;

const std::vector<std::string> kRestoreQuiet = {"msg 15 3", "pause"};

// A level whose save reading runs the test's commands, as a level's screen-entry hook does
// when the restore changes to the saved screen.
class CommandingLevel : public TestGameScene {
public:
    CommandingLevel(int id, SceneLog& log, const SceneBuildContext& context, std::function<void()> duringLoad)
        : TestGameScene(id, log, context), m_duringLoad(std::move(duringLoad)) {}

    bool LoadGame(const TiXmlDocument* document) override {
        const bool loaded = TestGameScene::LoadGame(document);
        if (m_duringLoad)
            m_duringLoad();
        return loaded;
    }

private:
    std::function<void()> m_duringLoad;
};

class GameRestoreRequestTest : public GameTest {
protected:
    // Scene 2 (only its first build) runs the commands while it reads its save.
    void CommandsDuringLoad(std::vector<std::pair<int, int>> commands) {
        SceneRegistry::Instance().Register(kSceneLevel001, [this, commands](const SceneBuildContext& context) {
            auto run = [this, commands] {
                for (const auto& [code, parameter] : commands)
                    m_game->Command(code, parameter);
            };
            const bool first = !m_builtOnce;
            m_builtOnce = true;
            return std::unique_ptr<EAbstractScene>(std::make_unique<CommandingLevel>(
                kSceneLevel001, m_log, context, first ? std::function<void()>(run) : std::function<void()>()));
        });
    }

    void WriteUserFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(UserFolder());
        ASSERT_TRUE(platform::files::WriteFileAtomically(UserFolder() / name, text.data(), text.size()));
    }

    // Continues scene 2 from the profile's save, as the main menu does.
    void ContinueLevel() {
        m_game->Command(kCmdSetSceneParameter, kNoStartValue);
        m_game->Command(kCmdGoToScene, kSceneLevel001);
        m_game->Command(kCmdApplySave, 1);
        Pass();
    }

    bool m_builtOnce = false;
};

TEST_F(GameRestoreRequestTest, SceneRequestedWhileTheSaveIsReadIsBuiltOnceTheLevelIsCurrent) {
    WriteProfile("fullscreen=\"0\"");
    WriteUserFile("profile1.xml",
                  "<root_save_data><common_data level_number=\"2\"/><user_data state=\"7\"/></root_save_data>");
    StartActive();
    CommandsDuringLoad({{kCmdGoToScene, kSceneLevel003}});
    ContinueLevel();
    EXPECT_EQ(m_log.Take(kRestoreQuiet),
              (Lines{"delete 15", "new 1 title=Town", "init 1", "new 2", "msg 2 20 1", "init 2", "load 2 state=7"}));
    // While the level is built it is still the one the game is going to.
    EXPECT_EQ(m_game->GetTargetSceneId(), kSceneLevel001);

    // The hand-over makes the restored level current under its own id, then its request runs.
    Pass();
    EXPECT_EQ(m_log.Take(kRestoreQuiet),
              (Lines{"delete 1", "current 2", "delete 2", "new 1", "init 1", "new 4", "msg 4 20 0", "init 4"}));
    ASSERT_TRUE(PassUntilScene(kSceneLevel003));
    EXPECT_EQ(m_log.Take(kRestoreQuiet), (Lines{"delete 1", "current 4"}));
}

TEST_F(GameRestoreRequestTest, TempleSaveSetUpWhileTheSaveIsReadIsAppliedToTheTemple) {
    WriteProfile("fullscreen=\"0\"");
    WriteUserFile("profile1.xml",
                  "<root_save_data><common_data level_number=\"2\"/><user_data state=\"7\"/></root_save_data>");
    WriteUserFile("profile1_save_temple.xml",
                  "<root_save_data><common_data level_number=\"16\"/><user_data state=\"3\"/></root_save_data>");
    StartActive();
    CommandsDuringLoad({{kCmdLoadTempleSideSave, 0}});
    ContinueLevel();
    EXPECT_EQ(m_log.Take(kRestoreQuiet).back(), "load 2 state=7");
    EXPECT_TRUE(m_game->GetApplySaveFlag());
    EXPECT_NE(m_game->GetPendingSave(), nullptr);
    // The temple reads its stage from the side save itself.
    EXPECT_EQ(m_game->Command(kCmdGetSceneParameter, 0), kNoStartValue);

    Pass();
    EXPECT_EQ(m_log.Take(kRestoreQuiet), (Lines{"delete 1", "current 2", "delete 2", "new 1", "init 1", "new 16",
                                                "msg 16 20 1", "init 16", "load 16 state=3"}));
    EXPECT_FALSE(m_game->GetApplySaveFlag());
    EXPECT_EQ(m_game->GetPendingSave(), nullptr);
    ASSERT_TRUE(PassUntilScene(kSceneLevel10Temple));
}

TEST_F(GameRestoreRequestTest, ApplyFlagSetWhileTheSaveIsReadReachesTheNextLevel) {
    WriteProfile("fullscreen=\"0\"");
    WriteUserFile("profile1.xml",
                  "<root_save_data><common_data level_number=\"2\"/><user_data state=\"7\"/></root_save_data>");
    StartActive();
    CommandsDuringLoad({{kCmdApplySave, 1}, {kCmdGoToScene, kSceneLevel003}});
    ContinueLevel();
    EXPECT_TRUE(m_game->GetApplySaveFlag());
    Pass();
    const Lines lines = m_log.Take(kRestoreQuiet);
    EXPECT_EQ(lines.back(), "load 4 state=7");
}

} // namespace
} // namespace gametest
