#pragma once

#include "tools/demo_content/Canvas.h"

#include <cstdint>
#include <vector>

namespace democontent {

// An uncompressed clip in an AVI file as old video tools wrote it: 24-bit bottom-up rows
// padded to four bytes, one '00db' chunk per frame and an index. Frames must all have the
// clip's size; their alpha is dropped.
struct AviClip {
    int width = 0;
    int height = 0;
    // Frames per second.
    std::uint32_t rate = 10;
    std::vector<Canvas> frames;
};

std::vector<std::uint8_t> BuildAvi(const AviClip& clip);

} // namespace democontent
