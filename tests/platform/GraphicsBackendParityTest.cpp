// The real back end (SDL's dummy video driver, so its software renderer on the window's surface)
// and the headless one (the software renderer into a target texture, its draws kept and
// rasterised at the read) must give the same picture for the same draws: goldens taken headless
// stand for what a player's window shows.
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// Named apart: the suite's sources are compiled as one file.
namespace backendparity {
namespace {

namespace gfx = platform::gfx;

constexpr int kWidth = 1280;
constexpr int kHeight = 960;
// The scale of the 1024x768 scene in a 1280x960 window.
constexpr float kSceneScale = 1.25f;

// A caption box's stretched middle piece: a translucent body between two opaque edge lines.
gfx::PixelBuffer MiddlePiece() {
    gfx::PixelBuffer image;
    image.Resize(16, 26, 0xB0101010u);
    for (int x = 0; x < image.width; ++x) {
        image.At(x, 0) = 0xFFC8A060u;
        image.At(x, image.height - 1) = 0xFFC8A060u;
    }
    return image;
}

// Every texel another colour and alpha, so that any sampling difference shows.
gfx::PixelBuffer Pattern() {
    gfx::PixelBuffer image;
    image.Resize(32, 24);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.At(x, y) = static_cast<std::uint32_t>((x * 8) | (y * 10) << 8 | ((x ^ y) * 7) << 16) |
                             static_cast<std::uint32_t>(96 + (x + y) * 3) << 24;
    return image;
}

gfx::PixelBuffer Solid(int w, int h, std::uint32_t color) {
    gfx::PixelBuffer image;
    image.Resize(w, h, color);
    return image;
}

struct Draw {
    int texture; // index into the textures below
    gfx::SpriteDraw sprite;
    gfx::BlendMode blend = gfx::BlendMode::Normal;
};

gfx::SpriteDraw At(float x, float y, float scaleX, float scaleY) {
    gfx::SpriteDraw sprite;
    sprite.translateX = x;
    sprite.translateY = y;
    sprite.scaleX = scaleX;
    sprite.scaleY = scaleY;
    return sprite;
}

std::vector<Draw> Draws() {
    std::vector<Draw> draws;
    // The caption box's middle stretched to a 137-pixel label, at the scene's scale and at 1.
    for (const float scale : {kSceneScale, 1.0f}) {
        gfx::SpriteDraw middle = At(100.4f * scale, 200.6f * scale, 137.0f / 16.0f * scale, scale);
        middle.useSource = true;
        middle.source = {0, 0, 16, 26};
        draws.push_back({0, middle});
    }
    draws.push_back({0, At(300.0f, 420.5f, 0.5f, 3.25f)});
    draws.push_back({1, At(500.3f, 100.7f, 5.5f, 4.25f)});
    draws.push_back({1, At(700.0f, 100.0f, -3.0f, 2.0f)});
    gfx::SpriteDraw turned = At(900.0f, 300.0f, 2.5f, 2.5f);
    turned.rotation = 0.3f;
    turned.centreX = 40.0f;
    turned.centreY = 30.0f;
    draws.push_back({1, turned});
    gfx::SpriteDraw tinted = At(100.0f, 600.0f, 3.0f, 3.0f);
    tinted.color = 0xC080FF40u;
    draws.push_back({1, tinted});
    draws.push_back({1, At(400.0f, 600.0f, 4.0f, 4.0f), gfx::BlendMode::Additive});
    // One-colour pictures stretched over a large area, opaque and translucent.
    draws.push_back({2, At(700.0f, 500.0f, 60.0f, 30.0f)});
    draws.push_back({3, At(720.25f, 520.75f, 45.5f, 70.0f)});
    return draws;
}

gfx::PixelBuffer DrawOn(platform::BackendKind backend) {
    gfx::PixelBuffer frame;
    EXPECT_TRUE(platform::Init(backend));
    {
        auto window = gfx::Window::Open("Vorrel test", kWidth, kHeight, false);
        EXPECT_TRUE(window);
        if (!window) {
            platform::Shutdown();
            return frame;
        }
        gfx::Renderer& renderer = window->GetRenderer();
        std::vector<std::unique_ptr<gfx::Texture>> textures;
        for (const gfx::PixelBuffer& image :
             {MiddlePiece(), Pattern(), Solid(2, 2, 0xFF2050A0u), Solid(3, 1, 0x80F0E0C0u), Solid(4, 4, 0xFF6A7080u)})
            textures.push_back(renderer.CreateTexture(image));
        renderer.Clear();
        gfx::SpriteDraw backdrop = At(0.0f, 0.0f, kWidth / 4.0f, kHeight / 4.0f);
        backdrop.texture = textures[4].get();
        EXPECT_TRUE(renderer.DrawSprite(backdrop));
        for (Draw draw : Draws()) {
            draw.sprite.texture = textures[static_cast<std::size_t>(draw.texture)].get();
            renderer.SetBlendMode(draw.blend);
            EXPECT_TRUE(renderer.DrawSprite(draw.sprite));
        }
        renderer.SetBlendMode(gfx::BlendMode::Normal);
        EXPECT_TRUE(renderer.ReadPixels(frame));
        renderer.Present();
    }
    platform::Shutdown();
    return frame;
}

TEST(BackendParity, TheRealAndTheHeadlessBackEndDrawTheSameSpritesAlike) {
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    const gfx::PixelBuffer real = DrawOn(platform::BackendKind::Sdl);
    const gfx::PixelBuffer headless = DrawOn(platform::BackendKind::Headless);
    ASSERT_EQ(real.width, kWidth);
    ASSERT_EQ(real.height, kHeight);
    ASSERT_EQ(headless.width, kWidth);
    ASSERT_EQ(headless.height, kHeight);
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The window's surface keeps no alpha; the picture is the colour.
            if ((real.At(x, y) & 0xFFFFFFu) == (headless.At(x, y) & 0xFFFFFFu))
                continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
    // The stretched middle piece covers its whole label on both: its body darkens the backdrop
    // from its left end to its right end.
    const int left = static_cast<int>(100.4f * kSceneScale) + 1;
    const int right = static_cast<int>((100.4f + 137.0f) * kSceneScale) - 1;
    const int row = static_cast<int>((200.6f + 13.0f) * kSceneScale);
    for (const int x : {left, (left + right) / 2, right})
        EXPECT_NE(real.At(x, row), 0xFF6A7080u) << x;
}

} // namespace
} // namespace backendparity
