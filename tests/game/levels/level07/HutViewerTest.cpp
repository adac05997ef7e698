// The hut's diary viewer on the real game: opening on start value 3, turning by the buttons or a
// click anywhere, the fade hand-shake between the spread and its text, and closing.
#include "tests/game/levels/level07/HutTestEnv.h"

#include "engine/data/Strings.h"
#include "engine/data/TextTable.h"
#include "engine/scene/Button.h"
#include "tests/support/ButtonCentre.h"

namespace level07test {
namespace {

using namespace level07;

class HutViewerTest : public HutTest {
protected:
    void SetUp() override {
        HutTest::SetUp();
        ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeViewer));
        Pass();
    }
    HutDiaryViewer& Viewer() { return Level().GetViewer(); }
    EButton* Button(int handle) { return dynamic_cast<EButton*>(Level().GetAniObject(handle)); }
    // A click on neither button, the panel nor the dialogue's place.
    void ClickPage() { Level().OnLButtonDown(300, 300, 1); }
    // A press shows the button's pressed look once; the page turns when that has played.
    bool TurnsTo(int spread) {
        return PassUntil([&] { return Viewer().currentSpread == spread; }, 400);
    }
    // The button's own click, as its press under the pointer gives it.
    void ClickButton(int handle) {
        EButton* button = Button(handle);
        ASSERT_NE(button, nullptr);
        button->Press();
    }
    void WaitFade() { PassFor(200); }
    // Whether the level's frame shows the object: hiding it changes the frame.
    bool Drawn(int handle) {
        EAniObject* object = Level().GetAniObject(handle);
        if (!object)
            return false;
        const auto shown = DrawnFrame();
        object->SetVisible(false);
        const auto hidden = DrawnFrame();
        object->SetVisible(true);
        return shown != hidden;
    }
};

TEST_F(HutViewerTest, StartValue3OpensTheViewerWithTheRoomsInputOff) {
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeViewer);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_TRUE(Said(u"id_dlg_empty"));
    EXPECT_EQ(Viewer().currentSpread, 0);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    // Eight pages, each wrapped at the page's width with the letters one pixel apart (the wrap
    // does not count the blank before a line's last word), and nothing of the text lost.
    EXPECT_EQ(Viewer().font.GetLetterSpacing(), 1);
    const float blank = Viewer().font.MeasureText(u" ");
    for (std::size_t page = 0; page < Viewer().pageLines.size(); ++page) {
        const auto& lines = Viewer().pageLines[page];
        EXPECT_GT(lines.size(), 1u);
        std::u16string joined;
        for (const std::u16string& line : lines) {
            EXPECT_LE(Viewer().font.MeasureText(line), kPageWidth + blank) << Utf8FromWide(line);
            joined += (joined.empty() ? u"" : u" ") + line;
        }
        const std::u16string id = u"id_dlg_dnevnik_site" + std::u16string(1, static_cast<char16_t>(u'1' + page));
        EXPECT_EQ(joined, ETextTable::Instance().GetText(id));
    }
}

TEST_F(HutViewerTest, AClickAnywhereTurnsOnTheNextUpdateAndTheTextFollowsItsFade) {
    ClickPage();
    EXPECT_EQ(Viewer().currentSpread, 0);
    ASSERT_TRUE(TurnsTo(1));
    EXPECT_EQ(Viewer().shownSpread, 0); // the old text fades out first
    EXPECT_TRUE(Played(kCuePages));
    // A second turn inside the fade still moves the current spread.
    ClickPage();
    ASSERT_TRUE(TurnsTo(2));
    EXPECT_NE(Viewer().shownSpread, 2);
    WaitFade();
    EXPECT_EQ(Viewer().shownSpread, 2);
}

TEST_F(HutViewerTest, BackIsHiddenAndIdleOnTheFirstSpreadAndNextOnTheLast) {
    PassFor(600);
    EXPECT_FALSE(Drawn(Viewer().backButton));
    EXPECT_TRUE(Drawn(Viewer().nextButton));
    ClickButton(Viewer().backButton);
    EXPECT_FALSE(TurnsTo(-1));
    EXPECT_EQ(Viewer().currentSpread, 0);
    for (int spread = 1; spread <= 3; ++spread) {
        ClickButton(Viewer().nextButton);
        ASSERT_TRUE(TurnsTo(spread));
        WaitFade();
    }
    EXPECT_TRUE(Drawn(Viewer().backButton));
    EXPECT_FALSE(Drawn(Viewer().nextButton));
    ClickButton(Viewer().nextButton);
    EXPECT_FALSE(TurnsTo(4));
    EXPECT_EQ(Viewer().currentSpread, 3);
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeViewer);
    ClickButton(Viewer().backButton);
    EXPECT_TRUE(TurnsTo(2));
}

TEST_F(HutViewerTest, APressOnAButtonIsLeftToTheButton) {
    EButton* next = Button(Viewer().nextButton);
    ASSERT_NE(next, nullptr);
    const PointF p = next->GetPosition();
    Level().OnLButtonDown(static_cast<int>(p.x) + 5, static_cast<int>(p.y) + 5, 1);
    // The button under the pointer takes the press and turns once; the viewer does not turn too.
    EXPECT_TRUE(TurnsTo(1));
    WaitFade();
    EXPECT_EQ(Viewer().currentSpread, 1);
}

// The panel's diary button opens the game's diary over the viewer too; its close button closes
// it, and the viewer's pages turn again.
TEST_F(HutViewerTest, TheDiaryOpenedOverTheViewerClosesByItsButton) {
    // Like any press outside the viewer's buttons, this one turns the page too.
    const std::optional<testsupport::ScreenPoint> diary =
        testsupport::ButtonCentre(Level(), Level().InterfacePanelScene::GetPanelDiaryButton());
    ASSERT_TRUE(diary);
    ClickAt(diary->x, diary->y);
    ASSERT_TRUE(PassUntil([&] { return Level().DnevnikScene::IsDiaryOpen(); }, 1000));
    ASSERT_TRUE(TurnsTo(1));
    // The viewer's presses wait behind the diary.
    ClickPage();
    EXPECT_FALSE(TurnsTo(2));
    const std::optional<testsupport::ScreenPoint> close =
        testsupport::ButtonCentre(Level(), Level().GetDiaryCloseButton());
    ASSERT_TRUE(close);
    ClickAt(close->x, close->y);
    EXPECT_TRUE(PassUntil([&] { return !Level().DnevnikScene::IsDiaryOpen(); }, 1000));
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeViewer);
    ClickPage();
    EXPECT_TRUE(TurnsTo(2));
}

TEST_F(HutViewerTest, AClickOnTheLastSpreadClosesTheViewer) {
    for (int spread = 1; spread <= 3; ++spread) {
        ClickPage();
        ASSERT_TRUE(TurnsTo(spread));
        WaitFade();
    }
    ClickPage();
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRoom);
    EXPECT_EQ(Viewer().currentSpread, 0);
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsDialogRunning());
}

} // namespace
} // namespace level07test
