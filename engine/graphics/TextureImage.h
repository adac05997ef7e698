#pragma once

#include "platform/Graphics.h"

#include <cstdint>

// Pixel work on ARGB8888 images and textures; results are 0 for success, -1 for a failure.

// first * w1 + second * w2 + third * w3, truncated toward zero, low byte kept.
std::uint8_t GreyValue(std::uint8_t first, std::uint8_t second, std::uint8_t third, float w1, float w2, float w3);

// Every byte of the texture := fill (0: transparent black).
int ClearTexture(platform::gfx::Texture& texture, std::uint8_t fill, bool dynamic);

// Each pixel's red, green and blue := GreyValue(red, green, blue, 0.8, 0.2, 0); alpha kept.
// Done on the decoded pixels before the texture is made, since textures are write-only.
int ConvertTextureToGrey(platform::gfx::PixelBuffer& pixels);
