/*
 * Runs the tutorial by itself and checks its states, its steps, the event codes it sends and the
 * pixels it draws. The usual path is one update from built to idle, Start and a further update to
 * the question, then a press on an answer, which leads to step 0 or to the end. NextStep goes
 * forward through steps 0 to 14, and 15 stands for an ended tutorial. The tables walked with
 * NextStep on one tutorial therefore keep their rows in rising step order.
 */
#include "tests/game/levels/level00/TutorialTestEnv.h"

#include "engine/scene/AniObject.h"
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <string>

namespace level00test {
namespace {

// Compared with the whole pixel, its top byte included, so an arrow blended with what lies under
// it would not match.
constexpr std::uint32_t kArrowRed = 0xFFE03020u;

// Where the object is now. The item's own GetPosition gives the point its move is heading for, so
// the two differ while an arrow travels.
PointF ObjectPosition(const AniItem& item) {
    return item.GetAniObject()->GetPosition();
}

int NonBlackPixels(const platform::gfx::PixelBuffer& frame) {
    int count = 0;
    for (const std::uint32_t pixel : frame.pixels) {
        // The top byte is masked out, so a black pixel counts as black whatever its alpha.
        if ((pixel & 0x00FFFFFFu) != 0)
            ++count;
    }
    return count;
}

// The arrow's tip region, relative to the picture's top-left.
bool ArrowDrawnAt(const platform::gfx::PixelBuffer& frame, PointF topLeft) {
    // Fractions are cut off before the offset is added: a picture at (329, 610.5) is probed at
    // (357, 645).
    return frame.At(static_cast<int>(topLeft.x) + 28, static_cast<int>(topLeft.y) + 35) == kArrowRed;
}

TEST_F(TutorialTest, BuiltTutorialIdlesInvisiblyUntilStarted) {
    EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateBuilt);
    EXPECT_EQ(m_tutorial->GetCurrentStep(), -1);
    EXPECT_FALSE(m_tutorial->IsActive());
    EXPECT_EQ(m_tutorial->GetStepCount(), 15);
    // The first update takes the scene from built to idle; the second shows that it stays there
    // until Start is called.
    Step();
    EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateIdle);
    Step();
    EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateIdle);
    EXPECT_EQ(NonBlackPixels(Frame()), 0);
    EXPECT_TRUE(m_events.codes.empty());
}

TEST_F(TutorialTest, TheAnswerDecidesBetweenTheStepsAndTheEnd) {
    const struct {
        const char* name;
        int x, y;
        std::vector<int> events;
        int state;
        int step;
    } cases[] = {
        {"yes", 430, 350, {CTutorialScene::kEventYes}, CTutorialScene::kStateStep, 0},
        {"no",
         590,
         350,
         {CTutorialScene::kEventNo, CTutorialScene::kEventFinished},
         CTutorialScene::kStateFinished,
         15},
        {"beside both", 100, 100, {}, CTutorialScene::kStateQuestion, 0},
        // The right edge of the yes button is outside it, the left edge of the no button inside.
        {"yes right edge", 510, 350, {}, CTutorialScene::kStateQuestion, 0},
        {"no left edge",
         516,
         326,
         {CTutorialScene::kEventNo, CTutorialScene::kEventFinished},
         CTutorialScene::kStateFinished,
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An answer can't be taken back and the codes are compared as a whole list, so each row
        // needs a new tutorial with nothing recorded yet.
        TearDown();
        SetUp();
        Step();
        m_tutorial->Start();
        // Start only marks the tutorial as started. The question comes up with the next update,
        // and the step already reads 0 by then, as the rows that stay at the question expect.
        EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateStarted);
        Step();
        ASSERT_TRUE(m_tutorial->IsAskingQuestion());
        // While the question shows, the step box is hidden and every press is let through.
        EXPECT_TRUE(m_tutorial->IsClickAllowed(c.x, c.y));
        m_tutorial->OnLButtonDown(c.x, c.y, 1);
        for (int i = 0; i < 10; ++i)
            Step();
        EXPECT_EQ(m_events.codes, c.events);
        // The two states of a running step count as one here, since either may be current after
        // ten updates. Other states are compared as they are.
        EXPECT_EQ(m_tutorial->GetState() == CTutorialScene::kStateStep ||
                          m_tutorial->GetState() == CTutorialScene::kStateStepClick
                      ? CTutorialScene::kStateStep
                      : m_tutorial->GetState(),
                  c.state);
        EXPECT_EQ(m_tutorial->GetCurrentStep(), c.step);
    }
}

TEST_F(TutorialTest, AfterYesTheFirstStepShowsWithItsArrowBobbing) {
    AnswerYes();
    EXPECT_TRUE(m_tutorial->GetAnswer());
    EXPECT_EQ(m_tutorial->GetMessageBox().GetAlpha(), 255);
    EXPECT_EQ(m_tutorial->GetSkipButton().GetAlpha(), 255);
    // 406 by 34 pixels. The skip test's press at (500, 15) falls inside it.
    const TutorialRect skip = m_tutorial->GetSkipRect();
    EXPECT_EQ(skip.left, 308);
    EXPECT_EQ(skip.top, 0);
    EXPECT_EQ(skip.right, 714);
    EXPECT_EQ(skip.bottom, 34);
    EXPECT_FALSE(m_tutorial->GetStepLines().empty());
    // Placed on its end point, it travels to its start and back, again and again.
    EXPECT_EQ(m_tutorial->GetArrow().GetPosition().y, 645);
    // Both start outside the arrow's range of 645 to 665, so the first sample replaces them. The
    // smaller y is the upper end of the travel.
    float lowest = 1000.0f;
    float highest = 0.0f;
    int turns = 0;
    int lastTarget = m_tutorial->GetArrow().GetPosition().y;
    for (int i = 0; i < 150; ++i) {
        Step();
        const PointF at = ObjectPosition(m_tutorial->GetArrow());
        EXPECT_EQ(at.x, 905.0f);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
        // A new target means that the arrow has reached one end and set off for the other, so
        // changes of target count the turns.
        if (m_tutorial->GetArrow().GetPosition().y != lastTarget) {
            ++turns;
            lastTarget = m_tutorial->GetArrow().GetPosition().y;
        }
    }
    // Compared exactly: the arrow has to land on both end points and never pass them.
    EXPECT_EQ(lowest, 645.0f);
    EXPECT_EQ(highest, 665.0f);
    // 3 s of 500 ms moves.
    EXPECT_GE(turns, 4);
}

TEST_F(TutorialTest, SkipButtonEndsTheTutorialOnTheNextUpdate) {
    AnswerYes();
    // Drops the code sent for the yes, so that what follows comes from the skip alone.
    m_events.codes.clear();
    m_tutorial->OnLButtonDown(500, 15, 1);
    ASSERT_TRUE(RunUntilState(CTutorialScene::kStateSkipped));
    // The skip takes two stages: this state hides the box and the button but sends nothing, and
    // the update after it sends the finishing event.
    EXPECT_TRUE(m_events.codes.empty());
    EXPECT_EQ(m_tutorial->GetMessageBox().GetAlpha(), 0);
    EXPECT_EQ(m_tutorial->GetSkipButton().GetAlpha(), 0);
    Step();
    EXPECT_EQ(m_events.codes, std::vector<int>{CTutorialScene::kEventFinished});
    EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateFinished);
    EXPECT_FALSE(m_tutorial->IsActive());
}

TEST_F(TutorialTest, APressOutsideTheSkipButtonOnlyClearsThePress) {
    AnswerYes();
    m_tutorial->OnLButtonDown(500, 300, 1);
    for (int i = 0; i < 4; ++i)
        Step();
    // A skip could have gone on to its end within four updates, which this line would catch; the
    // next one catches a skip still under way.
    EXPECT_TRUE(m_tutorial->IsActive());
    EXPECT_NE(m_tutorial->GetState(), CTutorialScene::kStateSkipped);
}

TEST_F(TutorialTest, ClickFilterFollowsTheStepsRectangles) {
    // The same point is let through at step 0, so the refusal comes from the state and not from
    // the place.
    EXPECT_FALSE(m_tutorial->IsClickAllowed(933, 739)) << "not started";
    AnswerYes();
    // The rows at step 0 walk round the edges of the corner rectangle: x from 5 to 87 and y from
    // 725 to 761 are inside, 88 and 762 already outside. The corner stays open at step 1, where
    // the rest of the screen is shut until the display is hidden. At step 10 the left edge is
    // tested the same way, 185 inside and 184 outside.
    const struct {
        int step;
        bool shown;
        int x, y;
        bool allowed;
    } cases[] = {
        {0, true, 933, 739, true},  {0, true, 500, 300, false},  {0, true, 10, 730, true},
        {0, true, 5, 725, true},    {0, true, 88, 762, false},   {0, true, 87, 761, true},
        {0, true, 88, 740, false},  {0, true, 50, 762, false},   {0, true, 4, 740, false},
        {0, true, 50, 724, false},  {1, true, 500, 300, false},  {1, true, 933, 739, false},
        {1, true, 20, 740, true},   {1, false, 500, 300, true},  {3, true, 1, 1, true},
        {10, true, 350, 700, true}, {10, true, 220, 700, true},  {10, true, 420, 700, false},
        {10, true, 185, 700, true}, {10, true, 184, 700, false}, {12, true, 200, 300, true},
        {13, true, 900, 500, true}, {13, true, 200, 300, false},
    };
    for (const auto& c : cases) {
        while (m_tutorial->GetCurrentStep() < c.step)
            m_tutorial->NextStep();
        // Set for each row, so the hidden display of one row doesn't carry over to the next.
        m_tutorial->SetStepVisible(c.shown);
        EXPECT_EQ(m_tutorial->IsClickAllowed(c.x, c.y), c.allowed)
            << "step " << c.step << " shown " << c.shown << " at " << c.x << "," << c.y;
    }
}

TEST_F(TutorialTest, NextStepPlacesBoxArrowsAndText) {
    AnswerYes();
    const struct {
        int step;
        ItemPoint box, start, end;
    } cases[] = {
        {1, {334, 483}, {551, 621}, {551, 601}},  {3, {334, 146}, {764, 284}, {202, 601}},
        {7, {334, 305}, {476, 443}, {476, 423}},  {9, {312, 483}, {329, 621}, {329, 601}},
        {12, {172, 37}, {202, 166}, {202, 146}},  {13, {485, 281}, {868, 417}, {868, 397}},
        {14, {334, 483}, {329, 621}, {329, 601}},
    };
    // The text last seen; each row must show a different one from the row before it, the first row
    // from step 0.
    std::vector<std::u16string> lines = m_tutorial->GetStepLines();
    for (const auto& c : cases) {
        // No update runs in this loop, so the arrows can be read exactly on their start points. A
        // Step added here would move them off.
        while (m_tutorial->GetCurrentStep() < c.step)
            m_tutorial->NextStep();
        SCOPED_TRACE("step " + std::to_string(c.step));
        EXPECT_EQ(m_tutorial->GetMessageBox().GetPosition().x, c.box.x);
        EXPECT_EQ(m_tutorial->GetMessageBox().GetPosition().y, c.box.y);
        // On its start point and on its way to the end.
        EXPECT_EQ(ObjectPosition(m_tutorial->GetArrow()).x, static_cast<float>(c.start.x));
        EXPECT_EQ(ObjectPosition(m_tutorial->GetArrow()).y, static_cast<float>(c.start.y));
        EXPECT_EQ(m_tutorial->GetArrow().GetPosition().x, c.end.x);
        EXPECT_EQ(m_tutorial->GetArrow().GetPosition().y, c.end.y);
        EXPECT_TRUE(m_tutorial->GetArrow().IsMoving() || c.start.y == c.end.y);
        EXPECT_NE(m_tutorial->GetStepLines(), lines);
        lines = m_tutorial->GetStepLines();
        const int n = static_cast<int>(lines.size());
        ASSERT_GT(n, 0);
        // The lines are 25 pixels apart and centred as a block in a height of 118, with
        // whole-number division. Three lines start (118 - 75) / 2 = 21 below the box's top, which
        // puts the last one at 21 + 50 = 71.
        EXPECT_EQ(m_tutorial->StepLinePosition(n - 1).x, static_cast<float>(c.box.x + 12));
        EXPECT_EQ(m_tutorial->StepLinePosition(n - 1).y,
                  static_cast<float>(c.box.y + (118 - 25 * n) / 2 + 25 * (n - 1)));
        // The extra arrow sets off downwards, from 601 to 621, while the main arrow of step 9 goes
        // from 621 up to 601, so the two bob against each other. Step 7 places it as well but
        // doesn't draw it, as the next test shows.
        if (c.step == 7 || c.step == 9) {
            EXPECT_EQ(ObjectPosition(m_tutorial->GetExtraArrow()).x, 404.0f);
            EXPECT_EQ(ObjectPosition(m_tutorial->GetExtraArrow()).y, 601.0f);
            EXPECT_EQ(m_tutorial->GetExtraArrow().GetPosition().y, 621);
        }
    }
    m_events.codes.clear();
    // Going on from step 14 ends the tutorial inside the call: the event is there without an
    // update, unlike after the skip button.
    m_tutorial->NextStep();
    EXPECT_EQ(m_tutorial->GetCurrentStep(), 15);
    EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateFinished);
    EXPECT_EQ(m_events.codes, std::vector<int>{CTutorialScene::kEventFinished});
    EXPECT_EQ(m_tutorial->GetMessageBox().GetAlpha(), 0);
    EXPECT_EQ(m_tutorial->GetArrow().GetAlpha(), 0);
}

TEST_F(TutorialTest, ArrowsAreDrawnOnlyWhereTheStepWantsThem) {
    AnswerYes();
    const struct {
        int step;
        bool arrow;
        bool extra;
    } cases[] = {{7, true, false}, {9, true, true}, {14, false, false}};
    for (const auto& c : cases) {
        while (m_tutorial->GetCurrentStep() < c.step)
            m_tutorial->NextStep();
        // The frame and the positions below belong to the same update. Another Step between them
        // would move the arrows away from the probed pixels.
        Step();
        const platform::gfx::PixelBuffer frame = Frame();
        EXPECT_EQ(ArrowDrawnAt(frame, ObjectPosition(m_tutorial->GetArrow())), c.arrow) << c.step;
        EXPECT_EQ(ArrowDrawnAt(frame, ObjectPosition(m_tutorial->GetExtraArrow())), c.extra) << c.step;
    }
}

TEST_F(TutorialTest, RestoreTakesOnlyAStepWithItsDisplayFlag) {
    // Two values are needed, the step and its display flag, and a step below 0 is ignored. Such
    // rows keep step -1 and a visible display, as in a tutorial that was never restored.
    const struct {
        const char* name;
        std::vector<int> values;
        int step;
        bool shown;
    } cases[] = {
        {"empty", {}, -1, true},         {"never started", {-1, 1}, -1, true}, {"below", {-5, 1}, -1, true},
        {"finished", {15, 1}, 15, true}, {"one value", {5}, -1, true},         {"first", {0, 1}, 0, true},
        {"last", {14, 1}, 14, true},     {"hidden", {7, 0}, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_tutorial->RestoreState(c.values);
        EXPECT_EQ(m_tutorial->GetCurrentStep(), c.step);
        // Restoring is silent even for step 15, so the end isn't announced a second time.
        EXPECT_TRUE(m_events.codes.empty());
        if (c.step < 0) {
            EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateBuilt);
            continue;
        }
        // An ended tutorial stays ended.
        if (c.step == CTutorialScene::kStepCount) {
            EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateFinished);
            EXPECT_FALSE(m_tutorial->IsActive());
            continue;
        }
        EXPECT_EQ(m_tutorial->GetState(), CTutorialScene::kStateStep);
        EXPECT_TRUE(m_tutorial->GetAnswer());
        EXPECT_EQ(m_tutorial->IsStepVisible(), c.shown);
        EXPECT_EQ(m_tutorial->GetMessageBox().GetAlpha(), c.shown ? 255 : 0);
        // The flag hides the message box only; the skip button stays in view either way.
        EXPECT_EQ(m_tutorial->GetSkipButton().GetAlpha(), 255);
        EXPECT_EQ(ObjectPosition(m_tutorial->GetSkipButton()).x, 511.0f);
        EXPECT_EQ(ObjectPosition(m_tutorial->GetSkipButton()).y, 17.0f);
        // After a restore the rectangle is 288 by 31 pixels, smaller than the one after a yes,
        // though the button is restored to full alpha.
        const TutorialRect skip = m_tutorial->GetSkipRect();
        EXPECT_EQ(skip.left, 366);
        EXPECT_EQ(skip.top, 2);
        EXPECT_EQ(skip.right, 654);
        EXPECT_EQ(skip.bottom, 33);
        // It runs on from there: steps go on and the skip button works.
        Step();
        Step();
        EXPECT_TRUE(m_tutorial->IsActive());
    }
}

TEST_F(TutorialTest, SavedStepAndDisplayComeBackInAFreshTutorial) {
    // Three filler values show that saving replaces the list instead of adding to it.
    std::vector<int> values{99, 99, 99};
    m_tutorial->SaveState(values);
    EXPECT_EQ(values, (std::vector<int>{-1, 1}));
    AnswerYes();
    for (int i = 0; i < 3; ++i)
        m_tutorial->NextStep();
    m_tutorial->SetStepVisible(false);
    m_tutorial->SaveState(values);
    EXPECT_EQ(values, (std::vector<int>{3, 0}));

    // Init is all it gets before the restore, with no update and no Start.
    CTutorialScene restored;
    ASSERT_TRUE(restored.Init());
    restored.RestoreState(values);
    EXPECT_EQ(restored.GetCurrentStep(), 3);
    EXPECT_FALSE(restored.IsStepVisible());
    EXPECT_EQ(restored.GetMessageBox().GetPosition().x, m_tutorial->GetMessageBox().GetPosition().x);
    EXPECT_EQ(restored.GetStepLines(), m_tutorial->GetStepLines());
}

TEST_F(TutorialTest, HighlightsFollowThePointer) {
    Step();
    m_tutorial->Start();
    ASSERT_TRUE(RunUntilState(CTutorialScene::kStateQuestion));
    // The highlight's frame lies over the yes button's border.
    const auto pixelAfterMove = [this](int x, int y) {
        // The updates let the highlight follow the pointer before the frame is taken. The probed
        // pixel stays the same wherever the pointer goes.
        m_tutorial->OnMouseMove(x, y, 0);
        for (int i = 0; i < 5; ++i)
            Step();
        return Frame().At(430, 328);
    };
    EXPECT_EQ(pixelAfterMove(430, 350), 0xFFFFF0B0u);
    EXPECT_NE(pixelAfterMove(100, 100), 0xFFFFF0B0u);
    // Back over the button at another point, the highlight has to return after it was cleared.
    EXPECT_EQ(pixelAfterMove(400, 340), 0xFFFFF0B0u);
}

TEST_F(TutorialTest, QuestionAndFirstStepFrames) {
    Step();
    m_tutorial->Start();
    ASSERT_TRUE(RunUntilState(CTutorialScene::kStateQuestion));
    Step();
    testsupport::ExpectMatchesGolden(Frame(), "level00_tutorial_question");
    m_tutorial->OnLButtonDown(430, 350, 1);
    ASSERT_TRUE(RunUntilState(CTutorialScene::kStateStep));
    // The arrow moves with each update, so their number fixes its place in the picture; another
    // count would no longer match the stored image.
    for (int i = 0; i < 10; ++i)
        Step();
    testsupport::ExpectMatchesGolden(Frame(), "level00_tutorial_step");
}

} // namespace
} // namespace level00test
