/*
 * Finds and parses a level file, then gives its readers bounded text, rectangles, event lists and
 * small scanned values. The pack is asked first and a loose file second, both under the same path.
 * Most helpers accept a null element and give an empty or false result, so callers can pass on the
 * result of a child lookup unchecked.
 */
#include "game/scene/LevelXml.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/XmlDocument.h"
#include "game/story/FieldReader.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <cstdint>
#include <vector>

namespace levelxml {

namespace {

void Bound(std::u16string& text) {
    if (text.size() <= kMaxTextChars)
        return;
    // The cut may fall between the two units of one character; the text then ends up with 4095
    // units instead of 4096.
    text.resize(kMaxTextChars);
    // Never leave half a surrogate pair.
    if (text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
}

} // namespace

bool LoadLevelDocument(std::string_view fileName, XmlDocument& document) {
    std::u16string path = FormatWide(WideFromUtf8(fileName), u"data/scr_eng/%s");
    // Slashes are turned before the UTF-8 copy is made, so the pack, the loose lookup and the
    // warnings share one spelling.
    ConvertSlashes(path, false);
    const std::string pathUtf8 = Utf8FromWide(path);
    const XmlDocument::Result fromPack = document.LoadFromPack(path);
    // Just a missing entry leads on to the loose file. A pack copy that fails to parse is final,
    // so a loose file cannot hide the failure.
    if (fromPack != XmlDocument::Result::Missing)
        return fromPack == XmlDocument::Result::Ok;
    std::vector<std::uint8_t> bytes;
    const auto file = platform::files::FindLooseFile(pathUtf8);
    if (!file || !platform::files::ReadWholeFile(*file, bytes)) {
        engine::LogWarning("%s: level file not found", pathUtf8.c_str());
        return false;
    }
    return document.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), pathUtf8);
}

std::string SourceName(const TiXmlElement* element) {
    const TiXmlDocument* document = element ? element->GetDocument() : nullptr;
    if (document && document->Value() && *document->Value())
        return document->Value();
    return "level file";
}

bool WarnMissing(const TiXmlElement* element, std::initializer_list<const char*> names, const char* what) {
    if (!element)
        return false;
    std::string missing;
    // An attribute that is present but empty counts as present. With "id" and "mode" absent the
    // list becomes "id", "mode" in a single warning.
    for (const char* name : names) {
        if (element->Attribute(name))
            continue;
        missing += missing.empty() ? "\"" : ", \"";
        missing += name;
        missing += '"';
    }
    if (missing.empty())
        return false;
    engine::LogWarning("%s: <%s> (line %d) has no %s; %s", SourceName(element).c_str(), element->Value(),
                       element->Row(), missing.c_str(), what);
    return true;
}

std::u16string Ansi(const TiXmlElement* element, const char* name) {
    std::u16string text = XmlAttributeAnsi(element, name);
    Bound(text);
    return text;
}

std::u16string Utf8(const TiXmlElement* element, const char* name) {
    std::u16string text = XmlAttributeUtf8(element, name);
    Bound(text);
    return text;
}

bool Is(const TiXmlElement* element, const char* name, std::string_view word) {
    // An absent attribute equals no word, not even an empty one.
    const char* value = element ? element->Attribute(name) : nullptr;
    return value && word == value;
}

bool Has(const TiXmlElement* element, const char* name) {
    return element && element->Attribute(name);
}

LevelRect ReadRect(const TiXmlElement* element, const char* left, const char* top, const char* width,
                   const char* height) {
    return {XmlAttributeInt(element, left, 0), XmlAttributeInt(element, top, 0), XmlAttributeInt(element, width, 0),
            XmlAttributeInt(element, height, 0)};
}

void ReadEvents(const TiXmlElement* element, EventList& list, bool addParams) {
    ReadEventList(element, &list, addParams);
}

bool ScanWordAndInt(std::string_view text, std::string& word, int& value) {
    // Both parts go into locals first, so a good word followed by a bad number leaves the caller's
    // values untouched. "gate 12" gives "gate" and 12.
    FieldReader fields(text);
    std::string readWord;
    int readValue = 0;
    if (!fields.ReadWord(readWord, kMaxTextChars) || !fields.ReadInt(readValue))
        return false;
    word = std::move(readWord);
    value = readValue;
    return true;
}

bool ScanHex(std::string_view text, std::uint32_t& value) {
    return FieldReader(text).ReadHex(value);
}

} // namespace levelxml
