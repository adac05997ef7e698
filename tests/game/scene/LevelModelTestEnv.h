#pragma once

#include "engine/core/Game.h"
#include "engine/data/GameDialogSystem.h"
#include "engine/data/XmlDocument.h"
#include "engine/scene/AbstractScene.h"
#include "game/scene/LevelModelTypes.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leveltest {

// A scene that owns level objects as the game scene does: its own object table, a level event
// store the test fills, and a collect-screen stage the test sets.
class TestLevelOwner : public EAbstractScene, public LevelModelOwner {
public:
    bool Init() override { return true; }
    void Render(const SpriteHolder&) override {}
    void Update(std::uint32_t) override {}

    EAbstractScene& GetModelScene() override { return *this; }
    const NamedEventStore* GetModelEventStore() override { return &store; }
    int GetModelScreenStage() override { return stage; }

    // Live objects in the table.
    int LiveObjects() const;

    EGameDialogSystem store;
    int stage = -1;
};

// Readers on XML text: documents are named "level.xml" in warnings and live for the test.
class LevelReadTest : public ::testing::Test {
protected:
    const TiXmlElement* Parse(std::string_view text, std::string_view name = "level.xml");
    // Opens a pack holding these texts (id, text) as the global pack and loads them for "rus".
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& texts);

    TestLevelOwner m_owner;
    std::vector<std::unique_ptr<XmlDocument>> m_documents;
    std::unique_ptr<testsupport::ScopedPack> m_pack;
};

// The built demo game's pack and game folder with a headless window, for the objects the
// model makes.
class LevelObjectsTest : public LevelReadTest {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder{testsupport::BuiltDemoGame()};
    std::unique_ptr<EGame> m_game;
};

// Runs call with stderr captured; gives the lines that start with "warning: ".
template <typename Call> std::vector<std::string> Warnings(Call call) {
    ::testing::internal::CaptureStderr();
    call();
    std::vector<std::string> lines;
    std::string captured = ::testing::internal::GetCapturedStderr();
    std::size_t start = 0;
    while (start < captured.size()) {
        std::size_t end = captured.find('\n', start);
        if (end == std::string::npos)
            end = captured.size();
        const std::string line = captured.substr(start, end - start);
        if (line.starts_with("warning: "))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace leveltest
