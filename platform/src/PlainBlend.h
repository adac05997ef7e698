#pragma once

#include <cstdint>

namespace platform::gfx {

// How SDL's software renderer lays an unscaled, upright ARGB8888 picture on an ARGB8888 target,
// to the same pixels: laid over without modulation its per-pixel alpha blitter (each product
// truncated apart), otherwise its general blitter (modulation, premultiplication and the blend each
// divided by 255, truncated). Blending a row ourselves, several pixels at a time, costs less than
// SDL's blitters, which go a pixel at a time.
struct PlainBlend {
    bool additive = false;
    std::uint32_t modulation = 0xFFFFFFFFu; // ARGB: the draw's alpha and colour factors
};

// Blends count texels onto as many target pixels. wide: four pixels at a time where the processor
// can, to the same pixels.
void BlendPlainRow(std::uint32_t* target, const std::uint32_t* source, int count, const PlainBlend& blend, bool wide);

} // namespace platform::gfx
