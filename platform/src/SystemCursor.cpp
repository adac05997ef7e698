/*
 * Makes mouse cursors from icon files or system shapes, and sets, shows or hides them through SDL
 * or, on any other back end, through a headless record. Each cursor carries the number of the
 * session it was made in, and is set or freed only while that number is current. Starting and
 * stopping the platform both advance the number, so a cursor that outlives its session does
 * nothing.
 */
#include "SystemCursorInternal.h"

#include "platform/Files.h"
#include "platform/Platform.h"

#include <SDL_image.h>

#include <cstdio>
#include <vector>

namespace platform::cursor {
namespace {

unsigned g_session = 0;
// Shows less hides since the platform started; SDL's pointer is visible at zero or above.
int g_displayCount = 0;

bool IsSdl() {
    return CurrentBackend() == BackendKind::Sdl;
}

bool IsAlive(const Cursor::Impl* impl) {
    return impl && IsInitialised() && impl->session == g_session;
}

// sdlCursor is null when the back end is not SDL; the session number alone decides whether the
// cursor is alive.
std::unique_ptr<Cursor> Make(SDL_Cursor* sdlCursor, std::string name) {
    auto impl = std::make_unique<Cursor::Impl>();
    impl->cursor = sdlCursor;
    impl->session = g_session;
    return std::make_unique<Cursor>(std::move(impl), std::move(name));
}

} // namespace

namespace detail {

void OnPlatformStarted() {
    ++g_session;
    g_displayCount = 0;
    HeadlessState() = HeadlessRecord{};
}

void OnPlatformStopping() {
    // SDL frees every cursor as it stops; the ones still held must not free theirs again.
    ++g_session;
}

} // namespace detail

Cursor::Cursor(std::unique_ptr<Impl> impl, std::string name) : m_impl(std::move(impl)), m_name(std::move(name)) {}

Cursor::~Cursor() {
    if (IsAlive(m_impl.get()) && IsSdl())
        detail::SdlFreeCursor(m_impl->cursor);
}

std::unique_ptr<Cursor> LoadIconCursor(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (!IsInitialised()) {
        std::fprintf(stderr, "warning: %s: no platform to make a cursor with\n", file.string().c_str());
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!files::ReadWholeFile(file, bytes) || bytes.empty()) {
        std::fprintf(stderr, "warning: %s: cursor icon cannot be read\n", file.string().c_str());
        return nullptr;
    }
    // The stream reads straight from bytes without copying them, so bytes must outlive the
    // decoding. The ICO loader leaves the stream open, hence the separate close.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_LoadICO_RW(rw) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    SDL_Surface* surface = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (decoded)
        SDL_FreeSurface(decoded);
    if (!surface) {
        std::fprintf(stderr, "warning: %s: cursor icon cannot be decoded: %s\n", file.string().c_str(), SDL_GetError());
        return nullptr;
    }
    // Without SDL the icon has still been decoded, so a bad file fails on either back end. The hot
    // spot is the centre: (16, 16) for a 32 by 32 icon.
    SDL_Cursor* sdlCursor = nullptr;
    if (IsSdl()) {
        sdlCursor = detail::SdlCreateColorCursor(surface, surface->w / 2, surface->h / 2);
        if (!sdlCursor) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
    }
    SDL_FreeSurface(surface);
    return Make(sdlCursor, name);
}

std::unique_ptr<Cursor> MakeSystemCursor(SystemShape shape) {
    if (!IsInitialised())
        return nullptr;
    SDL_Cursor* sdlCursor = nullptr;
    if (IsSdl()) {
        sdlCursor = detail::SdlCreateSystemCursor(shape);
        if (!sdlCursor)
            return nullptr;
    }
    return Make(sdlCursor, shape == SystemShape::Wait ? "wait" : "arrow");
}

void SetCursor(const Cursor* cursor) {
    if (!cursor || !IsAlive(cursor->GetImpl()))
        return;
    if (IsSdl())
        detail::SdlSetCursor(cursor->GetImpl()->cursor);
    else
        detail::HeadlessSetCursor(cursor->Name());
}

// Calls nest: two hides from 0 give -2, and the pointer returns only after two shows.
int ShowCursor(bool show) {
    g_displayCount += show ? 1 : -1;
    if (!IsInitialised())
        return g_displayCount;
    if (IsSdl())
        detail::SdlShowCursor(g_displayCount >= 0);
    else
        detail::HeadlessShowCursor(show, g_displayCount);
    return g_displayCount;
}

HeadlessRecord GetHeadlessRecord() {
    return detail::HeadlessState();
}

} // namespace platform::cursor
