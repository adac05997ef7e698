/*
 * Loads localized texts into one table per language and answers lookups by id from the current
 * one. Load parses a pack file, collects its entries in a separate table, and then adds or merges
 * that under the language the file itself names; its language argument only picks the current
 * table while none is set. GetText and GetParam read through the pointer that Load leaves behind.
 * Clear drops the tables and the pointer together, so the next Load chooses again.
 */
#include "engine/data/TextTable.h"

#include "engine/data/Log.h"
#include "engine/data/Strings.h"
#include "engine/data/TextFileReader.h"
#include "engine/data/XmlDocument.h"

namespace {

// The fonts have no glyphs for these two.
std::u16string NormaliseText(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\u2013') {
            result.push_back(u'-');
        } else if (c == u'\u2026') {
            result.append(u"...");
        } else {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace

ETextTable& ETextTable::Instance() {
    static ETextTable table;
    return table;
}

int ETextTable::Load(std::u16string_view language, std::u16string_view fileName) {
    std::u16string path = FormatWide(fileName, u"data/scr_eng/%s");
    ConvertSlashes(path, false);

    XmlDocument document;
    const XmlDocument::Result result = document.LoadFromPack(path);
    if (result == XmlDocument::Result::Missing) {
        engine::LogWarning("%s: texts file missing from the pack", Utf8FromWide(path).c_str());
        return 0;
    }

    // Unparsable XML and a missing root both end as a null root. Parsing has already logged the
    // first case, so only the second needs a warning here.
    const TiXmlElement* root = result == XmlDocument::Result::Ok ? document.Root("texts") : nullptr;
    if (result == XmlDocument::Result::Ok && root == nullptr) {
        engine::LogWarning("%s: no \"texts\" element", Utf8FromWide(path).c_str());
    }
    // A file that adds nothing still fixes the current language, as a good one would.
    const bool failed = root == nullptr;
    if (root) {
        const char* languageName = root->Attribute("language");
        if (languageName == nullptr) {
            engine::LogWarning("%s: texts file without a language", Utf8FromWide(path).c_str());
            // Like the return for a missing file, this one comes before the current language is
            // chosen, so a later Load can still choose it.
            return -1;
        }
        LanguageTable loaded;
        loaded.name = WideFromUtf8(languageName);
        for (const TiXmlElement* text = root->FirstChildElement("text"); text;
             text = text->NextSiblingElement("text")) {
            const char* id = text->Attribute("id");
            if (id == nullptr) {
                continue;
            }
            TextEntry entry;
            // An entry without a "value" child is kept with an empty text, since XmlTextUtf8
            // accepts null.
            entry.text = NormaliseText(XmlTextUtf8(text->FirstChildElement("value")));
            entry.param = XmlAttributeUtf8(text, "param");
            // Within one file the last entry with an id wins, the opposite of the merge across
            // files below.
            loaded.texts[WideFromUtf8(id)] = std::move(entry);
        }

        auto existing = m_languages.find(loaded.name);
        if (existing == m_languages.end()) {
            // The key needs its own copy, because the same call moves the whole table, name
            // included, into the map.
            std::u16string name = loaded.name;
            m_languages.emplace(std::move(name), std::move(loaded));
        } else {
            // First loaded wins: re-entering a level leaves its texts as they were.
            existing->second.texts.merge(loaded.texts);
        }
    }

    if (m_current == nullptr) {
        auto it = m_languages.find(language);
        if (it == m_languages.end()) {
            // A language no file has supplied gets an empty table, and GetText then answers with
            // the ids themselves.
            it = m_languages.emplace(std::u16string(language), LanguageTable{std::u16string(language), {}}).first;
        }
        // Map elements keep their address when others are added, so the pointer outlives later
        // loads. Only Clear removes them, and it must reset the pointer too.
        m_current = &it->second;
    }
    return failed ? -1 : static_cast<int>(m_languages.size()) - 1;
}

void ETextTable::Clear() {
    m_languages.clear();
    m_current = nullptr;
}

std::u16string ETextTable::GetText(std::u16string_view id) const {
    if (m_current == nullptr) {
        return {};
    }
    auto it = m_current->texts.find(id);
    return it == m_current->texts.end() ? std::u16string(id) : it->second.text;
}

const char16_t* ETextTable::GetParam(std::u16string_view id) const {
    if (m_current == nullptr) {
        return nullptr;
    }
    auto it = m_current->texts.find(id);
    return it == m_current->texts.end() ? nullptr : it->second.param.c_str();
}

std::u16string FillTextPlaceholder(std::u16string_view text, std::u16string_view value) {
    std::u16string filled(text);
    const std::size_t at = filled.find(u"%s");
    // The inserted value is not searched again, so a "%s" inside it stays as text.
    if (at != std::u16string::npos)
        filled.replace(at, 2, value);
    return filled;
}
