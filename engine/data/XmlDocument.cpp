#include "engine/data/XmlDocument.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/data/DataPack.h"
#include "engine/data/Log.h"
#include "engine/data/Strings.h"

XmlDocument::Result XmlDocument::LoadFromPack(std::u16string_view entryName) {
    std::vector<std::uint8_t> bytes;
    if (!GlobalDataPack().ReadEntry(entryName, bytes)) {
        return Result::Missing;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Parse(text, Utf8FromWide(entryName)) ? Result::Ok : Result::Malformed;
}

bool XmlDocument::Parse(std::string_view text, std::string_view name, TiXmlEncoding encoding) {
    m_document.Clear();
    m_document.ClearError();
    TiXmlBase::SetCondenseWhiteSpace(false);
    // TinyXML wants a terminated buffer; entries carry none.
    const std::string terminated(text);
    m_document.Parse(terminated.c_str(), nullptr, encoding);
    if (m_document.Error() || m_document.RootElement() == nullptr) {
        const std::string nameCopy(name);
        engine::LogWarning("%s: malformed XML (%s, line %d)", nameCopy.c_str(),
                           m_document.Error() ? m_document.ErrorDesc() : "no root element", m_document.ErrorRow());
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
        AnsiToWide(value, result);
    }
    return result;
}

namespace {

// Skips leading white space and a '+', as the C conversions do; from_chars ignores the locale.
template <typename T> bool ParseLeadingNumber(const char* text, T& out) {
    std::string_view s(text);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) {
        ++i;
    }
    if (i < s.size() && s[i] == '+' && i + 1 < s.size() && s[i + 1] != '-') {
        ++i;
    }
    return std::from_chars(s.data() + i, s.data() + s.size(), out).ec == std::errc();
}

} // namespace

int XmlAttributeInt(const TiXmlElement* element, const char* name, int fallback) {
    const char* value = element ? element->Attribute(name) : nullptr;
    int parsed = 0;
    return value && ParseLeadingNumber(value, parsed) ? parsed : fallback;
}

float XmlAttributeFloat(const TiXmlElement* element, const char* name, float fallback) {
    const char* value = element ? element->Attribute(name) : nullptr;
    double parsed = 0.0;
    return value && ParseLeadingNumber(value, parsed) ? static_cast<float>(parsed) : fallback;
}

std::u16string XmlTextUtf8(const TiXmlElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? WideFromUtf8(text) : std::u16string();
}
