// The camp's hook entries by their event values: the cues of uses, the chest, the tree's lock and
// fall, the saw's one use of the tree, and the spade's stops.
#include "engine/audio/SoundCueTable.h"
#include "engine/data/EventList.h"
#include "engine/data/Strings.h"
#include "engine/scene/ParticleSystem2d.h"
#include "tests/game/levels/level08/CampTestEnv.h"

#include <string>
#include <vector>

namespace level08test {
namespace {

constexpr const char16_t* kUseCues[] = {u"двишаем шкуры", u"привязали веревку к барабану",
                                        u"барабан колодца раскрутился", u"открываем сундук", u"установили казан"};

class CampHooksTest : public CampTest {
protected:
    void StopCues() {
        for (const char16_t* cue : kUseCues)
            Camp().GetLevelCues().Stop(cue);
        for (const char16_t* cue : {u"клик на закрытый сундук", u"дерево падает"})
            Camp().GetLevelCues().Stop(cue);
    }
    void Unlock() {
        Camp().SetInteractive(true);
        Camp().SetCursorVisible(true);
    }
};

// A use plays its cue when the contact matches and its event went from the row's value before
// to the row's value now; a use that applied no event plays nothing.
TEST_F(CampHooksTest, AUsePlaysItsCueOnlyForItsContactAndItsEventsStep) {
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int before;
        int now;
        const char16_t* cue; // "" for none
    } cases[] = {
        {u"cobj_00", u"shkura_down_state", 0, 1, u"двишаем шкуры"},
        {u"cobj_01", u"shkura_state", 0, 1, u"двишаем шкуры"},
        {u"cobj_02__1", u"kolodez_state", 0, 1, u"привязали веревку к барабану"},
        {u"cobj_02__1", u"kolodez_state", 1, 2, u"барабан колодца раскрутился"},
        {u"cobj_02", u"sunduk_state", 0, 1, u"открываем сундук"},
        {u"cobj_04", u"podstavka_state", 0, 1, u"установили казан"},
        // Another step of the same event, or the right step on another contact.
        {u"cobj_02__1", u"kolodez_state", 0, 2, u""},
        {u"cobj_02__1", u"kolodez_state", 2, 2, u""},
        {u"cobj_02__1", u"kolodez_state", 1, 1, u""},
        {u"cobj_02__1", u"kolodez_state", 2, 3, u""},
        {u"cobj_00", u"shkura_state", 0, 1, u""},
        {u"cobj_01", u"shkura_down_state", 0, 1, u""},
        {u"cobj_02", u"sunduk_state", 1, 2, u""},
        {u"cobj_04", u"podstavka_state", 1, 1, u""},
    };
    BuildInTent();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Utf8FromWide(c.contact) << " " << c.before << " -> " << c.now);
        StopCues();
        SetEvents({{u"shkura_down_state", 0},
                   {u"shkura_state", 0},
                   {u"kolodez_state", 0},
                   {u"sunduk_state", 0},
                   {u"podstavka_state", 0}});
        SetEvent(c.event, c.now);
        const EventList before{{c.event, c.before, kApplySet, kCompareEqual}};
        const std::u16string contact(c.contact);
        Camp().OnItemUsed(&contact, true, &before);
        std::u16string playing;
        for (const char16_t* cue : kUseCues)
            playing += CuePlaying(cue) ? std::u16string(cue) : u"";
        EXPECT_EQ(Utf8FromWide(playing), Utf8FromWide(c.cue));
        // The same use with nothing applied is silent.
        StopCues();
        const EventList nothing;
        Camp().OnItemUsed(&contact, true, &nothing);
        for (const char16_t* cue : kUseCues)
            EXPECT_FALSE(CuePlaying(cue));
    }
}

TEST_F(CampHooksTest, OnlyTheClosedChestAnswersAClick) {
    const struct {
        const char16_t* contact;
        int chest;
        bool cue;
    } cases[] = {{u"cobj_02", 0, true}, {u"cobj_02", 1, false}, {u"cobj_02", -1, false}, {u"cobj_01", 0, false}};
    BuildInTent();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chest << (c.cue ? " the chest" : " another contact"));
        StopCues();
        SetEvent(u"sunduk_state", c.chest);
        Camp().Used(c.contact);
        EXPECT_EQ(CuePlaying(u"клик на закрытый сундук"), c.cue);
    }
}

// A use of the tree locks the player out at "tree_state" 1 and 4; the end of its action locks at
// 1 to 3, plays the fall at 2, hides the saw and raises the dust at 3, and gives the control
// back at 4.
TEST_F(CampHooksTest, TheTreeLocksTheControlAndFallsByItsState) {
    const struct {
        int tree;
        bool lockedByUse;
        bool lockedByEnd;
        bool falls;
        bool dust;
    } cases[] = {
        {0, false, false, false, false}, {1, true, true, false, false},  {2, false, true, true, false},
        {3, false, true, false, true},   {4, true, false, false, false}, {5, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        BuildInTent();
        Camp().Enter(u"id_raskopki");
        SetEvent(u"tree_state", c.tree);
        Unlock();
        Camp().Used(u"cobj_04__1");
        EXPECT_EQ(Camp().IsInteractive(), !c.lockedByUse);
        EXPECT_EQ(Camp().IsCursorVisible(), !c.lockedByUse);
        // Another contact at the same state leaves the control alone.
        Unlock();
        Camp().Used(u"cobj_02__1");
        EXPECT_TRUE(Camp().IsInteractive());

        StopCues();
        EAniObject* saw = Camp().ContactAni(u"cobj_05__1");
        ASSERT_NE(saw, nullptr);
        saw->SetVisible(true);
        // The end of the action locks from a free state, and frees from a locked one at 4.
        if (c.tree == 4) {
            Camp().SetInteractive(false);
            Camp().SetCursorVisible(false);
        } else {
            Unlock();
        }
        Camp().Done(u"cobj_04__1");
        EXPECT_EQ(Camp().IsInteractive(), !c.lockedByEnd);
        EXPECT_EQ(Camp().IsCursorVisible(), !c.lockedByEnd);
        EXPECT_EQ(CuePlaying(u"дерево падает"), c.falls);
        EXPECT_EQ(saw->IsVisible(), !c.dust);
        const ParticleSystem2d* smoke = Own(CLevel08_Indeez::kSmoke);
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->IsRunning(), c.dust);
        if (c.dust) {
            EXPECT_FLOAT_EQ(smoke->GetPosition().x, 664.0f);
            EXPECT_FLOAT_EQ(smoke->GetPosition().y, 539.0f);
            EXPECT_EQ(smoke->GetDuration(), 500);
        }
    }
}

// The saw's second stroke uses the tree only while "tree_state" is still 1; then the strokes
// alternate between (850, 377) and (875, 380), 200 ms each, and never use the tree again.
TEST_F(CampHooksTest, TheSawUsesTheTreeOnceAndOnlyWhileItStandsAtOne) {
    for (const int atStroke : {1, 2, 0}) {
        SCOPED_TRACE(atStroke);
        BuildInTent();
        Camp().Enter(u"id_raskopki");
        SetEvent(u"tree_state", 1);
        EXPECT_TRUE(Camp().Act(m_now, u"cobj_04__1"));
        ASSERT_EQ(Camp().GetSawStep(), 1);
        EXPECT_TRUE(CuePlaying(u"пилим дерево"));
        // While the strokes run, the action waits.
        EXPECT_FALSE(Camp().Act(m_now, u"cobj_04__1"));
        SetEvent(u"tree_state", atStroke);
        Camp().used.clear();
        std::vector<PointF> stops;
        int step = Camp().GetSawStep();
        for (int frame = 0; frame < 120; ++frame) {
            Pass();
            if (Camp().GetSawStep() == step)
                continue;
            step = Camp().GetSawStep();
            stops.push_back(Camp().ContactAni(u"cobj_05__1")->GetPosition());
            // The use may move the tree on; the rule reads the value it finds at the stroke.
            SetEvent(u"tree_state", atStroke);
        }
        const std::vector<std::u16string> expectedUses =
            atStroke == 1 ? std::vector<std::u16string>{u"cobj_04__1"} : std::vector<std::u16string>{};
        EXPECT_EQ(Camp().used, expectedUses);
        // Each stop is where the move before it ended: (850, 371), (875, 377), then in turn.
        ASSERT_GE(stops.size(), 6u);
        const PointF expected[] = {{850.0f, 371.0f}, {875.0f, 377.0f}, {850.0f, 377.0f},
                                   {875.0f, 380.0f}, {850.0f, 377.0f}, {875.0f, 380.0f}};
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_FLOAT_EQ(stops[i].x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(stops[i].y, expected[i].y) << i;
        }
    }
}

// The end of an action locks the player out for the dog only at "give_detonator" 2, and starts
// the brew only while the stand is below 3 with everything else in the cauldron.
TEST_F(CampHooksTest, AnActionsEndLocksForTheHealedDogAndBrewsBeforeTheStandIsAtThree) {
    const struct {
        int detonator;
        bool locked;
    } dogs[] = {{1, false}, {2, true}, {3, false}};
    for (const auto& c : dogs) {
        SCOPED_TRACE(testing::Message() << "give_detonator " << c.detonator);
        BuildInTent();
        SetEvent(u"give_detonator", c.detonator);
        Unlock();
        Camp().Done(u"cobj_dog_bad");
        EXPECT_EQ(Camp().IsInteractive(), !c.locked);
    }
    const struct {
        int stand;
        bool brews;
    } stands[] = {{2, true}, {3, false}};
    for (const auto& c : stands) {
        SCOPED_TRACE(testing::Message() << "podstavka_state " << c.stand);
        BuildInTent();
        SetEvents({{u"now_flame_up", 0},
                   {u"use_trava", 2},
                   {u"use_schavel", 1},
                   {u"use_vedro", 2},
                   {u"flame_state", 1},
                   {u"podstavka_state", c.stand}});
        Camp().Done(u"cobj_04");
        EXPECT_EQ(Camp().GetBrewSteamRunning(), c.brews ? 1 : 0);
        EXPECT_EQ(Event(u"podstavka_state"), 3);
    }
}

// The ladle and the machetes run their scripts to the last step, which ends the action.
TEST_F(CampHooksTest, TheLadleAndTheMachetesEndTheActionOnTheirLastStep) {
    BuildInTent();
    SetEvent(u"podstavka_state", 4);
    ASSERT_TRUE(PassUntil([&] { return Camp().Act(m_now, u"cobj_04"); }, 4000));
    EXPECT_EQ(Camp().GetLadleStep(), 4);
    EXPECT_FALSE(Camp().ContactAni(u"cobj_11")->IsVisible());

    BuildInTent();
    Camp().Enter(u"id_incave");
    SetEvent(u"kaktus_state", 1);
    ASSERT_TRUE(PassUntil([&] { return Camp().Act(m_now, u"cobj_12__2"); }, 12000));
    EXPECT_EQ(Camp().GetCactusStep(), 13);
    EXPECT_FALSE(Camp().ContactAni(u"cobj_02__2")->IsVisible());
}

// The spade: shown at (687, 351), then four moves, each waiting for the one before; the earth
// and the dust rise where the spade bites.
TEST_F(CampHooksTest, TheSpadeDigsThroughItsFourStops) {
    BuildInTent();
    EAniObject* spade = Camp().ContactAni(u"cobj_08");
    ASSERT_NE(spade, nullptr);
    struct Stop {
        int step;
        std::uint32_t at;
        PointF position;
    };
    std::vector<Stop> stops;
    const std::uint32_t start = m_now;
    int step = Camp().GetSpadeStep();
    bool ended = false;
    for (int frame = 0; frame < 200 && !ended; ++frame) {
        ended = Camp().Act(m_now, u"cobj_07");
        if (Camp().GetSpadeStep() != step) {
            step = Camp().GetSpadeStep();
            stops.push_back({step, m_now - start, spade->GetPosition()});
            if (step == 1) {
                EXPECT_TRUE(spade->IsVisible());
                EXPECT_TRUE(CuePlaying(u"лопатой копаем землю"));
            }
            if (step == 2 || step == 4) {
                const ParticleSystem2d* earth = Own(CLevel08_Indeez::kEarth);
                const ParticleSystem2d* smoke = Own(CLevel08_Indeez::kSmoke);
                EXPECT_FLOAT_EQ(earth->GetPosition().x, step == 2 ? 739.0f : 777.0f);
                EXPECT_FLOAT_EQ(earth->GetPosition().y, 517.0f);
                EXPECT_FLOAT_EQ(smoke->GetPosition().x, 739.0f);
                EXPECT_FLOAT_EQ(smoke->GetPosition().y, 517.0f);
                EXPECT_TRUE(earth->IsRunning());
                EXPECT_TRUE(smoke->IsRunning());
            }
        }
        Pass();
    }
    ASSERT_TRUE(ended);
    EXPECT_FALSE(spade->IsVisible());
    EXPECT_EQ(Camp().GetSpadeStep(), 4);
    // Each step's position is where the move before it ended; the moves take 300, 500, 300 and
    // 500 ms from the frame after they were set.
    const struct {
        int step;
        float x;
        float y;
    } expected[] = {{1, 687.0f, 351.0f}, {2, 706.0f, 383.0f}, {3, 717.0f, 362.0f}, {4, 744.0f, 383.0f}};
    ASSERT_EQ(stops.size(), std::size(expected));
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(stops[i].step, expected[i].step);
        EXPECT_FLOAT_EQ(stops[i].position.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(stops[i].position.y, expected[i].y) << i;
    }
    EXPECT_EQ(stops[1].at - stops[0].at, 300u + 20u);
    EXPECT_EQ(stops[2].at - stops[1].at, 500u + 20u);
    EXPECT_EQ(stops[3].at - stops[2].at, 300u + 20u);
    EXPECT_FLOAT_EQ(spade->GetPosition().x, 763.0f);
    EXPECT_FLOAT_EQ(spade->GetPosition().y, 351.0f);
    // The step stays at 4: a later dig ends at once.
    EXPECT_TRUE(Camp().Act(m_now, u"cobj_07"));
}

// The stand used with the fire burning takes the control and says the firewood line, the one
// without the herb while the herb is not taken, two and a half seconds later; without the fire
// it says nothing.
TEST_F(CampHooksTest, TheStandWithTheFireBurningSaysTheFirewoodLineAfterItsDelay) {
    const struct {
        int flame;
        int herb;
        const char16_t* line; // "" for none
    } rows[] = {{1, 0, u"id_dlg_drop_drova"}, {1, 1, u"id_dlg_drop_drova_alt"}, {0, 0, u""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "flame_state " << row.flame << ", take_trava " << row.herb);
        BuildInTent();
        SetEvents({{u"flame_state", row.flame}, {u"take_trava", row.herb}, {u"podstavka_state", 0}});
        Unlock();
        Camp().Used(u"cobj_06");
        EXPECT_FALSE(Camp().IsInteractive());
        EXPECT_EQ(Dialog(), row.line);
        if (*row.line == u'\0')
            continue;
        EXPECT_FALSE(Camp().IsDialogRunning());
        const std::uint32_t usedAt = m_now;
        ASSERT_TRUE(PassUntil([&] { return Camp().IsDialogRunning(); }, 4000));
        EXPECT_EQ(m_now - usedAt, 2520u);
    }
}

} // namespace
} // namespace level08test
