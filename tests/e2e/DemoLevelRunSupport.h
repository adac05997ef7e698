#pragma once

#include "tests/e2e/DemoLevelScene.h"
#include "tests/support/ButtonCentre.h"
#include "tests/support/GameHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace demorun {

// A point of the window, in pixels.
using Point = testsupport::ScreenPoint;

// The middle of a region of the level file.
Point Centre(const LevelRect& region);

// Input as the window system delivers it, one event a pass: an event at a point, a click there
// (the move, the press, the release), a key pressed and released.
void SendEvent(testsupport::GameHost& host, platform::events::EventType type, Point point, int keyFlags);
void ClickAt(testsupport::GameHost& host, Point point);
void PressKey(testsupport::GameHost& host, std::uint8_t key);

// The demo level played by mouse in the real game object on a hand clock: boots the demo game
// behind the front-end stand-ins, passes until the level runs, and sends platform events one a
// pass. Nothing may reach stderr and the game must shut down cleanly.
class DemoLevelRun : public ::testing::Test {
protected:
    // Starts the game with the level class the call registers for level 1; the level is running
    // when no fatal failure was added.
    void StartLevel(const std::function<void()>& registerLevel);
    void TearDown() override;

    // One event a pass, as the window system delivers them.
    void Send(platform::events::EventType type, Point point, int keyFlags) { SendEvent(m_host, type, point, keyFlags); }
    void Move(Point point) { Send(platform::events::EventType::MouseMove, point, 0); }
    void Click(Point point) { ClickAt(m_host, point); }
    void Key(std::uint8_t key) { PressKey(m_host, key); }
    // Passes until the condition holds; false after ten seconds of game time.
    bool PassUntil(const std::function<bool()>& condition);

    DemoLevelScene& Level() { return *m_demoLevel; }
    bool Collected(const std::u16string& id);
    std::u16string Screen();

    testsupport::GameHost m_host;

private:
    DemoLevelScene* m_demoLevel = nullptr;
};

} // namespace demorun
