#pragma once

#include "engine/scene/Font.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Loads the input as data\fonts\<name> (the ending picks the form), then measures, wraps and
// draws text with it.
inline void RunFontInput(const std::uint8_t* data, std::size_t size, std::u16string_view name) {
    const SpriteHolder holder = Holder();
    std::u16string entry = u"data\\fonts\\";
    entry += name;
    OpenPack({{entry, AsText(data, size)}});
    {
        EFont font;
        if (font.Load(name)) {
            const std::u16string text = u"Fuzz 09 \u0416\u00e9 \u2026\nline two, longer words";
            font.MeasureText(text);
            std::vector<std::u16string> lines;
            font.WrapText(120.0f, text, &lines, false);
            font.SetLetterSpacing(2);
            font.DrawTextAt(holder, text, 10.0f, 20.0f, 0);
            font.SetJustifyWidth(300.0f);
            font.DrawTextAt(holder, text, 10.0f, 60.0f, EFont::kJustify);
        }
    }
    ResetEngineState();
}

} // namespace fuzz
