/*
 * Draws a small bitmap typeface, held as text rows in tables, and packs it into a texture with
 * three alternative text descriptions. GlyphRows turns a character code into its rows, GlyphPixel
 * answers for one cell, and DrawGlyph paints the set cells, both for direct text and for the
 * atlas. BuildFontAtlas must run first: its boxes, scale and top margin are what the line, XML and
 * script forms write out, so a description fits only the atlas it was made from. The functions
 * keep no state between calls; the tables are constant.
 */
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
// GlyphRows finds a row string by code minus kFirstGlyph, so an entry dropped or added in the
// middle would shift the glyphs after it. This check catches a wrong count, but not two entries in
// swapped order.
static_assert(sizeof(kGlyphs) / sizeof(kGlyphs[0]) == kLastGlyph - kFirstGlyph + 1);

// The Cyrillic capitals and small letters, U+0410 to U+044F in code order, so that a name typed
// in Russian shows; the two letters with dots (U+0401, U+0451) follow apart.
constexpr const char* kCyrillic[] = {
    ".###.|#...#|#...#|#####|#...#|#...#|#...#",             // А
    "#####|#....|#....|####.|#...#|#...#|####.",             // Б
    "####.|#...#|#...#|####.|#...#|#...#|####.",             // В
    "#####|#....|#....|#....|#....|#....|#....",             // Г
    ".###.|.#.#.|.#.#.|.#.#.|.#.#.|.#.#.|#####|#...#",       // Д
    "#####|#....|#....|####.|#....|#....|#####",             // Е
    "#.#.#|#.#.#|.###.|..#..|.###.|#.#.#|#.#.#",             // Ж
    ".###.|#...#|....#|..##.|....#|#...#|.###.",             // З
    "#...#|#...#|#..##|#.#.#|##..#|#...#|#...#",             // И
    ".#.#.|#...#|#..##|#.#.#|#.#.#|##..#|#...#",             // Й
    "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",             // К
    "..###|.#..#|.#..#|.#..#|.#..#|.#..#|#...#",             // Л
    "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",             // М
    "#...#|#...#|#...#|#####|#...#|#...#|#...#",             // Н
    ".###.|#...#|#...#|#...#|#...#|#...#|.###.",             // О
    "#####|#...#|#...#|#...#|#...#|#...#|#...#",             // П
    "####.|#...#|#...#|####.|#....|#....|#....",             // Р
    ".###.|#...#|#....|#....|#....|#...#|.###.",             // С
    "#####|..#..|..#..|..#..|..#..|..#..|..#..",             // Т
    "#...#|#...#|#...#|.####|....#|#...#|.###.",             // У
    "..#..|.###.|#.#.#|#.#.#|#.#.#|.###.|..#..",             // Ф
    "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",             // Х
    "#..#.|#..#.|#..#.|#..#.|#..#.|#..#.|#####|....#",       // Ц
    "#...#|#...#|#...#|.####|....#|....#|....#",             // Ч
    "#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#####",             // Ш
    "#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#####|....#",       // Щ
    "##...|.#...|.#...|.###.|.#..#|.#..#|.###.",             // Ъ
    "#...#|#...#|#...#|##..#|#.#.#|#.#.#|##..#",             // Ы
    "#....|#....|#....|####.|#...#|#...#|####.",             // Ь
    ".###.|#...#|....#|..###|....#|#...#|.###.",             // Э
    "#..#.|#.#.#|#.#.#|###.#|#.#.#|#.#.#|#..#.",             // Ю
    ".####|#...#|#...#|.####|..#.#|.#..#|#...#",             // Я
    ".....|.....|.###.|....#|.####|#...#|.####",             // а
    "..###|.#...|#....|####.|#...#|#...#|.###.",             // б
    ".....|.....|####.|#...#|####.|#...#|####.",             // в
    ".....|.....|#####|#....|#....|#....|#....",             // г
    ".....|.....|..##.|.#.#.|.#.#.|#####|#...#",             // д
    ".....|.....|.###.|#...#|#####|#....|.###.",             // е
    ".....|.....|#.#.#|.###.|..#..|.###.|#.#.#",             // ж
    ".....|.....|.###.|#...#|..##.|#...#|.###.",             // з
    ".....|.....|#...#|#..##|#.#.#|##..#|#...#",             // и
    ".....|.#.#.|#...#|#..##|#.#.#|##..#|#...#",             // й
    ".....|.....|#..#.|#.#..|##...|#.#..|#..#.",             // к
    ".....|.....|..###|.#..#|.#..#|.#..#|#...#",             // л
    ".....|.....|#...#|##.##|#.#.#|#...#|#...#",             // м
    ".....|.....|#...#|#...#|#####|#...#|#...#",             // н
    ".....|.....|.###.|#...#|#...#|#...#|.###.",             // о
    ".....|.....|#####|#...#|#...#|#...#|#...#",             // п
    ".....|.....|####.|#...#|#...#|#...#|####.|#....|#....", // р
    ".....|.....|.###.|#....|#....|#...#|.###.",             // с
    ".....|.....|#####|..#..|..#..|..#..|..#..",             // т
    ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###.", // у
    "..#..|..#..|.###.|#.#.#|#.#.#|#.#.#|.###.|..#..|..#..", // ф
    ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",             // х
    ".....|.....|#..#.|#..#.|#..#.|#..#.|#####|....#",       // ц
    ".....|.....|#...#|#...#|.####|....#|....#",             // ч
    ".....|.....|#.#.#|#.#.#|#.#.#|#.#.#|#####",             // ш
    ".....|.....|#.#.#|#.#.#|#.#.#|#.#.#|#####|....#",       // щ
    ".....|.....|##...|.#...|.###.|.#..#|.###.",             // ъ
    ".....|.....|#...#|#...#|##..#|#.#.#|##..#",             // ы
    ".....|.....|#....|#....|####.|#...#|####.",             // ь
    ".....|.....|.###.|#...#|..###|#...#|.###.",             // э
    ".....|.....|#..#.|#.#.#|###.#|#.#.#|#..#.",             // ю
    ".....|.....|.####|#...#|.####|.#..#|#...#",             // я
};
// Base of the index into kCyrillic. The capitals take entries 0 to 31 and the small letters start
// at 32: U+0430 minus U+0410 is 0x20.
constexpr char32_t kFirstCyrillic = U'\u0410';
// U+0410 to U+044F is 0x40 codes. The same 64 is written out in GlyphRows and FontCodes, so a
// table of another length needs those two changed as well.
static_assert(sizeof(kCyrillic) / sizeof(kCyrillic[0]) == 64);
constexpr char32_t kCapitalYo = U'\u0401';
constexpr char32_t kSmallYo = U'\u0451';
// The dots take row 0 and row 1 stays blank, so the letter itself is squeezed into five rows. It
// still ends on the seventh row, level with the other capitals.
constexpr const char* kCapitalYoRows = ".#.#.|.....|#####|#....|####.|#....|#####";
constexpr const char* kSmallYoRows = ".#.#.|.....|.###.|#...#|#####|#....|.###.";

// The rows of a character's glyph; null for a character the typeface does not draw.
const char* GlyphRows(char32_t code) {
    // Both table lookups test the range before subtracting. The codes are unsigned, so a smaller
    // code would wrap to a huge index instead of going negative.
    if (code >= static_cast<char32_t>(kFirstGlyph) && code <= static_cast<char32_t>(kLastGlyph))
        return kGlyphs[code - static_cast<char32_t>(kFirstGlyph)];
    // The upper bound is exclusive: U+044F gives index 63, the last entry, and U+0450 falls
    // through to the tests below.
    if (code >= kFirstCyrillic && code < kFirstCyrillic + 64)
        return kCyrillic[code - kFirstCyrillic];
    // U+0401 lies before the table's range and U+0451 after it, so neither can be reached by index
    // and each has its own row string.
    if (code == kCapitalYo)
        return kCapitalYoRows;
    if (code == kSmallYo)
        return kSmallYoRows;
    // GlyphPixel reads null as no pixel set, so an unknown character comes out as blank space
    // rather than as an error.
    return nullptr;
}

// The byte of a Cyrillic letter in the 8-bit code page the line and script forms are read with.
unsigned CodePageByte(char32_t code) {
    // These two letters sit outside the contiguous run and must be tested first: U+0401 is below
    // kFirstCyrillic, so the subtraction at the end would wrap.
    if (code == kCapitalYo)
        return 0xA8;
    if (code == kSmallYo)
        return 0xB8;
    // Code page 1251 keeps the 64 letters in Unicode order from 0xC0. U+0410 gives 0xC0, U+0430
    // gives 0xE0 and U+044F gives 0xFF. The caller must pass one of the Cyrillic codes from
    // FontCodes; nothing here rejects another character.
    return 0xC0 + static_cast<unsigned>(code - kFirstCyrillic);
}

// Glyphs per atlas row. The position of a box follows from its index divided by this number: the
// remainder is the column and the quotient the row.
constexpr int kAtlasColumns = 16;

// Width of a glyph plus one blank column on its right, which is the gap between letters. With five
// columns and scale 2 that is 12 pixels, 10 of them for the glyph. The scale is used as given, so
// callers raise it to at least 1 first.
int BoxWidth(int scale) {
    return (kGlyphColumns + 1) * scale;
}

// The values go through C varargs, so each must match its conversion in type, and a std::string
// cannot be passed.
std::string Format(const char* format, auto... values) {
    char buffer[160];
    // At most 159 characters come out; snprintf cuts off the rest. Callers therefore join texture
    // names, whose length is not bounded here, as strings and format only numbers and single
    // characters.
    std::snprintf(buffer, sizeof(buffer), format, values...);
    return buffer;
}

} // namespace

// Sets the order of the atlas boxes and of the entries in the three text forms. The codes ascend
// without duplicates: ASCII, U+0401, the 64 letters, then U+0451, 161 in all.
std::vector<char32_t> FontCodes() {
    std::vector<char32_t> codes;
    // The inclusive test ends only because the last glyph, '~', is 126. With a signed 8-bit char,
    // a last glyph of 127 would make the counter wrap and the loop run on.
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c)
        codes.push_back(static_cast<char32_t>(c));
    codes.push_back(kCapitalYo);
    for (char32_t c = kFirstCyrillic; c < kFirstCyrillic + 64; ++c)
        codes.push_back(c);
    codes.push_back(kSmallYo);
    return codes;
}

// Scans the glyph's row text from the start, counting the bars to know the row. Cells outside the
// grid and characters without a glyph give false, so callers need no check of their own.
bool GlyphPixel(char32_t code, int column, int row) {
    const char* rows = GlyphRows(code);
    if (!rows || column < 0 || column >= kGlyphColumns || row < 0 || row >= kGlyphRows)
        return false;
    int r = 0;
    for (const char* p = rows; *p != '\0'; ++p) {
        if (*p == '|') {
            ++r;
            continue;
        }
        // Each finished row takes kGlyphColumns characters and one bar, so taking those off the
        // offset leaves the column. For '!' the character at offset 8 follows one bar: 8 - 1 * 6 =
        // 2, the middle column of row 1. This holds only while each row string is exactly
        // kGlyphColumns wide.
        const auto col = static_cast<int>(p - rows) - r * (kGlyphColumns + 1);
        if (r == row && col == column)
            return *p == '#';
    }
    // Reached when the text ends before the wanted row. That is how the rows left out of a table
    // entry become blank, such as row 5 of '-', which has four.
    return false;
}

// Paints each set cell as a square of scale by scale pixels, with x and y at the top left of the
// grid. The middle column at scale 3 starts at x + 6. Clear cells are left alone, so the
// background shows through.
void DrawGlyph(Canvas& canvas, int x, int y, int scale, std::uint32_t argb, char32_t code) {
    if (scale < 1)
        scale = 1;
    for (int row = 0; row < kGlyphRows; ++row)
        for (int column = 0; column < kGlyphColumns; ++column)
            if (GlyphPixel(code, column, row))
                canvas.Rect(static_cast<float>(x + column * scale), static_cast<float>(y + row * scale),
                            static_cast<float>(scale), static_cast<float>(scale), argb);
}

// Goes byte by byte and does not decode UTF-8. A byte with no glyph, a line break or one above
// 127, draws nothing but still moves on by one box, so a Cyrillic letter in UTF-8 leaves two
// blanks.
void DrawGlyphText(Canvas& canvas, int x, int y, int scale, std::uint32_t argb, std::string_view text) {
    for (char c : text) {
        // The cast to unsigned char matters where char is signed: without it a high byte would be
        // sign-extended into a huge character code.
        DrawGlyph(canvas, x, y, scale, argb, static_cast<unsigned char>(c));
        // DrawGlyph raises a scale below 1 only in its own copy, so the step has to do the same.
        // Otherwise a scale of 0 would put the letters on top of each other.
        x += BoxWidth(scale < 1 ? 1 : scale);
    }
}

// Lays the glyphs out in a grid of equal cells. With scale 2 a box is 12 pixels wide and a cell
// 14, so 16 columns need 224 pixels and the picture becomes 256 wide.
FontAtlas BuildFontAtlas(int scale, int top) {
    FontAtlas atlas;
    // The corrected values are stored in the atlas, and the text forms read them from there. They
    // must not go back to the scale or top that the caller asked for.
    atlas.scale = scale < 1 ? 1 : scale;
    // The top margin is in final pixels and is not multiplied by the scale.
    atlas.top = top < 0 ? 0 : top;
    const int boxWidth = BoxWidth(atlas.scale);
    const int boxHeight = atlas.top + kGlyphRows * atlas.scale;
    // A transparent gutter round every box keeps neighbours out of a filtered edge.
    const int cellWidth = boxWidth + 2;
    const int cellHeight = boxHeight + 2;
    const std::vector<char32_t> codes = FontCodes();
    const auto count = static_cast<int>(codes.size());
    // Rounds up, so a partly filled last row still gets its space: 161 codes give 176 / 16 = 11
    // rows, the last holding a single glyph.
    const int rows = (count + kAtlasColumns - 1) / kAtlasColumns;
    // Power-of-two sides keep every glyph edge exact in texture coordinates, so a glyph's
    // width comes back whole when the engine multiplies them out again.
    atlas.picture = Canvas(std::bit_ceil(static_cast<unsigned>(cellWidth * kAtlasColumns)),
                           std::bit_ceil(static_cast<unsigned>(cellHeight * rows)));
    for (int i = 0; i < count; ++i) {
        FontAtlas::Box box;
        box.code = codes[static_cast<std::size_t>(i)];
        // The 1 steps over the cell's own gutter, which leaves two clear pixels between
        // neighbouring boxes. 'A' has index 33, so it goes to column 1, row 2; at scale 2 its x is
        // 1 * 14 + 1 = 15.
        box.x = (i % kAtlasColumns) * cellWidth + 1;
        box.y = (i / kAtlasColumns) * cellHeight + 1;
        box.width = boxWidth;
        box.height = boxHeight;
        // The glyph starts below the top margin while the box includes that margin. The text forms
        // can then give the box as it is, with no vertical offset. Opaque white lets a colour
        // multiplied in at drawing time come out unchanged.
        DrawGlyph(atlas.picture, box.x, box.y + atlas.top, atlas.scale, 0xFFFFFFFFu, box.code);
        atlas.boxes.push_back(box);
    }
    return atlas;
}

// Writes one Char line per box, with the width of the glyph alone; the gap follows as the last
// number. At scale 2 that is 12 - 10 - 1 = 1, and at scale 1 it is 0.
std::string FontLineForm(const FontAtlas& atlas, std::string_view textureName) {
    const int glyphWidth = kGlyphColumns * atlas.scale;
    std::string out = "[HGEFONT]\r\n\r\nBitmap=" + std::string(textureName) + "\r\n\r\n";
    for (const FontAtlas::Box& box : atlas.boxes) {
        // Letters and digits in the quoted form, other ASCII by its hexadecimal code, the Cyrillic
        // letters by their code-page byte, as the form's tools wrote them; the two dotted ones by
        // their four-digit code.
        const bool quoted = (box.code >= U'A' && box.code <= U'Z') || (box.code >= U'a' && box.code <= U'z') ||
                            (box.code >= U'0' && box.code <= U'9');
        std::string code;
        if (quoted)
            code = Format("\"%c\"", static_cast<char>(box.code));
        else if (box.code <= static_cast<char32_t>(kLastGlyph))
            code = Format("%02X", static_cast<unsigned>(box.code));
        else if (box.code == kCapitalYo || box.code == kSmallYo)
            code = Format("%04X", static_cast<unsigned>(box.code));
        else
            code = Format("%02X", CodePageByte(box.code));
        // The blank column is spacing after the glyph (written as that spacing minus one).
        out += "Char=" + code +
               Format(",%d,%d,%d,%d,%d,%d\r\n", box.x, box.y, glyphWidth, box.height, 0, box.width - glyphWidth - 1);
    }
    return out;
}

// Characters are listed by Unicode code here, not by code-page byte, so U+0451 appears as id 1105.
// The width covers the glyph alone and xadvance the whole box, which puts the blank column between
// letters.
std::string FontXmlForm(const FontAtlas& atlas, std::string_view textureName) {
    const int glyphWidth = kGlyphColumns * atlas.scale;
    std::string out = "<?xml version=\"1.0\"?>\r\n<font>\r\n";
    out += Format("  <info face=\"Demo\" size=\"%d\"/>\r\n", kGlyphRows * atlas.scale);
    // The base line lies under the seventh glyph row, where the capitals stand; the rows after it
    // hold tails such as that of 'g'. With scale 2 and a top margin of 3 the base is 3 + 14 = 17.
    // The line height equals the box height.
    out += Format("  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"1\"/>\r\n",
                  atlas.top + kGlyphRows * atlas.scale, atlas.top + 7 * atlas.scale, atlas.picture.Width(),
                  atlas.picture.Height());
    // The name lands inside an XML attribute, hence the escaping, which the other two forms do not
    // apply.
    out += "  <pages>\r\n    <page id=\"0\" file=\"" + media::XmlEscape(textureName) + "\"/>\r\n  </pages>\r\n";
    out += Format("  <chars count=\"%d\">\r\n", static_cast<int>(atlas.boxes.size()));
    for (const FontAtlas::Box& box : atlas.boxes)
        out += Format("    <char id=\"%u\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"0\" yoffset=\"0\" "
                      "xadvance=\"%d\" page=\"0\"/>\r\n",
                      static_cast<unsigned>(box.code), box.x, box.y, glyphWidth, box.height, box.width);
    out += "  </chars>\r\n</font>\r\n";
    return out;
}

// This form has no field for spacing, so each rectangle spans the whole box with its blank column.
// It is also the one form that puts a folder, fonts/, before the texture name.
std::string FontScriptForm(const FontAtlas& atlas, std::string_view textureName) {
    std::string out = "// Demo font over its glyph atlas; rectangles in pixels.\r\n";
    out += "FontTexture \"fonts/" + std::string(textureName) + "\"\r\n";
    out += "ModeCoords PIXELS\r\n";
    for (const FontAtlas::Box& box : atlas.boxes) {
        // The delimiters only have to differ from nothing: the character is read by position. The
        // file is 8-bit: a Cyrillic letter is its code-page byte.
        const unsigned byte =
            box.code <= static_cast<char32_t>(kLastGlyph) ? static_cast<unsigned>(box.code) : CodePageByte(box.code);
        // Gives corners rather than a size, with right and bottom just past the box: at scale 2
        // 'A' runs from x 15 to 27. A byte above 127 may turn negative as a char, but %c converts
        // it back to unsigned char, so the same byte is written.
        out += Format("AddSymbol '%c' %d %d %d %d\r\n", static_cast<char>(byte), box.x, box.y, box.x + box.width,
                      box.y + box.height);
    }
    return out;
}

} // namespace democontent
