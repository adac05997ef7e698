// The demo level's yard played by mouse: the real game object runs it on a hand clock and every
// press and move reaches it as a platform event. With the door already open the play goes to the
// yard, waits for the nugget collection to begin (strip, tray and the gadget flying in), clicks
// the entry line away, holds the pointer near a nugget until the ring glows in its third band,
// presses the word hint (its particles circle the nugget the gadget points at), picks the three
// nuggets (the coin is made and the collection ends), then clicks six times fast on the bare
// ground: the pointer is dragged toward the middle of the window. Golden frames of the ring and
// of the hint, under a fixed seed; nothing on stderr.
#include "engine/core/GameCodes.h"
#include "engine/data/Random.h"
#include "engine/data/Strings.h"
#include "game/interface/HintParticles.h"
#include "platform/SystemCursor.h"
#include "tests/e2e/DemoLevelRunSupport.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/support/Drawing.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using demorun::Centre;
using demorun::Point;

// An orbit's emission ring plus the little way its slow particles drift.
constexpr float kNearHint = EHintParticles::kOrbitRadius + 15.0f;

// Bright yellow pixels (the hint particles' colour) within an orbit's reach of the point.
int CountYellowNear(const platform::gfx::PixelBuffer& frame, PointF point) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t pixel = frame.At(x, y);
            const int red = static_cast<int>((pixel >> 16) & 0xFFu);
            const int green = static_cast<int>((pixel >> 8) & 0xFFu);
            const int blue = static_cast<int>(pixel & 0xFFu);
            const bool near = std::hypot(static_cast<float>(x) - point.x, static_cast<float>(y) - point.y) <= kNearHint;
            count += near && red >= 200 && green >= 180 && blue <= 160 ? 1 : 0;
        }
    }
    return count;
}

class DemoLevelYard : public demorun::DemoLevelRun {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartLevel([] { RegisterDemoLevel(kSceneLevel001); }));
        m_level = &Level();
        Move(kRoomFloor);
        m_host.Pass(5);
    }

    static constexpr Point kRoomFloor{500, 470};
    // Bare ground in the yard's upper left, away from the nuggets, the well and the paper.
    static constexpr Point kYardGround{150, 200};
    // The word-hint button on the panel.
    static constexpr Point kHintButton{227, 719};
    // Three arcs of particles cover far more than this.
    static constexpr int kLitPixels = 200;

    DemoLevelScene* m_level = nullptr;
};

TEST_F(DemoLevelYard, NuggetsWithTheGadgetThenTheClickPenalty) {
    DemoLevelScene& level = *m_level;
    SeedRandom(27);
    ASSERT_TRUE(level.GetEventStore().SetEventValue(u"door_open", 1));
    ASSERT_TRUE(level.GoToScreen(u"id_yard", 500, nullptr, false, false));
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_yard"; }));

    // The collection begins: the strip and the tray rise, the gadget flies in, the entry line
    // is said. Clicks on the line only move it on.
    ASSERT_TRUE(PassUntil([&] { return level.GetGroupState() == GameScene::kGroupCollecting; }));
    ASSERT_TRUE(PassUntil([&] { return level.GetGudget().GetState() != CGudget::kFlyingIn; }));
    ASSERT_TRUE(PassUntil([&] { return level.IsDialogRunning(); }));
    for (int click = 0; click < 10 && level.IsDialogRunning(); ++click) {
        Click(kYardGround);
        m_host.Pass(5);
    }
    ASSERT_TRUE(PassUntil([&] { return !level.IsDialogRunning(); }));
    EXPECT_FALSE(level.IsClickPenaltyRunning());

    // The pointer 55 px above the nugget the gadget points at: the ring glows in its third band.
    CScreenItem* target = level.GetGudgetTargetItem();
    ASSERT_NE(target, nullptr);
    const Point nugget = Centre(target->takeRegion);
    Move({nugget.x, nugget.y - 55});
    m_host.Pass(29);
    const platform::gfx::PixelBuffer ring = testsupport::CheckedPassFrame(m_host);
    EXPECT_EQ(level.GetGudget().GetBand(), 3);

    // The word hint, asked during the collection, leads to the gadget's target: the first three
    // particles circle its hint point, the other seven stay dark, and the button recharges.
    Move(kHintButton);
    m_host.Pass(4);
    const platform::gfx::PixelBuffer beforeHint = testsupport::CheckedPassFrame(m_host);
    ASSERT_FALSE(level.IsWordHintCharging());
    Click(kHintButton);
    ASSERT_TRUE(PassUntil([&] { return level.IsWordHintCharging(); }));
    CScreenItem* hinted = nullptr;
    EXPECT_EQ(level.GetHintState(&hinted), 0);
    EXPECT_EQ(hinted, target);
    m_host.Pass(24);
    const platform::gfx::PixelBuffer hint = testsupport::CheckedPassFrame(m_host);
    const PointF hintPoint = target->GetHintPosition(level.GetModelEventStore());
    for (int index = 0; index < GameScene::kHintParticleCount; ++index) {
        const ParticleSystem2d* particles = level.GetParticleSystem(level.GetHintParticlesId(index));
        ASSERT_NE(particles, nullptr);
        if (index >= 3) {
            EXPECT_EQ(particles->GetLiveCount(), 0) << index;
            continue;
        }
        EXPECT_GT(particles->GetLiveCount(), 0) << index;
        for (int live = 0; live < particles->GetLiveCount(); ++live) {
            const PointF at = particles->GetLiveParticle(live).position;
            EXPECT_LE(std::hypot(at.x - hintPoint.x, at.y - hintPoint.y), kNearHint)
                << index << ": " << at.x << "," << at.y;
        }
    }
    // And the frame shows them there: the ground round the hidden nugget lights up yellow.
    EXPECT_EQ(CountYellowNear(beforeHint, hintPoint), 0);
    EXPECT_GT(CountYellowNear(hint, hintPoint), kLitPixels);

    // The three nuggets by clicks, each where the gadget leads: resting on it shows the nugget,
    // which a click then takes. The coin is made from them and the collection ends.
    std::vector<std::string> taken;
    for (int nuggets = 0; nuggets < 3; ++nuggets) {
        CScreenItem* next = level.GetGudgetTargetItem();
        ASSERT_NE(next, nullptr);
        const Point at = Centre(next->takeRegion);
        Move(at);
        EXPECT_TRUE(PassUntil([&] { return level.GetAniObject(next->object)->IsVisible(); }));
        Click(at);
        EXPECT_TRUE(PassUntil([&] { return !next->enabled; })) << Utf8FromWide(next->id);
        taken.push_back(Utf8FromWide(next->id));
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"mod_it_03", "mod_it_02", "mod_it_01"}));
    ASSERT_TRUE(PassUntil([&] { return !level.IsGroupModeActive(); }));
    EXPECT_TRUE(Collected(DemoLevelScene::kGroupFinalItem));
    EXPECT_FALSE(level.IsClickPenaltyRunning());

    // The play is handed back once the strip has gone.
    ASSERT_TRUE(PassUntil([&] { return level.IsInteractive(); }));
    m_host.Pass(60);
    ASSERT_FALSE(level.IsDialogRunning());

    // Six fast clicks on the bare ground: the pointer is dragged toward the middle.
    const std::size_t warpsBefore = platform::cursor::GetHeadlessRecord().warps.size();
    for (int click = 0; click < 6; ++click)
        Click(kYardGround);
    m_host.Pass();
    EXPECT_TRUE(level.IsClickPenaltyRunning());
    ASSERT_TRUE(PassUntil([&] { return !level.IsClickPenaltyRunning(); }));
    const std::vector<platform::cursor::PointerWarp> warps = platform::cursor::GetHeadlessRecord().warps;
    ASSERT_GT(warps.size(), warpsBefore + 1);
    // From the press down and to the right, 200-399 px along each axis, each step within the
    // wobble of the straight line to the path's end (the window is not scaled here).
    const platform::cursor::PointerWarp& last = warps.back();
    for (const int pull : {last.x - kYardGround.x, last.y - kYardGround.y}) {
        EXPECT_GE(pull, 200);
        EXPECT_LE(pull, 399);
    }
    // Each axis wobbles up to 30 px, and window pixels are whole.
    const double kOffLine = 30.0 * std::sqrt(2.0) + 2.0;
    const PointF end = level.GetPenaltyPathEnd();
    const double dx = end.x - static_cast<float>(kYardGround.x);
    const double dy = end.y - static_cast<float>(kYardGround.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    for (std::size_t index = warpsBefore; index < warps.size(); ++index) {
        const double ox = warps[index].x - kYardGround.x;
        const double oy = warps[index].y - kYardGround.y;
        EXPECT_LE(std::abs(ox * dy - oy * dx) / length, kOffLine) << warps[index].x << "," << warps[index].y;
    }

    testsupport::ExpectMatchesGolden(ring, "e2e_demo_yard_gadget_band3");
    testsupport::ExpectMatchesGolden(hint, "e2e_demo_yard_hint_orbit");
}

} // namespace
