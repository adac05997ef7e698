// The blue room's pairs through the host: the seeded deal, a tile's flip, the comparison after
// the second tile has opened, the wait before a wrong pair turns back, the vanishing pair, the
// clicks it ignores, and a whole game won by clicks, with a golden frame of the board mid-game.
#include "engine/data/Random.h"
#include "engine/scene/AniObject.h"
#include "game/temple/minigames/Minigame01Scene.h"
#include "tests/game/temple/support/MinigameHost.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

namespace templetest {
namespace {

using Blue = CTemple_Minigame01Scene;

// Tile i's place index (row by row) after SeedRandom(7): a back-to-front shuffle worked out by
// hand from the generator's formula.
constexpr std::array<int, 16> kDealOfSeven{1, 15, 3, 6, 8, 0, 9, 12, 10, 2, 4, 5, 14, 11, 7, 13};

class BluePairs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Ready());
        SeedRandom(7);
        ASSERT_TRUE(host.Init());
        ASSERT_TRUE(host.PassUntil([&] { return blue().GetState() == Blue::kStatePlay; }, 2000));
        // The tiles fade in once play updates them.
        host.Pass(1100);
    }
    Blue& blue() { return host.As<Blue>(); }
    const PairTile& tile(int i) { return blue().Tile(i); }
    void ClickTile(int i) {
        const ItemPoint place = tile(i).GetPlace();
        host.Click(place.x + 43, place.y + 43);
    }
    bool Settled(int i) { return tile(i).GetFlipState() == PairTile::kFlipIdle && !tile(i).IsBusy(); }
    // Opens tile i and waits until it shows its face.
    void Open(int i) {
        ClickTile(i);
        ASSERT_TRUE(host.PassUntil([&] { return Settled(i) && tile(i).GetDrawMode() == PairTile::kDrawOpen; }, 1000));
    }
    // The tile holding the other half of tile i's pair.
    int Partner(int i) {
        for (int j = 0; j < Blue::kTileCount; ++j)
            if (j != i && tile(j).GetValue() == tile(i).GetValue())
                return j;
        return -1;
    }

    MinigameHost host{1};
};

TEST_F(BluePairs, TheSeededDealPutsEveryTileOnItsOwnPlaceAndPairsTileJWithJPlusEight) {
    for (int i = 0; i < Blue::kTileCount; ++i) {
        const int place = kDealOfSeven[static_cast<std::size_t>(i)];
        EXPECT_EQ(tile(i).GetPlace().x, Blue::kColumns[static_cast<std::size_t>(place % 4)]) << i;
        EXPECT_EQ(tile(i).GetPlace().y, Blue::kRows[static_cast<std::size_t>(place / 4)]) << i;
        EXPECT_EQ(tile(i).GetValue(), (i % 8 + 1) * 100) << i;
    }
    // Anchored in their middles: the frame's rectangle is the place, 86 pixels square.
    const platform::gfx::Rect rect = tile(5).GetScreenRect();
    EXPECT_EQ(rect.left, tile(5).GetPlace().x);
    EXPECT_EQ(rect.top, tile(5).GetPlace().y);
    EXPECT_EQ(rect.right - rect.left, 86);
}

TEST_F(BluePairs, ATileOpensInTwoFlipTimesNarrowingToItsMiddle) {
    ClickTile(3);
    const std::uint32_t clicked = host.Now();
    AniItem& frame = const_cast<PairTile&>(tile(3)).GetItem(0);
    float narrowest = 1.0f;
    std::uint32_t narrowestAt = 0;
    while (!(Settled(3) && tile(3).GetDrawMode() == PairTile::kDrawOpen) && host.Now() < clicked + 1000) {
        host.Step();
        if (frame.GetAniObject()->GetScale().x < narrowest) {
            narrowest = frame.GetAniObject()->GetScale().x;
            narrowestAt = host.Now();
        }
        // Narrowing keeps the tile's middle in place.
        EXPECT_EQ(frame.GetAniObject()->GetPosition().x, static_cast<float>(tile(3).GetPlace().x + 43));
    }
    // Evaluation, the request and two steps of 150 ms that each end once exceeded; the tiles move
    // on every other frame (play and evaluation take turns).
    EXPECT_GE(host.Now() - clicked, 300u);
    EXPECT_LE(host.Now() - clicked, 500u);
    EXPECT_EQ(narrowest, 0.0f);
    EXPECT_GE(narrowestAt - clicked, 150u);
    EXPECT_LE(narrowestAt - clicked, 300u);
    EXPECT_EQ(frame.GetAniObject()->GetScale().x, 1.0f);
    EXPECT_EQ(blue().CuePlays(u"mg_1_sound_rotate_btn"), 1);
}

TEST_F(BluePairs, AWrongPairIsComparedOnceOpenWaitsSixHundredMillisecondsAndTurnsBack) {
    const int first = 0;
    const int second = Partner(first) == 1 ? 2 : 1;
    Open(first);
    ClickTile(second);
    ASSERT_TRUE(host.PassUntil([&] { return tile(second).GetDrawMode() == PairTile::kDrawOpen; }, 1000));
    ASSERT_TRUE(host.PassUntil([&] { return tile(second).GetFlipState() == PairTile::kFlipIdle; }, 1000));
    const std::uint32_t opened = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return tile(second).GetFlipState() == PairTile::kFlipCloseWait; }, 200));
    // Compared at the evaluation after the opening ended, both at once.
    EXPECT_LE(host.Now() - opened, 60u);
    EXPECT_EQ(tile(first).GetFlipState(), PairTile::kFlipCloseWait);
    const std::uint32_t compared = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return tile(first).GetDrawMode() == PairTile::kDrawCovered; }, 2000));
    // 600 ms of waiting, then a flip time narrowing the face.
    EXPECT_GE(host.Now() - compared, 750u);
    EXPECT_LE(host.Now() - compared, 950u);
    ASSERT_TRUE(host.PassUntil([&] { return Settled(first) && Settled(second); }, 1000));
    EXPECT_FALSE(tile(first).IsMatched());
    EXPECT_TRUE(tile(first).IsHighlightable());
    EXPECT_EQ(blue().GetPairsFound(), 0);
    EXPECT_EQ(tile(second).GetDrawMode(), PairTile::kDrawCovered);
}

TEST_F(BluePairs, ARightPairVanishesInHalfASecond) {
    const int partner = Partner(4);
    Open(4);
    ClickTile(partner);
    ASSERT_TRUE(host.PassUntil([&] { return tile(partner).IsMatched(); }, 1000));
    EXPECT_TRUE(tile(4).IsMatched());
    EXPECT_EQ(blue().GetPairsFound(), 1);
    EXPECT_EQ(blue().CuePlays(u"mg_1_sound_hide_btn"), 1);
    const std::uint32_t matched = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return !tile(partner).Frame().IsFading(); }, 1000));
    EXPECT_GE(host.Now() - matched, 540u);
    EXPECT_LE(host.Now() - matched, 640u);
    EXPECT_EQ(tile(4).Frame().GetAlpha(), 0);
    // A matched tile takes no click.
    ClickTile(4);
    host.Pass(100);
    EXPECT_EQ(tile(4).GetDrawMode(), PairTile::kDrawOpen);
    EXPECT_EQ(tile(4).GetFlipState(), PairTile::kFlipIdle);
    EXPECT_EQ(blue().CuePlays(u"mg_1_sound_rotate_btn"), 2);
}

TEST_F(BluePairs, ClicksOnTheOpenTileOrWhileATileFlipsChangeNothing) {
    ClickTile(6);
    host.Pass(120);
    ASSERT_TRUE(tile(6).IsBusy());
    // Another tile while the first flips, then the open first tile itself.
    ClickTile(7);
    ASSERT_TRUE(host.PassUntil([&] { return Settled(6); }, 1000));
    host.Pass(200);
    EXPECT_EQ(tile(7).GetDrawMode(), PairTile::kDrawCovered);
    ClickTile(6);
    host.Pass(400);
    EXPECT_EQ(tile(6).GetDrawMode(), PairTile::kDrawOpen);
    EXPECT_EQ(tile(6).GetFlipState(), PairTile::kFlipIdle);
    EXPECT_EQ(blue().CuePlays(u"mg_1_sound_rotate_btn"), 1);
}

TEST_F(BluePairs, AClickInAGapActsOnTheTileHoveredLast) {
    // Tiles are 86 wide on a 90 pixel pitch: x 411..414 is a gap inside the grid.
    ASSERT_EQ(blue().GetHovered(), 0);
    host.Press(413, 300);
    ASSERT_TRUE(host.PassUntil([&] { return Settled(0) && tile(0).GetDrawMode() == PairTile::kDrawOpen; }, 1000));
    const int target = Partner(0) == 9 ? 10 : 9;
    const ItemPoint place = tile(target).GetPlace();
    host.Move(place.x + 10, place.y + 10);
    EXPECT_EQ(blue().GetHovered(), target);
    host.Move(place.x + 88, place.y + 10);
    EXPECT_EQ(blue().GetHovered(), target);
    host.Press(place.x + 88, place.y + 10);
    ASSERT_TRUE(host.PassUntil([&] { return tile(target).GetDrawMode() == PairTile::kDrawOpen; }, 1000));
    // Outside the grid a press does nothing.
    host.Pass(2000);
    host.Press(100, 100);
    host.Pass(400);
    EXPECT_EQ(tile(target).GetDrawMode(), PairTile::kDrawCovered);
}

TEST_F(BluePairs, EightPairsFoundByClicksFadeTheTilesShowTheImageAndReportOnce) {
    int found = 0;
    for (int i = 0; i < Blue::kPairCount; ++i) {
        const int partner = Partner(i);
        Open(i);
        ClickTile(partner);
        ASSERT_TRUE(host.PassUntil([&] { return tile(partner).IsMatched(); }, 1000)) << i;
        // The second tile stays busy until its next update; a click before that is ignored.
        ASSERT_TRUE(host.PassUntil([&] { return Settled(partner); }, 100));
        ++found;
        if (found == 3) {
            // Mid-game: three pairs gone, the fourth's first tile open under the pointer.
            ASSERT_TRUE(host.PassUntil([&] { return !tile(partner).Frame().IsFading(); }, 1000));
            Open(3);
            host.Move(20, 20);
            host.Pass(400);
            testsupport::ExpectMatchesGolden(host.Frame(), "temple_blue_pairs_midgame");
            // Close it again by a wrong second choice.
            ClickTile(Partner(3) == 4 ? 5 : 4);
            ASSERT_TRUE(
                host.PassUntil([&] { return Settled(3) && tile(3).GetDrawMode() == PairTile::kDrawCovered; }, 3000));
        }
    }
    EXPECT_EQ(blue().GetPairsFound(), 8);
    // The next evaluation fades every tile over its second; the image shows only after.
    ASSERT_TRUE(host.PassUntil([&] { return blue().IsSolved(); }, 200));
    const std::uint32_t solved = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return blue().GetFinalImage().GetState() != FinalImage::kStateLoaded; }, 2000));
    EXPECT_GE(host.Now() - solved, 1000u);
    EXPECT_FALSE(tile(0).Frame().IsFading());
    ASSERT_TRUE(host.PassUntil([&] { return blue().GetState() == Blue::kStateVanish; }, 4000));
    EXPECT_EQ(blue().CuePlays(u"mg_1_sound_golo"), 2);
    // The image grew over a second and holds at its own size while the effects fade (it grows by
    // the progress of its last step, so a frame's worth over).
    const EAniObject* image = blue().GetFinalImage().GetAniObject();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_GE(image->GetScale().x, 1.0f);
    EXPECT_LE(image->GetScale().x, 1.05f);
    ASSERT_TRUE(host.PassUntil([&] { return !host.Results().empty(); }, 2000));
    host.Pass(2000);
    EXPECT_EQ(host.Results(), std::vector<int>{kMinigameFinished});
    EXPECT_EQ(blue().GetState(), Blue::kStateDone);
}

} // namespace
} // namespace templetest
