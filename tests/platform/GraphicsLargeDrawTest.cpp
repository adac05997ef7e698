// Large turned sprites: big pictures at full size, small rectangles deep inside big textures,
// strong magnification and slivers reaching far off the screen, each of which strains the
// renderer's fixed-point arithmetic in its own way. Each case draws in a child process so that a
// crash fails its own case only.
#include "platform/Graphics.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kBlack = 0xFF000000u;

// Every texel's colour names its own coordinates (modulo 4096, counted from one so that no texel
// of the cases is black), so that a frame tells which texels landed on each pixel.
std::uint32_t TexelColour(int x, int y) {
    x = (x + 1) & 0xFFF;
    y = (y + 1) & 0xFFF;
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 |
           static_cast<std::uint32_t>((x >> 8) | (y >> 8) << 4) << 8 | static_cast<std::uint32_t>(y & 0xFF);
}

struct BigDraw {
    const char* name;
    int textureWidth;
    int textureHeight;
    gfx::Rect source;
    float scaleX;
    float scaleY;
    float rotation;
    std::uint32_t color; // not opaque white: a plain white texture, checked for an even coverage
    float shiftX = 0.0f; // from mid-screen
    float shiftY = 0.0f;
};

// The sprite turns about the middle of its scaled source rectangle, which lands mid-screen give
// or take the shift.
gfx::SpriteDraw Place(const BigDraw& d, const gfx::Texture* texture) {
    gfx::SpriteDraw sprite;
    sprite.texture = texture;
    sprite.useSource = true;
    sprite.source = d.source;
    sprite.scaleX = d.scaleX;
    sprite.scaleY = d.scaleY;
    sprite.centreX = static_cast<float>(d.source.right - d.source.left) * d.scaleX / 2.0f;
    sprite.centreY = static_cast<float>(d.source.bottom - d.source.top) * d.scaleY / 2.0f;
    sprite.rotation = d.rotation;
    sprite.translateX = 512.0f + d.shiftX - sprite.centreX;
    sprite.translateY = 384.0f + d.shiftY - sprite.centreY;
    sprite.color = d.color;
    return sprite;
}

// Counts the pixels that disagree with the exact transform. Pixels over two pixels inside the
// sprite's edge must lie, channel by channel, within the texels around the point the transform
// samples there (the filter blends the nearest four; one more all round allows for rounding), or,
// translucent, all be the same single blend; pixels over two pixels outside must stay black.
long CountWrongPixels(const gfx::PixelBuffer& frame, const BigDraw& d) {
    const gfx::Rect inside{std::max(d.source.left, 0), std::max(d.source.top, 0),
                           std::min(d.source.right, d.textureWidth), std::min(d.source.bottom, d.textureHeight)};
    const double sx = d.scaleX;
    const double sy = d.scaleY;
    const double cx = (d.source.right - d.source.left) * sx / 2.0;
    const double cy = (d.source.bottom - d.source.top) * sy / 2.0;
    const double c = std::cos(static_cast<double>(d.rotation));
    const double s = std::sin(static_cast<double>(d.rotation));
    const double marginX = 2.0 / std::fabs(sx);
    const double marginY = 2.0 / std::fabs(sy);
    const bool translucent = d.color != 0xFFFFFFFFu;
    const std::uint32_t even = translucent ? frame.At(512, 384) : 0;
    if (translucent && (even == kBlack || even == 0xFFFFFFFFu))
        return -1;
    long wrong = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const double qx = x + 0.5 - 512.0 - d.shiftX;
            const double qy = y + 0.5 - 384.0 - d.shiftY;
            const double tx = d.source.left + (qx * c + qy * s + cx) / sx;
            const double ty = d.source.top + (-qx * s + qy * c + cy) / sy;
            const std::uint32_t pixel = frame.At(x, y);
            if (tx < inside.left - marginX || tx > inside.right + marginX || ty < inside.top - marginY ||
                ty > inside.bottom + marginY) {
                wrong += pixel != kBlack;
                continue;
            }
            if (tx < inside.left + marginX || tx > inside.right - marginX || ty < inside.top + marginY ||
                ty > inside.bottom - marginY)
                continue;
            if (translucent) {
                wrong += pixel != even;
                continue;
            }
            const int nearX = static_cast<int>(std::floor(tx - 0.5));
            const int nearY = static_cast<int>(std::floor(ty - 0.5));
            std::uint32_t low[3] = {255, 255, 255};
            std::uint32_t high[3] = {0, 0, 0};
            for (int v = std::max(nearY - 1, inside.top); v <= std::min(nearY + 2, inside.bottom - 1); ++v)
                for (int u = std::max(nearX - 1, inside.left); u <= std::min(nearX + 2, inside.right - 1); ++u)
                    for (int channel = 0; channel < 3; ++channel) {
                        const std::uint32_t value = (TexelColour(u, v) >> (8 * channel)) & 0xFFu;
                        low[channel] = std::min(low[channel], value);
                        high[channel] = std::max(high[channel], value);
                    }
            bool within = (pixel >> 24) == 0xFFu;
            for (int channel = 0; channel < 3; ++channel) {
                const std::uint32_t value = (pixel >> (8 * channel)) & 0xFFu;
                within = within && value >= low[channel] && value <= high[channel];
            }
            wrong += !within;
        }
    return wrong;
}

void PrintTo(const BigDraw& d, std::ostream* out) {
    *out << d.name;
}

class LargeRotatedDraw : public ::testing::TestWithParam<BigDraw> {};

TEST_P(LargeRotatedDraw, DrawsEveryTexelWhereItBelongs) {
    const BigDraw& d = GetParam();
    const int status = testsupport::RunInChild([&] {
        testsupport::HeadlessPlatform platform;
        auto window = gfx::Window::Open("large", 1024, 768, false);
        if (!platform.Started() || !window)
            _exit(3);
        gfx::Renderer& r = window->GetRenderer();
        gfx::PixelBuffer pixels;
        pixels.Resize(d.textureWidth, d.textureHeight, 0xFFFFFFFFu);
        if (d.color == 0xFFFFFFFFu)
            for (int y = 0; y < d.textureHeight; ++y)
                for (int x = 0; x < d.textureWidth; ++x)
                    pixels.At(x, y) = TexelColour(x, y);
        auto texture = r.CreateTexture(pixels);
        if (!texture)
            _exit(3);
        r.Clear();
        const bool drawn = r.DrawSprite(Place(d, texture.get()));
        gfx::PixelBuffer frame;
        if (!r.ReadPixels(frame))
            _exit(3);
        const long wrong = CountWrongPixels(frame, d);
        if (wrong != 0)
            std::fprintf(stderr, "%s: %ld wrong pixels\n", d.name, wrong);
        _exit(!drawn ? 4 : wrong != 0 ? 5 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the draw ended the process by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no window or texture, 4: the draw failed, 5: pixels out of place";
}

// Whole pictures turned at full size, sources deep inside big textures (far from the texture's
// origin), magnified texels, and slivers whose corners lie far apart: across the screen, and
// passing it by.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargeRotatedDraw,
    ::testing::Values(
        BigDraw{"PictureAtFullSize", 1000, 700, {0, 0, 1000, 700}, 1.0f, 1.0f, 0.1f, 0xFFFFFFFFu},
        BigDraw{"TallPictureTurnedFar", 700, 1000, {0, 0, 700, 1000}, 1.0f, 1.0f, 2.2f, 0xFFFFFFFFu},
        BigDraw{"SquareJustBelowTheLimit", 813, 813, {0, 0, 813, 813}, 1.0f, 1.0f, 0.1f, 0xFFFFFFFFu},
        BigDraw{"SquareJustPastTheLimit", 814, 814, {0, 0, 814, 814}, 1.0f, 1.0f, 0.1f, 0xFFFFFFFFu},
        BigDraw{"NarrowStrip", 9, 8192, {0, 0, 9, 8192}, 1.0f, 1.0f, 0.1f, 0xFFFFFFFFu},
        BigDraw{"PartlyOutsideItsTexture", 1000, 700, {-150, -100, 950, 750}, 1.0f, 1.0f, 0.25f, 0xFFFFFFFFu},
        BigDraw{"Mirrored", 1000, 700, {0, 0, 1000, 700}, -1.0f, 1.0f, 2.5f, 0xFFFFFFFFu},
        BigDraw{"Magnified", 64, 64, {0, 0, 64, 64}, 50.0f, 50.0f, 0.1f, 0xFFFFFFFFu},
        BigDraw{"Translucent", 1000, 700, {0, 0, 1000, 700}, 1.0f, 1.0f, 0.3f, 0x80FFFFFFu},
        BigDraw{"DeepSmallRectangle", 2048, 2048, {1400, 1400, 2048, 2048}, 1.0f, 1.0f, -0.3f, 0xFFFFFFFFu},
        BigDraw{"DeepMirrored", 2048, 2048, {1000, 1200, 2000, 1900}, -1.0f, 1.0f, 2.5f, 0xFFFFFFFFu},
        BigDraw{"DeepShrunk", 2048, 2048, {1024, 1024, 2048, 2048}, 0.8f, 0.8f, 0.7f, 0xFFFFFFFFu},
        BigDraw{"DeepDoubled", 2048, 2048, {1200, 1200, 1800, 1600}, 2.0f, 2.0f, 0.4f, 0xFFFFFFFFu},
        BigDraw{"DeepMagnified", 2048, 2048, {1500, 1500, 1564, 1564}, 50.0f, 50.0f, 0.1f, 0xFFFFFFFFu},
        BigDraw{"DeepTranslucent", 2048, 1024, {1040, 300, 2040, 1000}, 1.0f, 1.0f, 0.3f, 0x80FFFFFFu},
        BigDraw{"StretchedSliver", 2, 2, {0, 0, 2, 2}, 100.0f, 40000.0f, 1.2f, 0xFFFFFFFFu},
        BigDraw{"LongSliverPassingBy", 2, 2, {0, 0, 2, 2}, 100.0f, 100000.0f, 0.785f, 0xFFFFFFFFu, 3600.0f, 3600.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Draws at the edge of what the numbers hold, and degenerate ones: they must not crash, hang or
// show anything but the texture's one colour.
class OutOfReachDraw : public ::testing::TestWithParam<BigDraw> {};

TEST_P(OutOfReachDraw, DrawsNothingWrong) {
    const BigDraw& d = GetParam();
    constexpr std::uint32_t kColour = 0xFF20A040u;
    const int status = testsupport::RunInChild([&] {
        alarm(60);
        testsupport::HeadlessPlatform platform;
        auto window = gfx::Window::Open("large", 1024, 768, false);
        if (!platform.Started() || !window)
            _exit(3);
        gfx::Renderer& r = window->GetRenderer();
        gfx::PixelBuffer pixels;
        pixels.Resize(d.textureWidth, d.textureHeight, kColour);
        auto texture = r.CreateTexture(pixels);
        if (!texture)
            _exit(3);
        r.Clear();
        r.DrawSprite(Place(d, texture.get()));
        gfx::PixelBuffer frame;
        if (!r.ReadPixels(frame))
            _exit(3);
        const auto stray = std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                         [&](std::uint32_t pixel) { return pixel != kBlack && pixel != kColour; });
        if (stray != 0)
            std::fprintf(stderr, "%s: %ld stray pixels\n", d.name, static_cast<long>(stray));
        _exit(stray != 0 ? 5 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the draw ended the process by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no window or texture, 5: stray pixels";
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A single texel of the sliver spans millions of pixels, the deep texel is magnified hundreds of
// times; the rest have no numbers to draw with.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfReachDraw,
    ::testing::Values(BigDraw{"SliverBeyondReach", 2, 2, {0, 0, 2, 2}, 100.0f, 2.0e7f, 0.785f, 0xFFFFFFFFu},
                      BigDraw{"DeepTexelMagnified", 8192, 4, {8000, 0, 8192, 4}, 400.0f, 400.0f, 0.3f, 0xFFFFFFFFu},
                      BigDraw{"InfiniteScale", 1000, 700, {0, 0, 1000, 700}, kInfinity, 1.0f, 0.3f, 0xFFFFFFFFu},
                      BigDraw{"NoNumberTurn", 1000, 700, {0, 0, 1000, 700}, 1.0f, 1.0f, kNaN, 0xFFFFFFFFu},
                      BigDraw{"FarAwayAndBack", 1000, 700, {0, 0, 1000, 700}, 2.0e9f, 2.0e9f, 0.3f, 0xFFFFFFFFu},
                      BigDraw{"ScaledToNothing", 1000, 700, {0, 0, 1000, 700}, 0.0f, 3000.0f, 0.3f, 0xFFFFFFFFu}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
