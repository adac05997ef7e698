/*
 * Reads integers and floats from the front of narrow or UTF-16 text, with one template for each
 * kind so that both widths behave alike. Integers are built digit by digit after the blanks, sign
 * and base prefix. Floats are gathered as plain ASCII and converted by std::from_chars, which
 * ignores the locale. The counts returned start at the beginning of text, blanks and sign
 * included, so a caller can go on reading right after the number.
 */
#include "engine/data/NumberText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace number_text {
namespace {

// The range runs from tab to carriage return, with line feed, vertical tab and form feed between.
// Written out because std::isspace follows the locale and is undefined for negative char values.
template <typename Char> bool IsBlank(Char c) {
    return c == Char(' ') || (c >= Char('\t') && c <= Char('\r'));
}

template <typename Char> int DigitValue(Char c) {
    if (c >= Char('0') && c <= Char('9'))
        return static_cast<int>(c - Char('0'));
    if (c >= Char('a') && c <= Char('f'))
        return static_cast<int>(c - Char('a')) + 10;
    if (c >= Char('A') && c <= Char('F'))
        return static_cast<int>(c - Char('A')) + 10;
    // Larger than every base in use, so the test "DigitValue(c) < base" alone ends a run of
    // digits.
    return 99;
}

template <typename Char> std::size_t SkipBlanks(std::basic_string_view<Char> text, std::size_t pos) {
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return pos;
}

template <typename Char> std::size_t ReadIntOf(std::basic_string_view<Char> text, int& value, bool prefixes) {
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == Char('+') || text[pos] == Char('-'))) {
        negative = text[pos] == Char('-');
        ++pos;
    }
    int base = 10;
    // The leading 0 is not skipped, so it counts as a digit and "0" alone is a number. "010" gives
    // 8 and "0x1F" gives 31.
    if (prefixes && pos < text.size() && text[pos] == Char('0')) {
        base = 8;
        // The size test keeps text[pos + 2] in range. With no hexadecimal digit there the base
        // stays 8, and the loop takes the "0" and stops at the "x".
        if (pos + 2 < text.size() && (text[pos + 1] == Char('x') || text[pos + 1] == Char('X')) &&
            DigitValue(text[pos + 2]) < 16) {
            base = 16;
            pos += 2;
        }
    }
    // Held one past INT_MAX so that both ends of int stay reachable; more digits cannot wrap it.
    const std::int64_t held = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    const std::size_t first = pos;
    for (; pos < text.size() && DigitValue(text[pos]) < base; ++pos) {
        // Cannot overflow: magnitude is at most 2147483648 before the step, and sixteen times that
        // plus 15 fits easily in 64 bits.
        magnitude = magnitude * base + DigitValue(text[pos]);
        if (magnitude > held)
            magnitude = held;
    }
    // Blanks and a sign may have been passed by now, yet the result is 0 and value is untouched,
    // as no digit followed.
    if (pos == first)
        return 0;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // Only the upper end needs a clamp. "2147483648" is lowered to 2147483647, while "-2147483649"
    // was already held at 2147483648 and negates to exactly INT_MIN.
    value =
        signedValue > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(signedValue);
    return pos;
}

// Only text is lowered, and only for ASCII letters, so word must be given in lower case.
template <typename Char> bool StartsWithWord(std::basic_string_view<Char> text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Char c = text[i];
        const Char lower = c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
        if (lower != Char(word[i]))
            return false;
    }
    return true;
}

template <typename Char> bool IsFloatChar(std::basic_string_view<Char> text, std::size_t pos, std::size_t start) {
    const Char c = text[pos];
    if ((c >= Char('0') && c <= Char('9')) || c == Char('.') || c == Char('e') || c == Char('E'))
        return true;
    // A sign only right after the exponent's letter.
    return (c == Char('+') || c == Char('-')) && pos > start &&
           (text[pos - 1] == Char('e') || text[pos - 1] == Char('E'));
}

template <typename Char> FloatReading ReadFloatOf(std::basic_string_view<Char> text, float& value) {
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == Char('+') || text[pos] == Char('-'))) {
        negative = text[pos] == Char('-');
        ++pos;
    }
    const std::basic_string_view<Char> rest = text.substr(pos);
    // "infinity" has to come before "inf", or only three of its letters would be counted as taken.
    // For "-inf" the count is 4, sign included.
    for (const std::string_view word : {"infinity", "inf", "nan"}) {
        if (StartsWithWord(rest, word))
            return {FloatKind::Unusable, pos + word.size()};
    }
    const std::size_t start = pos;
    std::string ascii;
    // Only ASCII characters pass IsFloatChar, so the cast to char loses nothing. The run may be
    // longer than the number: "1.5.2" is gathered whole, from_chars stops after "1.5", and taken
    // is 3.
    for (; pos < text.size() && IsFloatChar(text, pos, start); ++pos)
        ascii.push_back(static_cast<char>(text[pos]));
    if (ascii.empty() || ascii[0] == 'e' || ascii[0] == 'E')
        return {};
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    if (error == std::errc::invalid_argument)
        return {};
    const std::string_view number(ascii.data(), static_cast<std::size_t>(end - ascii.data()));
    const std::size_t taken = start + number.size();
    if (error == std::errc::result_out_of_range) {
        // Beyond double: a negative exponent made it too small, anything else too large.
        const std::size_t exponent = number.find_first_of("eE");
        if (exponent == std::string_view::npos || exponent + 1 >= number.size() || number[exponent + 1] != '-')
            return {FloatKind::Unusable, taken};
        // "1e-400" arrives here and reads as 0; "1e400" has left above as unusable.
        parsed = 0.0;
    }
    // Tested as a double, because converting a value outside float's range is undefined. The sign
    // is not applied yet, so one test serves both ends: "1e39" and "-1e39" are both unusable.
    if (parsed > std::numeric_limits<float>::max())
        return {FloatKind::Unusable, taken};
    value = static_cast<float>(negative ? -parsed : parsed);
    return {FloatKind::Number, taken};
}

} // namespace

std::size_t ReadInt(std::string_view text, int& value) {
    return ReadIntOf(text, value, true);
}

std::size_t ReadInt(std::u16string_view text, int& value) {
    return ReadIntOf(text, value, true);
}

std::size_t ReadDecimal(std::string_view text, int& value) {
    return ReadIntOf(text, value, false);
}

FloatReading ReadFloat(std::string_view text, float& value) {
    return ReadFloatOf(text, value);
}

FloatReading ReadFloat(std::u16string_view text, float& value) {
    return ReadFloatOf(text, value);
}

int IntOr(std::string_view text, int fallback) {
    // ReadInt leaves value alone when there is no number, so the count it returns can be ignored:
    // "12px" gives 12 and "px" gives fallback.
    int value = fallback;
    ReadInt(text, value);
    return value;
}

int IntOr(std::u16string_view text, int fallback) {
    int value = fallback;
    ReadInt(text, value);
    return value;
}

} // namespace number_text
