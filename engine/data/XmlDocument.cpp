#include "engine/data/XmlDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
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

bool ParseXmlText(TiXmlDocument& document, std::string_view text, std::string_view name, TiXmlEncoding encoding) {
    // A character is at most four bytes: a cut one moves the parser at most three bytes past
    // the text's end, where it must still find zeros.
    constexpr std::size_t kZeroPadding = 8;
    std::string padded;
    padded.reserve(text.size() + kZeroPadding);
    padded.append(text);
    padded.append(kZeroPadding, '\0');
    document.Clear();
    document.ClearError();
    TiXmlBase::SetCondenseWhiteSpace(false);
    document.SetValue(std::string(name));
    document.Parse(padded.c_str(), nullptr, encoding);
    return !document.Error();
}

bool XmlDocument::Parse(std::string_view text, std::string_view name, TiXmlEncoding encoding) {
    if (!ParseXmlText(m_document, text, name, encoding) || m_document.RootElement() == nullptr) {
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
template <typename T> std::errc ParseLeadingNumber(const char* text, T& out, bool* negative = nullptr) {
    std::string_view s(text);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) {
        ++i;
    }
    if (i < s.size() && s[i] == '+' && i + 1 < s.size() && s[i + 1] != '-') {
        ++i;
    }
    if (negative)
        *negative = i < s.size() && s[i] == '-';
    return std::from_chars(s.data() + i, s.data() + s.size(), out).ec;
}

} // namespace

int XmlAttributeInt(const TiXmlElement* element, const char* name, int fallback) {
    const char* value = element ? element->Attribute(name) : nullptr;
    int parsed = 0;
    return value && ParseLeadingNumber(value, parsed) == std::errc() ? parsed : fallback;
}

bool XmlQueryInt(const TiXmlElement* element, const char* name, int& value) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return false;
    std::int64_t parsed = 0;
    bool negative = false;
    const std::errc result = ParseLeadingNumber(text, parsed, &negative);
    if (result == std::errc::result_out_of_range)
        parsed = negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    else if (result != std::errc())
        return false;
    value = static_cast<int>(
        std::clamp<std::int64_t>(parsed, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

bool XmlQueryFloat(const TiXmlElement* element, const char* name, float& value) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return false;
    double parsed = 0.0;
    const std::errc result = ParseLeadingNumber(text, parsed);
    if (result == std::errc::invalid_argument)
        return false;
    if (result != std::errc() || !std::isfinite(parsed)) {
        const TiXmlDocument* document = element->GetDocument();
        engine::LogWarning("%s: %s=\"%s\" is not a usable number", document ? document->Value() : "XML", name, text);
        return false;
    }
    constexpr double kLargest = std::numeric_limits<float>::max();
    value = static_cast<float>(std::clamp(parsed, -kLargest, kLargest));
    return true;
}

float XmlAttributeFloat(const TiXmlElement* element, const char* name, float fallback) {
    float value = 0.0f;
    return XmlQueryFloat(element, name, value) ? value : fallback;
}

std::u16string XmlTextUtf8(const TiXmlElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? WideFromUtf8(text) : std::u16string();
}
