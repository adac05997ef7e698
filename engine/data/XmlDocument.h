#pragma once

#include <string>
#include <string_view>

#include <tinyxml.h>

// A TinyXML document read the way every loader reads its files: white space kept as written,
// a one-line warning naming the file when the text does not parse.
class XmlDocument {
public:
    enum class Result { Ok, Missing, Malformed };

    // Reads the pack entry (names use '\\') and parses it. Missing entries are not reported here:
    // the caller knows whether that is an error.
    Result LoadFromPack(std::u16string_view entryName);
    // UTF-8 text (or text that declares its encoding); name is used only for the warning.
    bool Parse(std::string_view text, std::string_view name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    TiXmlDocument& Document() { return m_document; }
    // The first top-level element of that name, or null.
    const TiXmlElement* Root(const char* name) const { return m_document.FirstChildElement(name); }

private:
    TiXmlDocument m_document;
};

// Elements nested deeper than this are refused before TinyXML sees them: it parses (and frees)
// by recursion, so a file tens of thousands of levels deep overflows the stack. Real files nest a
// handful of levels.
inline constexpr int kMaxXmlDepth = 256;

// The deepest element nesting of the text as TinyXML would build it, counted without recursion;
// the count stops once it passes limit. utf8 as TinyXML is told the text is UTF-8 (otherwise a
// byte-order mark or the declaration's encoding decides).
int XmlElementDepth(std::string_view text, bool utf8, int limit = kMaxXmlDepth);

// Every XML text in the program is parsed through here (white space kept as written). TinyXML can
// step past the terminating zero when the text ends inside a multi-byte UTF-8 sequence, so it
// gets zero bytes to spare after the text. name (the file) becomes the document's value, which
// warnings about its attributes quote. True when the text parsed. On failure, failure (when
// given) receives why, for the caller's one warning line.
bool ParseXmlText(TiXmlDocument& document, std::string_view text, std::string_view name, TiXmlEncoding encoding,
                  std::string* failure = nullptr);

// Attribute readers; a null element or an absent attribute gives the fallback.
std::string XmlAttributeNarrow(const TiXmlElement* element, const char* name);
std::u16string XmlAttributeUtf8(const TiXmlElement* element, const char* name);
// The attribute's bytes taken as the 8-bit code page.
std::u16string XmlAttributeAnsi(const TiXmlElement* element, const char* name);
// The attribute's leading number as number_text reads it ("12px" is 12); the fallback when the
// attribute is absent or holds none.
int XmlAttributeInt(const TiXmlElement* element, const char* name, int fallback);
// The same reading for an attribute that must be there: false, value untouched, when it is
// absent or holds no number.
bool XmlQueryInt(const TiXmlElement* element, const char* name, int& value);
// Floats as number_text reads them; an unusable one ("nan", "inf", beyond float) is refused with
// a warning naming the document (the fallback, or false).
float XmlAttributeFloat(const TiXmlElement* element, const char* name, float fallback);
bool XmlQueryFloat(const TiXmlElement* element, const char* name, float& value);
// The element's text (its first child, when that is text) as UTF-8 -> wide; empty when none.
std::u16string XmlTextUtf8(const TiXmlElement* element);
