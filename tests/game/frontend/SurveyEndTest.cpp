// The end screen of the survey edition: its question filled in and wrapped, the OK text, the
// highlight over the button and the one event of its first click.
#include "engine/data/TextTable.h"
#include "game/frontend/Level14SurveyVersionEnd.h"
#include "tests/game/frontend/FrontendTestEnv.h"
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <memory>

namespace {

using S = CLevel14SurveyVersionEnd;

class SurveyEndTest : public fetest::FrontendTest {
protected:
    void Build() {
        ASSERT_TRUE(StartGame());
        scene = std::make_unique<CLevel14SurveyVersionEnd>();
        scene->Init();
        recorder.Listen(*scene, {S::kEventOk});
    }
    bool HighlightShown() const { return scene->GetAniObject(scene->GetHighlight())->IsVisible(); }

    std::unique_ptr<CLevel14SurveyVersionEnd> scene;
    fetest::EventRecorder recorder;
};

TEST_F(SurveyEndTest, TheQuestionIsWrappedToItsWidthWithTheTitleInIt) {
    Build();
    // The demo question holds "%s" and a plain "100% honestly".
    const std::u16string question = ETextTable::Instance().GetText(u"id_survey_question_text");
    ASSERT_NE(question.find(u"%s"), std::u16string::npos);
    const std::u16string expected = FillTextPlaceholder(question, u"Vorrel Demo");

    const std::vector<std::u16string>& lines = scene->GetLines();
    ASSERT_GE(lines.size(), 2u);
    std::u16string joined;
    EFont font;
    ASSERT_TRUE(font.Load(ETextTable::Instance().GetParam(u"id_survey_question_text")));
    // The wrap does not count the blanks between words.
    const float blank = font.MeasureText(u" ");
    for (const std::u16string& line : lines) {
        const auto blanks = static_cast<float>(std::count(line.begin(), line.end(), u' '));
        EXPECT_LE(font.MeasureText(line), S::kWrapWidth + blanks * blank) << std::string(line.begin(), line.end());
        joined += (joined.empty() ? u"" : u" ") + line;
    }
    EXPECT_EQ(joined, expected);
    EXPECT_NE(joined.find(u"Vorrel Demo survey"), std::u16string::npos);
    EXPECT_NE(joined.find(u"100% honestly"), std::u16string::npos);

    EXPECT_EQ(scene->GetFont().GetJustifyWidth(), S::kWrapWidth);
    EXPECT_EQ(scene->GetFont().GetColor(), 0xFF000000u);
    EXPECT_EQ(scene->GetOkText(), u"OK");
    EXPECT_FLOAT_EQ(scene->GetOkPosition().x, 511.0f - font.MeasureText(u"OK") / 2.0f);
    EXPECT_FLOAT_EQ(scene->GetOkPosition().y, 337.0f);
}

TEST_F(SurveyEndTest, TheHighlightShowsOnlyOverTheButton) {
    Build();
    EXPECT_FALSE(HighlightShown());
    struct Case {
        int x;
        int y;
        bool over;
    };
    const Case cases[] = {
        {450, 332, true},  {571, 367, true},  {511, 350, true},  {449, 350, false},
        {572, 350, false}, {511, 331, false}, {511, 368, false}, {572, 368, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        scene->OnMouseMove(c.x, c.y, 0);
        EXPECT_EQ(HighlightShown(), c.over);
    }
    // The question justified but for its last line, the OK text centred on the lit button.
    scene->OnMouseMove(511, 350, 0);
    testsupport::ExpectMatchesGolden(RenderScene(*scene), "frontend_survey_end");
}

TEST_F(SurveyEndTest, OnlyTheFirstClickOnTheButtonReportsAndHidesTheHighlight) {
    Build();
    scene->OnMouseMove(500, 340, 0);
    EXPECT_EQ(scene->OnLButtonDown(572, 368, 1), -1);
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_FALSE(scene->WasClicked());

    EXPECT_EQ(scene->OnLButtonDown(500, 340, 1), -1);
    EXPECT_EQ(recorder.ids, (std::vector<int>{S::kEventOk}));
    EXPECT_TRUE(scene->WasClicked());
    EXPECT_FALSE(HighlightShown());

    // The screen stays; the pointer still lights the button but a click reports nothing more.
    scene->OnMouseMove(510, 345, 0);
    EXPECT_TRUE(HighlightShown());
    scene->OnLButtonDown(510, 345, 1);
    EXPECT_EQ(recorder.ids.size(), 1u);
}

} // namespace
