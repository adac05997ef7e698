#pragma once

#include "engine/scene/Font.h"
#include "engine/scene/FontCache.h"
#include "tests/engine/scene/SceneTestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fonttest {

// One glyph set, written by the tests in every font file form. The texture is 64 x 32 so
// that every rectangle edge is an exact binary fraction.
constexpr int kTextureWidth = 64;
constexpr int kTextureHeight = 32;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

struct TestGlyph {
    char16_t code;
    const char* lineCode; // as written after "Char=" (quoted, two or four hex digits)
    const char* scriptChar;
    int x, y, w, h;
    std::uint32_t color;
};

// Widths: A 8, B 6, blank 4, U+0430 10, C 8, U+0431 7, '|' 2.
inline const std::vector<TestGlyph>& Glyphs() {
    static const std::vector<TestGlyph> glyphs = {
        {u'A', "\"A\"", "A", 0, 0, 8, 16, kRed},         {u'B', "42", "B", 8, 0, 6, 16, kGreen},
        {u' ', "\" \"", " ", 14, 0, 4, 16, 0x00000000u}, {u'\u0430', "E0", "\xE0", 18, 0, 10, 16, kBlue},
        {u'C', "43", "C", 28, 16, 8, 12, kYellow},       {u'\u0431', "0431", "\xE1", 36, 16, 7, 12, kMagenta},
        {u'|', "\"|\"", "|", 44, 0, 2, 16, kWhite},
    };
    return glyphs;
}

// The picture: each glyph a solid block; A has a white top row so that turns show.
inline platform::gfx::PixelBuffer GlyphTexture() {
    platform::gfx::PixelBuffer image;
    image.Resize(kTextureWidth, kTextureHeight, 0);
    for (const TestGlyph& g : Glyphs())
        for (int y = g.y; y < g.y + g.h; ++y)
            for (int x = g.x; x < g.x + g.w; ++x)
                image.At(x, y) = (g.code == u'A' && y == g.y) ? kWhite : g.color;
    return image;
}

inline std::string Join(const std::vector<std::string>& lines, const char* eol) {
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    return text;
}

inline std::string LineForm(const char* eol) {
    std::vector<std::string> lines = {"[HGEFONT]", "Bitmap=glyphs.png"};
    for (const TestGlyph& g : Glyphs())
        lines.push_back(std::string("Char=") + g.lineCode + "," + std::to_string(g.x) + "," + std::to_string(g.y) +
                        "," + std::to_string(g.w) + "," + std::to_string(g.h) + ",0,-1");
    return Join(lines, eol);
}

inline std::string XmlForm(const char* eol) {
    std::vector<std::string> lines = {
        "<?xml version=\"1.0\"?>",
        "<font>",
        "  <info face=\"Test\" size=\"16\"/>",
        "  <common lineHeight=\"16\" base=\"13\" scaleW=\"64\" scaleH=\"32\" pages=\"1\"/>",
        "  <pages>",
        "    <page id=\"0\" file=\"glyphs.png\"/>",
        "  </pages>",
        "  <chars count=\"7\">",
    };
    for (const TestGlyph& g : Glyphs())
        lines.push_back("    <char id=\"" + std::to_string(static_cast<int>(g.code)) + "\" x=\"" + std::to_string(g.x) +
                        "\" y=\"" + std::to_string(g.y) + "\" width=\"" + std::to_string(g.w) + "\" height=\"" +
                        std::to_string(g.h) + "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" + std::to_string(g.w) +
                        "\" page=\"0\"/>");
    lines.push_back("  </chars>");
    lines.push_back("</font>");
    return Join(lines, eol);
}

// pixels true writes pixel rectangles and puts "ModeCoords PIXELS" last, where it must still
// count for every rectangle before it.
inline std::string ScriptForm(const char* eol, bool pixels) {
    std::vector<std::string> lines = {"// test font", "FontTexture \"fonts\\glyphs.png\""};
    auto number = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    for (const TestGlyph& g : Glyphs()) {
        const double sx = pixels ? 1.0 : kTextureWidth;
        const double sy = pixels ? 1.0 : kTextureHeight;
        lines.push_back(std::string("AddSymbol \"") + g.scriptChar + "\" " + number(g.x / sx) + " " + number(g.y / sy) +
                        " " + number((g.x + g.w) / sx) + " " + number((g.y + g.h) / sy));
    }
    if (pixels)
        lines.push_back("ModeCoords PIXELS");
    return Join(lines, eol);
}

// Every written form, by file name under data\fonts\.
inline const std::vector<std::u16string>& FormNames() {
    static const std::vector<std::u16string> names = {u"set.fnt",    u"set_lf.fnt", u"set.xml",   u"set_lf.xml",
                                                      u"set.script", u"set_lf.txt", u"set_uv.txt"};
    return names;
}

inline std::u16string FontPath(std::u16string_view name) {
    return u"data\\fonts\\" + std::u16string(name);
}

// A headless scene environment whose pack holds the glyph texture and the glyph set in every
// form. Tests add more entries before calling OpenPack.
class FontEnvTest : public scenetest::SceneEnvTest {
protected:
    void SetUp() override {
        SceneEnvTest::SetUp();
        AddImage(u"data\\tex\\fonts\\glyphs.png", GlyphTexture());
        AddText(FontPath(u"set.fnt"), LineForm("\r\n"));
        AddText(FontPath(u"set_lf.fnt"), LineForm("\n"));
        AddText(FontPath(u"set.xml"), XmlForm("\r\n"));
        AddText(FontPath(u"set_lf.xml"), XmlForm("\n"));
        AddText(FontPath(u"set.script"), ScriptForm("\r\n", true));
        AddText(FontPath(u"set_lf.txt"), ScriptForm("\n", true));
        AddText(FontPath(u"set_uv.txt"), ScriptForm("\r\n", false));
    }

    void TearDown() override {
        m_fonts.clear();
        SceneEnvTest::TearDown();
    }

    // A loaded font that lives until the end of the test.
    EFont& LoadFont(std::u16string_view name) {
        m_fonts.push_back(std::make_unique<EFont>());
        EXPECT_TRUE(m_fonts.back()->Load(name)) << std::string(name.begin(), name.end());
        return *m_fonts.back();
    }

    std::vector<std::unique_ptr<EFont>> m_fonts;
};

} // namespace fonttest
