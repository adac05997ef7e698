#pragma once

#include "platform/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::gfx::detail {

std::uint32_t PngCrc(const std::uint8_t* data, std::size_t size);

inline std::uint32_t PngBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

struct PngChunk {
    const std::uint8_t* type = nullptr;
    const std::uint8_t* body = nullptr;
    std::uint32_t length = 0;
    bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

// Visits the chunks after the signature in order, each checked first to lie whole in the data
// with its checksum, while visit (taking a PngChunk) returns true. True when the end chunk was
// visited; false at a damaged chunk, at the data's end, or when visit stopped the walk.
template <class Visit> bool WalkPngChunks(const std::uint8_t* data, std::size_t size, Visit visit) {
    std::size_t at = 8;
    while (at + 12 <= size) {
        PngChunk chunk;
        chunk.length = PngBe32(data + at);
        if (chunk.length > size - at - 12)
            return false;
        chunk.type = data + at + 4;
        chunk.body = chunk.type + 4;
        if (PngCrc(chunk.type, chunk.length + 4) != PngBe32(chunk.body + chunk.length) || !visit(chunk))
            return false;
        if (chunk.Is("IEND"))
            return true;
        at += 12 + static_cast<std::size_t>(chunk.length);
    }
    return false;
}

// Decodes the kind of PNG nearly every texture is: 8 bits a channel, truecolour with or without
// alpha, not interlaced, no transparency chunk, every chunk whole with its checksum, the image
// data one zlib stream holding exactly the rows. Anything else (another kind, or any fault) gives
// false with out in no defined state, and the general decoder decides. Safe on any thread.
bool DecodeCommonPng(const std::uint8_t* data, std::size_t size, PixelBuffer& out);

} // namespace platform::gfx::detail
