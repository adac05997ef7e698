/*
 * Writes lists of numbers as blank-separated text and reads them back. The split functions share
 * one walker and store a value for each piece, good or bad, so later values keep their index.
 * ScanInts fills a fixed array instead and gives up at the first place without a number.
 */
#include "game/scene/SaveNumbers.h"

#include "engine/data/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace save_numbers {
namespace {

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Carries on after a failed piece, so the callback sees them all. Empty or blank text has no
// pieces and returns true.
template <typename Piece> bool ForEachPiece(std::string_view text, Piece piece) {
    bool allNumbers = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlankChar(text[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !IsBlankChar(text[pos]))
            ++pos;
        // The blank after the last value leaves an empty run here, which must not count as a
        // piece.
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
    // The largest double needs 317 characters here: a sign, 309 digits, the point and six
    // decimals.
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
        int value = 0;
        const bool number = number_text::ReadInt(piece, value) > 0;
        // Stored even on failure: "5 x 7" gives 5, 0, 7 and false.
        values.push_back(value);
        return number;
    });
}

bool SplitFloats(std::string_view text, std::vector<float>& values) {
    return ForEachPiece(text, [&values](std::string_view piece) {
        float value = 0.0f;
        const bool number = number_text::ReadFloat(piece, value).kind == number_text::FloatKind::Number;
        values.push_back(number ? value : 0.0f);
        return number;
    });
}

int ScanInts(std::string_view text, int* values, int capacity) {
    int count = 0;
    while (count < capacity) {
        // The count of characters taken moves the text on to the next number; zero would repeat
        // the same place for ever, so it ends the loop.
        const std::size_t taken = number_text::ReadInt(text, values[count]);
        if (taken == 0)
            break;
        text.remove_prefix(taken);
        ++count;
    }
    return count;
}

} // namespace save_numbers
