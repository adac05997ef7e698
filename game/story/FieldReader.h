#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Reads blank-separated fields of a content string in turn, the way the C conversions "%i" and
// "%s" read them, but bounded: a word has a byte limit, a number must fit an int. The first
// field that is missing or unreadable stops the reader; later reads then fail too and leave
// their outputs alone, as a C conversion list does.
template <typename Char> class BasicFieldReader {
public:
    explicit BasicFieldReader(std::basic_string_view<Char> text) : m_text(text) {}

    // "%i": decimal, hexadecimal after 0x, octal after a leading 0, with an optional sign.
    bool ReadInt(int& out) {
        if (m_failed)
            return false;
        SkipBlanks();
        std::basic_string_view<Char> text = m_text;
        bool negative = false;
        if (!text.empty() && (text.front() == Char('+') || text.front() == Char('-'))) {
            negative = text.front() == Char('-');
            text.remove_prefix(1);
        }
        int base = 10;
        if (text.size() > 2 && text[0] == Char('0') && (text[1] == Char('x') || text[1] == Char('X')) &&
            DigitValue(text[2], 16) >= 0) {
            base = 16;
            text.remove_prefix(2);
        } else if (!text.empty() && text.front() == Char('0')) {
            base = 8;
        }
        std::uint64_t magnitude = 0;
        std::size_t length = 0;
        const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : std::numeric_limits<int>::max();
        for (; length < text.size(); ++length) {
            const int digit = DigitValue(text[length], base);
            if (digit < 0)
                break;
            magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
            if (magnitude > limit)
                return Fail();
        }
        if (length == 0)
            return Fail();
        out = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
        m_text = text.substr(length);
        return true;
    }

    // "%s": the next run of non-blank characters. A word longer than maxUnits code units fails
    // (a cut name would name something else).
    bool ReadWord(std::basic_string<Char>& out, std::size_t maxUnits) {
        if (m_failed)
            return false;
        SkipBlanks();
        std::size_t length = 0;
        while (length < m_text.size() && !IsBlank(m_text[length]))
            ++length;
        if (length == 0 || length > maxUnits)
            return Fail();
        out.assign(m_text.substr(0, length));
        m_text.remove_prefix(length);
        return true;
    }

    bool Failed() const { return m_failed; }

private:
    static bool IsBlank(Char c) {
        return c == Char(' ') || c == Char('\t') || c == Char('\n') || c == Char('\v') || c == Char('\f') ||
               c == Char('\r');
    }

    static int DigitValue(Char c, int base) {
        int value = -1;
        if (c >= Char('0') && c <= Char('9'))
            value = static_cast<int>(c - Char('0'));
        else if (c >= Char('a') && c <= Char('f'))
            value = static_cast<int>(c - Char('a')) + 10;
        else if (c >= Char('A') && c <= Char('F'))
            value = static_cast<int>(c - Char('A')) + 10;
        return value < base ? value : -1;
    }

    void SkipBlanks() {
        while (!m_text.empty() && IsBlank(m_text.front()))
            m_text.remove_prefix(1);
    }

    bool Fail() {
        m_failed = true;
        return false;
    }

    std::basic_string_view<Char> m_text;
    bool m_failed = false;
};

using FieldReader = BasicFieldReader<char>;
using WideFieldReader = BasicFieldReader<char16_t>;
