// A scaled, mirrored or turned picture of one colour is drawn from its colour on the software
// renderer, without reading its texels; these compare it pixel for pixel with the same draw from
// the texels, and check where it must step back.
#include "platform/Graphics.h"
#include "platform/src/GraphicsInternal.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

namespace gfx = platform::gfx;

// The 4x4 pictures stretched by 256 and 192 cover this frame exactly (4 * 256 = 1024, 4 * 192 =
// 768), so a new frame size needs new overlay and edge cases too.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

gfx::PixelBuffer SolidBuffer(int w, int h, std::uint32_t color) {
    gfx::PixelBuffer image;
    image.Resize(w, h, color);
    return image;
}

// Every red and green level against many blues, so that each blend meets a wide range of targets.
gfx::PixelBuffer Backdrop() {
    gfx::PixelBuffer image;
    image.Resize(kWidth, kHeight);
    // Red repeats every 256 columns and green every 256 rows, while blue also depends on which
    // 256-pixel block the point is in. The remainder applies to the blue sum alone, since % binds
    // tighter than |. At (300, 5) red is 44, green is 5 and blue is (61 + 0 + 297) % 256 = 102,
    // which gives 0xFF2C0566.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 |
                             static_cast<std::uint32_t>(y & 0xFF) << 8 |
                             static_cast<std::uint32_t>((x >> 8) * 61 + (y >> 8) * 17 + (x ^ y)) % 256;
    return image;
}

// The values index m_pictures, so a new one needs a larger array there and a texture made in
// SetUp, which checks every slot.
enum class Picture { Black, Orange, HalfWhite, Locked, Dotted };

struct FillCase {
    const char* name;
    Picture picture;
    gfx::SpriteDraw sprite; // texture filled in by the test
    gfx::BlendMode blend;
    bool filled; // the draw is expected to take the fill
};

// Leaves the texture for the caller to set and the remaining fields at their defaults. The top
// byte of the colour is the alpha: 0x80FFFFFF draws at about half strength without a tint.
gfx::SpriteDraw Stretch(float x, float y, float scaleX, float scaleY, std::uint32_t color) {
    gfx::SpriteDraw sprite;
    sprite.translateX = x;
    sprite.translateY = y;
    sprite.scaleX = scaleX;
    sprite.scaleY = scaleY;
    sprite.color = color;
    return sprite;
}

gfx::SpriteDraw Turned(gfx::SpriteDraw sprite, float rotation) {
    sprite.rotation = rotation;
    return sprite;
}

// The rectangle is set together with its flag. The sprite is taken by value, so the caller's own
// stays as it was and the helpers can be nested inside a case.
gfx::SpriteDraw Part(gfx::SpriteDraw sprite, gfx::Rect source) {
    sprite.useSource = true;
    sprite.source = source;
    return sprite;
}

class UniformFill : public ::testing::Test {
protected:
    // A failed ASSERT ends SetUp and keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        m_window = gfx::Window::Open("uniform", kWidth, kHeight, false);
        ASSERT_TRUE(m_window);
        gfx::Renderer& r = m_window->GetRenderer();
        ASSERT_TRUE(r.IsSoftware());
        m_backdrop = r.CreateTexture(Backdrop());
        m_pictures[int(Picture::Black)] = r.CreateTexture(SolidBuffer(4, 4, 0xFF000000u));
        m_pictures[int(Picture::Orange)] = r.CreateTexture(SolidBuffer(8, 8, 0xFFC08040u));
        m_pictures[int(Picture::HalfWhite)] = r.CreateTexture(SolidBuffer(3, 5, 0x80FFFFFFu));
        // A single blue level in the last texel is all that sets this apart from Black, so a check
        // that sampled a few texels or allowed a tolerance would wrongly take it for one colour.
        gfx::PixelBuffer dotted = SolidBuffer(4, 4, 0xFF000000u);
        dotted.At(3, 3) = 0xFF000001u;
        m_pictures[int(Picture::Dotted)] = r.CreateTexture(dotted);
        // Created without pixels and coloured through the locked pointer, so its one colour can't
        // be learnt from a buffer given to CreateTexture.
        auto& locked = m_pictures[int(Picture::Locked)];
        locked = r.CreateTexture(4, 4);
        ASSERT_TRUE(locked);
        std::uint32_t* pixels = nullptr;
        int pitch = 0;
        ASSERT_TRUE(locked->Lock(pixels, pitch));
        for (int i = 0; i < 16; ++i)
            pixels[i] = 0xE0306090u;
        ASSERT_TRUE(locked->Unlock());
        for (const auto& picture : m_pictures)
            ASSERT_TRUE(picture);
    }

    void TearDown() override {
        // The textures go before the window whose renderer made them. Resetting an empty pointer
        // does nothing, so this also works when SetUp stopped halfway.
        m_backdrop.reset();
        for (auto& picture : m_pictures)
            picture.reset();
        m_window.reset();
    }

    gfx::Renderer& Render() { return m_window->GetRenderer(); }
    gfx::Renderer::Impl& Impl() { return *Render().GetImpl(); }

    // The frame with the backdrop and the sprite on it, drawn with the fill allowed or not.
    gfx::PixelBuffer Frame(gfx::SpriteDraw sprite, gfx::BlendMode blend, bool allowFill) {
        gfx::Renderer& r = Render();
        // The switch covers the backdrop as well, but that is unscaled and many-coloured and takes
        // no fill, so the fill counter moves for the sprite alone.
        Impl().fillUniform = allowFill;
        // The previous call left its sprite's blend mode set, and the backdrop must not inherit
        // it.
        r.SetBlendMode(gfx::BlendMode::Normal);
        r.Clear();
        gfx::SpriteDraw backdrop;
        backdrop.texture = m_backdrop.get();
        EXPECT_TRUE(r.DrawSprite(backdrop));
        r.SetBlendMode(blend);
        EXPECT_TRUE(r.DrawSprite(sprite));
        gfx::PixelBuffer pixels;
        EXPECT_TRUE(r.ReadPixels(pixels));
        // Filling is left allowed whatever the caller asked for, so the switch never carries over
        // into a later draw.
        Impl().fillUniform = true;
        return pixels;
    }

    // Where two frames first differ, or empty.
    static std::string FirstDifference(const gfx::PixelBuffer& a, const gfx::PixelBuffer& b) {
        // The loop reads b with a's dimensions, so the sizes have to match before it starts.
        if (a.width != b.width || a.height != b.height)
            return "sizes differ";
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) != b.At(x, y)) {
                    char text[96];
                    // The first frame is reported as the result and the second as the reference,
                    // so callers pass the filled frame first.
                    std::snprintf(text, sizeof text, "(%d, %d): %08X instead of %08X", x, y, a.At(x, y), b.At(x, y));
                    return text;
                }
        return {};
    }

    // Declared first and so destroyed last, after the window and the textures.
    testsupport::HeadlessPlatform m_platform;
    std::unique_ptr<gfx::Window> m_window;
    std::unique_ptr<gfx::Texture> m_backdrop;
    std::unique_ptr<gfx::Texture> m_pictures[5];
};

TEST_F(UniformFill, GivesTheScaledCopysPixelsOrStepsBack) {
    using gfx::BlendMode;
    // Sizes follow from picture size times scale. The edge case ends exactly at the frame's corner
    // (768 + 4 * 64 = 1024, 576 + 4 * 48 = 768), the one past the right edge would end at 900 +
    // 256 = 1156, and the thin one is 4 * 0.1 = 0.4 pixels wide. Alphas 0, 1, 254 and 255 sit at
    // the ends of the range, where rounding or a shortcut for clear or opaque colours would show
    // first.
    const FillCase cases[] = {
        // The screen change's overlay: a 4x4 black picture over the whole screen.
        {"overlay, alpha 0", Picture::Black, Stretch(0, 0, 256, 192, 0x00FFFFFFu), BlendMode::Normal, true},
        {"overlay, alpha 1", Picture::Black, Stretch(0, 0, 256, 192, 0x01FFFFFFu), BlendMode::Normal, true},
        {"overlay, alpha 128", Picture::Black, Stretch(0, 0, 256, 192, 0x80FFFFFFu), BlendMode::Normal, true},
        {"overlay, alpha 254", Picture::Black, Stretch(0, 0, 256, 192, 0xFEFFFFFFu), BlendMode::Normal, true},
        {"overlay, opaque", Picture::Black, Stretch(0, 0, 256, 192, 0xFFFFFFFFu), BlendMode::Normal, true},
        {"colour and alpha modulated", Picture::Orange, Stretch(100, 200, 50, 30, 0xB4FF7F10u), BlendMode::Normal,
         true},
        {"opaque after modulation", Picture::Orange, Stretch(100, 200, 50, 30, 0xFF20C0FFu), BlendMode::Normal, true},
        {"picture's own alpha times the modulation", Picture::HalfWhite, Stretch(7, 9, 60, 40, 0xC0A0B0C0u),
         BlendMode::Normal, true},
        {"written through Lock", Picture::Locked, Stretch(300, 100, 40, 70, 0xFFFFFFFFu), BlendMode::Normal, true},
        {"additive, partial alpha", Picture::Orange, Stretch(10, 10, 90, 80, 0x90FFFFFFu), BlendMode::Additive, true},
        {"additive, opaque and modulated", Picture::Orange, Stretch(10, 10, 90, 80, 0xFF8040FFu), BlendMode::Additive,
         true},
        {"additive, alpha 0", Picture::Orange, Stretch(10, 10, 90, 80, 0x00FFFFFFu), BlendMode::Additive, true},
        {"fractional place and size", Picture::HalfWhite, Stretch(10.75f, 20.5f, 3.3f, 7.9f, 0xFFFFFFFFu),
         BlendMode::Normal, true},
        {"part of the picture", Picture::Orange, Part(Stretch(33, 44, 20, 15, 0x80FFFFFFu), {2, 1, 5, 7}),
         BlendMode::Normal, true},
        {"part reaching past the picture", Picture::Orange, Part(Stretch(33, 44, 20, 15, 0x80FFFFFFu), {-2, 5, 3, 12}),
         BlendMode::Normal, true},
        {"touching the right and bottom edges", Picture::Black, Stretch(768, 576, 64, 48, 0x80FFFFFFu),
         BlendMode::Normal, true},
        {"past the right edge", Picture::Black, Stretch(900, 10, 64, 48, 0x80FFFFFFu), BlendMode::Normal, true},
        {"past the top-left corner", Picture::HalfWhite, Stretch(-10, -3, 64, 48, 0xFFFFFFFFu), BlendMode::Normal,
         true},
        {"mirrored", Picture::Black, Stretch(500, 10, -64, 48, 0x80FFFFFFu), BlendMode::Normal, true},
        {"turned", Picture::Black, Turned(Stretch(300, 200, 64, 48, 0x80FFFFFFu), 0.3f), BlendMode::Normal, true},
        {"turned, tinted and added", Picture::Orange, Turned(Stretch(300, 200, 30, 20, 0xA040C0FFu), -2.0f),
         BlendMode::Additive, true},
        {"thinner than a pixel", Picture::Black, Stretch(40, 40, 0.1f, 30, 0x80FFFFFFu), BlendMode::Normal, true},
        // A plain copy, and a picture of more than one colour, take the texels.
        {"unscaled", Picture::HalfWhite, Stretch(40, 40, 1, 1, 0xFFFFFFFFu), BlendMode::Normal, false},
        {"not one colour", Picture::Dotted, Stretch(0, 0, 256, 192, 0x80FFFFFFu), BlendMode::Normal, false},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::SpriteDraw sprite = c.sprite;
        sprite.texture = m_pictures[int(c.picture)].get();
        // The reference is drawn from the texels before the counter is read, so the difference
        // below belongs to the second frame only.
        const gfx::PixelBuffer copied = Frame(sprite, c.blend, false);
        const std::uint64_t fillsBefore = Impl().uniformFills;
        const gfx::PixelBuffer filled = Frame(sprite, c.blend, true);
        // The count is checked as well as the pixels: a fill that silently stopped being taken
        // would still give equal frames. These checks don't stop the loop, so the remaining cases
        // run after a failure.
        EXPECT_EQ(Impl().uniformFills - fillsBefore, c.filled ? 1u : 0u);
        EXPECT_EQ(FirstDifference(filled, copied), "");
    }
}

TEST_F(UniformFill, FollowsThePictureAsItIsRewritten) {
    gfx::Texture& picture = *m_pictures[int(Picture::Black)];
    gfx::SpriteDraw sprite = Stretch(0, 0, 256, 192, 0x80FFFFFFu);
    sprite.texture = &picture;
    // Returns how many fills the two frames took; the second has filling switched off, so the
    // result is 0 or 1. The sprite is captured by reference, so a texture set later is the one
    // drawn.
    const auto fills = [&] {
        const std::uint64_t before = Impl().uniformFills;
        const gfx::PixelBuffer filled = Frame(sprite, gfx::BlendMode::Normal, true);
        EXPECT_EQ(FirstDifference(filled, Frame(sprite, gfx::BlendMode::Normal, false)), "");
        return Impl().uniformFills - before;
    };

    // The odd texel starts the last row and differs by one blue level, so a verdict kept from the
    // picture's first contents would paint it wrongly.
    gfx::PixelBuffer dotted = SolidBuffer(4, 4, 0xFF102030u);
    dotted.At(0, 3) = 0xFF102031u;
    ASSERT_TRUE(picture.Update(dotted));
    EXPECT_EQ(fills(), 0u) << "updated to two colours";

    // Going back to one colour must bring the fill back: an earlier refusal is not final.
    ASSERT_TRUE(picture.Update(SolidBuffer(4, 4, 0xFF102030u)));
    EXPECT_EQ(fills(), 1u) << "updated to one colour";

    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(picture.Lock(pixels, pitch));
    // Only the last texel is blue, so the whole picture has to be looked at again after Unlock,
    // not just its first texels.
    for (int i = 0; i < 16; ++i)
        pixels[i] = i == 15 ? 0xFF0000FFu : 0xFFFF0000u;
    ASSERT_TRUE(picture.Unlock());
    EXPECT_EQ(fills(), 0u) << "locked and given two colours";

    // A streaming picture's memory belongs to the renderer: never taken as one colour.
    auto streaming = Render().CreateTexture(4, 4, gfx::TextureAccess::Streaming);
    ASSERT_TRUE(streaming);
    ASSERT_TRUE(streaming->Lock(pixels, pitch));
    // The pitch is in bytes and the pixels are four bytes each, hence the division: with a pitch
    // of 16, texel (1, 2) is at 2 * 16 / 4 + 1 = 9.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * pitch / 4 + x] = 0xFF00FF00u;
    ASSERT_TRUE(streaming->Unlock());
    sprite.texture = streaming.get();
    // No fill is expected even though all 16 texels are the same green.
    EXPECT_EQ(fills(), 0u) << "streaming";
}

} // namespace
