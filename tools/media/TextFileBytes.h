#pragma once

#include <string>
#include <string_view>

namespace media {

// UTF-16 little-endian with its byte-order mark, the form the engine's script reader takes.
std::string Utf16LeWithBom(std::u16string_view text);

// The text with the characters that need escaping inside an XML attribute escaped.
std::string XmlEscape(std::string_view text);

} // namespace media
