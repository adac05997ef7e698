#include "../src/GraphicsInternal.h"

#include <cstdio>
#include <string>

namespace platform::gfx {
namespace {

class SdlWindow final : public Window::Impl {
public:
    ~SdlWindow() override {
        renderer.reset();
        if (window)
            SDL_DestroyWindow(window);
    }

    bool ChangeMode(int newWidth, int newHeight, bool newFullScreen) override {
        if (newFullScreen) {
            SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, newWidth, newHeight, 0, nullptr};
            SDL_DisplayMode closest;
            const int display = SDL_GetWindowDisplayIndex(window);
            if (!SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest)) {
                std::fprintf(stderr, "warning: no %dx%d display mode: %s\n", newWidth, newHeight, SDL_GetError());
                return false;
            }
            if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
                SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowDisplayMode(window, &closest);
            // The window covers the mode before it goes full screen: without a window manager
            // nothing else would resize it, and the picture would be cut to the old size.
            SDL_Rect bounds{0, 0, 0, 0};
            SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
            SDL_SetWindowSize(window, closest.w, closest.h);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
                std::fprintf(stderr, "warning: cannot switch to full screen: %s\n", SDL_GetError());
                return false;
            }
        } else {
            if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
                SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowSize(window, newWidth, newHeight);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        SDL_ShowWindow(window);
        fullScreen = newFullScreen;
        return true;
    }

    void ClientSize(int& w, int& h) const override { SDL_GetWindowSize(window, &w, &h); }

    void MovePointer(int x, int y) override { SDL_WarpMouseInWindow(window, x, y); }

    SDL_Window* window = nullptr;
};

} // namespace

namespace detail {

OpenedWindow OpenSdlWindow(std::string_view titleUtf8, int width, int height, bool fullScreen) {
    OpenedWindow opened;
    const std::string title(titleUtf8);
    auto window = std::make_unique<SdlWindow>();
    // The size given is the client area's; SDL adds the frame around it. Hidden until its mode
    // is set, which full screen sets as a later change does.
    // A full-screen window starts where the display does: a hidden window keeps its first place
    // when it is shown.
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &bounds);
    const int x = fullScreen ? bounds.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = fullScreen ? bounds.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window->window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN);
    if (!window->window) {
        std::fprintf(stderr, "warning: cannot open the window: %s\n", SDL_GetError());
        return opened;
    }
    if (fullScreen && !window->ChangeMode(width, height, true))
        return opened;
    SDL_ShowWindow(window->window);
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer)
        sdlRenderer = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        std::fprintf(stderr, "warning: cannot create a renderer: %s\n", SDL_GetError());
        return opened;
    }
    auto renderer = std::make_unique<Renderer::Impl>(sdlRenderer);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer->renderer, &info) == 0)
        renderer->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    renderer->width = width;
    renderer->height = height;
    renderer->RefreshOutputSize();
    opened.window = std::move(window);
    opened.renderer = std::move(renderer);
    return opened;
}

std::vector<DisplayMode> SdlDisplayModes() {
    std::vector<DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            break;
        // Depth as the bytes a pixel takes: a 24-bit colour padded to 32 counts as 32.
        modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate});
    }
    return modes;
}

Rect SdlDesktopRect() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return Rect{};
    return Rect{0, 0, mode.w, mode.h};
}

} // namespace detail
} // namespace platform::gfx
