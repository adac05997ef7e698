/*
 * Tests the layer over TinyXML for text cut inside a character, numeric attributes that do not
 * convert cleanly, and nesting depth. Texts go through XmlDocument::Parse or straight through
 * ParseXmlText, and failures are judged by the return value and by the number of lines written to
 * stderr. For depth, the tree TinyXML really builds is the reference: TreeDepth measures it, and
 * XmlElementDepth must reach the same number from the text alone. Texts nested deeper than 256
 * levels have to be refused by both entry points.
 */
#include "engine/data/XmlDocument.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A final line break adds no empty line, so "a\nb\n" gives two lines and empty output gives none.
// The tests can therefore take the size as the number of warnings.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // On the last line without a break, end is npos; npos - start is still at least the length
        // left, so substr takes the rest of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Damaged files that end inside a multi-byte character, wherever the parser happens to be. Run
// under valgrind (the XmlCutCharacters test) these showed reads past the end of the buffer.
struct CutCase {
    const char* where;
    std::string text;
};

// In UTF-8, F0 opens a four-byte character, E2 and EF a three-byte one and D0 a two-byte one. Each
// text ends before the character it opened is complete.
const CutCase kCutCases[] = {
    {"element text", "<a>x\xF0"},
    {"element text, three of four bytes", "<a>x\xF0\x9F\x98"},
    {"attribute value", "<a b=\"\xF0"},
    {"element name", "<a\xF0"},
    {"just after <", "<\xE2\x82"},
    {"character reference", "<a>&#x\xF0"},
    {"comment", "<a><!--\xF0"},
    {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<object name=\"\xD0"},
    {"byte order mark cut", "\xEF\xBB"},
};

TEST(XmlText, ACharacterCutByTheEndIsMalformedWithOneWarning) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.where);
        // Both encodings must fail: none of these texts closes an element, so they are malformed
        // even when each byte counts as one character.
        for (const TiXmlEncoding encoding : {TIXML_ENCODING_UTF8, TIXML_DEFAULT_ENCODING}) {
            XmlDocument document;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(document.Parse(c.text, "data\\cut.xml", encoding));
            const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
            // An assertion and not an expectation, since lines[0] is read next and must exist.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("data\\cut.xml: malformed XML"), std::string::npos) << lines[0];

            // The raw form the save readers use goes through the same padding.
            TiXmlDocument raw;
            // The raw call may report success for a text that holds no element, so the check only
            // rules out success together with a root.
            EXPECT_FALSE(ParseXmlText(raw, c.text, "save.xml", encoding) && raw.RootElement() != nullptr);
        }
    }
}

TEST(XmlText, WholeCharactersAtTheVeryEndStillParse) {
    XmlDocument document;
    // D0 96 is U+0416 and F0 9F 98 80 is U+1F600. Both are complete and sit directly before a
    // delimiter, so a check for cut characters that is too eager would show here.
    ASSERT_TRUE(document.Parse("<a t=\"\xD0\x96\">\xF0\x9F\x98\x80</a>", "whole.xml"));
    EXPECT_EQ(XmlAttributeUtf8(document.Root("a"), "t"), u"\u0416");
    EXPECT_EQ(XmlTextUtf8(document.Root("a")), u"\U0001F600");
    // The text is the bytes given, not up to a terminator somewhere after them.
    const std::string longer = "<a>1</a><b>2</b>";
    // The first eight characters are exactly "<a>1</a>". The buffer goes on with "<b>" and no
    // terminator, so a parser that ignored the length would find b.
    ASSERT_TRUE(document.Parse(std::string_view(longer).substr(0, 8), "prefix.xml"));
    EXPECT_EQ(document.Root("b"), nullptr);
}

TEST(XmlText, NumbersThatAreNoUsableValueFallBack) {
    struct Case {
        const char* value;
        bool intRead;
        int intValue;
        bool floatRead;
        float floatValue;
        bool warns; // a float that is there but unusable (what C would make an infinity)
    };
    // The two readers stop at different places: for "1e30" the int is 1, for "0x10" the int is 16
    // but the float 0, and "010" is octal 8 for the int but 10 for the float. Ints out of range
    // clamp to the nearest limit. A float too large to hold, such as 1e300, is refused with a
    // warning, while 1e-300 quietly becomes 0.
    const Case cases[] = {
        {"12px", true, 12, true, 12.0f, false},
        {"-7", true, -7, true, -7.0f, false},
        {"  +3", true, 3, true, 3.0f, false},
        {"99999999999999999999999", true, 2147483647, true, 1e23f, false},
        {"-99999999999999999999999", true, -2147483647 - 1, true, -1e23f, false},
        {"1e30", true, 1, true, 1e30f, false},
        {"3.4028234e38", true, 3, true, 3.4028234e38f, false},
        {"1e300", true, 1, false, 0.0f, true},
        {"-1e300", true, -1, false, 0.0f, true},
        {"1e-300", true, 1, true, 0.0f, false},
        {"0x10", true, 16, true, 0.0f, false},
        {"010", true, 8, true, 10.0f, false},
        {"nan", false, 0, false, 0.0f, true},
        {"-inf", false, 0, false, 0.0f, true},
        {"1e999", true, 1, false, 0.0f, true},
        {"word", false, 0, false, 0.0f, false},
        {"", false, 0, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        XmlDocument document;
        ASSERT_TRUE(document.Parse(std::string("<a v=\"") + c.value + "\"/>", "numbers.xml"));
        const TiXmlElement* a = document.Root("a");
        // 42 marks the variable, so that a failed read which still writes to its output is
        // noticed.
        int i = 42;
        EXPECT_EQ(XmlQueryInt(a, "v", i), c.intRead);
        EXPECT_EQ(i, c.intRead ? c.intValue : 42);
        // The int query has already run, so the lines counted below come from the two float reads
        // only.
        testing::internal::CaptureStderr();
        float f = 42.0f;
        EXPECT_EQ(XmlQueryFloat(a, "v", f), c.floatRead);
        EXPECT_FLOAT_EQ(f, c.floatRead ? c.floatValue : 42.0f);
        // This form returns the given default, 5, where XmlQueryFloat reports failure. It reads
        // the attribute again and warns again, hence two lines for each unusable float.
        EXPECT_FLOAT_EQ(XmlAttributeFloat(a, "v", 5.0f), c.floatRead ? c.floatValue : 5.0f);
        const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(lines.size(), c.warns ? 2u : 0u);
        if (c.warns) {
            EXPECT_NE(lines[0].find("numbers.xml: v=\""), std::string::npos) << lines[0];
        }
    }
    int untouched = 42;
    // A null element counts as one without the attribute: the query fails and leaves the output
    // alone.
    EXPECT_FALSE(XmlQueryInt(nullptr, "v", untouched));
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<a/>", "absent.xml"));
    EXPECT_FALSE(XmlQueryInt(document.Root("a"), "v", untouched));
    EXPECT_EQ(untouched, 42);
}

} // namespace

namespace {

// The deepest element of the tree TinyXML built (what it recursed through), walked without
// recursion.
int TreeDepth(const TiXmlNode* root) {
    int deepest = 0;
    // The document node is depth 0, so its root element is depth 1 and a text without elements
    // gives 0.
    std::vector<std::pair<const TiXmlNode*, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // Only element children are followed, so text, comments and declarations add no level.
        for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// The depth is counted before TinyXML parses, so the count must read the text as TinyXML does:
// where it would see an element open, so must the count, or a deep file slips through.
TEST(XmlDepth, CountsTheElementsTinyXmlOpensWhereverItsReadingIsOdd) {
    struct Case {
        const char* what;
        std::string piece; // repeated 40 times
        // For a piece that leaves one element open this is 40; a piece whose element gets closed
        // stays at 1 however often it is repeated.
        int expected;      // what TinyXML builds
        TiXmlEncoding encoding;
    };
    // Most pieces hide "</a>" where TinyXML takes it for content, so nothing closes. With the lead
    // byte E2 in UTF-8, the next two bytes belong to the character: in the attribute it takes the
    // quote and '>', and the value runs on to the later quote. In text it takes "</", so both <a>
    // tags of the piece open and 40 pieces give 80 levels.
    const Case cases[] = {
        {"plain", "<a>", 40, TIXML_ENCODING_UTF8},
        {"empty elements are one level", "<a/><b x='1'/>", 1, TIXML_ENCODING_UTF8},
        {"a closing tag in a quoted value", "<a x=\"></a>\" y='</a>'>", 40, TIXML_ENCODING_UTF8},
        {"a closing tag in a comment", "<a><!-- </a> -->", 40, TIXML_ENCODING_UTF8},
        {"a closing tag in CDATA", "<a><![CDATA[</a>]]>", 40, TIXML_ENCODING_UTF8},
        {"a hex reference runs to its ';'", "<a>&#x</a>x41;", 40, TIXML_ENCODING_UTF8},
        {"a decimal reference runs to its ';'", "<a>&#</a>#65;", 40, TIXML_ENCODING_UTF8},
        {"a lead byte swallows the closing quote", "<a x=\"\xE2\"></a>\">", 40, TIXML_ENCODING_UTF8},
        {"the same byte is one character outside UTF-8", "<a x=\"\xE2\"></a>\">", 1, TIXML_DEFAULT_ENCODING},
        {"a lead byte in text swallows '<'", "<a>\xE2</a><a>", 80, TIXML_ENCODING_UTF8},
        {"a declaration's version value is quoted", "<a><?xml version=\"></a>\"?>", 40, TIXML_ENCODING_UTF8},
        {"other declaration attributes are not", "<a><?xml foo=\"></a>\"?>", 1, TIXML_ENCODING_UTF8},
        {"an unknown tag ends at the first '>'", "<a><!x </a> >", 40, TIXML_ENCODING_UTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Repeated(c.piece, 40);
        TiXmlDocument document;
        // The output is dropped and the parse result ignored, because many of these texts never
        // close their elements; only the tree that was built matters.
        testing::internal::CaptureStderr();
        ParseXmlText(document, text, "depth.xml", c.encoding);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(TreeDepth(&document), c.expected);
        EXPECT_EQ(XmlElementDepth(text, c.encoding == TIXML_ENCODING_UTF8), c.expected);
    }
    // Told nothing, TinyXML reads UTF-8 after a byte-order mark or a declaration naming it (or
    // naming none), bytes otherwise.
    const std::string swallowing = Repeated("<a x=\"\xE2\"></a>\">", 40);
    const struct {
        std::string start;
        int expected;
    } starts[] = {{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 40},
                  {"<?xml version=\"1.0\"?>", 40},
                  {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 1},
                  {"\xEF\xBB\xBF", 40}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.start);
        const std::string text = start.start + swallowing;
        TiXmlDocument document;
        ParseXmlText(document, text, "depth.xml", TIXML_DEFAULT_ENCODING);
        EXPECT_EQ(TreeDepth(&document), start.expected);
        // False says that UTF-8 was not asked for, so the count has to recognise it from the start
        // of the text, as TinyXML does.
        EXPECT_EQ(XmlElementDepth(text, false), start.expected);
    }
}

TEST(XmlDepth, TextsNestedDeeperThanTheLimitAreRefusedWithOneLine) {
    for (const TiXmlEncoding encoding : {TIXML_ENCODING_UTF8, TIXML_DEFAULT_ENCODING}) {
        XmlDocument document;
        // Exactly 256 levels is the last depth accepted; 257 below is the first one refused.
        const std::string atLimit = Repeated("<a>", 256) + "x" + Repeated("</a>", 256);
        EXPECT_TRUE(document.Parse(atLimit, "limit.xml", encoding));

        for (const int depth : {257, 100000}) {
            SCOPED_TRACE(depth);
            const std::string deep = Repeated("<a>", depth) + Repeated("</a>", depth);
            testing::internal::CaptureStderr();
            EXPECT_FALSE(document.Parse(deep, "data\\deep.xml", encoding));
            const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("data\\deep.xml: elements nested deeper than 256 levels, refused"),
                      std::string::npos)
                << lines[0];
            // The same document held the 256-level tree a moment ago; a refused text must not
            // leave that old tree behind.
            EXPECT_EQ(document.Document().FirstChild(), nullptr);

            TiXmlDocument raw;
            std::string failure;
            // With a failure string passed, the caller gets the bare reason in it, without the
            // file name.
            EXPECT_FALSE(ParseXmlText(raw, deep, "save.xml", encoding, &failure));
            EXPECT_EQ(failure, "elements nested deeper than 256 levels, refused");
        }
    }
}
