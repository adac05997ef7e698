// Textures made, drawn and let go over and over, until new textures come back at the addresses of
// gone ones: deferred draws, resampled ones above all, still give the pixels drawing at once gives,
// whatever was known of the gone textures' pixels.
#include "platform/Graphics.h"
#include "platform/HeadlessDrawing.h"
#include "platform/src/GraphicsInternal.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

// Its own namespace: its helpers' names are common ones, and the tests build in batches.
namespace {
namespace texture_reuse {

namespace gfx = platform::gfx;

// Translucent, no two texels alike, a transparent band across it: resampling it needs the
// premultiplied copy and the blocks that hold anything.
gfx::PixelBuffer Picture(int w, int h, std::uint32_t seed) {
    gfx::PixelBuffer image;
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t alpha = y % 16 < 4 ? 0u : 60u + static_cast<std::uint32_t>(x * 7 + y * 3) % 190u;
            image.At(x, y) = alpha << 24 | ((seed * 2654435761u + static_cast<std::uint32_t>(x * 131 + y)) & 0xFFFFFFu);
        }
    return image;
}

gfx::PreparedImage KeptFile(const gfx::PixelBuffer& picture) {
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(gfx::EncodePng(picture, png));
    gfx::PreparedImage image;
    EXPECT_TRUE(gfx::PrepareImage(png, "kept.png", true, image));
    EXPECT_FALSE(image.IsDecoded());
    return image;
}

gfx::SpriteDraw Scaled(const gfx::Texture& texture, float scale, float x, float y) {
    gfx::SpriteDraw sprite;
    sprite.texture = &texture;
    sprite.scaleX = scale;
    sprite.scaleY = scale;
    sprite.translateX = x;
    sprite.translateY = y;
    return sprite;
}

// What a cache keyed by address would find the texture under.
const void* SdlAddressOf(const gfx::Texture& texture) {
    return texture.GetImpl()->texture->sdl;
}

class ScopedLazyDecoding {
public:
    ScopedLazyDecoding() : m_old(gfx::GetHeadlessLazyDecoding()) { gfx::SetHeadlessLazyDecoding(true); }
    ~ScopedLazyDecoding() { gfx::SetHeadlessLazyDecoding(m_old); }
    ScopedLazyDecoding(const ScopedLazyDecoding&) = delete;
    ScopedLazyDecoding& operator=(const ScopedLazyDecoding&) = delete;

private:
    bool m_old;
};

// One round of textures coming and going, each of its reads kept. A video refilled after each of
// its draws: its old pixels wait for the kept draws, then are spares, the oldest of them let go.
// Small kept files drawn enlarged and let go before the read: deferred drawing decodes each into a
// texture of its own at the read, and lets that go. Then larger kept files, decoded for their draws
// (a decode's texture takes its pixels without being refilled), drawn shrunk.
class Round {
public:
    explicit Round(gfx::Renderer& renderer)
        : m_renderer(renderer), m_video(renderer.CreateTexture(24, 24, gfx::TextureAccess::Streaming)) {
        EXPECT_TRUE(m_video);
        for (int i = 0; i < kFiles; ++i) {
            m_videoFrames.push_back(Picture(24, 24, static_cast<std::uint32_t>(i)));
            m_smallFiles.push_back(KeptFile(Picture(20 + i, 18, static_cast<std::uint32_t>(10 + i))));
            const int side = 128 + 32 * i;
            m_largeFiles.push_back(KeptFile(Picture(side, side, static_cast<std::uint32_t>(20 + i))));
        }
    }

    std::vector<gfx::PixelBuffer> Play() {
        std::vector<gfx::PixelBuffer> reads;
        m_renderer.Clear();
        for (int i = 0; i < kFiles; ++i) {
            EXPECT_TRUE(m_video->Update(m_videoFrames[static_cast<std::size_t>(i)]));
            EXPECT_TRUE(m_renderer.DrawSprite(Scaled(*m_video, 1.5f, 6.0f * i, 3.0f * i)));
        }
        Read(reads);

        m_renderer.Clear();
        for (int i = 0; i < kFiles; ++i) {
            auto small = m_renderer.CreateTexture(m_smallFiles[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(small && m_renderer.DrawSprite(Scaled(*small, 2.0f, 16.0f * (i % 4), 40.0f * (i / 4))));
        }
        Read(reads);

        m_renderer.Clear();
        std::vector<std::unique_ptr<gfx::Texture>> large;
        for (int i = 0; i < kFiles; ++i) {
            large.push_back(m_renderer.CreateTexture(m_largeFiles[static_cast<std::size_t>(i)]));
            const float scale = 16.0f / static_cast<float>(large.back()->Width());
            EXPECT_TRUE(m_renderer.DrawSprite(Scaled(*large.back(), scale, 16.0f * (i % 4), 16.0f * (i / 4))));
        }
        Read(reads);
        m_largeAddresses.clear();
        for (const std::unique_ptr<gfx::Texture>& texture : large)
            m_largeAddresses.push_back(SdlAddressOf(*texture));
        return reads;
    }

    // Where the last round's larger pictures lay.
    const std::vector<const void*>& LargeAddresses() const { return m_largeAddresses; }

private:
    static constexpr int kFiles = 6;

    void Read(std::vector<gfx::PixelBuffer>& reads) {
        reads.emplace_back();
        EXPECT_TRUE(m_renderer.ReadPixels(reads.back()));
    }

    gfx::Renderer& m_renderer;
    std::unique_ptr<gfx::Texture> m_video;
    std::vector<gfx::PixelBuffer> m_videoFrames;
    std::vector<gfx::PreparedImage> m_smallFiles;
    std::vector<gfx::PreparedImage> m_largeFiles;
    std::vector<const void*> m_largeAddresses;
};

TEST(TextureReuse, DeferredDrawsGiveThePixelsOfDrawingAtOnceWhenTexturesComeBackAtOldAddresses) {
    testsupport::HeadlessPlatform platform;
    const ScopedLazyDecoding lazy;

    std::vector<gfx::PixelBuffer> expected;
    {
        auto window = gfx::Window::Open("at once", 64, 64, false);
        ASSERT_TRUE(window);
        gfx::SetHeadlessDrawing(window->GetRenderer(), gfx::HeadlessDrawing::Immediate);
        expected = Round(window->GetRenderer()).Play();
    }
    for (const gfx::PixelBuffer& frame : expected)
        ASSERT_TRUE(
            std::any_of(frame.pixels.begin(), frame.pixels.end(), [](std::uint32_t p) { return p != 0xFF000000u; }));

    auto window = gfx::Window::Open("deferred", 64, 64, false);
    ASSERT_TRUE(window);
    gfx::SetHeadlessDrawing(window->GetRenderer(), gfx::HeadlessDrawing::Deferred);
    Round round(window->GetRenderer());
    // Memory comes back at once with the system's allocator, only after a long quarantine with the
    // address sanitizer's: as many rounds as that takes, then some more.
    constexpr int kMaxRounds = 2000;
    constexpr int kReusesWanted = 24;
    std::set<const void*> addresses;
    int reuses = 0;
    int rounds = 0;
    for (; rounds < kMaxRounds && reuses < kReusesWanted; ++rounds) {
        const std::vector<gfx::PixelBuffer> reads = round.Play();
        ASSERT_EQ(reads.size(), expected.size());
        for (std::size_t read = 0; read < reads.size(); ++read)
            ASSERT_EQ(reads[read].pixels, expected[read].pixels) << "round " << rounds << ", read " << read;
        for (const void* address : round.LargeAddresses())
            reuses += addresses.insert(address).second ? 0 : 1;
    }
    EXPECT_GE(reuses, kReusesWanted) << "no texture came back at an old address";
}

// What is worked out from a texture's pixels while it is locked comes from pixels half written:
// once unlocked, a draw gives the pixels written, whether the draw made under the lock was
// rasterised at once or at the read.
TEST(TextureReuse, AStreamingTextureDrawnWhileLockedDrawsItsWrittenPixelsOnceUnlocked) {
    testsupport::HeadlessPlatform platform;
    const gfx::PixelBuffer before = Picture(24, 24, 1);
    const gfx::PixelBuffer written = Picture(24, 24, 2);

    gfx::PixelBuffer expected;
    {
        auto window = gfx::Window::Open("at once", 64, 64, false);
        ASSERT_TRUE(window);
        gfx::Renderer& renderer = window->GetRenderer();
        gfx::SetHeadlessDrawing(renderer, gfx::HeadlessDrawing::Immediate);
        auto texture = renderer.CreateTexture(24, 24, gfx::TextureAccess::Streaming);
        ASSERT_TRUE(texture && texture->Update(written));
        renderer.Clear();
        ASSERT_TRUE(renderer.DrawSprite(Scaled(*texture, 1.5f, 5.0f, 7.0f)));
        ASSERT_TRUE(renderer.ReadPixels(expected));
    }

    for (const gfx::HeadlessDrawing drawing : {gfx::HeadlessDrawing::Immediate, gfx::HeadlessDrawing::Deferred}) {
        SCOPED_TRACE(drawing == gfx::HeadlessDrawing::Immediate ? "immediate" : "deferred");
        auto window = gfx::Window::Open("locked", 64, 64, false);
        ASSERT_TRUE(window);
        gfx::Renderer& renderer = window->GetRenderer();
        gfx::SetHeadlessDrawing(renderer, drawing);
        auto texture = renderer.CreateTexture(24, 24, gfx::TextureAccess::Streaming);
        ASSERT_TRUE(texture && texture->Update(before));

        std::uint32_t* pixels = nullptr;
        int pitchBytes = 0;
        ASSERT_TRUE(texture->Lock(pixels, pitchBytes));
        const auto writeRows = [&](int from, int to) {
            for (int y = from; y < to; ++y)
                std::copy_n(written.pixels.data() + y * written.width, written.width,
                            reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + y * pitchBytes));
        };
        writeRows(0, 12);
        gfx::PixelBuffer underTheLock;
        renderer.Clear();
        ASSERT_TRUE(renderer.DrawSprite(Scaled(*texture, 1.5f, 5.0f, 7.0f)));
        ASSERT_TRUE(renderer.ReadPixels(underTheLock));
        writeRows(12, 24);
        ASSERT_TRUE(texture->Unlock());

        gfx::PixelBuffer unlocked;
        renderer.Clear();
        ASSERT_TRUE(renderer.DrawSprite(Scaled(*texture, 1.5f, 5.0f, 7.0f)));
        ASSERT_TRUE(renderer.ReadPixels(unlocked));
        ASSERT_EQ(unlocked.pixels.size(), expected.pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i)
            differing += unlocked.pixels[i] != expected.pixels[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "pixels unlike those of the written picture";
    }
}

} // namespace texture_reuse
} // namespace
