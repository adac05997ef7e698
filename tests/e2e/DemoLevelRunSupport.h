#pragma once

#include "tests/e2e/DemoLevelScene.h"
#include "tests/support/GameHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace demorun {

// A point of the window, in pixels.
struct Point {
    int x = 0;
    int y = 0;
};

// The middle of a region of the level file.
Point Centre(const LevelRect& region);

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
    void Send(platform::events::EventType type, Point point, int keyFlags);
    void Move(Point point) { Send(platform::events::EventType::MouseMove, point, 0); }
    void Click(Point point);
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
