/*
 * Turns PNG, JPEG, BMP and TGA bytes into 32-bit ARGB pixel buffers, and pixel buffers back into
 * PNG. DecodeImage picks the format from the leading bytes, has the matching Check function
 * compare the header with the size limit, and only then hands the data to a decoder. PrepareImage
 * may instead keep a sound PNG encoded for a later decode, falling back to DecodeImage otherwise.
 * DecodeImageFile and SavePng add file access around the in-memory functions. Encoding runs
 * through an SDL stream whose callbacks append to a vector, so EncodePng must keep both alive
 * until that stream closes.
 */
#include "GraphicsInternal.h"
#include "PngDecoder.h"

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

// Only the text is folded to lower case, and only for ASCII letters, so the suffix must be passed
// in lower case: "A.TGA" matches ".tga", but nothing matches ".TGA".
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

// These readers build the value byte by byte, so the pointer needs no alignment and the host's
// byte order does not matter: 34 12 gives 0x1234. They check no bounds; the caller must have done
// so.
std::uint32_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
std::uint32_t Le32(const std::uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}
std::uint32_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]);
}
std::uint32_t Be32(const std::uint8_t* p) {
    return Be16(p) << 16 | Be16(p + 2);
}

enum class ImageKind { Png, Jpeg, Bmp, Tga };

// What the header says, checked before any decoder allocates for it.
struct HeaderCheck {
    bool ok = false;
    std::string reason;  // why not ok
    std::string warning; // ok, but the file is damaged
};

HeaderCheck Refuse(std::string reason) {
    HeaderCheck check;
    check.reason = std::move(reason);
    return check;
}

// Takes 64 bits so that an unsigned 32-bit header field such as FFFFFFFF is compared as 4294967295
// and not as -1.
bool SideInRange(std::int64_t side) {
    return side >= 1 && side <= kMaxImageSide;
}

HeaderCheck CheckSize(const char* format, std::int64_t width, std::int64_t height) {
    if (SideInRange(width) && SideInRange(height))
        return HeaderCheck{true, {}, {}};
    return Refuse(std::string(format) + " header claims " + std::to_string(width) + "x" + std::to_string(height) +
                  " pixels (at most " + std::to_string(kMaxImageSide) + " on a side)");
}

HeaderCheck Shortfall(const char* format, std::uint64_t held, std::uint64_t claimed) {
    return Refuse(std::string(format) + " file is cut short: it holds " + std::to_string(held) + " of the " +
                  std::to_string(claimed) + " bytes its header claims");
}

// The first 24 bytes are the signature (8), the chunk length (4), the chunk type at 12, the width
// at 16 and the height at 20. The signature itself is matched by the callers.
HeaderCheck CheckPng(const std::uint8_t* data, std::size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return Refuse("PNG file has no image header");
    return CheckSize("PNG", Be32(data + 16), Be32(data + 20));
}

// C0 to CF are frame headers except for three: C4 holds Huffman tables, C8 is reserved and CC sets
// arithmetic coding conditions. Reading a size out of one of those would give nonsense.
bool IsFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

HeaderCheck CheckJpeg(const std::uint8_t* data, std::size_t size) {
    // Segments up to the first scan, for the frame size; after it, the end marker.
    std::size_t at = 2;
    bool sized = false;
    HeaderCheck check = Refuse("JPEG file has no frame header");
    for (;;) {
        // Extra FF bytes may pad the space before a marker; this stops on the last FF, so that the
        // marker code is the byte after it.
        while (at < size && data[at] == 0xFF && at + 1 < size && data[at + 1] == 0xFF)
            ++at;
        if (at + 4 > size || data[at] != 0xFF)
            return Refuse("JPEG file is cut short or damaged before its image data");
        const std::uint8_t marker = data[at + 1];
        // These markers stand alone, with no length field, so reading one would take unrelated
        // bytes for a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, hence the minimum of 2 here and
        // the step of 2 + length below.
        const std::size_t length = Be16(data + at + 2);
        if (length < 2)
            return Refuse("JPEG file has a damaged segment");
        if (IsFrameMarker(marker)) {
            // Nine bytes reach to the end of the width: marker 2, length 2, sample precision 1,
            // height 2, width 2. The height comes before the width.
            if (at + 9 > size || length < 8)
                return Refuse("JPEG file is cut short in its frame header");
            check = CheckSize("JPEG", Be16(data + at + 7), Be16(data + at + 5));
            if (!check.ok)
                return check;
            sized = true;
        }
        // This may step past the end of the data. The bounds test at the top of the loop then
        // refuses the file, or, after a scan header, the clamp with std::min keeps the search
        // below in range.
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    // Without a frame header, check still holds the refusal it was set to at the start.
    if (!sized)
        return check;
    // Scan data never holds FF D9: a stuffed FF is followed by 00, a restart marker by D0..D7.
    for (std::size_t i = std::min(at, size); i + 1 < size; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xD9)
            return check;
    }
    // The result stays ok, so the decoder still gets to produce what picture there is; DecodeImage
    // passes the warning on only if that works.
    check.warning = "JPEG file is cut short: the end of the picture is missing";
    return check;
}

// A 14-byte file header comes first, with the offset of the pixels at 10; the info header starts
// at 14 with its own size, which tells the two layouts apart.
HeaderCheck CheckBmp(const std::uint8_t* data, std::size_t size) {
    if (size < 26)
        return Refuse("BMP file is cut short in its header");
    const std::uint32_t infoSize = Le32(data + 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    // The old 12-byte header has unsigned 16-bit sides and no compression field, so compression
    // stays 0.
    if (infoSize == 12) {
        width = Le16(data + 18);
        height = Le16(data + 20);
        bits = Le16(data + 24);
    } else {
        if (infoSize < 40 || size < 34)
            return Refuse("BMP file has an unknown or cut header");
        // The sides are signed here. Widening them to 64 bits lets even the lowest 32-bit height
        // be negated without overflow, after which CheckSize can judge it.
        width = static_cast<std::int32_t>(Le32(data + 18));
        height = static_cast<std::int32_t>(Le32(data + 22));
        bits = Le16(data + 28);
        compression = Le32(data + 30);
    }
    // A negative height stores the rows top down.
    HeaderCheck check = CheckSize("BMP", width, height < 0 ? -height : height);
    if (!check.ok)
        return check;
    // Only uncompressed rows have a length that follows from the header; for other files the
    // shortfall test is skipped and the decoder decides.
    const bool plain = compression == 0 || compression == 3 || compression == 6;
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (plain && knownDepth) {
        // CheckSize has ensured at least one row, so rows - 1 below cannot wrap around.
        const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
        const std::uint64_t rowBits = static_cast<std::uint64_t>(width) * bits;
        // Rows are padded to whole 4-byte units. Three pixels at 24 bits are 72 bits, or 9 bytes,
        // giving a stride of 12; two such rows starting at offset 54 need 54 + 12 + 9 = 75 bytes.
        const std::uint64_t stride = (rowBits + 31) / 32 * 4;
        // The last row needs no padding.
        const std::uint64_t claimed = Le32(data + 10) + stride * (rows - 1) + (rowBits + 7) / 8;
        if (claimed > size)
            return Shortfall("BMP", size, claimed);
    }
    return check;
}

// Only a header that makes sense as a TGA counts as one: TGA has no signature.
bool LooksLikeTga(const std::uint8_t* data, std::size_t size) {
    if (size < 18 || data[1] > 1)
        return false;
    // Types 1, 2 and 3 are palette, true colour and grey; 9, 10 and 11 are the same with
    // run-length packets, which is why CheckTga splits them at 9.
    const std::uint8_t type = data[2];
    const std::uint8_t depth = data[16];
    return (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11) &&
           (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32);
}

// Relies on LooksLikeTga having accepted the data, which guarantees the 18 header bytes read here.
HeaderCheck CheckTga(const std::uint8_t* data, std::size_t size) {
    HeaderCheck check = CheckSize("TGA", Le16(data + 12), Le16(data + 14));
    if (!check.ok)
        return check;
    const std::uint64_t pixels = static_cast<std::uint64_t>(Le16(data + 12)) * Le16(data + 14);
    // Rounds up to whole bytes, so a 15-bit pixel takes 2.
    const std::uint64_t bytesPerPixel = (data[16] + 7u) / 8u;
    const std::uint64_t paletteBytes = data[1] == 1 ? Le16(data + 5) * ((data[7] + 7u) / 8u) : 0;
    // The pixels follow the header, an identification field whose length is in byte 0, and the
    // palette. With no such field and 256 palette entries of 24 bits, they start at 18 + 768 =
    // 786.
    const std::uint64_t start = 18 + static_cast<std::uint64_t>(data[0]) + paletteBytes;
    if (data[2] < 9) {
        const std::uint64_t claimed = start + pixels * bytesPerPixel;
        return claimed > size ? Shortfall("TGA", size, claimed) : check;
    }
    // Run-length packets: a count byte, then one pixel repeated or that many pixels.
    std::uint64_t at = start;
    std::uint64_t done = 0;
    // Walks the packet heads without expanding them. Each adds at least one pixel, so the loop
    // ends.
    while (done < pixels) {
        if (at >= size)
            return Refuse("TGA file is cut short: its runs end after " + std::to_string(done) + " of " +
                          std::to_string(pixels) + " pixels");
        const std::uint8_t head = data[at];
        // The low seven bits hold the count less one and the top bit marks a repeat. At 3 bytes a
        // pixel, head 83 is 4 pixels in 1 + 3 bytes, while head 03 is 4 pixels in 1 + 12.
        const std::uint64_t count = (head & 0x7Fu) + 1u;
        at += 1 + ((head & 0x80u) ? bytesPerPixel : count * bytesPerPixel);
        done += count;
    }
    // The loop tests only that each head lies inside the file, so the pixels of the last packet
    // still have to be checked.
    return at > size ? Refuse("TGA file is cut short in its last run") : check;
}

// The stream reads the caller's bytes in place, and DecodeImage has limited size to what fits an
// int. The loaders leave the stream open, so it is closed here; the caller must free the returned
// surface.
SDL_Surface* Decode(ImageKind kind, const std::uint8_t* data, std::size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return nullptr;
    SDL_Surface* surface = nullptr;
    switch (kind) {
    case ImageKind::Png:
        surface = IMG_LoadPNG_RW(rw);
        break;
    case ImageKind::Jpeg:
        surface = IMG_LoadJPG_RW(rw);
        break;
    case ImageKind::Bmp:
        surface = IMG_LoadBMP_RW(rw);
        break;
    case ImageKind::Tga:
        surface = IMG_LoadTGA_RW(rw);
        break;
    }
    SDL_RWclose(rw);
    return surface;
}

bool SurfaceToPixels(SDL_Surface* surface, PixelBuffer& out) {
    out.width = surface->w;
    out.height = surface->h;
    const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
    // Palettes, colour keys and odd depths go through a blit; packed formats convert straight
    // into the buffer.
    if (surface->format->palette || SDL_HasColorKey(surface) || SDL_ISPIXELFORMAT_FOURCC(surface->format->format)) {
        // The blit skips keyed pixels: they stay transparent black.
        out.pixels.assign(count, 0u);
        // The target surface borrows the buffer's memory, so the blit writes straight into
        // out.pixels and freeing the surface leaves them there.
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), out.width, out.height, 32,
                                                                 out.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!target)
            return false;
        // Without this, a surface with alpha would be blended onto the black buffer instead of
        // having its colour and alpha copied.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        const bool ok = SDL_BlitSurface(surface, nullptr, target, nullptr) == 0;
        SDL_FreeSurface(target);
        return ok;
    }
    out.pixels.resize(count);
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
                 std::string* error, std::string* warning) {
    // Emptied but with its memory kept: a caller that decodes into the same buffer again spares
    // mapping a fresh image-sized block each time.
    const auto empty = [&out] {
        out.width = 0;
        out.height = 0;
        out.pixels.clear();
    };
    empty();
    if (warning)
        warning->clear();
    // Returns false so that a failing path can end in one statement, and empties the buffer so
    // that no half-decoded picture is left behind.
    auto fail = [&](std::string reason) {
        empty();
        if (error)
            *error = std::move(reason);
        return false;
    };
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        return fail("empty or oversized image data");
    // The TGA branch below relies on this starting value. It is tried last because, unlike the
    // others, it has no signature to match.
    ImageKind kind = ImageKind::Tga;
    HeaderCheck check;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) == 0) {
        kind = ImageKind::Png;
        check = CheckPng(data, size);
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        kind = ImageKind::Jpeg;
        check = CheckJpeg(data, size);
    } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        kind = ImageKind::Bmp;
        check = CheckBmp(data, size);
    } else if (LooksLikeTga(data, size)) {
        check = CheckTga(data, size);
    } else {
        // The name affects only the wording of the error, never the choice of decoder.
        return fail(EndsWithIgnoreCase(nameHint, ".tga") ? "TGA file has an unusable header"
                                                         : "not a PNG, JPEG, BMP or TGA image");
    }
    if (!check.ok)
        return fail(std::move(check.reason));
    // A false result is not an error: the PNG goes on to SDL_image, and SurfaceToPixels or fail
    // then replaces whatever is in out.
    if (kind == ImageKind::Png && detail::DecodeCommonPng(data, size, out)) {
        if (warning)
            warning->clear();
        return true;
    }

    InitImageLibraries();
    SDL_Surface* surface = Decode(kind, data, size);
    if (!surface)
        return fail(std::string("cannot decode image: ") + IMG_GetError());
    const bool ok = surface->w > 0 && surface->h > 0 && SurfaceToPixels(surface, out);
    SDL_FreeSurface(surface);
    if (!ok)
        return fail(std::string("cannot convert image: ") + SDL_GetError());
    if (warning)
        *warning = std::move(check.warning);
    return true;
}

namespace {

// Expects the 13-byte body of the header chunk, whose length the caller has checked. Each colour
// type allows only certain bit depths: a palette image, type 3, may not use 16.
bool PngHeaderUsable(const std::uint8_t* header) {
    const std::uint8_t depth = header[8];
    const std::uint8_t colour = header[9];
    bool depthFits = false;
    switch (colour) {
    case 0:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        depthFits = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    return depthFits && header[10] == 0 && header[11] == 0 && header[12] <= 1;
}

// A PNG whose structure promises a clean decode: its header chunk first and usable, a palette
// where the colours need one, image data starting with a deflate stream's header, every chunk
// whole with its checksum, up to the end chunk. Only such a file may wait for its decode: a
// broken one is refused at once, as an eager load refuses it.
bool PngStructureSound(const std::uint8_t* data, std::size_t size) {
    bool first = true;
    bool palette = false;
    bool imageData = false;
    std::uint8_t colour = 0;
    const bool walked = detail::WalkPngChunks(data, size, [&](const detail::PngChunk& chunk) {
        const bool header = chunk.Is("IHDR");
        // Refuses both a file whose first chunk is not the header and a second header later on.
        if (first != header)
            return false;
        first = false;
        const std::uint8_t* body = chunk.body;
        if (header) {
            if (chunk.length != 13 || !PngHeaderUsable(body))
                return false;
            colour = body[9];
        } else if (chunk.Is("PLTE")) {
            palette = true;
        } else if (chunk.Is("IDAT")) {
            // Only the first data chunk is tested, as later ones continue the same stream. Its two
            // bytes must name deflate with a window of at most 32K and form a multiple of 31: 78
            // 9C is 30876, or 31 * 996.
            if (!imageData && (chunk.length < 2 || (body[0] & 0x0Fu) != 8 || (body[0] >> 4) > 7 ||
                               (body[0] * 256u + body[1]) % 31u != 0))
                return false;
            // Colour type 3 stores palette indices, so the palette has to come before the image
            // data.
            if (colour == 3 && !palette)
                return false;
            imageData = true;
        }
        return true;
    });
    return walked && imageData;
}

} // namespace

// Takes the bytes by value so that an encoded image can be moved into out without a copy. On
// success, out holds either those bytes or decoded pixels, with width and height set in both
// cases.
bool PrepareImage(std::vector<std::uint8_t> bytes, std::string_view nameHint, bool mayKeepEncoded, PreparedImage& out,
                  std::string* error, std::string* warning) {
    out = PreparedImage{};
    out.name = nameHint;
    const bool png = bytes.size() >= 24 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) == 0;
    if (mayKeepEncoded && png && detail::DecodesLazily()) {
        const HeaderCheck check = CheckPng(bytes.data(), bytes.size());
        // A PNG that fails here is not refused yet: it falls through to DecodeImage, which decides
        // and supplies the error text.
        if (check.ok && PngStructureSound(bytes.data(), bytes.size())) {
            out.width = static_cast<int>(Be32(bytes.data() + 16));
            out.height = static_cast<int>(Be32(bytes.data() + 20));
            out.encoded = std::move(bytes);
            if (warning)
                warning->clear();
            return true;
        }
    }
    if (!DecodeImage(bytes.data(), bytes.size(), nameHint, out.pixels, error, warning))
        return false;
    out.width = out.pixels.width;
    out.height = out.pixels.height;
    return true;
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
    // A size that is unknown (negative) or zero gives an empty vector, which ends below as "cannot
    // read file".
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

// State behind the memory stream: a borrowed vector and the write position, which a seek may place
// beyond the vector's end.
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
    // A target before the start fails and leaves the position as it was. One past the end is
    // accepted, and the next non-empty write fills the gap with zeros through resize.
    const Sint64 target = base + offset;
    if (target < 0)
        return -1;
    buffer->position = static_cast<std::size_t>(target);
    return target;
}

// The stream is only for writing, so a read reports that nothing was delivered.
size_t BufferRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t BufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* buffer = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    const std::size_t bytes = size * count;
    // Grows only for the part that passes the end, so a write after seeking back overwrites: with
    // 10 bytes held, 4 bytes at position 8 make 12.
    if (buffer->position + bytes > buffer->bytes->size())
        buffer->bytes->resize(buffer->position + bytes);
    std::memcpy(buffer->bytes->data() + buffer->position, data, bytes);
    buffer->position += bytes;
    return count;
}

// Frees only the stream object. The GrowingBuffer is a local of EncodePng and the vector belongs
// to its caller.
int BufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The surface borrows the image's pixels and must be freed before they go away. The cast is needed
// because SDL takes a non-const pointer; the encoder only reads.
SDL_Surface* WrapPixels(const PixelBuffer& image) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

} // namespace

bool EncodePng(const PixelBuffer& image, std::vector<std::uint8_t>& out) {
    out.clear();
    // WrapPixels passes on width and height without the buffer's length, so a mismatch would let
    // the encoder read past the pixels.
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
    // The final 1 makes the call close the stream through BufferClose, even on failure, so rw must
    // not be used or freed afterwards.
    const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok)
        out.clear();
    return ok;
}

bool SavePng(const PixelBuffer& image, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    // Encoding comes before opening because "wb" empties an existing file; a failed encode thus
    // leaves the old one intact.
    if (!EncodePng(image, bytes))
        return false;
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "wb");
    if (!rw)
        return false;
    const bool ok = SDL_RWwrite(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    // Closing can fail too, when buffered data is flushed. It stands first in the condition so
    // that the file is closed even after a short write.
    return SDL_RWclose(rw) == 0 && ok;
}

} // namespace platform::gfx
