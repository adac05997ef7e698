#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value of a caption entry of the menu parameter file: "x y colour font", read by FieldReader
// the way the C conversions "%i%i%X%s" read it (x and y may be written in hex with 0x or in octal
// with a leading 0; the colour is hexadecimal ARGB), but bounded. Reading stops at the first
// field that is not there; the fields after it keep their defaults (0, and an empty font).
struct CaptionValue {
    static constexpr std::size_t kMaxFontNameBytes = 4095;

    int x = 0;
    int y = 0;
    std::uint32_t colour = 0;
    // Empty when missing or longer than kMaxFontNameBytes (such a name names no font).
    std::string font;
    // How many of the four fields were read.
    int fields = 0;
};

CaptionValue ParseCaptionValue(std::string_view value);
