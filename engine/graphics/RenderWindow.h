#pragma once

#include "platform/Graphics.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How the logical 1024x768 screen lands on the back buffer: a logical point p is drawn at
// p * scale + offset, and sprite sizes are multiplied by the scale.
struct SceneMapping {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int offsetX = 0;
    int offsetY = 0;
};

// Window point to logical point: (w - offset) / scale, truncated toward zero.
void WindowToScene(const SceneMapping& mapping, int& x, int& y);

struct DisplayModeSize {
    int width = 0;
    int height = 0;
};

// The game window and its renderer. One instance, owned by the game object; the most recently
// created one is reachable through Current() for the texture manager and sprite drawing.
class ERenderWindow {
public:
    static constexpr int kLogicalWidth = 1024;
    static constexpr int kLogicalHeight = 768;

    ERenderWindow();
    ~ERenderWindow();
    ERenderWindow(const ERenderWindow&) = delete;
    ERenderWindow& operator=(const ERenderWindow&) = delete;

    // Opens the window, asking for a client area of width x height; full screen may get a larger
    // mode. False (window and renderer released) when either cannot be made.
    bool Create(std::u16string_view title, int width, int height, bool fullScreen);
    // Nothing when the request equals the last one. The mapping follows the size obtained.
    bool ChangeMode(int width, int height, bool fullScreen);
    // Releases the renderer and the window; leaving full screen restores the desktop mode.
    // Safe to call more than once.
    void Release();

    // The logical screen on a back buffer of width x height, in any mode: scaled to fit whole,
    // centred, bars on the two sides left over; 1024x768 itself is the identity.
    void UpdateSceneScale(int width, int height);
    // Takes the back buffer's size as the window system has it now (it may have given another
    // size than asked for, or changed it since) and maps the logical screen onto it.
    void SyncBackBuffer();
    const SceneMapping& GetSceneMapping() const { return m_mapping; }
    void WindowToScene(int& x, int& y) const { ::WindowToScene(m_mapping, x, y); }

    // 32-bit modes of the primary display in the order reported; null gives 0.
    int EnumDisplayModes(std::vector<DisplayModeSize>* modes) const;
    // The widest mode (the later one on equal widths) has a ratio of at least 1.6. Null modes:
    // the display's own.
    bool IsWideScreenAvailable(const std::vector<DisplayModeSize>* modes) const;
    // Null out or useKept false: refreshes the kept rectangle (out untouched); otherwise copies
    // the kept one to out. Right and bottom are the desktop's width and height.
    void GetDesktopRect(platform::gfx::Rect* out, bool useKept);

    bool IsFullScreen() const { return m_fullScreen; }
    // The mode asked for last.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The size obtained for it (full screen may get a larger mode), as last synchronised.
    int GetBackBufferWidth() const { return m_backBufferWidth; }
    int GetBackBufferHeight() const { return m_backBufferHeight; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    const std::u16string& GetTitle() const { return m_title; }

    // Null before Create and after Release.
    platform::gfx::Window* GetWindow() const { return m_window.get(); }
    platform::gfx::Renderer* GetRenderer() const;

    // The render window created last and not yet released, or null.
    static ERenderWindow* Current();

private:
    bool m_fullScreen = false;
    int m_width = 0;
    int m_height = 0;
    int m_backBufferWidth = 0;
    int m_backBufferHeight = 0;
    platform::gfx::Rect m_desktop;
    std::u16string m_title;
    bool m_active = false;
    SceneMapping m_mapping;
    std::unique_ptr<platform::gfx::Window> m_window;
};

// The renderer of ERenderWindow::Current(), or null.
platform::gfx::Renderer* CurrentRenderer();
