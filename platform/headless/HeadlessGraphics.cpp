#include "../src/GraphicsInternal.h"
#include "../src/SpriteResampler.h"
#include "../src/SystemCursorInternal.h"

#include <cstdio>
#include <mutex>

namespace platform::gfx {
namespace {

// Large enough for the game's window: a desktop of the window's own size would force
// full screen.
struct HeadlessDisplay {
    std::mutex mutex;
    int width = 1280;
    int height = 1024;
    std::vector<DisplayMode> modes{{1280, 1024, 32, 60}, {1024, 768, 32, 60}};
};

HeadlessDisplay& Display() {
    static HeadlessDisplay display;
    return display;
}

// The size full screen gets for a request, as the real display chooses it: the smallest mode at
// least as large on both sides (narrower first, then lower). Where a real display has no such
// mode and refuses, the pretended one gives the size asked for.
void FullScreenSize(int& width, int& height) {
    HeadlessDisplay& display = Display();
    std::lock_guard<std::mutex> lock(display.mutex);
    const DisplayMode* closest = nullptr;
    for (const DisplayMode& mode : display.modes) {
        // The game draws in 32 bits; a display's other depths are not offered to it.
        if (mode.bitsPerPixel != 32 || mode.width < width || mode.height < height)
            continue;
        if (!closest || mode.width < closest->width || (mode.width == closest->width && mode.height < closest->height))
            closest = &mode;
    }
    if (closest) {
        width = closest->width;
        height = closest->height;
    }
}

class HeadlessWindow final : public Window::Impl {
public:
    bool ChangeMode(int newWidth, int newHeight, bool newFullScreen) override {
        if (newFullScreen)
            FullScreenSize(newWidth, newHeight);
        if (!detail::ResizeHeadlessBackBuffer(*renderer->GetImpl(), newWidth, newHeight))
            return false;
        fullScreen = newFullScreen;
        return true;
    }

    void ClientSize(int& w, int& h) const override {
        w = renderer->Width();
        h = renderer->Height();
    }

    void MovePointer(int x, int y) override { cursor::detail::HeadlessWarpPointer(x, y); }
};

} // namespace

void SetHeadlessDisplay(int desktopWidth, int desktopHeight, std::vector<DisplayMode> modes) {
    HeadlessDisplay& display = Display();
    std::lock_guard<std::mutex> lock(display.mutex);
    display.width = desktopWidth;
    display.height = desktopHeight;
    if (modes.empty())
        modes.push_back({desktopWidth, desktopHeight, 32, 60});
    display.modes = std::move(modes);
}

namespace detail {
namespace {

// A back buffer of the size and the software renderer that draws on it; both null when either
// cannot be made (the warning written).
struct HeadlessBackBuffer {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    void Free() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }
};

HeadlessBackBuffer MakeBackBuffer(int width, int height) {
    HeadlessBackBuffer made;
    made.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    made.renderer = made.surface ? SDL_CreateSoftwareRenderer(made.surface) : nullptr;
    if (!made.renderer) {
        std::fprintf(stderr, "warning: cannot make a %dx%d headless back buffer: %s\n", width, height, SDL_GetError());
        made.Free();
    }
    return made;
}

} // namespace

std::vector<DisplayMode> HeadlessDisplayModes() {
    HeadlessDisplay& display = Display();
    std::lock_guard<std::mutex> lock(display.mutex);
    return display.modes;
}

Rect HeadlessDesktopRect() {
    HeadlessDisplay& display = Display();
    std::lock_guard<std::mutex> lock(display.mutex);
    return Rect{0, 0, display.width, display.height};
}

bool ResizeHeadlessBackBuffer(Renderer::Impl& renderer, int width, int height) {
    // Draws kept for the old back buffer land there before it goes.
    renderer.RasteriseDeferred();
    renderer.checkedBase.clear();
    if (renderer.backBuffer && renderer.backBuffer->w == width && renderer.backBuffer->h == height) {
        // As a new back buffer starts.
        SDL_FillRect(renderer.backBuffer, nullptr, 0u);
        return true;
    }
    for (const Texture::Impl* texture : renderer.textures)
        if (texture->locked) {
            std::fprintf(stderr, "warning: cannot resize the headless back buffer while a texture is locked\n");
            return false;
        }
    HeadlessBackBuffer made = MakeBackBuffer(width, height);
    if (!made.renderer)
        return false;
    // The resampler is made anew for the new renderer when next needed.
    renderer.resampler.reset();
    if (!renderer.store.MoveTo(made.renderer)) {
        std::fprintf(stderr, "warning: cannot move the textures to a %dx%d headless back buffer: %s\n", width, height,
                     SDL_GetError());
        made.Free();
        return false;
    }
    SDL_DestroyRenderer(renderer.renderer);
    SDL_FreeSurface(renderer.backBuffer);
    renderer.renderer = made.renderer;
    renderer.backBuffer = made.surface;
    renderer.width = width;
    renderer.height = height;
    return true;
}

OpenedWindow OpenHeadlessWindow(int width, int height, bool fullScreen) {
    OpenedWindow opened;
    if (fullScreen)
        FullScreenSize(width, height);
    HeadlessBackBuffer made = MakeBackBuffer(width, height);
    if (!made.renderer)
        return opened;
    auto renderer = std::make_unique<Renderer::Impl>(made.renderer);
    renderer->backBuffer = made.surface;
    renderer->width = width;
    renderer->height = height;
    renderer->software = true;
    renderer->drawing = GetHeadlessDrawing();
    opened.window = std::make_unique<HeadlessWindow>();
    opened.renderer = std::move(renderer);
    return opened;
}

} // namespace detail
} // namespace platform::gfx
