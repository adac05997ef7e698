#pragma once

#include "tools/demo_content/Canvas.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace democontent {

// The demo's one typeface: 5 x 9 pixel glyphs (capitals 7 high, two rows of descenders) for
// the printable ASCII characters and the Cyrillic letters, drawn at a whole-number scale.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 9;
constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';

// Every character the typeface draws, in code order.
std::vector<char32_t> FontCodes();

// True when the glyph pixel (column, row) of the character is set; false for characters
// outside the set.
bool GlyphPixel(char32_t code, int column, int row);

// Draws ASCII text with its top-left corner at (x, y); each character advances 6 x scale
// pixels.
void DrawGlyphText(Canvas& canvas, int x, int y, int scale, std::uint32_t argb, std::string_view text);

// A font atlas: white glyphs on a transparent picture, one cell per character, and where each
// character's box lies. A box is the glyph plus one blank column (scale pixels) on its right,
// so every character advances by the box width in all three font forms, and top blank rows
// above it, as the ascent of a taller face leaves above its letters (places that a level's code
// fixes for a real face's lines then hold the demo's letters as they held the face's).
struct FontAtlas {
    struct Box {
        char32_t code = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    int scale = 1;
    int top = 0;
    Canvas picture{0, 0};
    std::vector<Box> boxes;
};

FontAtlas BuildFontAtlas(int scale, int top = 0);

// The three file forms of a font over the atlas "fonts/<textureName>" (below data\tex\).
// The line form: "Bitmap=" and "Char=" lines, CR LF line ends.
std::string FontLineForm(const FontAtlas& atlas, std::string_view textureName);
// The XML bitmap-font form: "common", "pages" and "chars".
std::string FontXmlForm(const FontAtlas& atlas, std::string_view textureName);
// The description script: "FontTexture", "ModeCoords PIXELS" and one "AddSymbol" per character.
std::string FontScriptForm(const FontAtlas& atlas, std::string_view textureName);

} // namespace democontent
