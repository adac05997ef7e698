#pragma once

#include "engine/core/Game.h"
#include "engine/core/SceneRegistry.h"
#include "engine/scene/AbstractScene.h"
#include "platform/Events.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// What the test scenes saw, one line per call: "new 14", "init 14", "msg 14 20 1",
// "current 14", "delete 14", "pause 14 1", "load 2 <root>", input lines and so on.
struct SceneLog {
    std::vector<std::string> lines;
    // Answers to messages by (scene id, message); -1 when not listed.
    std::map<std::pair<int, int>, int> answers;
    // Runs inside every scene update.
    std::function<void(int id, std::uint32_t now)> onUpdate;
    // The times each scene's updates received.
    std::vector<std::pair<int, std::uint32_t>> updates;

    // The lines so far, dropping those that start with any of the prefixes; clears the log.
    std::vector<std::string> Take(const std::vector<std::string>& skipPrefixes = {});
};

class TestScene : public EAbstractScene {
public:
    TestScene(int id, SceneLog& log, const SceneBuildContext& context);
    ~TestScene() override;

    void Render(const SpriteHolder&) override { ++renders; }
    bool Init() override;
    void Update(std::uint32_t now) override;
    int OnMessage(int message, int parameter) override;
    void OnBecameCurrent() override;
    void OnPause(bool paused) override;
    int OnLButtonDown(int x, int y, int keys) override;
    int OnLButtonDown2(int x, int y, int keys) override;
    int OnLButtonUp(int x, int y, int keys) override;
    int OnRButtonDown(int x, int y, int keys) override;
    void OnMouseMove(int x, int y, int keys) override;
    void OnKeyDown(int keyCode, int keyData) override;
    void OnKeyUp(int keyCode, int keyData) override;
    void OnChar(int character, int keyData) override;

    int id;
    int renders = 0;

protected:
    void Log(const std::string& line);
    SceneLog& m_log;
};

// A level: restores saves.
class TestGameScene : public TestScene, public ISavedGameScene {
public:
    using TestScene::TestScene;
    bool LoadGame(const TiXmlDocument* document) override;
};

// Registers a test scene for every id of the scene table (a game scene for the levels).
void RegisterTestScenes(SceneLog& log);

// The entries of a pack the game starts on: texts with the title, the game-wide events, the
// loading data with title entries 2 and 111, the cursor and the black point.
std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> StartablePackEntries();
bool WritePack(const std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>>& entries,
               const std::filesystem::path& file);
std::vector<std::uint8_t> Bytes(std::string_view text);

constexpr const char* kTitle = "Test Game";

// A headless platform on a manual clock, a per-user folder and a game folder of their own,
// test scenes for every id and a game object started the way the entry function starts it.
class GameTest : public ::testing::Test {
protected:
    GameTest();
    void SetUp() override;
    void TearDown() override;

    // Opens the pack built from the entries, resolves the title and starts the game. False
    // when Start fails.
    bool StartGame();
    // Passes of the frame loop.
    void Pass(int count = 1);
    // Passes until the current scene id is the one given (at most 20); false when it never is.
    bool PassUntilScene(int id);
    // The per-user folder of the test title.
    std::filesystem::path UserFolder() const;
    // Writes "profiles.xml" into the per-user folder with one current profile "A" saving to
    // profile1.xml with these settings attributes.
    void WriteProfile(const std::string& settingsAttributes);
    void PushEvent(const platform::events::Event& event);
    // Starts the game, lets it activate and build the logos scene (15); clears the log.
    void StartActive();

    testsupport::TempDir m_home;
    testsupport::ScopedEnv m_xdg;
    testsupport::TempDir m_gameFolder;
    std::filesystem::path m_oldGameFolder;
    std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>> m_entries;
    SceneLog m_log;
    std::unique_ptr<EGame> m_game;
};

} // namespace gametest
