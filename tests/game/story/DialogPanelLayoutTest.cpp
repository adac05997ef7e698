// The dialogue panel's layout: the presets, where each line of a page goes in each mode, the
// panel's own buttons, its alpha and the mode it saves.
#include "engine/scene/Button.h"
#include "tests/game/story/StoryTestEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

namespace storytest {
namespace {

class DialogPanelLayoutTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenDemoPack();
        m_panel = std::make_unique<TestPanel>();
        ASSERT_TRUE(LoadDemoPanel(*m_panel));
    }
    void TearDown() override {
        m_panel.reset();
        StoryTest::TearDown();
    }
    TestPanel& Panel() { return *m_panel; }
    // Starts the dialogue and turns pages until the speaker and page are those given.
    void ShowPage(const char16_t* dialog, int presses) {
        ASSERT_TRUE(Panel().StartDialog(dialog, false));
        Panel().UpdateDialog(0);
        for (int i = 0; i < presses; ++i) {
            Panel().OnMouseDown(0, 0, 0);
            Panel().UpdateDialog(static_cast<std::uint32_t>(20 * (i + 1)));
        }
    }

    std::unique_ptr<TestPanel> m_panel;
};

struct Placed {
    int x, y;
    bool fontA, justified;
};

void ExpectPlaced(const std::vector<EQelDialogScene::PageLine>& page, const std::vector<Placed>& expected) {
    ASSERT_EQ(page.size(), expected.size());
    for (std::size_t i = 0; i < page.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(page[i].position.x, static_cast<float>(expected[i].x));
        EXPECT_FLOAT_EQ(page[i].position.y, static_cast<float>(expected[i].y));
        EXPECT_EQ(page[i].fontA, expected[i].fontA);
        EXPECT_EQ(page[i].justified, expected[i].justified);
    }
}

// Every character of the demo fonts is 12 pixels wide.
int Width(const std::u16string& text) {
    return static_cast<int>(text.size()) * 12;
}

TEST_F(DialogPanelLayoutTest, ModeZeroPlacesLinesFromTheSpeakersAnchor) {
    Panel().SetDialogMode(0, true);
    // The heroine's back shows its animation 0: lines 38 right of the anchor, the page of three
    // centred in 60 pixels and 22 lower.
    ShowPage(u"demo_pages", 0);
    ExpectPlaced(Panel().LayoutPage(), {{206, 495, false, true}, {206, 516, false, true}, {206, 537, false, true}});
    EXPECT_EQ(Panel().GetAniObject(Panel().GetBack())->GetCurrentAnimation(), 0);
    // The page of one line, the phrase's last: not justified.
    ShowPage(u"demo_pages", 2);
    ExpectPlaced(Panel().LayoutPage(), {{206, 515, false, false}});
    // The guide's back shows animation 3: the text moves 30 left.
    ShowPage(u"demo_pages", 3);
    Frame([&](const SpriteHolder& holder) { Panel().Render(holder); });
    EXPECT_EQ(Panel().GetAniObject(Panel().GetBack())->GetCurrentAnimation(), 3);
    EXPECT_FLOAT_EQ(Panel().GetAniObject(Panel().GetBack())->GetPosition().x, 250.0f);
    ExpectPlaced(Panel().LayoutPage(), {{258, 201, false, true}, {258, 222, false, true}, {258, 243, false, false}});
    // The stranger has neither position nor panel index: the guide's place, animation 0.
    ShowPage(u"demo_pages", 4);
    ExpectPlaced(Panel().LayoutPage(), {{288, 211, false, true}, {288, 232, false, false}});
}

TEST_F(DialogPanelLayoutTest, ModeOneCentresALastLineAloneAndShiftsOthers) {
    Panel().SetDialogMode(1, true);
    // One line, the phrase's last: centred on 512 - 51, 30 up.
    ShowPage(u"demo_minigame", 0);
    const std::u16string line = Panel().LayoutPage().at(0).text;
    ExpectPlaced(Panel().LayoutPage(), {{461 - Width(line) / 2, 680, true, false}});
    // Several lines: 120 left of the line positions, 30 up.
    ShowPage(u"demo_pages", 0);
    ExpectPlaced(Panel().LayoutPage(), {{212, 660, true, true}, {212, 680, true, true}, {212, 700, true, true}});
    // Centring every line, with another offset.
    Panel().SetCenterAllLines(true);
    Panel().SetTextOffset(-11.0f, 4.0f);
    const std::vector<EQelDialogScene::PageLine> page = Panel().LayoutPage();
    ASSERT_EQ(page.size(), 3u);
    EXPECT_FLOAT_EQ(page[1].position.x, static_cast<float>(501 - Width(page[1].text) / 2));
    EXPECT_FLOAT_EQ(page[1].position.y, 714.0f);
    // The guide is past the mode's one position: the back stands at its default anchor, not
    // where mode 0 had put it.
    ShowPage(u"demo_pages", 3);
    Frame([&](const SpriteHolder& holder) { Panel().Render(holder); });
    EXPECT_FLOAT_EQ(Panel().GetAniObject(Panel().GetBack())->GetPosition().x, 168.0f);
    EXPECT_FLOAT_EQ(Panel().GetAniObject(Panel().GetBack())->GetPosition().y, 481.0f);
}

TEST_F(DialogPanelLayoutTest, ModeTwoCentresWithTheSecondFontAndShowsThePrompt) {
    Panel().SetDialogMode(0, true);
    Panel().SetDialogMode(2, true);
    ShowPage(u"demo_prompt", 1);
    const std::vector<EQelDialogScene::PageLine> page = Panel().LayoutPage();
    ASSERT_EQ(page.size(), 1u);
    ExpectPlaced(page, {{512 - Width(page[0].text) / 2, 515, false, false}});
    EXPECT_TRUE(Panel().GetLayout().promptVisible);
}

// The prompt shows only while the last phrase is current and the panel is not fading out.
TEST_F(DialogPanelLayoutTest, PromptShowsOnTheLastPhraseOnly) {
    const auto promptPixels = [&](std::uint32_t now) {
        Panel().UpdateDialog(now);
        const auto frame = Frame([&](const SpriteHolder& holder) { Panel().Render(holder); });
        int lit = 0;
        for (int y = 600; y < 620; ++y)
            for (int x = 400; x < 624; ++x)
                lit += (frame.At(x, y) & 0x00FFFFFFu) != 0 ? 1 : 0;
        return lit;
    };
    Panel().SetDialogMode(0, true);
    Panel().SetDialogMode(2, true);
    Panel().SetFadeOutOnFinish(true);
    ASSERT_TRUE(Panel().StartDialog(u"demo_prompt", false));
    Panel().UpdateDialog(0);
    EXPECT_EQ(promptPixels(750), 0);
    Panel().OnMouseDown(0, 0, 0);
    Panel().UpdateDialog(800);
    // The pulse starts again with the page, at its brightest a quarter period later.
    Panel().UpdateDialog(820);
    EXPECT_GT(promptPixels(1570), 0);
    Panel().FinishDialog(1580);
    EXPECT_EQ(promptPixels(1590), 0);
}

// With its shadow on, the prompt casts it one pixel right of and below its letters: the pixels
// the shadow changes reach one column and one row past those the prompt lights.
TEST_F(DialogPanelLayoutTest, ThePromptsShadowLiesOnePixelRightAndBelow) {
    Panel().SetDialogMode(0, true);
    Panel().SetDialogMode(2, true);
    ASSERT_TRUE(Panel().StartDialog(u"demo_prompt", false));
    Panel().UpdateDialog(0);
    Panel().OnMouseDown(0, 0, 0);
    Panel().UpdateDialog(800);
    Panel().UpdateDialog(820);
    const auto frame = [&] { return Frame([&](const SpriteHolder& holder) { Panel().Render(holder); }); };
    // The right and lower edges of the pixels that differ between two frames.
    const auto edges = [](const platform::gfx::PixelBuffer& a, const platform::gfx::PixelBuffer& b) {
        std::pair<int, int> edge{-1, -1};
        for (int y = 560; y < 680; ++y) {
            for (int x = 200; x < 824; ++x) {
                if (a.At(x, y) != b.At(x, y))
                    edge = {std::max(edge.first, x), std::max(edge.second, y)};
            }
        }
        return edge;
    };
    // The pulse's darkest point, then its brightest.
    Panel().SetPromptColors(0xFFFFFFFFu, false, 0xFF0000FFu);
    Panel().UpdateDialog(3070);
    const auto unlit = frame();
    Panel().UpdateDialog(4570);
    const auto plain = frame();
    Panel().SetPromptColors(0xFFFFFFFFu, true, 0xFF0000FFu);
    const auto shadowed = frame();
    const std::pair<int, int> letters = edges(unlit, plain);
    ASSERT_GE(letters.first, 0);
    EXPECT_EQ(edges(plain, shadowed), (std::pair{letters.first + 1, letters.second + 1}));
}

// Text line positions, when set, replace the anchor's lines.
TEST_F(DialogPanelLayoutTest, TextLinePositionsReplaceTheAnchorsLines) {
    Panel().SetDialogMode(0, true);
    EXPECT_EQ(Panel().AddTextLinePosition(100.0f, 50.0f), 0);
    ShowPage(u"demo_pages", 0);
    ExpectPlaced(Panel().LayoutPage(), {{100, 71, false, true}, {206, 516, false, true}, {206, 537, false, true}});
}

// A number that is no preset is stored and changes nothing: the second font, and no speaker's
// own back animation.
TEST_F(DialogPanelLayoutTest, UnknownModeIsStoredOnly) {
    Panel().SetDialogMode(0, true);
    const DialogPanelLayout before = Panel().GetLayout();
    Panel().SetDialogMode(7, true);
    EXPECT_EQ(Panel().GetDialogMode(), 7);
    EXPECT_EQ(Panel().GetLayout().promptVisible, before.promptVisible);
    EXPECT_EQ(Panel().GetLayout().personPositions.size(), before.personPositions.size());
    ShowPage(u"demo_pages", 3);
    EXPECT_EQ(Panel().GetSpeakerBackAnimation(), 0);
    ExpectPlaced(Panel().LayoutPage(), {{288, 201, false, true}, {288, 222, false, true}, {288, 243, false, false}});
}

struct PresetCase {
    int mode;
    bool addDefaults;
    std::vector<PointF> persons;
    std::vector<PointF> lines;
    bool center, back, prompt, overlay;
    int backAnimation;
    std::uint32_t textColor;
};

void PrintTo(const PresetCase& c, std::ostream* out) {
    *out << "mode " << c.mode << (c.addDefaults ? " with defaults" : "");
}

class DialogPanelPresetTest : public DialogPanelLayoutTest, public ::testing::WithParamInterface<PresetCase> {};

// From a layout where every setting was changed, each preset sets what it sets and keeps the rest.
TEST_P(DialogPanelPresetTest, AppliesItsSettings) {
    const PresetCase& c = GetParam();
    Panel().ClearPersonPositions();
    Panel().AddPersonPosition({1, 2});
    Panel().AddTextLinePosition(3, 4);
    Panel().SetCenterText(false);
    Panel().SetBackVisible(false);
    Panel().SetSpareFlag(false);
    Panel().SetDrawOverlayEnabled(false);
    Panel().SetButtonsVisible(true);
    Panel().SetFadeOutOnFinish(true);
    Panel().SetPromptVisible(false);
    Panel().SetTextColor(0x80112233u);
    Panel().SetBackAnimation(3);

    Panel().SetDialogMode(c.mode, c.addDefaults);
    const DialogPanelLayout& layout = Panel().GetLayout();
    EXPECT_EQ(Panel().GetDialogMode(), c.mode);
    ASSERT_EQ(layout.personPositions.size(), c.persons.size());
    for (std::size_t i = 0; i < c.persons.size(); ++i) {
        EXPECT_FLOAT_EQ(layout.personPositions[i].x, c.persons[i].x);
        EXPECT_FLOAT_EQ(layout.personPositions[i].y, c.persons[i].y);
    }
    ASSERT_EQ(layout.textLinePositions.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_FLOAT_EQ(layout.textLinePositions[i].y, c.lines[i].y);
    EXPECT_EQ(layout.centerText, c.center);
    EXPECT_EQ(layout.backVisible, c.back);
    EXPECT_EQ(layout.spareFlag, c.back);
    EXPECT_EQ(layout.drawOverlay, c.overlay);
    EXPECT_EQ(layout.promptVisible, c.prompt);
    // Presets never draw the buttons themselves nor fade out.
    EXPECT_FALSE(layout.buttonsVisible);
    EXPECT_FALSE(layout.fadeOutOnFinish);
    EXPECT_TRUE(static_cast<EButton*>(Panel().GetAniObject(Panel().GetSkipButton()))->IsEnabled());
    EXPECT_EQ(Panel().GetAniObject(Panel().GetBack())->GetCurrentAnimation(), c.backAnimation);
    EXPECT_EQ(Panel().GetPhraseFontA().GetColor(), c.textColor);
    // The file's positions of mode 0 are never touched by a preset.
    EXPECT_EQ(layout.modePositions.at(0).size(), 3u);
}

const std::vector<PointF> kSet{{1, 2}};
const std::vector<PointF> kSetLines{{3, 4}};

INSTANTIATE_TEST_SUITE_P(
    Presets, DialogPanelPresetTest,
    ::testing::Values(
        PresetCase{0, true, {{168, 481}, {250, 187}}, {}, false, true, false, true, 0, 0x80112233u},
        PresetCase{0, false, {}, {}, false, true, false, true, 0, 0x80112233u},
        PresetCase{
            1, true, {{143, 612}}, {{332, 669}, {332, 689}, {332, 709}}, true, false, false, false, 1, 0xFF000000u},
        PresetCase{2, true, kSet, kSetLines, true, false, true, false, 2, 0x80112233u}));

TEST_F(DialogPanelLayoutTest, PanelDrawsItsButtonsBesideTheFirstPosition) {
    Panel().SetDialogMode(0, true);
    Panel().SetButtonsVisible(true);
    auto* skip = static_cast<EButton*>(Panel().GetAniObject(Panel().GetSkipButton()));
    auto* close = static_cast<EButton*>(Panel().GetAniObject(Panel().GetCloseButton()));
    EXPECT_FALSE(skip->IsEnabled());
    EXPECT_FALSE(close->IsEnabled());
    EXPECT_FLOAT_EQ(skip->GetPosition().x, 888.0f);
    ShowPage(u"demo_pages", 0);
    Frame([&](const SpriteHolder& holder) { Panel().Render(holder); });
    EXPECT_FLOAT_EQ(skip->GetPosition().x, 168.0f + 395.0f);
    EXPECT_FLOAT_EQ(close->GetPosition().y, 481.0f + 63.0f);
    // Disabled, they take no press through the input list.
    Panel().EAbstractScene::OnMouseMove(564, 545, 0);
    EXPECT_EQ(Panel().EAbstractScene::OnLButtonDown(564, 545, 0), -1);
    Panel().SetButtonsVisible(false);
    EXPECT_TRUE(skip->IsEnabled());
}

TEST_F(DialogPanelLayoutTest, AlphaReachesEveryPanelObject) {
    Panel().SetDialogAlpha(100);
    EXPECT_EQ(Panel().GetAniObject(Panel().GetBack())->GetAlpha(), 100);
    EXPECT_EQ(Panel().GetAniObject(Panel().GetSkipButton())->GetAlpha(), 100);
    EXPECT_EQ(Panel().GetAniObject(Panel().GetCloseButton())->GetAlpha(), 100);
    for (const DialogPerson& person : Panel().GetPersons())
        EXPECT_EQ(Panel().GetAniObject(person.portrait)->GetAlpha(), 100);
    EXPECT_EQ(Panel().GetPhraseFontA().GetAlpha(), 100);
    EXPECT_EQ(Panel().GetPhraseFontB().GetAlpha(), 100);
    EXPECT_EQ(Panel().GetPromptFont().GetAlpha(), 0);
    EXPECT_EQ(Panel().alphas, std::vector<int>{100});
    // The heroine is not part of the panel.
    EXPECT_EQ(Panel().GetAniObject(Panel().GetHeroineBody())->GetAlpha(), 255);
}

TEST_F(DialogPanelLayoutTest, FadeInWhenAskedOrWhenTheBackRestsInAnimationOne) {
    struct Row {
        int fadeInMode;
        int backAnimation;
        bool fades;
    };
    for (const Row& row : {Row{0, 0, false}, Row{1, 0, true}, Row{0, 1, true}, Row{2, 2, false}}) {
        SCOPED_TRACE(row.fadeInMode * 10 + row.backAnimation);
        Panel().SetFadeInMode(row.fadeInMode);
        Panel().SetBackAnimation(row.backAnimation);
        ASSERT_TRUE(Panel().StartDialog(u"demo_pages", false));
        EXPECT_EQ(Panel().GetPhraseFontA().GetAlpha(), row.fades ? 0 : 255);
        EXPECT_EQ(Panel().GetPhraseFontB().IsFading(), row.fades);
        EXPECT_EQ(Panel().GetAniObject(Panel().GetBack())->GetAlpha(), row.fades ? 0 : 255);
        // 500 ms from the update after the start (objects begin a fade one update late).
        for (std::uint32_t t = 1000; t <= 1300; t += 20)
            Panel().UpdateDialog(t);
        if (row.fades) {
            EXPECT_GT(Panel().GetPhraseFontA().GetAlpha(), 100);
            EXPECT_LT(Panel().GetPhraseFontA().GetAlpha(), 160);
        }
        for (std::uint32_t t = 1320; t <= 1600; t += 20)
            Panel().UpdateDialog(t);
        EXPECT_EQ(Panel().GetPhraseFontA().GetAlpha(), 255);
        EXPECT_EQ(Panel().GetAniObject(Panel().GetBack())->GetAlpha(), 255);
        Panel().CancelDialog();
    }
}

TEST_F(DialogPanelLayoutTest, SavedStateKeepsTheModeNumberOnly) {
    Panel().SetDialogMode(2, true);
    TiXmlElement parent("game_scene_data");
    EXPECT_FALSE(Panel().SaveDialogState(nullptr));
    ASSERT_TRUE(Panel().SaveDialogState(&parent));
    const TiXmlElement* saved = parent.FirstChildElement("dialog_panel_data");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->Attribute("dialog_mode"), "2");

    // Loading restores the number; the layout stays the one applied before.
    Panel().SetDialogMode(0, true);
    ASSERT_TRUE(Panel().LoadDialogState(&parent));
    EXPECT_EQ(Panel().GetDialogMode(), 2);
    EXPECT_FALSE(Panel().GetLayout().promptVisible);

    TiXmlElement noMode("game_scene_data");
    noMode.InsertEndChild(TiXmlElement("dialog_panel_data"));
    EXPECT_TRUE(Panel().LoadDialogState(&noMode));
    EXPECT_EQ(Panel().GetDialogMode(), 2);
    EXPECT_FALSE(Panel().LoadDialogState(nullptr));
    TiXmlElement empty("game_scene_data");
    EXPECT_FALSE(Panel().LoadDialogState(&empty));
}

TEST_F(DialogPanelLayoutTest, SettersThatOnlyStore) {
    Panel().SetInputEnabled(false);
    Panel().SetSpareFlag(false);
    const std::u16string screen = u"room_2";
    Panel().SetCurrentScreen(&screen);
    Panel().SetCurrentScreen(nullptr);
    Panel().SetPromptPosition(9.0f, 8.0f);
    Panel().SetPromptColors(0xFF112233u, true, 0xFF445566u);
    EXPECT_FALSE(Panel().GetLayout().inputEnabled);
    EXPECT_FALSE(Panel().GetLayout().spareFlag);
    EXPECT_EQ(Panel().GetLayout().currentScreen, u"room_2");
    EXPECT_FLOAT_EQ(Panel().GetLayout().promptPosition.y, 8.0f);
    EXPECT_EQ(Panel().GetPromptFont().GetColor(), 0xFF112233u);
    EXPECT_TRUE(Panel().GetLayout().promptShadow);
    EXPECT_EQ(Panel().GetLayout().promptShadowColor, 0xFF445566u);
}

} // namespace
} // namespace storytest
