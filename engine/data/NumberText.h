#pragma once

#include <cstddef>
#include <string_view>

// The one reading of numbers written in content and saves (level and parameter files,
// attributes, scripts, comics, captions, save fields), so that a value reads the same
// whichever file holds it. Independent of the process locale.
//
// Integers, in the C "%i" form: white space, an optional sign, then "0x" or "0X" and
// hexadecimal digits, a leading 0 and octal digits, or decimal digits; reading stops at the
// first character that does not fit ("12px" is 12, "08" is 0 followed by "8"). "0x" with no
// hexadecimal digit after it is the number 0 followed by "x". Out of range: a number beyond
// int is held at INT_MAX or INT_MIN, all its digits taken. Malformed: a text with no digit
// where the number should start ("", " ", "-", "x1") is no number; the caller keeps its
// default, or fails where the value must be there.
//
// Floats, in the C "%f" form: white space, an optional sign, decimal digits with an optional
// fraction and exponent (no hexadecimal floats). Out of range: a number too small for float
// reads 0; one beyond float, like "inf" and "nan", is unusable (C would make it an infinity):
// the caller warns and keeps its default. Malformed: no digit is no number.
namespace number_text {

// The number at the front of text: how many code units it took, 0 when there is none (value
// is then left alone).
std::size_t ReadInt(std::string_view text, int& value);
std::size_t ReadInt(std::u16string_view text, int& value);

enum class FloatKind { None, Number, Unusable };
struct FloatReading {
    FloatKind kind = FloatKind::None;
    // Code units taken: the number, or the unusable word or number; 0 for None.
    std::size_t taken = 0;
};
// The float at the front of text; value is set only for a Number.
FloatReading ReadFloat(std::string_view text, float& value);
FloatReading ReadFloat(std::u16string_view text, float& value);

// A field the program itself writes zero-padded ("%05i"): the same reading with every digit
// decimal, so that "00010" comes back as 10.
std::size_t ReadDecimal(std::string_view text, int& value);

// The number at the front of text, or fallback when there is none.
int IntOr(std::string_view text, int fallback);
int IntOr(std::u16string_view text, int fallback);

} // namespace number_text
