/*
 * Reads numbers and words from comics content and trims text to a limit without splitting a
 * character. ValueScanner advances m_pos through a view it does not own, so the scanned text must
 * outlive it.
 */
#include "game/story/ComicsParsing.h"

#include "engine/data/NumberText.h"

#include <tinyxml.h>

namespace comics {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

void CutWide(std::u16string& text, std::size_t max) {
    if (text.size() <= max)
        return;
    text.resize(max);
    // A high surrogate at the end has lost its partner, so it goes too and the result is one unit
    // shorter than max.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
}

void CutUtf8(std::string& text, std::size_t max) {
    if (text.size() <= max)
        return;
    // Reading text[max] is valid because the text is longer than max. Bytes 61 C3 A9 cut to 2 back
    // off from A9 to C3, leaving 61.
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
    int value = 0;
    const std::size_t taken = number_text::ReadInt(m_text.substr(m_pos), value);
    if (taken == 0)
        return std::nullopt;
    m_pos += taken;
    return value;
}

std::optional<std::u16string> ValueScanner::Word() {
    SkipBlanks();
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && !IsBlank(m_text[m_pos]))
        ++m_pos;
    if (m_pos == start)
        return std::nullopt;
    std::u16string word(m_text.substr(start, m_pos - start));
    // m_pos is already past the whole word, so the part cut off is not read as the next value.
    CutWide(word);
    return word;
}

int LeadingInt(std::u16string_view text) {
    return number_text::IntOr(text, 0);
}

std::string SourceName(const TiXmlElement* element) {
    const TiXmlDocument* document = element ? element->GetDocument() : nullptr;
    if (document && document->Value() && *document->Value())
        return document->Value();
    return "comics data";
}

} // namespace comics
