#include "game/scene/SaveNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace save_numbers {
namespace {

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Digits of the base from pos on, saturated to int with the sign; pos moves past them. False
// when there is not one digit.
bool ReadDigits(std::string_view text, std::size_t& pos, int base, bool negative, int& value) {
    long long magnitude = 0;
    const std::size_t first = pos;
    while (pos < text.size() && DigitValue(text[pos]) < base) {
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * base + DigitValue(text[pos]);
        ++pos;
    }
    if (pos == first)
        return false;
    if (negative)
        value = magnitude > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-magnitude);
    else
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    return true;
}

template <typename Piece> bool ForEachPiece(std::string_view text, Piece piece) {
    bool allNumbers = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlankChar(text[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !IsBlankChar(text[pos]))
            ++pos;
        if (pos > start && !piece(text.substr(start, pos - start)))
            allNumbers = false;
    }
    return allNumbers;
}

} // namespace

std::string JoinInts(const std::vector<int>& values) {
    std::string text;
    for (const int value : values) {
        text += std::to_string(value);
        text += ' ';
    }
    return text;
}

std::string FormatFixed(double value) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(buffer, end) : std::string("0.000000");
}

std::string JoinFloats(const std::vector<float>& values) {
    std::string text;
    for (const float value : values) {
        text += FormatFixed(value);
        text += ' ';
    }
    return text;
}

bool SplitInts(std::string_view text, std::vector<int>& values) {
    return ForEachPiece(text, [&values](std::string_view piece) {
        std::size_t pos = 0;
        const bool negative = piece[0] == '-';
        if (piece[0] == '-' || piece[0] == '+')
            ++pos;
        int value = 0;
        const bool number = ReadDigits(piece, pos, 10, negative, value);
        values.push_back(number ? value : 0);
        return number;
    });
}

bool SplitFloats(std::string_view text, std::vector<float>& values) {
    return ForEachPiece(text, [&values](std::string_view piece) {
        if (piece[0] == '+')
            piece.remove_prefix(1);
        float value = 0.0f;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        (void)end;
        const bool number = error == std::errc() && std::isfinite(value);
        values.push_back(number ? value : 0.0f);
        return number;
    });
}

int ScanInts(std::string_view text, int* values, int capacity) {
    int count = 0;
    std::size_t pos = 0;
    while (count < capacity) {
        while (pos < text.size() && IsBlankChar(text[pos]))
            ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
            negative = text[pos] == '-';
            ++pos;
        }
        int base = 10;
        const bool hex = pos + 2 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
                         DigitValue(text[pos + 2]) < 16;
        if (hex) {
            base = 16;
            pos += 2;
        } else if (pos < text.size() && text[pos] == '0') {
            base = 8;
        }
        if (!ReadDigits(text, pos, base, negative, values[count]))
            break;
        ++count;
    }
    return count;
}

} // namespace save_numbers
