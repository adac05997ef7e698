#pragma once

#include "platform/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gfx {

// What the software resampler works out from a texture's pixels when it first needs them: whether
// every texel is opaque, the pixels with their alpha premultiplied (none kept for opaque ones, whose
// own pixels serve as they are), and which blocks of texels hold anything. It lives in the texture's
// own record (StoredTexture), so that it goes with the pixels it was made from.
struct TexelCache {
    // The side of a block, in texels.
    static constexpr int kBlock = 8;

    bool opaque = false;
    // Made a few rows at a time (its memory is touched only as they are written), from the top: the
    // copy serves once premultipliedRows reaches the texture's height.
    PixelVector premultiplied;
    int premultipliedRows = 0;
    // Blocks of kBlock x kBlock texels that hold a texel not wholly transparent, summed from the
    // texture's top-left corner: (blocksWide + 1) x (blocksHigh + 1) counts.
    int blocksWide = 0;
    int blocksHigh = 0;
    std::vector<std::uint32_t> visibleSums;
    // A big picture (128 x 128 texels or more) of which fewer than half of the blocks hold anything:
    // a ring, an outline.
    bool sparse = false;

    // Whether a texel within the rectangle (texture texels, inclusive) is not wholly transparent.
    bool AnyVisible(int left, int top, int right, int bottom) const {
        const int x0 = left / kBlock;
        const int y0 = top / kBlock;
        const int x1 = right / kBlock + 1;
        const int y1 = bottom / kBlock + 1;
        const auto sum = [this](int x, int y) {
            return visibleSums[static_cast<std::size_t>(y) * (blocksWide + 1) + static_cast<std::size_t>(x)];
        };
        return sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) != 0u;
    }
};

} // namespace platform::gfx
