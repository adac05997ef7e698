// What the blue, green and red room minigames share, run through the host on the demo game: the
// decoration's places and tints, the opening's length, the skip path and its single result, and
// the answers to the level's messages; and the spiders' room's protocol.
#include "engine/scene/AniObject.h"
#include "game/temple/minigames/Minigame01Scene.h"
#include "game/temple/minigames/Minigame02Scene.h"
#include "game/temple/minigames/Minigame03Scene.h"
#include "game/temple/minigames/Minigame04Scene.h"
#include "tests/game/temple/support/MinigameHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace templetest {
namespace {

struct RoomCase {
    int number;
    std::uint32_t veil;
    ItemPoint star;
    ItemPoint centre;
    int rayCount;
};

// The rooms by the factory's numbers.
constexpr RoomCase kRooms[] = {
    {1, 0x73001064u, {476, -15}, {528, 58}, 4},
    {2, 0x46006410u, {72, 186}, {141, 245}, 4},
    {3, 0x5A641000u, {494, 490}, {563, 549}, 3},
};

TempleRoomMinigame& Room(MinigameHost& host) {
    return host.As<TempleRoomMinigame>();
}

TEST(RoomMinigameFrame, TheHoverRuleLetsTheLastPieceWinAndKeepsItsChoiceInGaps) {
    // Two overlapping pieces and one apart; rectangles are half-open.
    const std::vector<platform::gfx::Rect> pieces{{0, 0, 50, 50}, {40, 0, 90, 50}, {200, 0, 250, 50}};
    const struct {
        int x;
        int y;
        int before;
        int after;
    } cases[] = {
        {10, 10, 2, 0}, {45, 10, 0, 1},  {40, 10, 2, 1},  {39, 10, 2, 0},  {50, 10, 0, 1},
        {90, 10, 0, 0}, {150, 10, 1, 1}, {249, 49, 0, 2}, {250, 10, 1, 1}, {10, 50, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoveredPiece(pieces, c.x, c.y, c.before), c.after) << c.x << "," << c.y;
    // The blue grid ends 94 pixels after its last place.
    constexpr platform::gfx::Rect grid = CTemple_Minigame01Scene::kGrid;
    EXPECT_TRUE(PointInRect(grid, 325, 195));
    EXPECT_TRUE(PointInRect(grid, 688, 562));
    EXPECT_FALSE(PointInRect(grid, 689, 300));
    EXPECT_FALSE(PointInRect(grid, 400, 563));
    EXPECT_FALSE(PointInRect(grid, 324, 300));
}

TEST(RoomMinigameFrame, EachRoomTintsTheScreenAndSpringsItsEffectsOutOfItsCentre) {
    for (const RoomCase& room : kRooms) {
        [&] {
            SCOPED_TRACE(room.number);
            MinigameHost host(room.number);
            ASSERT_TRUE(host.Ready());
            ASSERT_TRUE(host.Init());
            RoomDecorationLayers& layers = Room(host).Decoration();
            const EAniObject* veil = layers.Veil().GetAniObject();
            ASSERT_NE(veil, nullptr);
            EXPECT_EQ(veil->GetColor(), room.veil);
            EXPECT_EQ(veil->GetScale().x, 1024.0f);
            EXPECT_EQ(veil->GetScale().y, 768.0f);
            const EAniObject* star = layers.Star().GetAniObject();
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->GetPosition().x, static_cast<float>(room.star.x));
            EXPECT_EQ(star->GetPosition().y, static_cast<float>(room.star.y));
            // Every ray, line and noise panel starts at the centre, shrunk to nothing.
            ASSERT_EQ(layers.Rays().Items().size(), static_cast<std::size_t>(room.rayCount));
            for (AniArray* group :
                 {static_cast<AniArray*>(&layers.Rays()), static_cast<AniArray*>(&layers.PanelLines()),
                  static_cast<AniArray*>(&layers.PanelNoise())}) {
                for (const AniItem& item : group->Items()) {
                    ASSERT_NE(item.GetAniObject(), nullptr);
                    EXPECT_EQ(item.GetAniObject()->GetPosition().x, static_cast<float>(room.centre.x));
                    EXPECT_EQ(item.GetAniObject()->GetPosition().y, static_cast<float>(room.centre.y));
                    EXPECT_EQ(item.GetAniObject()->GetScale().x, 0.0f);
                }
            }
            // The star pulses between 255 and 128, a second each way: its lowest points lie a little
            // over two seconds apart.
            int lowest = 255;
            int highest = 0;
            std::vector<std::uint32_t> lows;
            int previous = star->GetAlpha();
            bool falling = false;
            for (std::uint32_t t = 0; t < 4500; t += MinigameHost::kStepMs) {
                host.Step();
                const int alpha = star->GetAlpha();
                lowest = std::min(lowest, alpha);
                highest = std::max(highest, alpha);
                // The star moves on every other frame (play and evaluation take turns).
                if (alpha == previous)
                    continue;
                if (falling && alpha > previous)
                    lows.push_back(host.Now());
                falling = alpha < previous;
                previous = alpha;
            }
            EXPECT_EQ(highest, 255);
            EXPECT_GE(lowest, 128);
            EXPECT_LE(lowest, 131);
            ASSERT_EQ(lows.size(), 2u);
            // Each turn of the fade loses a frame or two to its start (the star moves on every other
            // frame in play).
            EXPECT_GE(lows[1] - lows[0], 2000u);
            EXPECT_LE(lows[1] - lows[0], 2300u);
        }();
    }
}

TEST(RoomMinigameFrame, TheOpeningLastsUntilTheNoiseHasAppearedAndPlaysTheRoomsCueOnce) {
    const char16_t* cues[] = {u"mg_1_sound_golo", u"mg_2_sound_golo", u"mg_3_sound_golo"};
    for (const RoomCase& room : kRooms) {
        [&] {
            SCOPED_TRACE(room.number);
            MinigameHost host(room.number);
            ASSERT_TRUE(host.Init());
            TempleRoomMinigame& scene = Room(host);
            host.Step();
            EXPECT_EQ(scene.GetState(), TempleRoomMinigame::kStateIntro);
            EXPECT_EQ(scene.CuePlays(cues[room.number - 1]), 1);
            // The noise's first update starts its 1000 ms; it is over once they are exceeded.
            const std::uint32_t noiseStart = host.Now();
            while (host.Now() <= noiseStart + 1000)
                host.Step();
            EXPECT_EQ(scene.GetState(), TempleRoomMinigame::kStateIntro);
            host.Step();
            EXPECT_EQ(scene.GetState(), TempleRoomMinigame::kStateIntro);
            host.Step();
            EXPECT_NE(scene.GetState(), TempleRoomMinigame::kStateIntro);
            EXPECT_EQ(scene.CuePlays(cues[room.number - 1]), 1);
            EXPECT_TRUE(host.Results().empty());
        }();
    }
}

TEST(RoomMinigameFrame, EveryRoomsCuesFindTheirSoundsInTheDemoGame) {
    const struct {
        int number;
        std::vector<std::u16string> cues;
    } rooms[] = {
        {1, {u"mg_1_sound_golo", u"mg_1_sound_rotate_btn", u"mg_1_sound_hide_btn"}},
        {2, {u"mg_2_sound_golo", u"mg_2_sound_item_placed", u"mg_2_sound_item_moved"}},
        {3, {u"mg_3_sound_golo", u"mg_3_sound_rotate_btn"}},
    };
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.number);
        [&] {
            MinigameHost host(room.number);
            ASSERT_TRUE(host.Init());
            EXPECT_EQ(Room(host).Cues().CueCount(), static_cast<int>(room.cues.size())) << room.number;
            for (const std::u16string& cue : room.cues)
                EXPECT_NE(Room(host).Cues().FindCue(cue), -1) << room.number;
        }();
    }
}

// Skips sent at once (before the first frame), in the opening, in play and after the puzzle is
// solved, for the three rooms.
TEST(RoomMinigameFrame, ASkipInAnyStateFadesThePiecesShrinksTheEffectsAndReportsOnce) {
    for (const RoomCase& room : kRooms) {
        [&] {
            for (const std::uint32_t skipAfter : {0u, 40u, 600u, 2000u}) {
                [&] {
                    SCOPED_TRACE(testing::Message()
                                 << "room " << room.number << ", skip " << skipAfter << " ms after the start");
                    MinigameHost host(room.number);
                    ASSERT_TRUE(host.Init());
                    TempleRoomMinigame& scene = Room(host);
                    host.Pass(skipAfter);
                    EXPECT_EQ(host.Message(kMinigameSkip), room.number == 1 ? 0 : -1);
                    EXPECT_EQ(scene.GetState(), TempleRoomMinigame::kStateSkip);
                    host.Step();
                    EXPECT_EQ(scene.GetState(), TempleRoomMinigame::kStateSkipWait);
                    // The pieces take a second (three for the red buttons) to fade; the effects then a
                    // second to shrink.
                    ASSERT_TRUE(host.PassUntil([&] { return !host.Results().empty(); }, 5000));
                    EXPECT_EQ(host.Results(), std::vector<int>{kMinigameFinished});
                    EXPECT_EQ(scene.GetState(), TempleRoomMinigame::kStateDone);
                    // Nothing more: a late skip or more time publish nothing.
                    host.Message(kMinigameSkip);
                    host.RightPress(500, 400);
                    host.Pass(3000);
                    EXPECT_EQ(host.Results().size(), 1u);
                }();
            }
        }();
    }
}

TEST(RoomMinigameFrame, TheSkipWaitsForTheFirstPieceAndThenForTheLinesToShrink) {
    MinigameHost host(3);
    ASSERT_TRUE(host.Init());
    auto& red = host.As<CTemple_Minigame03Scene>();
    host.Pass(1500);
    ASSERT_TRUE(red.GetState() == TempleRoomMinigame::kStatePlay ||
                red.GetState() == TempleRoomMinigame::kStateEvaluate);
    host.Message(kMinigameSkip);
    host.Step();
    const std::uint32_t fadeAsked = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return red.GetState() == TempleRoomMinigame::kStateSkipVanish; }, 5000));
    // The buttons fade over 3000 ms.
    EXPECT_GE(host.Now() - fadeAsked, 3000u);
    EXPECT_LE(host.Now() - fadeAsked, 3100u);
    EXPECT_EQ(red.Button(0).GetAlpha(), 0);
    const std::uint32_t vanishStart = host.Now();
    ASSERT_TRUE(host.PassUntil([&] { return !host.Results().empty(); }, 3000));
    EXPECT_GT(host.Now() - vanishStart, 1000u);
    EXPECT_LE(host.Now() - vanishStart, 1100u);
}

TEST(RoomMinigameFrame, OnlyTheBlueRoomHandsOutItsCueTableAndOnlyItsRightButtonSkips) {
    for (const RoomCase& room : kRooms) {
        // The right press at once (before the first frame) and in the opening.
        for (const std::uint32_t pressAfter : {0u, 200u}) {
            [&] {
                SCOPED_TRACE(testing::Message()
                             << "room " << room.number << ", right press " << pressAfter << " ms after the start");
                MinigameHost host(room.number);
                ASSERT_TRUE(host.Init());
                TempleRoomMinigame& scene = Room(host);
                const bool blue = room.number == 1;
                EXPECT_EQ(MinigameCueTable(&scene) != nullptr, blue);
                for (int code : {int{kMinigameCueTable}, int{kMinigameStart}, 7})
                    EXPECT_EQ(host.Message(code), blue ? 0 : -1) << code;
                host.Pass(pressAfter);
                EXPECT_EQ(host.RightPress(500, 400), -1);
                EXPECT_EQ(scene.GetState() == TempleRoomMinigame::kStateSkip, blue);
            }();
        }
    }
}

TEST(RoomMinigameFrame, TheSpidersRoomMovesItsBallByTheRightButtonAndReportsASkipOnce) {
    MinigameHost host(4);
    ASSERT_TRUE(host.Init());
    auto& spiders = host.As<CTemple_Minigame04Scene>();
    EXPECT_EQ(host.Message(kMinigameCueTable), -1);
    EXPECT_EQ(MinigameCueTable(&spiders), nullptr);
    const EAniObject* ball = spiders.Ball().GetAniObject();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetPosition().x, 100.0f);

    // A second press during the move starts a new one from where the ball is.
    host.Step();
    EXPECT_EQ(host.RightPress(600, 500), -1);
    host.Pass(500);
    const PointF halfway = ball->GetPosition();
    EXPECT_GT(halfway.x, 300.0f);
    EXPECT_LT(halfway.x, 400.0f);
    host.RightPress(100, 500);
    host.Step();
    EXPECT_NEAR(ball->GetPosition().x, halfway.x, 1.0f);
    host.Pass(1100);
    EXPECT_EQ(ball->GetPosition().x, 100.0f);
    EXPECT_EQ(ball->GetPosition().y, 500.0f);
    // Left presses and moves do nothing.
    host.Click(700, 700);
    host.Pass(200);
    EXPECT_EQ(ball->GetPosition().x, 100.0f);
    EXPECT_TRUE(host.Results().empty());

    host.Message(kMinigameSkip);
    EXPECT_EQ(spiders.GetState(), CTemple_Minigame04Scene::kStateSkip);
    host.Step();
    EXPECT_EQ(spiders.GetState(), CTemple_Minigame04Scene::kStateSkipFade);
    // The ball fades over its second, then the result goes out once.
    host.Pass(900);
    EXPECT_TRUE(host.Results().empty());
    ASSERT_TRUE(host.PassUntil([&] { return !host.Results().empty(); }, 400));
    EXPECT_EQ(ball->GetAlpha(), 0);
    host.Message(kMinigameSkip);
    host.Pass(3000);
    EXPECT_EQ(host.Results(), std::vector<int>{kMinigameFinished});
    EXPECT_EQ(spiders.GetState(), CTemple_Minigame04Scene::kStateDone);
}

} // namespace
} // namespace templetest
