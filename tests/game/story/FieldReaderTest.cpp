// The field reader behind the parameter values and developer schemes: "%i", "%x" and "%s" as the
// C conversions read them, bounded; a number beyond int is clamped, and a hexadecimal one beyond
// 32 bits either stops the reader (the developer schemes, the side panel's captions) or is
// clamped (the bottom panel's captions).
#include "game/story/FieldReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Exercises FieldReader and its wide twin by reading fields from left to right out of one text,
// each read going on where the last one ended. Most tests run tables that pair a text with the
// values expected from it. The output variables start at marker values, so a read that fails and
// leaves its output alone can be told from one that stored something. A failed read is final: the
// reads after it fail too, and the count of fields stays where it was. The overflow mode given at
// construction decides how a hexadecimal value too wide for 32 bits ends.
struct IntsCase {
    const char* text;
    std::vector<int> values; // read before the reader stopped
};

TEST(FieldReaderTest, NumbersAreReadAsTheCConversionReadsThem) {
    for (const IntsCase& c : {
             IntsCase{"1 2 3", {1, 2, 3}},
             IntsCase{"0x10 020 -0x1f +7", {16, 16, -31, 7}},
             IntsCase{"  \t9\r\n-0", {9, 0}},
             IntsCase{"0", {0}},
             IntsCase{"08", {0, 8}}, // octal stops at 8; the rest is a new number
             IntsCase{"12abc 5", {12}},
             // A number outside int is held at its end; the reader goes on.
             IntsCase{"2147483647 -2147483648 2147483648 -2147483649 1",
                      {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1, 1}},
             // "0x" without a digit is the number 0 followed by an "x".
             IntsCase{"0x 4", {0}},
             IntsCase{"", {}},
         }) {
        SCOPED_TRACE(c.text);
        FieldReader reader(c.text);
        std::vector<int> values;
        // Reads until the first failure, so the list holds just what came before it. For "12abc 5"
        // the first read takes 12, the second meets "a" and fails, and the 5 is never reached.
        for (int value = 0; reader.ReadInt(value);)
            values.push_back(value);
        EXPECT_EQ(values, c.values);
        // The loop above has already used up the reader. One more read must fail again and must
        // not write to its output, not even a zero.
        int untouched = 42;
        EXPECT_FALSE(reader.ReadInt(untouched));
        EXPECT_EQ(untouched, 42);
    }
}

TEST(FieldReaderTest, WordsHaveALimitAndAFailureStopsTheRest) {
    FieldReader reader("1 2 levels/a.xml id_b 3");
    int a = 0;
    int b = 0;
    std::string file;
    std::string id;
    EXPECT_TRUE(reader.ReadInt(a) && reader.ReadInt(b));
    EXPECT_TRUE(reader.ReadWord(file, 1023));
    // "id_b" is exactly four characters long, so the limit counts the characters a word may have
    // and a word of that very length still passes.
    EXPECT_TRUE(reader.ReadWord(id, 4));
    EXPECT_EQ(file, "levels/a.xml");
    EXPECT_EQ(id, "id_b");

    // The reader looks into the text: the text outlives it.
    const std::string longText = std::string(1024, 'x') + " next";
    // The first word is 1024 characters, one more than the limit below. The reader refuses it
    // whole instead of cutting it short, and the output keeps its old text.
    FieldReader tooLong(longText);
    std::string word = "kept";
    EXPECT_FALSE(tooLong.ReadWord(word, 1023));
    EXPECT_EQ(word, "kept");
    // "next" would fit the limit, but the reader does not skip ahead to it: the first failure
    // holds for each later read.
    EXPECT_FALSE(tooLong.ReadWord(word, 1023));
    EXPECT_TRUE(tooLong.Failed());

    // The same rules on 16-bit text. The prefix picks the base, so 0x10 is 1 * 16 and 020 is 2 *
    // 8, both 16.
    WideFieldReader wide(u"font.xml 0x10 020");
    std::u16string font;
    int x = 0;
    int y = 0;
    EXPECT_TRUE(wide.ReadWord(font, 1023) && wide.ReadInt(x) && wide.ReadInt(y));
    EXPECT_EQ(font, u"font.xml");
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 16);
}

// "%s%i%i" as the bottom panel's caption keys read it.
struct CaptionCase {
    const char* name;
    const char* text;
    // Fields read before the scan stopped, the word included.
    int count;
    // Stays "unset" when the text has no word at all.
    const char* word;
    // -99 here and in y means the scan stopped before this number.
    int x;
    int y;
};

// GoogleTest finds this overload through the parameter's type and prints the case's name in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionScan : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionScan, ReadsWordAndIntsLikeTheCReader) {
    const CaptionCase& c = GetParam();
    FieldReader scan(c.text, FieldOverflow::Clamp);
    std::string word = "unset";
    int x = -99;
    int y = -99;
    // The three results are ignored on purpose: after a failure the remaining calls change
    // nothing, and Count() tells how far the scan came. With "f x 3" the word is read, "x" stops
    // the first number, and the second call does not get to the 3, so the count is 1.
    scan.ReadWord(word);
    scan.ReadInt(x);
    scan.ReadInt(y);
    EXPECT_EQ(scan.Count(), c.count);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

// The lambda at the end turns each row's name into part of the test's name, so names must be
// unique and made of letters, digits or underscores.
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

TEST(FieldReaderTest, NumbersBeyondIntClampWhenToldTo) {
    // The decimal numbers have twenty digits and do not fit 64 bits either, so gathering digits in
    // a wider integer would not be enough without a bound. The hexadecimal one has 40 bits and
    // must end at the largest int, not wrap to -1.
    FieldReader scan("99999999999999999999 -99999999999999999999 0xFFFFFFFFFF", FieldOverflow::Clamp);
    int a = 0;
    int b = 0;
    int c = 0;
    // A clamped number counts as a successful read; otherwise the next two would not be reached.
    EXPECT_TRUE(scan.ReadInt(a));
    EXPECT_TRUE(scan.ReadInt(b));
    EXPECT_TRUE(scan.ReadInt(c));
    EXPECT_EQ(a, std::numeric_limits<int>::max());
    EXPECT_EQ(b, std::numeric_limits<int>::min());
    EXPECT_EQ(c, std::numeric_limits<int>::max());
}

TEST(FieldReaderTest, HexReadsColoursWithOrWithoutPrefix) {
    const struct {
        const char* text;
        FieldOverflow overflow;
        bool ok;
        // What the variable holds afterwards; 0x12345678 marks a read that failed and stored
        // nothing. Nine digits "fffffffff" need 36 bits: Clamp gives 0xffffffff, Fail gives the
        // marker. "-1" is accepted and wraps to 0xffffffff.
        std::uint32_t value;
    } cases[] = {
        {"ff000000", FieldOverflow::Clamp, true, 0xff000000u},
        {"0xCC112233", FieldOverflow::Clamp, true, 0xcc112233u},
        {"7", FieldOverflow::Clamp, true, 7u},
        {"fffffffff", FieldOverflow::Clamp, true, 0xffffffffu},
        {"fffffffff", FieldOverflow::Fail, false, 0x12345678u},
        {"ffffffff", FieldOverflow::Fail, true, 0xffffffffu},
        {"-1", FieldOverflow::Clamp, true, 0xffffffffu},
        {"zz", FieldOverflow::Clamp, false, 0x12345678u},
        {"", FieldOverflow::Clamp, false, 0x12345678u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FieldReader scan(c.text, c.overflow);
        std::uint32_t value = 0x12345678u;
        EXPECT_EQ(scan.ReadHex(value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(FieldReaderTest, WordHintValueReadsAllSixFields) {
    FieldReader scan("panel.xml 0 28 -4 0x1c cc000000", FieldOverflow::Clamp);
    std::string font;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t colour = 0;
    // The && chain keeps the reads in the order of the fields and stops at the first failure. The
    // last field needs ReadHex: "cc000000" has no prefix, and ReadInt would stop at its first
    // letter.
    EXPECT_TRUE(scan.ReadWord(font) && scan.ReadInt(x) && scan.ReadInt(y) && scan.ReadInt(cx) && scan.ReadInt(cy) &&
                scan.ReadHex(colour));
    EXPECT_EQ(font, "panel.xml");
    EXPECT_EQ(y, 28);
    EXPECT_EQ(cx, -4);
    EXPECT_EQ(cy, 28);
    EXPECT_EQ(colour, 0xcc000000u);
    // Words, decimal and hexadecimal numbers count alike: 1 + 4 + 1.
    EXPECT_EQ(scan.Count(), 6);
}

} // namespace
