// The level title card: what it reads from "init_data" and how it lays its lines out.
#include "game/scene/LevelTitle.h"
#include "tests/game/scene/LevelModelTestEnv.h"

namespace leveltest {
namespace {

using LevelTitleReadTest = LevelReadTest;
using LevelTitleLayoutTest = LevelObjectsTest;

TEST_F(LevelTitleReadTest, ReadsOnlyACardWithAFont) {
    struct Case {
        const char* initData;
        bool read;
        std::size_t lines;
        std::size_t warnings;
    };
    // A missing card is normal and gives no warning, while a card without a font is refused with
    // one. A card with a font and no titles still counts as read. In the last case the title
    // without a text attribute is skipped but the one with an empty text is kept, so three titles
    // give two lines.
    const std::vector<Case> cases = {
        {"<init_data/>", false, 0, 0},
        {"<init_data><level_title><title text=\"a\"/></level_title></init_data>", false, 0, 1},
        {"<init_data><level_title font_filename=\"f.xml\"/></init_data>", true, 0, 0},
        {"<init_data><level_title font_filename=\"f.xml\"><title text=\"a\"/><title x=\"1\" y=\"2\"/>"
         "<title text=\"\"/></level_title></init_data>",
         true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initData);
        CLevelTitle title;
        bool read = false;
        EXPECT_EQ(Warnings([&] { read = title.Read(Parse(c.initData)); }).size(), c.warnings);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(title.GetLines().size(), c.lines);
        // Read leaves the card at -1 (running by the test) until the loader resets it.
        EXPECT_EQ(title.IsRunning(), c.read);
        title.Reset();
        EXPECT_FALSE(title.IsRunning());
    }
    CLevelTitle title;
    EXPECT_FALSE(title.Read(nullptr));
    EXPECT_EQ(title.GetState(), CLevelTitle::kStateIdle);
}

TEST_F(LevelTitleReadTest, LinesAreTextsNotTextIdsAndArePlacedOnlyWithBothCoordinates) {
    CLevelTitle title;
    // The first text looks like an id and has to come back unchanged. The second has only an x,
    // which is stored although the line is still marked for automatic placing.
    ASSERT_TRUE(title.Read(Parse(R"(<init_data><level_title font_filename="f.xml">
        <title text="id_not_looked_up"/><title text="x only" x="5"/><title text="both" x="5" y="6"/>
      </level_title></init_data>)")));
    const std::vector<LevelTitleLine>& lines = title.GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, u"id_not_looked_up");
    EXPECT_TRUE(lines[0].autoPosition);
    EXPECT_TRUE(lines[1].autoPosition);
    EXPECT_FLOAT_EQ(lines[1].position.x, 5.0f);
    EXPECT_FALSE(lines[2].autoPosition);
    EXPECT_FLOAT_EQ(lines[2].position.y, 6.0f);
}

TEST_F(LevelTitleLayoutTest, AutoPlacedLinesAreCentredOneEvery35PixelsFrom334) {
    CLevelTitle title;
    ASSERT_TRUE(title.Read(Parse(R"(<init_data><level_title font_filename="demo01_title.xml">
        <title text="Chapter one"/><title text="x only" x="5"/><title text="Wide line here"/>
        <title text="placed" x="40" y="50"/></level_title></init_data>)")));
    // The card is reset before the font is loaded, and the last check shows that loading the font
    // lays the lines out without starting the card.
    title.Reset();
    ASSERT_TRUE(title.LoadFont(title.GetFontFileName()));
    EFont& font = title.GetFont();
    EXPECT_EQ(font.GetColor(), 0x00FFFFFFu); // white, transparent
    const std::vector<LevelTitleLine>& lines = title.GetLines();
    ASSERT_EQ(lines.size(), 4u);
    // Three lines are placed automatically: 334, then 334 + 35 = 369, then 369 + 35 = 404. The
    // fourth has both coordinates and keeps its own 50.
    const std::vector<float> ys{334.0f, 369.0f, 404.0f, 50.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(lines[i].position.y, ys[i]);
        const float width = font.GetTextWidth(lines[i].text);
        EXPECT_GT(width, 0.0f);
        // Each line is centred on x 512 by its own measured width: one 200 wide would start at
        // 412. The second line's x of 5 is overwritten here, since x alone does not place a line.
        EXPECT_FLOAT_EQ(lines[i].position.x, 512.0f - width / 2.0f);
    }
    EXPECT_FLOAT_EQ(lines[3].position.x, 40.0f);
    EXPECT_FLOAT_EQ(lines[3].position.y, 50.0f);
    EXPECT_FALSE(title.IsRunning());
}

TEST_F(LevelTitleLayoutTest, NoFontNoLayout) {
    CLevelTitle title;
    ASSERT_TRUE(title.Read(
        Parse(R"(<init_data><level_title font_filename="nothing.xml"><title text="a"/></level_title></init_data>)")));
    EXPECT_FALSE(title.LoadFont(u""));
    // A font that cannot be loaded gives one warning and a false return, and the lines are not
    // laid out: the first keeps y 0 instead of moving to 334.
    EXPECT_EQ(Warnings([&] { EXPECT_FALSE(title.LoadFont(u"nothing.xml")); }).size(), 1u);
    EXPECT_FLOAT_EQ(title.GetLines()[0].position.y, 0.0f);
}

} // namespace
} // namespace leveltest
