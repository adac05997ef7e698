#include "GraphicsInternal.h"
#include "SpriteResampler.h"

#include "platform/Events.h"
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace platform::gfx {

void PixelBuffer::Resize(int w, int h, std::uint32_t fill) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<std::size_t>(width) * height, fill);
}

void PixelBuffer::Reshape(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.resize(static_cast<std::size_t>(width) * height);
}

// ---- headless drawing ----------------------------------------------------------------------

namespace {

std::atomic<HeadlessDrawing> g_headlessDrawing{HeadlessDrawing::Deferred};
std::atomic<std::uint64_t> g_checkedReads{0};
std::atomic<std::uint64_t> g_checkedMismatches{0};
std::atomic<std::uint64_t> g_uncheckedReads{0};
std::atomic<bool> g_lazyDecoding{true};
std::atomic<bool> g_realBackendRunning{false};
std::atomic<std::uint64_t> g_keptFiles{0};
std::atomic<std::uint64_t> g_lateDecodes{0};

} // namespace

void SetHeadlessLazyDecoding(bool on) {
    g_lazyDecoding.store(on);
}

bool GetHeadlessLazyDecoding() {
    return g_lazyDecoding.load();
}

HeadlessDecodingCount GetHeadlessDecodingCount() {
    return {g_keptFiles.load(), g_lateDecodes.load()};
}

namespace detail {

bool DecodesLazily() {
    return g_lazyDecoding.load() && !g_realBackendRunning.load();
}

void SetRealBackendRunning(bool running) {
    g_realBackendRunning.store(running);
}

} // namespace detail

void SetHeadlessDrawing(HeadlessDrawing drawing) {
    g_headlessDrawing.store(drawing);
}

HeadlessDrawing GetHeadlessDrawing() {
    return g_headlessDrawing.load();
}

HeadlessDrawingCheck GetHeadlessDrawingCheck() {
    return {g_checkedReads.load(), g_checkedMismatches.load(), g_uncheckedReads.load()};
}

// ---- textures ------------------------------------------------------------------------------

namespace {

// A software renderer's textures are all made streaming, which costs it nothing: the resampler
// then reads their pixels through a lock.
int SdlAccess(const Renderer::Impl& owner, TextureAccess access) {
    return access == TextureAccess::Streaming || owner.software ? SDL_TEXTUREACCESS_STREAMING
                                                                : SDL_TEXTUREACCESS_STATIC;
}

StoredTexture* MakeSpriteTexture(Renderer::Impl& owner, int width, int height, TextureAccess access) {
    StoredTexture* texture = owner.store.Make(width, height, SdlAccess(owner, access));
    if (texture) {
        SDL_SetTextureBlendMode(texture->sdl, SDL_BLENDMODE_BLEND);
        // Sprites are sampled bilinearly, as the software renderers' resampler does.
        SDL_SetTextureScaleMode(texture->sdl, owner.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return texture;
}

// The texture's pixels are about to change: what the resampler made of them is stale.
void ForgetPixels(StoredTexture& texture) {
    texture.cache.reset();
}

// Kept draws of the texture's kept file wait on it.
bool FileUsedByKeptDraws(const Texture::Impl& texture) {
    return texture.owner && texture.drawnInEpoch == texture.owner->store.KeptDrawsEpoch();
}

// Kept draws rasterise a texture's pixels as they were when drawn: before its pixels change, the
// draws keep its SDL texture and the texture goes on with a new one (holding the same pixels when
// copyPixels says so). When none can be made, the kept draws are rasterised first.
void KeepPixelsForKeptDraws(Texture::Impl& texture, int width, int height, TextureAccess access, bool copyPixels) {
    Renderer::Impl& owner = *texture.owner;
    if (!owner.store.ReadByKeptDraws(*texture.texture))
        return;
    StoredTexture* fresh = owner.store.TakeSpare(width, height, SdlAccess(owner, access));
    if (!fresh)
        fresh = MakeSpriteTexture(owner, width, height, access);
    if (!fresh) {
        owner.RasteriseDeferred();
        return;
    }
    if (copyPixels)
        CopyStreamingPixels(texture.texture->sdl, fresh->sdl, width, height);
    owner.store.SetAside(texture.texture);
    texture.texture = fresh;
}

// What a texture's new pixels tell of it: the colour every pixel has, if they all have one, and
// whether every pixel is opaque.
void NoteTexels(Texture::Impl& texture, const std::uint32_t* pixels, int width, int height, int pitchBytes) {
    const std::uint32_t first = pixels[0];
    bool uniform = true;
    bool opaque = true;
    for (int y = 0; y < height && (uniform || opaque); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * pitchBytes);
        for (int x = 0; x < width; ++x) {
            uniform = uniform && row[x] == first;
            opaque = opaque && (row[x] >> 24) == 0xFFu;
        }
    }
    texture.uniform = uniform ? std::optional<std::uint32_t>(first) : std::nullopt;
    texture.opaque = opaque;
}

void ForgetTexels(Texture::Impl& texture) {
    texture.uniform.reset();
    texture.opaque = false;
}

// Decodes a texture's kept file, as CreateTexture(PixelBuffer) would have made the texture. A file
// that fails (or turns out another size than its header gave) is dropped with one warning line,
// and the texture draws nothing from then on. True when the texture has its pixels.
bool DecodeKeptFile(Texture::Impl& impl, int width, int height) {
    if (impl.texture || impl.encoded.empty())
        return impl.texture != nullptr;
    PixelBuffer& pixels = impl.owner->decoded;
    std::string error;
    const bool decoded = DecodeImage(impl.encoded.data(), impl.encoded.size(), impl.name, pixels, &error);
    impl.encoded.clear();
    impl.encoded.shrink_to_fit();
    ++g_lateDecodes;
    if (decoded && (pixels.width != width || pixels.height != height)) {
        error = "its pixels are not the size its header gives";
    } else if (decoded) {
        impl.texture = MakeSpriteTexture(*impl.owner, pixels.width, pixels.height, TextureAccess::Static);
        if (impl.texture &&
            SDL_UpdateTexture(impl.texture->sdl, nullptr, pixels.pixels.data(), pixels.width * 4) == 0) {
            NoteTexels(impl, pixels.pixels.data(), pixels.width, pixels.height, pixels.width * 4);
            return true;
        }
        error = std::string("cannot make its texture: ") + SDL_GetError();
        impl.owner->store.Release(impl.texture);
        impl.texture = nullptr;
    }
    std::fprintf(stderr, "warning: cannot load texture %s: %s\n", impl.name.c_str(), error.c_str());
    return false;
}

// Gives a kept draw the pixels of its texture's kept file, decoded by the first draw that needs them.
void DecodeKeptDraw(SpriteRaster& draw) {
    Texture::Impl& texture = *draw.undecoded;
    DecodeKeptFile(texture, draw.textureWidth, draw.textureHeight);
    draw.texture = texture.texture;
    draw.uniform = texture.uniform;
    draw.opaque = texture.opaque;
    draw.undecoded = nullptr;
}

// Deferred draws of a kept file leave its decode to the rasterisation, as most frames are never
// read. Before the texture's pixels change or the texture goes, the kept draws that wait on it
// take the file along (it still holds what they drew), to be decoded only if they are rasterised.
void RetireKeptFile(Texture::Impl& texture) {
    if (texture.encoded.empty() || !FileUsedByKeptDraws(texture))
        return;
    auto file = std::make_unique<Texture::Impl>();
    file->owner = texture.owner;
    file->encoded = std::move(texture.encoded);
    file->name = texture.name;
    texture.encoded.clear();
    for (SpriteRaster& draw : texture.owner->deferred)
        if (draw.undecoded == &texture)
            draw.undecoded = file.get();
    texture.owner->retiredFiles.push_back(std::move(file));
    // No kept draw uses the texture itself any more.
    texture.drawnInEpoch = 0;
}

// A texture made from a kept file gets its SDL texture here, empty: its pixels are about to be
// replaced whole (kept draws still waiting on the file take it along first). False when none
// can be made.
bool DropKeptFile(Texture::Impl& texture, int width, int height) {
    if (texture.texture)
        return true;
    if (texture.encoded.empty())
        return false;
    RetireKeptFile(texture);
    texture.encoded.clear();
    texture.encoded.shrink_to_fit();
    texture.texture = MakeSpriteTexture(*texture.owner, width, height, TextureAccess::Static);
    return texture.texture != nullptr;
}

} // namespace

Texture::Texture(std::unique_ptr<Impl> impl, int width, int height, TextureAccess access)
    : m_impl(std::move(impl)), m_width(width), m_height(height), m_access(access) {}

Texture::~Texture() {
    if (m_impl->owner) {
        RetireKeptFile(*m_impl);
        m_impl->owner->textures.erase(m_impl.get());
    }
}

Texture::Impl::~Impl() {
    if (owner)
        owner->store.Release(texture);
}

bool Texture::IsValid() const {
    return m_impl->owner != nullptr && (m_impl->texture != nullptr || !m_impl->encoded.empty());
}

bool Texture::Update(const PixelBuffer& pixels) {
    if (pixels.width != m_width || pixels.height != m_height)
        return false;
    return Update(pixels.pixels.data(), m_width * 4);
}

bool Texture::Update(const std::uint32_t* pixels, int pitchBytes) {
    if (!IsValid() || m_impl->locked || !pixels || !DropKeptFile(*m_impl, m_width, m_height))
        return false;
    KeepPixelsForKeptDraws(*m_impl, m_width, m_height, m_access, false);
    ForgetPixels(*m_impl->texture);
    const bool ok = SDL_UpdateTexture(m_impl->texture->sdl, nullptr, pixels, pitchBytes) == 0;
    if (ok)
        NoteTexels(*m_impl, pixels, m_width, m_height, pitchBytes);
    else
        ForgetTexels(*m_impl);
    return ok;
}

bool Texture::Lock(std::uint32_t*& pixels, int& pitchBytes) {
    if (!IsValid() || m_impl->locked || !DropKeptFile(*m_impl, m_width, m_height))
        return false;
    ForgetTexels(*m_impl);
    if (m_access == TextureAccess::Streaming) {
        // The lock hands out the texture's own memory, which still holds its pixels.
        KeepPixelsForKeptDraws(*m_impl, m_width, m_height, m_access, true);
        ForgetPixels(*m_impl->texture);
        void* memory = nullptr;
        if (SDL_LockTexture(m_impl->texture->sdl, nullptr, &memory, &pitchBytes) != 0)
            return false;
        pixels = static_cast<std::uint32_t*>(memory);
    } else {
        m_impl->scratch.resize(static_cast<std::size_t>(m_width) * m_height);
        pixels = m_impl->scratch.data();
        pitchBytes = m_width * 4;
    }
    m_impl->locked = true;
    return true;
}

bool Texture::Unlock() {
    if (!IsValid() || !m_impl->locked)
        return false;
    m_impl->locked = false;
    if (m_access == TextureAccess::Streaming) {
        SDL_UnlockTexture(m_impl->texture->sdl);
        // A draw while the texture was locked may have worked out its pixels half written.
        ForgetPixels(*m_impl->texture);
        return true;
    }
    KeepPixelsForKeptDraws(*m_impl, m_width, m_height, m_access, false);
    ForgetPixels(*m_impl->texture);
    const bool ok = SDL_UpdateTexture(m_impl->texture->sdl, nullptr, m_impl->scratch.data(), m_width * 4) == 0;
    if (ok)
        NoteTexels(*m_impl, m_impl->scratch.data(), m_width, m_height, m_width * 4);
    m_impl->scratch.clear();
    m_impl->scratch.shrink_to_fit();
    return ok;
}

// ---- renderer ------------------------------------------------------------------------------

Renderer::Impl::Impl(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer), store(sdlRenderer) {}

Renderer::Impl::~Impl() {
    // Textures the renderer takes down with it must not be destroyed again by their owners.
    for (Texture::Impl* texture : textures) {
        texture->texture = nullptr;
        texture->owner = nullptr;
    }
    textures.clear();
    resampler.reset();
    DropDeferred();
    store.DestroyAll();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (backBuffer)
        SDL_FreeSurface(backBuffer);
}

void Renderer::Impl::RefreshOutputSize() {
    if (backBuffer || !renderer)
        return;
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        width = w;
        height = h;
    }
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Renderer::~Renderer() = default;

int Renderer::Width() const {
    m_impl->RefreshOutputSize();
    return m_impl->width;
}
int Renderer::Height() const {
    m_impl->RefreshOutputSize();
    return m_impl->height;
}
bool Renderer::IsSoftware() const {
    return m_impl->software;
}

std::unique_ptr<Texture> Renderer::CreateTexture(int width, int height, TextureAccess access) {
    if (width <= 0 || height <= 0)
        return nullptr;
    StoredTexture* stored = MakeSpriteTexture(*m_impl, width, height, access);
    if (!stored) {
        std::fprintf(stderr, "warning: cannot create a %dx%d texture: %s\n", width, height, SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Texture::Impl>();
    impl->texture = stored;
    impl->owner = m_impl.get();
    m_impl->textures.insert(impl.get());
    return std::unique_ptr<Texture>(new Texture(std::move(impl), width, height, access));
}

std::unique_ptr<Texture> Renderer::CreateTexture(PreparedImage image) {
    if (image.IsDecoded())
        return CreateTexture(image.pixels);
    if (image.width <= 0 || image.height <= 0)
        return nullptr;
    if (!m_impl->backBuffer) {
        // A real window's textures are made whole.
        std::string error;
        if (!DecodeImage(image.encoded.data(), image.encoded.size(), image.name, image.pixels, &error)) {
            std::fprintf(stderr, "warning: cannot load texture %s: %s\n", image.name.c_str(), error.c_str());
            return nullptr;
        }
        return CreateTexture(image.pixels);
    }
    auto impl = std::make_unique<Texture::Impl>();
    impl->owner = m_impl.get();
    impl->encoded = std::move(image.encoded);
    impl->name = std::move(image.name);
    m_impl->textures.insert(impl.get());
    ++g_keptFiles;
    return std::unique_ptr<Texture>(new Texture(std::move(impl), image.width, image.height, TextureAccess::Static));
}

std::unique_ptr<Texture> Renderer::CreateTexture(const PixelBuffer& pixels) {
    if (pixels.Empty() || pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * pixels.height)
        return nullptr;
    auto texture = CreateTexture(pixels.width, pixels.height, TextureAccess::Static);
    if (texture && !texture->Update(pixels))
        return nullptr;
    return texture;
}

void Renderer::SetBlendMode(BlendMode mode) {
    m_impl->blend = mode;
}
BlendMode Renderer::GetBlendMode() const {
    return m_impl->blend;
}

namespace {

void ClearTarget(SDL_Renderer* renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

} // namespace

void Renderer::Clear() {
    if (m_impl->drawing != HeadlessDrawing::Immediate) {
        // The clear covers the whole target: nothing drawn before it can show.
        m_impl->DropDeferred();
        m_impl->clearPending = true;
        if (m_impl->drawing == HeadlessDrawing::Deferred)
            return;
    }
    ClearTarget(m_impl->renderer);
}

namespace {

// Where a sprite's texel corners land on the target.
class SpriteMapping {
public:
    SpriteMapping(const SpriteDraw& sprite, const Rect& source, int textureWidth, int textureHeight)
        : m_sprite(sprite), m_source(source), m_textureWidth(textureWidth), m_textureHeight(textureHeight),
          m_cos(std::cos(sprite.rotation)),
          m_sin(std::sin(sprite.rotation)), m_color{static_cast<Uint8>(sprite.color >> 16),
                                                    static_cast<Uint8>(sprite.color >> 8),
                                                    static_cast<Uint8>(sprite.color),
                                                    static_cast<Uint8>(sprite.color >> 24)} {}

    // The corner of texel (x, y), with the texture coordinates of that corner.
    SDL_Vertex Corner(int x, int y) const {
        // Source rectangles come from content and may lie anywhere in int: subtract wide.
        const auto offset = [](int a, int b) { return static_cast<float>(static_cast<std::int64_t>(a) - b); };
        const float dx = offset(x, m_source.left) * m_sprite.scaleX - m_sprite.centreX;
        const float dy = offset(y, m_source.top) * m_sprite.scaleY - m_sprite.centreY;
        SDL_Vertex vertex;
        vertex.position.x = dx * m_cos - dy * m_sin + m_sprite.centreX + m_sprite.translateX;
        vertex.position.y = dx * m_sin + dy * m_cos + m_sprite.centreY + m_sprite.translateY;
        vertex.color = m_color;
        vertex.tex_coord.x = static_cast<float>(x) / static_cast<float>(m_textureWidth);
        vertex.tex_coord.y = static_cast<float>(y) / static_cast<float>(m_textureHeight);
        return vertex;
    }

private:
    const SpriteDraw& m_sprite;
    Rect m_source;
    int m_textureWidth;
    int m_textureHeight;
    float m_cos;
    float m_sin;
    SDL_Color m_color;
};

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

SDL_Rect Viewport(const Renderer::Impl& renderer) {
    SDL_Rect view{0, 0, renderer.width, renderer.height};
    SDL_RenderGetViewport(renderer.renderer, &view);
    return view;
}

SpriteResampler& Resampler(Renderer::Impl& renderer) {
    if (!renderer.resampler)
        renderer.resampler = std::make_unique<SpriteResampler>(renderer.renderer, renderer.store, renderer.backBuffer);
    renderer.resampler->LayByOwnBlend(renderer.layByOwnBlend);
    renderer.resampler->LayWide(renderer.layWide);
    renderer.resampler->PremultiplyPerFrame(renderer.premultipliedPerFrame);
    renderer.resampler->SkipEmptyTiles(renderer.skipEmptyTiles);
    renderer.resampler->BlendPlainWide(renderer.blendPlainWide);
    renderer.resampler->ModulateOpaqueFast(renderer.modulateOpaqueFast);
    return *renderer.resampler;
}

// A software renderer's plain copy placed on whole pixels, as SDL places it.
bool PlacedOnWholePixels(const Renderer::Impl& renderer, const SpriteDraw& sprite) {
    const auto whole = [](float value) { return std::fabs(value) < 1.0e7f && std::floor(value) == value; };
    return renderer.software && sprite.scaleX == 1.0f && sprite.scaleY == 1.0f && whole(sprite.translateX) &&
           whole(sprite.translateY);
}

// A software renderer's plain copy of a big translucent picture, placed on whole pixels (a part's
// place then rounds as the whole picture's would).
bool CopiesVisiblePartsOnly(const Renderer::Impl& renderer, const SpriteRaster& draw) {
    constexpr int kLeastArea = 128 * 128;
    return !draw.opaque && PlacedOnWholePixels(renderer, draw.sprite) &&
           static_cast<std::int64_t>(draw.clipped.right - draw.clipped.left) *
                   (draw.clipped.bottom - draw.clipped.top) >=
               kLeastArea;
}

// A plain copy that blends, laid by the resampler with SDL's own arithmetic: its blitters go a
// pixel at a time.
bool BlendsPlainItself(const Renderer::Impl& renderer, const SpriteRaster& draw, const SDL_FRect& dst) {
    constexpr float kReach = 1.0e9f; // SDL truncates the place to int
    return renderer.blendPlainItself && PlacedOnWholePixels(renderer, draw.sprite) && std::fabs(dst.x) < kReach &&
           std::fabs(dst.y) < kReach;
}

// One checked sprite into pixels on the renderer's current target.
bool Rasterise(Renderer::Impl& renderer, const SpriteRaster& draw) {
    const SpriteDraw& sprite = draw.sprite;
    if (renderer.software && SpriteResampler::Resamples(sprite))
        return Resampler(renderer).Draw(draw, Viewport(renderer), renderer.fillUniform, renderer.uniformFills,
                                        renderer.premultipliedTexels);

    const Rect& source = draw.source;
    const Rect& clipped = draw.clipped;
    SDL_Texture* sdlTexture = draw.texture->sdl;
    // An opaque picture laid plainly over the target covers it: a software renderer then copies it
    // rather than blending each pixel, to the same pixels.
    const bool covers =
        renderer.software && draw.opaque && draw.blend == BlendMode::Normal && sprite.color == 0xFFFFFFFFu;
    SDL_BlendMode blendMode = draw.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (covers)
        blendMode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(sdlTexture, blendMode);
    if (sprite.rotation == 0.0f) {
        // Axis-aligned: a plain (possibly mirrored) copy, the renderers' fast path.
        const auto offset = [](int a, int b) { return static_cast<float>(static_cast<std::int64_t>(a) - b); };
        const float x0 = offset(clipped.left, source.left) * sprite.scaleX;
        const float y0 = offset(clipped.top, source.top) * sprite.scaleY;
        const float x1 = offset(clipped.right, source.left) * sprite.scaleX;
        const float y1 = offset(clipped.bottom, source.top) * sprite.scaleY;
        SDL_FRect dst{sprite.translateX + std::min(x0, x1), sprite.translateY + std::min(y0, y1), std::fabs(x1 - x0),
                      std::fabs(y1 - y0)};
        const SDL_Rect src{clipped.left, clipped.top, clipped.right - clipped.left, clipped.bottom - clipped.top};
        int flip = SDL_FLIP_NONE;
        if (sprite.scaleX < 0.0f)
            flip |= SDL_FLIP_HORIZONTAL;
        if (sprite.scaleY < 0.0f)
            flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(sdlTexture, static_cast<Uint8>(sprite.color >> 16),
                               static_cast<Uint8>(sprite.color >> 8), static_cast<Uint8>(sprite.color));
        SDL_SetTextureAlphaMod(sdlTexture, static_cast<Uint8>(sprite.color >> 24));
        // Wholly transparent texels leave the target as it was, whatever the blending: a big
        // translucent picture (a frame round the screen) is copied only where it holds anything.
        std::vector<SDL_Rect>& parts = renderer.visibleParts;
        const bool inParts =
            CopiesVisiblePartsOnly(renderer, draw) && Resampler(renderer).VisibleParts(*draw.texture, clipped, parts);
        if (!covers && BlendsPlainItself(renderer, draw, dst)) {
            if (!inParts)
                parts.assign(1, src);
            SpriteResampler& resampler = Resampler(renderer);
            const SDL_Rect view = Viewport(renderer);
            const int x = static_cast<int>(dst.x);
            const int y = static_cast<int>(dst.y);
            bool blended = true;
            for (const SDL_Rect& part : parts)
                blended = resampler.BlendPlain(draw, part, x + (part.x - src.x), y + (part.y - src.y), view) && blended;
            return blended;
        }
        if (inParts) {
            bool copied = true;
            for (const SDL_Rect& part : parts) {
                const SDL_FRect onTarget{dst.x + static_cast<float>(part.x - src.x),
                                         dst.y + static_cast<float>(part.y - src.y), static_cast<float>(part.w),
                                         static_cast<float>(part.h)};
                copied = SDL_RenderCopyF(renderer.renderer, sdlTexture, &part, &onTarget) == 0 && copied;
            }
            return copied;
        }
        return SDL_RenderCopyExF(renderer.renderer, sdlTexture, &src, &dst, 0.0, nullptr,
                                 static_cast<SDL_RendererFlip>(flip)) == 0;
    }

    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    const SpriteMapping mapping(sprite, source, draw.textureWidth, draw.textureHeight);
    const SDL_Vertex corners[4] = {
        mapping.Corner(clipped.left, clipped.top), mapping.Corner(clipped.right, clipped.top),
        mapping.Corner(clipped.right, clipped.bottom), mapping.Corner(clipped.left, clipped.bottom)};
    return SDL_RenderGeometry(renderer.renderer, sdlTexture, corners, 4, kQuadIndices, 6) == 0;
}

// What rasterising a kept draw will return, known when it is kept: only a resampled sprite can
// fail (its mapping out of reach), which planning it tells. The viewport the plan uses stays until
// the draw is rasterised: the back buffer's size changes only after the kept draws are rasterised.
bool KeptDrawIsWhole(Renderer::Impl& renderer, const SpriteRaster& draw) {
    if (!renderer.software || !SpriteResampler::Resamples(draw.sprite))
        return true;
    return Resampler(renderer).Drawable(draw, Viewport(renderer));
}

bool ReadTarget(SDL_Renderer* renderer, int width, std::uint32_t* pixels) {
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4) == 0;
}

} // namespace

void Renderer::Impl::DropDeferred() {
    deferred.clear();
    clearPending = false;
    retiredFiles.clear();
    store.EndKeptDraws();
}

void Renderer::Impl::RasteriseDeferred() {
    if (drawing == HeadlessDrawing::Deferred) {
        if (clearPending)
            ClearTarget(renderer);
        for (SpriteRaster& draw : deferred) {
            if (draw.undecoded)
                DecodeKeptDraw(draw);
            if (draw.texture)
                Rasterise(*this, draw);
        }
    } else if (drawing == HeadlessDrawing::Checked) {
        // The kept draws can no longer be replayed as they were: this read goes unchecked.
        checkedBase.clear();
    }
    DropDeferred();
}

void Renderer::Impl::CheckDeferred(const PixelBuffer& drawn) {
    const bool replayable = clearPending || checkedBase.size() == drawn.pixels.size();
    if (replayable && !drawn.Empty()) {
        if (checkTarget && (checkTarget->width != drawn.width || checkTarget->height != drawn.height)) {
            store.Release(checkTarget);
            checkTarget = nullptr;
        }
        if (!checkTarget)
            checkTarget = store.Make(drawn.width, drawn.height, SDL_TEXTUREACCESS_TARGET);
        if (replayed.width != drawn.width || replayed.height != drawn.height)
            replayed.Resize(drawn.width, drawn.height);
        bool ok = checkTarget && SDL_SetRenderTarget(renderer, checkTarget->sdl) == 0;
        if (ok) {
            if (clearPending)
                ClearTarget(renderer);
            else
                ok = SDL_UpdateTexture(checkTarget->sdl, nullptr, checkedBase.data(), drawn.width * 4) == 0;
            // The replay is the check's own: the draws were counted when they were made.
            const std::uint64_t fills = uniformFills;
            for (const SpriteRaster& draw : deferred)
                Rasterise(*this, draw);
            uniformFills = fills;
            ok = ok && ReadTarget(renderer, drawn.width, replayed.pixels.data());
            SDL_SetRenderTarget(renderer, nullptr);
        }
        if (ok) {
            ++g_checkedReads;
            std::size_t differing = 0;
            std::size_t first = 0;
            for (std::size_t i = drawn.pixels.size(); i-- > 0;)
                if (drawn.pixels[i] != replayed.pixels[i]) {
                    ++differing;
                    first = i;
                }
            if (differing > 0) {
                ++g_checkedMismatches;
                std::fprintf(
                    stderr,
                    "warning: deferred drawing differs from immediate drawing in %zu pixels, first at (%d, %d)\n",
                    differing, static_cast<int>(first % drawn.width), static_cast<int>(first / drawn.width));
            }
        } else {
            ++g_uncheckedReads;
            std::fprintf(stderr, "warning: cannot replay the kept draws for checking: %s\n", SDL_GetError());
        }
    } else if (!drawn.Empty()) {
        // Drawn before checking began (the pixels under the kept draws were never read): the
        // read is not checked and counts as such.
        ++g_uncheckedReads;
    }
    DropDeferred();
    checkedBase = drawn.pixels;
}

bool Renderer::DrawSprite(const SpriteDraw& sprite) {
    if (!sprite.texture || !sprite.texture->IsValid() || sprite.texture->GetImpl()->owner != m_impl.get())
        return false;
    const Texture& texture = *sprite.texture;
    Rect source{0, 0, texture.Width(), texture.Height()};
    if (sprite.useSource)
        source = sprite.source;
    if (source.right <= source.left || source.bottom <= source.top)
        return false;
    // Texels outside the texture draw nothing: clip the rectangle and keep the rest in place.
    const Rect clipped{std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, texture.Width()),
                       std::min(source.bottom, texture.Height())};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
        return false;
    Renderer::Impl& impl = *m_impl;
    Texture::Impl& textureImpl = *texture.GetImpl();
    // Before this draw's texture is looked at: rasterising the kept draws may decode its file, and
    // a draw left waiting on a file already decoded would outlive the texture.
    if (impl.drawing == HeadlessDrawing::Deferred && impl.deferred.size() >= Renderer::Impl::kMaxKeptDraws)
        impl.RasteriseDeferred();
    // Deferred drawing decodes a kept file when a kept draw of it is rasterised (or before the
    // texture changes or goes); drawing at once decodes it now.
    const bool decodeLater = impl.drawing == HeadlessDrawing::Deferred && !textureImpl.encoded.empty();
    if (!decodeLater && !DecodeKeptFile(textureImpl, texture.Width(), texture.Height()))
        return false;

    SpriteRaster draw{
        sprite, textureImpl.texture, texture.Width(), texture.Height(), textureImpl.uniform, m_impl->blend, source,
        clipped};
    draw.sprite.texture = nullptr;
    draw.opaque = textureImpl.opaque;
    if (decodeLater)
        draw.undecoded = &textureImpl;
    if (impl.drawing == HeadlessDrawing::Immediate)
        return Rasterise(impl, draw);
    if (impl.drawing == HeadlessDrawing::Checked && impl.deferred.empty() && !impl.clearPending &&
        impl.checkedBase.size() != static_cast<std::size_t>(impl.width) * impl.height) {
        impl.checkedBase.resize(static_cast<std::size_t>(impl.width) * impl.height);
        if (!ReadTarget(impl.renderer, impl.width, impl.checkedBase.data()))
            impl.checkedBase.clear();
    }
    impl.deferred.push_back(draw);
    textureImpl.drawnInEpoch = impl.store.KeptDrawsEpoch();
    if (textureImpl.texture)
        impl.store.NoteKeptDraw(*textureImpl.texture);
    return impl.drawing == HeadlessDrawing::Checked ? Rasterise(impl, draw) : KeptDrawIsWhole(impl, draw);
}

void Renderer::Present() {
    SDL_RenderPresent(m_impl->renderer);
    if (m_impl->resampler)
        m_impl->resampler->NextFrame();
}

bool Renderer::ReadPixels(PixelBuffer& out) {
    if (m_impl->drawing == HeadlessDrawing::Deferred)
        m_impl->RasteriseDeferred();
    m_impl->RefreshOutputSize();
    out.Reshape(m_impl->width, m_impl->height);
    if (out.Empty())
        return false;
    if (!ReadTarget(m_impl->renderer, out.width, out.pixels.data())) {
        out.Resize(0, 0);
        if (m_impl->drawing == HeadlessDrawing::Checked)
            m_impl->RasteriseDeferred();
        return false;
    }
    if (m_impl->drawing == HeadlessDrawing::Checked)
        m_impl->CheckDeferred(out);
    else if (m_impl->backBuffer)
        ++g_uncheckedReads;
    return true;
}

void SetHeadlessDrawing(Renderer& renderer, HeadlessDrawing drawing) {
    Renderer::Impl& impl = *renderer.GetImpl();
    if (!impl.backBuffer || impl.drawing == drawing)
        return;
    if (impl.drawing == HeadlessDrawing::Deferred)
        impl.RasteriseDeferred();
    impl.DropDeferred();
    impl.checkedBase.clear();
    impl.drawing = drawing;
}

// ---- window --------------------------------------------------------------------------------

Window::Impl::~Impl() = default;

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(std::string_view titleUtf8, int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0)
        return nullptr;
    detail::OpenedWindow opened = CurrentBackend() == BackendKind::Sdl && IsInitialised()
                                      ? detail::OpenSdlWindow(titleUtf8, width, height, fullScreen)
                                      : detail::OpenHeadlessWindow(width, height, fullScreen);
    if (!opened.window || !opened.renderer)
        return nullptr;
    opened.window->fullScreen = fullScreen;
    opened.window->renderer.reset(new Renderer(std::move(opened.renderer)));
    return std::unique_ptr<Window>(new Window(std::move(opened.window)));
}

bool Window::ChangeMode(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0)
        return false;
    const bool changed = m_impl->ChangeMode(width, height, fullScreen);
    // Full screen may have got a larger mode than asked for; the renderer takes its size.
    m_impl->renderer->GetImpl()->RefreshOutputSize();
    return changed;
}

int Window::Width() const {
    return m_impl->renderer->Width();
}
int Window::Height() const {
    return m_impl->renderer->Height();
}
bool Window::IsFullScreen() const {
    return m_impl->fullScreen;
}
Renderer& Window::GetRenderer() {
    return *m_impl->renderer;
}
void Window::ClientSize(int& width, int& height) const {
    m_impl->ClientSize(width, height);
}

bool Window::WarpPointer(int x, int y) {
    m_impl->MovePointer(x, y);
    events::Event move;
    move.type = events::EventType::MouseMove;
    move.x = x;
    move.y = y;
    return events::PushEvent(move);
}

// ---- display -------------------------------------------------------------------------------

std::vector<DisplayMode> ListDisplayModes() {
    return CurrentBackend() == BackendKind::Sdl && IsInitialised() ? detail::SdlDisplayModes()
                                                                   : detail::HeadlessDisplayModes();
}

Rect DesktopRect() {
    return CurrentBackend() == BackendKind::Sdl && IsInitialised() ? detail::SdlDesktopRect()
                                                                   : detail::HeadlessDesktopRect();
}

} // namespace platform::gfx
