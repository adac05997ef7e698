#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TiXmlElement;

// Bounded readers for the comics formats: words, numbers and lists come from content, so every
// value is cut to a fixed size instead of being scanned into a buffer.
namespace comics {

// Words, paragraphs and lists longer than this are cut.
constexpr std::size_t kMaxTextChars = 4095;

// Cuts text to at most max code units, never leaving half a surrogate pair.
void CutWide(std::u16string& text, std::size_t max = kMaxTextChars);
// Cuts UTF-8 to at most max bytes, never leaving half a character.
void CutUtf8(std::string& text, std::size_t max = kMaxTextChars);

// Reads values one after another the way a C scan format does ("%i %i %s"): blanks before a
// value are skipped; a failed value stops the scan.
class ValueScanner {
public:
    explicit ValueScanner(std::u16string_view text) : m_text(text) {}

    // A number as number_text reads it ("%i").
    std::optional<int> Int();
    // A run of non-blank characters, cut to kMaxTextChars.
    std::optional<std::u16string> Word();

private:
    void SkipBlanks();

    std::u16string_view m_text;
    std::size_t m_pos = 0;
};

// The number at the front of text as number_text reads it; 0 when there is none.
int LeadingInt(std::u16string_view text);

// The name of the file an element came from, for warnings.
std::string SourceName(const TiXmlElement* element);

} // namespace comics
