/*
 * Supplies the pictures, pack and window that scene tests draw with, and turns a draw function
 * into pixels they can compare. A test adds entries, calls OpenPack, takes a SpriteHolder from
 * Holder and passes it to Render with its draw function. The entries stay in m_entries, so a later
 * OpenPack includes the earlier ones. Holder and Render use the renderer of the window made in
 * SetUp, so they belong between SetUp and TearDown.
 */
#include "tests/engine/scene/SceneTestEnv.h"

#include "engine/core/EngineReset.h"
#include "tools/media/TextFileBytes.h"

#include <filesystem>

namespace scenetest {

namespace gfx = platform::gfx;

gfx::PixelBuffer SolidImage(int width, int height, std::uint32_t argb) {
    gfx::PixelBuffer image;
    image.Resize(width, height, argb);
    return image;
}

gfx::PixelBuffer QuadrantImage(int size) {
    gfx::PixelBuffer image;
    image.Resize(size, size);
    const int half = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.At(x, y) = y < half ? (x < half ? 0xFFFF0000u : 0xFF00FF00u) : (x < half ? 0xFF0000FFu : 0xFFFFFFFFu);
    return image;
}

std::vector<std::uint8_t> Png(const gfx::PixelBuffer& image) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(gfx::EncodePng(image, bytes));
    return bytes;
}

std::vector<std::uint8_t> Utf16Script(std::u16string_view text) {
    const std::string bytes = media::Utf16LeWithBom(text);
    return {bytes.begin(), bytes.end()};
}

void SceneEnvTest::SetUp() {
    ASSERT_TRUE(m_platform.Started());
    ASSERT_TRUE(m_window.Create(u"scene tests", 1024, 768, false));
}

void SceneEnvTest::TearDown() {
    // The textures go while the window that made them is still there.
    ResetEngineState();
    m_window.Release();
}

void SceneEnvTest::OpenPack() {
    // The old pack must go first: with the assignment alone the new one would be built while the
    // old one still existed.
    m_pack.reset();
    m_pack = std::make_unique<testsupport::ScopedPack>(m_entries);
}

SpriteHolder SceneEnvTest::Holder(float scale, int offsetX, int offsetY) {
    SpriteHolder holder;
    holder.renderer = m_window.GetRenderer();
    holder.mapping.scaleX = scale;
    holder.mapping.scaleY = scale;
    holder.mapping.offsetX = offsetX;
    holder.mapping.offsetY = offsetY;
    return holder;
}

gfx::PixelBuffer SceneEnvTest::Render(const std::function<void(const SpriteHolder&)>& draw,
                                      const SpriteHolder& holder) {
    gfx::PixelBuffer frame;
    gfx::Renderer* renderer = m_window.GetRenderer();
    EXPECT_NE(renderer, nullptr);
    // EXPECT_NE records the failure but does not leave the function, so this check is what keeps
    // the null pointer from being used; the caller gets an empty frame.
    if (!renderer)
        return frame;
    renderer->SetBlendMode(gfx::BlendMode::Normal);
    renderer->Clear();
    draw(holder);
    renderer->Present();
    EXPECT_TRUE(renderer->ReadPixels(frame));
    return frame;
}

} // namespace scenetest
