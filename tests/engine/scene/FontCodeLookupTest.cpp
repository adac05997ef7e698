// Which code unit finds which glyph and which animation, over the whole 16-bit range.
#include "engine/data/Strings.h"
#include "tests/engine/scene/FontTestGlyphs.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using fonttest::FontEnvTest;
using fonttest::FontPath;

// What a font answers for one code unit: the glyph found (or none), the width of the code
// alone and the animation that measuring it leaves selected.
struct CodeAnswer {
    bool found = false;
    FontGlyph glyph;
    float width = 0.0f;
    int animation = -1;
};

CodeAnswer Ask(EFont& font, char16_t code) {
    CodeAnswer answer;
    const int before = font.GetCurrentAnimation();
    if (const FontGlyph* glyph = font.FindGlyph(code)) {
        answer.found = true;
        answer.glyph = *glyph;
    }
    answer.width = font.MeasureText(std::u16string(1, code));
    // Measuring a code without a glyph must leave the selection alone.
    const int after = font.GetCurrentAnimation();
    answer.animation = answer.found || after != before ? after : -1;
    return answer;
}

// FNV-1a over every answer of the range, so a table of 65,536 answers pins to one number.
std::uint64_t Fingerprint(const std::vector<CodeAnswer>& answers) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    for (const CodeAnswer& a : answers) {
        mix(&a.found, sizeof a.found);
        const float fields[] = {a.glyph.left,        a.glyph.top,        a.glyph.right,   a.glyph.bottom,
                                a.glyph.spaceBefore, a.glyph.spaceAfter, a.glyph.offsetX, a.glyph.offsetY};
        mix(fields, sizeof fields);
        mix(&a.glyph.code, sizeof a.glyph.code);
        mix(&a.width, sizeof a.width);
        mix(&a.animation, sizeof a.animation);
    }
    return hash;
}

std::vector<CodeAnswer> AskAll(EFont& font) {
    std::vector<CodeAnswer> answers;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code)
        answers.push_back(Ask(font, static_cast<char16_t>(code)));
    return answers;
}

// A demo font in its three forms: every code unit of the range gives the answer it gave when
// each font kept a full table of 65,535 codes. Glyphs are the printable ASCII characters and the
// Cyrillic letters; animations are numbered in code order.
TEST_F(FontEnvTest, DemoFontAnswersEveryCodeAsBefore) {
    const std::u16string font = u"myriadpro_cond_light_17";
    for (auto& entry : testsupport::DemoPackEntries(
             {}, {}, [&](const std::u16string& name) { return name.find(font) != std::u16string::npos; }))
        AddEntry(entry.first, entry.second);
    OpenPack();

    std::vector<char16_t> expectedCodes;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        expectedCodes.push_back(c);
    expectedCodes.push_back(0x401);
    for (char16_t c = 0x410; c <= 0x44F; ++c)
        expectedCodes.push_back(c);
    expectedCodes.push_back(0x451);

    struct FormCase {
        const char16_t* ending;
        std::uint64_t fingerprint;
    };
    const FormCase forms[] = {
        {u".fnt", 15409194952767711338ull},
        {u".xml", 15409194952767711338ull},
        {u".dsc", 4823000041343112094ull},
    };
    for (const FormCase& form : forms) {
        const std::u16string name = font + form.ending;
        SCOPED_TRACE(Utf8FromWide(name));
        EFont& loaded = LoadFont(name);
        const std::vector<CodeAnswer> answers = AskAll(loaded);
        std::vector<char16_t> found;
        for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
            const CodeAnswer& a = answers[code];
            if (!a.found) {
                ASSERT_EQ(a.width, 0.0f) << code;
                ASSERT_EQ(a.animation, -1) << code;
                continue;
            }
            ASSERT_EQ(a.glyph.code, code);
            ASSERT_EQ(a.animation, static_cast<int>(found.size())) << code;
            found.push_back(static_cast<char16_t>(code));
        }
        EXPECT_EQ(found, expectedCodes);
        EXPECT_EQ(loaded.GetAnimationCount(), static_cast<int>(expectedCodes.size()));
        EXPECT_EQ(Fingerprint(answers), form.fingerprint);
    }
}

// Codes at the ends of the range and on both sides of every byte boundary, a code given twice
// (the later glyph answers, and only one animation is made) and glyphs written out of order
// (animations still follow the codes' order).
TEST_F(FontEnvTest, CodesAtTheEdgesOfTheRange) {
    AddText(FontPath(u"edges.xml"),
            "<font><common scaleW=\"64\" scaleH=\"32\"/><pages><page file=\"glyphs.png\"/></pages><chars>"
            "<char id=\"65534\" x=\"0\" y=\"0\" width=\"1\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"1\"/>"
            "<char id=\"256\" x=\"0\" y=\"0\" width=\"2\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"2\"/>"
            "<char id=\"0\" x=\"0\" y=\"0\" width=\"3\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"3\"/>"
            "<char id=\"255\" x=\"0\" y=\"0\" width=\"4\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"4\"/>"
            "<char id=\"4096\" x=\"0\" y=\"0\" width=\"5\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"5\"/>"
            "<char id=\"256\" x=\"0\" y=\"0\" width=\"6\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"6\"/>"
            "<char id=\"4095\" x=\"0\" y=\"0\" width=\"7\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"7\"/>"
            "<char id=\"65535\" x=\"0\" y=\"0\" width=\"8\" height=\"16\" xoffset=\"0\" yoffset=\"0\" xadvance=\"8\"/>"
            "</chars></font>");
    OpenPack();
    EFont& font = LoadFont(u"edges.xml");
    EXPECT_EQ(font.GetGlyphCount(), 7);

    struct Expected {
        char16_t code;
        float width;
        int animation;
    };
    const Expected glyphs[] = {
        {0, 3.0f, 0}, {255, 4.0f, 1}, {256, 6.0f, 2}, {4095, 7.0f, 3}, {4096, 5.0f, 4}, {65534, 1.0f, 5},
    };
    const std::vector<CodeAnswer> answers = AskAll(font);
    std::size_t next = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const CodeAnswer& a = answers[code];
        if (next < std::size(glyphs) && glyphs[next].code == code) {
            ASSERT_TRUE(a.found) << code;
            EXPECT_EQ(a.width, glyphs[next].width) << code;
            EXPECT_EQ(a.animation, glyphs[next].animation) << code;
            ++next;
        } else {
            ASSERT_FALSE(a.found) << code;
            ASSERT_EQ(a.animation, -1) << code;
        }
    }
    EXPECT_EQ(font.GetAnimationCount(), 6);
}

} // namespace
