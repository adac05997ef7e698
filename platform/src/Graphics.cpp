#include "GraphicsInternal.h"

#include "platform/Events.h"
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace platform::gfx {

void PixelBuffer::Resize(int w, int h, std::uint32_t fill) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<std::size_t>(width) * height, fill);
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

SDL_Texture* MakeSdlTexture(SDL_Renderer* renderer, int width, int height, TextureAccess access) {
    SDL_Texture* texture = SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_ARGB8888,
        access == TextureAccess::Streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    return texture;
}

bool UsedByKeptDraws(const Texture::Impl& texture) {
    return texture.owner && texture.owner->drawing != HeadlessDrawing::Immediate &&
           texture.drawnInEpoch == texture.owner->deferredEpoch;
}

// Copies the pixels of one streaming texture into another of the same size.
void CopyStreamingPixels(SDL_Texture* from, SDL_Texture* to, int width, int height) {
    void* source = nullptr;
    void* target = nullptr;
    int sourcePitch = 0;
    int targetPitch = 0;
    if (SDL_LockTexture(from, nullptr, &source, &sourcePitch) != 0)
        return;
    if (SDL_LockTexture(to, nullptr, &target, &targetPitch) == 0) {
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * targetPitch,
                        static_cast<const std::uint8_t*>(source) + static_cast<std::ptrdiff_t>(y) * sourcePitch,
                        static_cast<std::size_t>(width) * 4);
        SDL_UnlockTexture(to);
    }
    SDL_UnlockTexture(from);
}

// Kept draws rasterise a texture's pixels as they were when drawn: before its pixels change, the
// draws keep its SDL texture and the texture goes on with a new one (holding the same pixels when
// copyPixels says so). When none can be made, the kept draws are rasterised first.
void KeepPixelsForKeptDraws(Texture::Impl& texture, int width, int height, TextureAccess access, bool copyPixels) {
    if (!UsedByKeptDraws(texture))
        return;
    Renderer::Impl& owner = *texture.owner;
    SDL_Texture* fresh = MakeSdlTexture(owner.renderer, width, height, access);
    if (!fresh) {
        owner.RasteriseDeferred();
        return;
    }
    if (copyPixels)
        CopyStreamingPixels(texture.texture, fresh, width, height);
    owner.retired.push_back(texture.texture);
    texture.texture = fresh;
    texture.drawnInEpoch = 0;
}

// The colour every pixel has, if they all have one.
std::optional<std::uint32_t> UniformColor(const std::uint32_t* pixels, int width, int height, int pitchBytes) {
    const std::uint32_t first = pixels[0];
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * pitchBytes);
        for (int x = 0; x < width; ++x)
            if (row[x] != first)
                return std::nullopt;
    }
    return first;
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
        impl.texture = MakeSdlTexture(impl.owner->renderer, pixels.width, pixels.height, TextureAccess::Static);
        if (impl.texture && SDL_UpdateTexture(impl.texture, nullptr, pixels.pixels.data(), pixels.width * 4) == 0) {
            impl.uniform = UniformColor(pixels.pixels.data(), pixels.width, pixels.height, pixels.width * 4);
            return true;
        }
        error = std::string("cannot make its texture: ") + SDL_GetError();
        if (impl.texture)
            SDL_DestroyTexture(impl.texture);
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
    draw.undecoded = nullptr;
}

// Deferred draws of a kept file leave its decode to the rasterisation, as most frames are never
// read. Before the texture's pixels change or the texture goes, the kept draws that wait on it
// take the file along (it still holds what they drew), to be decoded only if they are rasterised.
void RetireKeptFile(Texture::Impl& texture) {
    if (texture.encoded.empty() || !UsedByKeptDraws(texture))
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
    texture.texture = MakeSdlTexture(texture.owner->renderer, width, height, TextureAccess::Static);
    return texture.texture != nullptr;
}

} // namespace

Texture::Texture(std::unique_ptr<Impl> impl, int width, int height, TextureAccess access)
    : m_impl(std::move(impl)), m_width(width), m_height(height), m_access(access) {}

Texture::~Texture() {
    if (m_impl->owner) {
        RetireKeptFile(*m_impl);
        m_impl->owner->textures.erase(m_impl.get());
        if (UsedByKeptDraws(*m_impl) && m_impl->texture)
            m_impl->owner->retired.push_back(m_impl->texture);
        else if (m_impl->texture)
            SDL_DestroyTexture(m_impl->texture);
    }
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
    const bool ok = SDL_UpdateTexture(m_impl->texture, nullptr, pixels, pitchBytes) == 0;
    m_impl->uniform = ok ? UniformColor(pixels, m_width, m_height, pitchBytes) : std::nullopt;
    return ok;
}

bool Texture::Lock(std::uint32_t*& pixels, int& pitchBytes) {
    if (!IsValid() || m_impl->locked || !DropKeptFile(*m_impl, m_width, m_height))
        return false;
    m_impl->uniform.reset();
    if (m_access == TextureAccess::Streaming) {
        // The lock hands out the texture's own memory, which still holds its pixels.
        KeepPixelsForKeptDraws(*m_impl, m_width, m_height, m_access, true);
        void* memory = nullptr;
        if (SDL_LockTexture(m_impl->texture, nullptr, &memory, &pitchBytes) != 0)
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
        SDL_UnlockTexture(m_impl->texture);
        return true;
    }
    KeepPixelsForKeptDraws(*m_impl, m_width, m_height, m_access, false);
    const bool ok = SDL_UpdateTexture(m_impl->texture, nullptr, m_impl->scratch.data(), m_width * 4) == 0;
    if (ok)
        m_impl->uniform = UniformColor(m_impl->scratch.data(), m_width, m_height, m_width * 4);
    m_impl->scratch.clear();
    m_impl->scratch.shrink_to_fit();
    return ok;
}

// ---- renderer ------------------------------------------------------------------------------

Renderer::Impl::~Impl() {
    // Textures the renderer takes down with it must not be destroyed again by their owners.
    for (Texture::Impl* texture : textures) {
        texture->texture = nullptr;
        texture->owner = nullptr;
    }
    textures.clear();
    DropDeferred();
    if (checkTarget)
        SDL_DestroyTexture(checkTarget);
    if (backBuffer)
        SDL_DestroyTexture(backBuffer);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (baseSurface)
        SDL_FreeSurface(baseSurface);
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
    SDL_Texture* sdlTexture = MakeSdlTexture(m_impl->renderer, width, height, access);
    if (!sdlTexture) {
        std::fprintf(stderr, "warning: cannot create a %dx%d texture: %s\n", width, height, SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Texture::Impl>();
    impl->texture = sdlTexture;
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

constexpr std::int64_t kFixedLimit = std::numeric_limits<std::int32_t>::max();

// The software renderer fills triangles in 32-bit integers on a half-pixel grid, with corners
// cut to whole pixels. It finds a pixel's texel from the triangle's area times the texel
// coordinates of the triangle's last corner (the largest coordinate on each axis taken one
// short), and tests the pixels of the triangle's bounds on the viewport against each edge; a
// value past 32 bits wraps, and the renderer reads far outside the texture.
bool TriangleFillsSafely(const SDL_Vertex* vertices, const int* triangle, int textureWidth, int textureHeight,
                         const SDL_Rect& view) {
    std::int64_t x[3];
    std::int64_t y[3];
    int u[3];
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& corner = vertices[triangle[i]];
        if (!(std::fabs(corner.position.x) < 1.0e9f && std::fabs(corner.position.y) < 1.0e9f))
            return false;
        x[i] = static_cast<std::int64_t>(static_cast<int>(corner.position.x)) * 2;
        y[i] = static_cast<std::int64_t>(static_cast<int>(corner.position.y)) * 2;
        u[i] = static_cast<int>(corner.tex_coord.x * static_cast<float>(textureWidth));
        v[i] = static_cast<int>(corner.tex_coord.y * static_cast<float>(textureHeight));
    }
    // Plain comparisons rather than initializer lists: this runs for every turned sprite, and the
    // lists' temporary arrays cost more than the sums under the address sanitizer.
    const auto lastTexel = [](const int* values) {
        const int low = std::min(values[0], std::min(values[1], values[2]));
        const int high = std::max(values[0], std::max(values[1], values[2]));
        return static_cast<std::int64_t>(values[2] == high && high > low ? high - 1 : values[2]);
    };
    const auto edge = [&](int from, int to, std::int64_t px, std::int64_t py) {
        return (x[to] - x[from]) * (py - y[from]) - (y[to] - y[from]) * (px - x[from]);
    };
    const std::int64_t area = std::llabs(edge(0, 1, x[2], y[2]));
    if (area > kFixedLimit || area * std::max(std::llabs(lastTexel(u)), std::llabs(lastTexel(v))) > kFixedLimit)
        return false;
    // The edge values change linearly, so the corners of the pixels tested (a pixel spare all
    // round) bound them.
    const std::int64_t lowX = std::min(x[0], std::min(x[1], x[2]));
    const std::int64_t highX = std::max(x[0], std::max(x[1], x[2]));
    const std::int64_t lowY = std::min(y[0], std::min(y[1], y[2]));
    const std::int64_t highY = std::max(y[0], std::max(y[1], y[2]));
    const std::int64_t left = std::max<std::int64_t>(lowX / 2, view.x) - 1;
    const std::int64_t right = std::min<std::int64_t>(highX / 2, static_cast<std::int64_t>(view.x) + view.w) + 1;
    const std::int64_t top = std::max<std::int64_t>(lowY / 2, view.y) - 1;
    const std::int64_t bottom = std::min<std::int64_t>(highY / 2, static_cast<std::int64_t>(view.y) + view.h) + 1;
    if (left > right || top > bottom)
        return true;
    // The pixels tested lie within a pixel and a half of the triangle's bounds, so no edge value
    // exceeds twice the product of the bounds' doubled sides, three added to each: a triangle no
    // more than 32764 half-pixels across either way cannot overflow. Particles and most sprites
    // are far smaller, and the check runs for every turned one each frame.
    constexpr std::int64_t kSafeSpan = 32767;
    if (highX - lowX + 3 <= kSafeSpan && highY - lowY + 3 <= kSafeSpan)
        return true;
    for (int from = 0; from < 3; ++from) {
        const int to = (from + 1) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            const std::int64_t px = ((corner & 1) ? right : left) * 2 + 1;
            const std::int64_t py = ((corner & 2) ? bottom : top) * 2 + 1;
            if (std::llabs(edge(from, to, px, py)) > kFixedLimit)
                return false;
        }
    }
    return true;
}

// A quad's corners start at the texel corner nearest the texture's origin and go round by the
// source's top edge.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// The same two triangles, each begun one corner on so that the origin's corner comes last: the
// renderer fills them pixel for pixel alike, and its texel sums stay small however large the
// quad is, unless its source lies deep inside a big texture.
constexpr int kTurnedIndices[6] = {1, 2, 0, 2, 3, 0};

bool QuadFillsSafely(const SDL_Vertex* quad, const int* indices, int textureWidth, int textureHeight,
                     const SDL_Rect& view) {
    return TriangleFillsSafely(quad, indices, textureWidth, textureHeight, view) &&
           TriangleFillsSafely(quad, indices + 3, textureWidth, textureHeight, view);
}

// Where a sprite's texel corners land on the target, and back.
class SpriteMapping {
public:
    SpriteMapping(const SpriteDraw& sprite, const Rect& source, int textureWidth, int textureHeight)
        : m_sprite(sprite), m_source(source), m_textureWidth(textureWidth), m_textureHeight(textureHeight),
          m_cos(std::cos(sprite.rotation)),
          m_sin(std::sin(sprite.rotation)), m_color{static_cast<Uint8>(sprite.color >> 16),
                                                    static_cast<Uint8>(sprite.color >> 8),
                                                    static_cast<Uint8>(sprite.color),
                                                    static_cast<Uint8>(sprite.color >> 24)} {}

    int TextureWidth() const { return m_textureWidth; }
    int TextureHeight() const { return m_textureHeight; }

    // The corner of texel (x, y) with texture coordinates (u, v).
    SDL_Vertex Corner(int x, int y, float u, float v) const {
        // Source rectangles come from content and may lie anywhere in int: subtract wide.
        const auto offset = [](int a, int b) { return static_cast<float>(static_cast<std::int64_t>(a) - b); };
        const float dx = offset(x, m_source.left) * m_sprite.scaleX - m_sprite.centreX;
        const float dy = offset(y, m_source.top) * m_sprite.scaleY - m_sprite.centreY;
        SDL_Vertex vertex;
        vertex.position.x = dx * m_cos - dy * m_sin + m_sprite.centreX + m_sprite.translateX;
        vertex.position.y = dx * m_sin + dy * m_cos + m_sprite.centreY + m_sprite.translateY;
        vertex.color = m_color;
        vertex.tex_coord.x = u;
        vertex.tex_coord.y = v;
        return vertex;
    }

    // Texture coordinates of the corner of texel (x, y) as a single quad has them.
    SDL_Vertex Corner(int x, int y) const {
        return Corner(x, y, static_cast<float>(x) / static_cast<float>(m_textureWidth),
                      static_cast<float>(y) / static_cast<float>(m_textureHeight));
    }

    // The corner of texel (x, y) with texture coordinates that the software renderer turns back
    // into exactly texel (u, v); the plain quotient falls short now and then.
    SDL_Vertex ExactCorner(int x, int y, int u, int v) const {
        const auto exact = [](int texel, int size) {
            float coordinate = static_cast<float>(texel) / static_cast<float>(size);
            while (static_cast<int>(coordinate * static_cast<float>(size)) < texel)
                coordinate = std::nextafter(coordinate, 2.0f);
            return coordinate;
        };
        return Corner(x, y, exact(u, m_textureWidth), exact(v, m_textureHeight));
    }

    // The texel-space point that lands on target point (x, y); an axis scaled to nothing gives no
    // finite value.
    void TexelAt(double x, double y, double& texelX, double& texelY) const {
        const double dx = x - m_sprite.translateX - m_sprite.centreX;
        const double dy = y - m_sprite.translateY - m_sprite.centreY;
        const double c = std::cos(static_cast<double>(m_sprite.rotation));
        const double s = std::sin(static_cast<double>(m_sprite.rotation));
        texelX = m_source.left + (dx * c + dy * s + m_sprite.centreX) / m_sprite.scaleX;
        texelY = m_source.top + (-dx * s + dy * c + m_sprite.centreY) / m_sprite.scaleY;
    }

    float ScaleX() const { return std::fabs(m_sprite.scaleX); }
    float ScaleY() const { return std::fabs(m_sprite.scaleY); }
    bool IsFinite() const {
        return std::isfinite(m_sprite.scaleX) && std::isfinite(m_sprite.scaleY) && std::isfinite(m_sprite.centreX) &&
               std::isfinite(m_sprite.centreY) && std::isfinite(m_sprite.rotation) &&
               std::isfinite(m_sprite.translateX) && std::isfinite(m_sprite.translateY);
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

enum class Tiling {
    Done,
    TooBig,  // a tile that reaches the viewport is still more than the renderer can fill
    TooMany, // more tiles than a frame can take
};

// Beyond this many tiles under the viewport the mapping is degenerate; nothing of it is drawn.
constexpr std::int64_t kMaxTiles = 1 << 16;

// Tiles of tileWidth x tileHeight texels over `area` that reach the viewport, into vertices and
// indices. Tiles the renderer cannot fill are left out when keepGoing is set.
Tiling CollectTiles(const SpriteMapping& mapping, const Rect& area, int tileWidth, int tileHeight, const SDL_Rect& view,
                    bool keepGoing, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, bool& leftOut) {
    vertices.clear();
    indices.clear();
    const int columns = (area.right - area.left + tileWidth - 1) / tileWidth;
    const int rows = (area.bottom - area.top + tileHeight - 1) / tileHeight;
    // Only the tiles under the viewport: its corners mapped back into the texture bound them,
    // give or take a tile.
    double lowX = HUGE_VAL;
    double highX = -HUGE_VAL;
    double lowY = HUGE_VAL;
    double highY = -HUGE_VAL;
    for (const auto& [cornerX, cornerY] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        double texelX = 0.0;
        double texelY = 0.0;
        mapping.TexelAt(view.x + cornerX * view.w, view.y + cornerY * view.h, texelX, texelY);
        lowX = std::min(lowX, texelX);
        highX = std::max(highX, texelX);
        lowY = std::min(lowY, texelY);
        highY = std::max(highY, texelY);
    }
    const auto range = [](double low, double high, int origin, int tile, int count) {
        if (!std::isfinite(low) || !std::isfinite(high))
            return std::pair{0, count - 1};
        const auto index = [&](double texel) {
            return static_cast<int>(std::clamp(std::floor((texel - origin) / tile), 0.0, count - 1.0));
        };
        return std::pair{std::max(index(low) - 1, 0), std::min(index(high) + 1, count - 1)};
    };
    const auto [firstColumn, lastColumn] = range(lowX, highX, area.left, tileWidth, columns);
    const auto [firstRow, lastRow] = range(lowY, highY, area.top, tileHeight, rows);
    if (static_cast<std::int64_t>(lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > kMaxTiles)
        return Tiling::TooMany;

    const float viewLeft = static_cast<float>(view.x) - 1.0f;
    const float viewTop = static_cast<float>(view.y) - 1.0f;
    const float viewRight = static_cast<float>(view.x + view.w) + 1.0f;
    const float viewBottom = static_cast<float>(view.y + view.h) + 1.0f;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int top = area.top + row * tileHeight;
        const int bottom = std::min(top + tileHeight, area.bottom);
        // The renderer maps a triangle's texels one short of its largest coordinate: inside the
        // sprite the next tile's first texel stands in there, so that texels keep their size
        // across tiles and neighbours meet texel for texel. The sprite's own edges stay as a
        // single quad has them.
        const int bottomTexel = bottom < area.bottom ? bottom + 1 : bottom;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int left = area.left + column * tileWidth;
            const int right = std::min(left + tileWidth, area.right);
            const int rightTexel = right < area.right ? right + 1 : right;
            const SDL_Vertex quad[4] = {mapping.ExactCorner(left, top, left, top),
                                        mapping.ExactCorner(right, top, rightTexel, top),
                                        mapping.ExactCorner(right, bottom, rightTexel, bottomTexel),
                                        mapping.ExactCorner(left, bottom, left, bottomTexel)};
            const auto [minX, maxX] =
                std::minmax({quad[0].position.x, quad[1].position.x, quad[2].position.x, quad[3].position.x});
            const auto [minY, maxY] =
                std::minmax({quad[0].position.y, quad[1].position.y, quad[2].position.y, quad[3].position.y});
            if (maxX < viewLeft || minX > viewRight || maxY < viewTop || minY > viewBottom)
                continue;
            if (!QuadFillsSafely(quad, kTurnedIndices, mapping.TextureWidth(), mapping.TextureHeight(), view)) {
                if (!keepGoing)
                    return Tiling::TooBig;
                leftOut = true;
                continue;
            }
            const int first = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
            for (const int index : kTurnedIndices)
                indices.push_back(first + index);
        }
    }
    return Tiling::Done;
}

// A turned sprite too big for the software renderer, drawn as a grid of smaller quads turned
// about the same centre; corners shared by neighbours are computed alike, so that they meet
// exactly. Tiles off the viewport are skipped, which keeps strong magnifications cheap. What
// even a single texel cannot be filled for (magnified hundreds of times) is left out.
// Planning puts the tiles into the renderer's vertices and indices and says whether none was left
// out, warning once per renderer when some were; the mapping must be finite.
bool PlanTiles(Renderer::Impl& renderer, const SpriteMapping& mapping, const Rect& area, const SDL_Rect& view) {
    // First guess: tiles about `side` pixels across use a quarter of the renderer's range.
    const double deepest = std::max(area.right, area.bottom);
    const double side = std::min(std::sqrt(static_cast<double>(kFixedLimit) / 8.0 / deepest), 4096.0);
    const auto texels = [&](float scale, int whole) {
        const double fit = side / scale;
        return fit >= whole ? whole : std::max(static_cast<int>(fit), 1);
    };
    int tileWidth = texels(mapping.ScaleX(), area.right - area.left);
    int tileHeight = texels(mapping.ScaleY(), area.bottom - area.top);
    bool leftOut = false;
    for (;;) {
        const bool smallest = tileWidth == 1 && tileHeight == 1;
        const Tiling tiling = CollectTiles(mapping, area, tileWidth, tileHeight, view, smallest, renderer.vertices,
                                           renderer.indices, leftOut);
        if (tiling == Tiling::TooMany) {
            renderer.indices.clear();
            leftOut = true;
        }
        if (tiling != Tiling::TooBig)
            break;
        // Halve the side that is longer on the target.
        if (tileHeight == 1 || (tileWidth > 1 && tileWidth * mapping.ScaleX() >= tileHeight * mapping.ScaleY()))
            tileWidth = (tileWidth + 1) / 2;
        else
            tileHeight = (tileHeight + 1) / 2;
    }
    if (leftOut && !renderer.warnedLeftOut) {
        renderer.warnedLeftOut = true;
        std::fprintf(stderr, "warning: a turned sprite too large for the software renderer is drawn in part\n");
    }
    return !leftOut;
}

bool DrawInTiles(Renderer::Impl& renderer, const SpriteMapping& mapping, const Rect& area, const SDL_Rect& view,
                 SDL_Texture* texture) {
    if (!mapping.IsFinite())
        return false;
    const bool whole = PlanTiles(renderer, mapping, area, view);
    if (renderer.indices.empty())
        return whole;
    return SDL_RenderGeometry(renderer.renderer, texture, renderer.vertices.data(),
                              static_cast<int>(renderer.vertices.size()), renderer.indices.data(),
                              static_cast<int>(renderer.indices.size())) == 0 &&
           whole;
}

// A stretched copy of a one-colour picture as the software renderer would blend it, drawn as a
// filled rectangle: the renderer's scaled blit is many times slower per pixel, which a full-screen
// overlay made from a few texels pays every frame. Only where the two give the same pixels: a
// scaled copy (an unscaled one blends with other rounding) that lies wholly on the target (the
// renderer blends clipped stretches through another path too). False: nothing was drawn.
bool FillUniform(SDL_Renderer* renderer, std::uint32_t texel, std::uint32_t modulation, BlendMode blend,
                 const SDL_FRect& dst, const SDL_Rect& src) {
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    int targetWidth = 0;
    int targetHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &targetWidth, &targetHeight) != 0)
        return false;
    // The renderer cuts each of the rectangle's values to whole pixels on its own.
    if (!(dst.x >= 0.0f && dst.y >= 0.0f && dst.x + dst.w <= static_cast<float>(targetWidth) &&
          dst.y + dst.h <= static_cast<float>(targetHeight)))
        return false;
    const SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                        static_cast<int>(dst.h)};
    if (rect.w < 1 || rect.h < 1 || (rect.w == src.w && rect.h == src.h) || view.x + rect.x < 0 ||
        view.y + rect.y < 0 || view.x + rect.x + rect.w > targetWidth || view.y + rect.y + rect.h > targetHeight)
        return false;
    const auto channel = [](std::uint32_t value, int shift) { return (value >> shift) & 0xFFu; };
    const auto modulated = [&](int shift) {
        return static_cast<Uint8>(channel(texel, shift) * channel(modulation, shift) / 255u);
    };
    const Uint8 alpha = modulated(24);
    if (alpha == 0)
        return true; // blending and adding leave the target as it was
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (blend == BlendMode::Normal && alpha == 255)
        mode = SDL_BLENDMODE_NONE; // covers the target: a plain fill gives the same pixels
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColor(renderer, modulated(16), modulated(8), modulated(0), alpha);
    return SDL_RenderFillRect(renderer, &rect) == 0;
}

// A turned sprite as one quad.
struct TurnedQuad {
    TurnedQuad(const SpriteMapping& mapping, const Rect& area)
        : corners{mapping.Corner(area.left, area.top), mapping.Corner(area.right, area.top),
                  mapping.Corner(area.right, area.bottom), mapping.Corner(area.left, area.bottom)} {}

    // The split into two triangles that the software renderer fills safely, or null when neither
    // does (the sprite then goes in tiles).
    const int* SafeTriangles(const SpriteRaster& draw, const SDL_Rect& view) const {
        for (const int* indices : {kQuadIndices, kTurnedIndices})
            if (QuadFillsSafely(corners, indices, draw.textureWidth, draw.textureHeight, view))
                return indices;
        return nullptr;
    }

    SDL_Vertex corners[4];
};

SDL_Rect Viewport(const Renderer::Impl& renderer) {
    SDL_Rect view{0, 0, renderer.width, renderer.height};
    SDL_RenderGetViewport(renderer.renderer, &view);
    return view;
}

// One checked sprite into pixels on the renderer's current target.
bool Rasterise(Renderer::Impl& renderer, const SpriteRaster& draw) {
    const SpriteDraw& sprite = draw.sprite;
    const Rect& source = draw.source;
    const Rect& clipped = draw.clipped;
    SDL_Texture* sdlTexture = draw.texture;
    SDL_SetTextureBlendMode(sdlTexture, draw.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);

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
        // Mirrored copies take the renderer's turning path, which blends with other rounding.
        if (renderer.software && renderer.fillUniform && draw.uniform && flip == SDL_FLIP_NONE &&
            FillUniform(renderer.renderer, *draw.uniform, sprite.color, draw.blend, dst, src)) {
            ++renderer.uniformFills;
            return true;
        }
        SDL_SetTextureColorMod(sdlTexture, static_cast<Uint8>(sprite.color >> 16),
                               static_cast<Uint8>(sprite.color >> 8), static_cast<Uint8>(sprite.color));
        SDL_SetTextureAlphaMod(sdlTexture, static_cast<Uint8>(sprite.color >> 24));
        return SDL_RenderCopyExF(renderer.renderer, sdlTexture, &src, &dst, 0.0, nullptr,
                                 static_cast<SDL_RendererFlip>(flip)) == 0;
    }

    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    const SpriteMapping mapping(sprite, source, draw.textureWidth, draw.textureHeight);
    const TurnedQuad quad(mapping, clipped);
    if (!renderer.software)
        return SDL_RenderGeometry(renderer.renderer, sdlTexture, quad.corners, 4, kQuadIndices, 6) == 0;
    const SDL_Rect view = Viewport(renderer);
    if (const int* indices = quad.SafeTriangles(draw, view))
        return SDL_RenderGeometry(renderer.renderer, sdlTexture, quad.corners, 4, indices, 6) == 0;
    return DrawInTiles(renderer, mapping, clipped, view, sdlTexture);
}

// What rasterising a kept draw will return, known when it is kept: only a turned sprite that the
// software renderer fills in tiles can come out in part, which planning its tiles tells (and
// warns of) without filling them. The viewport the plan uses stays until the draw is rasterised:
// the back buffer's size changes only after the kept draws are rasterised.
bool KeptDrawIsWhole(Renderer::Impl& renderer, const SpriteRaster& draw) {
    if (draw.sprite.rotation == 0.0f || !renderer.software)
        return true;
    const SpriteMapping mapping(draw.sprite, draw.source, draw.textureWidth, draw.textureHeight);
    const SDL_Rect view = Viewport(renderer);
    return TurnedQuad(mapping, draw.clipped).SafeTriangles(draw, view) ||
           (mapping.IsFinite() && PlanTiles(renderer, mapping, draw.clipped, view));
}

bool ReadTarget(SDL_Renderer* renderer, int width, std::uint32_t* pixels) {
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4) == 0;
}

} // namespace

void Renderer::Impl::DropDeferred() {
    deferred.clear();
    clearPending = false;
    for (SDL_Texture* texture : retired)
        SDL_DestroyTexture(texture);
    retired.clear();
    for (const std::unique_ptr<Texture::Impl>& file : retiredFiles)
        if (file->texture)
            SDL_DestroyTexture(file->texture);
    retiredFiles.clear();
    ++deferredEpoch;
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
        int targetWidth = 0;
        int targetHeight = 0;
        if (checkTarget && (SDL_QueryTexture(checkTarget, nullptr, nullptr, &targetWidth, &targetHeight) != 0 ||
                            targetWidth != drawn.width || targetHeight != drawn.height)) {
            SDL_DestroyTexture(checkTarget);
            checkTarget = nullptr;
        }
        if (!checkTarget)
            checkTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, drawn.width,
                                            drawn.height);
        if (replayed.width != drawn.width || replayed.height != drawn.height)
            replayed.Resize(drawn.width, drawn.height);
        bool ok = checkTarget && SDL_SetRenderTarget(renderer, checkTarget) == 0;
        if (ok) {
            if (clearPending)
                ClearTarget(renderer);
            else
                ok = SDL_UpdateTexture(checkTarget, nullptr, checkedBase.data(), drawn.width * 4) == 0;
            // The replay is the check's own: the draws were counted when they were made.
            const std::uint64_t fills = uniformFills;
            for (const SpriteRaster& draw : deferred)
                Rasterise(*this, draw);
            uniformFills = fills;
            ok = ok && ReadTarget(renderer, drawn.width, replayed.pixels.data());
            SDL_SetRenderTarget(renderer, backBuffer);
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
    textureImpl.drawnInEpoch = impl.deferredEpoch;
    return impl.drawing == HeadlessDrawing::Checked ? Rasterise(impl, draw) : KeptDrawIsWhole(impl, draw);
}

void Renderer::Present() {
    SDL_RenderPresent(m_impl->renderer);
}

bool Renderer::ReadPixels(PixelBuffer& out) {
    if (m_impl->drawing == HeadlessDrawing::Deferred)
        m_impl->RasteriseDeferred();
    m_impl->RefreshOutputSize();
    out.Resize(m_impl->width, m_impl->height);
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
