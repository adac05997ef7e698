// Headless textures keep their PNG files and decode them when their pixels are first needed (at
// the draw, or in deferred drawing at the read that rasterises it): the pixels drawn are those of
// a texture decoded at load, and a file an eager load would refuse is refused at load.
#include "platform/Graphics.h"
#include "platform/HeadlessDrawing.h"
#include "platform/src/GraphicsInternal.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers' names are common ones, and the tests build in batches.
namespace {
namespace lazy_decoding {

namespace gfx = platform::gfx;
using Bytes = std::vector<std::uint8_t>;

class ScopedLazyDecoding {
public:
    explicit ScopedLazyDecoding(bool on) : m_old(gfx::GetHeadlessLazyDecoding()) { gfx::SetHeadlessLazyDecoding(on); }
    ~ScopedLazyDecoding() { gfx::SetHeadlessLazyDecoding(m_old); }
    ScopedLazyDecoding(const ScopedLazyDecoding&) = delete;
    ScopedLazyDecoding& operator=(const ScopedLazyDecoding&) = delete;

private:
    bool m_old;
};

gfx::PixelBuffer Picture(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
    gfx::PixelBuffer image;
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = colour(x, y);
    return image;
}

// No two texels alike, alpha varying: a texel out of place or blended otherwise shows.
gfx::PixelBuffer Gradient(int w, int h) {
    return Picture(w, h, [](int x, int y) {
        return (static_cast<std::uint32_t>(40 + (x * 13 + y * 7) % 216) << 24) |
               ((2654435761u * static_cast<std::uint32_t>(x + 1000 * y)) & 0xFFFFFFu);
    });
}

Bytes Png(const gfx::PixelBuffer& image) {
    Bytes bytes;
    EXPECT_TRUE(gfx::EncodePng(image, bytes));
    return bytes;
}

std::uint32_t ReadBe32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void WriteBe32(Bytes& b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint32_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// Where a chunk of the type starts (its length field), or 0.
std::size_t FindChunk(const Bytes& png, const char* type) {
    for (std::size_t at = 8; at + 12 <= png.size(); at += 12 + ReadBe32(png, at))
        if (std::memcmp(png.data() + at + 4, type, 4) == 0)
            return at;
    return 0;
}

// A chunk's checksum made right again after its body was changed.
void Reseal(Bytes& png, std::size_t chunk) {
    const std::uint32_t length = ReadBe32(png, chunk);
    WriteBe32(png, chunk + 8 + length, Checksum(png.data() + chunk + 4, length + 4));
}

// One file changed in one place, its checksums made right again where reseal says so.
Bytes Changed(Bytes png, const char* chunkType, std::size_t offsetInBody, std::uint8_t value, bool reseal) {
    const std::size_t chunk = FindChunk(png, chunkType);
    EXPECT_NE(chunk, 0u) << chunkType;
    png[chunk + 8 + offsetInBody] = value;
    if (reseal)
        Reseal(png, chunk);
    return png;
}

// The compressed data's two-byte header set to a method and window byte, its check bits right.
Bytes WithDeflateHeader(Bytes png, std::uint8_t methodAndWindow) {
    const std::size_t chunk = FindChunk(png, "IDAT");
    png[chunk + 8] = methodAndWindow;
    std::uint8_t flags = png[chunk + 9] & 0xE0u;
    flags = static_cast<std::uint8_t>(flags + (31 - (methodAndWindow * 256u + flags) % 31) % 31);
    png[chunk + 9] = flags;
    Reseal(png, chunk);
    return png;
}

// A whole chunk of the type and body put before the chunk named (or first, before the header).
Bytes WithChunk(const Bytes& png, const char* before, const char* type, const Bytes& body) {
    Bytes chunk(8 + body.size() + 4, 0);
    WriteBe32(chunk, 0, static_cast<std::uint32_t>(body.size()));
    std::memcpy(chunk.data() + 4, type, 4);
    std::copy(body.begin(), body.end(), chunk.begin() + 8);
    Reseal(chunk, 0);
    const std::size_t at = before ? FindChunk(png, before) : 8;
    Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return out;
}

Bytes WithoutChunk(Bytes png, const char* type) {
    const std::size_t at = FindChunk(png, type);
    png.erase(png.begin() + static_cast<std::ptrdiff_t>(at),
              png.begin() + static_cast<std::ptrdiff_t>(at + 12 + ReadBe32(png, at)));
    return png;
}

gfx::PreparedImage Prepare(const Bytes& bytes, bool mayKeepEncoded, std::string* error = nullptr) {
    gfx::PreparedImage image;
    std::string ignored;
    const bool ok = gfx::PrepareImage(bytes, "x.png", mayKeepEncoded, image, error ? error : &ignored);
    EXPECT_EQ(ok, image.width > 0);
    return image;
}

struct Frame {
    gfx::PixelBuffer pixels;
    std::uint64_t uniformFills = 0;
};

// The same picture loaded (decoded at once or kept) and drawn in several ways on one frame.
Frame DrawLoaded(gfx::Window& window, const Bytes& file, bool lazy) {
    ScopedLazyDecoding decoding(lazy);
    gfx::Renderer& renderer = window.GetRenderer();
    const std::uint64_t fillsBefore = renderer.GetImpl()->uniformFills;
    const gfx::PreparedImage prepared = Prepare(file, true);
    EXPECT_EQ(prepared.IsDecoded(), !lazy);
    auto texture = renderer.CreateTexture(prepared);
    Frame frame;
    if (!texture) {
        ADD_FAILURE() << "no texture";
        return frame;
    }
    renderer.Clear();
    gfx::SpriteDraw plain;
    plain.texture = texture.get();
    plain.translateX = 3;
    plain.translateY = 2;
    EXPECT_TRUE(renderer.DrawSprite(plain));
    gfx::SpriteDraw stretched = plain;
    stretched.scaleX = 2.5f;
    stretched.scaleY = 1.5f;
    stretched.translateX = 30;
    stretched.color = 0xC080FF40u;
    EXPECT_TRUE(renderer.DrawSprite(stretched));
    gfx::SpriteDraw turned = plain;
    turned.rotation = 0.7f;
    turned.centreX = 5;
    turned.centreY = 4;
    turned.translateY = 30;
    turned.useSource = true;
    turned.source = {1, 1, texture->Width() - 1, texture->Height()};
    renderer.SetBlendMode(gfx::BlendMode::Additive);
    EXPECT_TRUE(renderer.DrawSprite(turned));
    renderer.SetBlendMode(gfx::BlendMode::Normal);
    EXPECT_TRUE(renderer.ReadPixels(frame.pixels));
    frame.uniformFills = renderer.GetImpl()->uniformFills - fillsBefore;
    return frame;
}

TEST(LazyDecoding, AKeptFileDrawsThePixelsOfAnEagerDecode) {
    testsupport::HeadlessPlatform platform;
    auto window = gfx::Window::Open("lazy", 96, 64, false);
    ASSERT_TRUE(window);
    const struct {
        const char* label;
        gfx::PixelBuffer picture;
        bool uniform;
    } cases[] = {
        {"gradient with alpha", Gradient(11, 9), false},
        // One colour: drawn stretched as a filled rectangle, which the decode must allow.
        {"one colour", Picture(6, 5, [](int, int) { return 0xA0336699u; }), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes file = Png(c.picture);
        const Frame eager = DrawLoaded(*window, file, false);
        const Frame lazy = DrawLoaded(*window, file, true);
        ASSERT_EQ(eager.pixels.width, 96);
        EXPECT_TRUE(eager.pixels.pixels == lazy.pixels.pixels);
        EXPECT_EQ(lazy.uniformFills, eager.uniformFills);
        EXPECT_EQ(eager.uniformFills > 0, c.uniform);
        // The frame shows the picture, not a blank: the comparison means something.
        EXPECT_NE(eager.pixels.At(3, 2), 0xFF000000u);
    }
}

TEST(LazyDecoding, OnlyADrawDecodesAndOnlyOnce) {
    testsupport::HeadlessPlatform platform;
    ScopedLazyDecoding decoding(true);
    auto window = gfx::Window::Open("lazy", 32, 32, false);
    ASSERT_TRUE(window);
    gfx::Renderer& renderer = window->GetRenderer();
    const gfx::PixelBuffer picture = Gradient(7, 5);
    const gfx::HeadlessDecodingCount start = gfx::GetHeadlessDecodingCount();

    auto drawn = renderer.CreateTexture(Prepare(Png(picture), true));
    auto neverDrawn = renderer.CreateTexture(Prepare(Png(picture), true));
    auto replaced = renderer.CreateTexture(Prepare(Png(picture), true));
    ASSERT_TRUE(drawn && neverDrawn && replaced);
    EXPECT_TRUE(neverDrawn->IsValid());
    EXPECT_EQ(drawn->Width(), 7);
    EXPECT_EQ(drawn->Height(), 5);
    EXPECT_EQ(gfx::GetHeadlessDecodingCount().kept - start.kept, 3u);
    EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded, start.decoded);

    gfx::SpriteDraw sprite;
    sprite.texture = drawn.get();
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded - start.decoded, 1u);

    // Replaced whole before any draw: the file is never decoded and the new pixels draw.
    const gfx::PixelBuffer other = Picture(7, 5, [](int x, int y) { return 0xFF000000u | (x * 30 << 8) | y * 40; });
    ASSERT_TRUE(replaced->Update(other));
    renderer.Clear();
    sprite.texture = replaced.get();
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    gfx::PixelBuffer frame;
    ASSERT_TRUE(renderer.ReadPixels(frame));
    EXPECT_EQ(frame.At(6, 4), other.At(6, 4));
    EXPECT_EQ(frame.At(0, 0), other.At(0, 0));
    EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded - start.decoded, 1u);
}

// Whatever an eager load would refuse is refused at load, with the eager reason: only files whose
// structure checks out are kept. Each damaged file is changed in one place.
TEST(LazyDecoding, AFileAnEagerLoadRefusesIsNeverKept) {
    testsupport::HeadlessPlatform platform;
    ScopedLazyDecoding decoding(true);
    const Bytes good = Png(Gradient(9, 7));
    Bytes cut = good;
    cut.resize(cut.size() - 20);
    Bytes noEnd = good;
    noEnd.resize(FindChunk(good, "IEND"));
    const struct {
        const char* label;
        Bytes file;
    } cases[] = {
        {"cut short", cut},
        {"no end chunk", noEnd},
        {"cut inside the last checksum", Bytes(noEnd.begin(), noEnd.end() - 2)},
        {"no image data", WithoutChunk(good, "IDAT")},
        {"a chunk before the header", WithChunk(good, nullptr, "tEXt", {'a', 0})},
        {"a second header", WithChunk(good, "IDAT", "IHDR", Bytes(good.begin() + 16, good.begin() + 29))},
        {"a header one byte long",
         [&] {
             Bytes body(good.begin() + 16, good.begin() + 29);
             body.push_back(0);
             return WithChunk(WithoutChunk(good, "IHDR"), nullptr, "IHDR", body);
         }()},
        {"image data changed, checksum stale", Changed(good, "IDAT", 5, 0x5A, false)},
        {"header changed, checksum stale", Changed(good, "IHDR", 12, 1, false)},
        {"bit depth 3", Changed(good, "IHDR", 8, 3, true)},
        {"colour type 5", Changed(good, "IHDR", 9, 5, true)},
        {"compression method 1", Changed(good, "IHDR", 10, 1, true)},
        {"filter method 1", Changed(good, "IHDR", 11, 1, true)},
        {"interlace method 2", Changed(good, "IHDR", 12, 2, true)},
        {"grey at bit depth 3", Changed(Changed(good, "IHDR", 9, 0, true), "IHDR", 8, 3, true)},
        {"palette colours at bit depth 3",
         WithChunk(Changed(Changed(good, "IHDR", 9, 3, true), "IHDR", 8, 3, true), "IDAT", "PLTE", {1, 2, 3})},
        {"deflate method 7", WithDeflateHeader(good, 0x77)},
        {"deflate window 64 KB", WithDeflateHeader(good, 0x88)},
        {"deflate header check bits", Changed(good, "IDAT", 1, good[FindChunk(good, "IDAT") + 9] ^ 1u, true)},
        {"palette colours without a palette", Changed(good, "IHDR", 9, 3, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        gfx::PixelBuffer eager;
        std::string eagerError;
        const bool eagerOk = gfx::DecodeImage(c.file.data(), c.file.size(), "x.png", eager, &eagerError);
        std::string error;
        const gfx::PreparedImage prepared = Prepare(c.file, true, &error);
        EXPECT_TRUE(prepared.IsDecoded());
        EXPECT_EQ(prepared.width > 0, eagerOk);
        EXPECT_EQ(error, eagerError);
        EXPECT_TRUE(prepared.pixels.pixels == eager.pixels);
    }
    // The untouched file is kept, so each case above fails for its own change.
    EXPECT_FALSE(Prepare(good, true).IsDecoded());
    // Pixels asked for, or the real back end running: decoded at once.
    EXPECT_TRUE(Prepare(good, false).IsDecoded());
    gfx::detail::SetRealBackendRunning(true);
    EXPECT_TRUE(Prepare(good, true).IsDecoded());
    gfx::detail::SetRealBackendRunning(false);
    EXPECT_FALSE(Prepare(good, true).IsDecoded());
}

// Damage no structure check sees (the compressed data itself, its checksums made right) shows
// when the texture's pixels are first needed: one warning line, and the texture draws nothing, as
// a texture an eager load refused would. Drawing at once needs them at the draw; deferred
// drawing at the read.
TEST(LazyDecoding, AFileThatFailsItsLateDecodeDrawsNothingWithOneWarning) {
    testsupport::HeadlessPlatform platform;
    ScopedLazyDecoding decoding(true);
    const Bytes good = Png(Gradient(40, 30));
    const std::size_t data = FindChunk(good, "IDAT");
    Bytes broken = good;
    for (std::size_t i = 2; i < ReadBe32(good, data) - 4; ++i)
        broken[data + 8 + i] = 0xFF;
    Reseal(broken, data);
    gfx::PixelBuffer eager;
    ASSERT_FALSE(gfx::DecodeImage(broken.data(), broken.size(), "x.png", eager));
    const std::string warning = "warning: cannot load texture x.png: cannot decode image: ";

    for (const gfx::HeadlessDrawing drawing : {gfx::HeadlessDrawing::Checked, gfx::HeadlessDrawing::Deferred}) {
        const bool atTheDraw = drawing == gfx::HeadlessDrawing::Checked;
        SCOPED_TRACE(atTheDraw ? "checked" : "deferred");
        auto window = gfx::Window::Open("lazy", 48, 40, false);
        ASSERT_TRUE(window);
        gfx::Renderer& renderer = window->GetRenderer();
        gfx::SetHeadlessDrawing(renderer, drawing);
        const gfx::PreparedImage prepared = Prepare(broken, true);
        ASSERT_FALSE(prepared.IsDecoded());
        auto texture = renderer.CreateTexture(prepared);
        ASSERT_TRUE(texture);
        renderer.Clear();
        gfx::SpriteDraw sprite;
        sprite.texture = texture.get();
        // The decoder library may add a line of its own, as it does for an eager load.
        testing::internal::CaptureStderr();
        EXPECT_EQ(renderer.DrawSprite(sprite), !atTheDraw);
        gfx::PixelBuffer frame;
        if (!atTheDraw) {
            ASSERT_TRUE(renderer.ReadPixels(frame));
        }
        const std::string first = testing::internal::GetCapturedStderr();
        EXPECT_NE(first.find(warning), std::string::npos) << first;
        EXPECT_EQ(first.find(warning), first.rfind(warning)) << first;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(renderer.DrawSprite(sprite));
        ASSERT_TRUE(renderer.ReadPixels(frame));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(texture->IsValid());
        for (const std::uint32_t pixel : frame.pixels)
            ASSERT_EQ(pixel, 0xFF000000u);
    }
}

// A window whose renderer draws deferred, with lazy decoding on.
class DeferredLazyDecoding : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window);
        gfx::SetHeadlessDrawing(m_window->GetRenderer(), gfx::HeadlessDrawing::Deferred);
    }

    testsupport::HeadlessPlatform m_platform;
    ScopedLazyDecoding m_decoding{true};
    std::unique_ptr<gfx::Window> m_window = gfx::Window::Open("lazy", 32, 32, false);
};

// Deferred drawing decodes a kept file only for a read: frames never read cost no decode.
TEST_F(DeferredLazyDecoding, DecodesAtTheReadOnly) {
    gfx::Renderer& renderer = m_window->GetRenderer();
    const gfx::PixelBuffer picture = Picture(7, 5, [](int x, int y) { return 0xFF000000u | (x * 30 << 16) | y * 40; });
    auto read = renderer.CreateTexture(Prepare(Png(picture), true));
    auto clearedAway = renderer.CreateTexture(Prepare(Png(picture), true));
    auto goneThenCleared = renderer.CreateTexture(Prepare(Png(picture), true));
    ASSERT_TRUE(read && clearedAway && goneThenCleared);
    const gfx::HeadlessDecodingCount start = gfx::GetHeadlessDecodingCount();

    gfx::SpriteDraw sprite;
    sprite.texture = clearedAway.get();
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    sprite.texture = goneThenCleared.get();
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    goneThenCleared.reset();
    renderer.Clear();
    sprite.texture = read.get();
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    sprite.translateX = 10;
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded, start.decoded);

    gfx::PixelBuffer frame;
    ASSERT_TRUE(renderer.ReadPixels(frame));
    EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded - start.decoded, 1u);
    EXPECT_EQ(frame.At(6, 4), picture.At(6, 4));
    EXPECT_EQ(frame.At(16, 4), picture.At(6, 4));
    renderer.Clear();
    EXPECT_TRUE(renderer.DrawSprite(sprite));
    ASSERT_TRUE(renderer.ReadPixels(frame));
    EXPECT_EQ(frame.At(16, 4), picture.At(6, 4));
    EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded - start.decoded, 1u);
}

// A kept draw shows the pixels its texture had when drawn, also when the texture still held only
// its file and changes or goes before the read.
TEST_F(DeferredLazyDecoding, AKeptDrawShowsItsFileWhenTheTextureChangesOrGoesBeforeTheRead) {
    gfx::Renderer& renderer = m_window->GetRenderer();
    const gfx::PixelBuffer file = Gradient(7, 5);
    const gfx::PixelBuffer other = Picture(7, 5, [](int x, int y) { return 0xFF000000u | (x * 30 << 8) | y * 40; });
    const std::function<void(std::unique_ptr<gfx::Texture>&)> changes[] = {
        [&](std::unique_ptr<gfx::Texture>& texture) { EXPECT_TRUE(texture->Update(other)); },
        [&](std::unique_ptr<gfx::Texture>& texture) {
            std::uint32_t* pixels = nullptr;
            int pitch = 0;
            ASSERT_TRUE(texture->Lock(pixels, pitch));
            for (int y = 0; y < 5; ++y)
                std::memcpy(reinterpret_cast<std::uint8_t*>(pixels) + y * pitch, other.pixels.data() + y * 7, 7 * 4);
            EXPECT_TRUE(texture->Unlock());
        },
        [](std::unique_ptr<gfx::Texture>& texture) { texture.reset(); },
    };
    // The file drawn at the left, the texture's new pixels (when it lives on) at the right.
    const auto expected = [&](bool withOther) {
        auto decoded = renderer.CreateTexture(file);
        auto changed = renderer.CreateTexture(other);
        renderer.Clear();
        gfx::SpriteDraw sprite;
        sprite.texture = decoded.get();
        EXPECT_TRUE(renderer.DrawSprite(sprite));
        sprite.texture = changed.get();
        sprite.translateX = 16;
        if (withOther) {
            EXPECT_TRUE(renderer.DrawSprite(sprite));
        }
        gfx::PixelBuffer frame;
        EXPECT_TRUE(renderer.ReadPixels(frame));
        return frame;
    };
    const char* labels[] = {"updated", "locked and rewritten", "destroyed"};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(labels[i]);
        auto texture = renderer.CreateTexture(Prepare(Png(file), true));
        ASSERT_TRUE(texture);
        renderer.Clear();
        gfx::SpriteDraw sprite;
        sprite.texture = texture.get();
        EXPECT_TRUE(renderer.DrawSprite(sprite));
        const gfx::HeadlessDecodingCount start = gfx::GetHeadlessDecodingCount();
        changes[i](texture);
        if (texture) {
            sprite.translateX = 16;
            EXPECT_TRUE(renderer.DrawSprite(sprite));
        }
        // The draw takes the file along; only the read decodes it.
        EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded, start.decoded);
        gfx::PixelBuffer frame;
        ASSERT_TRUE(renderer.ReadPixels(frame));
        EXPECT_EQ(gfx::GetHeadlessDecodingCount().decoded - start.decoded, 1u);
        const gfx::PixelBuffer want = expected(texture != nullptr);
        EXPECT_TRUE(frame.pixels == want.pixels);
        // The file shows, not a blank: the comparison means something.
        EXPECT_NE(frame.At(3, 2), 0xFF000000u);
    }
}

// A draw beyond the kept limit rasterises the kept draws first, which may decode its own texture's
// file: the draw must not wait on that file any more, or the texture going before the read leaves
// it reading a texture that is gone.
TEST_F(DeferredLazyDecoding, ADrawThatOverflowsTheKeptDrawsOutlivesItsTexture) {
    gfx::Renderer& renderer = m_window->GetRenderer();
    const gfx::PixelBuffer file = Gradient(7, 5);
    auto filler = renderer.CreateTexture(Picture(1, 1, [](int, int) { return 0xFF40C080u; }));
    ASSERT_TRUE(filler);
    // The file drawn at the left and again at the right, around many draws of the filler.
    const auto drawAround = [&](gfx::Texture& texture, bool checkOverflow) {
        renderer.Clear();
        gfx::SpriteDraw sprite;
        sprite.texture = &texture;
        EXPECT_TRUE(renderer.DrawSprite(sprite));
        gfx::SpriteDraw fill;
        fill.texture = filler.get();
        fill.translateX = 20;
        fill.translateY = 20;
        const std::size_t limit = gfx::Renderer::Impl::kMaxKeptDraws;
        for (std::size_t i = 1; i < limit; ++i)
            renderer.DrawSprite(fill);
        sprite.translateX = 16;
        EXPECT_TRUE(renderer.DrawSprite(sprite));
        if (checkOverflow) {
            EXPECT_EQ(renderer.GetImpl()->deferred.size(), 1u);
        }
    };
    auto decoded = renderer.CreateTexture(file);
    ASSERT_TRUE(decoded);
    drawAround(*decoded, false);
    gfx::PixelBuffer want;
    ASSERT_TRUE(renderer.ReadPixels(want));

    auto kept = renderer.CreateTexture(Prepare(Png(file), true));
    ASSERT_TRUE(kept);
    drawAround(*kept, true);
    kept.reset();
    gfx::PixelBuffer frame;
    ASSERT_TRUE(renderer.ReadPixels(frame));
    EXPECT_TRUE(frame.pixels == want.pixels);
    EXPECT_NE(frame.At(19, 2), 0xFF000000u);
    EXPECT_EQ(frame.At(20, 20), 0xFF40C080u);
}

} // namespace lazy_decoding
} // namespace
