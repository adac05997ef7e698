/*
 * Loads the loading screen's data from small packs built in memory and checks the fonts, positions
 * and titles it ends up with. The fixture supplies a font lookup that records each name asked for,
 * so a test can tell which fonts were requested and where each pointer went. Level titles are
 * resolved through the global text table, which a test has to fill first.
 */
#include "engine/core/LoadingScreenData.h"

#include "engine/data/TextTable.h"
#include "tests/support/Packs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ScopedPack;

const char16_t* kEntry = u"data\\scr_eng\\loading_data.xml";

// The text table starts empty: the test main resets engine-wide state around every test.
class LoadingScreenDataTest : public ::testing::Test {
protected:
    // Stands in for the font registry: every name gets its own fake font.
    LoadingScreenData::FontLookup Fonts() {
        return [this](std::u16string_view name) {
            requested.emplace_back(name);
            // The name is added before the slot is chosen, so the first font gets slot 1 and slot
            // 0 stays unused. The pointers serve only for comparison; there is no font behind
            // them.
            return reinterpret_cast<EFont*>(&fontSlots[requested.size()]);
        };
    }

    std::vector<std::u16string> requested;
    int fontSlots[8] = {};
};

TEST_F(LoadingScreenDataTest, ReadsFontsLoadTitleAndResolvedLevelTitles) {
    ScopedPack pack({
        {u"data\\scr_eng\\common_texts.xml", "<texts language=\"rus\"><text id=\"ch1\"><value>Глава 1</value></text>"
                                             "<text id=\"t3\"><value>Town</value></text></texts>"},
        {kEntry, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<title_data chapter_font=\"fonts/chapter.xml\" load_font_big=\"fonts/big.xml\">"
                 "<load_title x=\"312\" y=\"40\" text=\"id_loading\" text2=\"id_wait\" />"
                 "<level_title id=\"3\"><chapter x=\"1\" y=\"2\" text=\"old\" /></level_title>"
                 "<level_title id=\"3\"><chapter x=\"10\" y=\"20\" text=\"ch1\" />"
                 "<title x=\"30\" y=\"40\" text=\"t3\" /></level_title>"
                 "<level_title id=\"7x\"><title x=\"5\" text=\"unknown_id\" /></level_title>"
                 "<level_title><chapter y=\"9\" /></level_title>"
                 "</title_data>"},
    });
    // Must come before the data is loaded: titles are looked up during the load, and an id without
    // a text stays as it is.
    ASSERT_EQ(ETextTable::Instance().Load(u"rus", u"common_texts.xml"), 0);

    LoadingScreenData data;
    ASSERT_TRUE(data.Load(u"loading_data.xml", Fonts()));
    EXPECT_EQ(requested, (std::vector<std::u16string>{u"fonts/chapter.xml", u"fonts/big.xml"}));
    EXPECT_EQ(data.chapterFont, reinterpret_cast<EFont*>(&fontSlots[1]));
    EXPECT_EQ(data.loadFontBig, reinterpret_cast<EFont*>(&fontSlots[2]));
    EXPECT_EQ(data.levelFont, nullptr);
    EXPECT_EQ(data.loadFont, nullptr);
    EXPECT_EQ(data.loadTitleX, 312.0f);
    EXPECT_EQ(data.loadTitleY, 40.0f);
    // The load titles keep their ids; only the level titles are replaced by texts.
    EXPECT_EQ(data.loadTitleText, u"id_loading");
    EXPECT_EQ(data.loadTitleText2, u"id_wait");

    // Four level_title elements give three entries, because id 3 occurs twice. The later one wins:
    // its chapter is at 10, 20 and not at 1, 2.
    ASSERT_EQ(data.levelTitles.size(), 3u);
    const LevelTitleEntry* three = data.FindLevelTitle(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->chapterX, 10.0f);
    EXPECT_EQ(three->chapterY, 20.0f);
    EXPECT_EQ(three->chapterText, u"\u0413\u043B\u0430\u0432\u0430 1");
    EXPECT_EQ(three->titleX, 30.0f);
    EXPECT_EQ(three->titleText, u"Town");

    // Ids read as the C conversion does: "7x" is 7, an absent id is -1.
    const LevelTitleEntry* seven = data.FindLevelTitle(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->titleX, 5.0f);
    // An attribute that is absent leaves the position at 0.
    EXPECT_EQ(seven->titleY, 0.0f);
    EXPECT_EQ(seven->titleText, u"unknown_id");
    EXPECT_TRUE(seven->chapterText.empty());
    ASSERT_NE(data.FindLevelTitle(-1), nullptr);
    EXPECT_EQ(data.FindLevelTitle(-1)->chapterY, 9.0f);
    EXPECT_EQ(data.FindLevelTitle(4), nullptr);
}

TEST_F(LoadingScreenDataTest, MissingFileFailsAndAFileWithoutTitleDataSetsNothing) {
    struct Case {
        const char* what;
        const char* content; // null: not in the pack
        bool expected;
    };
    const Case cases[] = {
        {"missing from the pack", nullptr, false},
        {"no title_data", "<other><level_title id=\"1\" /></other>", true},
        {"malformed", "<title_data><level_title id=\"1\">", true},
    };
    for (const Case& c : cases) {
        // The pack always holds some other file, so the first case fails for the missing entry and
        // not for an empty pack.
        std::vector<std::pair<std::u16string, std::string>> entries = {{u"data\\scr_eng\\other.xml", "<x />"}};
        if (c.content)
            entries.emplace_back(kEntry, c.content);
        ScopedPack pack(entries);
        LoadingScreenData data;
        testing::internal::CaptureStderr();
        // Only a missing file makes the load fail. Malformed content still returns true but leaves
        // no titles.
        EXPECT_EQ(data.Load(u"loading_data.xml", Fonts()), c.expected) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        if (!c.expected) {
            EXPECT_NE(err.find("loading_data.xml"), std::string::npos) << c.what;
        }
        EXPECT_TRUE(data.levelTitles.empty()) << c.what;
        // The list belongs to the fixture and is not cleared between cases, so this also covers
        // the cases before.
        EXPECT_TRUE(requested.empty()) << c.what;
    }
}

} // namespace
