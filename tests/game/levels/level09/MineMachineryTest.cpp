// The mine's timed tool sequences, the wheel, the splash and the burning box, driven on the
// built level with the test's own clock.
#include "engine/data/Random.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/levels/level09/MineLevelEnv.h"

#include <cmath>
#include <numbers>

namespace level09test {
namespace {

constexpr float kSwing = 1.2217305f;

TEST_F(MineTest, TheHammerStrikesTwiceDownIn100AndBackIn500ThenTheBoardsFade) {
    BuildInHall();
    // Sampled on the way: (time, rotation of the hammer).
    std::vector<std::pair<int, float>> samples;
    m_services.ClearCues();
    int end = -1;
    for (int t = 0; t <= 3000 && end == -1; t += 10) {
        if (m_level->Act(m_now + static_cast<std::uint32_t>(t), u"cobj_06_2"))
            end = t;
        else if (t == 50 || t == 350 || t == 650 || t == 950)
            samples.emplace_back(t, Rotation(u"cobj_00_2"));
        for (const std::u16string& cue : m_services.Cues())
            m_cueTimes.emplace_back(cue, static_cast<std::uint32_t>(t));
        m_services.ClearCues();
    }
    EXPECT_EQ(end, 1200);
    EXPECT_EQ(CueTimes(u"молоток сбивает доски"), (std::vector<std::uint32_t>{100, 700}));
    const std::pair<int, float> expected[] = {
        {50, -kSwing * 0.5f}, {350, kSwing * 0.5f - kSwing}, {650, -kSwing * 0.5f}, {950, kSwing * 0.5f - kSwing}};
    ASSERT_EQ(samples.size(), std::size(expected));
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(samples[i].second, expected[i].second, 1e-4f) << expected[i].first;
    EXPECT_FALSE(m_level->ContactAni(u"cobj_00_2")->IsVisible());
    EXPECT_EQ(Mine().GetActionState(), -1);
}

TEST_F(MineTest, TheHookSpinsWithTheSquareOfItsTimeAndLiftsTheLadderFromThreeQuarters) {
    BuildInHall();
    const int end = RunAction(u"cobj_17");
    // q passes 0.75 after 1732 ms: the lift starts at the frame of 1740 and takes 500 ms;
    // the throw alone would end at 2000.
    EXPECT_EQ(end, 2240);
    EXPECT_EQ(CueTimes(u"крюк цепляет лестницу"), (std::vector<std::uint32_t>{2000}));

    BuildInHall();
    const std::uint32_t start = m_now;
    for (const int t : {0, 1000})
        m_level->Act(start + static_cast<std::uint32_t>(t), u"cobj_17");
    EXPECT_NEAR(Rotation(u"cobj_07"), 10.227629f * 0.25f, 1e-4f);
    // Not armed at 1730 (q 0.748), armed at 1740: half of the lift at 1990.
    m_level->Act(start + 1730, u"cobj_17");
    const PointF before = m_level->ContactAni(u"cobj_10")->GetPosition();
    EXPECT_FLOAT_EQ(before.y, 349.0f) << "the ladder stays where the demo file puts it";
    m_level->Act(start + 1740, u"cobj_17");
    m_level->Act(start + 1990, u"cobj_17");
    const float eased = std::sin(0.5f * std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(m_level->ContactAni(u"cobj_07")->GetPosition().y, 351.0f - 130.0f * eased, 1e-3f);
    EXPECT_NEAR(m_level->ContactAni(u"cobj_10")->GetPosition().y, 349.0f - 130.0f * eased, 1e-3f);
    EXPECT_FLOAT_EQ(m_level->ContactAni(u"cobj_07")->GetPosition().x, 730.0f);
    EXPECT_FLOAT_EQ(m_level->ContactAni(u"cobj_10")->GetPosition().x, 719.0f);
}

TEST_F(MineTest, TheBoomerangHitsTheBucketPast623AndTheCrystalFallsForASecond) {
    BuildInHall();
    // The fall starts where the crystal stands once it is oriented, at the hit.
    for (int t = 0; t <= 770; t += 10)
        m_level->Act(m_now + static_cast<std::uint32_t>(t), u"cobj_02");
    const PointF crystalStart = m_level->ContactAni(u"cobj_02_1")->GetPosition();
    BuildInHall();
    const int end = RunAction(u"cobj_02");
    // x = 241 + 1000 q passes 623 after 764 ms: the hit at the frame of 770, the fall over at
    // 1770, the whole once the 2000 ms flight is over too.
    EXPECT_EQ(CueTimes(u"бумеранг ударяется о ведро"), (std::vector<std::uint32_t>{770}));
    EXPECT_EQ(end, 2000);
    EXPECT_EQ(CueTimes(u"кристалл выпал из ведра и стунулся о землю"), (std::vector<std::uint32_t>{2000}));
    const PointF landed = m_level->ContactAni(u"cobj_02_1")->GetPosition();
    EXPECT_FLOAT_EQ(landed.x, crystalStart.x + 52.0f);
    EXPECT_FLOAT_EQ(landed.y, crystalStart.y + 447.0f);
    EXPECT_FALSE(m_level->ContactAni(u"cobj_27")->IsVisible());
    const CScreenItem* kit = m_level->FindItemById(u"kit_00", -1, false);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->x, static_cast<int>(landed.x - 24.0f));
    EXPECT_EQ(kit->y, static_cast<int>(landed.y - 18.0f));
    ASSERT_FALSE(kit->hintPositions.empty());
    EXPECT_EQ(kit->hintPositions.back().x, 671);
    EXPECT_EQ(kit->hintPositions.back().y, 579);
    const ParticleSystem2d* sparks = Emitter(CLevel09_Shaxta::kSparks);
    EXPECT_TRUE(sparks->IsRunning());
    EXPECT_FLOAT_EQ(sparks->GetPosition().x, 661.0f);
}

TEST_F(MineTest, ThePickaxesStrikeIn150ThenIn50AndTheCrystalsSlideAndDrop) {
    const struct {
        const char16_t* contact;
        const char16_t* crystal;
        const char16_t* dropCue;
        float strikeSign;
        PointF slideEnd;
        PointF dropBy;
    } cases[] = {
        {u"cobj_04", u"cobj_04_1", u"красный кристалл падает на ящик", 1.0f, {149.0f, 527.0f}, {-55.0f, 29.0f}},
        {u"cobj_06", u"cobj_06_1", u"зеленый кристалл падает на землю", -1.0f, {782.0f, 455.0f}, {-46.0f, 32.0f}},
    };
    for (const auto& c : cases) {
        BuildInHall();
        const int end = RunAction(c.contact);
        // Strikes end at 150 and 150 + 500 + 50; back at 1200; slid at 1550; dropped at 1800.
        EXPECT_EQ(CueTimes(u"кайло бьет по кристаллу"), (std::vector<std::uint32_t>{150, 700}));
        EXPECT_EQ(CueTimes(c.dropCue), (std::vector<std::uint32_t>{1550, 1800}));
        EXPECT_EQ(end, 1800);
        const PointF at = m_level->ContactAni(c.crystal)->GetPosition();
        EXPECT_NEAR(at.x, c.slideEnd.x + c.dropBy.x, 1e-3f);
        EXPECT_NEAR(at.y, c.slideEnd.y + c.dropBy.y, 1e-3f);

        // Half way down the first strike, half way back after it.
        BuildInHall();
        const std::uint32_t start = m_now;
        m_level->Act(start, c.contact);
        m_level->Act(start + 75, c.contact);
        const char16_t* pickaxe = c.strikeSign > 0 ? u"cobj_25" : u"cobj_26";
        EXPECT_NEAR(Rotation(pickaxe), c.strikeSign * kSwing * 0.5f, 1e-4f);
        m_level->Act(start + 150, c.contact);
        m_level->Act(start + 400, c.contact);
        EXPECT_NEAR(Rotation(pickaxe), c.strikeSign * kSwing * 0.5f, 1e-4f);
        m_level->Act(start + 650, c.contact);
        m_level->Act(start + 675, c.contact);
        EXPECT_NEAR(Rotation(pickaxe), c.strikeSign * kSwing * 0.5f, 1e-4f) << "the second strike takes 50 ms";
    }
}

TEST_F(MineTest, TheWheelTurnsFiveTimesWithoutTheGearsAndEightWithThemLiftingOnceAtTheHalf) {
    const struct {
        int gears;
        int turns;
        bool lift;
    } cases[] = {{0, 5, false}, {1, 8, true}};
    for (const auto& c : cases) {
        BuildInHall();
        SetEvent(u"minigame_state", c.gears);
        Mine().StartWater();
        EXPECT_EQ(Mine().IsWaterFirstRun(), c.gears == 0);
        EXPECT_TRUE(Mine().IsWaterfallRunning());
        // The first frame starts the timer; the wheel starts turning after 500 ms and the water
        // stops after the step: 1000 ms without the gears, 2000 ms with them.
        int turningAt = -1;
        int stoppedAt = -1;
        std::vector<int> liftSetAt;
        for (int t = 0; t <= 4000; t += 10) {
            Mine().UpdateWaterMachinery(m_now + static_cast<std::uint32_t>(t));
            if (turningAt == -1 && Mine().GetWheelState() == 2)
                turningAt = t;
            if (stoppedAt == -1 && Mine().GetWheelState() == 3)
                stoppedAt = t;
            // Taken back each time, so that a second setting shows.
            if (Event(u"lift_state") == 1) {
                liftSetAt.push_back(t);
                SetEvent(u"lift_state", 0);
            }
        }
        EXPECT_EQ(turningAt, 510);
        EXPECT_EQ(stoppedAt, 510 + (c.gears == 0 ? 1010 : 2010));
        EXPECT_EQ(m_level->ContactAni(u"spr_ani_03_2")->GetLoopCount(), c.turns);
        EXPECT_EQ(liftSetAt, c.lift ? std::vector<int>{510 + 1010} : std::vector<int>{});
        EXPECT_GE(Mine().GetWheelState(), 3);
        EXPECT_FALSE(Mine().IsWaterfallRunning());
        EXPECT_EQ(Mine().GetActionState(), c.gears == 0 ? -1 : -1);
    }
}

// Each pair of water tiles restarts the frame its lead tile stops: the top tile from (861, -406)
// to (861, 0), the other from (861, -1) to (861, 405), the top one alternating; on about half of
// the long column's restarts an extra piece falls from (861, -406) to (861, 406) in 3000 ms,
// "cobj_20" when the long column's lead tile started at the top, "cobj_22" when its partner did.
TEST_F(MineTest, TheWaterColumnsRestartWhenTheirLeadStopsAndSendTheExtraPieceByPhase) {
    BuildInHall();
    struct Column {
        const char16_t* lead;
        const char16_t* follow;
        int moveMs;
        std::vector<std::uint32_t> restarts;
        std::vector<bool> leadOnTop;
    };
    Column columns[] = {{u"cobj_21", u"cobj_21_1", 2000, {}, {}}, {u"cobj_23", u"cobj_23_1", 1000, {}, {}}};
    auto at = [&](const char16_t* id, float y) {
        const EAniObject* object = m_level->ContactAni(id);
        return object && object->GetPosition().x == 861.0f && object->GetPosition().y == y;
    };
    std::vector<std::pair<bool, const char16_t*>> extras; // the lead on top, the piece sent
    std::vector<std::pair<const char16_t*, std::uint32_t>> falls;
    const std::uint32_t start = m_now;
    while (m_now - start < 20000) {
        Pass();
        const std::uint32_t t = m_now - 20 - start;
        for (Column& column : columns) {
            const bool leadOnTop = at(column.lead, -406.0f) && at(column.follow, -1.0f);
            if (!leadOnTop && !(at(column.follow, -406.0f) && at(column.lead, -1.0f)))
                continue;
            // A move starts at the update after it was set: the tiles rest there one frame more.
            if (!column.restarts.empty() && column.restarts.back() == t - 20)
                continue;
            column.restarts.push_back(t);
            column.leadOnTop.push_back(leadOnTop);
            if (column.moveMs != 2000)
                continue;
            for (const char16_t* piece : {u"cobj_20", u"cobj_22"}) {
                if (at(piece, -406.0f) && m_level->ContactAni(piece)->IsVisible()) {
                    extras.emplace_back(leadOnTop, piece);
                    falls.push_back({piece, t});
                }
            }
        }
        // A piece sent is half-way after 1500 ms of its move and down after 3000 ms.
        for (const auto& [piece, sentAt] : falls) {
            const EAniObject* object = m_level->ContactAni(piece);
            if (t == sentAt + 20 + 1500) {
                EXPECT_TRUE(at(piece, 0.0f) && object->IsMoving()) << object->GetPosition().y;
            }
            if (t == sentAt + 20 + 3000) {
                EXPECT_TRUE(at(piece, 406.0f) && !object->IsMoving()) << object->GetPosition().y;
            }
        }
        // Half-way through the long column's first move: its tiles, and a piece sent with it.
        if (t == 1020) {
            const EAniObject* top = m_level->ContactAni(u"cobj_21");
            EXPECT_FLOAT_EQ(top->GetPosition().y, -203.0f);
            EXPECT_FLOAT_EQ(m_level->ContactAni(u"cobj_21_1")->GetPosition().y, 202.0f);
            EXPECT_TRUE(top->IsMoving());
        }
    }
    for (const Column& column : columns) {
        SCOPED_TRACE(testing::Message() << "the column of " << column.moveMs << " ms");
        ASSERT_GE(column.restarts.size(), 5u);
        // Started at the first frame; each move begins at the next update and ends when its
        // time has passed, so a restart comes every move time plus one frame.
        EXPECT_EQ(column.restarts[0], 0u);
        for (std::size_t i = 0; i < column.restarts.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(column.restarts[i] - column.restarts[i - 1], static_cast<std::uint32_t>(column.moveMs + 20));
            }
            EXPECT_EQ(column.leadOnTop[i], i % 2 == 0) << i;
        }
    }
    // Only the long column sends pieces, on some restarts and not all, each by the phase.
    ASSERT_FALSE(extras.empty());
    EXPECT_LT(extras.size(), columns[0].restarts.size());
    bool seen[2] = {false, false};
    for (const auto& [leadOnTop, piece] : extras) {
        EXPECT_EQ(std::u16string(piece), leadOnTop ? u"cobj_20" : u"cobj_22");
        seen[leadOnTop ? 0 : 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(MineTest, TheSplashStartsMoreThan1100MsAfterTheSprayAndLastsByTheRun) {
    const struct {
        int gears;
        int length;
    } cases[] = {{0, 1300}, {1, 2300}};
    for (const auto& c : cases) {
        BuildInHall();
        SetEvent(u"minigame_state", c.gears);
        Mine().StartWater();
        Pass(); // the spray is seen: the timer starts at this frame
        const std::uint32_t seen = m_now - 20;
        int startedAt = -1;
        for (int t = 20; t <= 2000 && startedAt == -1; t += 20) {
            Pass();
            if (Mine().IsSplashStarted())
                startedAt = static_cast<int>(m_now - 20 - seen);
        }
        EXPECT_EQ(startedAt, 1120);
        const ParticleSystem2d* splash = Emitter(CLevel09_Shaxta::kSplash);
        EXPECT_TRUE(splash->IsRunning());
        EXPECT_EQ(splash->GetDuration(), c.length);
    }
}

TEST_F(MineTest, TheBoxFireGrowsInTwoSecondsBurnsThreeShrinksInOneAndCallsTheBugsBack) {
    BuildInHall();
    const std::uint32_t start = m_now;
    Mine().SetBoxOnFire();
    const ParticleSystem2d* flames = Emitter(CLevel09_Shaxta::kFlames);
    const ParticleSystem2d* third = Emitter(CLevel09_Shaxta::kThirdFlame);
    EXPECT_TRUE(flames->IsRunning());
    EXPECT_EQ(flames->GetRate(), 285);
    struct Look {
        int time, state, x, y, width, height, flameRate, thirdRate;
    };
    // p = t / 2000 while growing; the collapse one frame after the full size; e = seconds
    // since the collapse, shrinking with p = 4 - e past 3.
    const Look looks[] = {
        {0, 0, 818, 529, 42, 31, 10, 10},      {1000, 0, 787, 520, 106, 73, 20, 15},
        {1990, 0, 757, 511, 169, 114, 29, 19}, {2000, 1, 757, 511, 170, 115, 30, 20},
        {2010, 2, 757, 511, 170, 115, 30, 20}, {5010, 2, 757, 511, 170, 115, 30, 20},
        {5510, 2, 787, 520, 106, 73, 20, 15},  {6010, 2, 818, 529, 42, 31, 10, 10},
        {6020, 3, 818, 529, 42, 31, 10, 10},
    };
    for (const Look& look : looks) {
        Mine().UpdateBoxAndBugs(start + static_cast<std::uint32_t>(look.time));
        const level09::FireArea& area = Mine().GetFireArea();
        EXPECT_EQ(Mine().GetBoxState(), look.state) << look.time;
        EXPECT_EQ(area.x, look.x) << look.time;
        EXPECT_EQ(area.y, look.y) << look.time;
        EXPECT_EQ(area.width, look.width) << look.time;
        EXPECT_EQ(area.height, look.height) << look.time;
        EXPECT_EQ(flames->GetRate(), look.flameRate) << look.time;
        EXPECT_EQ(third->GetRate(), look.thirdRate) << look.time;
        // The emitters stay inside the fire.
        const PointF at = flames->GetPosition();
        EXPECT_GE(at.x, static_cast<float>(area.x)) << look.time;
        EXPECT_LE(at.x, static_cast<float>(area.x + area.width)) << look.time;
    }
    EXPECT_TRUE(Mine().AreBugsCalledBack());
    EXPECT_FALSE(flames->IsRunning());
    // Each emitter's place: two fresh random units, the first for the height.
    SeedRandom(11);
    const float r1 = RandomUnit();
    const float r2 = RandomUnit();
    SeedRandom(11);
    Mine().UpdateBoxAndBugs(start + 7000);
    const level09::FireArea& area = Mine().GetFireArea();
    EXPECT_FLOAT_EQ(flames->GetPosition().x, static_cast<float>(area.x) + r2 * static_cast<float>(area.width));
    EXPECT_FLOAT_EQ(flames->GetPosition().y, static_cast<float>(area.y) + r1 * static_cast<float>(area.height));
    const ParticleSystem2d* smoke = Emitter(CLevel09_Shaxta::kSmoke);
    EXPECT_TRUE(smoke->IsRunning());
    EXPECT_EQ(smoke->GetDuration(), 2000);
    const CScreenItem* kit = m_level->FindItemById(u"kit_06", -1, false);
    ASSERT_NE(kit, nullptr);
    EXPECT_FALSE(kit->keyForLocked);
    ASSERT_FALSE(Services().RemarksWithDelays().empty());
    EXPECT_EQ(Services().RemarksWithDelays().back(), (std::pair<std::u16string, int>{u"id_dlg_box_dead", 300}));
    EXPECT_TRUE(Mine().GetBugSwarm().IsMoving());

    // The swarm's later settle no longer lights the box.
    event_system::CEvent settled(CLightBugs::kEventSettled);
    Mine().OnEvent(static_cast<event_system::CEventPublisher*>(&Mine().GetBugSwarm()), &settled);
    EXPECT_EQ(Mine().GetBoxState(), 3);
}

TEST_F(MineTest, TheAxisDocksOnlyWithTheGearsPlaced) {
    const struct {
        int gears;
        int state;
        int combo;
    } cases[] = {{0, 3, 0}, {1, 4, 7}};
    for (const auto& c : cases) {
        BuildInHall();
        SetEvent(u"minigame_state", c.gears);
        SetEvent(u"rychag1_state", 2);
        for (const char16_t* part : {u"cobj_04_2", u"cobj_07_2", u"cobj_08_2"}) {
            const std::u16string id(part);
            Mine().OnContactObjectActionDone(&id);
        }
        EXPECT_EQ(Event(u"rychag1_state"), c.state);
        EXPECT_EQ(Event(u"rychag1_combo"), c.combo);
    }
}

TEST_F(MineTest, TheThreeDustsOnTheBoxSendTheBugsAtTheEndOfAnyAction) {
    BuildInHall();
    const std::u16string any(u"cobj_11");
    SetEvent(u"drop_crystal_blue_dust", 2);
    SetEvent(u"drop_crystal_red_dust", 2);
    Mine().OnContactObjectActionDone(&any);
    EXPECT_EQ(Event(u"box_state"), 0);
    EXPECT_FALSE(Mine().GetBugSwarm().IsMoving());
    SetEvent(u"drop_crystal_green_dust", 2);
    Mine().OnContactObjectActionDone(&any);
    EXPECT_EQ(Event(u"box_state"), 1);
    EXPECT_TRUE(Mine().GetBugSwarm().IsMoving());
    EXPECT_FALSE(Mine().IsInteractive());
}

} // namespace
} // namespace level09test
