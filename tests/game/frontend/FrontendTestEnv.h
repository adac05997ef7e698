#pragma once

#include "engine/core/Game.h"
#include "engine/scene/AbstractScene.h"
#include "platform/Graphics.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CMMBaseScene;

namespace fetest {

// The game object with every command it is given written down.
class RecordingGame : public EGame {
public:
    int Command(int code, std::intptr_t parameter) override;

    // The commands so far, without the cursor kind (7) and the reads that change nothing (16,
    // 21, 25 to 27, 34); cleared by the call.
    std::vector<std::pair<int, int>> TakeCommands();

    std::vector<std::pair<int, int>> commands;
};

// A scene that does nothing, registered for the ids a test lets the game object build.
class StandInScene : public EAbstractScene {
public:
    void Render(const SpriteHolder&) override {}
    bool Init() override { return true; }
    void Update(std::uint32_t) override {}
};

// What a frontend test works with: the headless platform on a hand-driven clock, a per-user
// folder of its own, the built demo game (or a copy of its pack with entries left out or added)
// and a started game object. The random generator is seeded with 1 (the reset around each test).
class FrontendTest : public ::testing::Test {
protected:
    FrontendTest();
    void TearDown() override;

    // Replaces the pack before StartGame: the demo pack without the named entries (backslash
    // names, as in the pack) and with the extra ones.
    void UsePack(const std::set<std::u16string>& leaveOut,
                 const std::vector<std::pair<std::u16string, std::string>>& extra = {});
    // Opens the pack, starts the game object and loads the menu texts; false when the start
    // fails.
    bool StartGame();
    // Shuts the game down, resets the engine and empties the per-user folder: a table's next
    // row starts from nothing (StartGame again).
    void Restart();
    // Registers stand-ins for the loading screen and the levels, so that requests for them
    // are accepted.
    void RegisterStandIns();
    // Writes "profiles.xml" with these profiles ("name" or "name:level:state" for one with a
    // save file) and the current one, then reloads the game's list.
    void WriteProfiles(const std::vector<std::string>& profiles, const std::string& current);
    std::filesystem::path UserFolder() const;

    // The frame the scene draws, read back.
    platform::gfx::PixelBuffer RenderScene(EAbstractScene& scene);

    testsupport::TempDataHome m_home;
    testsupport::ScopedManualClock m_clock{5'000'000};
    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder;
    testsupport::TempDir m_packFolder;
    std::filesystem::path m_pack;
    std::unique_ptr<RecordingGame> m_game;
};

// Clicks the way the player does (move onto it, press, release) and then updates the scene
// every 20 ms for 400 ms, long enough for the press to be reported. now moves on.
void Click(EAbstractScene& scene, int x, int y, std::uint32_t& now);
void ClickButton(EAbstractScene& host, CMMBaseScene& screen, int button, std::uint32_t& now);
void Updates(EAbstractScene& scene, std::uint32_t& now, int ms, int stepMs = 20);

// The events a publisher delivers to a listener: their ids, and the values of those that carry
// one (slider values, change-player rows), in order.
class EventRecorder : public event_system::IEventListener {
public:
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    void Listen(event_system::CEventPublisher& publisher, std::initializer_list<int> ids);

    std::vector<int> ids;
    std::vector<int> values;
    std::function<bool(event_system::CEvent*)> answer;
};

// The lines written to stderr while body runs.
std::vector<std::string> WarningsDuring(const std::function<void()>& body);

} // namespace fetest
