/*
 * Opens and closes the game window and fits the 1024x768 logical screen onto the back buffer it
 * really got. Create and ChangeMode record the requested mode, then SyncBackBuffer reads the
 * window's actual size and hands a changed one to UpdateSceneScale, which rebuilds the mapping.
 * WindowToScene applies that mapping backwards to window points. g_current links the window to
 * drawing code: a successful Create sets it and Release clears it.
 */
#include "engine/graphics/RenderWindow.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"

namespace {
ERenderWindow* g_current = nullptr;
}

// At 1920x1080 the scale is 1.40625 and offsetX is 240, so x = 960 gives 720 / 1.40625 = 512.
// Points on the bars fall outside the logical screen: x = 100 gives -99.
void WindowToScene(const SceneMapping& mapping, int& x, int& y) {
    x = static_cast<int>(static_cast<float>(x - mapping.offsetX) / mapping.scaleX);
    y = static_cast<int>(static_cast<float>(y - mapping.offsetY) / mapping.scaleY);
}

ERenderWindow::ERenderWindow() = default;

ERenderWindow::~ERenderWindow() {
    Release();
}

bool ERenderWindow::Create(std::u16string_view title, int width, int height, bool fullScreen) {
    Release();
    // Refreshed before the window opens, so the kept rectangle is the desktop as it was before any
    // full-screen switch made here.
    GetDesktopRect(nullptr, false);
    m_title.assign(title);
    m_fullScreen = fullScreen;
    std::string titleUtf8;
    WideToUtf8(m_title, titleUtf8);
    m_window = platform::gfx::Window::Open(titleUtf8, width, height, fullScreen);
    if (!m_window) {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    // Zeroed so that SyncBackBuffer sees a changed size and rebuilds the mapping for the new
    // window.
    m_backBufferWidth = 0;
    m_backBufferHeight = 0;
    SyncBackBuffer();
    g_current = this;
    return true;
}

bool ERenderWindow::ChangeMode(int width, int height, bool fullScreen) {
    // Compared with the last request, not the size obtained, so a larger full-screen mode does not
    // cause another switch.
    if (width == m_width && height == m_height && fullScreen == m_fullScreen)
        return true;
    // A failed switch leaves the old mode on screen, and the mapping follows what is there.
    if (m_window && !m_window->ChangeMode(width, height, fullScreen))
        engine::LogWarning("cannot change the display mode to %dx%d", width, height);
    m_width = width;
    m_height = height;
    m_fullScreen = m_window ? m_window->IsFullScreen() : fullScreen;
    if (m_window) {
        SyncBackBuffer();
    } else {
        // With no window to ask, the requested size stands for the back buffer.
        m_backBufferWidth = width;
        m_backBufferHeight = height;
        UpdateSceneScale(width, height);
    }
    return true;
}

void ERenderWindow::SyncBackBuffer() {
    if (!m_window)
        return;
    const int width = m_window->Width();
    const int height = m_window->Height();
    if (width == m_backBufferWidth && height == m_backBufferHeight)
        return;
    m_backBufferWidth = width;
    m_backBufferHeight = height;
    UpdateSceneScale(width, height);
}

void ERenderWindow::Release() {
    m_window.reset();
    // Releasing an older window must not unhook a newer one that has become current.
    if (g_current == this)
        g_current = nullptr;
}

void ERenderWindow::UpdateSceneScale(int width, int height) {
    // An empty or negative size also gets the identity, which keeps the scale above zero for the
    // division in WindowToScene.
    if ((width == kLogicalWidth && height == kLogicalHeight) || width <= 0 || height <= 0) {
        m_mapping = SceneMapping{};
        return;
    }
    // The whole logical screen fits on the axis that is shorter for its ratio; the other axis
    // gets the bars. Compared in integers, so that an exact 4:3 size scales with no bars.
    const bool fitsHeight =
        static_cast<long long>(width) * kLogicalHeight >= static_cast<long long>(height) * kLogicalWidth;
    // For 1920x1080, 1920 * 768 exceeds 1080 * 1024, so the height decides: s = 1080 / 768 =
    // 1.40625, offsetX = 960 - 512 * s = 240 and offsetY = 540 - 384 * s = 0.
    const float s = fitsHeight ? static_cast<float>(height) / static_cast<float>(kLogicalHeight)
                               : static_cast<float>(width) / static_cast<float>(kLogicalWidth);
    m_mapping.scaleX = s;
    m_mapping.scaleY = s;
    m_mapping.offsetX = static_cast<int>(static_cast<float>(width / 2) - static_cast<float>(kLogicalWidth / 2) * s);
    m_mapping.offsetY = static_cast<int>(static_cast<float>(height / 2) - static_cast<float>(kLogicalHeight / 2) * s);
}

int ERenderWindow::EnumDisplayModes(std::vector<DisplayModeSize>* modes) const {
    if (!modes)
        return 0;
    modes->clear();
    for (const platform::gfx::DisplayMode& mode : platform::gfx::ListDisplayModes())
        if (mode.bitsPerPixel == 32)
            modes->push_back({mode.width, mode.height});
    return static_cast<int>(modes->size());
}

bool ERenderWindow::IsWideScreenAvailable(const std::vector<DisplayModeSize>* modes) const {
    std::vector<DisplayModeSize> own;
    if (!modes) {
        EnumDisplayModes(&own);
        modes = &own;
    }
    int width = 0;
    int height = 0;
    for (const DisplayModeSize& mode : *modes) {
        if (mode.width >= width) {
            width = mode.width;
            height = mode.height;
        }
    }
    // An empty list leaves both at zero and gives false before the division. 1920x1080 (1.78)
    // passes, 1280x1024 (1.25) does not.
    return width != 0 && height != 0 && static_cast<float>(width) / static_cast<float>(height) >= 1.6f;
}

void ERenderWindow::GetDesktopRect(platform::gfx::Rect* out, bool useKept) {
    if (!out || !useKept) {
        m_desktop = platform::gfx::DesktopRect();
        return;
    }
    *out = m_desktop;
}

platform::gfx::Renderer* ERenderWindow::GetRenderer() const {
    return m_window ? &m_window->GetRenderer() : nullptr;
}

ERenderWindow* ERenderWindow::Current() {
    return g_current;
}

platform::gfx::Renderer* CurrentRenderer() {
    return g_current ? g_current->GetRenderer() : nullptr;
}
