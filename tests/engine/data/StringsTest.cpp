/*
 * Covers the conversions between UTF-8, UTF-16 and code page 1251, along with slash conversion,
 * line splitting and ASCII case folding. Most tests walk a table of inputs and expected outputs.
 * Conversions that fill an output parameter return a bool, and the tests pin what happens to that
 * output on empty input. Malformed text is replaced and not rejected, with a fixed number of
 * replacement characters for each kind of damage.
 */
#include "engine/data/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The label only names the case in failure traces. The two strings are the same text in the round
// trip, but in the malformed table wide is the repaired result.
struct Utf8Case {
    const char* label;
    std::string utf8;
    std::u16string wide;
};

// Well-formed text both ways: one to four byte sequences and surrogate pairs.
TEST(StringsTest, Utf8AndUtf16RoundTrip) {
    const Utf8Case cases[] = {
        {"ascii", "data\\tex\\a.png", u"data\\tex\\a.png"},
        {"two bytes", "\xC3\xA9\xD0\x96", u"\u00E9\u0416"},
        {"three bytes", "\xE2\x82\xAC\xEF\xBF\xBF", u"\u20AC\uFFFF"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"lowest supplementary", "\xF0\x90\x80\x80", u"\U00010000"},
        {"mixed", "a\xF0\x9F\x98\x80z\xD1\x8F", u"a\U0001F600z\u044F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::u16string wide;
        // The forms with an output parameter and the ones returning a string must agree, so both
        // are checked in each direction.
        ASSERT_TRUE(Utf8ToWide(c.utf8, wide));
        EXPECT_EQ(wide, c.wide);
        std::string utf8;
        ASSERT_TRUE(WideToUtf8(c.wide, utf8));
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide);
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8);
    }
}

TEST(StringsTest, MalformedUtf8BecomesReplacementCharacters) {
    // A sequence cut short collapses into one U+FFFD, so E2 82 at the end gives a single one, and
    // in F0 9F 98 'z' the z survives. Bytes that can't form a valid sequence at all are replaced
    // one by one, so E0 80 AF gives three.
    const Utf8Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at end", "a\xE2\x82", u"a\uFFFD"},
        {"truncated before ascii", "\xF0\x9F\x98z", u"\uFFFDz"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide);
    }
}

TEST(StringsTest, UnpairedSurrogatesEncodeAsReplacement) {
    // The expected literal is split because a hex escape takes in every following hex digit:
    // "\xBDb" would be read as one oversized escape.
    EXPECT_EQ(Utf8FromWide(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD"
                                                                            "b");
    // A low surrogate without a high one before it, then a high surrogate at the very end of the
    // text, where nothing follows to complete it.
    EXPECT_EQ(Utf8FromWide(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromWide(std::u16string(1, char16_t(0xDBFF))), "\xEF\xBF\xBD");
}

TEST(StringsTest, Cp1251Table) {
    struct Case {
        unsigned char byte;
        char16_t wide;
    };
    // The samples sit at the edges of the table's ranges and on its irregular entries. Byte 0x98
    // maps to U+0098, which keeps it reversible like the others.
    const Case cases[] = {
        {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x0402}, {0x88, 0x20AC}, {0x98, 0x0098},
        {0x99, 0x2122}, {0xA0, 0x00A0}, {0xA8, 0x0401}, {0xB8, 0x0451}, {0xB9, 0x2116},
        {0xBF, 0x0457}, {0xC0, 0x0410}, {0xDF, 0x042F}, {0xE0, 0x0430}, {0xFF, 0x044F},
    };
    for (const auto& c : cases) {
        // Cast to int so that the trace shows a number and not a raw character.
        SCOPED_TRACE(int(c.byte));
        std::u16string wide;
        ASSERT_TRUE(AnsiToWide(std::string(1, char(c.byte)), wide));
        EXPECT_EQ(wide, std::u16string(1, c.wide));
        std::string ansi;
        ASSERT_TRUE(WideToAnsi(wide, ansi));
        EXPECT_EQ(ansi, std::string(1, char(c.byte)));
    }
    // Every byte round-trips through the table.
    std::string all;
    // Starts at 1, so the zero byte is not part of this check.
    for (int b = 1; b < 256; ++b) {
        all.push_back(char(b));
    }
    std::u16string wide;
    std::string back;
    ASSERT_TRUE(AnsiToWide(all, wide));
    ASSERT_TRUE(WideToAnsi(wide, back));
    EXPECT_EQ(back, all);
}

TEST(StringsTest, CharactersOutsideCp1251BecomeQuestionMarks) {
    std::string ansi;
    // The emoji is a surrogate pair in UTF-16 but gives one question mark, not two. The Cyrillic
    // letter between the unmappable ones still becomes 0xC6.
    ASSERT_TRUE(WideToAnsi(u"\u00E9\u0416\U0001F600\u4E2D.", ansi));
    EXPECT_EQ(ansi, "?\xC6??.");
    ASSERT_TRUE(Utf8ToAnsi("\xC3\xA9\xD0\x96!", ansi));
    EXPECT_EQ(ansi, "?\xC6!");
}

TEST(StringsTest, EmptyInputFailsAndKeepsOutput) {
    std::string narrow = "kept";
    std::u16string wide = u"kept";
    EXPECT_FALSE(WideToAnsi(u"", narrow));
    EXPECT_FALSE(WideToUtf8(u"", narrow));
    EXPECT_FALSE(AnsiToWide("", wide));
    EXPECT_FALSE(Utf8ToWide("", wide));
    EXPECT_FALSE(Utf8CharsToWide("", wide));
    EXPECT_FALSE(Utf8CharsToWide(nullptr, wide));
    EXPECT_EQ(narrow, "kept");
    EXPECT_EQ(wide, u"kept");
    // Unlike the calls above, this one accepts empty input: it returns true and clears the output.
    EXPECT_TRUE(Utf8ToAnsi("", narrow));
    EXPECT_EQ(narrow, "");
}

TEST(StringsTest, LongInputsComeThroughWhole) {
    std::string utf8;
    std::u16string expected;
    for (int i = 0; i < 10000; ++i) {
        // Two bytes per letter, so the UTF-8 text is 20000 bytes long while the wide text has
        // 10000 units.
        utf8 += "\xD0\x96";
        expected += u'\u0416';
    }
    std::u16string wide;
    ASSERT_TRUE(Utf8ToWide(utf8, wide));
    EXPECT_EQ(wide, expected);
    std::string ansi;
    ASSERT_TRUE(WideToAnsi(wide, ansi));
    EXPECT_EQ(ansi, std::string(10000, '\xC6'));
    std::vector<std::u16string> lines;
    SplitLines(expected + u"\r\n", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], expected);
}

TEST(StringsTest, ConvertSlashes) {
    std::u16string wide = u"data/tex\\a.png";
    // The result counts the characters changed, so a slash already in the wanted direction is left
    // out. False asks for backslashes, true for forward slashes.
    EXPECT_EQ(ConvertSlashes(wide, false), 1);
    EXPECT_EQ(wide, u"data\\tex\\a.png");
    wide = u"data/tex\\a.png";
    EXPECT_EQ(ConvertSlashes(wide, true), 1);
    EXPECT_EQ(wide, u"data/tex/a.png");

    std::string narrow = "a/b/c\\d";
    EXPECT_EQ(ConvertSlashesNarrow(narrow, false), 2);
    EXPECT_EQ(narrow, "a\\b\\c\\d");
    EXPECT_EQ(ConvertSlashesNarrow(narrow, true), 3);
    EXPECT_EQ(narrow, "a/b/c/d");
}

TEST(StringsTest, SplitLines) {
    struct Case {
        const char* label;
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // Text is cut at line feeds, pieces of zero length are dropped, and then one trailing CR is
    // removed. So "one\r\n\r\ntwo" cuts into "one\r", "\r" and "two", and the middle piece
    // survives as an empty line, while in "one\n\ntwo" it is already empty and vanishes.
    const Case cases[] = {
        {"CR LF with an empty line", u"one\r\n\r\ntwo", {u"one", u"", u"two"}},
        {"bare LF empty line vanishes", u"one\n\ntwo", {u"one", u"two"}},
        {"no line feed", u"one two", {u"one two"}},
        {"empty", u"", {}},
        {"leading and trailing feeds", u"\n\none\n\n", {u"one"}},
        {"trailing CR LF", u"one\r\ntwo\r\n", {u"one", u"two"}},
        {"only one CR removed", u"one\r\r\ntwo", {u"one\r", u"two"}},
        {"CR inside a line kept", u"a\rb\nc", {u"a\rb", u"c"}},
        {"lone CR line", u"\r", {u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts with an entry already in place, because SplitLines must append to the vector and
        // not replace its content.
        std::vector<std::u16string> lines = {u"existing"};
        EXPECT_TRUE(SplitLines(c.text, lines));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), u"existing");
        EXPECT_EQ(std::vector<std::u16string>(lines.begin() + 1, lines.end()), c.lines);
    }
}

TEST(StringsTest, SplitUtf8Lines) {
    std::vector<std::u16string> lines;
    EXPECT_TRUE(SplitUtf8TextLines("\xD0\x96\r\n\r\n\xF0\x9F\x98\x80", lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"\u0416", u"", u"\U0001F600"}));
    EXPECT_FALSE(SplitUtf8TextLines(nullptr, lines));

    // Characters outside the code page survive the split of a UTF-8 string.
    lines.clear();
    // Neither character exists in code page 1251, so a detour through it would turn both into
    // question marks.
    EXPECT_TRUE(SplitUtf8StringLines("\xC3\xA9\n\xE4\xB8\xAD", lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"\u00E9", u"\u4E2D"}));
}

TEST(StringsTest, AsciiCaseFolding) {
    EXPECT_TRUE(EqualsIgnoreAsciiCase(u"Data\\TEX\\a.PNG", u"data\\tex\\A.png"));
    EXPECT_FALSE(EqualsIgnoreAsciiCase(u"data", u"dat"));
    // Only ASCII letters fold.
    EXPECT_FALSE(EqualsIgnoreAsciiCase(u"\u0416", u"\u0436"));
    EXPECT_FALSE(EqualsIgnoreAsciiCase(u"\u00C9", u"\u00E9"));
    // These pairs differ by 0x20, just as upper and lower case letters do, but they are not
    // letters. Folding by that bit alone would make them equal.
    EXPECT_FALSE(EqualsIgnoreAsciiCase(u"@[", u"`{"));
    EXPECT_TRUE(StartsWithIgnoreAsciiCase(u"DATA\\tex\\x", u"data\\"));
    // A text shorter than the prefix can't start with it, even though all its characters match.
    EXPECT_FALSE(StartsWithIgnoreAsciiCase(u"dat", u"data"));
    EXPECT_EQ(WideFromAscii("abc\\"), u"abc\\");
}

} // namespace
