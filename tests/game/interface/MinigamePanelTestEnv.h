#pragma once

#include "engine/core/Game.h"
#include "engine/data/EventSystem.h"
#include "game/interface/MinigameHelpScene.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGameTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mgtest {

// The minigame panel alone, as a level drives it: the slide groups and the panel updated
// together, its hooks and events recorded.
class TestHelpPanel : public EMinigameHelpScene, public event_system::IEventListener {
public:
    TestHelpPanel();

    void Update(std::uint32_t now) override;
    bool OnEvent(void* sender, event_system::CEvent* event) override;
    int SkipMinigame(float fraction) override;
    void ShowMinigameHelp() override { ++helps; }
    bool DrawMinigame(const SpriteHolder&) override;
    void UpdateMinigame(std::uint32_t) override { ++minigameUpdates; }

    // Updates from `from` to `to` in steps of `step` ms (both ends included).
    void RunFor(std::uint32_t from, std::uint32_t to, std::uint32_t step = 20);
    // A hover, then a press on the button's top-left corner, then updates until it reports its
    // click (at most a second), starting at now; returns the time reached.
    std::uint32_t ClickButton(int handle, std::uint32_t now);
    EButton* ButtonAt(int handle) const;
    bool CuePlaying(std::u16string_view cue) const;

    std::vector<int> events;
    std::vector<float> skips;
    int helps = 0;
    int minigameDraws = 0;
    int minigameUpdates = 0;
};

// The shared scene set-up with sound on the built demo game, the minigame texts loaded.
class MinigamePanelTest : public testsupport::DemoGameTest<> {
protected:
    MinigamePanelTest() : DemoGameTest(u"minigame panel tests", Sound::On) {}

    void SetUp() override;

    // The demo pack with these entries added or replaced and those removed, as the global pack.
    void OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                          const std::vector<std::u16string>& removed = {});
    // The parameter file, then the resources, as a level loads them.
    void LoadPanel(EMinigameHelpScene& panel);
};

using testsupport::WarningLines;

} // namespace mgtest
