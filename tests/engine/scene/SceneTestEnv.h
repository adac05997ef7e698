#pragma once

#include "engine/graphics/RenderWindow.h"
#include "engine/scene/SpriteHolder.h"
#include "platform/Graphics.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scenetest {

// Images of the test pack.
platform::gfx::PixelBuffer SolidImage(int width, int height, std::uint32_t argb);
// Red top-left, green top-right, blue bottom-left, white bottom-right.
platform::gfx::PixelBuffer QuadrantImage(int size);
std::vector<std::uint8_t> Png(const platform::gfx::PixelBuffer& image);
// A text script as UTF-16 little-endian with its byte-order mark.
std::vector<std::uint8_t> Utf16Script(std::u16string_view text);

// A headless 1024x768 render window, the texture manager on it, a game folder of its own
// (m_dir) and a pack built from what the test adds before calling OpenPack. Everything is
// released at the end of the test, the engine-wide state through the one reset.
class SceneEnvTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddEntry(std::u16string name, std::vector<std::uint8_t> bytes) {
        m_entries.emplace_back(std::move(name), std::move(bytes));
    }
    void AddText(std::u16string name, std::string_view text) { AddEntry(std::move(name), testsupport::Bytes(text)); }
    void AddImage(std::u16string name, const platform::gfx::PixelBuffer& image) {
        AddEntry(std::move(name), Png(image));
    }
    // Writes and opens the pack of everything added so far (again after more was added).
    void OpenPack();

    SpriteHolder Holder(float scale = 1.0f, int offsetX = 0, int offsetY = 0);
    // Clears the back buffer, lets draw paint, presents and reads the frame back.
    platform::gfx::PixelBuffer Render(const std::function<void(const SpriteHolder&)>& draw, const SpriteHolder& holder);

    testsupport::HeadlessPlatform m_platform;
    testsupport::ScopedGameFolder m_gameFolder;
    const testsupport::TempDir& m_dir = m_gameFolder.Dir();
    testsupport::PackEntries m_entries;
    std::unique_ptr<testsupport::ScopedPack> m_pack;
    ERenderWindow m_window;
};

} // namespace scenetest
