#pragma once

#include "engine/core/Game.h"
#include "engine/data/XmlDocument.h"
#include "game/story/QelDialogScene.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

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

// A headless game object with its window (the panel asks its game-wide store for the heroine's
// costume) on the built demo game folder, reading its pack or one the test derives from it.
// The aspects set's texts are loaded with either.
class StoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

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
    // Parses text (named name in warnings); the element is the document's root.
    const TiXmlElement* Parse(std::string_view text, std::string_view name = "fixture.xml");

    // Clears, lets draw paint, presents and reads the frame back.
    platform::gfx::PixelBuffer Frame(const std::function<void(const SpriteHolder&)>& draw);

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    std::unique_ptr<testsupport::ScopedPack> m_pack;
    std::unique_ptr<EGame> m_game;
    std::vector<std::unique_ptr<XmlDocument>> m_documents;
};

// Lines of stderr that start with "warning: ".
std::vector<std::string> WarningLines(const std::string& captured);

} // namespace storytest
