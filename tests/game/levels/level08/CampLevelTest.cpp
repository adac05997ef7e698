// The camp built on the real game: its start, its objects and cues, its saved state, and the
// timed scripts of the cauldron, the brew, the dog, the well and the staples.
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneMath.h"
#include "tests/game/levels/level08/CampTestEnv.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace level08test {
namespace {

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

TEST_F(CampTest, StartValueChoosesTheModeAndANonModeIsReadAsTheIntro) {
    // The letter's start opens it as the story does ("give_detonator" 4), which its save needs.
    const struct {
        int value, mode;
        bool comics, warned, letterOpen;
    } cases[] = {
        {-1, 1, true, true, false}, {0, 0, false, false, false}, {1, 1, true, false, false},
        {2, 2, false, false, true}, {7, 1, true, true, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Build(c.value, false)) << c.value;
        EXPECT_EQ(Camp().GetMode(), c.mode) << c.value;
        EXPECT_EQ(Camp().IsComicsPlaying(), c.comics) << c.value;
        EXPECT_EQ(AnyLineHas(m_warnings, "start value"), c.warned) << c.value;
        EXPECT_EQ(Camp().saves, 1) << c.value;
        EXPECT_EQ(Camp().Event(u"give_detonator") == 4, c.letterOpen) << c.value;
    }
    // A saved game plays no comics and asks for no save.
    ASSERT_TRUE(Build(1, true));
    EXPECT_FALSE(Camp().IsComicsPlaying());
    EXPECT_EQ(Camp().saves, 0);
}

TEST_F(CampTest, InitMakesTheLetterTheCuesAndTheFindList) {
    ASSERT_TRUE(Build(0, false));
    EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
    // The letter: intro and outro one line each, every block's first line marked 0.
    const std::vector<int>& marks = Camp().GetLineMarks();
    ASSERT_EQ(marks.size(), Camp().GetLetterLines().size());
    ASSERT_GE(marks.size(), 5u);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 4);
    EXPECT_EQ(marks.front(), 0);
    EXPECT_EQ(marks.back(), 0);
    EXPECT_EQ(marks[1], 0);
    EXPECT_EQ(marks[2], -1); // the first block wraps
    EXPECT_EQ(Camp().GetLetterLines().front(), u"Dear friend,");
    EXPECT_EQ(Camp().GetLetterLines().back(), u"The keeper");
    EXPECT_EQ(Camp().GetLetterFont().GetColor(), 0x00000000u);
    EXPECT_FLOAT_EQ(Camp().GetLetterFont().GetJustifyWidth(), 453.0f);
    EXPECT_EQ(Camp().GetLetterFont().GetLetterSpacing(), 1);

    // The 27 cues in their order.
    const char16_t* cues[] = {u"дух улетает из костра",
                              u"звук рации от самолета",
                              u"двишаем шкуры",
                              u"клик на собаку",
                              u"клик на закрытый сундук",
                              u"лопатой копаем землю",
                              u"пилим дерево",
                              u"дерево падает",
                              u"мачете рубим кактусы",
                              u"молотком забиваем скобы",
                              u"привязали веревку к барабану",
                              u"барабан колодца раскрутился",
                              u"барабан колодца закручивается обратно",
                              u"звук удара ведра о воду",
                              u"загорается хворост в костер",
                              u"открываем сундук",
                              u"установили казан",
                              u"выливаем воду в казан",
                              u"кидаем в казан траву или щавель",
                              u"применили ведро с водой на казан",
                              u"приготовился отвар",
                              u"ковшом зачерпнули отвар",
                              u"собака выздоровела",
                              u"окружение на раскопках",
                              u"окружение в палатке",
                              u"переходим по земле в другое место",
                              u"появилось письмо"};
    const int first = Camp().GetLevelCues().FindCue(cues[0]);
    ASSERT_NE(first, -1);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(Camp().GetLevelCues().FindCue(cues[i]), first + i) << i;

    // The nine herbs stay off the paper; the fire burns from the start at strength 0.
    for (const char16_t* herb : {u"mod_it_00", u"mod_it_04", u"mod_it_09"})
        EXPECT_FALSE(Camp().IsItemOnFindList(Item(herb))) << static_cast<int>(herb[8]);
    ASSERT_NE(Own(CLevel08_Indeez::kFire), nullptr);
    EXPECT_TRUE(Own(CLevel08_Indeez::kFire)->IsRunning());
    EXPECT_TRUE(Own(CLevel08_Indeez::kSpark1)->IsRunning());
    EXPECT_FALSE(Own(CLevel08_Indeez::kSteam)->IsRunning());
    EXPECT_EQ(Camp().GetRecordedObjects().size(), 10u);
}

TEST_F(CampTest, SaveRoundTripAndHandWrittenSaves) {
    ASSERT_TRUE(Build(0, true));
    EXPECT_FALSE(Camp().SaveLevelState(nullptr));
    EXPECT_FALSE(Camp().LoadLevelState(nullptr));
    // The letter is open: the dog's dialogue has ended and the letter has not flown yet.
    const auto openLetter = [this] { SetEvents({{u"give_detonator", 4}, {u"indeez_gogo_after_state", 0}}); };
    openLetter();
    const std::vector<int> fields{666, 1, 2, 4, 2, 1, 2, 3, 3, 4, 13, 21, -2, 4, 1};
    ASSERT_TRUE(LoadFields("2", fields));
    EXPECT_EQ(m_warnings, std::vector<std::string>{});
    TiXmlElement element("user_data");
    Camp().ClearSaveQueues();
    ASSERT_TRUE(Camp().SaveLevelState(&element));
    EXPECT_STREQ(element.Attribute("state"), "2");
    EXPECT_EQ(Camp().GetSaveInts(), fields);

    // Each field in its place: two saves in which no two fields share both values.
    const std::vector<std::vector<int>> rows{{666, 1, 2, 4, 0, 0, 1, 3, 2, 4, 13, 21, -2, 3, 1},
                                             {0, 0, 1, 3, 2, 1, 2, 4, 3, 1, 12, 22, 5, 2, 1}};
    for (const std::vector<int>& row : rows) {
        ASSERT_TRUE(Build(0, true));
        ASSERT_TRUE(LoadFields("0", row));
        EXPECT_EQ(m_warnings, std::vector<std::string>{});
        EXPECT_EQ(Camp().GetMode(), 0);
        const std::vector<int> got{Camp().GetStartMarker(),    Camp().GetComicsKind(),   Camp().GetLetterFlightStep(),
                                   Camp().GetSpadeStep(),      Camp().GetHerbDropStep(), Camp().GetFireLit(),
                                   Camp().GetBucketPourStep(), Camp().GetLadleStep(),    Camp().GetSorrelStep(),
                                   Camp().GetSawStep(),        Camp().GetCactusStep(),   Camp().GetStaplesStep(),
                                   Camp().GetWellStep(),       Camp().GetDogPhase(),     Camp().GetBrewSteamRunning()};
        EXPECT_EQ(got, row);
    }

    // No "state" keeps the mode from the start value.
    ASSERT_TRUE(Build(2, true));
    openLetter();
    ASSERT_TRUE(LoadFields(nullptr, fields));
    EXPECT_EQ(Camp().GetMode(), 2);
}

// Each saved value at the edges of what the camp's steps reach: inside it is taken, outside it
// (or a value between the staples' steps) the step starts again with one warning naming it.
TEST_F(CampTest, ARestoredStepOutsideItsScriptStartsAgainWithOneWarning) {
    const struct {
        int field;
        const char* name;
        int value;
        bool taken;
    } cases[] = {
        {0, "start marker", -1, true},      {0, "start marker", 666, true},     {0, "start marker", 1, false},
        {0, "start marker", 665, false},    {1, "comics kind", 1, true},        {1, "comics kind", 2, false},
        {1, "comics kind", -1, false},      {2, "letter flight step", 2, true}, {2, "letter flight step", 3, false},
        {3, "spade step", 4, true},         {3, "spade step", 5, false},        {3, "spade step", -1, false},
        {4, "herb drop step", 2, true},     {4, "herb drop step", 3, false},    {5, "fire lit", 1, true},
        {5, "fire lit", 2, false},          {6, "bucket pour step", 2, true},   {6, "bucket pour step", 3, false},
        {7, "ladle step", 4, true},         {7, "ladle step", 5, false},        {8, "sorrel step", 3, true},
        {8, "sorrel step", 4, false},       {9, "saw step", 4, true},           {9, "saw step", 5, false},
        {10, "cactus step", 13, true},      {10, "cactus step", 14, false},     {10, "cactus step", -1, false},
        {11, "staples step", 14, true},     {11, "staples step", 15, false},    {11, "staples step", 20, false},
        {11, "staples step", 21, true},     {11, "staples step", 22, true},     {11, "staples step", 23, false},
        {12, "well step", -2, true},        {12, "well step", -3, false},       {12, "well step", 5, true},
        {12, "well step", 6, false},        {13, "dog phase", 4, true},         {13, "dog phase", 5, false},
        {13, "dog phase", -1, false},       {14, "brew steam", 1, true},        {14, "brew steam", 2, false},
        {14, "brew steam", INT_MIN, false},
    };
    const std::vector<int> start{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        ASSERT_TRUE(Build(0, true));
        std::vector<int> fields = start;
        fields[static_cast<std::size_t>(c.field)] = c.value;
        ASSERT_TRUE(LoadFields("0", fields));
        TiXmlElement element("user_data");
        Camp().ClearSaveQueues();
        ASSERT_TRUE(Camp().SaveLevelState(&element));
        EXPECT_EQ(Camp().GetSaveInts(), c.taken ? fields : start);
        if (c.taken) {
            EXPECT_EQ(m_warnings, std::vector<std::string>{});
        } else {
            ASSERT_EQ(m_warnings.size(), 1u);
            EXPECT_NE(m_warnings[0].find(std::string("camp save: ") + c.name), std::string::npos) << m_warnings[0];
        }
    }
}

// The mode the save names must be one something ends: the comics mode only with the comics the
// save brought back playing, the letter only while it is open; else the room, with one warning.
TEST_F(CampTest, ARestoredModeNothingEndsIsTheRoom) {
    const struct {
        const char* state;
        bool comicsPlaying;
        int giveDetonator; // 4 from the dog's last line until the letter is closed
        int gogoAfter;     // 1 once the letter has flown
        int mode;
    } cases[] = {
        {"0", false, 0, 0, 0},  {"1", true, 0, 0, 1},  {"1", false, 0, 0, 0},          {"2", false, 4, 0, 2},
        {"2", false, 0, 0, 0},  {"2", false, 3, 0, 0}, {"2", false, 4, 1, 0},          {"3", false, 0, 0, 0},
        {"-1", false, 0, 0, 0}, {"x", false, 0, 0, 0}, {"2147483647", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.comicsPlaying ? " with comics" : "") + " give_detonator " +
                     std::to_string(c.giveDetonator) + " after " + std::to_string(c.gogoAfter));
        ASSERT_TRUE(Build(0, true));
        if (c.comicsPlaying)
            Camp().PlayComicsByValue(u"id_comics_start", false);
        SetEvents({{u"give_detonator", c.giveDetonator}, {u"indeez_gogo_after_state", c.gogoAfter}});
        ASSERT_TRUE(LoadFields(c.state, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Camp().GetMode(), c.mode);
        EXPECT_EQ(m_warnings.size(), std::string(c.state) == std::to_string(c.mode) ? 0u : 1u);
    }
}

TEST_F(CampTest, SorrelLandsTurnedAndTheActionEndsOneFrameLater) {
    BuildInTent();
    SetEvent(u"use_schavel", 1);
    EAniObject* sorrel = Camp().GetAniObject(Item(u"kit_schavel__2")->object);
    ASSERT_NE(sorrel, nullptr);
    const std::uint32_t start = m_now;
    EXPECT_FALSE(Camp().Act(start, u"cobj_04"));
    EXPECT_EQ(Camp().GetSorrelStep(), 1);
    EXPECT_FALSE(Camp().Act(start + 20, u"cobj_04")); // takes the start time
    EXPECT_FALSE(Camp().Act(start + 20 + 1100, u"cobj_04"));
    EXPECT_EQ(Camp().GetSorrelStep(), 1); // exactly 1.1 s is not past it
    EXPECT_FALSE(Camp().Act(start + 20 + 1120, u"cobj_04"));
    EXPECT_EQ(Camp().GetSorrelStep(), 2);
    EXPECT_FLOAT_EQ(sorrel->GetPosition().x, 542.0f);
    EXPECT_NEAR(sorrel->GetPosition().y, 412.2f, 1e-3f);
    EXPECT_NEAR(sorrel->GetRotation(), 3.3f, 1e-5f);
    EXPECT_TRUE(Camp().Act(start + 20 + 1140, u"cobj_04"));
    EXPECT_EQ(Camp().GetSorrelStep(), 3);
    // Done: the cauldron's next use goes to the next script.
    EXPECT_FALSE(Camp().Act(start + 2000, u"cobj_04"));
    EXPECT_EQ(Camp().GetSorrelStep(), 3);
}

TEST_F(CampTest, BucketIsLevelAtTheEndOfItsPourThenWaterIsIn) {
    BuildInTent();
    SetEvent(u"use_vedro", 1);
    EAniObject* bucket = Camp().ContactAni(u"cobj_09");
    ASSERT_NE(bucket, nullptr);
    EXPECT_FALSE(bucket->IsVisible());
    const std::uint32_t start = m_now;
    EXPECT_FALSE(Camp().Act(start, u"cobj_04"));
    EXPECT_TRUE(bucket->IsVisible());
    EXPECT_FALSE(Camp().Act(start + 1000, u"cobj_04"));
    EXPECT_NEAR(bucket->GetRotation(), 22.0f * engine::kPi / 180.0f, 1e-5f);
    EXPECT_FALSE(Camp().Act(start + 2000, u"cobj_04"));
    EXPECT_EQ(Camp().GetBucketPourStep(), 1);
    EXPECT_FALSE(Camp().Act(start + 2020, u"cobj_04"));
    EXPECT_EQ(Camp().GetBucketPourStep(), 2);
    EXPECT_NEAR(bucket->GetRotation(), 0.0f, 1e-6f);
    EXPECT_EQ(Event(u"use_vedro"), 1);
    EXPECT_TRUE(Camp().Act(start + 2040, u"cobj_04"));
    EXPECT_FALSE(bucket->IsVisible());
    EXPECT_EQ(Event(u"use_vedro"), 2);
}

TEST_F(CampTest, BrewIsReadyOnlyAfterTheLastSteamParticle) {
    BuildInTent();
    Camp().StartBrewing();
    ParticleSystem2d* steam = Own(CLevel08_Indeez::kSteam);
    ASSERT_NE(steam, nullptr);
    EXPECT_FALSE(Camp().IsInteractive());
    EXPECT_FALSE(Camp().IsPanelEnabled());
    const std::uint32_t start = m_now;
    std::uint32_t emissionEnd = 0;
    int liveAtEmissionEnd = 0;
    ASSERT_TRUE(PassUntil(
        [&] {
            if (emissionEnd == 0 && !steam->IsRunning()) {
                emissionEnd = m_now;
                liveAtEmissionEnd = steam->GetLiveCount();
            }
            return Camp().GetBrewSteamRunning() == 0;
        },
        6000));
    EXPECT_GE(emissionEnd - start, 1000u);
    EXPECT_GT(liveAtEmissionEnd, 0);
    EXPECT_GT(m_now - emissionEnd, 1000u); // the particles' lives, up to 2500 ms, came after
    EXPECT_EQ(steam->GetLiveCount(), 0);
    EXPECT_TRUE(Camp().IsInteractive());
    EXPECT_TRUE(Camp().IsPanelEnabled());
    EXPECT_EQ(Dialog(), u"id_dlg_zelye_is_ready");
}

TEST_F(CampTest, DogChangesOverThenTheKeeperSpeaks) {
    BuildInTent();
    SetEvent(u"give_detonator", 1);
    Camp().Used(u"cobj_dog_bad");
    EXPECT_EQ(Event(u"give_detonator"), 2);
    EXPECT_EQ(Camp().GetDogPhase(), 1);
    EXPECT_FALSE(CuePlaying(u"клик на собаку")); // entry 10 only when 9 did not apply
    Pass();
    EXPECT_EQ(Camp().GetDogPhase(), 2);
    EXPECT_TRUE(Camp().ContactAni(u"cobj_dog_good")->IsVisible());
    Pass(); // phase 2's first frame takes the time
    const std::uint32_t phaseStart = m_now - 20;
    while (m_now - phaseStart <= 1000) {
        Pass();
        ASSERT_EQ(Camp().GetDogPhase(), 2) << m_now - phaseStart;
    }
    Pass(); // the first frame past 1000 ms
    EXPECT_EQ(Camp().GetDogPhase(), 3);
    EXPECT_NE(Dialog(), u"id_dlg_indeez_gogo");
    Pass();
    EXPECT_EQ(Camp().GetDogPhase(), 4);
    EXPECT_EQ(Dialog(), u"id_dlg_indeez_gogo");
    EXPECT_EQ(Event(u"give_detonator"), 3);

    // A click on the sick dog with nothing to heal barks.
    BuildInTent();
    Camp().Used(u"cobj_dog_bad");
    EXPECT_EQ(Camp().GetDogPhase(), 0);
    EXPECT_TRUE(CuePlaying(u"клик на собаку"));
}

TEST_F(CampTest, WellRewindsOnTheFrameAfterItsSecondActionThenTheBucketRises) {
    BuildInTent();
    Camp().Enter(u"id_raskopki");
    SetEvent(u"kolodez_state", 3);
    ASSERT_TRUE(LoadFields("0", {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0}));
    EXPECT_FALSE(Camp().Act(m_now, u"cobj_02__1"));
    EXPECT_EQ(Camp().GetWellStep(), -2);
    Camp().Update(m_now); // takes the time
    Camp().Update(m_now); // a frame at the same time does not count
    EXPECT_EQ(Camp().GetWellStep(), -2);
    m_now += 20;
    Pass();
    EXPECT_EQ(Camp().GetWellStep(), 3);
    EAniObject* bucket = Camp().ContactAni(u"cobj_03__1");
    ASSERT_NE(bucket, nullptr);
    EXPECT_FALSE(bucket->IsMoving()); // not before the rewind's animation has ended
    ASSERT_TRUE(PassUntil([&] { return !Camp().Act(m_now, u"cobj_02__1") && Camp().GetWellStep() == 4; }, 5000));
    EXPECT_TRUE(bucket->IsMoving());
    ASSERT_TRUE(PassUntil([&] { return Camp().Act(m_now, u"cobj_02__1"); }, 3000));
    EXPECT_EQ(Camp().GetWellStep(), 5);
    EXPECT_FLOAT_EQ(bucket->GetPosition().y, 209.0f);
    EXPECT_EQ(Item(u"kit_01__1")->x, 155);
    EXPECT_TRUE(Camp().Act(m_now, u"cobj_02__1")); // done: ends at once
}

TEST_F(CampTest, StaplesGoFrom14StraightTo21AndEnd) {
    BuildInTent();
    SetEvent(u"skobi_state", 1);
    ASSERT_TRUE(LoadFields("0", {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0}));
    Item(u"kit_schavel__2")->keyForLocked = true;
    EXPECT_FALSE(Camp().Act(m_now, u"cobj_03__2"));
    EXPECT_EQ(Camp().GetStaplesStep(), 21);
    EXPECT_TRUE(Camp().Act(m_now + 20, u"cobj_03__2"));
    EXPECT_EQ(Camp().GetStaplesStep(), 22);
    EXPECT_FALSE(Camp().ContactAni(u"cobj_04__2")->IsVisible());
    EXPECT_FALSE(Item(u"kit_schavel__2")->keyForLocked);
    EXPECT_TRUE(Camp().Act(m_now + 40, u"cobj_03__2")); // past the table: nothing left to wait for

    // A whole run from 0: five staples fade, one per strike.
    BuildInTent();
    Camp().Enter(u"id_incave");
    SetEvent(u"skobi_state", 1);
    int steps = 0;
    ASSERT_TRUE(PassUntil([&] { return ++steps && Camp().Act(m_now, u"cobj_03__2"); }, 8000));
    EXPECT_EQ(Camp().GetStaplesStep(), 22);
    PassFor(600);
    for (const char16_t* staple : {u"cobj_07__2", u"cobj_08__2", u"cobj_09__2", u"cobj_10__2", u"cobj_11__2"})
        EXPECT_EQ(Camp().ContactAni(staple)->GetAlpha(), 0) << static_cast<int>(staple[5]);
}

TEST_F(CampTest, FireLightsOnTheNextUseAndGrowsWithItsCue) {
    BuildInTent();
    Camp().Used(u"cobj_01");
    EXPECT_EQ(Camp().GetFireLit(), 0);
    SetEvent(u"flame_state", 1);
    Camp().Used(u"cobj_01");
    EXPECT_EQ(Camp().GetFireLit(), 1);
    EXPECT_FALSE(CuePlaying(u"загорается хворост в костер"));
    Pass();
    EXPECT_TRUE(CuePlaying(u"загорается хворост в костер"));
    EXPECT_EQ(Own(CLevel08_Indeez::kFire)->GetAlpha(), 0);
    PassFor(1100);
    EXPECT_EQ(Own(CLevel08_Indeez::kFire)->GetAlpha(), 255);
}

} // namespace
} // namespace level08test

namespace level08test {
namespace {

// The ambient motions run in every mode and draw their random numbers in a fixed order: spark
// 1's radius, spark 2's choice and its offset, then the fire's x.
TEST_F(CampTest, AmbientMotionsDrawTheirRandomNumbersInOrder) {
    ASSERT_TRUE(Build(1, false));
    ASSERT_EQ(Camp().GetMode(), 1);
    // Emitters that emit draw numbers of their own.
    for (const CLevel08_Indeez::Own own : {CLevel08_Indeez::kFire, CLevel08_Indeez::kSpark1, CLevel08_Indeez::kSpark2})
        Own(own)->StopEmitting(true);
    for (const std::uint32_t seed : {3u, 11u, 12345u}) {
        SeedRandom(seed);
        Pass();
        // The frame may draw numbers before the ambient motions (the comics' own): find where
        // spark 1's radius was drawn, then the rest must follow it in order.
        const float swing = level08::TransmitterSwing(static_cast<float>(m_now - 20 - 10000) / 1000.0f);
        const PointF spark1 = Own(CLevel08_Indeez::kSpark1)->GetPosition();
        int skip = 0;
        for (; skip < 16; ++skip) {
            SeedRandom(seed);
            for (int i = 0; i < skip; ++i)
                RandomInt();
            const PointF expected1 = level08::SparkPoint(RandomUnit(), swing);
            if (std::abs(expected1.x - spark1.x) < 1e-3f && std::abs(expected1.y - spark1.y) < 1e-3f)
                break;
        }
        ASSERT_LT(skip, 16) << "spark 1 matches no draw; seed " << seed;
        const float choice = RandomUnit();
        const float u2 = RandomUnit();
        const int fireX = 500 + RandomInt() % 70;
        const PointF spark2 = Own(CLevel08_Indeez::kSpark2)->GetPosition();
        if (choice <= 0.5f) {
            EXPECT_FLOAT_EQ(spark2.x, 685.0f) << seed;
            EXPECT_FLOAT_EQ(spark2.y, 302.0f + 17.0f * u2) << seed;
        } else {
            EXPECT_FLOAT_EQ(spark2.x, 597.0f - 4.0f * u2) << seed;
            EXPECT_FLOAT_EQ(spark2.y, 292.0f + 20.0f * u2) << seed;
        }
        EXPECT_FLOAT_EQ(Own(CLevel08_Indeez::kFire)->GetPosition().x, static_cast<float>(fireX)) << seed;
        EXPECT_FLOAT_EQ(Own(CLevel08_Indeez::kFire)->GetPosition().y, 490.0f) << seed;
    }
}

// The pulsing props run on units of 750 ms from their first frame: at v = 1 the pulse's scale is
// 0.92065, the big swing 4.39933 degrees about (483, 15), the small one 2.19967 about (266, 13).
TEST_F(CampTest, PulsingPropsRunOn750MsUnitsFromTheirFirstFrame) {
    BuildInTent();
    Pass(750);
    Pass();
    const EAniObject* pulse = Camp().ContactAni(u"prog_ani_02");
    const EAniObject* big = Camp().ContactAni(u"prog_ani_00");
    const EAniObject* small = Camp().ContactAni(u"prog_ani_01");
    ASSERT_TRUE(pulse && big && small);
    EXPECT_TRUE(pulse->IsVisible());
    EXPECT_NEAR(pulse->GetScale().x, 0.92065f, 1e-3f);
    EXPECT_NEAR(pulse->GetScale().y, 0.92065f, 1e-3f);
    constexpr float kDegree = engine::kPi / 180.0f;
    EXPECT_NEAR(big->GetRotation(), 4.39933f * kDegree, 1e-4f);
    EXPECT_FLOAT_EQ(big->GetPivotOffset().x, 483.0f);
    EXPECT_FLOAT_EQ(big->GetPivotOffset().y, 15.0f);
    EXPECT_NEAR(small->GetRotation(), 2.19967f * kDegree, 1e-4f);
    EXPECT_FLOAT_EQ(small->GetPivotOffset().x, 266.0f);
    EXPECT_FLOAT_EQ(small->GetPivotOffset().y, 13.0f);
}

// The two sky props cross from their start points to the right edge, each at its own pace; one
// that has arrived (or was stopped) starts over from its start point in the same frame.
TEST_F(CampTest, SkyPropsCrossAtTheirPaceAndStartOver) {
    const struct {
        const char16_t* id;
        float startX, y;
        std::uint32_t ms;
    } props[] = {{u"cobj_09__1", -300.0f, 18.0f, 400000}, {u"cobj_10__1", -180.0f, 41.0f, 470000}};
    for (const auto& prop : props) {
        SCOPED_TRACE(prop.ms);
        BuildInTent();
        Pass();
        EAniObject* object = Camp().ContactAni(prop.id);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->IsMoving());
        object->StopMove();
        object->SetPosition(700.0f, 300.0f);
        Pass();
        EXPECT_FLOAT_EQ(object->GetPosition().x, prop.startX);
        EXPECT_FLOAT_EQ(object->GetPosition().y, prop.y);
        ASSERT_TRUE(object->IsMoving());
        // The crossing's clock starts at the next update.
        const std::uint32_t start = m_now;
        Pass();
        m_now = start + prop.ms / 2;
        Pass();
        EXPECT_FLOAT_EQ(object->GetPosition().x, prop.startX + (1024.0f - prop.startX) / 2.0f);
        EXPECT_FLOAT_EQ(object->GetPosition().y, prop.y);
        m_now = start + prop.ms - 20;
        Pass();
        EXPECT_TRUE(object->IsMoving());
        EXPECT_GT(object->GetPosition().x, 1023.0f);
        // The frame it arrives in sends it off again.
        m_now = start + prop.ms;
        Pass();
        EXPECT_FLOAT_EQ(object->GetPosition().x, prop.startX);
        EXPECT_TRUE(object->IsMoving());
    }
}

} // namespace
} // namespace level08test

namespace level08test {
namespace {

// An object a step waits for that is not there counts as one that has stopped, so the script
// goes on instead of holding the player for ever.
TEST_F(CampTest, AbsentObjectsCountAsStoppedOrEnded) {
    // The herbs' emitter gone: the herbs are in at once.
    BuildInTent();
    Camp().RemoveObject(Camp().GetOwn(CLevel08_Indeez::kHerbs), true);
    SetEvent(u"use_trava", 1);
    EXPECT_TRUE(Camp().Act(m_now, u"cobj_04"));
    EXPECT_EQ(Event(u"use_trava"), 2);

    // The spirit gone: its flight counts as over.
    BuildInTent();
    Camp().RemoveObject(Camp().ContactHandle(u"spr_ani_01"), true);
    SetEvent(u"lovez_to_kruk", 2);
    Pass();
    EXPECT_EQ(Event(u"say_after_duh"), 1);
    EXPECT_TRUE(Camp().IsInteractive());

    // The steam gone: the brew is ready on the next frame.
    BuildInTent();
    Camp().RemoveObject(Camp().GetOwn(CLevel08_Indeez::kSteam), true);
    Camp().StartBrewing();
    Pass();
    EXPECT_EQ(Camp().GetBrewSteamRunning(), 0);
    EXPECT_TRUE(Camp().IsInteractive());

    // The ladle and the spade gone: their actions end at once.
    BuildInTent();
    Camp().RemoveObject(Camp().ContactHandle(u"cobj_11"), true);
    Camp().RemoveObject(Camp().ContactHandle(u"cobj_08"), true);
    SetEvent(u"podstavka_state", 4);
    EXPECT_TRUE(Camp().Act(m_now, u"cobj_04"));
    EXPECT_EQ(Camp().GetLadleStep(), 4);
    EXPECT_TRUE(Camp().Act(m_now, u"cobj_07"));
}

} // namespace
} // namespace level08test
