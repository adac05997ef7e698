#include "engine/data/XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

int XmlAttributeInt(const TiXmlElement* element, const char* name, int fallback) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? number_text::IntOr(value, fallback) : fallback;
}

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
        const TiXmlDocument* document = element->GetDocument();
        engine::LogWarning("%s: %s=\"%s\" is not a usable number", document ? document->Value() : "XML", name, text);
    }
    return reading.kind == number_text::FloatKind::Number;
}

float XmlAttributeFloat(const TiXmlElement* element, const char* name, float fallback) {
    float value = 0.0f;
    return XmlQueryFloat(element, name, value) ? value : fallback;
}

std::u16string XmlTextUtf8(const TiXmlElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? WideFromUtf8(text) : std::u16string();
}
