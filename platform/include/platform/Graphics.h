#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Windows, renderers, textures and image decoding. Every pixel crossing this interface is
// ARGB8888: one 32-bit value 0xAARRGGBB per pixel (bytes B, G, R, A in memory).
namespace platform::gfx {

// An allocator whose resize leaves new elements uninitialised: decoders and read-backs write
// every pixel, and zero-filling image-sized blocks first would cost as much again.
template <class T> class UninitialisedAllocator : public std::allocator<T> {
public:
    template <class U> struct rebind { using other = UninitialisedAllocator<U>; };
    using std::allocator<T>::allocator;
    template <class U> void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using PixelVector = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

// A decoded image or a frame read back from the renderer. Rows top to bottom, no padding.
// Growing pixels leaves the new ones undefined (Resize fills them).
struct PixelBuffer {
    int width = 0;
    int height = 0;
    PixelVector pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Resize(int w, int h, std::uint32_t fill = 0);
    // The size, its pixels left undefined: for a caller that writes every one of them.
    void Reshape(int w, int h);
};

// The largest side of an image any texture of the game has, with room to spare. Headers that
// claim more are refused before anything is allocated for them.
constexpr int kMaxImageSide = 8192;

// Decodes PNG, JPEG, BMP or TGA bytes into ARGB8888, whatever the file held; no other format is
// tried. The format is taken from the content's signature; bytes without one are read as TGA
// when their header makes sense as one. The header is checked first: sides within
// kMaxImageSide, and files whose pixels are stored plainly or in runs (BMP, TGA) must hold
// what the header claims. nameHint (UTF-8) only names the file in messages. Safe to call from
// any thread. On failure out is emptied and error (when given) says why; a file that decodes
// but is damaged (a JPEG cut short, its end grey) gives a one-line warning, empty otherwise.
bool DecodeImage(const std::uint8_t* data, std::size_t size, std::string_view nameHint, PixelBuffer& out,
                 std::string* error = nullptr, std::string* warning = nullptr);
bool DecodeImageFile(const std::filesystem::path& path, PixelBuffer& out, std::string* error = nullptr);

// An image file made ready to become a texture: decoded, or (headless, see
// SetHeadlessLazyDecoding) its file kept with the size its header gives, to be decoded when its
// pixels are first needed.
struct PreparedImage {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;                // the decoded image, unless encoded holds the file
    std::vector<std::uint8_t> encoded; // the file, for a decode on first use
    std::string name;                  // names the file in the warning of a late decode
    bool IsDecoded() const { return encoded.empty(); }
};

// Checks and decodes as DecodeImage does, with its errors and warnings. When mayKeepEncoded says
// the caller needs no pixels, the headless back end decodes lazily and the file is a PNG whose
// structure checks out (every chunk whole with its checksum, a usable header, image data), the
// bytes are kept instead. Safe to call from any thread.
bool PrepareImage(std::vector<std::uint8_t> bytes, std::string_view nameHint, bool mayKeepEncoded, PreparedImage& out,
                  std::string* error = nullptr, std::string* warning = nullptr);

// PNG encoding, for generated fixtures and golden images.
bool EncodePng(const PixelBuffer& image, std::vector<std::uint8_t>& out);
bool SavePng(const PixelBuffer& image, const std::filesystem::path& path);

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

// The primary display's modes in the order the system lists them (one entry per refresh rate
// and depth), and the desktop's bounds. Headless reports the simulated display below.
std::vector<DisplayMode> ListDisplayModes();
Rect DesktopRect();

// The display the headless back end pretends to have (default: a 1280x1024 desktop with the
// 32-bit modes 1280x1024 and 1024x768). Modes empty: just the desktop size. Its full screen
// chooses a mode as a real display does (see Window).
void SetHeadlessDisplay(int desktopWidth, int desktopHeight, std::vector<DisplayMode> modes = {});

enum class BlendMode {
    Normal,   // source alpha, inverse source alpha
    Additive, // source alpha, one
};

enum class TextureAccess {
    Static,    // written now and then with Update
    Streaming, // written every frame with Lock/Unlock (video)
};

class Renderer;

// A texture of one renderer. Its pixels can be replaced but not read back.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TextureAccess Access() const { return m_access; }

    // Replaces the whole texture; the buffer must have the texture's size.
    bool Update(const PixelBuffer& pixels);
    bool Update(const std::uint32_t* pixels, int pitchBytes);

    // Write-only access to the whole texture: the memory's old contents are undefined.
    // Unlock uploads what was written. False when already locked or the texture is gone.
    bool Lock(std::uint32_t*& pixels, int& pitchBytes);
    bool Unlock();

    // False once the renderer that made it has been destroyed.
    bool IsValid() const;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    friend class Renderer;
    Texture(std::unique_ptr<Impl> impl, int width, int height, TextureAccess access);

    std::unique_ptr<Impl> m_impl;
    int m_width = 0;
    int m_height = 0;
    TextureAccess m_access = TextureAccess::Static;
};

// One textured quad, transformed like this: the source rectangle (w x h texels) is laid at
// the origin, scaled by (scaleX, scaleY) about the origin (a negative factor mirrors it onto
// the other side of the origin), turned by rotation radians (clockwise on screen) about
// (centreX, centreY) in those scaled pixels, then moved by (translateX, translateY).
// All in back-buffer pixels.
struct SpriteDraw {
    const Texture* texture = nullptr;
    bool useSource = false; // false: the whole texture
    Rect source;            // texels, right and bottom exclusive
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float rotation = 0.0f;
    float translateX = 0.0f;
    float translateY = 0.0f;
    std::uint32_t color = 0xFFFFFFFFu; // ARGB modulation of the texels
};

// Draws into the back buffer of a window. Owned by its Window.
class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Back-buffer size in pixels: what the window got, which a real window system may change.
    int Width() const;
    int Height() const;
    bool IsSoftware() const;

    std::unique_ptr<Texture> CreateTexture(int width, int height, TextureAccess access = TextureAccess::Static);
    std::unique_ptr<Texture> CreateTexture(const PixelBuffer& pixels);
    // A static texture of a prepared image; one kept encoded is decoded when its pixels are first
    // needed (a file that then fails to decode draws nothing, with one warning line).
    std::unique_ptr<Texture> CreateTexture(PreparedImage image);

    void SetBlendMode(BlendMode mode);
    BlendMode GetBlendMode() const;

    // Opaque black.
    void Clear();
    // Draws with the current blend mode; false for an invalid texture or source rectangle, and
    // for a turned sprite the software renderer can fill only in part (a one-time warning says so).
    bool DrawSprite(const SpriteDraw& sprite);
    void Present();

    // The back buffer's current contents; after Present, the frame just shown (headless).
    bool ReadPixels(PixelBuffer& out);

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    friend class Window;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The game's one window with its renderer. The back end chosen at platform::Init decides
// whether it is a real window (sdl) or a back buffer in memory (headless). A window is asked
// for a client area of width x height. Full screen switches the display to the smallest mode at
// least that large (the narrower, then the lower one; a real display with no such mode refuses,
// the headless one gives the size asked for), so the size obtained may be larger: Width and
// Height tell it.
class Window {
public:
    static std::unique_ptr<Window> Open(std::string_view titleUtf8, int width, int height, bool fullScreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Resizes the back buffer and switches between windowed (centred on the desktop) and full
    // screen, as Open chooses the size. Textures survive.
    bool ChangeMode(int width, int height, bool fullScreen);

    // The size obtained, the back buffer's.
    int Width() const;
    int Height() const;
    bool IsFullScreen() const;
    Renderer& GetRenderer();

    // Size of the client area as the system reports it (headless: the back buffer).
    void ClientSize(int& width, int& height) const;

    // Moves the system pointer to a point of the client area (window pixels) and queues the
    // mouse move the game sees for it, with no button flags, so that whatever follows the
    // pointer follows at once. The headless back end only records the point
    // (platform::cursor::GetHeadlessRecord). False when the move could not be queued.
    bool WarpPointer(int x, int y);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform::gfx
