#pragma once

#include "engine/core/SceneRegistry.h"
#include "engine/scene/AbstractScene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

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
    // What the game scenes answer when asked whether they may be saved now.
    bool saveAllowed = true;

    // The lines so far, dropping those that start with any of the prefixes; clears the log.
    std::vector<std::string> Take(const std::vector<std::string>& skipPrefixes = {});
};

// A scene that writes every call it receives into a log.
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
    bool IsSaveAllowedNow() override { return m_log.saveAllowed; }
};

// Registers a test scene for every id of the scene table (a game scene for the levels).
void RegisterTestScenes(SceneLog& log);

// Registers a factory that makes a scene of type T from the build context's game object:
// RegisterScene<ShowcaseScene>(kSceneLogos).
template <typename T, typename... Args> bool RegisterScene(int id, Args... args) {
    return SceneRegistry::Instance().Register(id, [args...](const SceneBuildContext& context) {
        return std::unique_ptr<EAbstractScene>(std::make_unique<T>(context.game, args...));
    });
}

} // namespace testsupport
