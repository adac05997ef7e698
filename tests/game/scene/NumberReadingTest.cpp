// A number an author writes once reads the same whichever file holds it: every reader of numbers
// in content and saves, given the same text in its own file's form.
#include "engine/data/TextFileReader.h"
#include "engine/data/XmlDocument.h"
#include "game/frontend/CaptionValue.h"
#include "game/scene/LevelScene.h"
#include "game/scene/LevelXml.h"
#include "game/scene/SaveNumbers.h"
#include "game/story/ComicsParsing.h"
#include "game/story/FieldReader.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Reading = std::optional<int>;
constexpr Reading kNone = std::nullopt;

std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

struct NumberCase {
    const char* text;
    // nullopt: no number there (the reader fails, or gives its caller's default).
    Reading value;
};

const NumberCase kCases[] = {
    {"42", 42},
    {"-17", -17},
    {"+7", 7},
    {"  12", 12},
    {"010", 8},
    {"08", 0}, // 8 is no octal digit: the number ends before it
    {"0x1F", 31},
    {"0X1f", 31},
    {"-0x10", -16},
    {"0x", 0}, // the 0 is the number; the "x" follows it
    {"0xg", 0},
    {"12px", 12},
    {"2147483647", INT_MAX},
    {"2147483648", INT_MAX},
    {"-2147483648", INT_MIN},
    {"-2147483649", INT_MIN},
    {"0x7FFFFFFF", INT_MAX},
    {"0x80000000", INT_MAX},
    {"017777777777", INT_MAX},
    {"-020000000001", INT_MIN},
    {"99999999999999999999999", INT_MAX}, // held, never wrapped
    {"", kNone},
    {"   ", kNone},
    {"-", kNone},
    {"+-1", kNone},
    {"x1", kNone},
};

// Each file kind's reader, handed the case's text where that file holds the number.
class NumberReadingTest : public ::testing::Test {
protected:
    // A level file's (or a save's) attribute.
    static Reading XmlAttribute(const std::string& text) {
        XmlDocument document;
        EXPECT_TRUE(document.Parse("<level x=\"" + text + "\"/>", "numbers.xml"));
        const TiXmlElement* root = document.Root("level");
        int value = -999;
        const bool read = XmlQueryInt(root, "x", value);
        const int withDefault = XmlAttributeInt(root, "x", -999);
        EXPECT_EQ(read ? value : -999, withDefault) << "the two attribute readers disagree";
        return read ? Reading(value) : kNone;
    }

    // The level file's "<id> <number>" values.
    static Reading LevelValue(const std::string& text) {
        std::string word;
        int value = 0;
        return levelxml::ScanWordAndInt("id_a " + text, word, value) ? Reading(value) : kNone;
    }

    // A save's number lists: written one value per piece, read back as pieces or as a scan.
    static Reading SaveList(const std::string& text) {
        std::vector<int> values;
        const bool all = save_numbers::SplitInts(text, values);
        int scanned[1] = {-999};
        const int count = save_numbers::ScanInts(text, scanned, 1);
        const Reading fromScan = count == 1 ? Reading(scanned[0]) : kNone;
        const Reading fromPieces = all && !values.empty() ? Reading(values.front()) : kNone;
        EXPECT_EQ(fromScan, fromPieces) << "the save's two list readers disagree";
        return fromScan;
    }

    // A line of a text script ("<keyword> <number>").
    static Reading ScriptLine(const std::string& text) {
        testsupport::ScopedPack pack({{u"numbers.txt", "value " + text + "\r\n"}});
        ETextFileReader reader;
        EXPECT_TRUE(reader.Open(u"numbers.txt", true));
        std::u16string keyword;
        EXPECT_TRUE(reader.ReadKeyword(keyword));
        int value = 0;
        return reader.ReadInt(value) ? Reading(value) : kNone;
    }

    // A parameter value read field by field, narrow and wide.
    static Reading ParameterFields(const std::string& text) {
        int narrow = 0;
        int wide = 0;
        const bool readNarrow = FieldReader(text).ReadInt(narrow);
        const std::u16string wideText = Wide(text);
        const bool readWide = WideFieldReader(wideText).ReadInt(wide);
        EXPECT_EQ(readNarrow, readWide);
        EXPECT_EQ(narrow, wide);
        return readNarrow ? Reading(narrow) : kNone;
    }

    // A comics entry's numbers.
    static Reading Comics(const std::string& text) {
        const std::u16string wide = Wide(text);
        comics::ValueScanner scanner(wide);
        const Reading scanned = scanner.Int();
        EXPECT_EQ(comics::LeadingInt(wide), scanned.value_or(0)) << "the comics' two readers disagree";
        return scanned;
    }

    // A menu caption's "x y colour font" (its first field: what follows would be read as x
    // when the case holds no number).
    static Reading Caption(const std::string& text) {
        const CaptionValue caption = ParseCaptionValue(text);
        return caption.fields >= 1 ? Reading(caption.x) : kNone;
    }
};

TEST_F(NumberReadingTest, EveryFileKindReadsTheSameValue) {
    for (const NumberCase& c : kCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(XmlAttribute(c.text), c.value) << "level or save attribute";
        EXPECT_EQ(LevelValue(c.text), c.value) << "level file value";
        EXPECT_EQ(SaveList(c.text), c.value) << "save number list";
        EXPECT_EQ(ScriptLine(c.text), c.value) << "text script";
        EXPECT_EQ(ParameterFields(c.text), c.value) << "parameter fields";
        EXPECT_EQ(Comics(c.text), c.value) << "comics";
        EXPECT_EQ(Caption(c.text), c.value) << "menu caption";
        // The levels' own parameters and saved texts give 0 where there is no number.
        EXPECT_EQ(level_family::ReadInt(c.text), c.value.value_or(0)) << "level parameter";
    }
}

struct FloatCase {
    const char* text;
    enum Kind { Number, None, Unusable } kind;
    float value;
};

// Each file kind that holds floats, read back as its reader gives the three outcomes: a
// number, none (the caller's default; a script reads 0), unusable (refused with a warning).
TEST_F(NumberReadingTest, EveryFileKindReadsTheSameFloat) {
    const FloatCase cases[] = {
        {"1.5", FloatCase::Number, 1.5f},
        {"-2.25e1", FloatCase::Number, -22.5f},
        {"+3", FloatCase::Number, 3.0f},
        {".5", FloatCase::Number, 0.5f},
        {"010", FloatCase::Number, 10.0f}, // decimal: no octal for floats
        {"0x10", FloatCase::Number, 0.0f}, // no hexadecimal either: the 0, then "x10"
        {"2.5px", FloatCase::Number, 2.5f},
        {"1e", FloatCase::Number, 1.0f},
        {"3.4028234e38", FloatCase::Number, 3.4028234e38f},
        {"1e-60", FloatCase::Number, 0.0f},
        {"1e39", FloatCase::Unusable, 0.0f},
        {"-1e39", FloatCase::Unusable, 0.0f},
        {"1e999", FloatCase::Unusable, 0.0f},
        {"inf", FloatCase::Unusable, 0.0f},
        {"-Infinity", FloatCase::Unusable, 0.0f},
        {"NaN", FloatCase::Unusable, 0.0f},
        {"x", FloatCase::None, 0.0f},
        {"-", FloatCase::None, 0.0f},
        {"e5", FloatCase::None, 0.0f},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const bool number = c.kind == FloatCase::Number;

        XmlDocument document;
        ASSERT_TRUE(document.Parse(std::string("<a v=\"") + c.text + "\"/>", "floats.xml"));
        testing::internal::CaptureStderr();
        float attribute = 42.0f;
        EXPECT_EQ(XmlQueryFloat(document.Root("a"), "v", attribute), number) << "attribute";
        EXPECT_EQ(attribute, number ? c.value : 42.0f) << "attribute";
        const bool attributeWarned = !testing::internal::GetCapturedStderr().empty();
        EXPECT_EQ(attributeWarned, c.kind == FloatCase::Unusable) << "attribute";

        testsupport::ScopedPack pack({{u"floats.txt", std::string("value ") + c.text + "\r\n"}});
        ETextFileReader reader;
        ASSERT_TRUE(reader.Open(u"floats.txt", true));
        std::u16string keyword;
        ASSERT_TRUE(reader.ReadKeyword(keyword));
        testing::internal::CaptureStderr();
        float scripted = 42.0f;
        EXPECT_EQ(reader.ReadFloat(scripted), c.kind != FloatCase::Unusable) << "text script";
        EXPECT_EQ(scripted, c.kind == FloatCase::Unusable ? 42.0f : c.value) << "text script";
        const bool scriptWarned = !testing::internal::GetCapturedStderr().empty();
        EXPECT_EQ(scriptWarned, c.kind == FloatCase::Unusable) << "text script";

        std::vector<float> saved;
        EXPECT_EQ(save_numbers::SplitFloats(c.text, saved), number) << "save list";
        EXPECT_EQ(saved, std::vector<float>{c.value}) << "save list";
    }
}

// Reading stops where the number ends, so the next field starts right after it.
TEST_F(NumberReadingTest, TheNextFieldStartsWhereTheNumberEnds) {
    struct FollowCase {
        const char* text;
        std::vector<int> values;
    };
    for (const FollowCase& c : {
             FollowCase{"0x1F 2", {31, 2}}, FollowCase{"08", {0, 8}}, FollowCase{"-0 +0x0 007", {0, 0, 7}},
             FollowCase{"99999999999 -1", {INT_MAX, -1}}, FollowCase{"0x 1", {0}}, // the "x" left behind is no number
         }) {
        SCOPED_TRACE(c.text);
        int scanned[4] = {};
        const int count = save_numbers::ScanInts(c.text, scanned, 4);
        EXPECT_EQ(std::vector<int>(scanned, scanned + count), c.values);

        FieldReader fields(c.text);
        std::vector<int> read;
        for (int value = 0; fields.ReadInt(value);)
            read.push_back(value);
        EXPECT_EQ(read, c.values);
    }
}

// A colour written in hexadecimal reads the same in a level file's screen text and in a menu
// caption: a sign negates in 32 bits, "0x" is a prefix only before a digit, beyond 32 bits fails.
TEST_F(NumberReadingTest, EveryHexadecimalColourReadsTheSame) {
    using Colour = std::optional<std::uint32_t>;
    const struct {
        const char* text;
        Colour value;
    } cases[] = {
        {"FF102030", 0xFF102030u},
        {"0xff", 0xFFu},
        {"  0XaB", 0xABu},
        {"-1", 0xFFFFFFFFu},
        {"+10", 0x10u},
        {"-0x10", 0xFFFFFFF0u},
        {"0x", 0u},
        {"0xg", 0u},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"1FFFFFFFF", Colour()},
        {"", Colour()},
        {"zz", Colour()},
        {"-", Colour()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::uint32_t scanned = 7;
        EXPECT_EQ(levelxml::ScanHex(c.text, scanned) ? Colour(scanned) : Colour(), c.value) << "level file colour";
        const CaptionValue caption = ParseCaptionValue(std::string("0 0 ") + c.text);
        EXPECT_EQ(caption.fields >= 3 ? Colour(caption.colour) : Colour(), c.value) << "menu caption";
    }
}

} // namespace
