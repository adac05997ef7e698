#include "game/frontend/CaptionValue.h"

#include "engine/data/NumberText.h"

#include <charconv>
#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

bool IsDigitOfBase(char c, int base) {
    if (c >= '0' && c <= '9')
        return c - '0' < base;
    if (base == 16)
        return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return false;
}

bool HasHexPrefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && IsDigitOfBase(text[2], 16);
}

// The digits at the front in the base, as a magnitude; false when there are none or they do not
// fit in 64 bits.
bool ReadMagnitude(std::string_view& text, int base, std::uint64_t& magnitude) {
    std::size_t length = 0;
    while (length < text.size() && IsDigitOfBase(text[length], base))
        ++length;
    if (length == 0)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + length, magnitude, base);
    if (error != std::errc())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool ReadSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// "%i", as number_text reads it.
bool ReadInt(std::string_view& text, int& out) {
    const std::size_t taken = number_text::ReadInt(text, out);
    text.remove_prefix(taken);
    return taken > 0;
}

// "%X": hexadecimal with an optional 0x; a value beyond 32 bits fails the field.
bool ReadHex(std::string_view& text, std::uint32_t& out) {
    SkipBlanks(text);
    const bool negative = ReadSign(text);
    if (HasHexPrefix(text))
        text.remove_prefix(2);
    std::uint64_t magnitude = 0;
    if (!ReadMagnitude(text, 16, magnitude) || magnitude > std::numeric_limits<std::uint32_t>::max())
        return false;
    out = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

bool ReadWord(std::string_view& text, std::string& out) {
    SkipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && !IsBlank(text[length]))
        ++length;
    if (length == 0)
        return false;
    if (length <= CaptionValue::kMaxFontNameBytes)
        out.assign(text.substr(0, length));
    text.remove_prefix(length);
    return true;
}

} // namespace

CaptionValue ParseCaptionValue(std::string_view value) {
    CaptionValue caption;
    if (!ReadInt(value, caption.x))
        return caption;
    caption.fields = 1;
    if (!ReadInt(value, caption.y))
        return caption;
    caption.fields = 2;
    if (!ReadHex(value, caption.colour))
        return caption;
    caption.fields = 3;
    if (ReadWord(value, caption.font))
        caption.fields = 4;
    return caption;
}
