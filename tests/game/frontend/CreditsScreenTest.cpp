// The credits: layout of the lines, the scroll through the window and its restart.
#include "engine/data/XmlDocument.h"
#include "game/frontend/MMAuthorsScene.h"
#include "tests/game/frontend/FrontendTestEnv.h"

namespace {

// Named in both UsePack arguments it is replaced; named in the first alone it is left out.
constexpr const char16_t* kCreditsEntry = u"data\\scr_eng\\mainmenu_authors.xml";

class CreditsScreenTest : public fetest::FrontendTest {};

// A line's offset is the sum of the heights before it: 24, 24 + 34 = 58, 58 + 30 = 88, 88 + 24 =
// 112, 112 + 10 = 122. The separator advances by 10 although it names the big font, and a line
// with an unknown font adds nothing, so the last two offsets are equal.
TEST_F(CreditsScreenTest, LinesAdvanceByTheirKind) {
    ASSERT_TRUE(StartGame());
    CMMAuthorsScene credits;
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<authors><fonts big=\"demo_small.fnt\" small=\"demo_small.xml\"/><text>"
                               "<line font=\"big\" text=\"a\"/><line font=\"small\" text=\"b\"/>"
                               "<line space=\"1\"/><line font=\"big\" text=\"c\"/><line separator=\"1\" font=\"big\"/>"
                               "<line font=\"other\" text=\"d\"/><line font=\"small\" text=\"e\"/></text></authors>",
                               "credits"));
    // The lines come straight from the parsed text, so this test needs no Init.
    credits.LoadCredits(document.Root("authors"));
    credits.RestartCredits();
    std::vector<float> offsets;
    for (const PointF& offset : credits.GetOffsets())
        offsets.push_back(offset.y);
    // big 24, small 34, space 30, separator 10, no font 0.
    EXPECT_EQ(offsets, (std::vector<float>{0, 24, 58, 88, 112, 122, 122}));
    ASSERT_EQ(credits.GetLines().size(), 7u);
    EXPECT_TRUE(credits.GetLines()[0].big);
    EXPECT_EQ(credits.GetLines()[1].text, u"b");
    EXPECT_TRUE(credits.GetLines()[4].separator);
    EXPECT_EQ(credits.GetLines()[5].font, nullptr);
    EXPECT_EQ(credits.GetOrigin().y, 588.0f);
    EXPECT_TRUE(credits.IsRunning());
}

// The text rises 25 pixels a second from 588: 588 - 5 = 583 at 200 ms and 588 - 283 = 305 at 11320
// ms. A line is drawn between those two heights, both included, so one millisecond either side
// hides it.
TEST_F(CreditsScreenTest, ALineShowsFrom200MsAndLeavesAfter11320MsThenTheScrollStartsAgain) {
    // One separator line: where its picture is put shows whether (and where) it was drawn.
    UsePack({kCreditsEntry}, {{kCreditsEntry, "<authors><text><line separator=\"1\"/></text></authors>"}});
    ASSERT_TRUE(StartGame());
    CMMAuthorsScene credits;
    ASSERT_TRUE(credits.Init());
    EAniObject* separator = credits.GetAniObject(credits.GetSeparator());
    ASSERT_NE(separator, nullptr);
    const std::uint32_t start = 50000;
    auto drawnAt = [&](std::uint32_t elapsed) {
        // The position is set to -1 before each frame; it stays so unless drawing the line moves
        // the picture.
        separator->SetPosition(-1.0f, -1.0f);
        credits.Update(start + elapsed);
        RenderScene(credits);
        return separator->GetPosition();
    };
    const struct {
        std::uint32_t elapsed;
        float y; // -1: not drawn
    } cases[] = {{0, -1.0f}, {199, -1.0f}, {200, 583.0f}, {6000, 438.0f}, {11320, 305.0f}};
    for (const auto& c : cases) {
        const PointF at = drawnAt(c.elapsed);
        EXPECT_EQ(at.y, c.y) << c.elapsed;
        if (c.y >= 0.0f) {
            EXPECT_EQ(at.x, 747.0f);
        }
    }
    EXPECT_EQ(drawnAt(11321).y, -1.0f);
    // The last line has gone: the text starts again from the bottom at the next update.
    EXPECT_EQ(credits.GetOrigin().y, 588.0f);
    // The first update after the restart is the new zero of the scroll, so the line shows again
    // 200 ms later.
    EXPECT_EQ(drawnAt(20000).y, -1.0f);
    EXPECT_EQ(drawnAt(20200).y, 583.0f);

    // Showing the screen again restarts the scroll; the host does it with message 0.
    credits.HandleMessage(0, 0);
    EXPECT_EQ(drawnAt(30000).y, -1.0f);
    EXPECT_EQ(drawnAt(30200).y, 583.0f);
}

// Init reports failure, yet the button made by the screen must still send its event, so the player
// can leave.
TEST_F(CreditsScreenTest, WithoutTheCreditsFileTheScreenWarnsOnceAndKeepsItsButton) {
    UsePack({kCreditsEntry});
    ASSERT_TRUE(StartGame());
    CMMAuthorsScene credits;
    const std::vector<std::string> warnings = fetest::WarningsDuring([&] { EXPECT_FALSE(credits.Init()); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("mainmenu_authors.xml"), std::string::npos);
    EXPECT_TRUE(credits.GetLines().empty());
    EXPECT_FALSE(credits.IsRunning());
    fetest::EventRecorder events;
    events.Listen(*credits.Publisher(), {0});
    std::uint32_t now = 1000;
    fetest::ClickButton(credits, credits, 0, now);
    EXPECT_EQ(events.ids, (std::vector<int>{0}));
    RenderScene(credits);
}

} // namespace
