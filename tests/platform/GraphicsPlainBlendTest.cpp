// Unscaled, upright sprites on the software renderer that blend (translucent, faded, tinted or
// added) are laid by our own blend: its pixels must be SDL's own, bit for bit, from its blitters.
#include "platform/Graphics.h"
#include "platform/src/GraphicsInternal.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;

constexpr int kPlainWidth = 96;
constexpr int kPlainHeight = 64;

class PlainBlendRandom {
public:
    explicit PlainBlendRandom(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next() {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) ^ (m_state << 13);
    }
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::uint32_t m_state;
};

// Alphas as pictures hold them: runs of nothing and of fully opaque texels (each blend takes
// those apart, four at a time too), and anything between.
gfx::PixelBuffer BlendedPicture(PlainBlendRandom& random, int width, int height) {
    gfx::PixelBuffer image;
    image.Resize(width, height);
    const int blockClear = random.Between(0, 3); // a corner block wholly transparent, for the parts
    for (int y = 0; y < height; ++y) {
        std::uint32_t alpha = 0u;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pick = random.Next();
            if (x % 5 == 0) {
                const std::uint32_t kind = (pick >> 20) % 4u;
                alpha = kind == 0 ? 0u : kind == 1 ? 0xFFu : (pick >> 24);
            }
            const bool inClearBlock = blockClear == 0 && x < width / 2 && y < height / 2;
            const std::uint32_t texelAlpha = inClearBlock ? 0u : (pick & 0x10u) ? alpha : (pick >> 24);
            image.At(x, y) = texelAlpha << 24 | (random.Next() & 0x00FFFFFFu);
        }
    }
    return image;
}

struct PlainBlendCase {
    int width;
    int height;
    gfx::BlendMode blend;
    std::uint32_t color;
    bool useSource;
    gfx::Rect source;
    float x;
    float y;
};

PlainBlendCase MakePlainBlendCase(PlainBlendRandom& random, int index) {
    PlainBlendCase c{};
    // A few big ones: big translucent pictures are laid only where their blocks hold anything.
    const bool big = index % 8 == 0;
    c.width = big ? random.Between(128, 170) : random.Between(1, 40);
    c.height = big ? random.Between(128, 150) : random.Between(1, 30);
    c.blend = index % 3 == 2 ? gfx::BlendMode::Additive : gfx::BlendMode::Normal;
    const std::uint32_t tint = random.Next() | 0xFF000000u;
    const std::uint32_t fade = random.Next() >> 24;
    switch (index % 5) {
    case 0:
        c.color = 0xFFFFFFFFu;
        break;
    case 1:
        c.color = fade << 24 | 0x00FFFFFFu;
        break;
    case 2:
        c.color = tint;
        break;
    case 3:
        c.color = fade << 24 | (tint & 0x00FFFFFFu);
        break;
    default:
        c.color = (random.Next() % 2u) ? 0x00FFFFFFu : 0xFF000000u;
        break;
    }
    c.useSource = random.Next() % 3u == 0u;
    if (c.useSource) // partly off the texture too
        c.source =
            gfx::Rect{random.Between(-4, c.width / 2), random.Between(-4, c.height / 2),
                      random.Between(c.width / 2 + 1, c.width + 4), random.Between(c.height / 2 + 1, c.height + 4)};
    c.x = static_cast<float>(random.Between(-c.width, kPlainWidth));
    c.y = static_cast<float>(random.Between(-c.height, kPlainHeight));
    return c;
}

class PlainBlending : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_platform.Started()); }

    enum Way { kSdl, kNarrow, kWide, kWays };

    // A frame never cleared (every alpha of the target starts at 0), a translucent background laid
    // over it, then each case's picture: the frame as the way draws it.
    gfx::PixelVector Frame(Way way, const std::vector<PlainBlendCase>& cases, std::uint32_t seed, bool alone) {
        auto window = gfx::Window::Open("plain", kPlainWidth, kPlainHeight, false);
        EXPECT_TRUE(window && window->GetRenderer().IsSoftware());
        if (!window)
            return {};
        gfx::Renderer& r = window->GetRenderer();
        r.GetImpl()->blendPlainItself = way != kSdl;
        r.GetImpl()->blendPlainWide = way == kWide;
        PlainBlendRandom random(seed);
        auto under = r.CreateTexture(BlendedPicture(random, kPlainWidth, kPlainHeight));
        EXPECT_TRUE(under);
        gfx::SpriteDraw background;
        background.texture = under.get();
        EXPECT_TRUE(r.DrawSprite(background));
        std::vector<std::unique_ptr<gfx::Texture>> textures;
        for (const PlainBlendCase& c : cases) {
            textures.push_back(r.CreateTexture(BlendedPicture(random, c.width, c.height)));
            if (alone)
                continue;
            EXPECT_TRUE(textures.back());
            gfx::SpriteDraw sprite;
            sprite.texture = textures.back().get();
            sprite.useSource = c.useSource;
            sprite.source = c.source;
            sprite.translateX = c.x;
            sprite.translateY = c.y;
            sprite.color = c.color;
            r.SetBlendMode(c.blend);
            r.DrawSprite(sprite);
        }
        gfx::PixelBuffer frame;
        EXPECT_TRUE(r.ReadPixels(frame));
        return frame.pixels;
    }

    testsupport::HeadlessPlatform m_platform;
};

// Random pictures, alphas, fades, tints, sources and places (partly off the window too), laid over
// and added: each case on its own frame, so that a fault shows in the case that has it.
TEST_F(PlainBlending, OwnBlendMatchesSdlsBlitters) {
    PlainBlendRandom random(2024u);
    int shown = 0;
    constexpr int kCases = 160;
    for (int index = 0; index < kCases; ++index) {
        const std::vector<PlainBlendCase> cases{MakePlainBlendCase(random, index)};
        const PlainBlendCase& c = cases.front();
        SCOPED_TRACE("case " + std::to_string(index) + ": " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     " at " + std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) +
                     (c.blend == gfx::BlendMode::Additive ? " added" : " over") + " colour " + std::to_string(c.color));
        const std::uint32_t seed = random.Next();
        gfx::PixelVector frames[kWays];
        for (const Way way : {kSdl, kNarrow, kWide})
            frames[way] = Frame(way, cases, seed, false);
        ASSERT_EQ(frames[kSdl].size(), static_cast<std::size_t>(kPlainWidth) * kPlainHeight);
        for (const Way way : {kNarrow, kWide}) {
            std::size_t differing = 0;
            std::size_t first = 0;
            for (std::size_t i = frames[kSdl].size(); i-- > 0;)
                if (frames[kSdl][i] != frames[way][i]) {
                    ++differing;
                    first = i;
                }
            EXPECT_EQ(differing, 0u) << (way == kWide ? "four at a time" : "one at a time") << ", first at "
                                     << first % kPlainWidth << "," << first / kPlainWidth << ": SDL " << std::hex
                                     << frames[kSdl][first] << ", ours " << frames[way][first];
        }
        shown += frames[kSdl] != Frame(kSdl, cases, seed, true) ? 1 : 0;
    }
    // The cases draw: all but those off the window, faded out or on nothing.
    EXPECT_GT(shown, kCases * 3 / 4);
}

// Many pictures on one frame, each laid on what the ones before left (target alphas of every kind).
TEST_F(PlainBlending, LayeredPicturesMatchSdlsBlitters) {
    PlainBlendRandom random(77u);
    std::vector<PlainBlendCase> cases;
    for (int index = 0; index < 60; ++index)
        cases.push_back(MakePlainBlendCase(random, index));
    const gfx::PixelVector sdl = Frame(kSdl, cases, 5u, false);
    EXPECT_EQ(sdl, Frame(kNarrow, cases, 5u, false));
    EXPECT_EQ(sdl, Frame(kWide, cases, 5u, false));
    EXPECT_NE(sdl, Frame(kSdl, cases, 5u, true));
}

} // namespace
