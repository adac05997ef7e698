// The mine's answers to the player's uses and to the ends of its animations and actions: the
// cues of a use's event change, the input held while a scripted move runs, the crusher's dust,
// the floor lever and the axis, the lid that lets the water run, and the lift's arrival.
#include "engine/data/EventList.h"
#include "engine/scene/ParticleSystem2d.h"
#include "engine/scene/SceneParamCodes.h"
#include "tests/game/levels/level09/MineLevelEnv.h"

namespace level09test {
namespace {

using Events = std::vector<std::pair<const char16_t*, int>>;
using TimedCue = std::pair<std::u16string, std::uint32_t>;

// Whether the player's hand is held: no interaction, the panel's buttons off, the cursor hidden.
enum class Hand { kFree, kHeld, kAsItWas };

class MineHooksTest : public MineTest {
protected:
    void FreeHand() {
        Mine().SetInteractive(true);
        Mine().InterfacePanelScene::SetButtonsEnabled(true, true);
        Mine().SetCursorVisible(true, true);
    }
    void HoldHand() {
        Mine().SetInteractive(false);
        Mine().InterfacePanelScene::SetButtonsEnabled(false, true);
        Mine().SetCursorVisible(false, true);
    }
    void ExpectHand(Hand hand, Hand before) {
        const Hand expected = hand == Hand::kAsItWas ? before : hand;
        const bool free = expected == Hand::kFree;
        EXPECT_EQ(Mine().IsInteractive(), free);
        EXPECT_EQ(Mine().IsPanelEnabled(), free);
        EXPECT_EQ(Mine().IsCursorVisible(), free);
    }
    std::vector<TimedCue> TimedCues() {
        std::vector<TimedCue> cues;
        for (const auto& cue : Services().PlayedCues())
            cues.emplace_back(cue.name, cue.delayMs);
        return cues;
    }
};

// A use plays the cue of the first row whose event the use took from the list's value to its
// own; the box takes each dust's row; the broken lift clicks for any other use.
TEST_F(MineHooksTest, AUsePlaysTheCueOfTheEventItChanged) {
    const struct {
        const char16_t* contact;
        Events now;
        EventList before;
        std::vector<TimedCue> cues;
    } cases[] = {
        {u"cobj_00_1", {{u"papers_state", 1}}, {{u"papers_state", 0}}, {{u"бумаги вниз сдвинули", 0}}},
        {u"cobj_00_1", {{u"papers_state", 1}}, {{u"papers_state", 1}}, {}},
        {u"cobj_24", {{u"verevka_state", 1}}, {{u"verevka_state", 0}}, {{u"ножницами режем", 0}}},
        {u"cobj_11",
         {{u"drobilka_state", 1}},
         {{u"drobilka_state", 0}},
         {{u"дробилка опускается и дробит", 0}, {u"раздавила кристалл", 1000}}},
        {u"cobj_11", {{u"drobilka_state", 2}}, {{u"drobilka_state", 0}}, {}},
        {u"spr_ani_00_2", {{u"rychag1_state", 1}}, {{u"rychag1_state", 0}}, {{u"двигаем рычаг на полу", 0}}},
        {u"spr_ani_01_2", {{u"rychag2_state", 1}}, {{u"rychag2_state", 0}}, {{u"рычаг возле лифта", 0}}},
        {u"cobj_03_2", {{u"rychag2_state", 2}}, {{u"rychag2_state", 1}}, {{u"открывается деревянная крышка", 0}}},
        {u"cobj_03_2", {{u"rychag2_state", 2}}, {{u"rychag2_state", 0}}, {}},
        {u"cobj_06_2", {{u"lift_state", 3}}, {{u"lift_state", 2}}, {{u"применили доски на сломанный лифт", 0}}},
        {u"cobj_06_2", {{u"lift_state", 3}}, {{u"lift_state", 1}}, {{u"клик на сломанный лифт", 0}}},
        {u"cobj_18",
         {{u"drop_crystal_blue_dust", 2}, {u"drop_crystal_green_dust", 2}},
         {{u"drop_crystal_blue_dust", 0}, {u"drop_crystal_green_dust", 0}},
         {{u"применили осколки на ящик", 0}, {u"применили осколки на ящик", 0}}},
        {u"cobj_18", {{u"drop_crystal_red_dust", 0}}, {{u"drop_crystal_red_dust", 0}}, {}},
        {u"cobj_24", {{u"papers_state", 1}}, {{u"papers_state", 0}}, {}},
    };
    for (const auto& c : cases) {
        BuildInHall();
        SetEvents(c.now);
        Services().ClearCues();
        const std::u16string id(c.contact);
        Mine().OnItemUsed(&id, true, &c.before);
        EXPECT_EQ(TimedCues(), c.cues) << testing::PrintToString(id);
    }
}

// A click that starts a scripted move holds the player's hand until the move gives it back.
TEST_F(MineHooksTest, AClickThatStartsAScriptedMoveHoldsTheHand) {
    const struct {
        const char16_t* contact;
        Events events;
        Hand hand;
    } cases[] = {
        {u"spr_ani_00_2", {{u"rychag1_state", 1}}, Hand::kHeld},
        {u"spr_ani_00_2", {{u"rychag1_state", 2}}, Hand::kFree},
        {u"spr_ani_01_2", {{u"rychag2_state", 1}}, Hand::kHeld},
        {u"spr_ani_01_2", {{u"rychag2_state", 0}}, Hand::kFree},
        {u"cobj_17", {{u"lestniza_state", 2}}, Hand::kHeld},
        {u"cobj_17", {{u"lestniza_state", 1}}, Hand::kFree},
        {u"cobj_11", {{u"drobilka_state", 1}}, Hand::kHeld},
        {u"cobj_11", {{u"drobilka_state", 2}}, Hand::kFree},
        {u"spr_ani_03", {}, Hand::kHeld},
        {u"cobj_24", {}, Hand::kFree},
    };
    for (const auto& c : cases) {
        BuildInHall();
        SetEvents(c.events);
        FreeHand();
        const std::u16string id(c.contact);
        Mine().OnContactObjectUsed(&id, true);
        SCOPED_TRACE(testing::PrintToString(id));
        ExpectHand(c.hand, Hand::kFree);
    }
}

// With both crystals down a click on a pickaxe drops what the hand held; the broken lift, once
// its boards are to come off, shows the firewood behind it in a puff of smoke, once.
TEST_F(MineHooksTest, ClicksOnThePickaxesAndTheBrokenLift) {
    for (const int greenDown : {0, 1}) {
        BuildInHall();
        SetEvents({{u"crystal_red_state", 1}, {u"crystal_green_state", greenDown}});
        CScreenItem* held = Mine().FindItemById(u"kit_07", -1, false);
        ASSERT_NE(held, nullptr);
        Mine().TakeItemInstantly(u"kit_07");
        PassFor(1500);
        Mine().SetHeldItem(held, false, false);
        ASSERT_EQ(Mine().GetHeldItem(), held);
        const std::u16string pickaxe(u"cobj_06");
        Mine().OnContactObjectUsed(&pickaxe, true);
        EXPECT_EQ(Mine().GetHeldItem(), greenDown == 1 ? nullptr : held) << greenDown;
    }

    BuildInHall();
    Mine().Enter(u"id_room2");
    SetEvent(u"lift_state", 3);
    const std::u16string lift(u"cobj_06_2");
    Mine().OnContactObjectUsed(&lift, true);
    EXPECT_EQ(Event(u"show_drova"), 1);
    const EAniObject* wood = Mine().ContactAni(u"cobj_09_2");
    ASSERT_NE(wood, nullptr);
    EXPECT_TRUE(wood->IsVisible());
    EXPECT_EQ(wood->GetAlpha(), 0);
    PassFor(600);
    EXPECT_EQ(wood->GetAlpha(), 255);
    const ParticleSystem2d* puff = Emitter(CLevel09_Shaxta::kSmokePuff);
    EXPECT_EQ(puff->GetPosition().x, 807.0f);
    EXPECT_EQ(puff->GetPosition().y, 483.0f);
    EXPECT_EQ(puff->GetSpawnRect().width, 180);
    EXPECT_EQ(puff->GetSpawnRect().height, 105);
    EXPECT_EQ(puff->GetDuration(), 500);
    // Shown once: a later click leaves the wood as it is.
    Mine().SetObjectParam(Mine().ContactHandle(u"cobj_09_2"), kObjAlpha, 10, 0);
    Mine().OnContactObjectUsed(&lift, true);
    EXPECT_EQ(wood->GetAlpha(), 10);
}

// The floor lever's animation: pulled, it raises the axis (docking with the gears in place);
// back at rest without the gears it gives the hand back; the lift's lever and the crusher's
// third animation give it back too; the crusher's dust animations put the dust in the bag.
TEST_F(MineHooksTest, TheLeversAndTheCrusherAnswerTheirAnimations) {
    const struct {
        const char* name;
        const char16_t* contact;
        int animation;
        Events events;
        Hand hand;
        std::vector<std::u16string> cues;
        Events after;
    } cases[] = {
        {"lever pulled, no gears",
         u"spr_ani_00_2",
         0,
         {{u"rychag1_state", 1}},
         Hand::kAsItWas,
         {u"ось поднимается и опускается"},
         {{u"rychag1_state", 2}}},
        {"lever pulled, gears in",
         u"spr_ani_00_2",
         0,
         {{u"rychag1_state", 1}, {u"minigame_state", 1}},
         Hand::kAsItWas,
         {u"ось поднимается и опускается", u"ось поднимается и стыкуется"},
         {{u"rychag1_state", 2}}},
        {"lever at rest, no gears",
         u"spr_ani_00_2",
         0,
         {},
         Hand::kFree,
         {u"рычаг на полу", u"рычаг на полу"},
         {{u"rychag1_state", 0}}},
        {"lever at rest, gears in",
         u"spr_ani_00_2",
         0,
         {{u"minigame_state", 1}},
         Hand::kAsItWas,
         {u"рычаг на полу"},
         {{u"rychag1_state", 0}}},
        {"lever docked", u"spr_ani_00_2", 0, {{u"rychag1_state", 4}}, Hand::kAsItWas, {}, {{u"rychag1_state", 4}}},
        {"lift lever at rest", u"spr_ani_01_2", 0, {}, Hand::kFree, {}, {}},
        {"lift lever at its last step", u"spr_ani_01_2", 0, {{u"rychag2_state", 4}}, Hand::kFree, {}, {}},
        {"lift lever pulled", u"spr_ani_01_2", 0, {{u"rychag2_state", 1}}, Hand::kAsItWas, {}, {}},
        {"crusher lifted", u"spr_ani_03", 2, {}, Hand::kFree, {}, {}},
        {"crusher going down", u"spr_ani_03", 1, {}, Hand::kAsItWas, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildInHall();
        SetEvents(c.events);
        HoldHand();
        Services().ClearCues();
        const std::u16string id(c.contact);
        Mine().OnContactObjectAnimation(&id, c.animation);
        ExpectHand(c.hand, Hand::kHeld);
        EXPECT_EQ(Services().Cues(), c.cues);
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(Event(name), value);
    }

    const struct {
        const char16_t* crusher;
        const char16_t* dust;
    } dusts[] = {{u"spr_ani_02", u"kit_01"}, {u"spr_ani_01", u"kit_05"}, {u"spr_ani_00", u"kit_03"}};
    BuildInHall();
    int count = 0;
    for (const auto& d : dusts) {
        const std::u16string id(d.crusher);
        Mine().OnContactObjectAnimation(&id, 0);
        EXPECT_EQ(Event(u"crystal_dust_count"), ++count);
        const CScreenItem* dust = Mine().FindItemById(d.dust, -1, false);
        ASSERT_NE(dust, nullptr);
        EXPECT_TRUE(PassUntil([&] { return dust->state == CScreenItem::kStateCollected; }, 5000))
            << testing::PrintToString(std::u16string(d.dust));
    }
}

// The ends of the ladder's, the crusher's, the lid's and the lift's actions.
TEST_F(MineHooksTest, ActionEndsMoveTheLadderTheWaterAndTheLiftOn) {
    const struct {
        const char* name;
        const char16_t* contact;
        Events events;
        Hand hand;
        std::vector<TimedCue> cues;
        bool water;
    } cases[] = {
        {"crushing", u"cobj_11", {{u"drobilka_state", 2}}, Hand::kHeld, {}, false},
        {"the hook thrown", u"cobj_17", {{u"lestniza_state", 1}}, Hand::kHeld, {}, false},
        {"the ladder caught", u"cobj_17", {{u"lestniza_state", 3}}, Hand::kFree, {}, false},
        {"the lid open, no gears",
         u"cobj_03_2",
         {{u"rychag2_state", 2}},
         Hand::kAsItWas,
         {{u"начинает литься вода", 0}},
         true},
        {"the lid open, gears in",
         u"cobj_03_2",
         {{u"rychag2_state", 2}, {u"minigame_state", 1}},
         Hand::kAsItWas,
         {{u"начинает литься вода", 0}, {u"шестеренка, вода, поднимается лифт", 1200}},
         true},
        {"the lid shut again",
         u"cobj_03_2",
         {{u"rychag2_state", 3}},
         Hand::kAsItWas,
         {{u"рычаг возле лифта", 0}},
         false},
        {"the lift arrived", u"cobj_06_2", {{u"lift_state", 2}}, Hand::kAsItWas, {{u"приехал лифт", 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildInHall();
        SetEvents(c.events);
        // The hand starts the other way from what the end should make of it.
        const Hand before = c.hand == Hand::kFree ? Hand::kHeld : Hand::kFree;
        if (before == Hand::kFree)
            FreeHand();
        else
            HoldHand();
        Services().ClearCues();
        const std::u16string id(c.contact);
        Mine().OnContactObjectActionDone(&id);
        ExpectHand(c.hand, before);
        EXPECT_EQ(TimedCues(), c.cues);
        EXPECT_EQ(Mine().IsWaterfallRunning(), c.water);
    }

    // The hook thrown takes the ladder's picture away.
    BuildInHall();
    SetEvent(u"lestniza_state", 1);
    const std::u16string hook(u"cobj_17");
    Mine().OnContactObjectActionDone(&hook);
    EXPECT_FALSE(Mine().ContactAni(u"im_01")->IsVisible());

    // The lift's arrival puffs smoke where it stops.
    BuildInHall();
    SetEvent(u"lift_state", 2);
    const std::u16string lift(u"cobj_06_2");
    Mine().OnContactObjectActionDone(&lift);
    const ParticleSystem2d* puff = Emitter(CLevel09_Shaxta::kSmokePuff);
    EXPECT_TRUE(puff->IsRunning());
    EXPECT_EQ(puff->GetPosition().x, 824.0f);
    EXPECT_EQ(puff->GetPosition().y, 438.0f);
    EXPECT_EQ(puff->GetSpawnRect().width, 125);
    EXPECT_EQ(puff->GetSpawnRect().height, 93);
    EXPECT_EQ(puff->GetDuration(), 200);
}

} // namespace
} // namespace level09test
