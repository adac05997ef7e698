#pragma once

#include <map>
#include <string>
#include <string_view>

// The process-wide table of localized texts, filled from "texts" XML files in the pack. Texts
// from later files never replace texts already loaded in the same language; lookups happen in
// the current language, chosen by the first load after creation or Clear.
class ETextTable {
public:
    static ETextTable& Instance();

    // Adds data/scr_eng/<fileName> from the pack. 0 when the pack has no such file; -1 when it
    // does not parse, has no "texts" root or the root lacks its language; otherwise the number of
    // language tables minus 1.
    int Load(std::u16string_view language, std::u16string_view fileName);
    void Clear();

    // The id itself when the current language lacks it; empty without a current language.
    std::u16string GetText(std::u16string_view id) const;
    std::u16string GetTextByWString(const std::u16string& id) const { return GetText(id); }
    // Owned by the table until Clear; null without a current language or for a missing id.
    const char16_t* GetParam(std::u16string_view id) const;

private:
    ETextTable() = default;

    struct TextEntry {
        std::u16string text;
        std::u16string param;
    };
    using Texts = std::map<std::u16string, TextEntry, std::less<>>;
    struct LanguageTable {
        std::u16string name;
        Texts texts;
    };

    std::map<std::u16string, LanguageTable, std::less<>> m_languages;
    const LanguageTable* m_current = nullptr;
};

// The text with value in place of its first "%s"; every other '%' stays as it is. Texts come from
// content, so they are never used as formats.
std::u16string FillTextPlaceholder(std::u16string_view text, std::u16string_view value);
