// The green room's swap puzzle through the host: the start layout on every build, choosing,
// deselecting and swapping, the pieces that lock at home, a swap that brings two home, and a
// whole puzzle solved by clicks, with a golden frame of the board mid-game.
#include "engine/scene/AniObject.h"
#include "game/temple/minigames/Minigame02Scene.h"
#include "game/temple/minigames/MinigameProtocol.h"
#include "tests/game/temple/support/MinigameHost.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace templetest {
namespace {

using Green = CTemple_Minigame02Scene;

// The home place each piece starts on, worked out by hand from the chain of swaps.
constexpr std::array<int, 16> kGreenStart{13, 12, 10, 2, 1, 15, 3, 9, 6, 11, 0, 5, 8, 14, 7, 4};

ItemPoint Home(int place) {
    return Green::kHomePlaces[static_cast<std::size_t>(place)];
}

class GreenSwap : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Ready());
        ASSERT_TRUE(host.Init());
        ASSERT_TRUE(host.PassUntil([&] { return green().GetState() == Green::kStatePlay; }, 2000));
        host.Pass(2100);
    }
    Green& green() { return host.As<Green>(); }
    void ClickPiece(int i) {
        const ItemPoint at = green().Piece(i).GetPosition();
        host.Click(at.x + 52, at.y + 52);
    }
    // The piece lying on piece i's home place.
    int PieceOnHomeOf(int i) {
        for (int j = 0; j < Green::kPieceCount; ++j)
            if (PointsEqual(green().Piece(j).GetPosition(), Home(i)))
                return j;
        return -1;
    }
    // Chooses a then b and waits for the swap and its settling.
    void SwapPieces(int a, int b) {
        ClickPiece(a);
        ClickPiece(b);
        host.Pass(100);
        ASSERT_TRUE(host.PassUntil([&] { return !green().Piece(a).IsMoving() && !green().Piece(b).IsMoving(); }, 1000));
        host.Pass(60);
    }

    MinigameHost host{2};
};

TEST(GreenSwapBuilds, EveryBuildStartsFromTheSameScrambledLayout) {
    EXPECT_EQ(Green::StartLayout(), kGreenStart);
    for (int build = 0; build < 20; ++build) {
        SCOPED_TRACE(build);
        [&] {
            MinigameHost host(2);
            ASSERT_TRUE(host.Init());
            auto& green = host.As<Green>();
            for (int i = 0; i < Green::kPieceCount; ++i) {
                const ItemPoint start = Home(kGreenStart[static_cast<std::size_t>(i)]);
                ASSERT_TRUE(PointsEqual(green.Piece(i).GetPosition(), start)) << "build " << build << " piece " << i;
                ASSERT_TRUE(PointsEqual(green.OpenPiece(i).GetPosition(), start))
                    << "build " << build << " piece " << i;
            }
            EXPECT_EQ(green.GetPlacedCount(), 0) << build;
        }();
    }
}

TEST_F(GreenSwap, PlaceFourteenLiesAPixelRightOfItsColumn) {
    EXPECT_EQ(Home(14).x, 540);
    EXPECT_EQ(Home(14).y, 489);
    EXPECT_EQ(Home(10).x, 539);
    // Piece 13 starts there.
    EXPECT_EQ(green().Piece(13).GetAniObject()->GetPosition().x, 540.0f);
}

TEST_F(GreenSwap, ASwapMovesBothPiecesInHalfASecondAndLocksTheOneThatCameHome) {
    // Piece 0 lies on home 13; the piece on home 0 goes there in exchange.
    const int other = PieceOnHomeOf(0);
    ASSERT_EQ(other, 10);
    ClickPiece(0);
    EXPECT_EQ(green().GetClickPhase(), 2);
    ClickPiece(other);
    EXPECT_EQ(green().GetClickPhase(), 1);
    host.Pass(60);
    ASSERT_TRUE(green().Piece(0).IsMoving());
    EXPECT_EQ(green().CuePlays(u"mg_2_sound_item_moved"), 1);
    EXPECT_FALSE(green().IsHighlightAllowed());
    // Clicks while the swap runs are ignored.
    ClickPiece(5);
    EXPECT_EQ(green().GetClickPhase(), 1);
    ASSERT_TRUE(host.PassUntil([&] { return !green().Piece(0).IsMoving(); }, 1000));
    EXPECT_TRUE(PointsEqual(green().Piece(0).GetPosition(), Home(0)));
    EXPECT_EQ(green().Piece(0).GetAniObject()->GetPosition().x, static_cast<float>(Home(0).x));
    EXPECT_TRUE(PointsEqual(green().Piece(other).GetPosition(), Home(13)));
    EXPECT_TRUE(PointsEqual(green().OpenPiece(other).GetPosition(), Home(13)));
    EXPECT_EQ(green().GetPlacedCount(), 1);
    EXPECT_TRUE(green().Piece(0).IsInPlace());
    EXPECT_FALSE(green().Piece(other).IsInPlace());
    // Once still, the home piece changes into its open picture over 500 ms.
    host.Pass(60);
    EXPECT_EQ(green().CuePlays(u"mg_2_sound_item_placed"), 1);
    host.Pass(600);
    EXPECT_EQ(green().Piece(0).GetAlpha(), 0);
    EXPECT_EQ(green().OpenPiece(0).GetAlpha(), 255);
    EXPECT_EQ(green().OpenPiece(other).GetAlpha(), 0);
    EXPECT_EQ(green().Piece(other).GetAlpha(), 255);

    // A piece at home is no choice, neither first nor second.
    ClickPiece(0);
    EXPECT_EQ(green().GetClickPhase(), 1);
    ClickPiece(3);
    ClickPiece(0);
    EXPECT_EQ(green().GetClickPhase(), 2);
    host.Pass(600);
    EXPECT_EQ(green().CuePlays(u"mg_2_sound_item_moved"), 1);
}

TEST_F(GreenSwap, TheFirstChoicePulsesUntilItIsChosenAgain) {
    ClickPiece(4);
    ASSERT_EQ(green().GetFirst(), 4);
    EXPECT_EQ(green().Piece(4).GetAlpha(), 96);
    EXPECT_TRUE(green().SelectionFrame().GetAniObject()->IsVisible());
    EXPECT_EQ(green().SelectionFrame().GetAniObject()->GetPosition().x,
              static_cast<float>(green().Piece(4).GetPosition().x));
    host.Pass(1000);
    // Up to 255 in 500 ms and back towards 96.
    EXPECT_LT(green().Piece(4).GetAlpha(), 255);
    ClickPiece(4);
    EXPECT_EQ(green().GetClickPhase(), 0);
    EXPECT_FALSE(green().SelectionFrame().GetAniObject()->IsVisible());
    host.Pass(700);
    EXPECT_EQ(green().Piece(4).GetAlpha(), 255);
    EXPECT_FALSE(green().Piece(4).IsFading());
    host.Pass(600);
    EXPECT_TRUE(PointsEqual(green().Piece(4).GetPosition(), Home(1)));
}

TEST_F(GreenSwap, SixteenPiecesSwappedHomeByClicksEndTheMinigameOnce) {
    int swaps = 0;
    for (int i = 0; i < Green::kPieceCount; ++i) {
        if (green().Piece(i).IsInPlace())
            continue;
        const int before = green().GetPlacedCount();
        const int other = PieceOnHomeOf(i);
        SwapPieces(i, other);
        ++swaps;
        // The last swap of the single cycle brings both pieces home.
        EXPECT_EQ(green().GetPlacedCount() - before, swaps == 15 ? 2 : 1) << i;
        EXPECT_EQ(green().CuePlays(u"mg_2_sound_item_placed"), green().GetPlacedCount()) << i;
        if (swaps == 6) {
            ClickPiece(PieceOnHomeOf(i + 1 < 16 ? i + 1 : 0));
            host.Move(20, 20);
            host.Pass(300);
            testsupport::ExpectMatchesGolden(host.Frame(), "temple_green_swap_midgame");
            ClickPiece(green().GetFirst());
            host.Pass(600);
        }
    }
    EXPECT_EQ(swaps, 15);
    EXPECT_TRUE(green().IsSolved());
    EXPECT_EQ(green().GetPlacedCount(), 16);
    // The hovered piece changes into its open picture (500 ms), 1500 ms pass, the picture fades
    // in over a second, 1500 ms more, then it flies.
    ASSERT_TRUE(host.PassUntil([&] { return green().GetState() == Green::kStateFinalFade; }, 1000));
    const std::uint32_t finalStart = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return green().GetState() == Green::kStateFinalShow; }, 3000));
    EXPECT_GT(host.Now() - finalStart, 2000u);
    EXPECT_LE(host.Now() - finalStart, 2100u);
    ASSERT_TRUE(host.PassUntil([&] { return green().GetState() == Green::kStateFinalHold; }, 2000));
    const std::uint32_t held = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return green().GetState() == Green::kStateVanish; }, 4000));
    EXPECT_GT(host.Now() - held, 1500u);
    EXPECT_LE(host.Now() - held, 1560u);
    EXPECT_EQ(green().FinalPicture().GetAniObject()->GetAlpha(), 255);
    EXPECT_EQ(green().CuePlays(u"mg_2_sound_golo"), 2);
    ASSERT_TRUE(host.PassUntil([&] { return !host.Results().empty(); }, 2000));
    // Flown into the effects' centre and shrunk away.
    EXPECT_EQ(green().FinalPicture().GetAniObject()->GetPosition().x, 141.0f);
    EXPECT_EQ(green().FinalPicture().GetAniObject()->GetPosition().y, 245.0f);
    host.Pass(2000);
    EXPECT_EQ(host.Results(), std::vector<int>{kMinigameFinished});
}

} // namespace
} // namespace templetest
