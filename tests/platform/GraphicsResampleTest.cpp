// Scaled, mirrored and turned sprites on the software renderer: sampled bilinearly with the edge
// texels clamped, covering the pixels whose centres lie in the quad (left and top edges in, right
// and bottom out), blended in premultiplied alpha; and drawn from the texture's current pixels.
#include "platform/Graphics.h"
#include "platform/HeadlessDrawing.h"
#include "platform/src/GraphicsInternal.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr std::uint32_t kMidGrey = 0xFF404040u;

enum class Under { Nothing, Black, Grey }; // the target before the draw: never cleared, or cleared

struct ResampleCase {
    const char* name;
    std::vector<std::uint32_t> texels; // one row
    Under under;
    gfx::BlendMode blend;
    float x;
    float scaleX;
    std::uint32_t color;
    int firstPixel; // the row of pixels compared, at y = 10
    std::vector<std::uint32_t> expected;
};

std::string HexRow(const std::vector<std::uint32_t>& pixels) {
    std::string text;
    for (const std::uint32_t pixel : pixels) {
        char item[12];
        std::snprintf(item, sizeof item, "%08X ", pixel);
        text += item;
    }
    return text;
}

// Texels of random colours; translucent ones of random alpha with runs of nothing, as around a
// ring, and a clear edge when asked.
gfx::PixelBuffer RandomPicture(int width, int height, bool opaque, bool clearEdge) {
    gfx::PixelBuffer image;
    image.Resize(width, height);
    std::uint32_t seed = 12345u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            std::uint32_t alpha = opaque ? 0xFFu : (seed >> 24);
            if (!opaque && (seed & 0x300u) == 0u)
                alpha = 0u;
            if (clearEdge && (x == 0 || y == 0 || x == width - 1 || y == height - 1))
                alpha = 0u;
            image.At(x, y) = alpha << 24 | ((seed >> 4) & 0x00FFFFFFu);
        }
    return image;
}

class Resampling : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_platform.Started());
        m_window = gfx::Window::Open("resample", 64, 32, false);
        ASSERT_TRUE(m_window);
        ASSERT_TRUE(m_window->GetRenderer().IsSoftware());
    }

    gfx::Renderer& Render() { return m_window->GetRenderer(); }

    std::vector<std::uint32_t> Row(int y, int from, int count) {
        gfx::PixelBuffer frame;
        EXPECT_TRUE(Render().ReadPixels(frame));
        std::vector<std::uint32_t> row;
        for (int x = from; x < from + count && !frame.Empty(); ++x)
            row.push_back(frame.At(x, y));
        return row;
    }

    testsupport::HeadlessPlatform m_platform;
    std::unique_ptr<gfx::Window> m_window;
};

// Each case draws a row of texels one texel high, magnified 4 times upright (at y 8, so that row
// 10 is inside), and compares a row of pixels. The ramp's pixels sample it at their centres: at
// texel-space u the value is texel (u - 0.5) interpolated, the ends clamped.
TEST_F(Resampling, SamplesCoversAndBlendsAsPinned) {
    using gfx::BlendMode;
    const std::uint32_t red200 = 0xFFC80000u;
    const ResampleCase cases[] = {
        {"magnified ramp: clamped ends, linear between",
         {kOpaqueBlack, red200},
         Under::Black,
         BlendMode::Normal,
         10.0f,
         4.0f,
         0xFFFFFFFFu,
         9,
         {kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, 0xFF190000u, 0xFF4B0000u, 0xFF7D0000u, 0xFFAF0000u, red200, red200,
          kOpaqueBlack}},
        {"a quad from a pixel's centre takes that pixel, to the next centre does not",
         {red200, red200, kOpaqueBlack, red200},
         Under::Black,
         BlendMode::Normal,
         10.5f,
         2.0f,
         0xFFFFFFFFu,
         9,
         {kOpaqueBlack, red200, red200, red200, red200, 0xFF640000u, kOpaqueBlack, 0xFF640000u, red200, kOpaqueBlack}},
        {"mirrored at unit scale: texel for texel, right to left",
         {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u},
         Under::Black,
         BlendMode::Normal,
         20.0f,
         -1.0f,
         0xFFFFFFFFu,
         16,
         {kOpaqueBlack, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, kOpaqueBlack}},
        {"half-transparent white over grey",
         {0x80FFFFFFu, 0x80FFFFFFu},
         Under::Grey,
         BlendMode::Normal,
         10.0f,
         2.0f,
         0xFFFFFFFFu,
         12,
         {0xFFA0A0A0u, 0xFFA0A0A0u, kMidGrey}},
        {"a tint: the modulated alpha, not the tint, thins the target",
         {0xFFFFFFFFu, 0xFFFFFFFFu},
         Under::Grey,
         BlendMode::Normal,
         10.0f,
         2.0f,
         0x80FF0000u,
         12,
         {0xFFA02020u, 0xFFA02020u, kMidGrey}},
        {"alpha modulation of white texels",
         {0xFFFFFFFFu, 0xFFFFFFFFu},
         Under::Grey,
         BlendMode::Normal,
         10.0f,
         2.0f,
         0x80FFFFFFu,
         12,
         {0xFFA0A0A0u, 0xFFA0A0A0u, kMidGrey}},
        {"additive adds the colour weighted by alpha",
         {0x80FF4000u, 0x80FF4000u},
         Under::Grey,
         BlendMode::Additive,
         10.0f,
         2.0f,
         0xFFFFFFFFu,
         12,
         {0xFFC06040u, 0xFFC06040u, kMidGrey}},
        {"additive leaves the target's alpha, normal raises it",
         {0x80FF0000u, 0x80FF0000u},
         Under::Nothing,
         BlendMode::Additive,
         10.0f,
         2.0f,
         0xFFFFFFFFu,
         12,
         {0x00800000u, 0x00800000u, 0x00000000u}},
        {"normal on nothing",
         {0x80FF0000u, 0x80FF0000u},
         Under::Nothing,
         BlendMode::Normal,
         10.0f,
         2.0f,
         0xFFFFFFFFu,
         12,
         {0x80800000u, 0x80800000u, 0x00000000u}},
    };
    for (const bool fromColour : {false, true}) {
        for (const ResampleCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromColour ? ", one colour drawn from its colour" : ""));
            // A fresh window for the cases that need a target never cleared.
            m_window = gfx::Window::Open("resample", 64, 32, false);
            ASSERT_TRUE(m_window);
            gfx::Renderer& r = Render();
            r.GetImpl()->fillUniform = fromColour;
            gfx::PixelBuffer row;
            row.Resize(static_cast<int>(c.texels.size()), 1);
            row.pixels.assign(c.texels.begin(), c.texels.end());
            auto texture = r.CreateTexture(row);
            ASSERT_TRUE(texture);
            auto grey = r.CreateTexture([] {
                gfx::PixelBuffer g;
                g.Resize(1, 1, kMidGrey);
                return g;
            }());
            if (c.under != Under::Nothing)
                r.Clear();
            if (c.under == Under::Grey) {
                gfx::SpriteDraw background;
                background.texture = grey.get();
                background.scaleX = 64.0f;
                background.scaleY = 32.0f;
                ASSERT_TRUE(r.DrawSprite(background));
            }
            r.SetBlendMode(c.blend);
            gfx::SpriteDraw sprite;
            sprite.texture = texture.get();
            sprite.translateX = c.x;
            sprite.translateY = 8.0f;
            sprite.scaleX = c.scaleX;
            sprite.scaleY = 4.0f;
            sprite.color = c.color;
            EXPECT_TRUE(r.DrawSprite(sprite));
            EXPECT_EQ(HexRow(Row(10, c.firstPixel, static_cast<int>(c.expected.size()))), HexRow(c.expected));
        }
    }
}

// A quarter turn about the middle of a 2x2 picture magnified 4 times: each quadrant lands a
// quarter turn clockwise on, its inside untouched by the filter, and nothing spills past the quad.
TEST_F(Resampling, TurnsAboutTheCentre) {
    gfx::Renderer& r = Render();
    gfx::PixelBuffer quadrants;
    quadrants.Resize(2, 2);
    quadrants.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    auto texture = r.CreateTexture(quadrants);
    ASSERT_TRUE(texture);
    r.Clear();
    gfx::SpriteDraw sprite;
    sprite.texture = texture.get();
    sprite.scaleX = 4.0f;
    sprite.scaleY = 4.0f;
    sprite.centreX = 4.0f;
    sprite.centreY = 4.0f;
    sprite.rotation = std::numbers::pi_v<float> / 2.0f;
    sprite.translateX = 20.0f;
    sprite.translateY = 10.0f;
    EXPECT_TRUE(r.DrawSprite(sprite));
    gfx::PixelBuffer frame;
    ASSERT_TRUE(r.ReadPixels(frame));
    EXPECT_EQ(frame.At(26, 10), 0xFFFF0000u) << "red, top-left, turns to the top-right";
    EXPECT_EQ(frame.At(26, 16), 0xFF00FF00u) << "green, top-right, turns to the bottom-right";
    EXPECT_EQ(frame.At(21, 16), 0xFFFFFFFFu) << "white, bottom-right, turns to the bottom-left";
    EXPECT_EQ(frame.At(21, 10), 0xFF0000FFu) << "blue, bottom-left, turns to the top-left";
    for (const auto& [x, y] : {std::pair{19, 12}, {28, 12}, {24, 9}, {24, 18}})
        EXPECT_EQ(frame.At(x, y), kOpaqueBlack) << x << ", " << y;
}

// Turned pictures, and translucent ones until their premultiplied copy is whole, are laid by the
// resampler's own blend, from the copy or premultiplying the texture's own texels as it reads them:
// the frame must be the one pixman draws (down its general path when turned), pixel for pixel,
// whatever the turn, scale, mirroring, fade, tint, blending, texels and clipping by the window.
TEST_F(Resampling, OwnBlendMatchesPixman) {
    struct LayCase {
        const char* name;
        bool opaque;
        bool clearEdge;
        float rotation;
        float scale;
        float x;
        float y;
        std::uint32_t color;
        gfx::BlendMode blend = gfx::BlendMode::Normal;
    };
    const LayCase cases[] = {
        {"translucent, a slight turn", false, false, 0.05f, 1.0f, 10.0f, 4.0f, 0xFFFFFFFFu},
        {"translucent with a clear edge, turned and magnified", false, true, 0.9f, 2.5f, 14.0f, 2.0f, 0xFFFFFFFFu},
        {"opaque, turned back past a full turn", true, false, -6.2f, 0.8f, 20.0f, 6.0f, 0xFFFFFFFFu},
        {"faded, shrunk", false, false, 2.3f, 0.6f, 30.0f, 5.0f, 0x80FFFFFFu},
        {"partly off the window", false, false, 4.0f, 3.0f, 50.0f, 18.0f, 0xC0FFFFFFu},
        {"tinted and faded", false, false, 1.1f, 1.7f, 24.0f, 8.0f, 0xA040C080u},
        {"opaque, tinted", true, false, -0.4f, 1.2f, 26.0f, 6.0f, 0xFFFF8020u},
        {"added in a colour", false, false, 5.5f, 2.0f, 30.0f, 10.0f, 0xC0FF6030u, gfx::BlendMode::Additive},
        {"added in white", false, true, 0.3f, 1.0f, 12.0f, 12.0f, 0xFFFFFFFFu, gfx::BlendMode::Additive},
        {"translucent, upright, magnified off a pixel", false, false, 0.0f, 2.5f, 9.3f, 3.6f, 0xFFFFFFFFu},
        {"translucent, upright, shrunk and faded", false, true, 0.0f, 0.7f, 20.5f, 6.25f, 0x90FFFFFFu},
        {"translucent, mirrored and tinted", false, false, 0.0f, -1.8f, 50.0f, 24.0f, 0xC080FF40u},
        {"translucent, upright, added", false, false, 0.0f, 1.3f, 16.0f, 9.0f, 0xE0FF8040u, gfx::BlendMode::Additive},
    };
    for (const LayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Pixman; the own blend a pixel at a time and eight at a time (where the processor can),
        // from the copy, whole at the first draw of so small a picture; and the same with no copy
        // ever made.
        enum Way { kPixman, kNarrow, kWide, kNarrowOwnTexels, kWideOwnTexels, kWays };
        const char* const wayNames[kWays] = {"pixman", "a pixel at a time", "eight pixels at a time",
                                             "a pixel at a time from its own texels",
                                             "eight pixels at a time from its own texels"};
        gfx::PixelVector frames[kWays];
        for (const Way way : {kPixman, kNarrow, kWide, kNarrowOwnTexels, kWideOwnTexels}) {
            m_window = gfx::Window::Open("resample", 64, 32, false);
            ASSERT_TRUE(m_window);
            gfx::Renderer& r = Render();
            r.GetImpl()->layByOwnBlend = way != kPixman;
            r.GetImpl()->layWide = way == kWide || way == kWideOwnTexels;
            if (way == kNarrowOwnTexels || way == kWideOwnTexels)
                r.GetImpl()->premultipliedPerFrame = 0;
            auto texture = r.CreateTexture(RandomPicture(13, 9, c.opaque, c.clearEdge));
            auto under = r.CreateTexture(RandomPicture(64, 32, false, false));
            ASSERT_TRUE(texture && under);
            r.Clear();
            gfx::SpriteDraw background;
            background.texture = under.get();
            ASSERT_TRUE(r.DrawSprite(background));
            gfx::SpriteDraw sprite;
            sprite.texture = texture.get();
            sprite.rotation = c.rotation;
            sprite.scaleX = c.scale;
            sprite.scaleY = c.scale;
            sprite.centreX = 6.5f * c.scale;
            sprite.centreY = 4.5f * c.scale;
            sprite.translateX = c.x;
            sprite.translateY = c.y;
            sprite.color = c.color;
            r.SetBlendMode(c.blend);
            EXPECT_TRUE(r.DrawSprite(sprite));
            r.SetBlendMode(gfx::BlendMode::Normal);
            gfx::PixelBuffer frame;
            ASSERT_TRUE(r.ReadPixels(frame));
            frames[way] = frame.pixels;
        }
        for (const Way way : {kNarrow, kWide, kNarrowOwnTexels, kWideOwnTexels}) {
            ASSERT_EQ(frames[kPixman].size(), frames[way].size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < frames[kPixman].size(); ++i)
                differing += frames[kPixman][i] != frames[way][i] ? 1u : 0u;
            EXPECT_EQ(differing, 0u) << wayNames[way];
        }
        EXPECT_NE(frames[kWide], [&] {
            // The draw shows: the frame is not the background alone.
            m_window = gfx::Window::Open("resample", 64, 32, false);
            gfx::Renderer& r = Render();
            auto under = r.CreateTexture(RandomPicture(64, 32, false, false));
            r.Clear();
            gfx::SpriteDraw background;
            background.texture = under.get();
            EXPECT_TRUE(r.DrawSprite(background));
            gfx::PixelBuffer frame;
            EXPECT_TRUE(r.ReadPixels(frame));
            return frame.pixels;
        }());
    }
}

// A translucent picture's premultiplied copy is made a share a frame by the frames that draw it, and
// once: made whole, a big picture's copy would stall the frame that first draws it, as fresh memory
// is slow to touch on some machines. A mostly empty picture laid turned gets none; nor does an
// opaque one.
TEST_F(Resampling, MakesThePremultipliedCopyAShareAFrame) {
    gfx::Renderer& r = Render();
    gfx::SetHeadlessDrawing(r, gfx::HeadlessDrawing::Immediate);
    const std::int64_t share = r.GetImpl()->premultipliedPerFrame;
    // More texels than a frame's share, fewer than two shares.
    const int side = static_cast<int>(std::sqrt(1.5 * static_cast<double>(share)));
    const std::uint64_t texels = static_cast<std::uint64_t>(side) * side;
    auto dense = r.CreateTexture(RandomPicture(side, side, false, false));
    auto opaque = r.CreateTexture(RandomPicture(side, side, true, false));
    gfx::PixelBuffer specks;
    specks.Resize(side, side, 0u);
    for (int y = 4; y < side; y += 64)
        for (int x = 4; x < side; x += 64)
            specks.At(x, y) = 0xC0FFFFFFu;
    auto sparse = r.CreateTexture(specks);
    ASSERT_TRUE(dense && opaque && sparse);
    const auto draw = [&](const std::unique_ptr<gfx::Texture>& texture, float rotation) {
        gfx::SpriteDraw sprite;
        sprite.texture = texture.get();
        sprite.scaleX = 0.1f;
        sprite.scaleY = 0.1f;
        sprite.rotation = rotation;
        sprite.translateX = 10.0f;
        sprite.translateY = 1.0f;
        EXPECT_TRUE(r.DrawSprite(sprite));
    };
    const auto nextFrame = [&] {
        r.Present();
        r.Clear();
    };
    const std::uint64_t& taken = r.GetImpl()->premultipliedTexels;
    r.Clear();
    draw(dense, 0.0f);
    EXPECT_GT(taken, 0u);
    EXPECT_LE(taken, static_cast<std::uint64_t>(share));
    const std::uint64_t first = taken;
    draw(dense, 0.3f);
    draw(opaque, 0.3f);
    draw(opaque, 0.0f);
    EXPECT_EQ(taken, first) << "the frame's share is spent";
    nextFrame();
    draw(dense, 0.3f);
    EXPECT_EQ(taken, texels) << "the rest, turned";
    nextFrame();
    draw(dense, 0.0f);
    draw(dense, 0.3f);
    EXPECT_EQ(taken, texels) << "made once";
    nextFrame();
    draw(sparse, 0.3f);
    draw(sparse, -1.2f);
    EXPECT_EQ(taken, texels) << "a mostly empty picture, turned";
    draw(sparse, 0.0f);
    EXPECT_GT(taken, texels) << "the same upright";
}

// A faded, tinted or added opaque picture, upright, scaled or mirrored, goes down pixman's fast
// path for pictures with alpha: the frame must be the one its general path draws, pixel for pixel.
TEST_F(Resampling, ModulatedOpaquePictureMatchesPixmansGeneralPath) {
    struct ScaleCase {
        const char* name;
        float scaleX;
        float scaleY;
        float x;
        float y;
        std::uint32_t color;
        gfx::BlendMode blend = gfx::BlendMode::Normal;
    };
    const ScaleCase cases[] = {
        {"faded by half, magnified four times", 4.0f, 4.0f, 3.0f, 2.0f, 0x80FFFFFFu},
        {"barely faded, shrunk", 0.6f, 0.7f, 20.0f, 9.0f, 0xFEFFFFFFu},
        {"barely shown, magnified unevenly", 2.5f, 1.5f, 9.5f, 4.25f, 0x01FFFFFFu},
        {"faded, mirrored both ways", -3.0f, -2.0f, 50.0f, 25.0f, 0xC0FFFFFFu},
        {"faded, partly off the window", 3.0f, 3.0f, 40.0f, 18.0f, 0x40FFFFFFu},
        {"tinted and faded", 1.7f, 1.7f, 6.0f, 3.0f, 0xA040C080u},
        {"added in a colour", 2.0f, 2.0f, 14.0f, 6.0f, 0xC0FF6030u, gfx::BlendMode::Additive},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::PixelVector frames[2];
        for (const bool fast : {false, true}) {
            m_window = gfx::Window::Open("resample", 64, 32, false);
            ASSERT_TRUE(m_window);
            gfx::Renderer& r = Render();
            r.GetImpl()->modulateOpaqueFast = fast;
            auto texture = r.CreateTexture(RandomPicture(13, 9, true, false));
            auto under = r.CreateTexture(RandomPicture(64, 32, false, false));
            ASSERT_TRUE(texture && under);
            r.Clear();
            gfx::SpriteDraw background;
            background.texture = under.get();
            ASSERT_TRUE(r.DrawSprite(background));
            gfx::PixelBuffer plain;
            ASSERT_TRUE(r.ReadPixels(plain));
            gfx::SpriteDraw sprite;
            sprite.texture = texture.get();
            sprite.scaleX = c.scaleX;
            sprite.scaleY = c.scaleY;
            sprite.translateX = c.x;
            sprite.translateY = c.y;
            sprite.color = c.color;
            r.SetBlendMode(c.blend);
            EXPECT_TRUE(r.DrawSprite(sprite));
            r.SetBlendMode(gfx::BlendMode::Normal);
            gfx::PixelBuffer frame;
            ASSERT_TRUE(r.ReadPixels(frame));
            EXPECT_NE(frame.pixels, plain.pixels) << "the picture shows";
            frames[fast ? 1 : 0] = frame.pixels;
        }
        ASSERT_EQ(frames[0].size(), frames[1].size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < frames[0].size(); ++i)
            differing += frames[0][i] != frames[1][i] ? 1u : 0u;
        EXPECT_EQ(differing, 0u);
    }
}

// Tiles of a footprint, and eight pixels of a row laid by the own blend, that reach only
// transparent texels are left out, and only those: a translucent picture of scattered specks,
// transparent between them, draws the same pixels as with every tile composited, however it is
// turned, scaled or mirrored.
TEST_F(Resampling, SkipsOnlyTilesThatReachNothing) {
    // Single texels far apart, so that most tiles reach none, each on the edge of a block of 8 x 8
    // texels that the skipping looks at whole, as a tile reaching a texel short of one misses it; the
    // picture big enough for eight pixels at a time to be looked at by blocks too.
    gfx::PixelBuffer specks;
    specks.Resize(130, 130, 0u);
    for (const int y : {7, 32, 55, 87, 120})
        for (const int x : {8, 39, 64, 87, 119})
            specks.At(x, y) = 0xC0u << 24 | static_cast<std::uint32_t>(x * 2) << 16 | static_cast<std::uint32_t>(y * 3);
    struct Mapping {
        float rotation;
        float scaleX;
        float scaleY;
    };
    // Turns all round at a few sizes, so that tile edges fall at many places between the specks;
    // scaled only; mirrored.
    std::vector<Mapping> mappings;
    for (const float scale : {0.7f, 1.3f, 2.6f})
        for (int step = 0; step < 12; ++step)
            mappings.push_back({0.37f + 0.53f * static_cast<float>(step), scale, scale * 0.9f});
    mappings.push_back({0.0f, 3.1f, 2.3f});
    mappings.push_back({0.0f, -1.7f, -1.4f});
    mappings.push_back({1.2f, -2.2f, 1.9f});
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(testing::Message() << "turned " << m.rotation << ", scaled " << m.scaleX << " x " << m.scaleY);
        gfx::PixelVector frames[2];
        for (const bool skip : {false, true}) {
            m_window = gfx::Window::Open("resample", 256, 200, false);
            ASSERT_TRUE(m_window);
            gfx::Renderer& r = Render();
            r.GetImpl()->skipEmptyTiles = skip;
            auto texture = r.CreateTexture(specks);
            ASSERT_TRUE(texture);
            r.Clear();
            gfx::SpriteDraw sprite;
            sprite.texture = texture.get();
            sprite.rotation = m.rotation;
            sprite.scaleX = m.scaleX;
            sprite.scaleY = m.scaleY;
            sprite.centreX = 65.0f * m.scaleX;
            sprite.centreY = 65.0f * m.scaleY;
            sprite.translateX = 128.0f - sprite.centreX;
            sprite.translateY = 100.0f - sprite.centreY;
            EXPECT_TRUE(r.DrawSprite(sprite));
            gfx::PixelBuffer frame;
            ASSERT_TRUE(r.ReadPixels(frame));
            frames[skip ? 1 : 0] = frame.pixels;
        }
        ASSERT_EQ(frames[0].size(), frames[1].size());
        std::size_t differing = 0;
        std::size_t shown = 0;
        for (std::size_t i = 0; i < frames[0].size(); ++i) {
            differing += frames[0][i] != frames[1][i] ? 1u : 0u;
            shown += frames[0][i] != kOpaqueBlack ? 1u : 0u;
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(shown, 0u);
    }
}

// The texels a resampled draw uses are those the texture holds at the draw, however it was
// rewritten before: drawing at once and keeping the draws alike.
TEST_F(Resampling, DrawsTheTexturesCurrentPixels) {
    // Translucent, so that the draws go through a premultiplied copy of the texels, or (with no copy
    // made) premultiply the texture's own; on black they show at half strength.
    const std::uint32_t before[2] = {0x80FF0000u, 0x8000FF00u};
    const std::uint32_t after[2] = {0x800000FFu, 0x80FFFF00u};
    const std::uint32_t beforeOnBlack[2] = {0xFF800000u, 0xFF008000u};
    const std::uint32_t afterOnBlack[2] = {0xFF000080u, 0xFF808000u};
    const auto picture = [](const std::uint32_t* colours) {
        gfx::PixelBuffer image;
        image.Resize(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                image.At(x, y) = colours[x / 2];
        return image;
    };
    enum class Rewrite { Update, LockStatic, LockStreaming };
    const std::int64_t share = Render().GetImpl()->premultipliedPerFrame;
    for (const std::int64_t copied : {share, std::int64_t{0}})
        for (const gfx::HeadlessDrawing drawing : {gfx::HeadlessDrawing::Immediate, gfx::HeadlessDrawing::Deferred})
            for (const Rewrite rewrite : {Rewrite::Update, Rewrite::LockStatic, Rewrite::LockStreaming}) {
                SCOPED_TRACE(std::to_string(copied) + "/" + std::to_string(static_cast<int>(drawing)) + "/" +
                             std::to_string(static_cast<int>(rewrite)));
                gfx::Renderer& r = Render();
                r.GetImpl()->premultipliedPerFrame = copied;
                gfx::SetHeadlessDrawing(r, drawing);
                const bool streaming = rewrite == Rewrite::LockStreaming;
                auto texture =
                    r.CreateTexture(4, 2, streaming ? gfx::TextureAccess::Streaming : gfx::TextureAccess::Static);
                ASSERT_TRUE(texture);
                ASSERT_TRUE(texture->Update(picture(before)));
                r.Clear();
                gfx::SpriteDraw sprite;
                sprite.texture = texture.get();
                sprite.scaleX = 3.0f;
                sprite.scaleY = 3.0f;
                EXPECT_TRUE(r.DrawSprite(sprite));
                if (rewrite == Rewrite::Update) {
                    ASSERT_TRUE(texture->Update(picture(after)));
                } else {
                    std::uint32_t* pixels = nullptr;
                    int pitch = 0;
                    ASSERT_TRUE(texture->Lock(pixels, pitch));
                    const gfx::PixelBuffer image = picture(after);
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < 4; ++x)
                            pixels[y * (pitch / 4) + x] = image.At(x, y);
                    ASSERT_TRUE(texture->Unlock());
                }
                sprite.translateY = 12.0f;
                EXPECT_TRUE(r.DrawSprite(sprite));
                const std::vector<std::uint32_t> first = Row(2, 1, 11);
                const std::vector<std::uint32_t> second = Row(14, 1, 11);
                ASSERT_EQ(first.size(), 11u);
                ASSERT_EQ(second.size(), 11u);
                // The middle of each half, away from the blend between the halves.
                EXPECT_EQ(first[1], beforeOnBlack[0]);
                EXPECT_EQ(first[9], beforeOnBlack[1]);
                EXPECT_EQ(second[1], afterOnBlack[0]);
                EXPECT_EQ(second[9], afterOnBlack[1]);
            }
    gfx::SetHeadlessDrawing(Render(), gfx::HeadlessDrawing::Immediate);
}

} // namespace
