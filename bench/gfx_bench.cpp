// Texture loading and sprite drawing through the graphics layer against the same work done
// with SDL and SDL2_image directly, on the headless software renderer. Each pair runs its two
// sides interleaved in one loop; "ratio" is the layer's time over SDL's (for the turned rings,
// the own blend eight pixels at a time over one pixel at a time; for the faded pictures, pixman's
// fast path over its general one).
#include "bench/PairedRatio.h"
#include "engine/core/EngineReset.h"
#include "engine/graphics/RenderWindow.h"
#include "engine/graphics/TextureManager.h"
#include "platform/src/GraphicsInternal.h"
#include "tests/support/Drawing.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/Packs.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;

constexpr int kTextureCount = 200;
constexpr int kTextureSize = 256;
constexpr int kSpriteCount = 2000;
constexpr int kSpriteSize = 64;

// A generated picture that compresses like real artwork rather than a flat colour.
gfx::PixelBuffer Picture(int seed, int size) {
    gfx::PixelBuffer image;
    image.Resize(size, size);
    std::uint32_t noise = 0x9E3779B9u * std::uint32_t(seed + 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const std::uint32_t r = std::uint32_t(x + seed * 7) & 0xFF;
            const std::uint32_t g = std::uint32_t(y * 2 + seed) & 0xFF;
            const std::uint32_t b = ((x ^ y) + (noise >> 28)) & 0xFF;
            const std::uint32_t a = 128 + ((x + y) & 0x7F);
            image.At(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return image;
}

// The generated picture of the larger side, cut to the size.
gfx::PixelBuffer PictureCut(int seed, int width, int height) {
    const gfx::PixelBuffer square = Picture(seed, std::max(width, height));
    gfx::PixelBuffer image;
    image.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = square.At(x, y);
    return image;
}

std::u16string Name(int i) {
    const std::string name = "bench\\p" + std::to_string(i) + ".png";
    return std::u16string(name.begin(), name.end());
}

testsupport::PackEntries Pictures(std::vector<std::vector<std::uint8_t>>& pngs) {
    testsupport::PackEntries entries;
    for (int i = 0; i < kTextureCount; ++i) {
        std::vector<std::uint8_t> png;
        gfx::EncodePng(Picture(i, kTextureSize), png);
        entries.emplace_back(u"data\\tex\\" + Name(i), png);
        pngs.push_back(std::move(png));
    }
    return entries;
}

struct LoadFixture {
    testsupport::HeadlessPlatform platform;
    std::vector<std::vector<std::uint8_t>> pngs;
    testsupport::ScopedPack pack{Pictures(pngs)};
    ERenderWindow window;

    LoadFixture() { window.Create(u"bench", 1024, 768, false); }
    // The textures go before the window that made them.
    ~LoadFixture() { ResetEngineState(); }
};

// Textures are loaded in batches, the same batch on both sides, so that the two sides
// alternate often enough to meet the same machine.
constexpr int kLoadBatch = 20;

void LoadTexturesLayerOverSdlImage(benchmark::State& state) {
    LoadFixture fixture;
    ETextureManager& manager = GlobalTextureManager();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    int batch = 0;
    const auto batchStart = [&] { return (batch % (kTextureCount / kLoadBatch)) * kLoadBatch; };
    bench::RunPaired(state,
                     {"layer",
                      [&] {
                          for (int i = batchStart(); i < batchStart() + kLoadBatch; ++i)
                              benchmark::DoNotOptimize(
                                  manager.LoadTexture(Name(i), false, ETextureManager::kModePlain));
                      },
                      [&] { manager.ReleaseAll(); }},
                     {"sdl_image",
                      [&] {
                          for (int i = batchStart(); i < batchStart() + kLoadBatch; ++i) {
                              const auto& png = fixture.pngs[std::size_t(i)];
                              SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
                              SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                              textures.push_back(SDL_CreateTextureFromSurface(renderer, argb));
                              SDL_FreeSurface(argb);
                              SDL_FreeSurface(surface);
                          }
                      },
                      [&] {
                          for (SDL_Texture* t : textures)
                              SDL_DestroyTexture(t);
                          textures.clear();
                          ++batch;
                      }});
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    state.SetItemsProcessed(state.iterations() * kLoadBatch * 2);
}
BENCHMARK(LoadTexturesLayerOverSdlImage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

struct SpritePlacement {
    float x, y, rotation;
    std::uint32_t color;
};

std::vector<SpritePlacement> Placements() {
    std::vector<SpritePlacement> placements;
    for (int i = 0; i < kSpriteCount; ++i)
        placements.push_back({float((i * 37) % 960), float((i * 53) % 704), float(i) * 0.01f,
                              0x80000000u | (std::uint32_t(i * 97) & 0xFFFFFF)});
    return placements;
}

// One frame of kSpriteCount rotated, tinted sprites on each side.
void DrawLayerOverSdl(benchmark::State& state) {
    testsupport::HeadlessPlatform platform;
    // Drawing itself is timed: the layer rasterises every draw, as SDL's side does.
    const testsupport::ScopedHeadlessDrawing immediate(gfx::HeadlessDrawing::Immediate);
    {
        auto window = gfx::Window::Open("bench", 1024, 768, false);
        gfx::Renderer& r = window->GetRenderer();
        auto texture = r.CreateTexture(Picture(1, kSpriteSize));

        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        const gfx::PixelBuffer picture = Picture(1, kSpriteSize);
        SDL_Texture* sdlTexture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSpriteSize, kSpriteSize);
        SDL_UpdateTexture(sdlTexture, nullptr, picture.pixels.data(), kSpriteSize * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        const int indices[6] = {0, 1, 2, 0, 2, 3};

        const auto placements = Placements();
        bench::RunPaired(state,
                         {"layer",
                          [&] {
                              r.Clear();
                              for (const SpritePlacement& p : placements) {
                                  gfx::SpriteDraw sprite;
                                  sprite.texture = texture.get();
                                  sprite.centreX = kSpriteSize / 2.0f;
                                  sprite.centreY = kSpriteSize / 2.0f;
                                  sprite.rotation = p.rotation;
                                  sprite.translateX = p.x;
                                  sprite.translateY = p.y;
                                  sprite.color = p.color;
                                  r.DrawSprite(sprite);
                              }
                              r.Present();
                          },
                          {}},
                         {"sdl",
                          [&] {
                              SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                              SDL_RenderClear(renderer);
                              for (const SpritePlacement& p : placements) {
                                  const float c = std::cos(p.rotation);
                                  const float s = std::sin(p.rotation);
                                  const float half = kSpriteSize / 2.0f;
                                  const SDL_Color color{Uint8(p.color >> 16), Uint8(p.color >> 8), Uint8(p.color),
                                                        Uint8(p.color >> 24)};
                                  SDL_Vertex v[4];
                                  const float corners[4][2] = {
                                      {0, 0}, {kSpriteSize, 0}, {kSpriteSize, kSpriteSize}, {0, kSpriteSize}};
                                  for (int k = 0; k < 4; ++k) {
                                      const float dx = corners[k][0] - half;
                                      const float dy = corners[k][1] - half;
                                      v[k].position = {dx * c - dy * s + half + p.x, dx * s + dy * c + half + p.y};
                                      v[k].color = color;
                                      v[k].tex_coord = {corners[k][0] / kSpriteSize, corners[k][1] / kSpriteSize};
                                  }
                                  SDL_RenderGeometry(renderer, sdlTexture, v, 4, indices, 6);
                              }
                              SDL_RenderPresent(renderer);
                          },
                          {}});
        state.SetItemsProcessed(state.iterations() * kSpriteCount * 2);
        SDL_DestroyTexture(sdlTexture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
}
BENCHMARK(DrawLayerOverSdl)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(5)->ReportAggregatesOnly(true);

// The turned rings' frame, pinned: the ratio read today compares with one read on another version
// only while the pictures timed are the same, so that these are made here alone (not by the generator
// the other benchmarks share and may change, nor by PixelBuffer's resizing, which once emptied them),
// from fixed seeds in integers (no library's rounding), and checked against their digest.
namespace pinned {

// The generated artwork of the seed, width x height, its noise running along the rows.
gfx::PixelBuffer Artwork(int seed, int width, int height) {
    gfx::PixelBuffer image;
    image.Reshape(width, height);
    std::uint32_t noise = 0x9E3779B9u * static_cast<std::uint32_t>(seed + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const std::uint32_t r = static_cast<std::uint32_t>(x + seed * 7) & 0xFFu;
            const std::uint32_t g = static_cast<std::uint32_t>(y * 2 + seed) & 0xFFu;
            const std::uint32_t b = (static_cast<std::uint32_t>(x ^ y) + (noise >> 28)) & 0xFFu;
            const std::uint32_t a = 128u + (static_cast<std::uint32_t>(x + y) & 0x7Fu);
            image.At(x, y) = a << 24 | r << 16 | g << 8 | b;
        }
    return image;
}

// A ring as the temple's last minigame turns them, 520 x 510 as its pictures: the artwork between
// radii 150 and 250 about the middle, opaque out to 170, nothing inside or outside.
constexpr int kRingWidth = 520;
constexpr int kRingHeight = 510;

gfx::PixelBuffer Ring(int seed) {
    gfx::PixelBuffer image = Artwork(seed, kRingWidth, kRingHeight);
    for (int y = 0; y < kRingHeight; ++y)
        for (int x = 0; x < kRingWidth; ++x) {
            const int dx = x - kRingWidth / 2;
            const int dy = y - kRingHeight / 2;
            const int squared = dx * dx + dy * dy;
            if (squared < 150 * 150 || squared > 250 * 250)
                image.At(x, y) = 0u;
            else if (squared < 170 * 170)
                image.At(x, y) |= 0xFF000000u;
        }
    return image;
}

// The background the rings turn over, and the four rings.
std::vector<gfx::PixelBuffer> FramePictures() {
    std::vector<gfx::PixelBuffer> pictures{Artwork(7, 1024, 1024)};
    for (int i = 0; i < 4; ++i)
        pictures.push_back(Ring(i));
    return pictures;
}

// FNV-1a over the pictures' sizes and texels.
std::uint64_t Digest(const std::vector<gfx::PixelBuffer>& pictures) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    const auto add = [&hash](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xFFu;
            hash *= 0x100000001B3u;
        }
    };
    for (const gfx::PixelBuffer& picture : pictures) {
        add(static_cast<std::uint32_t>(picture.width));
        add(static_cast<std::uint32_t>(picture.height));
        for (const std::uint32_t texel : picture.pixels)
            add(texel);
    }
    return hash;
}

// The digest of the pictures the ratios so far were read on.
constexpr std::uint64_t kDigest = 0x8EAACB987C109DCEu;

} // namespace pinned

// One frame of four big rings turned about the screen's middle over a plain picture: the own
// turned blend eight pixels at a time against one at a time, the rest of the frame alike.
void DrawTurnedRingsWideOverNarrow(benchmark::State& state) {
    const std::vector<gfx::PixelBuffer> pictures = pinned::FramePictures();
    if (pinned::Digest(pictures) != pinned::kDigest) {
        state.SkipWithError("the rings' pictures are not the pinned ones: their ratio would not compare");
        return;
    }
    testsupport::HeadlessPlatform platform;
    const testsupport::ScopedHeadlessDrawing immediate(gfx::HeadlessDrawing::Immediate);
    {
        auto window = gfx::Window::Open("bench", 1024, 768, false);
        gfx::Renderer& r = window->GetRenderer();
        auto background = r.CreateTexture(pictures[0]);
        std::vector<std::unique_ptr<gfx::Texture>> rings;
        for (std::size_t i = 1; i < pictures.size(); ++i)
            rings.push_back(r.CreateTexture(pictures[i]));
        float turn = 0.0f;
        const auto frame = [&](bool wide) {
            r.GetImpl()->layWide = wide;
            turn += 0.013f;
            r.Clear();
            gfx::SpriteDraw plain;
            plain.texture = background.get();
            r.DrawSprite(plain);
            for (int i = 0; i < 4; ++i) {
                gfx::SpriteDraw sprite;
                sprite.texture = rings[static_cast<std::size_t>(i)].get();
                sprite.centreX = pinned::kRingWidth / 2.0f;
                sprite.centreY = pinned::kRingHeight / 2.0f;
                sprite.rotation = turn * static_cast<float>(i + 1) * (i % 2 == 0 ? 1.0f : -1.0f);
                sprite.translateX = 512.0f - sprite.centreX;
                sprite.translateY = 384.0f - sprite.centreY;
                r.DrawSprite(sprite);
            }
            r.Present();
        };
        // Timed once the rings' premultiplied copies are whole (made a share a frame), as a level's
        // are after its first frames, from the first turn on.
        std::uint64_t taken = 0;
        do {
            taken = r.GetImpl()->premultipliedTexels;
            frame(true);
        } while (r.GetImpl()->premultipliedTexels != taken);
        turn = 0.0f;
        bench::RunPaired(state, {"wide", [&] { frame(true); }, {}}, {"narrow", [&] { frame(false); }, {}});
    }
}
BENCHMARK(DrawTurnedRingsWideOverNarrow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// An opaque picture magnified four times to fill the screen, and another faded in over it, as a
// level's opening cross-fades its pictures: the faded one given to pixman with its alpha (its
// fast path) against without (its general path), the rest of the frame alike.
gfx::PixelBuffer OpaquePicture(int seed, int width, int height) {
    gfx::PixelBuffer image = PictureCut(seed, width, height);
    for (std::uint32_t& texel : image.pixels)
        texel |= 0xFF000000u;
    return image;
}

void DrawFadedMagnifiedFastOverGeneral(benchmark::State& state) {
    testsupport::HeadlessPlatform platform;
    const testsupport::ScopedHeadlessDrawing immediate(gfx::HeadlessDrawing::Immediate);
    {
        auto window = gfx::Window::Open("bench", 1024, 768, false);
        gfx::Renderer& r = window->GetRenderer();
        auto first = r.CreateTexture(OpaquePicture(3, 256, 192));
        auto second = r.CreateTexture(OpaquePicture(5, 256, 192));
        std::uint32_t fade = 0;
        const auto frame = [&](bool fast) {
            r.GetImpl()->modulateOpaqueFast = fast;
            fade = (fade + 7u) % 255u;
            r.Clear();
            gfx::SpriteDraw sprite;
            sprite.scaleX = 4.0f;
            sprite.scaleY = 4.0f;
            sprite.texture = first.get();
            r.DrawSprite(sprite);
            sprite.texture = second.get();
            sprite.color = (fade + 1u) << 24 | 0x00FFFFFFu;
            r.DrawSprite(sprite);
            r.Present();
        };
        bench::RunPaired(state, {"fast", [&] { frame(true); }, {}}, {"general", [&] { frame(false); }, {}});
    }
}
BENCHMARK(DrawFadedMagnifiedFastOverGeneral)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
