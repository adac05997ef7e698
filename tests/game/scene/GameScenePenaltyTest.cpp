// The random-click penalty on the demo level with a hand clock: the count and its window, the
// pointer's path toward the middle as the headless back end records it (through a scaled,
// letterboxed window too), the menu, the end and the grace that follows.
#include "engine/core/GameCodes.h"
#include "engine/core/InputState.h"
#include "engine/data/Random.h"
#include "engine/graphics/RenderWindow.h"
#include "platform/SystemCursor.h"
#include "tests/game/scene/GameSceneTestEnv.h"

#include <algorithm>
#include <cmath>

namespace scenetest {
namespace {

class GameScenePenaltyTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(BuildLevel());
        GlobalInputState().Clear();
    }
    void TearDown() override {
        GlobalInputState().Clear();
        GameSceneTest::TearDown();
    }

    // One frame of what the penalty needs: the scene's timers, then its step.
    void Frame() {
        m_level->UpdateTimers(m_now);
        m_level->UpdateClickPenalty(m_now);
    }
    // n empty clicks, gap ms apart, a frame after each.
    void Clicks(int n, int gapMs) {
        for (int i = 0; i < n; ++i) {
            m_level->RegisterEmptyClick();
            Frame();
            m_now += static_cast<std::uint32_t>(gapMs);
        }
    }
    void Run(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            m_now += 10;
            Frame();
        }
    }
    std::vector<platform::cursor::PointerWarp> Warps() const { return platform::cursor::GetHeadlessRecord().warps; }

    std::uint32_t m_now = 10000;
};

TEST_F(GameScenePenaltyTest, SixEmptyClicksWithinASecondStartIt) {
    const struct {
        const char* name;
        int clicks;
        int gap;
        bool acting; // an acting click after the third
        bool started;
    } rows[] = {
        {"six fast", 6, 100, false, true},
        {"five fast", 5, 100, false, false},
        {"six slow", 6, 250, false, false},
        // The sixth click exactly 1000 ms after the window opened is still inside it.
        {"six in exactly a second", 6, 200, false, true},
        {"six in a second and 5 ms", 6, 201, false, false},
        {"six with an acting click", 6, 100, true, false},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(BuildLevel());
        if (row.acting) {
            Clicks(3, row.gap);
            m_level->ResetClickCounter();
            Clicks(row.clicks - 3, row.gap);
        } else {
            Clicks(row.clicks, row.gap);
        }
        EXPECT_EQ(!m_level->IsInteractive(), row.started) << row.name;
        EXPECT_EQ(m_level->OnMessage(kMsgIsClickPenaltyRunning, 0), -1) << row.name;
        Frame();
        EXPECT_EQ(m_level->IsClickPenaltyRunning(), row.started) << row.name;
        // The game object asks through message 46.
        EXPECT_EQ(m_level->OnMessage(kMsgIsClickPenaltyRunning, 0), row.started ? 1 : -1) << row.name;
    }
    // The start empties the count and plays the cue.
    ASSERT_TRUE(BuildLevel());
    Clicks(6, 100);
    const SoundCueTable& cues = m_level->GetLevelCues();
    EXPECT_TRUE(cues.Cue(cues.FindCue(GameScene::kCuePenalty))->IsPlaying());
    EXPECT_EQ(m_level->GetEmptyClickCount(), 0u);
}

TEST_F(GameScenePenaltyTest, ThePointerIsDraggedTowardTheMiddle) {
    const struct {
        int x;
        int y;
        int dx;
        int dy;
    } rows[] = {{100, 150, 1, 1}, {900, 700, -1, -1}, {900, 100, -1, 1}, {512, 384, -1, -1}, {511, 383, 1, 1}};
    SeedRandom(5);
    for (const auto& row : rows) {
        ASSERT_TRUE(BuildLevel());
        GlobalInputState().mouseX = row.x;
        GlobalInputState().mouseY = row.y;
        Clicks(6, 50);
        const PointF from = m_level->GetPenaltyPathStart();
        const PointF to = m_level->GetPenaltyPathEnd();
        EXPECT_EQ(from.x, static_cast<float>(row.x));
        EXPECT_EQ(from.y, static_cast<float>(row.y));
        for (const float pull :
             {(to.x - from.x) * static_cast<float>(row.dx), (to.y - from.y) * static_cast<float>(row.dy)}) {
            EXPECT_GE(pull, 200.0f) << row.x << "," << row.y;
            EXPECT_LE(pull, 399.0f) << row.x << "," << row.y;
        }
        // Each frame the pointer is on the straight way at the timer's progress t, wobbling by
        // 30 sin 10t across and 30 sin 13t down, cut toward zero.
        int checked = 0;
        for (int frame = 0; frame < 250; ++frame) {
            m_now += 10;
            const std::size_t before = Warps().size();
            Frame();
            if (!m_level->IsClickPenaltyRunning())
                continue;
            const float t = m_level->GetTimerProgress(m_level->GetPenaltyTimer());
            ASSERT_EQ(Warps().size(), before + 1);
            const platform::cursor::PointerWarp warp = Warps().back();
            EXPECT_EQ(warp.x, static_cast<int>(from.x + t * (to.x - from.x) + 30.0f * std::sin(10.0f * t))) << t;
            EXPECT_EQ(warp.y, static_cast<int>(from.y + t * (to.y - from.y) + 30.0f * std::sin(13.0f * t))) << t;
            ++checked;
        }
        EXPECT_GT(checked, 150);
    }
}

TEST_F(GameScenePenaltyTest, ThePathIsMappedOnceIntoAScaledWindow) {
    // Wide full screen: scale 1050 / 768 with side bars.
    ERenderWindow* window = m_game->GetRenderWindow();
    ASSERT_TRUE(window->ChangeMode(1680, 1050, true));
    const SceneMapping mapping = window->GetSceneMapping();
    ASSERT_GT(mapping.offsetX, 0);
    ASSERT_NE(mapping.scaleX, 1.0f);

    GlobalInputState().mouseX = 200;
    GlobalInputState().mouseY = 600;
    Clicks(6, 50);
    const std::size_t before = Warps().size();
    Run(2100);
    const std::vector<platform::cursor::PointerWarp> all = Warps();
    ASSERT_GT(all.size(), before + 150);
    const std::vector<platform::cursor::PointerWarp> path(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());

    const PointF from = m_level->GetPenaltyPathStart();
    const PointF to = m_level->GetPenaltyPathEnd();
    EXPECT_EQ(from.x, 200.0f);
    EXPECT_EQ(from.y, 600.0f);
    const auto scenePoint = [&](const platform::cursor::PointerWarp& warp) {
        int x = warp.x;
        int y = warp.y;
        WindowToScene(mapping, x, y);
        return PointF{static_cast<float>(x), static_cast<float>(y)};
    };
    // It starts where the player clicked, in scene pixels, and ends near the path's end.
    EXPECT_EQ(scenePoint(path.front()).x, from.x);
    EXPECT_EQ(scenePoint(path.front()).y, from.y);
    const PointF last = scenePoint(path.back());
    EXPECT_LE(std::hypot(last.x - to.x, last.y - to.y), 45.0f);
    // Every point within the wobble of the straight way.
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    for (const auto& warp : path) {
        const PointF p = scenePoint(warp);
        const float cross = std::fabs((to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x)) / length;
        EXPECT_LE(cross, 31.0f * std::sqrt(2.0f)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(m_level->IsClickPenaltyRunning());
}

TEST_F(GameScenePenaltyTest, MenuEndAndGrace) {
    Clicks(6, 50);
    Frame();
    ASSERT_TRUE(m_level->IsClickPenaltyRunning());

    // The open menu keeps the pointer where it is, the timer runs on.
    m_level->GetInGameMenu().SetVisible(true, false, false, false);
    ASSERT_TRUE(m_level->GetInGameMenu().IsOpen());
    const std::size_t warps = Warps().size();
    Run(500);
    EXPECT_EQ(Warps().size(), warps);
    EXPECT_GT(m_level->GetTimerProgress(m_level->GetPenaltyTimer()), 0.2f);

    // Closing the menu ends it at once; four seconds of grace follow.
    m_level->GetInGameMenu().SetVisible(false, false, false, false);
    m_level->EndClickPenalty();
    EXPECT_FALSE(m_level->IsClickPenaltyRunning());
    EXPECT_TRUE(m_level->IsInteractive());
    Frame();
    EXPECT_TRUE(m_level->IsTimerRunning(m_level->GetPenaltyGraceTimer()));
    // Empty clicks count meanwhile; the grace's end forgets them.
    Run(3900);
    Clicks(2, 10);
    EXPECT_EQ(m_level->GetEmptyClickCount(), 1u);
    EXPECT_TRUE(m_level->IsTimerRunning(m_level->GetPenaltyGraceTimer()));
    Run(100);
    EXPECT_FALSE(m_level->IsTimerRunning(m_level->GetPenaltyGraceTimer()));
    EXPECT_EQ(m_level->GetEmptyClickCount(), 0u);
    EXPECT_FALSE(m_level->HasEmptyClick());

    // Left alone, a penalty lasts two seconds.
    Clicks(6, 50);
    Frame();
    const std::uint32_t started = m_now;
    while (m_level->IsClickPenaltyRunning() && m_now - started < 5000)
        Run(10);
    EXPECT_NEAR(static_cast<double>(m_now - started), 2000.0, 20.0);
    EXPECT_TRUE(m_level->IsInteractive());
}

} // namespace
} // namespace scenetest
