// The dialogue panel's readers: "dialogs_data" of a level file, the shared dialogues and the
// panel's init parameter.
#include "game/story/QelDialogScene.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/data/XmlDocument.h"

#include <tinyxml.h>

#include <iterator>
#include <string>

namespace {

// Attribute text beyond this is cut: content holds short ids, names and phrases.
constexpr std::size_t kMaxAttributeChars = 4096;

// A text of 5000 units is cut to 4096, or to 4095 when the last one kept would be the first half
// of a pair.
void Bound(std::u16string& text) {
    if (text.size() <= kMaxAttributeChars)
        return;
    text.resize(kMaxAttributeChars);
    // Never leave half a surrogate pair.
    if (text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
}

// TinyXML keeps a document's file name as its value. The general wording is used when the element
// belongs to no document or the document has no name.
std::string SourceName(const TiXmlElement* element) {
    const TiXmlDocument* document = element ? element->GetDocument() : nullptr;
    if (document && document->Value() && *document->Value())
        return document->Value();
    return "dialogue data";
}

// A required attribute that is missing reads as empty, with a warning naming the file.
bool WarnIfMissing(const TiXmlElement* element, const char* name) {
    if (element->Attribute(name))
        return false;
    engine::LogWarning("%s: <%s> (line %d) has no \"%s\"; read as empty", SourceName(element).c_str(), element->Value(),
                       element->Row(), name);
    return true;
}

// The required flag only matters for a missing attribute: it adds the warning and returns empty at
// once. An attribute that is present is read and bounded the same way in both cases.
std::u16string Ansi(const TiXmlElement* element, const char* name, bool required) {
    if (required && WarnIfMissing(element, name))
        return {};
    std::u16string text = XmlAttributeAnsi(element, name);
    Bound(text);
    return text;
}

std::u16string Utf8(const TiXmlElement* element, const char* name, bool required) {
    if (required && WarnIfMissing(element, name))
        return {};
    std::u16string text = XmlAttributeUtf8(element, name);
    Bound(text);
    return text;
}

// Line feeds end segments; empty segments go; the rest become one paragraph.
std::u16string OneParagraph(std::u16string_view text) {
    std::vector<std::u16string> segments;
    // "one", an empty line and "two" become "one two": the space is added only between segments
    // that have text, so there are no double, leading or trailing ones from the joining.
    SplitLines(text, segments);
    std::u16string joined;
    for (const std::u16string& segment : segments) {
        if (segment.empty())
            continue;
        if (!joined.empty())
            joined += u' ';
        joined += segment;
    }
    return joined;
}

} // namespace

bool EQelDialogScene::OnParam(const std::string& name, const std::string& value, const std::string&) {
    // Only the name is stored here, a later value replacing an earlier one; loading the file is a
    // separate step.
    if (name == "dialogs_filename")
        m_eventFileName = WideFromUtf8(value);
    return true;
}

// A negative index is treated like one past the table, so the result is always a usable point and
// never an out-of-range read.
PointF EQelDialogScene::DefaultAnchor(int person) const {
    if (person >= 0 && person < static_cast<int>(std::size(kDefaultAnchors)))
        return kDefaultAnchors[person];
    if (!m_layout.personPositions.empty())
        return m_layout.personPositions.back();
    return kDefaultAnchors[0];
}

bool EQelDialogScene::ParseDialogsData(const TiXmlElement* levelRoot) {
    if (!levelRoot)
        return false;
    const TiXmlElement* data = levelRoot->FirstChildElement("dialogs_data");
    // A level without dialogues is valid, so this counts as success.
    if (!data)
        return true;
    std::vector<PointF> positions;
    ReadPersons(data->FirstChildElement("persons"), positions);
    // Mode 0 gets the positions of this file alone, replacing its earlier list, and an empty list
    // when the file has no persons. The layout's person positions, by contrast, are appended to by
    // ReadPersons.
    SetModePositions(0, &positions);
    if (const TiXmlElement* dialogs = data->FirstChildElement("dialogs"))
        ParseDialogs(dialogs);
    const TiXmlElement* params = data->FirstChildElement("additional_params");
    if (const TiXmlElement* button = params ? params->FirstChildElement("press_any_key_button") : nullptr)
        ReadPrompt(button);
    return true;
}

void EQelDialogScene::ReadPersons(const TiXmlElement* persons, std::vector<PointF>& positions) {
    if (!persons)
        return;
    for (const TiXmlElement* element = persons->FirstChildElement("person"); element;
         element = element->NextSiblingElement("person")) {
        DialogPerson person;
        person.id = Ansi(element, "id", true);
        person.title = Utf8(element, "title", false);
        person.fileName = Ansi(element, "filename", true);
        // The size before the push is this person's own index. The third person (index 2) is past
        // the table and starts from the point just added for the second: if that was (600, 481), a
        // third with only pos_x 300 lands at (300, 481).
        PointF position = DefaultAnchor(static_cast<int>(m_persons.size()));
        position.x = XmlAttributeFloat(element, "pos_x", position.x);
        position.y = XmlAttributeFloat(element, "pos_y", position.y);
        positions.push_back(position);
        AddPersonPosition(position);
        // Panel indexes and persons are matched by position in their lists, so each person must
        // add exactly one entry to both, even when the attribute is absent and -1 is stored.
        m_panelIndexes.push_back(XmlAttributeInt(element, "dlg_panel_index", -1));
        m_persons.push_back(std::move(person));
    }
}

// The file gives only the font and the place; the wording comes from the text table, which must
// therefore be loaded before the level data is parsed.
void EQelDialogScene::ReadPrompt(const TiXmlElement* button) {
    m_promptFontName = Utf8(button, "font_filename", true);
    m_layout.promptPosition = {static_cast<float>(XmlAttributeInt(button, "x", 0)),
                               static_cast<float>(XmlAttributeInt(button, "y", 0))};
    m_promptText = ETextTable::Instance().GetText(kPromptTextId);
}

bool EQelDialogScene::ParseDialogs(const TiXmlElement* element) {
    if (!element)
        return false;
    for (const TiXmlElement* dialog = element->FirstChildElement("dialog"); dialog;
         dialog = dialog->NextSiblingElement("dialog")) {
        // Records are added without checking for duplicate ids or for phrases, so a dialogue with
        // no phrases is stored too.
        DialogRecord record;
        record.id = Ansi(dialog, "id", true);
        for (const TiXmlElement* phrase = dialog->FirstChildElement("phrase"); phrase;
             phrase = phrase->NextSiblingElement("phrase"))
            record.phrases.push_back(ReadPhrase(phrase));
        m_dialogs.push_back(std::move(record));
    }
    return true;
}

DialogPhrase EQelDialogScene::ReadPhrase(const TiXmlElement* element) {
    DialogPhrase phrase;
    phrase.speaker = Ansi(element, "person", true);
    // Literal text is UTF-8 as written; a text id is looked up now (a missing one shows itself).
    std::u16string text = Utf8(element, "text", true);
    // Only text that begins with "id_" is treated as an id; anything else is shown as written. The
    // length limit was applied to the attribute, not to the text found in the table.
    if (text.starts_with(u"id_"))
        text = ETextTable::Instance().GetText(text);
    // The whole text goes in as a single line first, so that WrapPhrase can treat a new phrase and
    // an already wrapped one alike.
    phrase.lines.push_back(OneParagraph(text));
    WrapPhrase(phrase);
    phrase.time = XmlAttributeInt(element, "time", -1);
    return phrase;
}

// Rebuilds the paragraph from the current lines before wrapping, so it can be run again when the
// font has changed: "Good" and "evening" are joined to "Good evening" and then broken anew at the
// 534 width. The measure is phrase font A.
void EQelDialogScene::WrapPhrase(DialogPhrase& phrase) {
    std::u16string text;
    for (const std::u16string& line : phrase.lines) {
        if (!text.empty() && !line.empty())
            text += u' ';
        text += line;
    }
    // The old lines can go because their text has been copied. A phrase with no text ends up with
    // no lines at all, and when wrapping fails the whole text is kept as one line.
    phrase.lines.clear();
    if (!text.empty() && !m_fontA.WrapText(kTextWidth, text, &phrase.lines, false))
        phrase.lines.push_back(std::move(text));
}

// An exact match by linear search; with duplicate ids the first one read wins, and -1 means none.
int EQelDialogScene::FindDialog(std::u16string_view id) const {
    for (std::size_t i = 0; i < m_dialogs.size(); ++i) {
        if (m_dialogs[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Works as FindDialog does. A person read without an id is stored with an empty one, so only an
// empty string finds it.
int EQelDialogScene::FindPerson(std::u16string_view id) const {
    for (std::size_t i = 0; i < m_persons.size(); ++i) {
        if (m_persons[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// The returned index stays valid only until the positions are cleared, after which counting starts
// again at 0.
int EQelDialogScene::AddPersonPosition(PointF position) {
    m_layout.personPositions.push_back(position);
    return static_cast<int>(m_layout.personPositions.size()) - 1;
}

int EQelDialogScene::AddTextLinePosition(float x, float y) {
    m_layout.textLinePositions.push_back({x, y});
    return static_cast<int>(m_layout.textLinePositions.size()) - 1;
}

// The list is copied, so the caller's vector need not outlive the call; ParseDialogsData passes a
// local one. A null pointer keeps the mode's present list, while an empty list replaces it.
void EQelDialogScene::SetModePositions(int mode, const std::vector<PointF>* positions) {
    if (positions)
        m_layout.modePositions[mode] = *positions;
}
