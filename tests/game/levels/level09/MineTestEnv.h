#pragma once

#include "engine/data/EventSystem.h"
#include "engine/scene/AbstractScene.h"
#include "tests/game/levels/LevelHostTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace level09test {

// The scene the puzzle and the swarms put their objects in when the test is their owner.
class OwnerScene : public EAbstractScene {
public:
    void Render(const SpriteHolder& holder) override { DrawObjects(holder); }
    bool Init() override { return true; }
    void Update(std::uint32_t now) override { UpdateObjects(now); }
};

// Every event a publisher sends, with the time the test says it is.
class EventRecorder : public event_system::IEventListener {
public:
    bool OnEvent(void*, event_system::CEvent* event) override {
        events.emplace_back(event->m_type, now);
        return true;
    }
    int Count(int type) const {
        int count = 0;
        for (const auto& e : events)
            count += e.first == type ? 1 : 0;
        return count;
    }
    std::uint32_t now = 0;
    std::vector<std::pair<int, std::uint32_t>> events;
};

// The demo game started (see DemoGameHostTest), windowed, or full screen because its desktop
// is only 1024x768. The puzzle and the swarms are driven by the test's own clock, not by the game's passes.
class MineHostTest : public leveltest::DemoGameHostTest {
protected:
    void StartGame(bool smallDesktop);
};

} // namespace level09test
