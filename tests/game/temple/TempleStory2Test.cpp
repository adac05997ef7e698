// The green room's chain and motion steps, the chain's waits for what the player watches, the
// stairway's flight, the second statue's items, the red room's pedestal and crystal, and the
// knife's sequence, on the demo temple with the level's own script.
#include "engine/data/Strings.h"
#include "engine/scene/AniObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "engine/scene/SceneParamCodes.h"
#include "game/scene/ContactObject.h"
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"
#include "tests/game/levels/OwnClockLevelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The level as the game builds it, its script members opened to the tests.
class StoryTemple : public CLevel10_Temple {
public:
    using CLevel10_Temple::m_flyingStartPositions;
    using CLevel10_Temple::m_greenBeamPhase;
    using CLevel10_Temple::m_greenBeamSprites;
    using CLevel10_Temple::m_greenRayPhase;
    using CLevel10_Temple::m_greenRaySprites;
    using CLevel10_Temple::m_kitTwoTimers;
    using CLevel10_Temple::m_liftBasePositions;
    using CLevel10_Temple::m_liftFlightStep;
    using CLevel10_Temple::m_liftFloatSeconds;
    using CLevel10_Temple::m_liftPhase;
    using CLevel10_Temple::m_liftSprites;
    using CLevel10_Temple::m_postamentCrystalShown;
    using CLevel10_Temple::m_postamentPartStarted;
    using CLevel10_Temple::m_redLaunchPending;
    using CLevel10_Temple::m_shakeActive;
    using CLevel10_Temple::m_staffState;
    using CLevel10_Temple::m_staffTimer;
    using CLevel10_Temple::m_stonePosition;
    using CLevel10_Temple::m_stonesStep;
    using CLevel10_Temple::RunLevelStateBranch;
    using CLevel10_Temple::RunRedCrystalWatchers;
    using CLevel10_Temple::ScriptFade;
    using CLevel10_Temple::ScriptMoveBy;

protected:
    bool SaveNow() override { return true; }
    void EndGame() override {}
};

class TempleStory2Test : public leveltest::OwnClockLevelTest<StoryTemple> {
protected:
    // Room play in the green (or another) room, the first dialogue already heard.
    void BuildIn(const char16_t* screen) {
        ASSERT_TRUE(Build(0, false));
        SetEvent(u"find_father", 1);
        // The red room's first-entry comics already seen: these tests play the room itself.
        SetEvent(u"room3_comics", 1);
        Temple().GoToScreen(screen, -1, nullptr, false, false);
    }
    StoryTemple& Temple() { return *m_level; }
    int Object(const char16_t* id) { return m_level->FindObjectByName(id, nullptr); }
    EAniObject* Ani(const char16_t* id) { return m_level->GetAniObject(Object(id)); }
    PointF Position(const char16_t* id) {
        const EAniObject* ani = Ani(id);
        return ani ? ani->GetPosition() : PointF{-9999, -9999};
    }
    std::u16string Screen() {
        const std::u16string* id = m_level->GetCurrentScreenId();
        return id ? *id : std::u16string();
    }
    CContactObject* Contact(const char16_t* id) { return m_level->FindContactObjectById(id, m_level->GetRootScreen()); }
};

TEST_F(TempleStory2Test, TheGreenRoomChainRunsItsValuesInOrderToTheStairway) {
    BuildIn(u"id_room3");
    // The ring on the lift, locked as a level's data may have it.
    CScreenItem* ring = Temple().FindItemById(u"kit_00__2", CScreenItem::kKindItem, false);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->state, CScreenItem::kStateNotActive);
    ring->locked = true;
    ring->keyForLocked = true;
    SetEvent(u"level_state", 16);
    std::vector<int> seen{16};
    auto note = [&] {
        const int value = Event(u"level_state");
        if (value != seen.back())
            seen.push_back(value);
    };
    // The player's use of the lift (33 -> 34) comes from its reaction; here the test stands in.
    ASSERT_TRUE(PassUntil(
        [&] {
            note();
            return seen.back() == 33;
        },
        30000));
    EXPECT_FALSE(ring->locked);
    EXPECT_FALSE(ring->keyForLocked);
    EXPECT_EQ(ring->state, CScreenItem::kStateNotActive)
        << "the lift's arrival only unlocks the ring on it: it must not show or be taken before its time";
    SetEvent(u"level_state", 34);
    seen.push_back(34);
    ASSERT_TRUE(PassUntil(
        [&] {
            note();
            return seen.back() == 44;
        },
        30000));
    const std::vector<int> expected{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 2600, 2601, 26, 27, 28,
                                    29, 30, 31, 32, 33, 34, 37, 38, 39, 40, 41,   42,   43, 44};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Event(u"lift_from_podval"), 1);
    EXPECT_EQ(Event(u"minigame_green"), 2);
    EXPECT_EQ(Event(u"lift_flying"), 1);
    EXPECT_EQ(Event(u"red_room_open"), 1);
    EXPECT_EQ(Event(u"move_stones"), 1);
    // What the chain leaves lit: the lift's frame shown, the gate's glow and the beams gone.
    EXPECT_EQ(Ani(u"cobj_20__2")->GetAlpha(), 255);
    EXPECT_EQ(Ani(u"cobj_49__2")->GetAlpha(), 0);
    for (const char16_t* id : {u"cobj_01__2", u"cobj_06__2", u"cobj_10__2"})
        EXPECT_EQ(Ani(id)->GetAlpha(), 0);
    EXPECT_EQ(Ani(u"cobj_40__2")->GetAlpha(), 255);
    // The lift's parts are drawn in front once it hovers.
    for (const char16_t* id : {u"cobj_20__2", u"spr_ani_02__2", u"cobj_22__2", u"cobj_23__2", u"cobj_24__2"}) {
        SCOPED_TRACE(Utf8FromWide(id));
        [&] {
            ASSERT_NE(Contact(id), nullptr);
            EXPECT_EQ(Contact(id)->drawMode, CContactObject::kDrawSuperFront);
        }();
    }
}

// A chain step that waits for a piece the player watches starts only once that piece has
// finished moving or fading in, however long it takes.
TEST_F(TempleStory2Test, ChainStepsWaitForThePieceThePlayerWatches) {
    enum Busy { kMoving, kFading };
    const struct {
        const char* what;
        const char16_t* screen;
        int value;
        const char16_t* piece;
        Busy busy;
        int next;
    } waits[] = {
        {"the passage opens before the stair's last step has landed", u"id_room", 6, u"cobj_19", kMoving, 7},
        {"the gate's seal blinks before the gate has faded in", u"id_room3", 2601, u"cobj_40__2", kFading, 26},
    };
    constexpr int kBusyMs = 600;
    for (const auto& wait : waits) {
        SCOPED_TRACE(Utf8FromWide(wait.piece));
        BuildIn(wait.screen);
        StoryTemple& temple = Temple();
        const int piece = Object(wait.piece);
        ASSERT_NE(piece, -1);
        if (wait.busy == kMoving) {
            temple.ScriptMoveBy(piece, 0, -10, kBusyMs);
        } else {
            temple.SetObjectParam(piece, kObjAlpha, 0, 0);
            temple.ScriptFade(piece, 255, kBusyMs);
        }
        SetEvent(u"level_state", wait.value);
        const std::uint32_t start = m_now;
        ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") != wait.value; }, 3000));
        EXPECT_EQ(Event(u"level_state"), wait.next);
        EXPECT_GE(m_now - start, static_cast<std::uint32_t>(kBusyMs)) << wait.what;
    }
}

TEST_F(TempleStory2Test, TheGreenRaysComeWithTheirBeamsAndGoWithThemAndTheGateRaisesDust) {
    BuildIn(u"id_room3");
    StoryTemple& temple = Temple();
    ParticleSystem2d* rays[] = {temple.GetParticleSystem(temple.GetGlowEmitters()[0]),
                                temple.GetParticleSystem(temple.GetGlowEmitters()[1])};
    ParticleSystem2d* dust = temple.GetParticleSystem(temple.GetSmokeEmitters()[0]);
    ASSERT_NE(rays[0], nullptr);
    ASSERT_NE(rays[1], nullptr);
    ASSERT_NE(dust, nullptr);
    // Which ray runs when each value is first reached (after the branch that set it).
    struct Seen {
        int value;
        bool first;
        bool second;
    };
    std::vector<Seen> seen;
    SetEvent(u"level_state", 16);
    bool dustAtGate = false;
    ASSERT_TRUE(PassUntil(
        [&] {
            const int value = Event(u"level_state");
            if (seen.empty() || seen.back().value != value)
                seen.push_back({value, rays[0]->IsRunning(), rays[1]->IsRunning()});
            if (value == 31 && dust->IsRunning() && dust->GetPosition().x == 590.0f && dust->GetPosition().y == 490.0f)
                dustAtGate = true;
            return value == 33;
        },
        30000));
    auto at = [&](int value) -> Seen {
        for (const Seen& entry : seen)
            if (entry.value == value)
                return entry;
        ADD_FAILURE() << value << " not seen";
        return {value, false, false};
    };
    const Seen expected[] = {{17, false, false}, {18, true, false},  {19, true, true},
                             {24, true, false},  {25, false, false}, {26, false, false}};
    for (const Seen& row : expected) {
        const Seen got = at(row.value);
        EXPECT_EQ(got.first, row.first) << row.value;
        EXPECT_EQ(got.second, row.second) << row.value;
    }
    // The rays stand at their places in the room.
    EXPECT_EQ(rays[0]->GetPosition().x, 122.0f);
    EXPECT_EQ(rays[1]->GetPosition().x, 660.0f);
    EXPECT_TRUE(dustAtGate);
}

TEST_F(TempleStory2Test, TheGatePiecesDropTogetherThenPartUnequally) {
    BuildIn(u"id_room3");
    // The left pair parts 87 px to the left, the right pair 173 px to the right.
    struct {
        const char* what;
        const char16_t* id;
        int apart;
        PointF from{};
    } pieces[] = {{"left gate piece cobj_40__2", u"cobj_40__2", -87},
                  {"left gate piece cobj_42__2", u"cobj_42__2", -87},
                  {"right gate piece cobj_41__2", u"cobj_41__2", 173},
                  {"right gate piece cobj_43__2", u"cobj_43__2", 173}};
    for (auto& piece : pieces)
        piece.from = Position(piece.id);
    SetEvent(u"level_state", 28);
    ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") == 33; }, 10000));
    for (const auto& piece : pieces) {
        EXPECT_EQ(Position(piece.id).x, static_cast<float>(static_cast<int>(piece.from.x) + piece.apart))
            << piece.what << " has not parted by " << piece.apart << " px";
        EXPECT_EQ(Position(piece.id).y, static_cast<float>(static_cast<int>(piece.from.y) + 21))
            << piece.what << " has not dropped by 21 px";
    }
}

TEST_F(TempleStory2Test, TheSwayFlickersWithinItsAlphasAndLetsTheScriptOnInItsWindow) {
    BuildIn(u"id_room3");
    StoryTemple& temple = Temple();
    temple.m_greenBeamSprites = {Object(u"cobj_01__2"), Object(u"cobj_02__2"), Object(u"cobj_03__2")};
    temple.m_greenRaySprites = {Object(u"cobj_06__2"), Object(u"cobj_07__2"), Object(u"cobj_08__2")};
    temple.m_greenBeamPhase = 0;
    temple.m_greenRayPhase = 0;
    const std::uint32_t start = 50000;
    temple.GreenSwayStep(start);

    // At 1.5 s (f 0.3): the 15-pixel sway and the flicker of each of the six sprites.
    temple.GreenSwayStep(start + 1500);
    const struct {
        const char16_t* id;
        float x;
        float y;
        int alpha;
    } at1500[] = {
        {u"cobj_01__2", 210.135f, 0, 251}, {u"cobj_02__2", 130.703f, 131, 229}, {u"cobj_03__2", 163.568f, 0, 233},
        {u"cobj_06__2", 681.135f, 0, 174}, {u"cobj_07__2", 726.703f, 0, 141},   {u"cobj_08__2", 691.568f, 0, 160},
    };
    for (const auto& row : at1500) {
        SCOPED_TRACE(Utf8FromWide(row.id));
        [&] {
            const EAniObject* ani = Ani(row.id);
            ASSERT_NE(ani, nullptr);
            EXPECT_NEAR(ani->GetPosition().x, row.x, 0.01f) << std::string(row.id, row.id + 10);
            EXPECT_EQ(ani->GetPosition().y, row.y);
            EXPECT_EQ(ani->GetAlpha(), row.alpha) << std::string(row.id, row.id + 10);
        }();
    }

    // A whole period: every alpha between 127 and 255, each sprite flickering over most of it.
    for (const auto& row : at1500) {
        int low = 255;
        int high = 0;
        for (std::uint32_t t = 0; t <= 10000; t += 7) {
            temple.GreenSwayStep(start + t);
            low = std::min<int>(low, Ani(row.id)->GetAlpha());
            high = std::max<int>(high, Ani(row.id)->GetAlpha());
        }
        EXPECT_GE(low, 127);
        EXPECT_LE(low, 130);
        EXPECT_GE(high, 254);
    }

    // "level_state" 19 moves on only while the rays have swayed more than 2.5 s and less than 5 s.
    const struct {
        std::uint32_t at;
        int after;
    } window[] = {{2500, 19}, {2501, 20}, {4999, 20}, {5000, 19}, {7000, 19}};
    for (const auto& row : window) {
        SetEvent(u"level_state", 19);
        temple.GreenSwayStep(start + row.at);
        EXPECT_EQ(Event(u"level_state"), row.after) << row.at;
    }
    // A stopped group is left where it is.
    temple.m_greenRayPhase = -1;
    const PointF before = Position(u"cobj_06__2");
    SetEvent(u"level_state", 19);
    temple.GreenSwayStep(start + 3000);
    EXPECT_EQ(Position(u"cobj_06__2").x, before.x);
    EXPECT_EQ(Event(u"level_state"), 19);
}

// The fall starts from where the rise ended: risen short, the stones would jump when they fall.
// ("cobj_30__2", the seventh, is centred on itself when the stones are freed.)
TEST_F(TempleStory2Test, TheStonesRise135PixelsBeforeTheyAreFreed) {
    BuildIn(u"id_room3");
    const char16_t* stones[] = {u"cobj_26__2", u"cobj_27__2", u"cobj_28__2",
                                u"cobj_29__2", u"cobj_31__2", u"cobj_33__2"};
    std::vector<PointF> from;
    for (const char16_t* stone : stones)
        from.push_back(Position(stone));
    SetEvent(u"level_state", 20);
    ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") == 22; }, 5000));
    for (std::size_t i = 0; i < std::size(stones); ++i) {
        EXPECT_EQ(Position(stones[i]).x, from[i].x) << Utf8FromWide(stones[i]);
        EXPECT_EQ(Position(stones[i]).y, from[i].y - 135.0f) << Utf8FromWide(stones[i]) << " has not risen 135 px";
    }
}

TEST_F(TempleStory2Test, TheStonesFallInOneSecondAndTheirDustEndsTheStep) {
    BuildIn(u"id_room3");
    StoryTemple& temple = Temple();
    temple.m_stonePosition = {600, 200};
    temple.m_stonesStep = 0;
    const std::uint32_t start = 60000;
    temple.StoneFallStep(start);
    EXPECT_EQ(temple.m_stonesStep, 1);

    // Half a second: f is 0.25 sideways and 0.0625 downwards.
    temple.StoneFallStep(start + 500);
    const struct {
        const char16_t* id;
        float x;
        float y;
    } atHalf[] = {{u"cobj_26__2", 867.0f, 383.25f},   {u"cobj_29__2", 844.0f, 331.5f},
                  {u"cobj_33__2", 893.0f, 321.375f},  {u"cobj_27__2", 669.75f, 365.0f},
                  {u"cobj_28__2", 495.5f, 314.4375f}, {u"cobj_31__2", 483.5f, 309.875f},
                  {u"cobj_30__2", 612.0f, 215.1875f}};
    for (const auto& row : atHalf) {
        EXPECT_NEAR(Position(row.id).x, row.x, 0.01f) << std::string(row.id, row.id + 10);
        EXPECT_NEAR(Position(row.id).y, row.y, 0.01f) << std::string(row.id, row.id + 10);
    }
    EXPECT_NEAR(Ani(u"cobj_30__2")->GetRotation(), 0.25f * 15.0f * engine::kPi / 180.0f, 1e-5f);

    // Exactly one second is still the fall; the next moment ends it wherever "level_state" was.
    SetEvent(u"level_state", 7);
    temple.StoneFallStep(start + 1000);
    EXPECT_EQ(temple.m_stonesStep, 1);
    EXPECT_EQ(Event(u"level_state"), 7);
    temple.StoneFallStep(start + 1001);
    EXPECT_EQ(temple.m_stonesStep, 2);
    EXPECT_EQ(Event(u"level_state"), 23);
    EXPECT_NEAR(Position(u"cobj_30__2").x, 648.0f, 0.01f);
    EXPECT_NEAR(Position(u"cobj_30__2").y, 443.0f, 0.01f);
    EXPECT_EQ(Contact(u"cobj_30__2")->drawMode, CContactObject::kDrawDefault);

    // The dust keeps the step while it blows; once it has settled the step is done.
    const int smoke = temple.GetSmokeEmitters()[0];
    ASSERT_NE(smoke, -1);
    temple.StoneFallStep(start + 1020);
    EXPECT_EQ(temple.m_stonesStep, 2);
    ASSERT_TRUE(PassUntil([&] { return temple.m_stonesStep == -1; }, 20000));

    // Without an emitter the dust counts as settled at once.
    temple.m_stonesStep = 2;
    temple.RemoveObject(smoke, true);
    temple.StoneFallStep(start + 30000);
    EXPECT_EQ(temple.m_stonesStep, -1);
}

TEST_F(TempleStory2Test, TheLiftGlowsThenDriftsAboutItsRaisedPlace) {
    BuildIn(u"id_room3");
    StoryTemple& temple = Temple();
    const char16_t* parts[] = {u"cobj_20__2", u"spr_ani_02__2", u"cobj_22__2", u"cobj_23__2", u"cobj_24__2"};
    for (std::size_t i = 0; i < 5; ++i)
        temple.m_liftSprites[i] = Object(parts[i]);
    temple.m_liftPhase = 0;
    const std::uint32_t start = 70000;
    temple.LiftFloatStep(start);
    EXPECT_EQ(temple.m_liftPhase, 1);

    const struct {
        std::uint32_t at;
        int before;
        int after;
    } toForty[] = {{1000, 39, 39}, {1001, 39, 40}, {1500, 38, 38}, {1500, 41, 41}};
    for (const auto& row : toForty) {
        SetEvent(u"level_state", row.before);
        temple.LiftFloatStep(start + row.at);
        EXPECT_EQ(Event(u"level_state"), row.after) << row.at;
    }
    // The two lights at 1.125 s: |sin 2πf| is 0.7071.
    temple.LiftFloatStep(start + 1125);
    EXPECT_EQ(Ani(u"cobj_23__2")->GetAlpha(), 165);
    EXPECT_EQ(Ani(u"cobj_24__2")->GetAlpha(), 217);

    // Risen (41), the lift hovers on from the phase its float clock has reached.
    temple.RunLevelStateBranch(41, start + 2345);
    ASSERT_EQ(Event(u"level_state"), 42);
    EXPECT_NEAR(temple.m_liftFloatSeconds, 2.345f, 1e-4f)
        << "the hover does not go on from the float clock's seconds: the lift jumps as it starts to hover";

    // Floating with a phase of 0.5 s, 1.5 s after the start: g is 1.
    temple.m_liftPhase = 2;
    temple.m_liftFloatSeconds = 0.5f;
    for (std::size_t i = 0; i < 5; ++i)
        temple.m_liftBasePositions[i] = {100.0f * static_cast<float>(i), 300.0f};
    temple.LiftFloatStep(start + 1500);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(Position(parts[i]).x, 100.0f * static_cast<float>(i) + std::cos(4.0707963f), 1e-4f);
        EXPECT_NEAR(Position(parts[i]).y, 300.0f + std::sin(3.8f), 1e-4f);
    }
}

TEST_F(TempleStory2Test, TheStairwayFliesInThreeOverlappingGroupsAndOpensTheRedRoom) {
    BuildIn(u"id_room3");
    StoryTemple& temple = Temple();
    temple.SetInteractive(false);
    const std::uint32_t start = 80000;
    temple.RunLevelStateBranch(42, start);
    EXPECT_EQ(Event(u"level_state"), 43);
    EXPECT_EQ(Event(u"lift_flying"), 1);
    ASSERT_NE(Contact(u"cobj_11__2"), nullptr);
    ASSERT_NE(Contact(u"cobj_14__2"), nullptr);
    ASSERT_NE(Contact(u"cobj_19__2"), nullptr);
    const PointF first = temple.m_flyingStartPositions[0];
    const PointF last = temple.m_flyingStartPositions[8];

    // The start call sets up only; the flight begins on the next.
    temple.LiftFlightStep(start);
    EXPECT_EQ(temple.m_liftFlightStep[0], 1);
    EXPECT_EQ(Position(u"cobj_11__2").x, first.x);

    struct Moment {
        const char* what;
        std::uint32_t at = 0;
    };
    Moment moments[] = {{"group 0 in front"}, {"group 1 flies"},    {"group 1 in front"},
                        {"group 2 flies"},    {"group 2 in front"}, {"level_state 44"}};
    auto mark = [&](Moment& moment, bool now, std::uint32_t t) {
        if (now && moment.at == 0)
            moment.at = t;
    };
    for (std::uint32_t t = 10; t <= 4200; t += 10) {
        temple.LiftFlightStep(start + t);
        mark(moments[0], Contact(u"cobj_11__2")->drawMode == CContactObject::kDrawSuperFront, t);
        mark(moments[1], temple.m_liftFlightStep[1] == 2, t);
        mark(moments[2], Contact(u"cobj_14__2")->drawMode == CContactObject::kDrawSuperFront, t);
        mark(moments[3], temple.m_liftFlightStep[2] == 3, t);
        mark(moments[4], Contact(u"cobj_19__2")->drawMode == CContactObject::kDrawSuperFront, t);
        mark(moments[5], Event(u"level_state") == 44, t);
        if (t == 1000) {
            // Half-way: the straight path plus the 75-pixel dip.
            EXPECT_NEAR(Position(u"cobj_11__2").x, first.x + (547.0f - first.x) * 0.5f, 0.01f);
            EXPECT_NEAR(Position(u"cobj_11__2").y, first.y + (441.0f - first.y) * 0.5f + 75.0f, 0.01f);
        }
    }
    // The first group comes in front half-way, the others only near their end.
    const std::uint32_t expected[] = {1010, 1010, 2820, 2020, 3830, 4030};
    for (std::size_t i = 0; i < std::size(moments); ++i)
        EXPECT_EQ(moments[i].at, expected[i]) << moments[i].what;
    EXPECT_EQ(temple.m_liftFlightStep, (std::array<int, 3>{2, 3, 4}));
    EXPECT_EQ(Event(u"red_room_open"), 1);
    EXPECT_TRUE(temple.IsInteractive());

    // Hovering about the targets, group 2's clock 1500 ms ahead while the lift flies.
    temple.LiftFlightStep(start + 5000);
    const float t0 = (5000.0f - 2010.0f) / 1000.0f;
    EXPECT_NEAR(Position(u"cobj_11__2").x, 547.0f + 2.0f * std::cos(1.7f * t0 + 1.5707963f), 1e-3f);
    EXPECT_NEAR(Position(u"cobj_11__2").y, 441.0f + 2.0f * std::sin(2.3f * t0), 1e-3f);
    const float t2 = (5000.0f - 4030.0f + 1500.0f) / 1000.0f;
    EXPECT_NEAR(Position(u"cobj_19__2").x, 504.0f + 2.0f * std::cos(1.7f * t2 + 1.5707963f), 1e-3f);
    EXPECT_NEAR(Position(u"cobj_19__2").y, 504.0f + 2.0f * std::sin(2.3f * t2), 1e-3f);
    (void)last;
}

TEST_F(TempleStory2Test, ThePedestalPartsStartTwoHundredMillisecondsApartAndSettle) {
    BuildIn(u"id_room4");
    StoryTemple& temple = Temple();
    SetEvent(u"level_state", 50);
    // On the level's own frames, 10 ms apart, so that the moves run as they are started.
    const std::uint32_t start = m_now;
    std::uint32_t started[3] = {0, 0, 0};
    while (Event(u"level_state") == 50 && m_now - start < 4000) {
        Pass(10);
        for (std::size_t i = 0; i < 3; ++i) {
            if (temple.m_postamentPartStarted[i] && started[i] == 0)
                started[i] = m_now - 10 - start;
        }
    }
    // Each part waits more than 200 ms times its number from the first frame.
    EXPECT_EQ(started[0], 10u);
    EXPECT_EQ(started[1], 210u);
    EXPECT_EQ(started[2], 410u);
    ASSERT_EQ(Event(u"level_state"), 5111);
    const std::uint32_t settled = m_now;
    // All three arrive together.
    for (const char16_t* part : {u"cobj_07__3", u"cobj_08__3", u"cobj_09__3"})
        EXPECT_FALSE(temple.IsObjectMoving(Object(part)));
    EXPECT_LE(settled - start, 2100u);
    ASSERT_TRUE(PassUntil([&] { return Event(u"level_state") == 51; }, 4000));
    EXPECT_GT(m_now - settled, 1500u);
    EXPECT_LE(m_now - settled, 1560u);
}

TEST_F(TempleStory2Test, TheCrystalTurnsOneRadianASecondFromTheBeam) {
    BuildIn(u"id_room4");
    StoryTemple& temple = Temple();
    SetEvent(u"postament_crystal_show", 2);
    const std::uint32_t start = 90000;
    temple.RedRoomStep(start);
    EXPECT_EQ(Event(u"postament_crystal_show"), 3);
    EXPECT_TRUE(temple.m_postamentCrystalShown);
    // The glow turns about its middle, as the crystal about its pivot.
    EXPECT_EQ(Ani(u"cobj_03__3")->GetOrientation(), EAniObject::kOrientCentre);
    temple.RedRoomStep(start + 3141);
    EXPECT_NEAR(Ani(u"cobj_02__3")->GetRotation(), 3.141f, 1e-4f);
    EXPECT_NEAR(Ani(u"cobj_03__3")->GetRotation(), 3.141f, 1e-4f);
}

// The beam rises only when both tails are back and both boxes stand shown on the pedestal.
TEST_F(TempleStory2Test, ThePedestalWaitsForBothBoxesToShow) {
    const struct {
        const char* what;
        int leftTail;
        int rightTail;
        bool leftFading;
        bool rightFading;
        bool rises;
    } cases[] = {{"both tails back, both boxes shown", 2, 2, false, false, true},
                 {"the left box still fading in", 2, 2, true, false, false},
                 {"the right box still fading in", 2, 2, false, true, false},
                 {"only the left tail back", 2, 0, false, false, false},
                 {"only the right tail back", 0, 2, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildIn(u"id_room4");
        StoryTemple& temple = Temple();
        SetEvents({{u"left_postament_tail", c.leftTail}, {u"right_postament_tail", c.rightTail}});
        if (c.leftFading)
            temple.SetObjectParam(Object(u"cobj_05__3"), kObjFadeTo, 255, 500);
        if (c.rightFading)
            temple.SetObjectParam(Object(u"cobj_06__3"), kObjFadeTo, 255, 500);
        temple.RedRoomStep(m_now);
        EXPECT_EQ(Event(u"postament_crystal_show"), c.rises ? 2 : 0) << "the light beam and crystals";
        EXPECT_EQ(Event(u"left_postament_tail"), c.rises ? 3 : c.leftTail);
        EXPECT_EQ(Event(u"right_postament_tail"), c.rises ? 3 : c.rightTail);
    }
}

// Out of the beam the two crystals gather one after the other, then they are the player's.
TEST_F(TempleStory2Test, TheTwoCrystalsGatherInTurnAndComeToHand) {
    BuildIn(u"id_room4");
    StoryTemple& temple = Temple();
    temple.SetInteractive(false);
    SetEvent(u"postament_crystal_show", 3);
    std::vector<int> steps{3};
    ASSERT_TRUE(PassUntil(
        [&] {
            if (Event(u"postament_crystal_show") != steps.back())
                steps.push_back(Event(u"postament_crystal_show"));
            return steps.back() == 6;
        },
        5000));
    EXPECT_EQ(steps, (std::vector<int>{3, 4, 5, 6}));
    for (const char16_t* crystal : {u"kit_02__3", u"kit_03__3"}) {
        const CScreenItem* item = temple.FindItemById(crystal, CScreenItem::kKindItem, false);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->state, CScreenItem::kStateActive);
        EXPECT_FALSE(item->locked);
    }
    EXPECT_EQ(Dialog(), u"id_dlg_red_fly_up_2crystals");
}

TEST_F(TempleStory2Test, TheKnifePlaysItsThreeCuesAndRocksAgainstTheCrystal) {
    BuildIn(u"id_room2");
    StoryTemple& temple = Temple();
    const std::u16string id = u"cobj_broken_lift__1";
    const std::uint32_t start = 100000;
    EXPECT_FALSE(temple.UpdateContactObjectAction(start, &id));
    std::vector<std::pair<int, std::uint32_t>> cues;
    for (std::uint32_t t = 0; t <= 1990; t += 10) {
        EXPECT_FALSE(temple.UpdateContactObjectAction(start + t, &id));
        if (cues.empty() || cues.back().first != temple.GetKnifeCueState())
            cues.push_back({temple.GetKnifeCueState(), t});
        if (t == 500) {
            EXPECT_NEAR(Position(u"cobj_knife_for_lift__1").x, 461.0f, 1e-3f);
            EXPECT_NEAR(Position(u"cobj_knife_for_lift__1").y, 336.0f, 1e-3f);
        }
        if (t == 1000) {
            EXPECT_NEAR(Position(u"cobj_knife_for_lift__1").x, 444.0f, 1e-3f);
            EXPECT_NEAR(Position(u"cobj_knife_for_lift__1").y, 353.0f, 1e-3f);
        }
    }
    const std::vector<std::pair<int, std::uint32_t>> expected{{-1, 0}, {1, 10}, {2, 610}, {3, 1400}};
    EXPECT_EQ(cues, expected);
    // Past two seconds the crystal fades; once it has, the knife hides and the action ends, and a
    // later run of it ends at once.
    m_now = start + 2010;
    ASSERT_TRUE(PassUntil([&] { return temple.UpdateContactObjectAction(m_now, &id); }, 2000));
    EXPECT_EQ(Ani(u"cobj_knife_for_lift__1")->GetAlpha(), 0);
    EXPECT_EQ(Ani(u"cobj_broken_lift__1")->GetAlpha(), 0);
    EXPECT_TRUE(temple.UpdateContactObjectAction(m_now, &id));
    // Other ids end at once.
    const std::u16string other = u"cobj_99__3";
    EXPECT_TRUE(temple.UpdateContactObjectAction(start, &other));
}

TEST_F(TempleStory2Test, ThePortalRisesOneRowAFrameAndWaitsForItsDust) {
    BuildIn(u"id_room");
    StoryTemple& temple = Temple();
    SetEvent(u"return_in_blue_room_state", 2);
    const std::uint32_t start = 110000;
    const struct {
        std::uint32_t at;
        int state;
        bool shaking;
    } rows[] = {{0, 250, false}, {1, 250, false}, {1000, 250, false}, {1001, 251, false}, {1002, 3, true}};
    for (const auto& row : rows) {
        temple.PortalRoomStep(start + row.at);
        EXPECT_EQ(Event(u"return_in_blue_room_state"), row.state) << row.at;
        EXPECT_EQ(temple.m_shakeActive, row.shaking) << row.at;
    }
    // On frames: the parts arrive, the dust falls, and the view changes when it has settled,
    // not before 2.5 s after the arrival.
    m_now = start + 1020;
    // The room shakes until the parts arrive, however long they take.
    ASSERT_TRUE(PassUntil(
        [&] {
            if (Event(u"return_in_blue_room_state") == 3) {
                EXPECT_TRUE(temple.m_shakeActive);
            }
            return Event(u"return_in_blue_room_state") == 4;
        },
        8000));
    EXPECT_FALSE(temple.m_shakeActive);
    EXPECT_EQ(Event(u"standup_portal"), 1);
    const std::uint32_t arrived = m_now;
    ASSERT_TRUE(PassUntil([&] { return Event(u"return_in_blue_room_state") == 5; }, 10000));
    EXPECT_GT(m_now - arrived, 2500u);
    EXPECT_EQ(Event(u"dlg_say_first_show_portal"), 1);
    EXPECT_TRUE(PassUntil([&] { return Screen() == u"id_room4"; }, 2000));

    // Dust still blowing holds the view past the 2.5 s.
    const int smoke = temple.GetSmokeEmitters()[0];
    SetEvent(u"return_in_blue_room_state", 4);
    temple.m_staffTimer = -1;
    temple.SetParticleParam(smoke, kPartStart, 10000, 0);
    temple.PortalRoomStep(start + 50000);
    temple.PortalRoomStep(start + 53000);
    EXPECT_EQ(Event(u"return_in_blue_room_state"), 4);
    // Without the emitter the wait is the 2.5 s alone.
    temple.RemoveObject(smoke, true);
    temple.m_staffTimer = -1;
    temple.PortalRoomStep(start + 60000);
    temple.PortalRoomStep(start + 62500);
    EXPECT_EQ(Event(u"return_in_blue_room_state"), 4);
    temple.PortalRoomStep(start + 62501);
    EXPECT_EQ(Event(u"return_in_blue_room_state"), 5);
}

TEST_F(TempleStory2Test, TheTwoLocksShareTheirTimerAndThePlatformWaitsItsTurns) {
    BuildIn(u"id_room");
    StoryTemple& temple = Temple();
    const std::uint32_t start = 120000;
    SetEvent(u"portal_red_lock", 2);
    temple.PortalRoomStep(start);
    EXPECT_EQ(Event(u"portal_red_lock"), 3990);
    SetEvent(u"portal_green_lock", 2);
    temple.PortalRoomStep(start + 600);
    EXPECT_EQ(Event(u"portal_green_lock"), 3991);
    // The second lock restarted the shared timer: both wait 1 s from it.
    const struct {
        std::uint32_t at;
        int red;
        int green;
    } locks[] = {{1001, 3990, 3991}, {1600, 3990, 3991}, {1601, 3, 3}};
    for (const auto& row : locks) {
        temple.PortalRoomStep(start + row.at);
        EXPECT_EQ(Event(u"portal_red_lock"), row.red) << row.at;
        EXPECT_EQ(Event(u"portal_green_lock"), row.green) << row.at;
    }
    // Both open: the platform starts in the same call, after the locks, and runs its timed rows.
    EXPECT_EQ(Event(u"portal_platform_state"), 1111);
    const std::uint32_t open = start + 1601;
    const struct {
        std::uint32_t at;
        int platform;
    } platform[] = {{0, 1111}, {1000, 1111}, {1001, 1112}, {2501, 1112}, {2502, 1113}, {4002, 1113}, {4003, 1}};
    for (const auto& row : platform) {
        temple.PortalRoomStep(open + row.at);
        EXPECT_EQ(Event(u"portal_platform_state"), row.platform) << row.at;
    }
    EXPECT_EQ(Event(u"task_run_time_gate"), 2);
    EXPECT_FALSE(temple.IsInteractive());

    // On frames: the floor sinks in 2 s, so its end cue sounds once, then the console rises and
    // the portal runs, once a game however long the locks stay open.
    m_now = open + 4023;
    ASSERT_TRUE(PassUntil([&] { return Event(u"portal_platform_state") == 3; }, 6000));
    PassFor(12000);
    EXPECT_EQ(Event(u"portal_platform_state"), 3);
    const std::vector<std::u16string> cues = Services().Cues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), u"синяя комната2 - конец пускания пола"), 1);
    const std::vector<std::u16string> remarks = Services().Remarks();
    EXPECT_EQ(std::count(remarks.begin(), remarks.end(), u"id_dlg_portal_is_run"), 1);
}

TEST_F(TempleStory2Test, TheLeverHandsBackControlOnlyWhenItsAnimationEnds) {
    const struct {
        int before;
        int playing;
        int after;
        const char16_t* screen;
    } rows[] = {{1, 2, 3, u"id_room4"}, {4, 5, 6, u"id_room"}};
    for (const auto& row : rows) {
        BuildIn(u"id_room4");
        StoryTemple& temple = Temple();
        SetEvent(u"rychag_place_state", row.before);
        const std::u16string lever(u"cobj_15__3");
        if (row.before == 1)
            temple.OnContactObjectActionDone(&lever);
        else
            temple.OnContactObjectUsed(&lever, true);
        ASSERT_EQ(Event(u"rychag_place_state"), row.playing);
        int playingFrames = 0;
        ASSERT_TRUE(PassUntil(
            [&] {
                if (temple.IsObjectPlaying(Object(u"spr_ani_06__3"))) {
                    ++playingFrames;
                    EXPECT_EQ(Event(u"rychag_place_state"), row.playing) << row.before;
                    EXPECT_FALSE(temple.IsInteractive()) << row.before;
                }
                return Event(u"rychag_place_state") == row.after;
            },
            5000))
            << row.before;
        EXPECT_GT(playingFrames, 1) << row.before;
        EXPECT_EQ(temple.IsInteractive(), row.after == 3) << row.before;
        EXPECT_TRUE(PassUntil([&] { return Screen() == row.screen; }, 2000)) << row.before;
    }
}

TEST_F(TempleStory2Test, TheSecondStatueWaitsASecondAndTheRedLaunchTwo) {
    BuildIn(u"id_room2");
    StoryTemple& temple = Temple();
    SetEvent(u"statuya2_state", 289);
    // The two items the statue hands out: where each then stands, and how far its take region is
    // raised (only the key on the raised hand is taken higher up).
    struct Handed {
        const char16_t* id;
        float x;
        float y;
        float raised;
        float top = 0;
    } handed[] = {{u"kit_01__1", 130, 554, 0}, {u"kit_02__1", 526, 553, 48}};
    for (Handed& item : handed) {
        const CScreenItem* kit = temple.FindItemById(item.id, CScreenItem::kKindItem, false);
        ASSERT_NE(kit, nullptr);
        item.top = kit->takeRegion.top;
    }
    Pass(20);
    const std::uint32_t first = m_now - 20;
    ASSERT_TRUE(PassUntil([&] { return Event(u"statuya2_state") == 2; }, 3000));
    EXPECT_GT(m_now - 20 - first, 1000u);
    EXPECT_LE(m_now - 20 - first, 1020u);
    const std::uint32_t lifted = m_now;
    ASSERT_TRUE(PassUntil([&] { return Event(u"statuya2_state") == 3; }, 5000));
    EXPECT_GE(m_now - lifted, 1980u);
    EXPECT_EQ(Event(u"move_cats"), 1);
    EXPECT_TRUE(temple.IsInteractive());
    for (const Handed& item : handed) {
        SCOPED_TRACE(Utf8FromWide(item.id));
        const CScreenItem* kit = temple.FindItemById(item.id, CScreenItem::kKindItem, false);
        EXPECT_EQ(kit->state, CScreenItem::kStateActive);
        EXPECT_FALSE(kit->locked);
        EXPECT_EQ(temple.GetAniObject(kit->object)->GetPosition().x, item.x);
        EXPECT_EQ(temple.GetAniObject(kit->object)->GetPosition().y, item.y);
        EXPECT_EQ(kit->takeRegion.top, item.top - item.raised) << "its click area is not where the item stands";
    }

    // The red launch: once, on the first frame more than 2 s after the first that sees it.
    temple.m_redLaunchPending = true;
    Pass(20);
    const std::uint32_t armed = m_now - 20;
    std::uint32_t launched = 0;
    ASSERT_TRUE(PassUntil(
        [&] {
            if (launched == 0 && temple.GetPendingRoomStep() == CLevel10_Temple::kStepOpenRed)
                launched = m_now - 20;
            return launched != 0;
        },
        3000));
    EXPECT_EQ(launched - armed, 2020u);
    EXPECT_FALSE(temple.m_redLaunchPending);
    EXPECT_TRUE(PassUntil([&] { return temple.GetLevelMode() == CLevel10_Temple::kModeRed; }, 2000));
}

TEST_F(TempleStory2Test, TheStaffChargesAndDischargesInTimedStatesSharingOneState) {
    BuildIn(u"id_room4");
    StoryTemple& temple = Temple();
    ASSERT_NE(temple.GetPosoxsBig()[0], -1);
    ASSERT_NE(temple.GetPosoxsBig()[1], -1);
    // The flash's two sheets: their alphas when the flash starts, and the brightest each reaches.
    struct Flash {
        int startAlpha[2] = {-1, -1};
        int brightest[2] = {0, 0};
    };
    auto sheetAlpha = [&](std::size_t i) {
        return static_cast<int>(temple.GetAniObject(temple.GetElectricToSheet()[i])->GetAlpha());
    };
    ASSERT_NE(temple.GetElectricToSheet()[0], -1);
    ASSERT_NE(temple.GetElectricToSheet()[1], -1);
    // The moments each state is first seen, the sequence run on the level's frames.
    auto run = [&](const char16_t* contact, int flashState, Flash* flash = nullptr) {
        const std::u16string id = contact;
        std::vector<std::pair<int, std::uint32_t>> states;
        const std::uint32_t begin = m_now;
        bool done = false;
        bool flashed = false;
        while (!done && m_now - begin < 20000) {
            Pass(10);
            done = temple.UpdateContactObjectAction(m_now, &id);
            if (states.empty() || states.back().first != temple.m_staffState)
                states.push_back({temple.m_staffState, m_now - begin});
            if (flash && temple.m_staffState == flashState && !flashed) {
                flashed = true;
                for (std::size_t i = 0; i < 2; ++i)
                    flash->startAlpha[i] = sheetAlpha(i);
            }
            if (flash && flashed) {
                for (std::size_t i = 0; i < 2; ++i)
                    flash->brightest[i] = std::max(flash->brightest[i], sheetAlpha(i));
            }
        }
        EXPECT_TRUE(done);
        return states;
    };
    auto gap = [](const std::vector<std::pair<int, std::uint32_t>>& states, int from, int to) -> std::uint32_t {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        for (const auto& [state, at] : states) {
            if (state == from && a == 0)
                a = at;
            if (state == to && b == 0)
                b = at;
        }
        return b - a;
    };
    // Both flashes fade their sheets in from nothing to full.
    Flash chargeFlash;
    const auto charge = run(u"cobj_17__3", 1, &chargeFlash);
    std::vector<int> order;
    for (const auto& entry : charge)
        order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1}));
    // The spark's charge lasts more than a second and the staff is held up more than 1.5 s.
    EXPECT_GT(gap(charge, 1, 2), 1000u);
    EXPECT_LE(gap(charge, 1, 2), 1020u);
    EXPECT_GT(gap(charge, 4, 5), 1500u);
    EXPECT_LE(gap(charge, 4, 5), 1520u);
    EXPECT_EQ(temple.GetAniObject(temple.GetPosoxsBig()[0])->GetPosition().x, -1000.0f);

    Flash dischargeFlash;
    const auto discharge = run(u"cobj_12__3", 2, &dischargeFlash);
    for (const Flash* flash : {&chargeFlash, &dischargeFlash}) {
        EXPECT_EQ(flash->startAlpha[0], 0);
        EXPECT_EQ(flash->startAlpha[1], 0);
        EXPECT_EQ(flash->brightest[0], 255);
        EXPECT_EQ(flash->brightest[1], 255);
    }
    order.clear();
    for (const auto& entry : discharge)
        order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<int>{0, 1111, 1, 2, 3, 4, 5, -1}));
    EXPECT_GT(gap(discharge, 1111, 1), 700u);
    EXPECT_LE(gap(discharge, 1111, 1), 720u);
    EXPECT_GT(gap(discharge, 2, 3), 500u);
    EXPECT_GT(gap(discharge, 4, 5), 1000u);
    EXPECT_LE(gap(discharge, 4, 5), 1020u);
    // The swing ends π/8 past its start, backwards for this obelisk.
    EXPECT_NEAR(temple.GetAniObject(temple.GetPosoxsBig()[1])->GetRotation(), -1.0471976f - 0.3926991f, 1e-5f);
    // The other obelisk swings the other way from its own start.
    run(u"cobj_10__3", 2);
    EXPECT_NEAR(temple.GetAniObject(temple.GetPosoxsBig()[1])->GetRotation(), -0.6981317f + 0.3926991f, 1e-5f);
}

TEST_F(TempleStory2Test, TheRedRoomStepStartsTheReleasedCrystalsFloating) {
    BuildIn(u"id_room4");
    StoryTemple& temple = Temple();
    temple.m_kitTwoTimers = {-1, -1};
    temple.RedRoomStep(130000);
    EXPECT_EQ(temple.m_kitTwoTimers[0], 130000);
    EXPECT_EQ(temple.m_kitTwoTimers[1], 130000);
    // A running float keeps its clock.
    temple.RedRoomStep(131000);
    EXPECT_EQ(temple.m_kitTwoTimers[0], 130000);
}

TEST_F(TempleStory2Test, TheRedRoomCrystalsMoveOneStepAFrameAndOpenTheBox) {
    BuildIn(u"id_room4");
    StoryTemple& temple = Temple();
    const struct {
        const char16_t* event;
        int from;
        int next;
        int last;
    } scenes[] = {{u"blue_crystal", 2, 3, 4}, {u"blue_crystal", 6, 7, 8}, {u"green_crystal", 2, 3, 4}};
    for (const auto& scene : scenes) {
        [&] {
            temple.SetInteractive(false);
            SetEvent(scene.event, scene.from);
            temple.RunRedCrystalWatchers();
            EXPECT_EQ(Event(scene.event), scene.next) << scene.from;
            ASSERT_TRUE(PassUntil([&] { return Event(scene.event) == scene.last; }, 5000)) << scene.from;
            EXPECT_TRUE(temple.IsInteractive()) << scene.from;
        }();
    }
    EXPECT_EQ(Event(u"tota_opened"), 1);
    CScreenItem* box = temple.FindItemById(u"kit_04__3", CScreenItem::kKindItem, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->state, CScreenItem::kStateActive);
    EXPECT_FALSE(box->locked);
    EXPECT_FALSE(box->keyForLocked);
}

TEST_F(TempleStory2Test, TheChainLaunchesTheGreenAndSpidersMinigamesThroughAScreenEntry) {
    const struct {
        int state;
        const char16_t* from;
        int pending;
        int after;
        int mode;
    } launches[] = {{13, u"id_room3", CLevel10_Temple::kStepOpenGreen, 14, CLevel10_Temple::kModeGreen},
                    {35, u"id_room2", CLevel10_Temple::kStepOpenSpiders, 36, CLevel10_Temple::kModeSpiders}};
    for (const auto& launch : launches) {
        [&] {
            BuildIn(launch.from);
            PassFor(100);
            SetEvent(u"level_state", launch.state);
            Pass();
            EXPECT_EQ(Event(u"level_state"), launch.after) << launch.state;
            EXPECT_EQ(Temple().GetPendingRoomStep(), launch.pending) << launch.state;
            EXPECT_EQ(Temple().GetLevelMode(), CLevel10_Temple::kModeRoom) << launch.state;
            ASSERT_TRUE(PassUntil([&] { return Temple().GetLevelMode() == launch.mode; }, 2000)) << launch.state;
            EXPECT_EQ(Screen(), u"id_room3") << launch.state;
            EXPECT_EQ(Temple().GetPendingRoomStep(), -1) << launch.state;
        }();
    }
}

TEST(TempleVectorAngle, GivesTheDirectionInEveryQuadrantAndOnTheAxis) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const struct {
        float x;
        float y;
        float angle;
    } cases[] = {{0, 1, kPi / 2},       {0, 0, -kPi / 2},  {0, -2, -kPi / 2}, {1, 1, kPi / 4}, {-1, 1, 3 * kPi / 4},
                 {-1, -1, 5 * kPi / 4}, {1, -1, -kPi / 4}, {-2, 0, kPi},      {3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(CLevel10_Temple::VectorAngle(c.x, c.y), c.angle, 1e-6f) << c.x << " " << c.y;
}

} // namespace
