// The portal at the end of the prologue: its phases, times and bars, the sparks' jumps, the
// clip and the request for the lock room.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Random.h"
#include "game/levels/level00/Level00Paths.h"
#include "tests/game/levels/level00/LevelTestEnv.h"
#include "tests/support/Packs.h"

#include <array>
#include <map>

namespace level00test {
namespace {

using Level00 = CLevel00_Raskopki21;

class PortalTest : public LevelTest {
protected:
    void OpenPortal() {
        ASSERT_TRUE(Build(false));
        Pass();
        Level().CancelDialog();
        SetEvent(u"dialog_item_state", 2);
        Level().OnAllItemsCollected();
    }
    float BarY(int bar) { return Level().GetAniObject(bar)->GetPosition().y; }
    int WhiteAlpha() { return Level().GetAniObject(Level().GetWhiteScreen())->GetAlpha(); }
};

TEST_F(PortalTest, OnlyAfterTheTeleportComics) {
    ASSERT_TRUE(Build(false));
    Level().OnAllItemsCollected();
    EXPECT_EQ(Level().GetPortalPhase(), 0);
    SetEvent(u"dialog_item_state", 2);
    Level().OnAllItemsCollected();
    EXPECT_EQ(Level().GetPortalPhase(), Level00::kPortalSparks);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_EQ(Level().GetPhaseClock(), -1);
}

// The portal's opening darkens three places, eight times their picture's size, each pulsing up
// to 48 at its own pace; the stars rise from the portal's middle.
TEST_F(PortalTest, TheDarkPlacesPulseEachAtItsPaceAndTheStarsRiseAtThePortal) {
    OpenPortal();
    const struct {
        PointF at;
        int ms;
    } places[] = {{{261.0f, 224.0f}, 200}, {{937.0f, 160.0f}, 300}, {{460.0f, 670.0f}, 400}};
    std::array<int, 3> reached{-1, -1, -1};
    for (int ms = 0; ms <= 600; ms += 20) {
        Pass();
        for (std::size_t i = 0; i < reached.size(); ++i) {
            if (reached[i] == -1 && Level().GetAniObject(Level().GetDarkPlaces()[i])->GetAlpha() == 48)
                reached[i] = ms;
        }
    }
    for (std::size_t i = 0; i < reached.size(); ++i) {
        SCOPED_TRACE(i);
        const EAniObject* place = Level().GetAniObject(Level().GetDarkPlaces()[i]);
        EXPECT_EQ(place->GetPosition().x, places[i].at.x);
        EXPECT_EQ(place->GetPosition().y, places[i].at.y);
        EXPECT_EQ(place->GetScale().x, 8.0f);
        EXPECT_EQ(place->GetScale().y, 8.0f);
        EXPECT_EQ(reached[i] - reached[0], places[i].ms - places[0].ms);
    }
    const EAniObject* stars = Level().GetAniObject(Level().GetStars());
    EXPECT_EQ(stars->GetPosition().x, 542.0f);
    EXPECT_EQ(stars->GetPosition().y, 300.0f);
}

TEST_F(PortalTest, PhasesTheirTimesAndTheBars) {
    OpenPortal();
    // Each phase with the game time at which it began.
    std::map<int, std::uint32_t> began;
    std::map<int, int> whiteAt;
    const std::uint32_t start = m_now;
    for (int i = 0; i < 800 && Level().GetPortalPhase() != Level00::kPortalLeaving; ++i) {
        const int before = Level().GetPortalPhase();
        Pass();
        const int after = Level().GetPortalPhase();
        if (after != before)
            began[after] = m_now - 20;
        if (after == Level00::kPortalBars && m_now - 20 - began[after] == 740) {
            // Half-way: p = 740 / 1500.
            EXPECT_NEAR(BarY(Level().GetTopBar()), 128.0f * 740.0f / 1500.0f - 128.0f, 0.01f);
            EXPECT_NEAR(BarY(Level().GetBottomBar()), 768.0f - 128.0f * 740.0f / 1500.0f, 0.01f);
        }
        if (after == Level00::kPortalFlash)
            whiteAt[static_cast<int>(m_now - 20 - began[after])] = WhiteAlpha();
    }
    ASSERT_EQ(Level().GetPortalPhase(), Level00::kPortalLeaving);
    // The sparks wait 1.5 s; the bars close in 1.5 s; the flash swells in 1.3 s.
    EXPECT_GT(began[Level00::kPortalWaitDialogue] - start, 1500u);
    EXPECT_LE(began[Level00::kPortalWaitDialogue] - start, 1540u);
    EXPECT_EQ(began[Level00::kPortalBars], began[Level00::kPortalWaitDialogue] + 20);
    EXPECT_GT(began[Level00::kPortalFlashStart] - began[Level00::kPortalBars], 1500u);
    EXPECT_EQ(began[Level00::kPortalFlash], began[Level00::kPortalFlashStart] + 20);
    EXPECT_GT(began[Level00::kPortalClipStart] - began[Level00::kPortalFlash], 1300u);
    EXPECT_EQ(whiteAt[0], 0);
    EXPECT_EQ(whiteAt[660], level00::WhiteFlashAlpha(660));
    EXPECT_EQ(whiteAt[1300], 255);
    // The bars closed at the top and the bottom of the clip's band.
    EXPECT_TRUE(began.count(Level00::kPortalClip));
    // The demo clip is shorter than the 5.5 s the picture waits: its end comes first.
    EXPECT_FALSE(began.count(Level00::kPortalClipEnding));
    EXPECT_TRUE(began.count(Level00::kPortalLeaving));
    EXPECT_NE(Level().GetClip(), -1);
    EXPECT_TRUE(Level().IsClipShown());
}

TEST_F(PortalTest, LeavingAsksForTheLockRoomOnceWithItsStage) {
    OpenPortal();
    ASSERT_TRUE(PassUntil([&] { return Level().GetPortalPhase() == Level00::kPortalLeaving; }, 30000));
    // No level is registered as scene 3 yet.
    SceneRegistry::Instance().Unregister(kSceneLevel002);
    ::testing::internal::CaptureStderr();
    PassFor(3000);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The one request is refused, once.
    std::size_t lines = 0;
    for (const char c : errors)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 1u) << errors;
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 3);
}

TEST_F(PortalTest, AClipThatCannotBeLoadedCountsAsPlayed) {
    // A game folder without the clip on disk.
    testsupport::ScopedGameFolder empty;
    OpenPortal();
    ASSERT_TRUE(PassUntil(
        [&] {
            return Level().GetPortalPhase() < Level00::kPortalWaitDialogue &&
                   Level().GetPortalPhase() >= Level00::kPortalClipStart;
        },
        10000));
    EXPECT_EQ(Level().GetPortalPhase(), Level00::kPortalClipEnded);
    EXPECT_EQ(Level().GetClip(), -1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetPortalPhase() == Level00::kPortalLeaving; }, 10000));
    EXPECT_FALSE(Level().IsClipShown());
}

TEST_F(PortalTest, SparksJumpEveryHundredMilliseconds) {
    ASSERT_TRUE(Build(false));
    const auto sparks = [&] { return Level().GetAniObject(Level().GetSparks())->GetPosition(); };
    Pass();
    EXPECT_EQ(Level().GetFlickerTick(), 0);
    const PointF first = sparks();
    // Within one tick the sparks stay; each new tick they jump to one of their three places.
    PassFor(80);
    EXPECT_EQ(sparks().x, first.x);
    int jumps = 0;
    PointF last = first;
    for (int i = 0; i < 30; ++i) {
        PassFor(100);
        const PointF at = sparks();
        if (at.x != last.x || at.y != last.y)
            ++jumps;
        last = at;
        const bool band = at.y >= 699.0f && at.y < 741.0f && at.x >= 6.0f && at.x < 1020.0f;
        const bool left = at.x <= 250.0f && at.y <= 250.0f - at.x + 0.01f;
        const bool right = at.x >= 774.0f && at.x <= 1024.0f && at.y <= at.x;
        EXPECT_TRUE(band || left || right) << at.x << "," << at.y;
    }
    EXPECT_GE(jumps, 25);
    EXPECT_EQ(Level().GetFlickerTick(),
              static_cast<int>(m_now - 20 - static_cast<std::uint32_t>(Level().GetPhaseClock())) / 100);
}

} // namespace
} // namespace level00test
