#pragma once

#include "engine/audio/SoundMaster.h"
#include "engine/core/Game.h"
#include "engine/data/DataPack.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"
#include "platform/Graphics.h"
#include "tests/support/DemoGame.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Lines of captured stderr that start with "warning: ".
std::vector<std::string> WarningLines(const std::string& captured);

// Clears the holder's renderer, lets draw paint, presents and reads the frame back.
platform::gfx::PixelBuffer DrawFrame(const SpriteHolder& holder, const std::function<void(const SpriteHolder&)>& draw);

using ReplacedEntries = std::vector<std::pair<std::u16string, std::string>>;

// What the scene suites of the game modules set up alike: the headless platform, the built demo
// game as the game folder, a game object (of GameType, so that a suite may record what it is
// asked) with its window, the sound device when asked for, and the pack the test reads. A pack
// change empties the text table; the suite then loads what its content needs. TearDown lets go
// of the parsed documents, the game object (its textures and window go while the platform is
// up), the sounds, then the pack.
template <typename GameType = EGame> class DemoGameTest : public ::testing::Test {
protected:
    enum class Sound { Off, On };

    explicit DemoGameTest(std::u16string windowTitle, Sound sound = Sound::Off)
        : m_windowTitle(std::move(windowTitle)), m_sound(sound) {}

    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        m_game = std::make_unique<GameType>();
        ASSERT_TRUE(m_game->CreateRenderWindow(m_windowTitle, 1024, 768, false));
        if (m_sound == Sound::On) {
            ASSERT_TRUE(GlobalSoundMaster().Init());
        }
    }

    void TearDown() override {
        m_documents.clear();
        m_game.reset();
        if (m_sound == Sound::On)
            GlobalSoundMaster().FreeAll();
        m_pack.reset();
    }

    // The built demo game's pack itself as the global pack.
    void UseDemoPack() {
        m_pack.reset();
        ASSERT_TRUE(GlobalDataPack().Open(BuiltDemoPack()));
        ETextTable::Instance().Clear();
    }

    // The demo pack's entries with these replaced (or added) and those removed, as the global
    // pack (loose files stay those of the demo folder).
    void UseDemoPackWith(const ReplacedEntries& replaced, const std::vector<std::u16string>& removed = {}) {
        const PackEntries entries = DemoPackEntries(replaced, removed);
        // One pack at a time: the old one closes the global pack when it goes.
        m_pack.reset();
        m_pack = std::make_unique<ScopedPack>(entries);
        ETextTable::Instance().Clear();
    }

    // Parses text (named name in warnings), kept until TearDown; the element is its root.
    const TiXmlElement* Parse(std::string_view text, std::string_view name = "fixture.xml") {
        m_documents.push_back(std::make_unique<XmlDocument>());
        XmlDocument& document = *m_documents.back();
        EXPECT_TRUE(document.Parse(text, name));
        return document.Document().RootElement();
    }

    // Clears, lets draw paint, presents and reads the frame back.
    platform::gfx::PixelBuffer Frame(const std::function<void(const SpriteHolder&)>& draw) {
        return DrawFrame(m_game->GetSprite(), draw);
    }

    HeadlessPlatform m_platform;
    ScopedGameFolder m_gameFolder{BuiltDemoGame()};
    std::unique_ptr<ScopedPack> m_pack;
    std::unique_ptr<GameType> m_game;
    std::vector<std::unique_ptr<XmlDocument>> m_documents;

private:
    std::u16string m_windowTitle;
    Sound m_sound;
};

} // namespace testsupport
