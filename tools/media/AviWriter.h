#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace media {

// A clip of uncompressed 24-bit frames in an AVI file, the layout old video tools wrote:
// bottom-up rows padded to four bytes, one '00db' chunk per frame and an index; or a clip of
// PNG pictures, one '00dc' chunk each.
struct AviClip {
    int width = 0;
    int height = 0;
    // Frame rate = rate / scale frames per second (a zero counts as one).
    std::uint32_t rate = 10;
    std::uint32_t scale = 1;
    // Each frame is width * height pixels 0x??RRGGBB (the top byte is dropped), top row first.
    // Pixels a short frame lacks are written black.
    std::vector<std::vector<std::uint32_t>> frames;
};

std::vector<std::uint8_t> BuildAvi(const AviClip& clip);
// The same clip with these PNG files as its frames ("MPNG", each frame whole) in place of the
// clip's own: a full-screen clip stays small.
std::vector<std::uint8_t> BuildPngAvi(const AviClip& clip, const std::vector<std::vector<std::uint8_t>>& pngFrames);
bool WriteAvi(const std::filesystem::path& file, const AviClip& clip);

// A frame of one colour.
std::vector<std::uint32_t> SolidFrame(int width, int height, std::uint32_t rgb);

} // namespace media
