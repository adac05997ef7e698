/*
 * Turns text into file bytes: UTF-16 units low byte first behind a byte-order mark, or markup
 * characters replaced by XML entities.
 */
#include "tools/media/TextFileBytes.h"

namespace media {

std::string Utf16LeWithBom(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // U+20AC goes out as AC 20; a surrogate pair goes out as its two units in order.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace media
