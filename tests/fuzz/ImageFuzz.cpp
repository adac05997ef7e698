// Image decoding. TGA has no signature, so content names it: data without the PNG, JPEG or
// BMP signature is handed over as a ".tga" file, the rest under a neutral name.
#include "platform/Graphics.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool HasSignature(std::string_view data) {
    return data.starts_with("\x89PNG") || data.starts_with("\xFF\xD8") || data.starts_with("BM");
}

} // namespace

VORREL_FUZZ_TARGET(image) {
    const std::string_view bytes = fuzz::AsText(data, size);
    platform::gfx::PixelBuffer image;
    std::string error;
    platform::gfx::DecodeImage(data, size, HasSignature(bytes) ? "fuzz.png" : "fuzz.tga", image, &error);
    return 0;
}
