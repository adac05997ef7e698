/*
 * Tests the script reader, which opens a text from the pack or from disk and hands it out as raw
 * lines or as a keyword followed by typed values. ReadKeyword moves on to a further line, and the
 * value readers then consume the rest of that line from left to right. Both UTF-16 text with a BOM
 * and 8-bit text are covered, as are number limits, warnings and the closed state after a failure.
 * The last tests check two free helpers, one for angles and one for putting a value into a format.
 */
#include "engine/data/TextFileReader.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/Strings.h"
#include "engine/scene/SceneMath.h"
#include "tests/support/Packs.h"
#include "tools/media/TextFileBytes.h"

namespace {

using testsupport::ScopedGameFolder;
using testsupport::ScopedPack;

// Collects the keywords up to the end of the text. ReadKeyword may return false before the end,
// for a line without a keyword, so the loop is driven by IsEof. When rests is given, it gets the
// remainder of the line for each keyword, at the same index.
std::vector<std::u16string> Keywords(ETextFileReader& reader, std::vector<std::u16string>* rests = nullptr) {
    std::vector<std::u16string> keywords;
    std::u16string keyword;
    while (!reader.IsEof()) {
        if (reader.ReadKeyword(keyword)) {
            keywords.push_back(keyword);
            if (rests) {
                rests->push_back(reader.RestOfLine());
            }
        }
    }
    return keywords;
}

TEST(TextFileReader, Utf16ScriptFromPack) {
    const std::u16string longWord(5000, u'x');
    // Three of these lines yield no keyword: the empty one, the one holding a stray CR, and the
    // one that begins with a space. A comment line is not special to the reader and comes back
    // with "//" as its keyword.
    const std::u16string script = u"// comment\r\n"
                                  u"\r\n"
                                  u"\r\r\n"
                                  u" // not a comment\r\n"
                                  u"AddTexture  name with space.png\r\n"
                                  u"Имя кириллица\r\n" +
                                  longWord + u" tail\r\n" + u"Last line without end";
    ScopedPack pack({{u"data\\anim\\script.txt", media::Utf16LeWithBom(script)}});

    ETextFileReader reader;
    // Forward slashes and a different case name the same entry.
    ASSERT_TRUE(reader.Open(u"DATA/anim/Script.txt", true));
    EXPECT_EQ(reader.FileName(), u"DATA/anim/Script.txt");
    std::vector<std::u16string> rests;
    const auto keywords = Keywords(reader, &rests);
    const std::vector<std::u16string> expected = {u"//", u"AddTexture", u"Имя", longWord, u"Last"};
    ASSERT_EQ(keywords, expected);
    EXPECT_EQ(rests[0], u" not a comment");
    // The rest starts right after the keyword, so both separating spaces are still there.
    EXPECT_EQ(rests[1], u"  name with space.png");
    EXPECT_EQ(rests[2], u" кириллица");
    EXPECT_EQ(rests[3], u" tail");
    EXPECT_EQ(rests[4], u" line without end");
}

TEST(TextFileReader, EightBitScriptWidensBytesUnchanged) {
    // Length 16 counts the two high bytes and the CR LF. Each byte becomes the code unit of the
    // same value, so 0xC0 reads as U+00C0 and not as the Cyrillic letter of code page 1251.
    ScopedPack pack({{u"data\\fonts\\font.txt", std::string("AddSymbol \xC0\xFF z\r\n", 16)}});
    ETextFileReader reader;
    ASSERT_TRUE(reader.Open(u"data\\fonts\\font.txt", true));
    std::u16string keyword, value;
    ASSERT_TRUE(reader.ReadKeyword(keyword));
    EXPECT_EQ(keyword, u"AddSymbol");
    // True reads a single word, false takes everything left on the line.
    ASSERT_TRUE(reader.ReadString(value, true));
    EXPECT_EQ(value, u"\u00C0\u00FF");
    ASSERT_TRUE(reader.ReadString(value, false));
    EXPECT_EQ(value, u"z");
}

TEST(TextFileReader, RawLines) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        // The terminating 0 counts: one empty line follows the last CR LF.
        {"crlf", "a\r\n\r\nb c\r\n", {u"a", u"", u"b c", u""}},
        {"no final line end", "a\r\nlast", {u"a", u"last"}},
        {"bare line feeds keep their last character", "ab\ncd", {u"ab", u"cd"}},
        {"carriage return alone", "\r\r\nx", {u"\r", u"x"}},
        {"utf16", media::Utf16LeWithBom(u"\u0416\r\n\u0436"), {u"\u0416", u"\u0436"}},
        // A BOM alone is an empty text: one empty line.
        {"utf16 empty", "\xFF\xFE", {u""}},
    };
    std::vector<std::pair<std::u16string, std::string>> entries;
    for (const Case& c : cases) {
        // The case name doubles as the file name inside the pack, so names must be unique.
        entries.emplace_back(WideFromAscii(c.name), c.bytes);
    }
    ScopedPack pack(entries);
    for (const Case& c : cases) {
        ETextFileReader reader;
        ASSERT_TRUE(reader.Open(WideFromAscii(c.name), true)) << c.name;
        std::vector<std::u16string> lines;
        std::u16string line;
        // NextLine returns empty lines as successes and fails only when the text is used up, which
        // IsEof confirms below.
        while (reader.NextLine(line)) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_TRUE(reader.IsEof()) << c.name;
    }
}

// Each case is one script line "K <rest>"; the operations walk along the rest in order and
// give the value read or "false".
TEST(TextFileReader, ValueReaders) {
    enum Op { Int, Word, All, Float, Hex };
    struct Step {
        Op op;
        std::string result;
    };
    struct Case {
        std::string rest;
        std::vector<Step> steps;
    };
    // Readers differ in what a failure consumes. ReadInt leaves "abc" in place, while ReadFloat
    // takes that word as 0, so the following Int sees 5. ReadInt stops at the first character that
    // doesn't fit, leaving "abc" of "12abc", and clamps values out of range. ReadHex leaves "zz"
    // for the next reader.
    const Case cases[] = {
        {"12 -7", {{Int, "12"}, {Int, "-7"}, {Int, "false"}, {Word, "false"}}},
        {"abc 5", {{Int, "false"}, {Float, "0"}, {Int, "5"}}},
        {"12abc", {{Int, "12"}, {Word, "abc"}}},
        {"+4 99999999999 -99999999999", {{Int, "4"}, {Int, "2147483647"}, {Int, "-2147483648"}}},
        {"  name with space.png  ", {{All, "name with space.png  "}, {Word, "false"}, {All, "false"}}},
        {"a\tb", {{Word, "a"}, {Word, "b"}, {Word, "false"}}},
        {"1.5 -2.25e1 +3 .5 x",
         {{Float, "1.5"}, {Float, "-22.5"}, {Float, "3"}, {Float, "0.5"}, {Float, "0"}, {Float, "false"}}},
        {"ff 0x1A 0XfF 0x zz", {{Hex, "255"}, {Hex, "26"}, {Hex, "255"}, {Hex, "0"}, {Hex, "false"}, {Word, "zz"}}},
        {"FFFFFFFFFF", {{Hex, "4294967295"}}},
        // Refused with a warning each (six), the word consumed; too small for float is 0.
        {"nan -inf 1e999 1e39 -1e39 1e-999 2",
         {{Float, "false"},
          {Float, "false"},
          {Float, "false"},
          {Float, "false"},
          {Float, "false"},
          {Float, "0"},
          {Float, "2"}}},
        {"010 0x1F -0x10 0x", {{Int, "8"}, {Int, "31"}, {Int, "-16"}, {Int, "0"}, {Word, "x"}}},
        {"infinity", {{Float, "false"}, {Float, "false"}}},
    };
    std::string script;
    for (const Case& c : cases) {
        // All cases share one script, one line each, so the read loop must visit them in this same
        // order.
        script += "K " + c.rest + "\r\n";
    }
    ScopedPack pack({{u"values.txt", script}});
    ETextFileReader reader;
    ASSERT_TRUE(reader.Open(u"values.txt", true));
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        std::u16string keyword;
        // Moves to the next script line and drops whatever the previous case left unread, so one
        // case can't shift the values of another.
        ASSERT_TRUE(reader.ReadKeyword(keyword));
        for (const Step& step : c.steps) {
            std::ostringstream got;
            bool ok = false;
            if (step.op == Int) {
                int v = 0;
                ok = reader.ReadInt(v);
                got << v;
            } else if (step.op == Word || step.op == All) {
                std::u16string v;
                ok = reader.ReadString(v, step.op == Word);
                got << Utf8FromWide(v);
            } else if (step.op == Float) {
                // Starts at -1 so that a successful read which forgot to store 0 would show up as
                // a wrong value.
                float v = -1;
                ok = reader.ReadFloat(v);
                got << v;
            } else {
                unsigned v = 0;
                ok = reader.ReadHex(v);
                got << v;
            }
            // The value counts only when the read succeeded; whatever a failed read left in it is
            // ignored.
            EXPECT_EQ(ok ? got.str() : "false", step.result) << "line \"" << c.rest << "\" step " << int(step.op);
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Five warnings come from the "nan" line and one from "infinity". The underflowing 1e-999 adds
    // none, and neither do integers that were clamped.
    EXPECT_EQ(err, "warning: values.txt: nan is not a usable number\n"
                   "warning: values.txt: -inf is not a usable number\n"
                   "warning: values.txt: 1e999 is not a usable number\n"
                   "warning: values.txt: 1e39 is not a usable number\n"
                   "warning: values.txt: -1e39 is not a usable number\n"
                   "warning: values.txt: infinity is not a usable number\n");
}

TEST(TextFileReader, FailuresLeaveItClosed) {
    ScopedPack pack({{u"data\\a.txt", "x\r\n"}});
    ETextFileReader reader;
    std::u16string out;
    // Reading before a successful Open is allowed and simply fails.
    EXPECT_FALSE(reader.ReadKeyword(out));
    EXPECT_FALSE(reader.NextLine(out));
    // Not in the pack, and the pack is not a fallback to disk or vice versa.
    EXPECT_FALSE(reader.Open(u"data\\missing.txt", true));
    EXPECT_TRUE(reader.IsEof());
    // The file exists only in the pack, and false asks for a loose file, so this has to fail.
    EXPECT_FALSE(reader.Open(u"data\\a.txt", false));

    ASSERT_TRUE(reader.Open(u"data\\a.txt", true));
    // After Reset the reader is back in the closed state, although the text still had an unread
    // line.
    reader.Reset();
    EXPECT_TRUE(reader.IsEof());
    EXPECT_FALSE(reader.ReadLine(out));
}

TEST(TextFileReader, LooseFile) {
    ScopedGameFolder folder;
    // Stored with capital letters and opened in lower case, so the lookup on disk must ignore
    // case.
    folder.Dir().WriteFile("Data/Anim/List.txt", "AddAnimation walk\r\n");
    ETextFileReader reader;
    ASSERT_TRUE(reader.Open(u"data\\anim\\list.txt", false));
    std::u16string keyword, name;
    ASSERT_TRUE(reader.ReadKeyword(keyword));
    ASSERT_TRUE(reader.ReadString(name, true));
    EXPECT_EQ(name, u"walk");
    folder.Dir().WriteFile("empty.txt", "");
    // A file of zero bytes fails to open, unlike a file with only a BOM, which opens and gives one
    // empty line.
    EXPECT_FALSE(ETextFileReader().Open(u"empty.txt", false));
}

TEST(TextHelpers, VectorAngle) {
    struct Case {
        float x, y, angle;
    };
    // Angles run from -pi/2 to 3pi/2, not from -pi to pi as with atan2. For negative x, pi is
    // added to atan(y/x): (-1, -1) gives 0.785 + 3.142 = 3.927. With x at 0 the sign of y decides,
    // and the zero vector shares the result of pointing down the y axis.
    const Case cases[] = {
        {0, 0, -1.5707963f}, {0, 2, 1.5707963f},   {0, -2, -1.5707963f}, {-1, 0, engine::kPi}, {1, 0, 0.0f},
        {1, 1, 0.7853982f},  {-1, -1, 3.9269907f}, {1, -1, -0.7853982f}, {-1, 1, 2.3561945f},  {-1e-6f, -1, 4.712388f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(VectorAngle(c.x, c.y), c.angle, 1e-5f) << c.x << "," << c.y;
    }
}

TEST(TextHelpers, FormatWideReplacesOnlyTheFirstPlaceholder) {
    struct Case {
        std::u16string value, format, expected;
    };
    // Everything after the first %s is copied as it stands, so "%s-%s %d" with "v" becomes "v-%s
    // %d". A format without a placeholder comes back unchanged and the value is dropped. The last
    // case checks that a long value is not cut.
    const Case cases[] = {
        {u"x.png", u"data\\tex\\%s", u"data\\tex\\x.png"},
        // Content is never taken as a format.
        {u"%s%d%n", u"a/%s", u"a/%s%d%n"},
        {u"v", u"%s-%s %d", u"v-%s %d"},
        {u"v", u"no placeholder", u"no placeholder"},
        {std::u16string(10000, u'y'), u"%s!", std::u16string(10000, u'y') + u"!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWide(c.value, c.format), c.expected) << Utf8FromWide(c.format);
    }
}

} // namespace
