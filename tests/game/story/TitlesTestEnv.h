#pragma once

#include "engine/core/Game.h"
#include "engine/data/EventSystem.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace titlestest {

// The game object with the commands it is given written down. Scene requests (17) and the
// scene parameter (22) are only recorded: no scene is registered to go to.
class RecordingGame : public EGame {
public:
    int Command(int code, std::intptr_t parameter) override;

    // The commands so far other than the cursor kind (7); clears them.
    std::vector<std::pair<int, int>> TakeCommands();

    std::vector<std::pair<int, int>> commands;
};

// Records the codes of the events it hears, with the sender.
class EventLog : public event_system::IEventListener {
public:
    bool OnEvent(void* sender, event_system::CEvent* event) override;

    std::vector<int> codes;
    std::vector<void*> senders;
    bool answer = false;
};

// A headless game object with its window (recording its commands) on the built demo game,
// reading its pack or one the test derives from it.
class TitlesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo pack with these entries added or replaced and those removed, as the global pack.
    void OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                          const std::vector<std::u16string>& removed = {});
    // Clears, lets draw paint, presents and reads the frame back.
    platform::gfx::PixelBuffer Frame(const std::function<void(const SpriteHolder&)>& draw);

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    std::unique_ptr<testsupport::ScopedPack> m_pack;
    std::unique_ptr<RecordingGame> m_game;
};

} // namespace titlestest
