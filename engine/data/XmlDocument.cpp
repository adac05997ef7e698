/*
 * Parses XML with TinyXML and reads typed attributes and text from its elements. LoadFromPack
 * fetches the bytes of an entry and passes them to Parse, which calls ParseXmlText, requires a
 * root element and logs failures. ParseXmlText first measures the nesting with XmlDepthScan and
 * gives the text to TinyXML only when it is within kMaxXmlDepth. The attribute and text helpers
 * accept a null element, so the result of a failed child lookup can be passed straight in and ends
 * as a fallback, an empty string or false.
 */
#include "engine/data/XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/NumberText.h"
#include "engine/data/Strings.h"

XmlDocument::Result XmlDocument::LoadFromPack(std::u16string_view entryName) {
    std::vector<std::uint8_t> bytes;
    if (!GlobalDataPack().ReadEntry(entryName, bytes)) {
        return Result::Missing;
    }
    // Borrows the buffer, which outlives the Parse call. The view has no terminating zero;
    // ParseXmlText adds zeros in its own copy.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Parse(text, Utf8FromWide(entryName)) ? Result::Ok : Result::Malformed;
}

namespace {

// Follows the text the way TinyXML reads it, without building anything, and keeps the deepest
// element nesting seen. Where TinyXML's reading is odd (a UTF-8 lead byte swallows the bytes
// after it, a numeric character reference runs to the next ';', only some declaration
// attributes take quoted values) this reads the same way, so that no element it opens is missed.
// Where TinyXML would stop with an error, the count stops too.
class XmlDepthScan {
public:
    XmlDepthScan(std::string_view text, bool utf8, int limit) : m_text(text), m_utf8(utf8), m_limit(limit) {}

    int Run() {
        // A byte order mark switches to UTF-8 whatever the caller asked for, and is stepped over
        // so that it does not count as text.
        if (m_text.starts_with("\xEF\xBB\xBF")) {
            m_utf8 = true;
            m_pos = 3;
        }
        // Scanning ends as soon as the limit is passed. The depth grows one level at a time, so
        // the result is then limit + 1 and not the true depth of the text.
        while (m_pos < m_text.size() && m_deepest <= m_limit) {
            if (m_text[m_pos] != '<') {
                if (!SkipText('<'))
                    break;
                continue;
            }
            if (!Markup())
                break;
        }
        return m_deepest;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool IsNameStart(char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 127 up count as letters, which lets names in UTF-8 or a code page through
        // without decoding them.
        return u >= 127 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_';
    }
    static bool IsNameChar(char c) {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    }
    bool At(std::string_view prefix) const { return m_text.substr(m_pos).starts_with(prefix); }
    // Only the text is folded, so the prefix must be given in lower case.
    bool AtNoCase(std::string_view prefix) const {
        if (m_text.size() - m_pos < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = m_text[m_pos + i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    }
    // Moves past the next occurrence of end; false when there is none.
    bool SkipPast(std::string_view end) {
        const std::size_t found = m_text.find(end, m_pos);
        if (found == std::string_view::npos)
            return false;
        m_pos = found + end.size();
        return true;
    }
    void SkipSpace() {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }
    // One character of text or of a quoted value as TinyXML takes it; false past the end.
    bool SkipCharacter() {
        const auto lead = static_cast<unsigned char>(m_text[m_pos]);
        std::size_t length = 1;
        // Bytes that cannot lead a sequence count as one. With UTF-8 on, C3 3C is taken as one
        // character, so that '<' opens no tag.
        if (m_utf8)
            length = lead >= 0xF0 && lead <= 0xF4   ? 4
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xC2 && lead <= 0xDF ? 2
                                                    : 1;
        // "&#60;" is passed over as a whole, up to its ';'. Named entities need no such step, as
        // their bytes can be passed one by one.
        if (length == 1 && lead == '&' && At("&#") && m_pos + 2 < m_text.size()) {
            const std::size_t semicolon = m_text.find(';', m_pos + 2);
            if (semicolon == std::string_view::npos)
                return false;
            m_pos = semicolon + 1;
            return true;
        }
        // A cut character can put the cursor past the end. Callers must stop on false, because At
        // would then take a substring from outside the text.
        m_pos += length;
        return m_pos <= m_text.size();
    }
    // Text up to the end character, which is left unread; false when the text ends first.
    bool SkipText(char end) {
        while (m_pos < m_text.size() && m_text[m_pos] != end)
            if (!SkipCharacter())
                return false;
        return m_pos < m_text.size();
    }
    // A quoted value, the opening quote under the cursor.
    bool SkipQuoted() {
        // Only the same kind of quote closes the value; the other kind, '<' and '>' are ordinary
        // characters inside it.
        const char quote = m_text[m_pos++];
        if (!SkipText(quote))
            return false;
        ++m_pos;
        return true;
    }

    bool Markup() {
        if (At("</")) {
            // End tags are not matched by name. A stray one must not take the depth below zero, or
            // the elements after it would be counted too shallow.
            m_depth = std::max(m_depth - 1, 0);
            return SkipPast(">");
        }
        if (AtNoCase("<?xml")) {
            m_pos += 5;
            return Declaration();
        }
        if (At("<!--")) {
            // Stepping over the opening first keeps its own dashes from closing the comment, as
            // they otherwise would in "<!-->".
            m_pos += 4;
            return SkipPast("-->");
        }
        if (At("<![CDATA[")) {
            m_pos += 9;
            return SkipPast("]]>");
        }
        if (m_pos + 1 < m_text.size() && IsNameStart(m_text[m_pos + 1])) {
            ++m_pos;
            return ElementTag();
        }
        // Whatever else begins with '<', a DOCTYPE for example, is passed over to the next '>' and
        // adds no level.
        return SkipPast(">");
    }

    // Runs from the name to the end of the start tag. valueNext is set by '=' and survives only
    // white space, so a quote is accepted just where a value is due, and a '>' or '/' inside
    // quotes does not end the tag.
    bool ElementTag() {
        bool valueNext = false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '>') {
                ++m_pos;
                // Raises the level for what follows, until an end tag lowers it. "<a><b/></a>"
                // goes to depth 1, notes 2 for b without entering it, and returns to 0; the result
                // is 2.
                m_deepest = std::max(m_deepest, ++m_depth);
                return true;
            }
            if (c == '/') {
                // An empty element is one level too, though nothing nests in it.
                m_deepest = std::max(m_deepest, m_depth + 1);
                return At("/>") && SkipPast(">");
            }
            if (c == '"' || c == '\'') {
                if (!valueNext || !SkipQuoted())
                    return false;
                valueNext = false;
                continue;
            }
            if (c == '=')
                valueNext = true;
            else if (!IsSpace(c))
                valueNext = false;
            ++m_pos;
        }
        return false;
    }

    // The attributes of a declaration: only version, encoding and standalone are read as
    // attributes (a top-level one's encoding decides how text is read); anything else is
    // passed over up to white space or '>'.
    bool Declaration() {
        std::string_view encoding;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == '>') {
                ++m_pos;
                // Only the first declaration outside all elements decides the encoding; later ones
                // are read but change nothing.
                if (m_depth == 0 && !m_encodingSettled)
                    SettleEncoding(encoding);
                return true;
            }
            SkipSpace();
            if (m_pos >= m_text.size())
                return false;
            // Compared by prefix, so a longer name that begins with one of these is read as an
            // attribute too.
            if (!AtNoCase("version") && !AtNoCase("encoding") && !AtNoCase("standalone")) {
                while (m_pos < m_text.size() && m_text[m_pos] != '>' && !IsSpace(m_text[m_pos]))
                    ++m_pos;
                // The '?' before the closing '>' is passed over this way. With the cursor already
                // on '>' nothing is skipped, and the next round ends the declaration.
                continue;
            }
            const bool isEncoding = AtNoCase("encoding");
            while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
                ++m_pos;
            SkipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != '=')
                return false;
            ++m_pos;
            SkipSpace();
            const std::size_t start = m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '"' || m_text[m_pos] == '\'')) {
                if (!SkipQuoted())
                    return false;
            } else {
                // An unquoted value ends at white space, '/' or '>', and a quote inside it stops
                // the scan.
                while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != '/' &&
                       m_text[m_pos] != '>') {
                    if (m_text[m_pos] == '"' || m_text[m_pos] == '\'')
                        return false;
                    ++m_pos;
                }
            }
            if (isEncoding)
                encoding = m_text.substr(start, m_pos - start);
        }
        return false;
    }

    void SettleEncoding(std::string_view value) {
        m_encodingSettled = true;
        // Cuts the first and last character, so "UTF-8" in quotes becomes the bare name.
        if (!value.empty() && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() >= 2 ? value.size() - 2 : 0);
        // Five characters are enough to recognise both spellings below.
        std::string lower(value.substr(0, 5));
        for (char& c : lower)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        // A missing or empty encoding counts as UTF-8. Another name leaves the flag as it was, so
        // UTF-8 set by the caller or a byte order mark stays on.
        if (value.empty() || lower.starts_with("utf-8") || lower.starts_with("utf8"))
            m_utf8 = true;
    }

    std::string_view m_text;
    bool m_utf8;
    int m_limit;
    std::size_t m_pos = 0;
    int m_depth = 0;
    int m_deepest = 0;
    bool m_encodingSettled = false;
};

} // namespace

// A result above limit says only that the text is too deep, since the scan stops there.
int XmlElementDepth(std::string_view text, bool utf8, int limit) {
    return XmlDepthScan(text, utf8, limit).Run();
}

bool ParseXmlText(TiXmlDocument& document, std::string_view text, std::string_view name, TiXmlEncoding encoding,
                  std::string* failure) {
    // The document may have been used before; the old tree and error must go, so that Error below
    // speaks of this text alone.
    document.Clear();
    document.ClearError();
    document.SetValue(std::string(name));
    // TinyXML goes one call deeper for each nested element, so the depth has to be checked before
    // parsing to keep the stack bounded.
    if (XmlElementDepth(text, encoding == TIXML_ENCODING_UTF8, kMaxXmlDepth) > kMaxXmlDepth) {
        if (failure)
            *failure = "elements nested deeper than " + std::to_string(kMaxXmlDepth) + " levels, refused";
        return false;
    }
    // A character is at most four bytes: a cut one moves the parser at most three bytes past
    // the text's end, where it must still find zeros.
    constexpr std::size_t kZeroPadding = 8;
    std::string padded;
    padded.reserve(text.size() + kZeroPadding);
    padded.append(text);
    padded.append(kZeroPadding, '\0');
    // This switch is shared by all TinyXML documents in the process, so it is set before each
    // parse. Off, it keeps runs of white space in texts as written.
    TiXmlBase::SetCondenseWhiteSpace(false);
    document.Parse(padded.c_str(), nullptr, encoding);
    if (!document.Error())
        return true;
    if (failure)
        *failure = std::string("malformed XML (") + document.ErrorDesc() + ", line " +
                   std::to_string(document.ErrorRow()) + ")";
    return false;
}

bool XmlDocument::Parse(std::string_view text, std::string_view name, TiXmlEncoding encoding) {
    std::string failure;
    const bool parsed = ParseXmlText(m_document, text, name, encoding, &failure);
    // Text can parse without an error and still hold no element, a lone comment for example; that
    // counts as malformed too.
    if (!parsed || m_document.RootElement() == nullptr) {
        // The view need not end in a zero, which "%s" in the warning requires.
        const std::string nameCopy(name);
        if (parsed)
            failure = "malformed XML (no root element, line " + std::to_string(m_document.ErrorRow()) + ")";
        engine::LogWarning("%s: %s", nameCopy.c_str(), failure.c_str());
        return false;
    }
    // Readers handed only an element name the file in their warnings through its document.
    m_document.SetValue(std::string(name));
    return true;
}

std::string XmlAttributeNarrow(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? std::string(value) : std::string();
}

std::u16string XmlAttributeUtf8(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? WideFromUtf8(value) : std::u16string();
}

std::u16string XmlAttributeAnsi(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    std::u16string result;
    if (value) {
        // For an empty value this returns false and leaves result empty, which is the wanted
        // answer, so the return value can be ignored.
        AnsiToWide(value, result);
    }
    return result;
}

int XmlAttributeInt(const TiXmlElement* element, const char* name, int fallback) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? number_text::IntOr(value, fallback) : fallback;
}

// Without the attribute value is left alone, so callers can preset a default.
bool XmlQueryInt(const TiXmlElement* element, const char* name, int& value) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text && number_text::ReadInt(text, value) > 0;
}

bool XmlQueryFloat(const TiXmlElement* element, const char* name, float& value) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return false;
    const number_text::FloatReading reading = number_text::ReadFloat(text, value);
    if (reading.kind == number_text::FloatKind::Unusable) {
        // An element outside a document has no file name to report, hence the "XML" stand-by.
        const TiXmlDocument* document = element->GetDocument();
        engine::LogWarning("%s: %s=\"%s\" is not a usable number", document ? document->Value() : "XML", name, text);
    }
    // Text that is no number gives false without a warning; only the unusable kind is logged
    // above.
    return reading.kind == number_text::FloatKind::Number;
}

float XmlAttributeFloat(const TiXmlElement* element, const char* name, float fallback) {
    // Reading into a local keeps whatever a failed reading leaves there away from the caller, who
    // gets the fallback.
    float value = 0.0f;
    return XmlQueryFloat(element, name, value) ? value : fallback;
}

std::u16string XmlTextUtf8(const TiXmlElement* element) {
    // TinyXML returns text only when the first child is a text node, so an element that begins
    // with a child element or a comment gives an empty string.
    const char* text = element ? element->GetText() : nullptr;
    return text ? WideFromUtf8(text) : std::u16string();
}
