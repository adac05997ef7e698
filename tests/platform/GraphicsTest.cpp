/*
 * Checks image decoding and encoding, and window, texture and renderer behaviour, by comparing
 * exact pixels. The decoding tests build small pictures byte by byte, feed them to the decoder
 * whole, damaged or mislabelled, and look at the pixels, the error text and the warning. The
 * window tests run on a headless platform held by a fixture; they open a window, draw through its
 * renderer and read the back buffer back. The last two tests start the SDL back end on its dummy
 * driver, one of them comparing its output with headless output. There the driver variable is set
 * before the platform starts, and windows and textures are gone before it shuts down.
 */
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as TGA and BMP store their numbers: 54 becomes 0x36, 0x00. Anything above 16
// bits is dropped.
void Put16(Bytes& b, int v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// The low half goes first, so the result is little-endian. An ARGB pixel 0x800000FF lands as FF 00
// 00 80, that is blue, green, red, alpha, which is the order a 32-bit TGA pixel has in the file.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, int(v & 0xFFFF));
    Put16(b, int(v >> 16));
}

// 2x2 uncompressed 32-bit TGA, stored bottom row first: top row red, green; bottom row blue
// at half alpha, white.
Bytes Tga() {
    // No id text, no colour map, type 2 for uncompressed true colour, then five unused colour map
    // bytes. With the two origins, the size, the depth and the descriptor the header comes to 18
    // bytes.
    Bytes b{0, 0, 2, 0, 0, 0, 0, 0};
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, 2);
    Put16(b, 2);
    b.push_back(32);
    // The descriptor: its low four bits give eight bits of alpha, and with the bit for top-down
    // order clear the rows run from the bottom up.
    b.push_back(8);
    // In file order: blue and white of the bottom row, then red and green of the top one. Sixteen
    // bytes of pixels make a file of 34.
    for (std::uint32_t argb : {0x800000FFu, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u})
        Put32(b, argb);
    return b;
}

// 2x2 24-bit BMP, bottom-up rows padded to four bytes: top row red, green; bottom blue, white.
Bytes Bmp() {
    Bytes b{'B', 'M'};
    // File header, info header and two padded rows: 70 bytes in all. The tests that cut this
    // picture short rely on the claim matching the real length.
    Put32(b, 14 + 40 + 16);
    Put32(b, 0);
    // Where the pixels start, straight after both headers, as there is no palette.
    Put32(b, 14 + 40);
    Put32(b, 40);
    Put32(b, 2);
    Put32(b, 2);
    Put16(b, 1);
    Put16(b, 24);
    // The remaining 24 bytes of the 40-byte info header. Zero compression means plain pixels, and
    // a zero image size is allowed for those.
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    // Two pixels of three bytes, blue first, take 6 bytes, so each row gets 2 bytes of padding to
    // reach 8. The first row written is the bottom one: 255, 0, 0 is blue.
    for (std::uint8_t v : {255, 0, 0, 255, 255, 255, 0, 0, /**/ 0, 0, 255, 0, 255, 0, 0, 0})
        b.push_back(v);
    return b;
}

// The same picture as an 8-bit palette BMP: four palette entries, one index byte per pixel.
Bytes PaletteBmp() {
    Bytes b{'B', 'M'};
    Put32(b, 14 + 40 + 16 + 8);
    Put32(b, 0);
    // The pixels start after the 16-byte palette, at 70, not right behind the headers at 54.
    Put32(b, 14 + 40 + 16);
    Put32(b, 40);
    Put32(b, 2);
    Put32(b, 2);
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    // The number of palette entries. Zero here would stand for all 256 of an 8-bit image, and the
    // four entries written below would no longer fill the palette.
    Put32(b, 4);
    Put32(b, 0);
    // 0xFF0000 is written as 00 00 FF 00: blue, green, red and a reserved byte. That last byte is
    // zero in each entry, yet the decoded pixels are expected to be opaque.
    for (std::uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu})
        Put32(b, rgb);
    // Indices into the palette, bottom row first: 2 and 3 are blue and white, 0 and 1 red and
    // green. Two index bytes need two more of padding.
    for (std::uint8_t v : {2, 3, 0, 0, /**/ 0, 1, 0, 0})
        b.push_back(v);
    return b;
}

// 8x8 JPEG: left half red, right half blue.
const Bytes kJpeg = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04, 0x03, 0x03,
    0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0A, 0x07, 0x07, 0x06, 0x08, 0x0C, 0x0A, 0x0C, 0x0C, 0x0B, 0x0A,
    0x0B, 0x0B, 0x0D, 0x0E, 0x12, 0x10, 0x0D, 0x0E, 0x11, 0x0E, 0x0B, 0x0B, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15,
    0x15, 0x15, 0x0C, 0x0F, 0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x03,
    0x04, 0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0D, 0x0B, 0x0D, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0x01, 0x22, 0x00,
    0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xC4, 0x00, 0x1F, 0x00, 0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
    0x0B, 0xFF, 0xC4, 0x00, 0xB5, 0x10, 0x00, 0x02, 0x01, 0x03, 0x03, 0x02, 0x04, 0x03, 0x05, 0x05, 0x04, 0x04, 0x00,
    0x00, 0x01, 0x7D, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62,
    0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,
    0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85,
    0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,
    0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,
    0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7,
    0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF, 0xC4, 0x00, 0x1F, 0x01, 0x00,
    0x03, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03,
    0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0xFF, 0xC4, 0x00, 0xB5, 0x11, 0x00, 0x02, 0x01, 0x02, 0x04, 0x04,
    0x03, 0x04, 0x07, 0x05, 0x04, 0x04, 0x00, 0x01, 0x02, 0x77, 0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31,
    0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09,
    0x23, 0x33, 0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A,
    0x26, 0x27, 0x28, 0x29, 0x2A, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A,
    0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7,
    0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8,
    0xD9, 0xDA, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9,
    0xFA, 0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00, 0xF8, 0xDB, 0xE2, 0xAF,
    0xFC, 0xC2, 0xFF, 0x00, 0xED, 0xAF, 0xFE, 0xC9, 0x45, 0x14, 0x57, 0xF7, 0x0F, 0x82, 0x5F, 0xF2, 0x40, 0x65, 0xDF,
    0xF7, 0x17, 0xFF, 0x00, 0x4F, 0xD4, 0x3E, 0xAF, 0xC5, 0xFF, 0x00, 0xF9, 0x2D, 0xF1, 0xFF, 0x00, 0xF7, 0x0F, 0xFF,
    0x00, 0x4C, 0xD3, 0x3F, 0xFF, 0xD9,
};

// Encodes within an expression, so that case tables can call it in their initialisers. It uses
// EXPECT because a gtest ASSERT can't be used in a function that returns a value.
Bytes Png(const gfx::PixelBuffer& image) {
    Bytes bytes;
    EXPECT_TRUE(gfx::EncodePng(image, bytes));
    return bytes;
}

// The source picture for the PNG cases. Its last pixel is white with zero alpha, so the round trip
// through a file also shows that colour under full transparency is kept, not cleared to zero.
gfx::PixelBuffer TwoByTwo() {
    gfx::PixelBuffer image;
    image.Resize(2, 2);
    image.At(0, 0) = 0xFFFF0000u;
    image.At(1, 0) = 0xFF00FF00u;
    image.At(0, 1) = 0x800000FFu;
    image.At(1, 1) = 0x00FFFFFFu;
    return image;
}

// The largest difference in any one channel, alpha included, rather than a sum. 0xFFFE0105 against
// 0xFFFF0000 differs by 0, 1, 1 and 5, which gives 5.
int Distance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Decodes each picture and compares three of its corners. The hint is a file name that may be
// wrong: a TGA must load under another extension, and a PNG must load although it is called a TGA.
TEST(ImageDecode, EveryFormatComesOutAsArgb) {
    struct Case {
        const char* label;
        Bytes bytes;
        const char* hint;
        std::uint32_t topLeft, topRight, bottomLeft;
        // Largest channel difference allowed. JPEG is lossy and gets 24; the other formats must
        // match exactly.
        int tolerance;
    };
    // The JPEG is split into left and right halves, so its top right corner is blue and its bottom
    // left one red, unlike the 2x2 pictures.
    const Case cases[] = {
        {"png keeps alpha", Png(TwoByTwo()), "a.png", 0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0},
        {"bmp gets opaque alpha", Bmp(), "a.bmp", 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0},
        {"palette bmp", PaletteBmp(), "a.bmp", 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0},
        {"tga by its name", Tga(), "data\\tex\\a.TGA", 0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0},
        {"tga under another name", Tga(), "a.jpa", 0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0},
        {"png under a tga name", Png(TwoByTwo()), "a.tga", 0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0},
        {"jpeg under another name", kJpeg, "a.jpa", 0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gfx::PixelBuffer image;
        std::string error;
        ASSERT_TRUE(gfx::DecodeImage(c.bytes.data(), c.bytes.size(), c.hint, image, &error)) << error;
        // The size checks come before the corner reads, which index into the pixels. Taking
        // corners from the decoded size lets the same lines serve the 2x2 pictures and the 8x8
        // one.
        ASSERT_GE(image.width, 2);
        ASSERT_EQ(image.pixels.size(), std::size_t(image.width) * image.height);
        EXPECT_LE(Distance(image.At(0, 0), c.topLeft), c.tolerance);
        EXPECT_LE(Distance(image.At(image.width - 1, 0), c.topRight), c.tolerance);
        EXPECT_LE(Distance(image.At(0, image.height - 1), c.bottomLeft), c.tolerance);
    }
}

TEST(ImageDecode, BadBytesFailWithAReason) {
    Bytes truncated = Png(TwoByTwo());
    // The signature, the header chunk's length and type and its 13 bytes of data end at 29, so the
    // cut leaves a single byte of that chunk's checksum.
    truncated.resize(30);
    Bytes garbage = Png(TwoByTwo());
    // The first eight bytes are the PNG signature and stay, so the data is still taken for a PNG
    // and fails further on. The filler is repeatable: byte 8 becomes 296 modulo 256, which is 40.
    for (std::size_t i = 8; i < garbage.size(); ++i)
        garbage[i] = std::uint8_t(i * 37);
    const std::string text = "not an image at all";
    const struct {
        const char* label;
        Bytes bytes;
    } cases[] = {{"truncated png", truncated},
                 {"png signature, garbage after", garbage},
                 {"text", Bytes(text.begin(), text.end())},
                 {"one byte", Bytes{0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        gfx::PixelBuffer image;
        // Starts with a pixel in it, so that the check for emptiness below proves a failed decode
        // clears the buffer.
        image.Resize(1, 1);
        std::string error;
        EXPECT_FALSE(gfx::DecodeImage(c.bytes.data(), c.bytes.size(), "x.png", image, &error));
        EXPECT_TRUE(image.Empty());
        EXPECT_FALSE(error.empty());
    }
    gfx::PixelBuffer image;
    // No data at all, and no error string passed: the caller may leave out the reason.
    EXPECT_FALSE(gfx::DecodeImage(nullptr, 0, "x.png", image));
    EXPECT_FALSE(gfx::DecodeImageFile("/nonexistent/x.png", image));
}

// Decoding into a buffer that already held a larger image gives exactly what a fresh buffer
// gets, whatever path the format takes (the palette one blits onto the buffer's memory).
TEST(ImageDecode, ABufferDecodedIntoAgainHoldsOnlyTheNewImage) {
    const struct {
        const char* label;
        Bytes bytes;
        const char* hint;
    } cases[] = {{"png", Png(TwoByTwo()), "a.png"},
                 {"palette bmp", PaletteBmp(), "a.bmp"},
                 {"tga", Tga(), "a.tga"},
                 {"jpeg", kJpeg, "a.jpg"}};
    // Declared outside the loop, so it carries the memory of one format's decode into the next.
    gfx::PixelBuffer reused;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        gfx::PixelBuffer fresh;
        ASSERT_TRUE(gfx::DecodeImage(c.bytes.data(), c.bytes.size(), c.hint, fresh));
        // Larger than any picture in the table and filled with a recognisable value, so that
        // leftover size, pixels or stale memory would show up against the fresh buffer.
        reused.Resize(64, 64, 0x5A5A5A5Au);
        ASSERT_TRUE(gfx::DecodeImage(c.bytes.data(), c.bytes.size(), c.hint, reused));
        EXPECT_EQ(reused.width, fresh.width);
        EXPECT_EQ(reused.height, fresh.height);
        EXPECT_EQ(reused.pixels, fresh.pixels);
    }
    // The buffer still holds the last picture here; a failed decode must drop it rather than leave
    // it looking like a result.
    const Bytes text{'n', 'o'};
    EXPECT_FALSE(gfx::DecodeImage(text.data(), text.size(), "x.png", reused));
    EXPECT_TRUE(reused.Empty());
    EXPECT_TRUE(reused.pixels.empty());
}

// A TGA header of the given type, size and depth followed by body bytes.
Bytes TgaHeader(int type, int width, int height, int depth, Bytes body = {}) {
    Bytes b{0, 0, std::uint8_t(type), 0, 0, 0, 0, 0};
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, width);
    Put16(b, height);
    b.push_back(std::uint8_t(depth));
    b.push_back(8);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A 24-bit BMP header claiming width x height over the given number of pixel bytes.
Bytes BmpHeader(int width, int height, std::size_t pixelBytes) {
    Bytes b{'B', 'M'};
    Put32(b, std::uint32_t(14 + 40 + pixelBytes));
    Put32(b, 0);
    Put32(b, 14 + 40);
    Put32(b, 40);
    Put32(b, std::uint32_t(width));
    Put32(b, std::uint32_t(height));
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    b.resize(b.size() + pixelBytes, 0x7F);
    return b;
}

// Headers that once crashed the decoder, made it allocate gigabytes or spin, and files that
// loaded cut short as if whole: each is refused with its own reason before any decoding.
TEST(ImageDecode, DamagedOrAbsurdHeadersAreRefusedWithTheirReason) {
    Bytes shortTga = Tga();
    // 31 bytes remain of the 34 the header calls for.
    shortTga.resize(shortTga.size() - 3);
    Bytes shortBmp = Bmp();
    // 66 bytes remain of 70, so the top row, stored last, loses half of its 8 bytes.
    shortBmp.resize(shortBmp.size() - 4);
    Bytes truncatedPng = Png(TwoByTwo());
    // The closing IEND chunk of a PNG takes 12 bytes, so removing 20 also damages the chunk before
    // it.
    truncatedPng.resize(truncatedPng.size() - 20);
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";
    // The sizes are chosen to strain arithmetic. 8000x8000 at four bytes plus the 18-byte header
    // needs 256000018 bytes, while 18 and 42 make the 60 present. A BMP of 8x536870920 has rows of
    // 24 bytes, 12884902080 in total, which is just 192 modulo 2 to the 32nd and would look
    // harmless in a 32-bit size.
    const struct {
        const char* label;
        Bytes bytes;
        const char* hint;
        // A part of the expected message, not the whole of it, so the wording around it may
        // change.
        const char* reason;
    } cases[] = {
        {"tga of 30000x30000", TgaHeader(2, 30000, 30000, 32, Bytes(42, 0)), "a.tga", "TGA header claims 30000x30000"},
        {"tga of 31307x6144", TgaHeader(2, 31307, 6144, 32), "a.tga", "claims 31307x6144"},
        {"tga of 8000x8000 in 60 bytes", TgaHeader(2, 8000, 8000, 32, Bytes(42, 0)), "a.tga",
         "holds 60 of the 256000018 bytes"},
        {"run-length tga of 60 bytes", TgaHeader(10, 8000, 8000, 32, Bytes(42, 0)), "a.tga", "its runs end after"},
        {"tga cut by three bytes", shortTga, "a.tga", "TGA file is cut short"},
        {"bmp of 8x536870920", BmpHeader(8, 536870920, 32), "a.bmp", "BMP header claims 8x536870920"},
        {"bmp cut by four bytes", shortBmp, "a.bmp", "BMP file is cut short"},
        {"png of 9000x2",
         [] {
             // A PNG stores its width big-endian at offset 16, after the signature and the chunk's
             // length and type. The chunk's checksum is not renewed, yet the expected reason is
             // the claimed size.
             Bytes b = Png(TwoByTwo());
             b[16 + 2] = 0x23; // width 0x2328 = 9000
             b[16 + 3] = 0x28;
             return b;
         }(),
         "a.png", "PNG header claims 9000x2"},
        {"svg", Bytes(svg.begin(), svg.end()), "a.svg", "not a PNG, JPEG, BMP or TGA image"},
        {"nonsense under a tga name", Bytes(40, 0xEE), "a.tga", "TGA file has an unusable header"},
        // The PNG decoder's own reason, not that of a TGA attempt after it.
        {"truncated png", truncatedPng, "a.tga", "cannot decode image: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        gfx::PixelBuffer image;
        std::string error;
        // Filled beforehand to show that a decode clears the warning even when it fails, so a
        // caller can reuse one string.
        std::string warning = "stale";
        EXPECT_FALSE(gfx::DecodeImage(c.bytes.data(), c.bytes.size(), c.hint, image, &error, &warning));
        EXPECT_TRUE(image.Empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The reason must be the decoder's own wording for the file at hand, never the message of
        // a TGA reader tried as a last resort.
        EXPECT_EQ(error.find("Unsupported TGA"), std::string::npos) << error;
        EXPECT_TRUE(warning.empty());
    }
}

// A damaged JPEG is treated more gently than a cut TGA or BMP: the picture is still returned, and
// the loss is told through the warning instead of the error.
TEST(ImageDecode, AJpegCutShortLoadsWithAWarningAndWholeFilesWithout) {
    Bytes cut = kJpeg;
    // Takes off the two-byte end marker and 22 bytes of the compressed scan; the headers and
    // tables stay whole.
    cut.resize(cut.size() - 24);
    const struct {
        const char* label;
        Bytes bytes;
        bool warns;
    } cases[] = {{"whole jpeg", kJpeg, false},
                 {"jpeg cut inside its scan", cut, true},
                 {"whole tga", Tga(), false},
                 {"whole bmp", Bmp(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        gfx::PixelBuffer image;
        std::string error;
        std::string warning;
        // The hint has no extension, so the format has to be recognised from the bytes alone, for
        // the TGA as well.
        ASSERT_TRUE(gfx::DecodeImage(c.bytes.data(), c.bytes.size(), "x", image, &error, &warning)) << error;
        EXPECT_FALSE(image.Empty());
        EXPECT_EQ(warning.empty(), !c.warns) << warning;
        if (c.warns) {
            EXPECT_NE(warning.find("cut short"), std::string::npos) << warning;
        }
    }
}

TEST(ImageDecode, PngRoundTripThroughAFile) {
    testsupport::TempDir dir;
    const auto path = dir.Path() / "round.png";
    ASSERT_TRUE(gfx::SavePng(TwoByTwo(), path));
    gfx::PixelBuffer image;
    ASSERT_TRUE(gfx::DecodeImageFile(path, image));
    // An exact comparison of all four pixels, alpha and the colour under zero alpha included.
    EXPECT_EQ(image.pixels, TwoByTwo().pixels);
}

// gtest builds a new fixture for each test, so each gets its own platform. The windows and
// textures are locals of the test body and are destroyed before this member is.
class HeadlessWindow : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a platform that
    // did not start.
    void SetUp() override { ASSERT_TRUE(m_platform.Started()); }

    testsupport::HeadlessPlatform m_platform;
};

TEST_F(HeadlessWindow, ChangeModeResizesTheBackBufferAndTexturesSurvive) {
    auto window = gfx::Window::Open("t", 1024, 768, false);
    ASSERT_TRUE(window);
    // This reference is used again after the mode change: the renderer stays the same object while
    // its back buffer is replaced.
    gfx::Renderer& r = window->GetRenderer();
    EXPECT_TRUE(r.IsSoftware());
    gfx::PixelBuffer white;
    white.Resize(4, 4, 0xFFFFFFFFu);
    auto texture = r.CreateTexture(white);
    ASSERT_TRUE(texture);

    ASSERT_TRUE(window->ChangeMode(1920, 1080, true));
    EXPECT_TRUE(window->IsFullScreen());
    int w = 0, h = 0;
    window->ClientSize(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    EXPECT_EQ(r.Width(), 1920);
    r.Clear();
    gfx::SpriteDraw sprite;
    sprite.texture = texture.get();
    // The 4x4 sprite covers 1900 to 1903 across and 1070 to 1073 down, outside the old 1024x768
    // area, so the pixel read at 1901, 1071 exists only if the back buffer really grew.
    sprite.translateX = 1900;
    sprite.translateY = 1070;
    EXPECT_TRUE(r.DrawSprite(sprite));
    r.Present();
    gfx::PixelBuffer frame;
    ASSERT_TRUE(r.ReadPixels(frame));
    ASSERT_EQ(frame.width, 1920);
    ASSERT_EQ(frame.height, 1080);
    EXPECT_EQ(frame.At(1901, 1071), 0xFFFFFFFFu);
    EXPECT_EQ(frame.At(0, 0), 0xFF000000u);
    // A width of zero is refused.
    EXPECT_FALSE(window->ChangeMode(0, 768, false));
}

// A new size moves every texture over with its pixels: one written through a lock, a translucent
// one the resampler has drawn magnified before. A texture locked at the time keeps the old size,
// as its lock's memory must stay; the same size again empties the back buffer, as a new one starts.
TEST_F(HeadlessWindow, ChangeModeMovesEveryTextureAndWaitsForLocks) {
    auto window = gfx::Window::Open("t", 64, 48, false);
    ASSERT_TRUE(window);
    gfx::Renderer& r = window->GetRenderer();
    auto streaming = r.CreateTexture(2, 1, gfx::TextureAccess::Streaming);
    gfx::PixelBuffer halfRed;
    halfRed.Resize(2, 2, 0x80FF0000u);
    auto translucent = r.CreateTexture(halfRed);
    ASSERT_TRUE(streaming && translucent);
    // Draws the 2x1 streaming texture at the given place and the 2x2 translucent one enlarged to
    // 8x8 at the origin, over a cleared frame. Using it before and after the move makes the two
    // frames comparable.
    const auto drawBoth = [&](int x, int y) {
        r.Clear();
        gfx::SpriteDraw plain;
        plain.texture = streaming.get();
        plain.translateX = float(x);
        plain.translateY = float(y);
        EXPECT_TRUE(r.DrawSprite(plain));
        gfx::SpriteDraw magnified;
        magnified.texture = translucent.get();
        magnified.scaleX = 4.0f;
        magnified.scaleY = 4.0f;
        EXPECT_TRUE(r.DrawSprite(magnified));
        gfx::PixelBuffer frame;
        EXPECT_TRUE(r.ReadPixels(frame));
        return frame;
    };
    // Red at alpha 128 over opaque black: 255 * 128 / 255 leaves 128, or 0x80, in red, and the
    // frame stays opaque.
    constexpr std::uint32_t kHalfRedOverBlack = 0xFF800000u;
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(streaming->Lock(pixels, pitch));
    pixels[0] = 0xFF00FF00u;
    pixels[1] = 0xFF00FF00u;
    // Tried on purpose while the lock is held. The refusal must leave the size and the locked
    // memory alone, as the next write goes through the same pointer.
    EXPECT_FALSE(window->ChangeMode(80, 60, false)) << "a texture is locked";
    EXPECT_EQ(r.Width(), 64);
    pixels[1] = 0xFF0000FFu;
    ASSERT_TRUE(streaming->Unlock());
    // Draws the translucent texture enlarged before the move, so that the move meets a texture
    // that has already been resampled. Pixel 3, 3 lies inside its 8x8 area.
    EXPECT_EQ(drawBoth(10, 10).At(3, 3), kHalfRedOverBlack);

    ASSERT_TRUE(window->ChangeMode(80, 60, false));
    EXPECT_EQ(r.Width(), 80);
    EXPECT_EQ(r.Height(), 60);
    // The position 70, 50 lies beyond the old 64x48 buffer, so the streaming texture is checked in
    // the newly gained area.
    const gfx::PixelBuffer moved = drawBoth(70, 50);
    ASSERT_EQ(moved.width, 80);
    EXPECT_EQ(moved.At(70, 50), 0xFF00FF00u);
    EXPECT_EQ(moved.At(71, 50), 0xFF0000FFu) << "written through the lock before the move";
    EXPECT_EQ(moved.At(3, 3), kHalfRedOverBlack);
    // The first pixel diagonally outside the enlarged 8x8 sprite, still the black of the clear.
    EXPECT_EQ(moved.At(8, 8), 0xFF000000u);

    ASSERT_TRUE(window->ChangeMode(80, 60, false));
    gfx::PixelBuffer emptied;
    ASSERT_TRUE(r.ReadPixels(emptied));
    // All 4800 pixels are zero, alpha too, which tells an emptied buffer from a cleared one: Clear
    // leaves 0xFF000000.
    EXPECT_EQ(std::count(emptied.pixels.begin(), emptied.pixels.end(), 0u), 80 * 60);
}

// Full screen takes the smallest mode at least as large as asked, as a real display does; the
// window tells the size it got, and a window gets exactly what it asks for.
TEST_F(HeadlessWindow, FullScreenGetsTheClosestLargerModeAndTellsItsSize) {
    struct Case {
        const char* what;
        std::vector<gfx::DisplayMode> modes;
        int width, height; // obtained for a full-screen 1024x768
    };
    // Among 32-bit modes that are large enough in both directions the smallest width wins, then
    // the smallest height, whatever their order in the list. 1023x768 fails by one column and
    // 1366x700 by its height. If no mode fits, the size asked for is used.
    const Case cases[] = {
        {"the mode itself", {{1280, 1024, 32, 60}, {1024, 768, 32, 60}}, 1024, 768},
        {"only the desktop", {{1280, 1024, 32, 60}}, 1280, 1024},
        {"the narrower first", {{1920, 1080, 32, 60}, {1280, 1024, 32, 60}, {1600, 900, 32, 60}}, 1280, 1024},
        {"then the lower", {{1280, 1024, 32, 60}, {1280, 800, 32, 60}, {1280, 960, 32, 60}}, 1280, 800},
        {"too small ones passed over", {{1366, 700, 32, 60}, {1023, 768, 32, 60}, {1440, 900, 32, 60}}, 1440, 900},
        {"other depths passed over", {{1280, 1024, 16, 60}, {1600, 1200, 32, 60}}, 1600, 1200},
        {"none large enough", {{800, 600, 32, 60}}, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the window opens, since opening in full screen is what picks from these
        // modes.
        gfx::SetHeadlessDisplay(1920, 1080, c.modes);
        auto window = gfx::Window::Open("t", 1024, 768, true);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Width(), c.width);
        EXPECT_EQ(window->Height(), c.height);
        EXPECT_EQ(window->GetRenderer().Width(), c.width);
        gfx::PixelBuffer frame;
        ASSERT_TRUE(window->GetRenderer().ReadPixels(frame));
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);

        // Leaves and re-enters full screen, so that ChangeMode is held to the same choice as Open,
        // and the window in between to the exact size asked.
        ASSERT_TRUE(window->ChangeMode(1024, 768, false));
        EXPECT_EQ(window->Width(), 1024);
        EXPECT_EQ(window->Height(), 768);
        ASSERT_TRUE(window->ChangeMode(1024, 768, true));
        EXPECT_EQ(window->Width(), c.width);
        EXPECT_EQ(window->Height(), c.height);
    }
}

TEST_F(HeadlessWindow, TexturesUpdateLockAndOutliveTheirRenderer) {
    auto window = gfx::Window::Open("t", 64, 64, false);
    ASSERT_TRUE(window);
    gfx::Renderer& r = window->GetRenderer();
    auto streaming = r.CreateTexture(2, 2, gfx::TextureAccess::Streaming);
    auto fixed = r.CreateTexture(2, 2);
    ASSERT_TRUE(streaming && fixed);
    // A texture without width gives a null result rather than an object that fails later.
    EXPECT_FALSE(r.CreateTexture(0, 2));

    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    // Both kinds of access can be locked. A second lock and a second unlock are refused, so each
    // lock pairs with exactly one unlock.
    for (gfx::Texture* t : {streaming.get(), fixed.get()}) {
        ASSERT_TRUE(t->Lock(pixels, pitch));
        EXPECT_FALSE(t->Lock(pixels, pitch)) << "locked twice";
        // The pitch is in bytes and may exceed the width, hence the division by the four bytes of
        // a pixel. With a pitch of 16, row 1 starts at pixel 4.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                pixels[y * pitch / 4 + x] = 0xFF00FF00u;
        EXPECT_TRUE(t->Unlock());
        EXPECT_FALSE(t->Unlock());
    }
    gfx::PixelBuffer wrongSize;
    wrongSize.Resize(3, 3);
    EXPECT_FALSE(fixed->Update(wrongSize));

    r.Clear();
    // The sprites stand ten pixels apart, so the reads at 1, 1 and 11, 1 each fall into a
    // different texture.
    for (int i = 0; i < 2; ++i) {
        gfx::SpriteDraw sprite;
        sprite.texture = i == 0 ? streaming.get() : fixed.get();
        sprite.translateX = float(i * 10);
        EXPECT_TRUE(r.DrawSprite(sprite));
    }
    gfx::PixelBuffer frame;
    ASSERT_TRUE(r.ReadPixels(frame));
    EXPECT_EQ(frame.At(1, 1), 0xFF00FF00u);
    EXPECT_EQ(frame.At(11, 1), 0xFF00FF00u);

    gfx::SpriteDraw empty;
    empty.texture = fixed.get();
    empty.useSource = true;
    // Left and right edge are both 1, so the rectangle has no width and there is nothing to draw.
    empty.source = {1, 1, 1, 2};
    EXPECT_FALSE(r.DrawSprite(empty));
    empty.source = {5, 5, 9, 9};
    EXPECT_FALSE(r.DrawSprite(empty)) << "wholly outside the texture";
    // A draw with no texture set is refused as well.
    EXPECT_FALSE(r.DrawSprite(gfx::SpriteDraw{}));

    // A texture belongs to the renderer that made it, even when another one is of the same kind.
    auto other = gfx::Window::Open("u", 8, 8, false);
    ASSERT_TRUE(other);
    gfx::SpriteDraw foreign;
    foreign.texture = fixed.get();
    EXPECT_FALSE(other->GetRenderer().DrawSprite(foreign)) << "a texture of another renderer";

    // Destroys the renderer while the texture objects are still held. They remain usable as
    // objects but report themselves invalid, and their calls fail.
    window.reset();
    EXPECT_FALSE(fixed->IsValid());
    EXPECT_FALSE(fixed->Lock(pixels, pitch));
    EXPECT_FALSE(fixed->Update(wrongSize));
}

TEST_F(HeadlessWindow, DisplayQueriesReportTheSimulatedDisplay) {
    gfx::SetHeadlessDisplay(1920, 1080, {{1024, 768, 32, 60}, {1920, 1080, 32, 60}, {1920, 1080, 16, 60}});
    const auto desktop = gfx::DesktopRect();
    EXPECT_EQ(desktop.right, 1920);
    EXPECT_EQ(desktop.bottom, 1080);
    EXPECT_EQ(gfx::ListDisplayModes().size(), 3u);
    // Leaving out the list gives a display with a single 32-bit mode and replaces the three set
    // before.
    gfx::SetHeadlessDisplay(1024, 768);
    ASSERT_EQ(gfx::ListDisplayModes().size(), 1u);
    EXPECT_EQ(gfx::ListDisplayModes()[0].bitsPerPixel, 32);
}

// The real back end on SDL's dummy video driver: a window opens, draws and closes.
TEST(SdlWindow, OpensDrawsAndClosesOnTheDummyDriver) {
    // Must come before Init, as SDL reads this variable when its video starts. It is declared in
    // the outer scope and so lasts until after Shutdown.
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_TRUE(platform::Init(platform::BackendKind::Sdl));
    {
        EXPECT_FALSE(gfx::ListDisplayModes().empty());
        EXPECT_GT(gfx::DesktopRect().right, 0);
        auto window = gfx::Window::Open("Vorrel test", 640, 480, false);
        ASSERT_TRUE(window);
        int w = 0, h = 0;
        window->ClientSize(w, h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        gfx::Renderer& r = window->GetRenderer();
        gfx::PixelBuffer red;
        red.Resize(8, 8, 0xFFFF0000u);
        auto texture = r.CreateTexture(red);
        ASSERT_TRUE(texture);
        r.Clear();
        gfx::SpriteDraw sprite;
        sprite.texture = texture.get();
        sprite.translateX = 10;
        sprite.translateY = 10;
        // The turned draw goes first and the straight one over it. The pixel read at 12, 12 lies
        // inside the opaque 8x8 square at 10, 10, so pure red is expected exactly.
        sprite.rotation = 0.3f;
        EXPECT_TRUE(r.DrawSprite(sprite));
        sprite.rotation = 0.0f;
        EXPECT_TRUE(r.DrawSprite(sprite));
        gfx::PixelBuffer frame;
        ASSERT_TRUE(r.ReadPixels(frame));
        EXPECT_EQ(frame.At(12, 12), 0xFFFF0000u);
        r.Present();

        // The sprite still points at the texture made before the change and is drawn again below
        // without being recreated.
        ASSERT_TRUE(window->ChangeMode(800, 600, false));
        window->ClientSize(w, h);
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        r.Clear();
        EXPECT_TRUE(r.DrawSprite(sprite));
        r.Present();
    }
    // The block above has ended, so the texture and the window are destroyed while SDL is still
    // running.
    platform::Shutdown();
}

// A software renderer draws alike in a real window and headless: turned, faded and magnified
// pictures through the same resampling, a big translucent picture copied only where it holds
// anything, an opaque one copied whole.
TEST(SdlWindow, SoftwareRendererDrawsAsHeadless) {
    // Noise from a fixed seed, so both back ends receive identical pictures; the unsigned
    // arithmetic wraps in a defined way. With holes, cells of 24x16 are kept where column plus row
    // divides by three: columns 0 to 23 of the top rows hold pixels, 24 to 71 are empty, 72 starts
    // the next kept cell. Without holes alpha is forced to full.
    const auto picture = [](int width, int height, bool holes) {
        gfx::PixelBuffer image;
        image.Resize(width, height);
        std::uint32_t seed = 777u;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                const bool hole = holes && (x / 24 + y / 16) % 3 != 0;
                image.At(x, y) = hole ? 0u : (seed & 0xFFFFFFFFu) | (holes ? 0u : 0xFF000000u);
            }
        return image;
    };
    const auto draw = [&](gfx::Renderer& r) {
        auto background = r.CreateTexture(picture(320, 240, false));
        auto frame = r.CreateTexture(picture(300, 200, true));
        auto small = r.CreateTexture(picture(40, 30, true));
        EXPECT_TRUE(background && frame && small);
        std::vector<std::uint32_t> pixels;
        // ASSERT can't be used in a lambda that returns a value, so a failed texture is recorded
        // by the EXPECT above and the draws are skipped.
        if (!background || !frame || !small)
            return pixels;
        r.Clear();
        gfx::SpriteDraw sprite;
        sprite.texture = background.get();
        EXPECT_TRUE(r.DrawSprite(sprite));
        sprite.texture = frame.get();
        sprite.translateX = 7.0f;
        sprite.translateY = 11.0f;
        EXPECT_TRUE(r.DrawSprite(sprite));
        sprite.texture = small.get();
        // Enlarges 40x30 to 100x75 and turns it, with an alpha of 0xC0 fading it to about three
        // quarters.
        sprite.rotation = 0.7f;
        sprite.scaleX = 2.5f;
        sprite.scaleY = 2.5f;
        sprite.translateX = 120.0f;
        sprite.translateY = 60.0f;
        sprite.color = 0xC0FFFFFFu;
        EXPECT_TRUE(r.DrawSprite(sprite));
        // The same sprite again, so the position and the vertical scale of 2.5 carry over. The
        // result is stretched unevenly, 60 by 75, and tinted instead of faded.
        sprite.rotation = 0.0f;
        sprite.scaleX = 1.5f;
        sprite.color = 0xFF80FF80u;
        EXPECT_TRUE(r.DrawSprite(sprite));
        gfx::PixelBuffer read;
        EXPECT_TRUE(r.ReadPixels(read));
        pixels.assign(read.pixels.begin(), read.pixels.end());
        return pixels;
    };
    // Kept outside the block so that the pixels outlive the headless platform, which has to be
    // gone before the SDL one starts.
    std::vector<std::uint32_t> headless;
    {
        testsupport::HeadlessPlatform platform;
        ASSERT_TRUE(platform.Started());
        auto window = gfx::Window::Open("headless", 320, 240, false);
        ASSERT_TRUE(window);
        headless = draw(window->GetRenderer());
    }
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_TRUE(platform::Init(platform::BackendKind::Sdl));
    {
        auto window = gfx::Window::Open("real", 320, 240, false);
        ASSERT_TRUE(window);
        // The comparison holds for software rendering; an accelerated renderer could round
        // differently.
        ASSERT_TRUE(window->GetRenderer().IsSoftware());
        const std::vector<std::uint32_t> real = draw(window->GetRenderer());
        // Checked first because the loop indexes both vectors by the same position.
        ASSERT_EQ(real.size(), headless.size());
        // Counts mismatches and reports once instead of failing for each of up to 76800 pixels.
        // XOR leaves the differing bits and the mask drops alpha: 0xFF102030 and 0x00102030 count
        // as equal.
        std::size_t differing = 0;
        // A window keeps no alpha: the colours are compared.
        for (std::size_t i = 0; i < real.size(); ++i)
            differing += ((real[i] ^ headless[i]) & 0x00FFFFFFu) != 0u ? 1u : 0u;
        EXPECT_EQ(differing, 0u);
    }
    platform::Shutdown();
}

} // namespace
