#pragma once

#include "engine/scene/Font.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// The fonts shared by the whole game, by file name (case-sensitive). Each font is created and
// loaded on its first request and lives as long as the registry; callers never delete one.
// The game object owns the one registry; scenes that need a font of their own own it directly.
class EFontCache {
public:
    EFontCache();
    ~EFontCache();
    EFontCache(const EFontCache&) = delete;
    EFontCache& operator=(const EFontCache&) = delete;

    // Null when the font cannot be loaded; nothing is kept then, so a later request tries again.
    EFont* GetFont(std::u16string_view fileName);
    // The name is read through the ANSI code page.
    EFont* GetFontNarrow(std::string_view fileName);

    int GetFontCount() const { return static_cast<int>(m_fonts.size()); }

    // The registry created last and not yet destroyed, or null: how objects loaded from
    // descriptions reach the game's fonts.
    static EFontCache* Current();

private:
    std::map<std::u16string, std::unique_ptr<EFont>, std::less<>> m_fonts;
};
