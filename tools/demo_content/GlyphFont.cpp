#include "tools/demo_content/GlyphFont.h"

#include "tools/media/TextFileBytes.h"

#include <bit>
#include <cstdio>

namespace democontent {
namespace {

// Rows top to bottom, '#' set; rows left out are blank.
constexpr const char* kGlyphs[] = {
    "",                                                      // ' '
    "..#..|..#..|..#..|..#..|..#..|.....|..#..",             // !
    ".#.#.|.#.#.",                                           // "
    ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#.",             // #
    "..#..|.####|#.#..|.###.|..#.#|####.|..#..",             // $
    "##...|##..#|...#.|..#..|.#...|#..##|...##",             // %
    ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#",             // &
    "..#..|..#..|.#...",                                     // '
    "...#.|..#..|.#...|.#...|.#...|..#..|...#.",             // (
    ".#...|..#..|...#.|...#.|...#.|..#..|.#...",             // )
    ".....|..#..|#.#.#|.###.|#.#.#|..#..",                   // *
    ".....|..#..|..#..|#####|..#..|..#..",                   // +
    ".....|.....|.....|.....|.....|..#..|..#..|.#...",       // ,
    ".....|.....|.....|#####",                               // -
    ".....|.....|.....|.....|.....|.##..|.##..",             // .
    ".....|....#|...#.|..#..|.#...|#....",                   // /
    ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",             // 0
    "..#..|.##..|..#..|..#..|..#..|..#..|.###.",             // 1
    ".###.|#...#|....#|...#.|..#..|.#...|#####",             // 2
    "#####|...#.|..#..|...#.|....#|#...#|.###.",             // 3
    "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",             // 4
    "#####|#....|####.|....#|....#|#...#|.###.",             // 5
    "..##.|.#...|#....|####.|#...#|#...#|.###.",             // 6
    "#####|....#|...#.|..#..|.#...|.#...|.#...",             // 7
    ".###.|#...#|#...#|.###.|#...#|#...#|.###.",             // 8
    ".###.|#...#|#...#|.####|....#|...#.|.##..",             // 9
    ".....|.##..|.##..|.....|.##..|.##..",                   // :
    ".....|.##..|.##..|.....|.##..|.##..|.#...",             // ;
    "...#.|..#..|.#...|#....|.#...|..#..|...#.",             // <
    ".....|.....|#####|.....|#####",                         // =
    ".#...|..#..|...#.|....#|...#.|..#..|.#...",             // >
    ".###.|#...#|....#|...#.|..#..|.....|..#..",             // ?
    ".###.|#...#|....#|.##.#|#.#.#|#.#.#|.###.",             // @
    ".###.|#...#|#...#|#####|#...#|#...#|#...#",             // A
    "####.|#...#|#...#|####.|#...#|#...#|####.",             // B
    ".###.|#...#|#....|#....|#....|#...#|.###.",             // C
    "###..|#..#.|#...#|#...#|#...#|#..#.|###..",             // D
    "#####|#....|#....|####.|#....|#....|#####",             // E
    "#####|#....|#....|####.|#....|#....|#....",             // F
    ".###.|#...#|#....|#.###|#...#|#...#|.####",             // G
    "#...#|#...#|#...#|#####|#...#|#...#|#...#",             // H
    ".###.|..#..|..#..|..#..|..#..|..#..|.###.",             // I
    "..###|...#.|...#.|...#.|...#.|#..#.|.##..",             // J
    "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",             // K
    "#....|#....|#....|#....|#....|#....|#####",             // L
    "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",             // M
    "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",             // N
    ".###.|#...#|#...#|#...#|#...#|#...#|.###.",             // O
    "####.|#...#|#...#|####.|#....|#....|#....",             // P
    ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",             // Q
    "####.|#...#|#...#|####.|#.#..|#..#.|#...#",             // R
    ".####|#....|#....|.###.|....#|....#|####.",             // S
    "#####|..#..|..#..|..#..|..#..|..#..|..#..",             // T
    "#...#|#...#|#...#|#...#|#...#|#...#|.###.",             // U
    "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",             // V
    "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",             // W
    "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",             // X
    "#...#|#...#|#...#|.#.#.|..#..|..#..|..#..",             // Y
    "#####|....#|...#.|..#..|.#...|#....|#####",             // Z
    ".###.|.#...|.#...|.#...|.#...|.#...|.###.",             // [
    ".....|#....|.#...|..#..|...#.|....#",                   // backslash
    ".###.|...#.|...#.|...#.|...#.|...#.|.###.",             // ]
    "..#..|.#.#.|#...#",                                     // ^
    ".....|.....|.....|.....|.....|.....|.....|#####",       // _
    ".#...|..#..|...#.",                                     // `
    ".....|.....|.###.|....#|.####|#...#|.####",             // a
    "#....|#....|#.##.|##..#|#...#|#...#|####.",             // b
    ".....|.....|.###.|#....|#....|#...#|.###.",             // c
    "....#|....#|.##.#|#..##|#...#|#...#|.####",             // d
    ".....|.....|.###.|#...#|#####|#....|.###.",             // e
    "..##.|.#..#|.#...|###..|.#...|.#...|.#...",             // f
    ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###.", // g
    "#....|#....|#.##.|##..#|#...#|#...#|#...#",             // h
    "..#..|.....|.##..|..#..|..#..|..#..|.###.",             // i
    "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##..", // j
    "#....|#....|#..#.|#.#..|##...|#.#..|#..#.",             // k
    ".##..|..#..|..#..|..#..|..#..|..#..|.###.",             // l
    ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#",             // m
    ".....|.....|#.##.|##..#|#...#|#...#|#...#",             // n
    ".....|.....|.###.|#...#|#...#|#...#|.###.",             // o
    ".....|.....|####.|#...#|#...#|#...#|####.|#....|#....", // p
    ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#", // q
    ".....|.....|#.##.|##..#|#....|#....|#....",             // r
    ".....|.....|.####|#....|.###.|....#|####.",             // s
    ".#...|.#...|###..|.#...|.#...|.#..#|..##.",             // t
    ".....|.....|#...#|#...#|#...#|#..##|.##.#",             // u
    ".....|.....|#...#|#...#|#...#|.#.#.|..#..",             // v
    ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",             // w
    ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",             // x
    ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###.", // y
    ".....|.....|#####|...#.|..#..|.#...|#####",             // z
    "...#.|..#..|..#..|.#...|..#..|..#..|...#.",             // {
    "..#..|..#..|..#..|..#..|..#..|..#..|..#..",             // |
    ".#...|..#..|..#..|...#.|..#..|..#..|.#...",             // }
    ".....|.....|.#...|#.#.#|...#.",                         // ~
};
static_assert(sizeof(kGlyphs) / sizeof(kGlyphs[0]) == kLastGlyph - kFirstGlyph + 1);

constexpr int kAtlasColumns = 16;

int BoxWidth(int scale) {
    return (kGlyphColumns + 1) * scale;
}

std::string Format(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), format, values...);
    return buffer;
}

} // namespace

bool GlyphPixel(char c, int column, int row) {
    if (c < kFirstGlyph || c > kLastGlyph || column < 0 || column >= kGlyphColumns || row < 0 || row >= kGlyphRows)
        return false;
    const char* rows = kGlyphs[c - kFirstGlyph];
    int r = 0;
    for (const char* p = rows; *p != '\0'; ++p) {
        if (*p == '|') {
            ++r;
            continue;
        }
        const auto col = static_cast<int>(p - rows) - r * (kGlyphColumns + 1);
        if (r == row && col == column)
            return *p == '#';
    }
    return false;
}

void DrawGlyphText(Canvas& canvas, int x, int y, int scale, std::uint32_t argb, std::string_view text) {
    if (scale < 1)
        scale = 1;
    for (char c : text) {
        for (int row = 0; row < kGlyphRows; ++row)
            for (int column = 0; column < kGlyphColumns; ++column)
                if (GlyphPixel(c, column, row))
                    canvas.Rect(static_cast<float>(x + column * scale), static_cast<float>(y + row * scale),
                                static_cast<float>(scale), static_cast<float>(scale), argb);
        x += BoxWidth(scale);
    }
}

FontAtlas BuildFontAtlas(int scale) {
    FontAtlas atlas;
    atlas.scale = scale < 1 ? 1 : scale;
    const int boxWidth = BoxWidth(atlas.scale);
    const int boxHeight = kGlyphRows * atlas.scale;
    // A transparent gutter round every box keeps neighbours out of a filtered edge.
    const int cellWidth = boxWidth + 2;
    const int cellHeight = boxHeight + 2;
    const int count = kLastGlyph - kFirstGlyph + 1;
    const int rows = (count + kAtlasColumns - 1) / kAtlasColumns;
    // Power-of-two sides keep every glyph edge exact in texture coordinates, so a glyph's
    // width comes back whole when the engine multiplies them out again.
    atlas.picture = Canvas(std::bit_ceil(static_cast<unsigned>(cellWidth * kAtlasColumns)),
                           std::bit_ceil(static_cast<unsigned>(cellHeight * rows)));
    for (int i = 0; i < count; ++i) {
        FontAtlas::Box box;
        box.code = static_cast<char>(kFirstGlyph + i);
        box.x = (i % kAtlasColumns) * cellWidth + 1;
        box.y = (i / kAtlasColumns) * cellHeight + 1;
        box.width = boxWidth;
        box.height = boxHeight;
        DrawGlyphText(atlas.picture, box.x, box.y, atlas.scale, 0xFFFFFFFFu, std::string_view(&box.code, 1));
        atlas.boxes.push_back(box);
    }
    return atlas;
}

std::string FontLineForm(const FontAtlas& atlas, std::string_view textureName) {
    const int glyphWidth = kGlyphColumns * atlas.scale;
    std::string out = "[HGEFONT]\r\n\r\nBitmap=" + std::string(textureName) + "\r\n\r\n";
    for (const FontAtlas::Box& box : atlas.boxes) {
        // Letters and digits in the quoted form, everything else by its hexadecimal code.
        const bool quoted = (box.code >= 'A' && box.code <= 'Z') || (box.code >= 'a' && box.code <= 'z') ||
                            (box.code >= '0' && box.code <= '9');
        const std::string code = quoted ? Format("\"%c\"", box.code) : Format("%02X", static_cast<unsigned>(box.code));
        // The blank column is spacing after the glyph (written as that spacing minus one).
        out += "Char=" + code +
               Format(",%d,%d,%d,%d,%d,%d\r\n", box.x, box.y, glyphWidth, box.height, 0, box.width - glyphWidth - 1);
    }
    return out;
}

std::string FontXmlForm(const FontAtlas& atlas, std::string_view textureName) {
    const int glyphWidth = kGlyphColumns * atlas.scale;
    std::string out = "<?xml version=\"1.0\"?>\r\n<font>\r\n";
    out += Format("  <info face=\"Demo\" size=\"%d\"/>\r\n", kGlyphRows * atlas.scale);
    out += Format("  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"1\"/>\r\n",
                  kGlyphRows * atlas.scale, 7 * atlas.scale, atlas.picture.Width(), atlas.picture.Height());
    out += "  <pages>\r\n    <page id=\"0\" file=\"" + media::XmlEscape(textureName) + "\"/>\r\n  </pages>\r\n";
    out += Format("  <chars count=\"%d\">\r\n", static_cast<int>(atlas.boxes.size()));
    for (const FontAtlas::Box& box : atlas.boxes)
        out += Format("    <char id=\"%d\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"0\" yoffset=\"0\" "
                      "xadvance=\"%d\" page=\"0\"/>\r\n",
                      box.code, box.x, box.y, glyphWidth, box.height, box.width);
    out += "  </chars>\r\n</font>\r\n";
    return out;
}

std::string FontScriptForm(const FontAtlas& atlas, std::string_view textureName) {
    std::string out = "// Demo font over its glyph atlas; rectangles in pixels.\r\n";
    out += "FontTexture \"fonts/" + std::string(textureName) + "\"\r\n";
    out += "ModeCoords PIXELS\r\n";
    for (const FontAtlas::Box& box : atlas.boxes) {
        // The delimiters only have to differ from nothing: the character is read by position.
        out += Format("AddSymbol '%c' %d %d %d %d\r\n", box.code, box.x, box.y, box.x + box.width, box.y + box.height);
    }
    return out;
}

} // namespace democontent
