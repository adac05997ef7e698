/*
 * Lets the whole game share loaded fonts by name. A font enters the map only after its load
 * succeeds, and since the map holds it by unique_ptr, later insertions never move it.
 */
#include "engine/scene/FontCache.h"

#include "engine/data/Strings.h"

namespace {

EFontCache* g_current = nullptr;

} // namespace

EFontCache::EFontCache() {
    g_current = this;
}

EFontCache::~EFontCache() {
    // An older registry destroyed after a newer one was created must not clear the newer one's
    // pointer.
    if (g_current == this)
        g_current = nullptr;
}

EFontCache* EFontCache::Current() {
    return g_current;
}

EFont* EFontCache::GetFont(std::u16string_view fileName) {
    if (auto found = m_fonts.find(fileName); found != m_fonts.end())
        return found->second.get();
    auto font = std::make_unique<EFont>();
    if (!font->Load(fileName))
        return nullptr;
    EFont* result = font.get();
    m_fonts.emplace(std::u16string(fileName), std::move(font));
    return result;
}

EFont* EFontCache::GetFontNarrow(std::string_view fileName) {
    std::u16string wide;
    AnsiToWide(fileName, wide);
    return GetFont(wide);
}
