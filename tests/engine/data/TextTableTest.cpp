/*
 * Feeds the text table small packs of XML files and compares texts, params, return codes and
 * warnings with the expected ones. The table is one shared instance whose current language is
 * fixed by an early load and holds until Clear, so the order of Load and Clear calls in a test is
 * part of what it checks. Load answers 0, 1 or -1, and the lookups that follow show which files
 * were merged. The last test covers a separate helper that puts a value into a text's placeholder.
 */
#include "engine/data/TextTable.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Packs.h"

namespace {

using testsupport::ScopedPack;

// A null language leaves the attribute out altogether, which is how a file without a language is
// made.
std::string TextsFile(const char* language, const std::string& body) {
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts";
    if (language) {
        head += std::string(" language=\"") + language + "\"";
    }
    return head + ">\n" + body + "</texts>\n";
}

// The table starts empty: the test main resets engine-wide state around every test.
class TextTableTest : public testing::Test {
protected:
    ETextTable& table = ETextTable::Instance();
};

TEST_F(TextTableTest, MergeAndLookupRules) {
    ScopedPack pack({
        {u"data\\scr_eng\\common_texts.xml",
         TextsFile("rus", "<text id=\"id_title\" param=\"font.xml\"><value>Первый</value></text>\n"
                          "<text id=\"id_twice\"><value>old</value></text>\n"
                          "<text id=\"id_twice\"><value>new</value></text>\n"
                          "<text id=\"id_marks\"><value>a\u2026b \u2013 c\u2026\nline 2 \"q\"</value></text>\n"
                          "<text id=\"id_empty\"><value></value></text>\n"
                          "<text id=\"id_novalue\"/>\n"
                          "<text><value>no id</value></text>\n")},
        {u"data\\scr_eng\\level_texts.xml",
         TextsFile("rus", "<text id=\"id_title\" param=\"other.xml\"><value>Second</value></text>\n"
                          "<text id=\"id_level\"><value>  spaced  </value></text>\n")},
        {u"data\\scr_eng\\english.xml", TextsFile("eng", "<text id=\"id_only_eng\"><value>x</value></text>\n")},
    });

    // The order matters: both files define id_title, and this one has to be loaded first for its
    // text and param to win.
    EXPECT_EQ(table.Load(u"rus", u"common_texts.xml"), 0);
    EXPECT_EQ(table.Load(u"rus", u"level_texts.xml"), 0);
    // The file declares eng while rus is current, so the result is 1 and id_only_eng stays unknown
    // to the lookups below.
    EXPECT_EQ(table.Load(u"rus", u"english.xml"), 1);

    struct Case {
        std::u16string id, text;
        // Null means the id has no entry at all; an empty string means there is an entry without a
        // param attribute.
        const char16_t* param;
    };
    // In id_marks the ellipsis character becomes three dots and the en dash a hyphen, while the
    // line break, the quotes and outer spaces (id_level) are kept.
    const Case cases[] = {
        {u"id_title", u"Первый", u"font.xml"}, // the file loaded first wins, param included
        {u"id_twice", u"new", u""},            // within one file the later element wins
        {u"id_marks", u"a...b - c...\nline 2 \"q\"", u""},
        {u"id_empty", u"", u""},
        {u"id_novalue", u"", u""},
        {u"id_level", u"  spaced  ", u""},
        {u"id_missing", u"id_missing", nullptr},   // a missing id shows itself
        {u"id_only_eng", u"id_only_eng", nullptr}, // other languages are not looked at
        {u"", u"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetText(c.id), c.text) << std::string(c.id.begin(), c.id.end());
        const char16_t* param = table.GetParam(c.id);
        if (c.param == nullptr) {
            EXPECT_EQ(param, nullptr);
        } else {
            // Stops the test here on null, because building a std::u16string from a null pointer
            // is undefined.
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(std::u16string(param), c.param);
        }
    }
    EXPECT_EQ(table.GetTextByWString(u"id_level"), u"  spaced  ");

    // Loading a file again changes nothing for its ids.
    table.Load(u"rus", u"level_texts.xml");
    EXPECT_EQ(table.GetText(u"id_title"), u"Первый");

    table.Clear();
    // With no current language a lookup gives an empty text; the id itself comes back only while a
    // language is set.
    EXPECT_EQ(table.GetText(u"id_title"), u"");
    EXPECT_EQ(table.GetParam(u"id_title"), nullptr);
}

TEST_F(TextTableTest, CurrentLanguageIsTheFirstLoadArgument) {
    ScopedPack pack({{u"data\\scr_eng\\a.xml", TextsFile("rus", "<text id=\"id_a\"><value>A</value></text>")}});
    // The argument differs from the file's language: the current table stays empty.
    EXPECT_EQ(table.Load(u"eng", u"a.xml"), 1);
    EXPECT_EQ(table.GetText(u"id_a"), u"id_a");
    // This call names the file's own language, but eng from the first call is still current, so
    // id_a stays unknown until Clear.
    table.Load(u"rus", u"a.xml");
    EXPECT_EQ(table.GetText(u"id_a"), u"id_a");

    table.Clear();
    table.Load(u"rus", u"a.xml");
    EXPECT_EQ(table.GetText(u"id_a"), u"A");
}

TEST_F(TextTableTest, BadFiles) {
    ScopedPack pack({
        {u"data\\scr_eng\\good.xml", TextsFile("rus", "<text id=\"id_a\"><value>A</value></text>")},
        {u"data\\scr_eng\\nolang.xml", TextsFile(nullptr, "<text id=\"id_b\"><value>B</value></text>")},
        {u"data\\scr_eng\\broken.xml", "<texts language=\"rus\"><text id=\"id_c\"><value>C</value></text>"},
        {u"data\\scr_eng\\other_root.xml", "<strings language=\"rus\"/>"},
    });
    struct Case {
        const char16_t* file;
        int result;
        const char* warning; // part of the one warning line, or null for silence
    };
    // A missing file gives 0, the same as success, and only the warning tells them apart; the
    // files that exist but are rejected give -1.
    const Case cases[] = {
        {u"missing.xml", 0, "data\\scr_eng\\missing.xml"},
        {u"nolang.xml", -1, "data\\scr_eng\\nolang.xml"},
        {u"broken.xml", -1, "data\\scr_eng\\broken.xml"},
        {u"other_root.xml", -1, "data\\scr_eng\\other_root.xml"},
    };
    // The order counts: broken.xml is the load that makes rus current, and the load of good.xml
    // below depends on it.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(table.Load(u"rus", c.file), c.result);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Missing and rejected files leave no current language; a malformed one sets it.
    EXPECT_EQ(table.GetText(u"id_c"), u"id_c");
    // The eng argument has no effect any more: rus is current and good.xml is rus, hence 0 and not
    // 1.
    EXPECT_EQ(table.Load(u"eng", u"good.xml"), 0);
    EXPECT_EQ(table.GetText(u"id_a"), u"A");
    EXPECT_EQ(table.GetText(u"id_b"), u"id_b");

    table.Clear();
    testing::internal::CaptureStderr();
    table.Load(u"rus", u"missing.xml");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(table.GetText(u"id_a"), u"");
}

TEST(TextPlaceholder, TheValueFillsTheFirstPlaceholderAndEveryOtherPercentStays) {
    const std::u16string value = u"Vorrel";
    struct Case {
        std::u16string text;
        std::u16string shown;
    };
    // Only the exact pair %s is replaced, and only once. In "100% sure" a space separates the
    // percent sign from the s, so it stays, and %d, %n and %x pass through as plain text.
    const Case cases[] = {
        {u"Enjoyed %s?", u"Enjoyed Vorrel?"},
        {u"No placeholder here.", u"No placeholder here."},
        {u"%s and %s", u"Vorrel and %s"},
        {u"100% sure, %d %n %x %s", u"100% sure, %d %n %x Vorrel"},
        {u"%", u"%"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillTextPlaceholder(c.text, value), c.shown);
}

} // namespace
