#pragma once

#include "engine/core/Game.h"
#include "engine/data/XmlDocument.h"
#include "game/story/QelDialogScene.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGameTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace storytest {

// The dialogue panel alone, with its notifications recorded: "start <id>", "end <time>".
class TestPanel : public EQelDialogScene {
public:
    bool Init() override { return true; }
    void OnDialogStart(const std::u16string& id) override;
    void OnDialogEnd(std::uint32_t time) override;
    void OnPanelAlpha(int alpha) override { alphas.push_back(alpha); }
    void OnDrawOverlay(const SpriteHolder&) override { ++overlays; }

    // The lines so far; clears them.
    std::vector<std::string> Take();

    std::vector<std::string> log;
    // Whether the panel was already running when each start was announced.
    std::vector<bool> runningAtStart;
    std::vector<int> alphas;
    int overlays = 0;
};

// The shared scene set-up (the panel asks the game object's store for the heroine's costume) on
// the built demo game, reading its pack or one the test derives from it. The aspects set's texts
// are loaded with either.
class StoryTest : public testsupport::DemoGameTest<> {
protected:
    StoryTest() : DemoGameTest(u"story tests") {}

    // The demo game's pack, its game-wide events and the aspect level's texts.
    void OpenDemoPack();
    // The demo pack's entries with these added or replaced and those removed, as the global
    // pack (loose files stay those of the demo folder).
    void OpenDemoPackWith(const std::vector<std::pair<std::u16string, std::string>>& replaced,
                          const std::vector<std::u16string>& removed = {});

    void SetCostume(int value);
    // The aspect level's file into the panel, its resources, then the shared dialogues, as a
    // level loads them. False when a step fails.
    bool LoadDemoPanel(EQelDialogScene& panel);
};

using testsupport::WarningLines;

} // namespace storytest
