/*
 * Fills locked textures byte by byte and turns decoded pixels grey in place.
 */
#include "engine/graphics/TextureImage.h"

#include <cstring>

std::uint8_t GreyValue(std::uint8_t first, std::uint8_t second, std::uint8_t third, float w1, float w2, float w3) {
    const float value =
        static_cast<float>(first) * w1 + static_cast<float>(second) * w2 + static_cast<float>(third) * w3;
    // A sum above 255 wraps instead of clamping: 300 becomes 44.
    return static_cast<std::uint8_t>(static_cast<int>(value) & 0xFF);
}

int ClearTexture(platform::gfx::Texture& texture, std::uint8_t fill, bool /*dynamic*/) {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!texture.Lock(pixels, pitch))
        return -1;
    // Pitch times height covers whole rows, including any padding after the last pixel.
    std::memset(pixels, fill, static_cast<std::size_t>(pitch) * texture.Height());
    return texture.Unlock() ? 0 : -1;
}

int ConvertTextureToGrey(platform::gfx::PixelBuffer& pixels) {
    for (std::uint32_t& pixel : pixels.pixels) {
        const auto red = static_cast<std::uint8_t>(pixel >> 16);
        const auto green = static_cast<std::uint8_t>(pixel >> 8);
        const auto blue = static_cast<std::uint8_t>(pixel);
        // Red 200, green 100 and blue 50 give 160 + 20 + 0 = 180 in all three channels.
        const std::uint32_t grey = GreyValue(red, green, blue, 0.8f, 0.2f, 0.0f);
        pixel = (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    }
    return 0;
}
