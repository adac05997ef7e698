/*
 * Provides scenes that record what is done to them instead of playing anything. RegisterTestScenes
 * puts a factory for each scene id into the registry, and every scene built that way writes to the
 * one SceneLog it was given. Most calls become text lines, which a test collects with Take;
 * updates go to a list of their own. The log also steers the scenes, through its answers to
 * messages and its onUpdate hook.
 */
#include "tests/support/TestScenes.h"

#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/core/LoadingScreenData.h"
#include "engine/data/Strings.h"

#include <tinyxml.h>

#include <algorithm>

namespace testsupport {

// Returns the lines that start with none of the prefixes and empties the log, so skipped lines are
// lost too. With "new 2" and "msg 2 5 0" logged and the prefix "msg", the result is "new 2". The
// updates list is left alone.
std::vector<std::string> SceneLog::Take(const std::vector<std::string>& skipPrefixes) {
    std::vector<std::string> out;
    for (std::string& line : lines) {
        bool skip = false;
        for (const std::string& prefix : skipPrefixes)
            skip = skip || line.starts_with(prefix);
        if (!skip)
            out.push_back(std::move(line));
    }
    lines.clear();
    return out;
}

TestScene::TestScene(int sceneId, SceneLog& log, const SceneBuildContext& context) : id(sceneId), m_log(log) {
    std::string line = "new " + std::to_string(id);
    if (context.levelTitle)
        line += " title=" + Utf8FromWide(context.levelTitle->titleText);
    Log(line);
}

// The destructor still writes to the log, so the log must outlive every scene built with it.
TestScene::~TestScene() {
    Log("delete " + std::to_string(id));
}

void TestScene::Log(const std::string& line) {
    m_log.lines.push_back(line);
}

bool TestScene::Init() {
    Log("init " + std::to_string(id));
    return true;
}

void TestScene::Update(std::uint32_t now) {
    m_log.updates.emplace_back(id, now);
    // The hook is optional, and it runs after the update is recorded, so it already finds this one
    // in the list.
    if (m_log.onUpdate)
        m_log.onUpdate(id, now);
}

int TestScene::OnMessage(int message, int parameter) {
    Log("msg " + std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(parameter));
    // Answers are looked up by scene id and message together, so two scenes can answer the same
    // message differently; without an entry the result is -1.
    const auto it = m_log.answers.find({id, message});
    return it == m_log.answers.end() ? -1 : it->second;
}

void TestScene::OnBecameCurrent() {
    Log("current " + std::to_string(id));
}

void TestScene::OnPause(bool paused) {
    Log("pause " + std::to_string(id) + " " + std::to_string(paused ? 1 : 0));
}

namespace {
std::string Point(int x, int y, int keys) {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(keys);
}
} // namespace

int TestScene::OnLButtonDown(int x, int y, int keys) {
    Log("ldown " + Point(x, y, keys));
    // Differs from the -1 of the other button handlers, so a caller's result can be traced to this
    // one.
    return 5;
}

int TestScene::OnLButtonDown2(int x, int y, int keys) {
    Log("ldown2 " + Point(x, y, keys));
    return -1;
}

int TestScene::OnLButtonUp(int x, int y, int keys) {
    Log("lup " + Point(x, y, keys));
    return -1;
}

int TestScene::OnRButtonDown(int x, int y, int keys) {
    Log("rdown " + Point(x, y, keys));
    return -1;
}

void TestScene::OnMouseMove(int x, int y, int keys) {
    // Logs the position held in the input state at the moment of the call beside the one passed
    // in, which shows whether the state was changed before or after the scene was told. Without an
    // input state the suffix is left out.
    const EInputState* input = InputStatePointer;
    Log("move " + Point(x, y, keys) +
        (input ? " prev=" + std::to_string(input->mouseX) + "," + std::to_string(input->mouseY) : std::string()));
}

void TestScene::OnKeyDown(int keyCode, int keyData) {
    Log("key " + std::to_string(keyCode) + " " + std::to_string(keyData));
}

void TestScene::OnKeyUp(int keyCode, int keyData) {
    Log("keyup " + std::to_string(keyCode) + " " + std::to_string(keyData));
}

void TestScene::OnChar(int character, int) {
    Log("char " + std::to_string(character));
}

// A null document or a missing element is passed down as null and logged as state=none. Only the
// root decides the result: a root_save_data without user_data still returns true.
bool TestGameScene::LoadGame(const TiXmlDocument* document) {
    const TiXmlElement* root = document ? document->FirstChildElement("root_save_data") : nullptr;
    const TiXmlElement* user = root ? root->FirstChildElement("user_data") : nullptr;
    const char* state = user ? user->Attribute("state") : nullptr;
    Log("load " + std::to_string(id) + " state=" + (state ? state : "none"));
    return root != nullptr;
}

void RegisterTestScenes(SceneLog& log) {
    static constexpr int kGameScenes[] = {2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 16, 17, 18, 19};
    for (int id = kFirstSceneId; id <= kLastSceneId; ++id) {
        const bool game = std::find(std::begin(kGameScenes), std::end(kGameScenes), id) != std::end(kGameScenes);
        // id and game are captured by value because they end with each loop pass. The log is
        // captured by reference, so it must live for as long as the registry can still call these
        // factories.
        SceneRegistry::Instance().Register(id, [id, game, &log](const SceneBuildContext& context) {
            std::unique_ptr<EAbstractScene> scene;
            if (game)
                scene = std::make_unique<TestGameScene>(id, log, context);
            else
                scene = std::make_unique<TestScene>(id, log, context);
            return scene;
        });
    }
}

} // namespace testsupport
