#pragma once

#include "engine/core/Game.h"
#include "engine/core/SceneRegistry.h"
#include "engine/scene/AbstractScene.h"
#include "platform/Events.h"
#include "tests/support/GameHost.h"
#include "tests/support/Packs.h"
#include "tests/support/TestScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gametest {

using testsupport::Bytes;
using testsupport::RegisterTestScenes;
using testsupport::SceneLog;
using testsupport::StartablePackEntries;
using testsupport::TestGameScene;
using testsupport::TestScene;
using testsupport::WritePack;

constexpr const char* kTitle = testsupport::kStartableTitle;

// The game the host started, used like the owning pointer it once was: reset() shuts it down.
class GameHandle {
public:
    explicit GameHandle(testsupport::GameHost& host) : m_host(host) {}
    EGame* get() const { return m_host.IsStarted() ? &m_host.Game() : nullptr; }
    EGame* operator->() const { return get(); }
    EGame& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { m_host.Shutdown(); }

private:
    testsupport::GameHost& m_host;
};

// The game object under test (testsupport::GameHost) with test scenes for every id, on a
// clock that only the test moves: passes leave it where it is.
class GameTest : public ::testing::Test {
protected:
    GameTest();
    void SetUp() override;

    // Writes the pack of m_entries, opens it and starts the game through the boot. False when
    // either fails.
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

    // Declared first: the scenes write into it until the host has shut the game down.
    SceneLog m_log;
    testsupport::PackEntries m_entries;
    testsupport::GameHost m_host;
    // The started game; null before StartGame and after m_game.reset().
    GameHandle m_game{m_host};
};

} // namespace gametest
