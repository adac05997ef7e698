// Golden-image tests of sprite drawing on the headless renderer at the logical 1024x768 size.
// Refresh the images on purpose only: VORREL_UPDATE_GOLDEN=1 rewrites them from the current
// output (then review them before committing).
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

namespace {

namespace gfx = platform::gfx;

// 32x32, quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
gfx::PixelBuffer Quadrants() {
    gfx::PixelBuffer image;
    image.Resize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.At(x, y) = y < 16 ? (x < 16 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 16 ? 0xFF0000FFu : 0xFFFFFFFFu);
    return image;
}

gfx::PixelBuffer Solid(int w, int h, std::uint32_t color) {
    gfx::PixelBuffer image;
    image.Resize(w, h, color);
    return image;
}

struct Channels {
    int a, r, g, b;
};

Channels Split(std::uint32_t pixel) {
    return {int(pixel >> 24), int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
}

void ExpectNear(std::uint32_t actual, std::uint32_t expected, int tolerance, const char* where) {
    const Channels a = Split(actual);
    const Channels e = Split(expected);
    EXPECT_LE(std::abs(a.r - e.r), tolerance) << where << std::hex << " got " << actual << " want " << expected;
    EXPECT_LE(std::abs(a.g - e.g), tolerance) << where << std::hex << " got " << actual << " want " << expected;
    EXPECT_LE(std::abs(a.b - e.b), tolerance) << where << std::hex << " got " << actual << " want " << expected;
}

class SpriteGolden : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        m_window = gfx::Window::Open("golden", 1024, 768, false);
        ASSERT_TRUE(m_window);
        gfx::Renderer& r = m_window->GetRenderer();
        m_quadrants = r.CreateTexture(Quadrants());
        m_white = r.CreateTexture(Solid(32, 32, 0xFFFFFFFFu));
        m_grey = r.CreateTexture(Solid(64, 64, 0xFF404040u));
        ASSERT_TRUE(m_quadrants && m_white && m_grey);
    }

    void TearDown() override {
        m_quadrants.reset();
        m_white.reset();
        m_grey.reset();
        m_window.reset();
    }

    gfx::SpriteDraw At(const gfx::Texture* texture, float x, float y) const {
        gfx::SpriteDraw sprite;
        sprite.texture = texture;
        sprite.translateX = x;
        sprite.translateY = y;
        return sprite;
    }

    // Draws a frame, presents it and compares it with the golden image of that name.
    gfx::PixelBuffer RenderAndCompare(const char* name, const std::function<void(gfx::Renderer&)>& draw) {
        gfx::Renderer& r = m_window->GetRenderer();
        r.SetBlendMode(gfx::BlendMode::Normal);
        r.Clear();
        draw(r);
        r.Present();
        gfx::PixelBuffer frame;
        EXPECT_TRUE(r.ReadPixels(frame));
        EXPECT_EQ(frame.width, 1024);
        EXPECT_EQ(frame.height, 768);
        testsupport::ExpectMatchesGolden(frame, std::string("graphics_") + name);
        return frame;
    }

    testsupport::HeadlessPlatform m_platform;
    std::unique_ptr<gfx::Window> m_window;
    std::unique_ptr<gfx::Texture> m_quadrants;
    std::unique_ptr<gfx::Texture> m_white;
    std::unique_ptr<gfx::Texture> m_grey;
};

TEST_F(SpriteGolden, TintAndAlphaModulation) {
    const auto frame = RenderAndCompare("tint_alpha", [&](gfx::Renderer& r) {
        auto tinted = At(m_white.get(), 100, 100);
        tinted.color = 0xFF80FF40u;
        r.DrawSprite(tinted);
        auto faded = At(m_white.get(), 200, 100);
        faded.color = 0x80FFFFFFu;
        r.DrawSprite(faded);
        auto both = At(m_quadrants.get(), 300, 100);
        both.color = 0x40FF0000u;
        r.DrawSprite(both);
        r.DrawSprite(At(m_grey.get(), 400, 100));
        auto over = At(m_white.get(), 416, 116);
        over.color = 0x80FF0000u;
        r.DrawSprite(over);
    });
    ExpectNear(frame.At(110, 110), 0xFF80FF40u, 1, "tint");
    ExpectNear(frame.At(210, 110), 0xFF808080u, 1, "half alpha on black");
    ExpectNear(frame.At(305, 105), 0xFF400000u, 1, "red quarter");
    ExpectNear(frame.At(325, 105), 0xFF000000u, 1, "green with red tint");
    ExpectNear(frame.At(420, 120), 0xFF9F2020u, 1, "half red over grey");
    EXPECT_EQ(frame.At(99, 99), 0xFF000000u);
    EXPECT_EQ(frame.At(132, 110), 0xFF000000u);
}

TEST_F(SpriteGolden, HorizontalAndVerticalFlip) {
    const auto frame = RenderAndCompare("flip", [&](gfx::Renderer& r) {
        r.DrawSprite(At(m_quadrants.get(), 100, 100));
        // A negative factor mirrors onto the other side of the translation.
        auto h = At(m_quadrants.get(), 232, 100);
        h.scaleX = -1.0f;
        r.DrawSprite(h);
        auto v = At(m_quadrants.get(), 300, 132);
        v.scaleY = -1.0f;
        r.DrawSprite(v);
        auto both = At(m_quadrants.get(), 432, 164);
        both.scaleX = -2.0f;
        both.scaleY = -2.0f;
        r.DrawSprite(both);
    });
    EXPECT_EQ(frame.At(104, 104), 0xFFFF0000u);
    EXPECT_EQ(frame.At(204, 104), 0xFF00FF00u) << "left-right flip puts green on the left";
    EXPECT_EQ(frame.At(228, 104), 0xFFFF0000u);
    EXPECT_EQ(frame.At(304, 104), 0xFF0000FFu) << "top-bottom flip puts blue on top";
    EXPECT_EQ(frame.At(304, 128), 0xFFFF0000u);
    EXPECT_EQ(frame.At(372, 104), 0xFFFFFFFFu) << "both flipped, doubled: white top-left";
    EXPECT_EQ(frame.At(428, 160), 0xFFFF0000u);
    EXPECT_EQ(frame.At(433, 104), 0xFF000000u);
}

TEST_F(SpriteGolden, RotationAboutACentre) {
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    const auto frame = RenderAndCompare("rotation", [&](gfx::Renderer& r) {
        // A quarter turn clockwise about the middle: red moves from top-left to top-right.
        auto middle = At(m_quadrants.get(), 100, 100);
        middle.centreX = 16.0f;
        middle.centreY = 16.0f;
        middle.rotation = quarter;
        r.DrawSprite(middle);
        // About the top-left corner at double scale: the sprite swings to the left.
        auto corner = At(m_quadrants.get(), 300, 100);
        corner.scaleX = 2.0f;
        corner.scaleY = 2.0f;
        corner.rotation = quarter;
        r.DrawSprite(corner);
        // The centre is in scaled pixels: (32, 32) is the middle of the doubled sprite.
        auto scaled = At(m_quadrants.get(), 400, 100);
        scaled.scaleX = 2.0f;
        scaled.scaleY = 2.0f;
        scaled.centreX = 32.0f;
        scaled.centreY = 32.0f;
        scaled.rotation = -quarter;
        r.DrawSprite(scaled);
        auto tilted = At(m_quadrants.get(), 600, 100);
        tilted.centreX = 16.0f;
        tilted.centreY = 16.0f;
        tilted.rotation = 0.5f;
        tilted.color = 0xC0FFFFFFu;
        r.DrawSprite(tilted);
    });
    EXPECT_EQ(frame.At(124, 104), 0xFFFF0000u);
    EXPECT_EQ(frame.At(104, 104), 0xFF0000FFu);
    EXPECT_EQ(frame.At(104, 124), 0xFFFFFFFFu);
    EXPECT_EQ(frame.At(124, 124), 0xFF00FF00u);
    EXPECT_EQ(frame.At(290, 110), 0xFFFF0000u);
    EXPECT_EQ(frame.At(240, 110), 0xFF0000FFu);
    EXPECT_EQ(frame.At(310, 110), 0xFF000000u);
    // Counter-clockwise: green goes to the top-left.
    EXPECT_EQ(frame.At(410, 110), 0xFF00FF00u);
    EXPECT_EQ(frame.At(410, 150), 0xFFFF0000u);
}

TEST_F(SpriteGolden, SourceRectangles) {
    const auto frame = RenderAndCompare("source_rect", [&](gfx::Renderer& r) {
        auto white = At(m_quadrants.get(), 100, 100);
        white.useSource = true;
        white.source = {16, 16, 32, 32};
        r.DrawSprite(white);
        auto strip = At(m_quadrants.get(), 200, 100);
        strip.useSource = true;
        strip.source = {8, 0, 24, 32};
        strip.scaleX = 3.0f;
        r.DrawSprite(strip);
        // Partly outside the texture: only the inside texels draw, where they belong.
        auto beyond = At(m_quadrants.get(), 300, 100);
        beyond.useSource = true;
        beyond.source = {-8, 24, 24, 40};
        r.DrawSprite(beyond);
    });
    EXPECT_EQ(frame.At(100, 100), 0xFFFFFFFFu);
    EXPECT_EQ(frame.At(115, 115), 0xFFFFFFFFu);
    EXPECT_EQ(frame.At(116, 116), 0xFF000000u);
    // Stretched, the texels on either side of the seam blend in the pixel over it.
    EXPECT_EQ(frame.At(200, 100), 0xFFFF0000u);
    EXPECT_EQ(frame.At(221, 100), 0xFFFF0000u);
    EXPECT_EQ(frame.At(226, 100), 0xFF00FF00u);
    EXPECT_EQ(frame.At(247, 131), 0xFFFFFFFFu);
    EXPECT_EQ(frame.At(248, 100), 0xFF000000u);
    EXPECT_EQ(frame.At(304, 102), 0xFF000000u);
    EXPECT_EQ(frame.At(310, 102), 0xFF0000FFu);
    EXPECT_EQ(frame.At(330, 102), 0xFFFFFFFFu);
    EXPECT_EQ(frame.At(310, 110), 0xFF000000u);
}

TEST_F(SpriteGolden, AdditiveAgainstNormalBlending) {
    const auto frame = RenderAndCompare("blend", [&](gfx::Renderer& r) {
        auto red = [&](float x) {
            auto s = At(m_white.get(), x, 116);
            s.color = 0x80FF2000u;
            return s;
        };
        r.DrawSprite(At(m_grey.get(), 100, 100));
        r.DrawSprite(red(116));
        r.DrawSprite(At(m_grey.get(), 300, 100));
        r.SetBlendMode(gfx::BlendMode::Additive);
        r.DrawSprite(red(316));
        // Additive light on black and stacked twice.
        r.DrawSprite(red(500));
        r.DrawSprite(red(600));
        r.DrawSprite(red(600));
        r.SetBlendMode(gfx::BlendMode::Normal);
    });
    ExpectNear(frame.At(120, 120), 0xFF9F3020u, 1, "normal");
    ExpectNear(frame.At(320, 120), 0xFFBF5040u, 1, "additive");
    ExpectNear(frame.At(504, 120), 0xFF801000u, 1, "additive on black");
    ExpectNear(frame.At(604, 120), 0xFFFF2000u, 2, "additive twice");
    EXPECT_EQ(frame.At(304, 104), 0xFF404040u);
}

// A 1000x700 picture turned at full size, kept deep inside a bigger texture. It goes translucent
// over grey, so that a part drawn twice or left out would show, and magenta around it in the
// texture would show at any edge that bled.
TEST_F(SpriteGolden, LargePictureTurned) {
    constexpr int kLeft = 1040;
    constexpr int kTop = 300;
    gfx::PixelBuffer atlas;
    atlas.Resize(2048, 1024, 0xFFFF00FFu);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x) {
            const auto r = static_cast<std::uint32_t>(x * 255 / 999);
            const auto g = static_cast<std::uint32_t>(y * 255 / 699);
            const std::uint32_t b = ((x / 50 + y / 50) % 2) != 0 ? 0xC0u : 0x40u;
            const bool line = x % 50 == 0 || y % 50 == 0;
            const bool border = x < 4 || y < 4 || x >= 996 || y >= 696;
            atlas.At(kLeft + x, kTop + y) = border ? 0xFFFF0000u
                                            : line ? 0xFFFFFFFFu
                                                   : 0xFF000000u | r << 16 | g << 8 | b;
        }
    auto texture = m_window->GetRenderer().CreateTexture(atlas);
    ASSERT_TRUE(texture);
    const auto frame = RenderAndCompare("large_rotation", [&](gfx::Renderer& r) {
        auto background = At(m_grey.get(), 0, 0);
        background.scaleX = 16.0f;
        background.scaleY = 16.0f;
        r.DrawSprite(background);
        auto turned = At(texture.get(), 12, 34);
        turned.useSource = true;
        turned.source = {kLeft, kTop, kLeft + 1000, kTop + 700};
        turned.centreX = 500.0f;
        turned.centreY = 350.0f;
        turned.rotation = 0.3f;
        turned.color = 0xC0FFFFFFu;
        EXPECT_TRUE(r.DrawSprite(turned));
    });
    // The middle texel (500, 350) lands on the turning centre, the filter mixing in a little of its
    // neighbours; the grey corners stay bare.
    ExpectNear(frame.At(512, 384), 0xFFD0D0D0u, 4, "grid crossing at the centre");
    EXPECT_EQ(frame.At(2, 2), 0xFF404040u);
    EXPECT_EQ(frame.At(1021, 765), 0xFF404040u);
}

} // namespace
