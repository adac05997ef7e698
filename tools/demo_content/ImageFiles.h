#pragma once

#include "tools/demo_content/Canvas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace democontent {

// Encodes a picture in the format its file name ends with: ".png", ".jpg"/".jpeg" (opaque,
// quality 90), ".bmp" (24-bit, opaque) or ".tga" (32-bit, uncompressed, top row first).
// False, with the reason in error, for another ending or a failed encoder.
bool EncodeImage(const Canvas& picture, std::string_view fileName, std::vector<std::uint8_t>& out, std::string& error);

// An icon file holding the picture as one 32-bit bitmap with its transparency mask. Pictures
// are at most 256 x 256.
bool EncodeIcon(const Canvas& picture, std::vector<std::uint8_t>& out, std::string& error);

} // namespace democontent
