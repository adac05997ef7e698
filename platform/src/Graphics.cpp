#include "GraphicsInternal.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform::gfx {

void PixelBuffer::Resize(int w, int h, std::uint32_t fill) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<std::size_t>(width) * height, fill);
}

// ---- textures ------------------------------------------------------------------------------

Texture::Texture(std::unique_ptr<Impl> impl, int width, int height, TextureAccess access)
    : m_impl(std::move(impl)), m_width(width), m_height(height), m_access(access) {}

Texture::~Texture() {
    if (m_impl->owner) {
        m_impl->owner->textures.erase(m_impl.get());
        SDL_DestroyTexture(m_impl->texture);
    }
}

bool Texture::IsValid() const {
    return m_impl->owner != nullptr && m_impl->texture != nullptr;
}

bool Texture::Update(const PixelBuffer& pixels) {
    if (pixels.width != m_width || pixels.height != m_height)
        return false;
    return Update(pixels.pixels.data(), m_width * 4);
}

bool Texture::Update(const std::uint32_t* pixels, int pitchBytes) {
    if (!IsValid() || m_impl->locked || !pixels)
        return false;
    return SDL_UpdateTexture(m_impl->texture, nullptr, pixels, pitchBytes) == 0;
}

bool Texture::Lock(std::uint32_t*& pixels, int& pitchBytes) {
    if (!IsValid() || m_impl->locked)
        return false;
    if (m_access == TextureAccess::Streaming) {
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
    const bool ok = SDL_UpdateTexture(m_impl->texture, nullptr, m_impl->scratch.data(), m_width * 4) == 0;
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
    if (backBuffer)
        SDL_DestroyTexture(backBuffer);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (baseSurface)
        SDL_FreeSurface(baseSurface);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Renderer::~Renderer() = default;

int Renderer::Width() const {
    return m_impl->width;
}
int Renderer::Height() const {
    return m_impl->height;
}
bool Renderer::IsSoftware() const {
    return m_impl->software;
}

std::unique_ptr<Texture> Renderer::CreateTexture(int width, int height, TextureAccess access) {
    if (width <= 0 || height <= 0)
        return nullptr;
    SDL_Texture* sdlTexture = SDL_CreateTexture(
        m_impl->renderer, SDL_PIXELFORMAT_ARGB8888,
        access == TextureAccess::Streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!sdlTexture) {
        std::fprintf(stderr, "warning: cannot create a %dx%d texture: %s\n", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeNearest);
    auto impl = std::make_unique<Texture::Impl>();
    impl->texture = sdlTexture;
    impl->owner = m_impl.get();
    m_impl->textures.insert(impl.get());
    return std::unique_ptr<Texture>(new Texture(std::move(impl), width, height, access));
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

void Renderer::Clear() {
    SDL_SetRenderDrawBlendMode(m_impl->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_impl->renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_impl->renderer);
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

    // Source rectangles come from content and may lie anywhere in int: subtract wide.
    const auto offset = [](int a, int b) { return static_cast<float>(static_cast<std::int64_t>(a) - b); };
    const float x0 = offset(clipped.left, source.left) * sprite.scaleX;
    const float y0 = offset(clipped.top, source.top) * sprite.scaleY;
    const float x1 = offset(clipped.right, source.left) * sprite.scaleX;
    const float y1 = offset(clipped.bottom, source.top) * sprite.scaleY;
    const float u0 = static_cast<float>(clipped.left) / static_cast<float>(texture.Width());
    const float v0 = static_cast<float>(clipped.top) / static_cast<float>(texture.Height());
    const float u1 = static_cast<float>(clipped.right) / static_cast<float>(texture.Width());
    const float v1 = static_cast<float>(clipped.bottom) / static_cast<float>(texture.Height());

    const SDL_Color color{static_cast<Uint8>(sprite.color >> 16), static_cast<Uint8>(sprite.color >> 8),
                          static_cast<Uint8>(sprite.color), static_cast<Uint8>(sprite.color >> 24)};
    SDL_Texture* sdlTexture = texture.GetImpl()->texture;
    SDL_SetTextureBlendMode(sdlTexture, m_impl->blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);

    if (sprite.rotation == 0.0f) {
        // Axis-aligned: a plain (possibly mirrored) copy, the renderers' fast path.
        SDL_FRect dst{sprite.translateX + std::min(x0, x1), sprite.translateY + std::min(y0, y1), std::fabs(x1 - x0),
                      std::fabs(y1 - y0)};
        const SDL_Rect src{clipped.left, clipped.top, clipped.right - clipped.left, clipped.bottom - clipped.top};
        int flip = SDL_FLIP_NONE;
        if (sprite.scaleX < 0.0f)
            flip |= SDL_FLIP_HORIZONTAL;
        if (sprite.scaleY < 0.0f)
            flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(sdlTexture, color.a);
        return SDL_RenderCopyExF(m_impl->renderer, sdlTexture, &src, &dst, 0.0, nullptr,
                                 static_cast<SDL_RendererFlip>(flip)) == 0;
    }

    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    const float c = std::cos(sprite.rotation);
    const float s = std::sin(sprite.rotation);
    auto place = [&](float x, float y, float u, float v) {
        const float dx = x - sprite.centreX;
        const float dy = y - sprite.centreY;
        SDL_Vertex vertex;
        vertex.position.x = dx * c - dy * s + sprite.centreX + sprite.translateX;
        vertex.position.y = dx * s + dy * c + sprite.centreY + sprite.translateY;
        vertex.color = color;
        vertex.tex_coord.x = u;
        vertex.tex_coord.y = v;
        return vertex;
    };
    const SDL_Vertex quad[4] = {place(x0, y0, u0, v0), place(x1, y0, u1, v0), place(x1, y1, u1, v1),
                                place(x0, y1, u0, v1)};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    return SDL_RenderGeometry(m_impl->renderer, sdlTexture, quad, 4, kIndices, 6) == 0;
}

void Renderer::Present() {
    SDL_RenderPresent(m_impl->renderer);
}

bool Renderer::ReadPixels(PixelBuffer& out) {
    out.Resize(m_impl->width, m_impl->height);
    if (out.Empty())
        return false;
    if (SDL_RenderReadPixels(m_impl->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), out.width * 4) !=
        0) {
        out.Resize(0, 0);
        return false;
    }
    return true;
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
                                      : detail::OpenHeadlessWindow(width, height);
    if (!opened.window || !opened.renderer)
        return nullptr;
    opened.window->width = width;
    opened.window->height = height;
    opened.window->fullScreen = fullScreen;
    opened.renderer->width = width;
    opened.renderer->height = height;
    opened.window->renderer.reset(new Renderer(std::move(opened.renderer)));
    return std::unique_ptr<Window>(new Window(std::move(opened.window)));
}

bool Window::ChangeMode(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0)
        return false;
    return m_impl->ChangeMode(width, height, fullScreen);
}

int Window::Width() const {
    return m_impl->width;
}
int Window::Height() const {
    return m_impl->height;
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
