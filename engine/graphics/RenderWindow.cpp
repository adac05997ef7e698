#include "engine/graphics/RenderWindow.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"

namespace {
ERenderWindow* g_current = nullptr;
}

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
    GetDesktopRect(nullptr, false);
    m_title.assign(title);
    m_fullScreen = fullScreen;
    UpdateSceneScale(width, height, fullScreen);
    std::string titleUtf8;
    WideToUtf8(m_title, titleUtf8);
    m_window = platform::gfx::Window::Open(titleUtf8, width, height, fullScreen);
    if (!m_window) {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    g_current = this;
    return true;
}

bool ERenderWindow::ChangeMode(int width, int height, bool fullScreen) {
    if (width == m_width && height == m_height && fullScreen == m_fullScreen)
        return true;
    UpdateSceneScale(width, height, fullScreen);
    // A failed switch leaves the old mode on screen; the mapping still follows the request, as
    // the device reset it replaces was never checked either.
    if (m_window && !m_window->ChangeMode(width, height, fullScreen))
        engine::LogWarning("cannot change the display mode to %dx%d", width, height);
    m_width = width;
    m_height = height;
    m_fullScreen = fullScreen;
    return true;
}

void ERenderWindow::Release() {
    m_window.reset();
    if (g_current == this)
        g_current = nullptr;
}

void ERenderWindow::UpdateSceneScale(int width, int height, bool fullScreen) {
    if (fullScreen && (width != kLogicalWidth || height != kLogicalHeight)) {
        const float s = static_cast<float>(height) / static_cast<float>(kLogicalHeight);
        m_mapping.scaleX = s;
        m_mapping.scaleY = s;
        m_mapping.offsetX = static_cast<int>(static_cast<float>(width / 2) - 512.0f * s);
        m_mapping.offsetY = 0;
    } else {
        m_mapping = SceneMapping{};
    }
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
