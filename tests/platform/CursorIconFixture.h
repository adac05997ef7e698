/*
 * Puts together icon bytes in memory, appending directory, bitmap header, pixels and mask in file
 * order through little-endian helpers.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// A one-image .ico file: a 32-bit bitmap of size x size pixels of one ARGB colour, with an
// empty AND mask.
inline std::vector<std::uint8_t> MakeIcon(int size, std::uint32_t argb) {
    std::vector<std::uint8_t> out;
    auto u8 = [&](unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); };
    auto u16 = [&](unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // One mask bit per pixel, with rows padded to 4 bytes: a size of 33 gives 64 / 32 * 4 = 8
    // bytes.
    const std::uint32_t maskRow = static_cast<std::uint32_t>((size + 31) / 32 * 4);
    const std::uint32_t imageBytes =
        40 + static_cast<std::uint32_t>(size * size * 4) + maskRow * static_cast<std::uint32_t>(size);
    u16(0);
    u16(1);
    u16(1);
    u8(static_cast<unsigned>(size));
    u8(static_cast<unsigned>(size));
    u8(0);
    u8(0);
    u16(1);
    u16(32);
    u32(imageBytes);
    // The image starts after the 6-byte header and one 16-byte directory entry.
    u32(22);
    u32(40);
    u32(static_cast<std::uint32_t>(size));
    // The height is doubled because it counts the colour rows and the mask rows together.
    u32(static_cast<std::uint32_t>(size * 2));
    u16(1);
    u16(32);
    u32(0);
    u32(imageBytes - 40);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    for (int i = 0; i < size * size; ++i)
        u32(argb);
    out.resize(out.size() + maskRow * static_cast<std::uint32_t>(size), 0);
    return out;
}

} // namespace testsupport
