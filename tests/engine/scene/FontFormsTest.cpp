// Reading fonts in their three file forms, and the registry.
#include "engine/data/DataPack.h"
#include "engine/data/Strings.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/scene/FontTestGlyphs.h"

#include <gtest/gtest.h>

namespace {

using fonttest::FontEnvTest;
using fonttest::FontPath;

// Loads fonts written in line, XML and script form and checks what they yield: glyph counts,
// measured widths, wrapped lines, drawn pixels and the warnings sent to stderr. Tests put their
// extra entries into the pack first, then call OpenPack, and only then load; the registry test
// closes the pack before adding more. Fonts that should load go through LoadFont, which keeps them
// until TearDown, while tests of failure or deferral use a local EFont. Most expected numbers come
// from the shared glyph set, whose after space of -1 in line form makes the advance equal to the
// glyph width. This helper turns wide names into UTF-8 for trace and failure messages.
std::string Name(std::u16string_view name) {
    return Utf8FromWide(name);
}

// Every form of the one glyph set measures, wraps and draws alike.
TEST_F(FontEnvTest, AllFormsMeasureWrapAndDrawAlike) {
    OpenPack();
    struct MeasureCase {
        std::u16string text;
        float width;
    };
    // Sums of the glyph widths: "A B" is 8 + 4 + 6 = 18, and "CC|" is 8 + 8 + 2 = 18. The
    // comparison below is exact, which works because these are small whole numbers in float.
    const MeasureCase measures[] = {
        {u"", 0.0f},       {u"A", 8.0f},    {u"AB", 14.0f}, {u"A B", 18.0f}, {u"\u0430\u0431", 17.0f},
        {u"CC|", 18.0f},   {u"AZB", 14.0f}, // Z has no glyph and adds nothing
        {u"\uFFFF", 0.0f},
    };
    struct WrapCase {
        float width;
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // A line may end up wider than the limit: "AB AB" is 14 + 4 + 14 = 32 and still stays whole at
    // 30. The second case expects both blanks at a break to vanish and "\n" to force a break of
    // its own. The third is 10 + 4 + 8 = 22, well under 100, and must come back unchanged.
    const WrapCase wraps[] = {
        {30.0f, u"AB AB AB", {u"AB AB", u"AB"}},
        {22.0f, u"AB  AB\nAB", {u"AB", u"AB", u"AB"}},
        {100.0f, u"\u0430 C", {u"\u0430 C"}},
    };

    // Holds at most one frame, the one drawn by the first form; the later forms are compared with
    // it.
    std::vector<platform::gfx::PixelBuffer> reference;
    for (const std::u16string& form : fonttest::FormNames()) {
        SCOPED_TRACE(Name(form));
        EFont& font = LoadFont(form);
        // The blank counts as a glyph too, although its block in the texture is fully transparent.
        EXPECT_EQ(font.GetGlyphCount(), 7);
        for (const MeasureCase& m : measures)
            EXPECT_EQ(font.MeasureText(m.text), m.width) << Name(m.text);
        for (const WrapCase& w : wraps) {
            std::vector<std::u16string> lines;
            ASSERT_TRUE(font.WrapText(w.width, w.text, &lines, false));
            EXPECT_EQ(lines, w.lines) << Name(w.text);
        }

        // Left, centred, right-aligned and justified lines in one frame.
        font.SetJustifyWidth(60.0f);
        const auto frame = Render(
            [&](const SpriteHolder& holder) {
                // The orientation is state of the font and applies to the draws that follow, so it
                // has to be set again before each group of calls.
                font.SetOrientation(EAniObject::kOrientTopLeft);
                font.DrawTextAt(holder, u"AB \u0430C\u0431|", 100.0f, 100.0f, 0);
                font.DrawTextAt(holder, u"A B \u0430", 100.0f, 140.0f, EFont::kJustify);
                font.SetOrientation(EAniObject::kOrientCentre);
                font.DrawText(holder, u"A BC", {500.0f, 200.0f}, 0);
                font.SetOrientation(EAniObject::kOrientBottomCentre);
                font.DrawText(holder, u"B\u0430A", {800.0f, 300.0f}, 0);
            },
            Holder());
        if (reference.empty()) {
            // Guards against all forms agreeing on an empty picture. The row at y = 100 is the
            // white top row of A, so its red body is first seen at y = 101.
            ASSERT_EQ(frame.At(100, 101), fonttest::kRed);
            reference.push_back(frame);
        } else
            EXPECT_TRUE(frame.pixels == reference.front().pixels) << "drawn differently from the first form";
    }
}

// How a code written in a "Char=" line or an "AddSymbol" line becomes a code unit.
TEST_F(FontEnvTest, CharacterCodesGoThroughTheCodePageOnlyWhereWritten) {
    struct CodeCase {
        const char* file;
        std::string body;
        char16_t code;
    };
    // Two hex digits and script characters are code page bytes, so E0 becomes U+0430. A quoted
    // character in line form keeps its byte value, so the same C0 that gives U+0410 as hex gives
    // U+00C0 in quotes. Four hex digits are the code unit itself.
    const CodeCase cases[] = {
        {"hex_e0.fnt", "Char=E0,0,0,8,16,0,-1", u'\u0430'},
        {"hex_c0.fnt", "Char=C0,0,0,8,16,0,-1", u'\u0410'},
        {"hex_a8.fnt", "Char=A8,0,0,8,16,0,-1", u'\u0401'},
        {"hex_ascii.fnt", "Char=5a,0,0,8,16,0,-1", u'Z'},
        {"quoted_c0.fnt", "Char=\"\xC0\",0,0,8,16,0,-1", u'\u00C0'},
        {"four_digits.fnt", "Char=0410,0,0,8,16,0,-1", u'\u0410'},
        {"script_e0.txt", "AddSymbol \"\xE0\" 0 0 0.125 0.5", u'\u0430'},
        {"script_c0.txt", "AddSymbol '\xC0' 0 0 0.125 0.5", u'\u0410'},
        {"script_ascii.txt", "AddSymbol |z| 0 0 0.125 0.5", u'z'},
    };
    for (const CodeCase& c : cases) {
        // The file ending picks the header, since the two forms name their texture differently:
        // line form gives the bare file name, script form a path with its folder.
        const bool lineForm = std::string_view(c.file).ends_with(".fnt");
        const std::string header = lineForm ? "Bitmap=glyphs.png\r\n" : "FontTexture \"fonts\\glyphs.png\"\r\n";
        AddText(FontPath(WideFromAscii(c.file)), header + c.body + "\r\n");
    }
    // A UTF-16 script already holds its characters.
    AddEntry(FontPath(u"script_utf16.txt"),
             scenetest::Utf16Script(u"FontTexture \"fonts\\glyphs.png\"\r\nAddSymbol \"\u0431\" 0 0 0.125 0.5\r\n"));
    OpenPack();

    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.file);
        EFont& font = LoadFont(WideFromAscii(c.file));
        // A count of one together with the lookup below shows that the code was mapped to the
        // expected unit and not also stored under its raw byte.
        EXPECT_EQ(font.GetGlyphCount(), 1);
        EXPECT_NE(font.FindGlyph(c.code), nullptr);
        // Both forms describe a glyph 8 pixels wide: the script's 0.125 is a fraction of the 64
        // pixel texture, 0.125 * 64 = 8.
        EXPECT_EQ(font.MeasureText(std::u16string(1, c.code)), 8.0f);
    }
    EFont& utf16 = LoadFont(u"script_utf16.txt");
    EXPECT_NE(utf16.FindGlyph(u'\u0431'), nullptr);
}

// Each case loads with success, even those with broken lines: a bad line costs its own glyph, not
// the whole font.
TEST_F(FontEnvTest, LineFormSpacingLineEndsAndOddLines) {
    struct LineCase {
        const char* name;
        std::string text;
        float widthOfA; // MeasureText("A")
    };
    // The width is a + w + b + 1, so "spacing" gives 2 + 8 + 3 + 1 = 14 and "lf_last_digit" gives
    // 0 + 8 + 5 + 1 = 14; losing the 5 would give 9. For "no_numbers" the expected 0 means that no
    // glyph was added, because a glyph with all numbers 0 would still measure 1.
    const LineCase cases[] = {
        // Space before a, space after b + 1.
        {"spacing", "Bitmap=glyphs.png\r\nChar=41,0,0,8,16,2,3\r\n", 14.0f},
        // A bare LF end keeps the last digit: b = 5, not 0.
        {"lf_last_digit", "Bitmap=glyphs.png\nChar=41,0,0,8,16,0,5\n", 14.0f},
        {"no_final_end", "Bitmap=glyphs.png\r\nChar=41,0,0,8,16,0,5", 14.0f},
        // A later glyph of the same code replaces the earlier one.
        {"replaced", "Bitmap=glyphs.png\r\nChar=41,0,0,8,16,0,-1\r\nChar=\"A\",8,0,6,16,0,-1\r\n", 6.0f},
        {"no_numbers", "Bitmap=glyphs.png\r\nChar=41,x,0,8,16,0,-1\r\n", 0.0f},
        {"cut_short", "Bitmap=glyphs.png\r\nChar=\"A\r\nChar=\r\nChar=41\r\n", 0.0f},
        // Numbers as "%i" reads them; the missing ones are 0, so the after space is 1.
        {"first_numbers_only", "Bitmap=glyphs.png\r\nChar=41,0,0,8\r\n", 9.0f},
        {"blank_lines_and_headers", "\r\n\r\n[HGEFONT]\r\nBitmap=glyphs.png\r\n\n\nChar=41,0,0,8,16,0,-1\r\n", 8.0f},
    };
    for (const LineCase& c : cases)
        AddText(FontPath(WideFromAscii(std::string(c.name) + ".fnt")), c.text);
    OpenPack();
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EFont& font = LoadFont(WideFromAscii(std::string(c.name) + ".fnt"));
        EXPECT_EQ(font.MeasureText(u"A"), c.widthOfA);
    }
}

// Of the five characters only id 65 is kept: 66 lacks xadvance, and -1, 65535 and 2000000 are
// refused as ids.
TEST_F(FontEnvTest, XmlFormSpacingOffsetsAndBadIds) {
    AddText(
        FontPath(u"detail.xml"),
        "<font><common scaleW=\"64\" scaleH=\"32\"/><pages><page file=\"glyphs.png\"/></pages><chars>"
        "<char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"16\" xoffset=\"3\" yoffset=\"5\" xadvance=\"11\"/>"
        "<char id=\"66\" x=\"8\" y=\"0\" width=\"6\" height=\"16\" xoffset=\"0\" yoffset=\"0\"/>"
        "<char id=\"-1\" x=\"8\" y=\"0\" width=\"6\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"6\"/>"
        "<char id=\"65535\" x=\"8\" y=\"0\" width=\"6\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"6\"/>"
        "<char id=\"2000000\" x=\"8\" y=\"0\" width=\"6\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"6\"/>"
        "</chars></font>");
    OpenPack();
    EFont& font = LoadFont(u"detail.xml");
    EXPECT_EQ(font.GetGlyphCount(), 1);
    // The after space is 11 - 8 = 3, so A measures 8 + 3 = 11. The xoffset of 3 shifts the picture
    // only; counted in the width it would give 14.
    EXPECT_EQ(font.MeasureText(u"A"), 11.0f); // after = xadvance - width
    EXPECT_EQ(font.MeasureText(u"B\uFFFF"), 0.0f);

    // The offsets move the drawn character, and the pen is cut to whole pixels.
    const auto frame =
        Render([&](const SpriteHolder& holder) { font.DrawTextAt(holder, u"A", 100.7f, 50.9f, 0); }, Holder());
    // The pen (100.7, 50.9) is cut to (100, 50), and the offsets (3, 5) put the top left corner at
    // (103, 55). Row 55 is the white top of A and row 56 its red body. Rounding the pen instead
    // would start the glyph at (104, 56) and leave this pixel black.
    EXPECT_EQ(frame.At(103, 56), fonttest::kRed);
    // The column left of the glyph and, below, the row above it must still be background, which
    // pins the corner from both sides.
    EXPECT_EQ(frame.At(102, 56), fonttest::kBlack);
    EXPECT_EQ(frame.At(103, 55), fonttest::kWhite);
    EXPECT_EQ(frame.At(103, 54), fonttest::kBlack);
}

// On a texture 292 pixels wide, 45 / 292 * 292 in float is 44.999...: the frame, and so the pen,
// came out a pixel short of what the file says. Each form gives the file's own widths.
TEST_F(FontEnvTest, GlyphFramesOnATextureOfAnyWidthAreExact) {
    // One solid colour, so the overlapping glyph rectangles below do no harm; only their widths
    // and places matter.
    AddImage(u"data\\tex\\fonts\\odd.png", scenetest::SolidImage(292, 20, fonttest::kRed));
    struct Glyph {
        char code;
        int x, w;
    };
    // D ends at 250 + 42 = 292, exactly the right edge of the texture, so the edge itself is
    // covered as well.
    const Glyph glyphs[] = {{'A', 0, 45}, {'B', 6, 13}, {'C', 1, 22}, {'D', 250, 42}};
    std::string line = "Bitmap=odd.png\r\n";
    std::string xml = "<font><common scaleW=\"292\" scaleH=\"20\"/><pages><page file=\"odd.png\"/></pages><chars>";
    std::string script = "FontTexture \"fonts\\odd.png\"\r\nModeCoords PIXELS\r\n";
    for (const Glyph& g : glyphs) {
        const std::string x = std::to_string(g.x);
        const std::string w = std::to_string(g.w);
        line += std::string("Char=\"") + g.code + "\"," + x + ",0," + w + ",20,0,-1\r\n";
        xml += "<char id=\"" + std::to_string(int(g.code)) + "\" x=\"" + x + "\" y=\"0\" width=\"" + w +
               "\" height=\"20\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" + w + "\"/>";
        // Script form takes the right edge where the other two take a width, so D is written as
        // 250 to 292.
        script += std::string("AddSymbol \"") + g.code + "\" " + x + " 0 " + std::to_string(g.x + g.w) + " 20\r\n";
    }
    AddText(FontPath(u"odd.fnt"), line);
    AddText(FontPath(u"odd.xml"), xml + "</chars></font>");
    AddText(FontPath(u"odd.txt"), script);
    OpenPack();
    for (const char16_t* form : {u"odd.fnt", u"odd.xml", u"odd.txt"}) {
        SCOPED_TRACE(Name(form));
        EFont& font = LoadFont(form);
        // Compared exactly, because the error guarded against is a tiny fraction that turns into a
        // whole pixel once the value is cut.
        for (const Glyph& g : glyphs)
            EXPECT_EQ(font.MeasureText(std::u16string(1, char16_t(g.code))), float(g.w)) << g.code;
        EXPECT_EQ(font.MeasureText(u"ABCD"), 45.0f + 13.0f + 22.0f + 42.0f);
        // The pen moves by those widths: D's first column lands at 45 + 13 + 22.
        const auto frame = Render(
            [&](const SpriteHolder& holder) {
                font.SetOrientation(EAniObject::kOrientTopLeft);
                font.DrawTextAt(holder, u"ABCD", 100.0f, 100.0f, 0);
            },
            Holder());
        // The widths add up to 122, so the last red column is 100 + 122 - 1 = 221 and column 222
        // is background. A pen that fell one pixel short anywhere would leave 221 black.
        EXPECT_EQ(frame.At(100 + 45 + 13 + 22 + 42 - 1, 110), fonttest::kRed);
        EXPECT_EQ(frame.At(100 + 45 + 13 + 22 + 42, 110), fonttest::kBlack);
    }
}

// Numbers beyond int and beyond float, in each form: read as the C conversions would on sane
// input, saturated or refused (with a warning) instead of overflowing.
TEST_F(FontEnvTest, AbsurdNumbersAreSaturatedOrRefused) {
    // The numbers follow the "%i" rules, where the prefix sets the base: 0x0 is hexadecimal and
    // 010 is octal, which is 8. The two numbers of eleven digits do not fit an int.
    AddText(FontPath(u"huge.fnt"), "Bitmap=glyphs.png\r\nChar=41,0x0,0,010,16,0,-99999999999\r\n"
                                   "Char=42,8,0,6,16,99999999999,0\r\n");
    // Each width and xadvance fits an int here, but their difference does not. The second id does
    // not fit an int at all.
    AddText(FontPath(u"huge.xml"),
            "<font><common scaleW=\"64\" scaleH=\"32\"/><pages><page file=\"glyphs.png\"/></pages><chars>"
            "<char id=\"65\" x=\"0\" y=\"0\" width=\"-2147483648\" height=\"16\" xoffset=\"0\" yoffset=\"0\" "
            "xadvance=\"2147483647\"/>"
            "<char id=\"99999999999\" x=\"0\" y=\"0\" width=\"8\" height=\"16\" xoffset=\"0\" yoffset=\"0\" "
            "xadvance=\"8\"/></chars></font>");
    // "nan" parses as a float but cannot be used, and 1e39 is above the largest float, about
    // 3.4e38. A leading plus sign is accepted, so C runs from 8 to 16.
    AddText(FontPath(u"huge.txt"), "FontTexture \"fonts\\glyphs.png\"\r\nModeCoords PIXELS\r\n"
                                   "AddSymbol \"A\" nan 0 8 16\r\nAddSymbol \"B\" 0 0 1e39 16\r\n"
                                   "AddSymbol \"C\" +8 0 +16 16\r\n");
    OpenPack();

    // Warnings are written while the font loads, so each capture has to begin just before its
    // LoadFont and end just after it. Line form saturates without a word, hence the empty text.
    testing::internal::CaptureStderr();
    EFont& line = LoadFont(u"huge.fnt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // x 0x0, width 010 (octal 8), after -2147483647 + 1.
    EXPECT_FLOAT_EQ(line.MeasureText(u"A"), 8.0f - 2147483647.0f);
    // The terms are the saturated space before, the width 6 and the space after 0 + 1. Floats near
    // 2^31 lie at least 128 apart, so this checks the size of the result and that it did not wrap,
    // not the small terms.
    EXPECT_FLOAT_EQ(line.MeasureText(u"B"), 2147483647.0f + 6.0f + 1.0f);

    testing::internal::CaptureStderr();
    EFont& xml = LoadFont(u"huge.xml");
    // The id in the message is the saturated one, 2147483647, not the digits in the file.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: data\\fonts\\huge.xml: character id 2147483647 out of range\n");
    ASSERT_NE(xml.FindGlyph(u'A'), nullptr);
    // 2147483647 - (-2147483648) = 4294967295, which is beyond int, so the subtraction has to be
    // done in a wider type to give this value.
    EXPECT_FLOAT_EQ(xml.FindGlyph(u'A')->spaceAfter, 4294967295.0f);

    testing::internal::CaptureStderr();
    EFont& script = LoadFont(u"huge.txt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: data\\fonts\\huge.txt: AddSymbol \"A\" nan 0 8 16: a coordinate is not a usable number\n"
              "warning: data\\fonts\\huge.txt: AddSymbol \"B\" 0 0 1e39 16: a coordinate is not a usable number\n");
    // Only C is left: a refused coordinate drops its own line, and the load still succeeds.
    EXPECT_EQ(script.GetGlyphCount(), 1);
    EXPECT_EQ(script.MeasureText(u"C"), 8.0f);
}

// XML tables are parsed once per content and kept: a load of the same bytes under another name
// warns in that name, other bytes of the same length give their own glyphs, and a file without
// characters warns at every load.
TEST_F(FontEnvTest, XmlTablesAreKeptByTheirBytes) {
    // The out of range id 70000 is there to cause one warning per load, which shows under which
    // name the table was used. Only x differs between files, and 16 and 32 both have two digits,
    // so the texts have equal length.
    const auto form = [](int x) {
        return "<font><common scaleW=\"64\" scaleH=\"32\"/><pages><page file=\"glyphs.png\"/></pages><chars>"
               "<char id=\"65\" x=\"" +
               std::to_string(x) +
               "\" y=\"0\" width=\"8\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"8\"/>"
               "<char id=\"70000\" x=\"0\" y=\"0\" width=\"8\" height=\"16\" xoffset=\"0\" yoffset=\"0\" "
               "xadvance=\"8\"/></chars></font>";
    };
    AddText(FontPath(u"kept_a.xml"), form(16));
    AddText(FontPath(u"kept_b.xml"), form(16));
    AddText(FontPath(u"kept_c.xml"), form(32));
    AddText(FontPath(u"charless.xml"), "<font><common scaleW=\"64\" scaleH=\"32\"/><pages><page "
                                       "file=\"glyphs.png\"/></pages></font>");
    OpenPack();

    struct Load {
        const char16_t* name;
        float left;
    };
    // The left edge is x over scaleW: 16 / 64 = 0.25 and 32 / 64 = 0.5. kept_a comes back at the
    // end to show that loading kept_c in between did not replace its table.
    for (const Load& load : {Load{u"kept_a.xml", 0.25f}, Load{u"kept_b.xml", 0.25f}, Load{u"kept_c.xml", 0.5f},
                             Load{u"kept_a.xml", 0.25f}}) {
        SCOPED_TRACE(Name(load.name));
        testing::internal::CaptureStderr();
        EFont& font = LoadFont(load.name);
        // The message must carry the name asked for now, also when the same bytes were first read
        // under another name, so it cannot simply be kept along with the table.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "warning: data\\fonts\\" + Name(load.name) + ": character id 70000 out of range\n");
        ASSERT_NE(font.FindGlyph(u'A'), nullptr);
        EXPECT_EQ(font.FindGlyph(u'A')->left, load.left);
    }
    // The second round must warn just as the first did. A local font is used because LoadFont
    // expects success.
    for (int i = 0; i < 2; ++i) {
        EFont font;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(font.Load(u"charless.xml"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: data\\fonts\\charless.xml: no \"chars\"\n");
        // A failed load leaves the font without a texture, which reads as -1.
        EXPECT_EQ(font.GetFontTexture(), -1);
    }
}

// Script form is lenient: these files load with success even when nothing usable is found in them,
// so the tests look at the texture and the glyphs instead of the result of Load.
TEST_F(FontEnvTest, ScriptFormDetails) {
    AddText(FontPath(u"unquoted.txt"), "FontTexture fonts\\glyphs.png\r\nAddSymbol \"A\" 0 0 0.125 0.5\r\n");
    AddText(FontPath(u"short.txt"), "FontTexture \"fonts\\glyphs.png\"\r\nAddSymbol \"A\" 0 0 0.125\r\n"
                                    "AddSymbol \"B\"\r\nModeCoords pixels\r\nUnknownWord 1 2\r\n");
    // A file that ends in ".FNT" is no line-form file.
    AddText(FontPath(u"upper.FNT"), fonttest::LineForm("\r\n"));
    OpenPack();

    EFont& unquoted = LoadFont(u"unquoted.txt");
    // Without quotes the texture name is not taken, and A then measures 0 although its own
    // AddSymbol line is complete.
    EXPECT_EQ(unquoted.GetFontTexture(), -1);
    EXPECT_EQ(unquoted.MeasureText(u"A"), 0.0f);

    EFont& shortLines = LoadFont(u"short.txt");
    // Three coordinates or none are too few for a glyph, and the unknown word is passed over
    // without failing the load.
    EXPECT_EQ(shortLines.GetGlyphCount(), 0);

    // The content is valid line form, yet no glyph comes of it, so the ending is compared with its
    // case and the "Char=" lines reach a reader that does not know them.
    EFont& upper = LoadFont(u"upper.FNT");
    EXPECT_EQ(upper.GetGlyphCount(), 0);
}

TEST_F(FontEnvTest, LoadFailures) {
    // The pieces of a valid XML font. Most of the cases below leave out or spoil one piece, so
    // that a failure points to that piece.
    const std::string common = "<common scaleW=\"64\" scaleH=\"32\"/>";
    const std::string pages = "<pages><page file=\"glyphs.png\"/></pages>";
    const std::string chars =
        "<chars><char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"16\" xoffset=\"0\" yoffset=\"0\" "
        "xadvance=\"8\"/></chars>";
    struct XmlCase {
        const char* name;
        std::string text;
    };
    const XmlCase xmls[] = {
        {"malformed.xml", "<font><common"},
        {"empty.xml", ""},
        {"no_common.xml", "<font>" + pages + chars + "</font>"},
        {"zero_scale.xml", "<font><common scaleW=\"0\" scaleH=\"32\"/>" + pages + chars + "</font>"},
        {"half_scale.xml", "<font><common scaleW=\"64\"/>" + pages + chars + "</font>"},
        {"no_pages.xml", "<font>" + common + chars + "</font>"},
        {"no_page.xml", "<font>" + common + "<pages/>" + chars + "</font>"},
        {"no_file.xml", "<font>" + common + "<pages><page id=\"0\"/></pages>" + chars + "</font>"},
        {"no_chars.xml", "<font>" + common + pages + "</font>"},
    };
    for (const XmlCase& c : xmls)
        AddText(FontPath(WideFromAscii(c.name)), c.text);
    OpenPack();

    // The empty name and a file absent from the pack in each of the three forms have to fail just
    // like the broken XML.
    std::vector<std::u16string> failing = {u"", u"missing.fnt", u"missing.xml", u"missing.txt"};
    for (const XmlCase& c : xmls)
        failing.push_back(WideFromAscii(c.name));
    ETextureManager& textures = GlobalTextureManager();
    for (const std::u16string& name : failing) {
        SCOPED_TRACE(Name(name));
        // Deferring is switched on for each name so that the check after Load can tell whether a
        // failing load puts the setting back. It is switched off at the end of the round because
        // the texture manager is global.
        textures.SetDeferredLoading(true);
        EFont font;
        EXPECT_FALSE(font.Load(name));
        EXPECT_TRUE(textures.IsDeferredLoading());
        textures.SetDeferredLoading(false);
    }
    // The font without "chars" gave its texture back.
    const int slot = textures.FindTexture(u"fonts/glyphs.png");
    // The slot is still found by name after the failures; only the texture in it is gone.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(textures.GetTextureInfo(slot).texture, nullptr);
}

// A font loads its texture at once even while the texture manager defers, and leaves the
// setting as it found it.
TEST_F(FontEnvTest, LoadsTextureAtOnceWhileDeferring) {
    OpenPack();
    ETextureManager& textures = GlobalTextureManager();
    for (const std::u16string& form : fonttest::FormNames()) {
        SCOPED_TRACE(Name(form));
        textures.SetDeferredLoading(true);
        // A local font ends with its round, whereas LoadFont would keep the earlier fonts, and
        // whatever they hold, alive while later forms are tested.
        EFont font;
        ASSERT_TRUE(font.Load(form));
        EXPECT_TRUE(textures.IsDeferredLoading());
        // Asked right after Load with nothing else run in between, so the texture cannot have come
        // from later work on the queue, which must also be empty.
        EXPECT_NE(textures.GetTextureInfo(font.GetFontTexture()).texture, nullptr);
        EXPECT_EQ(textures.GetQueueLength(), 0);
        textures.SetDeferredLoading(false);
    }
}

// The order of requests matters here, because the counts build on the fonts obtained before them.
TEST_F(FontEnvTest, RegistryCreatesEachFontOnceAndRetriesFailures) {
    OpenPack();
    EFontCache cache;
    // Constructing a cache makes it the current one.
    EXPECT_EQ(EFontCache::Current(), &cache);
    EFont* first = cache.GetFont(u"set.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.GetFont(u"set.fnt"), first);
    // Narrow and wide requests share one entry, so the same pointer comes back.
    EXPECT_EQ(cache.GetFontNarrow("set.fnt"), first);
    // Names are compared exactly: another spelling is another font, though the pack finds it.
    EFont* other = cache.GetFont(u"SET.fnt");
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.GetFontNarrow(""), nullptr);
    EXPECT_EQ(cache.GetFont(u"late.fnt"), nullptr);
    // Only "set.fnt" and "SET.fnt" count; the empty name and the missing "late.fnt" leave no entry
    // behind.
    EXPECT_EQ(cache.GetFontCount(), 2);

    // A font that could not be loaded is tried again on the next request.
    GlobalDataPack().Close();
    AddText(FontPath(u"late.fnt"), fonttest::LineForm("\r\n"));
    AddText(FontPath(u"\u0448\u0440\u0438\u0444\u0442.fnt"), fonttest::LineForm("\r\n"));
    OpenPack();
    EXPECT_NE(cache.GetFont(u"late.fnt"), nullptr);
    // Narrow names are read through the code page.
    EFont* cyrillic = cache.GetFontNarrow("\xF8\xF0\xE8\xF4\xF2.fnt");
    // The bytes F8 F0 E8 F4 F2 stand for the five Cyrillic letters of the wide name, so the wide
    // request below must find this same font and not load a second one.
    ASSERT_NE(cyrillic, nullptr);
    EXPECT_EQ(cache.GetFont(u"\u0448\u0440\u0438\u0444\u0442.fnt"), cyrillic);
    // The two from before, plus "late.fnt" and the Cyrillic name, which counts once although it
    // was asked for in both spellings.
    EXPECT_EQ(cache.GetFontCount(), 4);
}

} // namespace
