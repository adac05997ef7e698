#pragma once

#include "engine/data/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// What a hexadecimal number beyond 32 bits does.
enum class FieldOverflow {
    // Stops the reader as an unreadable field does: a cut number would name something else.
    Fail,
    // Takes the nearest value in range, as the C readers' conversions do.
    Clamp,
};

// Reads blank-separated fields of a content string in turn, the way the C conversions "%i",
// "%x" and "%s" read them, without their fixed buffers: a word may have a limit, a hexadecimal
// number beyond 32 bits fails or clamps as the reader was told. The first field that is
// missing or unreadable stops the reader; later reads then fail too and leave their outputs
// alone, as a C conversion list does.
template <typename Char> class BasicFieldReader {
public:
    static constexpr std::size_t kNoLimit = std::basic_string_view<Char>::npos;

    explicit BasicFieldReader(std::basic_string_view<Char> text, FieldOverflow overflow = FieldOverflow::Fail)
        : m_text(text), m_overflow(overflow) {}

    // A number as number_text reads it ("%i": a number beyond int is held at its end whatever the
    // reader was told).
    bool ReadInt(int& out) {
        if (m_failed)
            return false;
        const std::size_t taken = number_text::ReadInt(m_text, out);
        if (taken == 0)
            return Fail();
        return Took(m_text.substr(taken));
    }

    // "%x": hexadecimal with or without 0x, with an optional sign; a minus negates in the
    // unsigned type, as the C reader does.
    bool ReadHex(std::uint32_t& out) {
        if (m_failed)
            return false;
        SkipBlanks();
        std::basic_string_view<Char> text = m_text;
        const bool negative = TakeSign(text);
        if (HasHexPrefix(text))
            text.remove_prefix(2);
        std::uint64_t magnitude = 0;
        if (!TakeDigits(text, 16, std::numeric_limits<std::uint32_t>::max(), magnitude))
            return Fail();
        const auto value = static_cast<std::uint32_t>(magnitude);
        out = negative ? 0u - value : value;
        return Took(text);
    }

    // "%s": the next run of non-blank characters. A word longer than maxUnits code units fails
    // (a cut name would name something else).
    bool ReadWord(std::basic_string<Char>& out, std::size_t maxUnits = kNoLimit) {
        if (m_failed)
            return false;
        SkipBlanks();
        std::size_t length = 0;
        while (length < m_text.size() && !IsBlank(m_text[length]))
            ++length;
        if (length == 0 || length > maxUnits)
            return Fail();
        out.assign(m_text.substr(0, length));
        return Took(m_text.substr(length));
    }

    bool Failed() const { return m_failed; }
    // Fields read so far.
    int Count() const { return m_count; }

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

    static bool TakeSign(std::basic_string_view<Char>& text) {
        if (text.empty() || (text.front() != Char('+') && text.front() != Char('-')))
            return false;
        const bool negative = text.front() == Char('-');
        text.remove_prefix(1);
        return negative;
    }

    // "0x" counts only when a hexadecimal digit follows; otherwise the 0 alone is the number.
    static bool HasHexPrefix(std::basic_string_view<Char> text) {
        return text.size() > 2 && text[0] == Char('0') && (text[1] == Char('x') || text[1] == Char('X')) &&
               DigitValue(text[2], 16) >= 0;
    }

    // The digits of base at the front of text, taken off it; false when there is none, or when
    // the value passes limit and overflow fails.
    bool TakeDigits(std::basic_string_view<Char>& text, int base, std::uint64_t limit, std::uint64_t& magnitude) const {
        std::size_t length = 0;
        for (; length < text.size(); ++length) {
            const int digit = DigitValue(text[length], base);
            if (digit < 0)
                break;
            magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
            if (magnitude > limit) {
                if (m_overflow == FieldOverflow::Fail)
                    return false;
                // Kept at the limit, the value cannot wrap however many digits follow.
                magnitude = limit;
            }
        }
        text.remove_prefix(length);
        return length > 0;
    }

    bool Took(std::basic_string_view<Char> rest) {
        m_text = rest;
        ++m_count;
        return true;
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
    FieldOverflow m_overflow;
    int m_count = 0;
    bool m_failed = false;
};

using FieldReader = BasicFieldReader<char>;
using WideFieldReader = BasicFieldReader<char16_t>;
