/*
 * Checks how a caption's value string is split into x, y, a hexadecimal colour and a font name.
 * The field count tells how far the reading got, and fields not reached keep zero or an empty
 * name.
 */
#include "game/frontend/CaptionValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Prefixes choose the base of x and y, so 0x10 and 020 both give 16. An x too large is held at
// 2147483647 and reading goes on, while a colour over 32 bits ends it with two fields.
TEST(CaptionValueTest, ReadsFieldsAsTheCConversionsWouldAndStopsAtTheFirstMissingOne) {
    const struct {
        const char* name;
        std::string value;
        int fields;
        int x;
        int y;
        std::uint32_t colour;
        std::string font;
    } cases[] = {
        {"plain", "485 470 FF102030 demo_small.fnt", 4, 485, 470, 0xFF102030u, "demo_small.fnt"},
        {"hex and octal numbers", "0x10 020 0xff f.fnt", 4, 16, 16, 0xFFu, "f.fnt"},
        {"signs and blanks", "  -5\t+7 \n FFFFFFFF   f", 4, -5, 7, 0xFFFFFFFFu, "f"},
        {"a word after the font", "747 405 FFE8E0C8 demo_small.fnt align=0", 4, 747, 405, 0xFFE8E0C8u,
         "demo_small.fnt"},
        {"no font", "10 20 FF", 3, 10, 20, 0xFFu, ""},
        {"no colour", "10 20", 2, 10, 20, 0u, ""},
        {"colour not hexadecimal", "10 20 zz f.fnt", 2, 10, 20, 0u, ""},
        {"empty", "", 0, 0, 0, 0u, ""},
        {"not a number", "abc 1 2 f", 0, 0, 0, 0u, ""},
        {"x beyond int is held at its end", "2147483648 1 FF f", 4, 2147483647, 1, 0xFFu, "f"},
        {"smallest int", "-2147483648 1 FF f", 4, -2147483647 - 1, 1, 0xFFu, "f"},
        {"colour beyond 32 bits", "1 2 1FFFFFFFF f", 2, 1, 2, 0u, ""},
        {"0x without digits reads the 0", "0x 5 FF f", 1, 0, 0, 0u, ""},
    };
    // The whole result is compared, so fields after the stopping point are checked too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionValue caption = ParseCaptionValue(c.value);
        EXPECT_EQ(caption.fields, c.fields);
        EXPECT_EQ(caption.x, c.x);
        EXPECT_EQ(caption.y, c.y);
        EXPECT_EQ(caption.colour, c.colour);
        EXPECT_EQ(caption.font, c.font);
    }
}

TEST(CaptionValueTest, AFontNameOver4095BytesNamesNoFont) {
    const std::string longest(CaptionValue::kMaxFontNameBytes, 'a');
    EXPECT_EQ(ParseCaptionValue("1 2 FF " + longest).font, longest);
    const CaptionValue tooLong = ParseCaptionValue("1 2 FF " + longest + "b");
    // The over-long name still counts as the fourth field; only its text is dropped.
    EXPECT_EQ(tooLong.fields, 4);
    EXPECT_EQ(tooLong.font, "");
}

} // namespace
