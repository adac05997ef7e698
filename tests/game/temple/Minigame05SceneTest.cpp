// The host of the last temple minigame: its opening and its timings, the codes it publishes, the
// reload button, the full board's notice, the solved sequence and the skip.
#include "engine/data/Random.h"
#include "engine/scene/Font.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/temple/Minigame05Driver.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace templetest {
namespace {

using Scene5 = CTemple_Minigame05Scene;

class Minigame05SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SeedRandom(5);
        ASSERT_TRUE(m_run.Ready());
    }
    MinigameHost& Host() { return m_run.Host(); }
    Scene5& Scene() { return m_run.Scene(); }

    Minigame05Driver m_run;
};

TEST_F(Minigame05SceneTest, TheOpeningRunsItsTimingsAndTheLevelsAnswerLeadsToTheBriefing) {
    // The level sends 51 before the first update: codes 0 and 4 never come.
    EXPECT_EQ(Host().Message(kMinigameStart), -1);
    EXPECT_EQ(Scene().GetState(), Scene5::kCoverUp);
    std::map<int, std::uint32_t> entered;
    int last = -1;
    ASSERT_TRUE(Host().PassUntil(
        [&] {
            if (Scene().GetState() != last) {
                last = Scene().GetState();
                entered.emplace(last, Host().Now());
            }
            return !Host().Results().empty();
        },
        20000));
    // The publish of 2 returns with the level's 51 taken: the briefing is next.
    EXPECT_EQ(Host().Results(), std::vector<int>{kMinigameCoverClosed});
    EXPECT_EQ(Scene().GetState(), Scene5::kBriefing);
    entered.emplace(Scene5::kBriefing, Host().Now());
    struct Span {
        int from;
        int to;
        std::uint32_t ms;
    };
    // Cover 2000, crystal 2000, a pause 1000, the flash 1000, the long wait 2000 (the flash's
    // 500 ms fade inside it), the cover back 2000.
    const std::vector<Span> spans = {
        {Scene5::kCoverMoving, Scene5::kCrystalFading, 2000}, {Scene5::kCrystalFading, Scene5::kBeforeFlash, 2000},
        {Scene5::kBeforeFlash, Scene5::kFlash, 1000},         {Scene5::kFlash, Scene5::kHighlight, 1000},
        {Scene5::kHighlight, Scene5::kCoverDown, 2000},       {Scene5::kCoverDown, Scene5::kBriefing, 2000},
    };
    for (const Span& span : spans) {
        [&] {
            ASSERT_TRUE(entered.count(span.from) && entered.count(span.to)) << span.from;
            const std::uint32_t took = entered[span.to] - entered[span.from];
            EXPECT_GT(took, span.ms) << span.from;
            EXPECT_LE(took, span.ms + 4 * MinigameHost::kStepMs) << span.from;
        }();
    }
    // The timer's waits start at their state's first update and end at the first update more than
    // their time later (not at it); the next state shows a frame after that.
    for (const int wait : {Scene5::kBeforeFlash, Scene5::kFlash}) {
        EXPECT_EQ(entered[wait + 1] - entered[wait], 1000u + 2 * MinigameHost::kStepMs) << wait;
    }
    EXPECT_EQ(entered[Scene5::kCoverDown] - entered[Scene5::kHighlight], 2000u + 2 * MinigameHost::kStepMs);
    EXPECT_EQ(Scene().GetWaitTime(), 2000.0f);
    // The flash went from its own 500 ms to 250 for its second fade.
    EXPECT_EQ(Scene().CrystalFlash().GetDuration(), 250);
}

TEST_F(Minigame05SceneTest, TheBriefingPublishesFiveOnlyWhileTheFirstBoardIsCurrent) {
    ASSERT_TRUE(m_run.OpenToPlay());
    EXPECT_EQ(Host().Results(), (std::vector<int>{kMinigameCoverClosed, kMinigameBriefingGone}));
    EXPECT_EQ(Scene().MessageText(), u"Open every shape with chips of its colour");
    // A further 51 repeats the briefing and its code.
    Host().Message(kMinigameStart);
    EXPECT_EQ(Scene().GetState(), Scene5::kBriefing);
    ASSERT_TRUE(m_run.WaitPlayable());
    EXPECT_EQ(Host().ResultCount(kMinigameBriefingGone), 2);
    // With the second board current the briefing ends without it.
    ASSERT_TRUE(m_run.SolveBoard());
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kPlay, 30000));
    EXPECT_EQ(Scene().GetBoardIndex(), 1);
    EXPECT_EQ(Scene().MessageText(), u"The first constellation shines");
    Host().Message(kMinigameStart);
    ASSERT_TRUE(m_run.WaitPlayable());
    EXPECT_EQ(Host().ResultCount(kMinigameBriefingGone), 2);
    EXPECT_EQ(Host().ResultCount(Scene5::kResultEnded), 0);
}

TEST_F(Minigame05SceneTest, TheReloadButtonRebuildsTheBoardOnlyWhenArmedAndTheBoardRests) {
    Host().Message(kMinigameStart);
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kBoardOpening, 20000));
    // While the board opens it is busy: a press and release there do nothing.
    MG5_AbstractLevel* opening = Scene().GetBoard();
    m_run.ClickReload();
    EXPECT_FALSE(Scene().IsReloadArmed());
    EXPECT_FALSE(Scene().IsReloadClicked());
    ASSERT_TRUE(m_run.WaitPlayable());
    EXPECT_EQ(Scene().GetBoard(), opening);

    AniItem& face = Scene().ReloadLayer(3);
    const platform::gfx::Rect rect = face.GetScreenRect();
    // The left and top edges are on the button, the right and bottom ones off it.
    struct Case {
        int x;
        int y;
        bool armed;
    };
    for (const Case& c : std::vector<Case>{{rect.left, rect.top, true},
                                           {rect.right, rect.top, false},
                                           {rect.left, rect.bottom - 1, true},
                                           {rect.left, rect.bottom, false},
                                           {rect.left - 1, rect.top, false}}) {
        Host().Move(c.x, c.y);
        EXPECT_EQ(Scene().IsReloadArmed(), c.armed) << c.x << ", " << c.y;
    }
    // Armed: the glow fades in over 25 ms and the face swells to (1, 1.75).
    Host().Move((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ASSERT_TRUE(Scene().IsReloadArmed());
    Host().Pass(200);
    EXPECT_EQ(Scene().ReloadLayer(2).GetAlpha(), 255);
    EXPECT_FLOAT_EQ(face.GetScaleY(), 1.75f);
    m_run.ClickReload();
    EXPECT_TRUE(Scene().IsReloadClicked());
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kReload, 1000));
    const int k = Scene().GetBoardIndex();
    ASSERT_TRUE(m_run.WaitPlayable());
    EXPECT_NE(Scene().GetBoard(), opening);
    EXPECT_EQ(Scene().GetBoardIndex(), k);
    EXPECT_EQ(Scene().GetBoard(), Scene().GetBoardAt(k));
    EXPECT_FALSE(Scene().IsReloadArmed());
}

TEST_F(Minigame05SceneTest, AFullBoardShowsTheNoticeThenIsRebuilt) {
    ASSERT_TRUE(m_run.OpenToPlay());
    MG5_AbstractLevel* full = Scene().GetBoard();
    std::vector<std::pair<int, int>> all;
    for (int cell = 0; cell < 8; ++cell)
        all.push_back({cell, cell % 2 + 1});
    full->ArrangeChips(all);
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kFullNotice, 200));
    const std::uint32_t start = Host().Now();
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kFullNoticeShown, 2000));
    EXPECT_EQ(Scene().NoMoreStepsFont()->GetAlpha(), 255);
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kReload, 5000));
    // 500 to appear, 2000 shown, 500 to go.
    const std::uint32_t took = Host().Now() - start;
    EXPECT_GT(took, 3000u);
    // (Each fade takes its start at the objects' next updates: a few frames more.)
    EXPECT_LE(took, 3000u + 12 * MinigameHost::kStepMs);
    EXPECT_EQ(Scene().NoMoreStepsFont()->GetAlpha(), 0);
    ASSERT_TRUE(m_run.WaitPlayable());
    EXPECT_NE(Scene().GetBoard(), full);
    EXPECT_EQ(Scene().GetBoard()->GetChips().size(), 3u);
    EXPECT_EQ(Scene().GetBoardIndex(), 0);
}

// One run a case: the host brings the platform up for itself.
TEST(Minigame05SolvedTest, ASolvedBoardWithNoChipLeftWaitsTheLastWaitTimeAndFliesTheStarsForOneSecond) {
    struct Case {
        bool chipsLeft;
        std::vector<int> states;
        float wait;
        int flightMs;
    };
    const std::vector<Case> cases = {
        {false, {Scene5::kSolved, Scene5::kSolvedPause}, 2000.0f, 1000},
        {true, {Scene5::kSolved, Scene5::kSolvedChipsFading, Scene5::kSolvedPause}, 1000.0f, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chipsLeft ? "chips left" : "no chips left");
        [&] {
            SeedRandom(5);
            Minigame05Driver run;
            ASSERT_TRUE(run.Ready());
            ASSERT_TRUE(run.OpenToPlay());
            MG5_AbstractLevel& board = run.Board();
            board.ArrangeChips(c.chipsLeft ? std::vector<std::pair<int, int>>{{0, 1}}
                                           : std::vector<std::pair<int, int>>{});
            for (MG5_Shape& shape : board.GetShapes())
                shape.ClosedPicture().SetInPlace(shape.HasPictures());
            board.CountOpenShapes();
            std::vector<int> states;
            std::map<int, std::uint32_t> entered;
            ASSERT_TRUE(run.Host().PassUntil(
                [&] {
                    const int state = run.Scene().GetState();
                    if (states.empty() || states.back() != state) {
                        states.push_back(state);
                        entered.emplace(state, run.Host().Now());
                    }
                    return state == Scene5::kSolvedShapesFading;
                },
                10000));
            states.pop_back();
            states.erase(states.begin());
            EXPECT_EQ(states, c.states) << c.chipsLeft;
            const std::uint32_t paused = entered[Scene5::kSolvedShapesFading] - entered[Scene5::kSolvedPause];
            EXPECT_GT(paused, static_cast<std::uint32_t>(c.wait)) << c.chipsLeft;
            EXPECT_LE(paused, static_cast<std::uint32_t>(c.wait) + 2 * MinigameHost::kStepMs) << c.chipsLeft;
            EXPECT_TRUE(board.IsBusy() || board.GetState() >= MG5_AbstractLevel::kIdle);
            ASSERT_TRUE(run.RunUntilState(Scene5::kBoardClosing, 5000));
            for (int i = 0; i < Scene5::kEmitterCount; ++i) {
                ParticleSystem2d* stars = run.Scene().StarEmitter(i).GetParticleSystem();
                ASSERT_NE(stars, nullptr);
                EXPECT_EQ(stars->GetDuration(), c.flightMs) << c.chipsLeft;
                EXPECT_EQ(stars->GetRate(), 62);
                EXPECT_TRUE(stars->IsRunning());
            }
            ASSERT_TRUE(run.RunUntilState(Scene5::kPlay, 30000));
            EXPECT_EQ(run.Scene().GetBoardIndex(), 1);
            EXPECT_EQ(run.Scene().Constellation(0).GetAlpha(), 255);
            EXPECT_EQ(run.Scene().Constellation(1).GetAlpha(), 0);
        }();
    }
}

TEST_F(Minigame05SceneTest, ASkipDuringTheOpeningClosesTheBoardAndShowsEveryConstellation) {
    Host().Message(kMinigameStart);
    Host().Pass(3000);
    Host().Message(kMinigameSkip);
    EXPECT_EQ(Scene().GetState(), Scene5::kSkip);
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kSkipConstellations, 5000));
    EXPECT_EQ(Scene().GetBoard()->GetState(), MG5_AbstractLevel::kGone);
    const std::uint32_t shown = Host().Now();
    ASSERT_TRUE(m_run.RunUntilState(Scene5::kDone, 3000));
    EXPECT_GT(Host().Now() - shown, 1000u);
    EXPECT_EQ(Host().Results(), std::vector<int>{Scene5::kResultEnded});
    for (int k = 0; k < Scene5::kBoardCount; ++k)
        EXPECT_EQ(Scene().Constellation(k).GetAlpha(), 255) << k;
}

TEST_F(Minigame05SceneTest, TheFirstFrameWithoutAStartPublishesZeroAndFour) {
    Host().Step();
    Host().Step();
    EXPECT_EQ(Host().Results(), (std::vector<int>{kMinigameFinished, kMinigameLastStarted}));
    EXPECT_EQ(Scene().GetState(), Scene5::kWaitForStart);
    EXPECT_EQ(Host().Message(50), -1);
    EXPECT_EQ(Host().Message(7), -1);
    EXPECT_EQ(Scene().GetState(), Scene5::kWaitForStart);
    EXPECT_EQ(MinigameCueTable(&Scene()), &Scene().GetMinigameCues());
}

} // namespace
} // namespace templetest
