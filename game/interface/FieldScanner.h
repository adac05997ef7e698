#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads white-space separated fields from a parameter value the way the C formatted readers
// read "%s", "%i" and "%x", without their fixed buffers: a word is a run of non-blank
// characters of any length, "%i" takes a sign and then a hexadecimal ("0x10"), octal ("020")
// or decimal number, "%x" a hexadecimal one with or without "0x". As with those readers the
// first field that cannot be read ends the scan: it and every later field fail and leave the
// caller's variable as it was. Numbers beyond the variable's range are clamped.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : m_text(text) {}

    bool Word(std::string& out);
    bool Int(int& out);
    bool Hex(std::uint32_t& out);

    // Fields read so far.
    int Count() const { return m_count; }

private:
    void SkipBlanks();
    // Digits of base at the read position, accumulated with clamping; false when there is none.
    bool Digits(int base, unsigned long long& value);

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_count = 0;
    bool m_failed = false;
};
