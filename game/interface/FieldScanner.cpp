/*
 * Cuts a text into words and numbers, one field per call, with a single read position that moves
 * forward through the text. Word, Int and Hex take the same course: refuse once an earlier field
 * has failed, skip blanks, consume the field, then store the result and count it, so the caller's
 * variable is touched on success alone. Int and Hex handle sign and prefix themselves and leave
 * the digits to Digits, which clamps while it accumulates.
 */
#include "game/interface/FieldScanner.h"

#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A non-digit yields 99, above the bases used here, so the one test against the base in Digits
// ends a number at a letter, a blank or a digit too large for the base.
int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Past this every value clamps anyway; keeps the accumulation from wrapping.
constexpr unsigned long long kCeiling = 0x1'0000'0000ULL;

} // namespace

void FieldScanner::SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
}

bool FieldScanner::Digits(int base, unsigned long long& value) {
    value = 0;
    const std::size_t start = m_pos;
    while (m_pos < m_text.size()) {
        const int digit = DigitValue(m_text[m_pos]);
        if (digit >= base)
            break;
        // With value held to 2^32, the next step is at most 2^32 * 16 + 15, which fits 64 bits.
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > kCeiling)
            value = kCeiling;
        ++m_pos;
    }
    return m_pos > start;
}

bool FieldScanner::Word(std::string& out) {
    if (m_failed)
        return false;
    SkipBlanks();
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && !IsBlank(m_text[m_pos]))
        ++m_pos;
    if (m_pos == start) {
        m_failed = true;
        return false;
    }
    out.assign(m_text.substr(start, m_pos - start));
    ++m_count;
    return true;
}

bool FieldScanner::Int(int& out) {
    if (m_failed)
        return false;
    SkipBlanks();
    const std::size_t start = m_pos;
    bool negative = false;
    if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
        negative = m_text[m_pos] == '-';
        ++m_pos;
    }
    int base = 10;
    if (m_pos < m_text.size() && m_text[m_pos] == '0') {
        // The 0 itself stays to be read as a digit: "0" gives 0, "020" gives 16, and "09" gives 0
        // with the 9 left for the next field.
        base = 8;
        // "0x" counts as a prefix only when a hexadecimal digit follows; otherwise the 0 alone
        // is the number.
        if (m_pos + 2 < m_text.size() && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X') &&
            DigitValue(m_text[m_pos + 2]) < 16) {
            base = 16;
            m_pos += 2;
        }
    }
    unsigned long long magnitude = 0;
    if (!Digits(base, magnitude)) {
        m_pos = start;
        m_failed = true;
        return false;
    }
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    // The sign goes on in the wider type before clamping, so "-2147483648" is reached exactly.
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    out = static_cast<int>(value > kMax ? kMax : (value < kMin ? kMin : value));
    ++m_count;
    return true;
}

bool FieldScanner::Hex(std::uint32_t& out) {
    if (m_failed)
        return false;
    SkipBlanks();
    const std::size_t start = m_pos;
    bool negative = false;
    if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
        negative = m_text[m_pos] == '-';
        ++m_pos;
    }
    if (m_pos + 2 < m_text.size() && m_text[m_pos] == '0' && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X') &&
        DigitValue(m_text[m_pos + 2]) < 16)
        m_pos += 2;
    unsigned long long magnitude = 0;
    if (!Digits(16, magnitude)) {
        m_pos = start;
        m_failed = true;
        return false;
    }
    constexpr unsigned long long kMax = std::numeric_limits<std::uint32_t>::max();
    // Clamping comes before the sign: "-1" becomes 0xffffffff, and a larger magnitude counts as
    // 0xffffffff first.
    std::uint32_t value = static_cast<std::uint32_t>(magnitude > kMax ? kMax : magnitude);
    // As the C reader does, a minus sign negates in the unsigned type.
    if (negative)
        value = 0u - value;
    out = value;
    ++m_count;
    return true;
}
