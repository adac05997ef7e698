/*
 * Turns a Canvas into the bytes of an image or icon file, wholly in memory. TGA and icon files are
 * laid out byte by byte through the little-endian helpers, while PNG, JPEG and BMP go through SDL,
 * which writes into the output vector by way of a custom SDL_RWops. That stream only borrows the
 * vector, so the vector and its MemoryStream must outlive the stream. Both public encoders clear
 * the output first and leave it empty when they return false, with the reason in error.
 */
#include "tools/demo_content/ImageFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace democontent {
namespace {

// Low byte first whatever the host's byte order; bits above the low sixteen are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, so 0x11223344 is appended as 44 33 22 11.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A growable in-memory stream for SDL's encoders (the BMP writer seeks back to its header).
struct MemoryStream {
    // Borrowed: closing the stream leaves the vector and its contents with the caller.
    std::vector<std::uint8_t>* bytes;
    std::size_t position = 0;
};

Sint64 StreamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->bytes->size());
}

// Returns the new position, or -1 with the position unchanged when the target lies before the
// start. A target past the end is accepted; the next write grows the vector to reach it.
Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = static_cast<Sint64>(s->position);
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(s->bytes->size());
    if (base + offset < 0)
        return -1;
    s->position = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(s->position);
}

size_t StreamRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    auto* s = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    if (size == 0 || s->position >= s->bytes->size())
        return 0;
    // Only whole items are copied: with 10 bytes left and a size of 4, two items are read and the
    // last 2 bytes stay unread.
    const size_t whole = std::min(count, (s->bytes->size() - s->position) / size);
    std::memcpy(ptr, s->bytes->data() + s->position, whole * size);
    s->position += whole * size;
    return whole;
}

// Overwrites what lies at the position and grows the vector only for the part past its end, so a
// header patched after a seek back does not lengthen the file. A gap left by a seek past the end
// is filled with zeros by resize.
size_t StreamWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    auto* s = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    const size_t length = size * count;
    if (s->position + length > s->bytes->size())
        s->bytes->resize(s->position + length);
    std::memcpy(s->bytes->data() + s->position, ptr, length);
    s->position += length;
    return count;
}

// Frees only the SDL_RWops, which OpenMemoryStream allocated; the MemoryStream behind it is a
// local of the caller.
int StreamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* OpenMemoryStream(MemoryStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    return rw;
}

// The last dot and what follows, in lower case: "Cursor.PNG" gives ".png". A name without a dot
// gives an empty string, which matches no format.
std::string LowerExtension(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    std::string ext(dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool EncodeTga(const Canvas& picture, std::vector<std::uint8_t>& out) {
    // The header is 18 bytes; those not set below stay zero, which means no identification text,
    // no colour table and an origin of 0, 0.
    out.assign(18, 0);
    out[2] = 2; // uncompressed true colour
    out[12] = static_cast<std::uint8_t>(picture.Width());
    out[13] = static_cast<std::uint8_t>(picture.Width() >> 8);
    out[14] = static_cast<std::uint8_t>(picture.Height());
    out[15] = static_cast<std::uint8_t>(picture.Height() >> 8);
    out[16] = 32;
    out[17] = 0x28; // eight alpha bits, first row at the top
    for (std::uint32_t argb : picture.Pixels())
        PutU32(out, argb); // B, G, R, A in file order
    return true;
}

} // namespace

bool EncodeImage(const Canvas& picture, std::string_view fileName, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    const std::string ext = LowerExtension(fileName);
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        error = "empty picture";
        return false;
    }
    // TGA needs no encoder from SDL, so it leaves before a surface is made.
    if (ext == ".tga")
        return EncodeTga(picture, out);
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".bmp") {
        error = "no image format for \"" + std::string(fileName) + "\"";
        return false;
    }

    // The surface uses the canvas pixels in place rather than copying them, so the picture must
    // stay alive until SDL_FreeSurface. The const_cast is there because SDL takes a non-const
    // pointer; the encoders only read from it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.Pixels().data()), picture.Width(),
                                           picture.Height(), 32, picture.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    MemoryStream stream{&out};
    SDL_RWops* rw = OpenMemoryStream(stream);
    // Stays -1 when the stream could not be allocated or the BMP conversion failed, so both count
    // as failures below.
    int result = -1;
    if (rw && ext == ".png") {
        result = IMG_SavePNG_RW(surface, rw, 0);
    } else if (rw && ext == ".bmp") {
        // An opaque 24-bit bitmap, the kind every reader takes.
        if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGR24, 0)) {
            result = SDL_SaveBMP_RW(rgb, rw, 0);
            SDL_FreeSurface(rgb);
        }
    } else if (rw) {
        result = IMG_SaveJPG_RW(surface, rw, 0, 90);
    }
    // The message is fetched before the clean-up, since later SDL calls may replace it.
    if (result != 0)
        error = SDL_GetError();
    // The encoders are called with 0 for their "free the stream" argument, so the stream is closed
    // here, once, for every format.
    if (rw)
        SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    if (result != 0)
        out.clear();
    return result == 0;
}

bool EncodeIcon(const Canvas& picture, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    const int w = picture.Width();
    const int h = picture.Height();
    if (w <= 0 || h <= 0 || w > 256 || h > 256) {
        error = "icon pictures are 1 to 256 pixels wide and high";
        return false;
    }
    // Mask rows hold one bit per pixel and are padded to whole 32-bit words: 32 pixels take 4
    // bytes, 33 pixels take 8.
    const std::uint32_t maskRow = ((static_cast<std::uint32_t>(w) + 31) / 32) * 4;
    // Info header, colour rows and mask rows together. A 32 x 32 picture gives 40 + 4096 + 128 =
    // 4264.
    const std::uint32_t imageBytes = 40 + static_cast<std::uint32_t>(w * h * 4) + maskRow * h;

    // Directory: one image.
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    // The directory has one byte for each side, so 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(w == 256 ? 0 : w));
    out.push_back(static_cast<std::uint8_t>(h == 256 ? 0 : h));
    out.push_back(0); // no palette
    out.push_back(0);
    PutU16(out, 1);  // planes
    PutU16(out, 32); // bits per pixel
    PutU32(out, imageBytes);
    // Offset of the bitmap: the 6-byte directory header and its single 16-byte entry come first.
    PutU32(out, 6 + 16);

    // The bitmap: its height counts the colour rows and the mask rows.
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(w));
    PutU32(out, static_cast<std::uint32_t>(h * 2));
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);
    PutU32(out, imageBytes - 40);
    for (int i = 0; i < 4; ++i)
        PutU32(out, 0);
    // Bitmap rows are stored bottom to top, so both the colours and the mask start with the last
    // row.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            PutU32(out, picture.At(x, y));
    // The mask: a set bit leaves the screen as it is (fully transparent pixels).
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Only an alpha of
        // exactly 0 sets a bit; partly transparent pixels rely on their alpha in the colour rows.
        for (int x = 0; x < w; ++x)
            if ((picture.At(x, y) >> 24) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return true;
}

} // namespace democontent
