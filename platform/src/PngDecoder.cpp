/*
 * Decodes truecolour PNGs of 8 bits a channel into ARGB pixels and turns the rest down.
 * DecodeCommonPng has ReadStructure check the chunks and note where the image data lies, inflates
 * that in one go into a buffer of the size the header implies, then has Rows undo each row's
 * filter in place and pack its pixels. The noted chunks point into the caller's data, which must
 * stay put until inflating is done.
 */
#include "PngDecoder.h"

#include <libdeflate.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace platform::gfx::detail {
namespace {

constexpr std::uint8_t kColourTruecolour = 2;
constexpr std::uint8_t kColourTruecolourAlpha = 6;

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

struct ImageData {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    // The image data chunks, which must follow each other.
    std::vector<PngChunk> chunks;
    std::size_t compressedSize = 0;
};

// Reads the header and gathers the image data; false for any other kind of file or a fault.
bool ReadStructure(const std::uint8_t* data, std::size_t size, ImageData& image) {
    bool first = true;
    bool dataEnded = false;
    const bool walked = WalkPngChunks(data, size, [&](const PngChunk& chunk) {
        // Refuses both a first chunk other than the header and a second header, so the image's
        // size is set before any data is noted.
        if (first != chunk.Is("IHDR"))
            return false;
        if (first) {
            first = false;
            const std::uint8_t* h = chunk.body;
            // The length is tested first, as h[12] exists only in a body of 13 bytes. h[8] is the
            // bit depth, h[9] the colour type, and the last three are compression, filter method
            // and interlacing.
            if (chunk.length != 13 || h[8] != 8 || (h[9] != kColourTruecolour && h[9] != kColourTruecolourAlpha) ||
                h[10] != 0 || h[11] != 0 || h[12] != 0)
                return false;
            const std::uint32_t width = PngBe32(h);
            const std::uint32_t height = PngBe32(h + 4);
            // Compared unsigned, before the casts: a side of 0x80000000 or more would otherwise
            // turn negative as an int.
            if (width < 1 || height < 1 || width > static_cast<std::uint32_t>(kMaxImageSide) ||
                height > static_cast<std::uint32_t>(kMaxImageSide))
                return false;
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
            image.bytesPerPixel = h[9] == kColourTruecolourAlpha ? 4 : 3;
            return true;
        }
        if (chunk.Is("IDAT")) {
            if (dataEnded)
                return false;
            image.chunks.push_back(chunk);
            image.compressedSize += chunk.length;
            return true;
        }
        // The first other chunk after image data closes its run; chunks ahead of the data leave
        // this false.
        dataEnded = !image.chunks.empty();
        // Transparency needs the general decoder; an unknown critical chunk makes the file one
        // nobody may decode.
        const bool critical = chunk.type[0] >= 'A' && chunk.type[0] <= 'Z';
        // The end chunk has to pass here, since the walk visits it before it reports success. A
        // palette is only a suggestion for truecolour.
        return !chunk.Is("tRNS") && (!critical || chunk.Is("PLTE") || chunk.Is("IEND"));
    });
    return walked && !image.chunks.empty();
}

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c, ties going
// to a, then b. With a = 10, b = 20, c = 12 the estimate is 18 and the distances are 8, 2 and 6,
// so b is taken.
int Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter in place against the row above (zeros above the first row).
template <int kBytes> bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        // The first pixel has no left neighbour and stays as it is. The loop must run forwards, as
        // each byte adds the already restored one a pixel back.
        for (std::size_t i = kBytes; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - kBytes]);
        return true;
    case 2:
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < kBytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
        // The sum is an int and keeps its ninth bit: 200 and 100 average to 150.
        for (std::size_t i = kBytes; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - kBytes] + above[i]) >> 1));
        return true;
    case 4:
        // With nothing to the left, Paeth would pick the byte above, so a plain sum does.
        for (std::size_t i = 0; i < kBytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        for (std::size_t i = kBytes; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + Paeth(row[i - kBytes], above[i], above[i - kBytes]));
        return true;
    default:
        return false;
    }
}

template <int kBytes> void RowToArgb(const std::uint8_t* row, int width, std::uint32_t* out) {
    for (int x = 0; x < width; ++x, row += kBytes) {
        const std::uint32_t alpha = kBytes == 4 ? row[3] : 0xFFu;
        out[x] =
            alpha << 24 | static_cast<std::uint32_t>(row[0]) << 16 | static_cast<std::uint32_t>(row[1]) << 8 | row[2];
    }
}

template <int kBytes> bool Rows(std::uint8_t* raw, int width, int height, PixelBuffer& out) {
    const std::size_t stride = static_cast<std::size_t>(width) * kBytes;
    const std::vector<std::uint8_t> zeros(stride, 0);
    const std::uint8_t* above = zeros.data();
    for (int y = 0; y < height; ++y) {
        // Lines lie stride + 1 bytes apart: at width 2 with 3 bytes a pixel they start at 0, 7 and
        // 14, their pixels one byte later.
        std::uint8_t* line = raw + static_cast<std::size_t>(y) * (stride + 1);
        std::uint8_t* row = line + 1;
        if (!Unfilter<kBytes>(line[0], row, above, stride))
            return false;
        RowToArgb<kBytes>(row, width, out.pixels.data() + static_cast<std::size_t>(y) * width);
        // Filters refer to restored bytes, which this row now holds.
        above = row;
    }
    return true;
}

} // namespace

std::uint32_t PngCrc(const std::uint8_t* data, std::size_t size) {
    return libdeflate_crc32(0, data, size);
}

bool DecodeCommonPng(const std::uint8_t* data, std::size_t size, PixelBuffer& out) {
    ImageData image;
    if (size < 8 || !ReadStructure(data, size, image))
        return false;
    // A lone chunk is inflated straight from the caller's data; several are joined first, as the
    // stream may be split at any byte.
    const std::uint8_t* compressed = image.chunks.front().body;
    std::vector<std::uint8_t> joined;
    if (image.chunks.size() > 1) {
        joined.reserve(image.compressedSize);
        for (const PngChunk& chunk : image.chunks)
            joined.insert(joined.end(), chunk.body, chunk.body + chunk.length);
        compressed = joined.data();
    }
    // Each row is its filter byte and its pixels; the inflater writes every byte.
    const std::size_t rawSize =
        static_cast<std::size_t>(image.height) * (1 + static_cast<std::size_t>(image.width) * image.bytesPerPixel);
    const std::unique_ptr<std::uint8_t[]> raw(new (std::nothrow) std::uint8_t[rawSize]);
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!raw || !inflater)
        return false;
    std::size_t inflated = 0;
    // Too much data fails for want of room, but too little still succeeds when the count is asked
    // for, hence the comparison with rawSize.
    if (libdeflate_zlib_decompress(inflater.get(), compressed, image.compressedSize, raw.get(), rawSize, &inflated) !=
            LIBDEFLATE_SUCCESS ||
        inflated != rawSize)
        return false;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    return image.bytesPerPixel == 4 ? Rows<4>(raw.get(), image.width, image.height, out)
                                    : Rows<3>(raw.get(), image.width, image.height, out);
}

} // namespace platform::gfx::detail
