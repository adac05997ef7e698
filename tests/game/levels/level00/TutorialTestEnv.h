#pragma once

#include "engine/graphics/RenderWindow.h"
#include "game/levels/level00/TutorialScene.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace level00test {

// Records the tutorial's events.
class EventLog : public event_system::IEventListener {
public:
    bool OnEvent(void*, event_system::CEvent* event) override {
        codes.push_back(event->m_type);
        return true;
    }
    std::vector<int> codes;
};

// A headless window on the built demo game's pack with the sound output up; the tutorial is
// built and initialised by SetUp with the level's rectangles, its events logged.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One update at the current time, then the clock moves on by step.
    void Step(std::uint32_t step = 20);
    // Updates until the state is reached (at most 200 updates); false when it is not.
    bool RunUntilState(int state);
    // Start, a yes and the updates up to the first step's display.
    void AnswerYes();
    platform::gfx::PixelBuffer Frame();

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    ERenderWindow m_window;
    std::unique_ptr<CTutorialScene> m_tutorial;
    EventLog m_events;
    std::uint32_t m_now = 1000;
};

} // namespace level00test
