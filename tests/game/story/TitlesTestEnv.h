#pragma once

#include "engine/core/Game.h"
#include "engine/data/EventSystem.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGameTest.h"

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

// The shared scene set-up, its game object recording its commands, on the built demo game,
// reading its pack or one the test derives from it.
class TitlesTest : public testsupport::DemoGameTest<RecordingGame> {
protected:
    TitlesTest() : DemoGameTest(u"titles tests") {}

    void SetUp() override;

    // The demo pack with these entries added or replaced and those removed, as the global pack.
    void OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                          const std::vector<std::u16string>& removed = {}) {
        UseDemoPackWith(replaced, removed);
    }
};

} // namespace titlestest
