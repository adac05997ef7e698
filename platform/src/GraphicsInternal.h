#pragma once

#include "TextureStore.h"
#include "platform/Graphics.h"
#include "platform/HeadlessDrawing.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Shared state of the graphics layer; the back ends only differ in how the window and the
// back buffer are made.
namespace platform::gfx {

class SpriteResampler;

// One sprite draw as the rasteriser takes it: checked, with the texture's state of the moment.
struct SpriteRaster {
    SpriteDraw sprite; // its texture pointer is not used: the fields below stand for it
    StoredTexture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    std::optional<std::uint32_t> uniform;
    BlendMode blend = BlendMode::Normal;
    Rect source;  // as asked
    Rect clipped; // the part that lies on the texture
    // Deferred drawing: the texture whose kept file gives the pixels, still to be decoded
    // (texture, uniform and opaque are set from it then).
    Texture::Impl* undecoded = nullptr;
    bool opaque = false;
};

struct Renderer::Impl {
    // Owns the renderer from here on, and destroys it last, after every texture made on it.
    explicit Impl(SDL_Renderer* sdlRenderer);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Turns the kept draws into pixels (headless, deferred). Rasterises at once otherwise.
    void RasteriseDeferred();
    // Forgets the kept draws (a clear covers them) and the textures only they still used.
    void DropDeferred();
    // Checked drawing: the kept draws replayed apart must give the pixels drawn at once.
    void CheckDeferred(const PixelBuffer& drawn);
    // A renderer of a real window takes width and height from the window system, which may
    // have given another size than the one asked for, and may change it later.
    void RefreshOutputSize();

    SDL_Renderer* renderer = nullptr;
    // Every SDL texture of the renderer, the checked drawing's and the resampler's among them.
    TextureStore store;
    // Headless: the back buffer, the surface the software renderer draws on, whose pixels the
    // resampler blends in place. A new size takes a new surface and renderer, the textures moved
    // over.
    SDL_Surface* backBuffer = nullptr;
    int width = 0;
    int height = 0;
    bool software = false;
    BlendMode blend = BlendMode::Normal;
    std::set<Texture::Impl*> textures;
    // Software renderers: scaled, mirrored and turned sprites (made on first use).
    std::unique_ptr<SpriteResampler> resampler;
    // Such sprites of a one-coloured picture drawn from its colour, without reading its texels.
    bool fillUniform = true;
    std::uint64_t uniformFills = 0; // draws that took that path, for tests and benchmarks
    // Turned pictures, and translucent ones until their premultiplied copy is whole, laid by the
    // resampler's own blend rather than by pixman (tests compare the two).
    bool layByOwnBlend = true;
    bool layWide = true; // and eight pixels at a time where the processor can
    // Texels the resampler's premultiplied copies may take a frame, in whole rows (tests set none,
    // so that the own blend lays every translucent picture), and those taken so far, for tests and
    // benchmarks.
    std::int64_t premultipliedPerFrame = 32 * 1024;
    std::uint64_t premultipliedTexels = 0;
    // Off: resampled tiles that reach only transparent texels are composited too (tests compare).
    bool skipEmptyTiles = true;
    // Plain translucent, faded, tinted or added pictures blended by the resampler to SDL's own
    // pixels, rather than by SDL's blitters (tests compare the two); four pixels at a time where
    // the processor can.
    bool blendPlainItself = true;
    bool blendPlainWide = true;
    // Faded, tinted or added opaque pictures given to pixman with their alpha, which takes its fast
    // paths, rather than without, which takes its general one (tests compare the two).
    bool modulateOpaqueFast = true;
    std::vector<SDL_Rect> visibleParts; // scratch of plain copies of translucent pictures

    // Headless drawing: draws are kept from the last clear and rasterised only when pixels are
    // read (deferred), as they come (immediate), or both ways and compared at each read (checked).
    // The store keeps the textures the kept draws read until they are done with.
    HeadlessDrawing drawing = HeadlessDrawing::Immediate;
    bool clearPending = false; // the kept draws begin with a clear
    std::vector<SpriteRaster> deferred;
    // Drawing that never clears nor reads keeps its draws (and the textures they use) bounded:
    // a draw beyond this many rasterises the kept ones first.
    static constexpr std::size_t kMaxKeptDraws = 1 << 16;
    // Kept files of textures refilled or destroyed while kept draws still wait on them; a
    // rasterised draw decodes its file into the file's own SDL texture.
    std::vector<std::unique_ptr<Texture::Impl>> retiredFiles;
    // Checked drawing: the back buffer as the kept draws begin, when they do not begin with a clear.
    PixelVector checkedBase;
    StoredTexture* checkTarget = nullptr;
    // The replay's pixels, kept from read to read: a frame-sized buffer made anew for each read
    // costs more than the compare, above all under the sanitizers.
    PixelBuffer replayed;
    // Files kept for a late decode are decoded here before their pixels go to the texture: one
    // buffer for them all, not an image-sized block mapped anew for each.
    PixelBuffer decoded;
};

struct Texture::Impl {
    // Gives its SDL texture back to the owner's store.
    ~Impl();

    StoredTexture* texture = nullptr;
    Renderer::Impl* owner = nullptr;
    std::vector<std::uint32_t> scratch; // lock memory of static textures
    bool locked = false;
    // The one colour of every texel, and whether every texel is opaque, as the last upload showed.
    std::optional<std::uint32_t> uniform;
    bool opaque = false;
    // The store's kept-draw epoch of the texture's last draw.
    std::uint64_t drawnInEpoch = 0;
    // A texture made from a kept file has no SDL texture until its pixels are first needed;
    // a file that fails to decode then leaves both empty.
    std::vector<std::uint8_t> encoded;
    std::string name;
};

struct Window::Impl {
    virtual ~Impl();
    virtual bool ChangeMode(int width, int height, bool fullScreen) = 0;
    virtual void ClientSize(int& width, int& height) const = 0;
    virtual void MovePointer(int x, int y) = 0;

    // A back end's destructor resets this before it destroys its window. Its size is the
    // window's.
    std::unique_ptr<Renderer> renderer;
    bool fullScreen = false;
};

namespace detail {

// What a back end makes, the renderer's size already the one the window got; the shared code
// then records the mode.
struct OpenedWindow {
    std::unique_ptr<Window::Impl> window;
    std::unique_ptr<Renderer::Impl> renderer;
};

OpenedWindow OpenSdlWindow(std::string_view titleUtf8, int width, int height, bool fullScreen);
OpenedWindow OpenHeadlessWindow(int width, int height, bool fullScreen);

std::vector<DisplayMode> SdlDisplayModes();
Rect SdlDesktopRect();
std::vector<DisplayMode> HeadlessDisplayModes();
Rect HeadlessDesktopRect();

// Whether PrepareImage may keep files for a lazy decode: lazy decoding is on and the real back end
// is not running. Platform::Init and Shutdown say which back end runs.
bool DecodesLazily();
void SetRealBackendRunning(bool running);

// The headless back buffer made anew at the given size, empty; false when it cannot be, the old one
// then kept.
bool ResizeHeadlessBackBuffer(Renderer::Impl& renderer, int width, int height);

} // namespace detail
} // namespace platform::gfx
