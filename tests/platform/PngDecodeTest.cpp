// PNG files put together here byte by byte (rows filtered as chosen, stored deflate blocks, the
// image data split over chunks, chunks added at will) and decoded through DecodeImage: the
// common kinds the fast decoder takes and the kinds it leaves to the general one must both come
// out as the pixels the file holds.
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace gfx = platform::gfx;
using Bytes = std::vector<std::uint8_t>;

void PutBe32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(Bytes& out, const char* type, const Bytes& body) {
    PutBe32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBe32(out, Crc(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes Stored(const Bytes& data) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(data.size() - at, 65535);
        out.push_back(at + n == data.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < data.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(out, b << 16 | a);
    return out;
}

struct PngFile {
    int width = 0;
    int height = 0;
    int depth = 8;
    int colour = 6;
    int interlace = 0;
    std::vector<std::pair<const char*, Bytes>> before; // chunks between the header and the data
    Bytes scanlines;                                   // each row's filter byte, then its bytes
    int dataChunks = 1;                                // the stream cut into this many chunks

    Bytes Build() const {
        Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Bytes header;
        PutBe32(header, static_cast<std::uint32_t>(width));
        PutBe32(header, static_cast<std::uint32_t>(height));
        for (int v : {depth, colour, 0, 0, interlace})
            header.push_back(static_cast<std::uint8_t>(v));
        PutChunk(out, "IHDR", header);
        for (const auto& [type, body] : before)
            PutChunk(out, type, body);
        const Bytes stream = Stored(scanlines);
        const std::size_t piece = (stream.size() + dataChunks - 1) / dataChunks;
        for (std::size_t at = 0; at < stream.size(); at += piece)
            PutChunk(out, "IDAT",
                     Bytes(stream.begin() + std::ptrdiff_t(at),
                           stream.begin() + std::ptrdiff_t(std::min(at + piece, stream.size()))));
        PutChunk(out, "IEND", {});
        return out;
    }
};

int Predictor(int filter, int a, int b, int c) {
    switch (filter) {
    case 1:
        return a;
    case 2:
        return b;
    case 3:
        return (a + b) / 2;
    case 4: {
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
    }
    default:
        return 0;
    }
}

// The pixels (ARGB) as 8-bit rows of RGB or RGBA, each row filtered with the next filter.
Bytes Filtered(const std::vector<std::uint32_t>& argb, int width, int bytesPerPixel, const std::vector<int>& filters) {
    const int height = static_cast<int>(argb.size()) / width;
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    std::vector<Bytes> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
            for (int shift : {16, 8, 0, 24})
                if (shift != 24 || bytesPerPixel == 4)
                    rows[y].push_back(static_cast<std::uint8_t>(p >> shift));
        }
    Bytes out;
    const Bytes zeros(stride, 0);
    for (int y = 0; y < height; ++y) {
        const int filter = filters[static_cast<std::size_t>(y) % filters.size()];
        const Bytes& row = rows[y];
        const Bytes& above = y > 0 ? rows[y - 1] : zeros;
        out.push_back(static_cast<std::uint8_t>(filter));
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= std::size_t(bytesPerPixel) ? row[i - bytesPerPixel] : 0;
            const int c = i >= std::size_t(bytesPerPixel) ? above[i - bytesPerPixel] : 0;
            out.push_back(static_cast<std::uint8_t>(row[i] - Predictor(filter, a, above[i], c)));
        }
    }
    return out;
}

// Pixels whose neighbours differ in every way the predictors tell apart.
std::vector<std::uint32_t> Varied(int width, int height, bool opaque) {
    std::vector<std::uint32_t> pixels;
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        const std::uint32_t alpha = opaque ? 0xFFu : (state >> 24);
        pixels.push_back(alpha << 24 | (state >> 8 & 0xFFFFFFu));
    }
    return pixels;
}

std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

void ExpectPixels(const gfx::PixelBuffer& image, int width, int height, const std::vector<std::uint32_t>& want,
                  const std::string& what) {
    ASSERT_EQ(image.width, width) << what;
    ASSERT_EQ(image.height, height) << what;
    ASSERT_EQ(image.pixels.size(), want.size()) << what;
    int wrong = 0;
    for (std::size_t i = 0; i < want.size(); ++i)
        if (image.pixels[i] != want[i] && ++wrong <= 3)
            ADD_FAILURE() << what << ": pixel " << i << " is " << Hex(image.pixels[i]) << ", not " << Hex(want[i]);
}

TEST(PngDecode, CommonKindsComeOutAsThePixelsTheyHoldWhateverTheirFiltersAndChunks) {
    const struct Case {
        const char* what;
        int width;
        int height;
        bool alpha;
        std::vector<int> filters;
        int dataChunks;
        std::vector<std::pair<const char*, Bytes>> before;
    } cases[] = {
        {"RGBA, each filter in turn", 7, 10, true, {0, 1, 2, 3, 4}, 1, {}},
        {"RGB, each filter in turn", 7, 10, false, {4, 3, 2, 1, 0}, 1, {}},
        {"RGBA, predictors from the first row", 5, 4, true, {4, 3, 1, 2}, 1, {}},
        {"RGB, predictors from the first row", 5, 4, false, {3, 4, 2, 1}, 1, {}},
        {"one pixel wide", 1, 6, true, {1, 3, 4, 2, 0}, 1, {}},
        {"data over three chunks, text and a suggested palette before it",
         9,
         5,
         true,
         {2, 4},
         3,
         {{"tEXt", Bytes{'a', 0, 'b'}}, {"PLTE", Bytes{1, 2, 3, 4, 5, 6}}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> pixels = Varied(c.width, c.height, !c.alpha);
        PngFile file;
        file.width = c.width;
        file.height = c.height;
        file.colour = c.alpha ? 6 : 2;
        file.scanlines = Filtered(pixels, c.width, c.alpha ? 4 : 3, c.filters);
        file.dataChunks = c.dataChunks;
        file.before = c.before;
        const Bytes bytes = file.Build();
        gfx::PixelBuffer image;
        std::string error;
        ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), "x.png", image, &error)) << c.what << ": " << error;
        ExpectPixels(image, c.width, c.height, pixels, c.what);
    }
}

// A larger picture through the PNG encoder, compressed and filtered as it chooses.
TEST(PngDecode, CompressedPicturesComeBackWhole) {
    for (bool opaque : {false, true}) {
        gfx::PixelBuffer picture;
        picture.Resize(97, 61);
        const std::vector<std::uint32_t> noise = Varied(97, 61, opaque);
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 97; ++x)
                // Smooth areas beside noisy ones, so that the encoder uses several filters.
                picture.At(x, y) = x < 48 ? 0xFF000000u | std::uint32_t(x * 5) << 16 | std::uint32_t(y * 4) << 8
                                          : noise[static_cast<std::size_t>(y) * 97 + x];
        Bytes bytes;
        ASSERT_TRUE(gfx::EncodePng(picture, bytes));
        gfx::PixelBuffer image;
        ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), "x.png", image));
        ExpectPixels(image, 97, 61, std::vector<std::uint32_t>(picture.pixels.begin(), picture.pixels.end()),
                     opaque ? "opaque" : "with alpha");
    }
}

// Kinds the fast decoder leaves alone, decoded into a buffer that held a white picture before:
// nothing of it may show through.
TEST(PngDecode, OtherKindsAreDecodedAsTheGeneralDecoderReadsThem) {
    const std::uint32_t red = 0xFFFF0000u;
    const std::uint32_t blue = 0xFF0000FFu;
    // Adam7 of a column of three: the first pass holds row 0, the fifth row 2, the seventh row 1
    // (as many bytes as the rows in order, so only the header tells them apart).
    PngFile interlaced;
    interlaced.width = 1;
    interlaced.height = 3;
    interlaced.colour = 2;
    interlaced.interlace = 1;
    interlaced.scanlines = {0, 255, 0, 0, /**/ 0, 0, 0, 255, /**/ 0, 0, 255, 0};
    // A colour key: the red pixels are transparent.
    PngFile keyed;
    keyed.width = 2;
    keyed.height = 1;
    keyed.colour = 2;
    keyed.before = {{"tRNS", Bytes{0, 255, 0, 0, 0, 0}}};
    keyed.scanlines = {0, 255, 0, 0, 0, 0, 255};
    // 16 bits a channel, each value a byte repeated: whether the decoder rounds or cuts, 8 bits
    // give that byte.
    PngFile deep;
    deep.width = 1;
    deep.height = 2;
    deep.depth = 16;
    deep.colour = 6;
    deep.scanlines = {0, 0x12, 0x12, 0x56, 0x56, 0x9A, 0x9A, 0x80, 0x80,
                      0, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF};
    const struct Case {
        const char* what;
        const PngFile& file;
        std::vector<std::uint32_t> want;
    } cases[] = {
        {"interlaced", interlaced, {red, 0xFF00FF00u, blue}},
        {"colour key", keyed, {0x00000000u, blue}},
        {"16 bits", deep, {0x8012569Au, 0xFFFF0000u}},
    };
    for (const Case& c : cases) {
        gfx::PixelBuffer image;
        image.Resize(8, 8, 0xFFFFFFFFu);
        const Bytes bytes = c.file.Build();
        std::string error;
        ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), "x.png", image, &error)) << c.what << ": " << error;
        ExpectPixels(image, c.file.width, c.file.height, c.want, c.what);
    }
}

// Faults the fast decoder meets are left to the general decoder, which refuses them as before.
TEST(PngDecode, DamagedImageDataIsRefused) {
    const std::vector<std::uint32_t> pixels = Varied(4, 4, false);
    PngFile file;
    file.width = 4;
    file.height = 4;
    file.scanlines = Filtered(pixels, 4, 4, {1});
    const Bytes whole = file.Build();
    const std::size_t data = 8 + 25 + 8; // the first image data byte (the zlib header)

    Bytes badChecksum = whole;
    badChecksum[data + 10] ^= 0x40;
    PngFile shortRows = file;
    shortRows.scanlines.pop_back();
    PngFile badFilter = file;
    badFilter.scanlines[0] = 5;
    const struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a changed byte under the chunk's checksum", badChecksum},
        {"a stream one byte short of the rows", shortRows.Build()},
        {"an unknown row filter", badFilter.Build()},
    };
    for (const Case& c : cases) {
        gfx::PixelBuffer image;
        std::string error;
        EXPECT_FALSE(gfx::DecodeImage(c.bytes.data(), c.bytes.size(), "x.png", image, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(image.Empty()) << c.what;
    }
}

} // namespace
