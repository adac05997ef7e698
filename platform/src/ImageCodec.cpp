#include "platform/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform::gfx {
namespace {

// The image libraries load lazily, and that first load is not thread-safe.
void InitImageLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = text[text.size() - suffix.size() + i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != suffix[i])
            return false;
    }
    return true;
}

SDL_Surface* TryLoad(const std::uint8_t* data, std::size_t size, const char* type) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return nullptr;
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, type);
    return surface;
}

bool SurfaceToPixels(SDL_Surface* surface, PixelBuffer& out) {
    out.width = surface->w;
    out.height = surface->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // Palettes, colour keys and odd depths go through a blit; packed formats convert straight
    // into the buffer.
    if (surface->format->palette || SDL_HasColorKey(surface) || SDL_ISPIXELFORMAT_FOURCC(surface->format->format)) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), out.width, out.height, 32,
                                                                 out.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!target)
            return false;
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        const bool ok = SDL_BlitSurface(surface, nullptr, target, nullptr) == 0;
        SDL_FreeSurface(target);
        return ok;
    }
    const bool mustLock = SDL_MUSTLOCK(surface);
    if (mustLock && SDL_LockSurface(surface) != 0)
        return false;
    const bool ok = SDL_ConvertPixels(out.width, out.height, surface->format->format, surface->pixels, surface->pitch,
                                      SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), out.width * 4) == 0;
    if (mustLock)
        SDL_UnlockSurface(surface);
    return ok;
}

} // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, std::string_view nameHint, PixelBuffer& out,
                 std::string* error) {
    out = PixelBuffer{};
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        if (error)
            *error = "empty or oversized image data";
        return false;
    }
    InitImageLibraries();
    // TGA has no signature: the others are recognised by content first, unless the name says TGA.
    const bool tgaFirst = EndsWithIgnoreCase(nameHint, ".tga");
    SDL_Surface* surface = TryLoad(data, size, tgaFirst ? "TGA" : nullptr);
    if (!surface)
        surface = TryLoad(data, size, tgaFirst ? nullptr : "TGA");
    if (!surface) {
        if (error)
            *error = std::string("cannot decode image: ") + IMG_GetError();
        return false;
    }
    const bool ok = surface->w > 0 && surface->h > 0 && SurfaceToPixels(surface, out);
    SDL_FreeSurface(surface);
    if (!ok) {
        out = PixelBuffer{};
        if (error)
            *error = std::string("cannot convert image: ") + SDL_GetError();
    }
    return ok;
}

bool DecodeImageFile(const std::filesystem::path& path, PixelBuffer& out, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) {
        out = PixelBuffer{};
        if (error)
            *error = "cannot open file";
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    const bool read = !bytes.empty() && SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(rw);
    if (!read) {
        out = PixelBuffer{};
        if (error)
            *error = "cannot read file";
        return false;
    }
    return DecodeImage(bytes.data(), bytes.size(), path.filename().string(), out, error);
}

namespace {

struct GrowingBuffer {
    std::vector<std::uint8_t>* bytes;
    std::size_t position;
};

Sint64 BufferSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<GrowingBuffer*>(rw->hidden.unknown.data1)->bytes->size());
}

Sint64 BufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* buffer = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = static_cast<Sint64>(buffer->position);
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(buffer->bytes->size());
    const Sint64 target = base + offset;
    if (target < 0)
        return -1;
    buffer->position = static_cast<std::size_t>(target);
    return target;
}

size_t BufferRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t BufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* buffer = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    const std::size_t bytes = size * count;
    if (buffer->position + bytes > buffer->bytes->size())
        buffer->bytes->resize(buffer->position + bytes);
    std::memcpy(buffer->bytes->data() + buffer->position, data, bytes);
    buffer->position += bytes;
    return count;
}

int BufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_Surface* WrapPixels(const PixelBuffer& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

} // namespace

bool EncodePng(const PixelBuffer& image, std::vector<std::uint8_t>& out) {
    out.clear();
    if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return false;
    InitImageLibraries();
    SDL_Surface* surface = WrapPixels(image);
    if (!surface)
        return false;
    GrowingBuffer buffer{&out, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &buffer;
    rw->size = BufferSize;
    rw->seek = BufferSeek;
    rw->read = BufferRead;
    rw->write = BufferWrite;
    rw->close = BufferClose;
    const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok)
        out.clear();
    return ok;
}

bool SavePng(const PixelBuffer& image, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (!EncodePng(image, bytes))
        return false;
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "wb");
    if (!rw)
        return false;
    const bool ok = SDL_RWwrite(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    return SDL_RWclose(rw) == 0 && ok;
}

} // namespace platform::gfx
