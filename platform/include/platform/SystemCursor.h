#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The system mouse cursor: colour cursors made from icon files, the system's own shapes, the
// one shown over the window, and a display counter (the cursor shows while the counter is 0 or
// more, so every hide must be paired with a show).
namespace platform::cursor {

enum class SystemShape { Arrow, Wait };

// A cursor of the running back end. One made before a platform::Shutdown is dead afterwards:
// setting it does nothing and destroying it is safe.
class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // The icon file's name, or "arrow" / "wait" for the system's shapes.
    const std::string& Name() const { return m_name; }

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

    // Made by the functions below only.
    Cursor(std::unique_ptr<Impl> impl, std::string name);

private:
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
};

// A colour cursor from an icon (.ico) file, hot spot at the image's centre. Null, with a
// warning naming the file, when it cannot be read or decoded.
std::unique_ptr<Cursor> LoadIconCursor(const std::filesystem::path& file);
std::unique_ptr<Cursor> MakeSystemCursor(SystemShape shape);

// Shows cursor over the window from now on; null leaves the current one.
void SetCursor(const Cursor* cursor);
// Adds 1 (show) or takes 1 (hide) from the display counter and returns the new count. The
// counter starts at 0 at platform::Init.
int ShowCursor(bool show);

// A point the system pointer was moved to, in window pixels.
struct PointerWarp {
    int x = 0;
    int y = 0;
    bool operator==(const PointerWarp&) const = default;
};

// What the headless back end was asked to do since platform::Init.
struct HeadlessRecord {
    int showCalls = 0;
    int hideCalls = 0;
    int displayCount = 0;
    int setCalls = 0;
    // Name() of the cursor set last; empty before the first SetCursor.
    std::string current;
    // Every pointer move of gfx::Window::WarpPointer, oldest first.
    std::vector<PointerWarp> warps;
};
HeadlessRecord GetHeadlessRecord();

} // namespace platform::cursor
