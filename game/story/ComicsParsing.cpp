#include "game/story/ComicsParsing.h"

#include <tinyxml.h>

#include <climits>
#include <cstdint>

namespace comics {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 99;
}

int Saturated(std::int64_t magnitude, bool negative) {
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

void CutWide(std::u16string& text, std::size_t max) {
    if (text.size() <= max)
        return;
    text.resize(max);
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
}

void CutUtf8(std::string& text, std::size_t max) {
    if (text.size() <= max)
        return;
    std::size_t end = max;
    // Back off continuation bytes to the start of the character that was cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

void ValueScanner::SkipBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
}

std::optional<int> ValueScanner::Int() {
    SkipBlanks();
    std::size_t pos = m_pos;
    bool negative = false;
    if (pos < m_text.size() && (m_text[pos] == u'+' || m_text[pos] == u'-')) {
        negative = m_text[pos] == u'-';
        ++pos;
    }
    int base = 10;
    bool digits = false;
    if (pos < m_text.size() && m_text[pos] == u'0') {
        // "0" alone is a number; "0x" needs a hexadecimal digit after it to be one.
        digits = true;
        ++pos;
        base = 8;
        if (pos + 1 < m_text.size() && (m_text[pos] == u'x' || m_text[pos] == u'X') &&
            DigitValue(m_text[pos + 1]) < 16) {
            base = 16;
            ++pos;
        }
    }
    std::int64_t magnitude = 0;
    while (pos < m_text.size() && DigitValue(m_text[pos]) < base) {
        digits = true;
        if (magnitude <= std::int64_t{INT_MAX} + 1)
            magnitude = magnitude * base + DigitValue(m_text[pos]);
        ++pos;
    }
    if (!digits)
        return std::nullopt;
    m_pos = pos;
    return Saturated(magnitude, negative);
}

std::optional<std::u16string> ValueScanner::Word() {
    SkipBlanks();
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && !IsBlank(m_text[m_pos]))
        ++m_pos;
    if (m_pos == start)
        return std::nullopt;
    std::u16string word(m_text.substr(start, m_pos - start));
    CutWide(word);
    return word;
}

int LeadingInt(std::u16string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    std::int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        if (magnitude <= std::int64_t{INT_MAX} + 1)
            magnitude = magnitude * 10 + (text[pos] - u'0');
        ++pos;
    }
    return Saturated(magnitude, negative);
}

std::string SourceName(const TiXmlElement* element) {
    const TiXmlDocument* document = element ? element->GetDocument() : nullptr;
    if (document && document->Value() && *document->Value())
        return document->Value();
    return "comics data";
}

} // namespace comics
