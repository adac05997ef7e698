#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text conversions shared by every loader. Wide text is UTF-16; "ANSI" is the built-in
// Windows-1251 table, whatever the process locale. On a false result the output is left unchanged.

// '/' -> '\\' (toForward false) or '\\' -> '/' (toForward true) in place; returns the number changed.
int ConvertSlashes(std::u16string& s, bool toForward);
int ConvertSlashesNarrow(std::string& s, bool toForward);

// Characters missing from the code page become '?'. False for an empty input.
bool WideToAnsi(std::u16string_view in, std::string& out);
bool WideStringToAnsi(const std::u16string& in, std::string& out);

// Unpaired surrogates become U+FFFD. False for an empty input.
bool WideToUtf8(std::u16string_view in, std::string& out);
bool WideStringToUtf8(const std::u16string& in, std::string& out);

// False for an empty input.
bool AnsiToWide(std::string_view in, std::u16string& out);

// Malformed sequences become U+FFFD; code points above U+FFFF become surrogate pairs.
// False for an empty input.
bool Utf8ToWide(std::string_view in, std::u16string& out);
// False for a null pointer, otherwise as Utf8ToWide.
bool Utf8CharsToWide(const char* in, std::u16string& out);

// Always true; characters missing from the code page become '?'.
bool Utf8ToAnsi(std::string_view in, std::string& out);

// Line splitting: cuts at every line feed, runs of line feeds give no empty lines, and a line
// loses one trailing carriage return (so a CR LF empty line survives as an empty entry).
// Lines are appended to the array.
bool SplitLines(std::u16string_view text, std::vector<std::u16string>& lines);
bool SplitWideStringLines(std::u16string_view text, std::vector<std::u16string>& lines);
// False only for a null pointer.
bool SplitUtf8TextLines(const char* text, std::vector<std::u16string>& lines);
bool SplitUtf8StringLines(std::string_view text, std::vector<std::u16string>& lines);

// Conveniences: the result directly (empty for an empty input).
std::u16string WideFromUtf8(std::string_view in);
std::string Utf8FromWide(std::u16string_view in);
// Each byte becomes the code unit of the same value; meant for ASCII literals and names.
std::u16string WideFromAscii(std::string_view in);

// Case-insensitive for ASCII letters only, as pack names are compared.
constexpr char16_t FoldAsciiCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoreAsciiCase(std::u16string_view text, std::u16string_view prefix);
