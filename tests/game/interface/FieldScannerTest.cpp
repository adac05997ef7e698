/*
 * Checks how a text scanner takes words, signed integers and hexadecimal colours out of one
 * string. Calls carry on where the previous one stopped, so they must come in the order of the
 * fields. The parameterised cases run one fixed sequence, a word and two integers, then compare
 * the field count and the variables. The plain tests cover the limits of single readers and a full
 * six-field value.
 */
#include "game/interface/FieldScanner.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// "%s%i%i" as the caption keys read it.
struct CaptionCase {
    const char* name;
    const char* text;
    int count;
    const char* word;
    int x;
    int y;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CaptionCase.
void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionScan : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionScan, ReadsWordAndIntsLikeTheCReader) {
    const CaptionCase& c = GetParam();
    FieldScanner scan(c.text);
    // A field that cannot be read leaves its variable alone, so these start values are what the
    // failing cases expect back.
    std::string word = "unset";
    int x = -99;
    int y = -99;
    scan.Word(word);
    scan.Int(x);
    scan.Int(y);
    EXPECT_EQ(scan.Count(), c.count);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

// The prefix sets the base, so 020 is 16. In "f 08" the octal number stops before the 8, which the
// next call reads by itself: 0, then 8, count 3. In "f 0xg 5" the 0 counts, but the leftover x
// blocks the second integer.
INSTANTIATE_TEST_SUITE_P(
    Fields, CaptionScan,
    ::testing::Values(CaptionCase{"Decimal", "font.fnt 10 -20", 3, "font.fnt", 10, -20},
                      CaptionCase{"HexAndOctal", "f.xml 0x10 020", 3, "f.xml", 16, 16},
                      CaptionCase{"UpperHexPrefixAndPlus", "f 0X1f +7", 3, "f", 31, 7},
                      CaptionCase{"BlanksOfEveryKind", "\t f \r\n 1\v\f2 ", 3, "f", 1, 2},
                      CaptionCase{"ZeroBeforeNonHexX", "f 0xg 5", 2, "f", 0, -99},
                      CaptionCase{"EightEndsAnOctalNumber", "f 08", 3, "f", 0, 8},
                      CaptionCase{"MissingNumbersKeepTheirValues", "f", 1, "f", -99, -99},
                      CaptionCase{"ALetterEndsTheScan", "f x 3", 1, "f", -99, -99},
                      CaptionCase{"CommaEndsTheWord", "f,1,2", 1, "f,1,2", -99, -99},
                      CaptionCase{"Empty", "", 0, "unset", -99, -99},
                      CaptionCase{
                          "LongWordHasNoLimit",
                          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 1 2",
                          3,
                          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                          1, 2}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

// A number out of range still counts as read and its digits are used up, so the next call starts
// at the next number.
TEST(FieldScannerTest, NumbersBeyondIntClamp) {
    FieldScanner scan("99999999999999999999 -99999999999999999999 0xFFFFFFFFFF");
    int a = 0;
    int b = 0;
    int c = 0;
    EXPECT_TRUE(scan.Int(a));
    EXPECT_TRUE(scan.Int(b));
    EXPECT_TRUE(scan.Int(c));
    EXPECT_EQ(a, std::numeric_limits<int>::max());
    EXPECT_EQ(b, std::numeric_limits<int>::min());
    EXPECT_EQ(c, std::numeric_limits<int>::max());
}

TEST(FieldScannerTest, HexReadsColoursWithOrWithoutPrefix) {
    const struct {
        const char* text;
        bool ok;
        std::uint32_t value;
    } cases[] = {
        {"ff000000", true, 0xff000000u},  {"0xCC112233", true, 0xcc112233u}, {"7", true, 7u},
        {"fffffffff", true, 0xffffffffu}, {"-1", true, 0xffffffffu},         {"zz", false, 0x12345678u},
        {"", false, 0x12345678u},
    };
    for (const auto& c : cases) {
        FieldScanner scan(c.text);
        // Set afresh for each case, because a failed read must leave exactly this value behind.
        std::uint32_t value = 0x12345678u;
        EXPECT_EQ(scan.Hex(value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(FieldScannerTest, WordHintValueReadsAllSixFields) {
    FieldScanner scan("panel.xml 0 28 -4 0x1c cc000000");
    std::string font;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t colour = 0;
    EXPECT_TRUE(scan.Word(font) && scan.Int(x) && scan.Int(y) && scan.Int(cx) && scan.Int(cy) && scan.Hex(colour));
    EXPECT_EQ(font, "panel.xml");
    EXPECT_EQ(y, 28);
    EXPECT_EQ(cx, -4);
    EXPECT_EQ(cy, 28);
    EXPECT_EQ(colour, 0xcc000000u);
}

} // namespace
