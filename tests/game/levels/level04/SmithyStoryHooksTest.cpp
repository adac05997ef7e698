// The smithy's story hooks around the forge and the rooms: the hand held while the forge works,
// each room's own sound, the board's panel on a return, the ladder's reminder, the lid's remark,
// the ore's chute, the mould's pulse and the horseshoe set free by the quench.
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level04/Level04Names.h"
#include "tests/game/levels/level04/SmithyTestEnv.h"

namespace level04test {
namespace {

using Scene = Level004Scene_Kuznica;
using namespace level04;
using Events = std::vector<std::pair<const char16_t*, int>>;

class SmithyStoryHooksTest : public SmithyTest {
protected:
    void SetUp() override {
        SmithyTest::SetUp();
        BuildInTheRoom();
    }
    void Enter(const char16_t* screen) {
        const std::u16string id(screen);
        ASSERT_TRUE(Level().ChangeScreen(&id, -1, nullptr, false, false));
    }
    void HoldHand() {
        Level().SetInteractive(false);
        Level().SetCursorVisible(false, true);
    }
};

// The forge, once running with the chute down and the mould set, holds the player's hand until
// the metal is poured.
TEST_F(SmithyStoryHooksTest, TheRunningForgeHoldsTheHandUntilTheMetalIsPoured) {
    const Events running{
        {u"meha1_state", 1}, {u"meha2_state", 1}, {u"rychag1_state", 2}, {u"zhelob_state", 1}, {u"form_state", 1}};
    const struct {
        Events extra;
        bool held;
    } cases[] = {
        {{}, true},
        {{{u"form_is_ready", 1}}, false},
        {{{u"meha2_state", 0}}, false},
        {{{u"zhelob_state", 0}}, false},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        SetEvents(running);
        SetEvents(c.extra);
        Level().SetInteractive(true);
        Pass();
        EXPECT_EQ(Level().IsInteractive(), !c.held);
    }
}

// The workshop is heard working; anywhere else the forge's steam is heard instead.
TEST_F(SmithyStoryHooksTest, EachRoomHasItsOwnSound) {
    Services().Clear();
    Enter(kRoom2);
    EXPECT_EQ(Services().Cues(), std::vector<std::u16string>{kCueMechanismRoom});
    EXPECT_EQ(Services().StoppedCues(), std::vector<std::u16string>{kCueSteam});
    Services().Clear();
    Enter(kRoom1);
    EXPECT_EQ(Services().Cues(), std::vector<std::u16string>{kCueSteam});
    EXPECT_EQ(Services().StoppedCues(), std::vector<std::u16string>{kCueMechanismRoom});
}

// The ladder's reminder at a dialogue's end shuts the inventory strip in 300 ms.
TEST_F(SmithyStoryHooksTest, TheLaddersReminderShutsTheStripInThreeHundredMs) {
    Level().SetInventoryOpenNow(true);
    ASSERT_TRUE(Level().IsInventoryOpen());
    SetEvents({{u"main_pers_dialog_state", 1}, {u"lestniza_state", 666}});
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"lestniza_state"), 1);
    std::uint32_t slid = 0;
    while (Level().IsInventorySliding() && slid < 2000) {
        Pass();
        slid += 20;
    }
    EXPECT_GE(slid, 280u);
    EXPECT_LE(slid, 340u);
    EXPECT_FALSE(Level().IsInventoryOpen());
}

// The lid of the chips' box is talked about half a second after the click.
TEST_F(SmithyStoryHooksTest, TheChipsLidIsTalkedAboutHalfASecondAfterTheClick) {
    Services().Clear();
    const std::u16string lid(u"id_co_krychka_chipci");
    Level().OnContactObjectUsed(&lid, true);
    EXPECT_EQ(Services().RemarksWithDelays(), (std::vector<std::pair<std::u16string, int>>{{kDlgOpenKrichka, 500}}));
}

// The ore in the chute with the forge ready works the second lever and keeps the hand held;
// otherwise the hand comes back.
TEST_F(SmithyStoryHooksTest, TheOreInTheChuteWorksTheSecondLeverOrGivesTheHandBack) {
    const struct {
        Events events;
        bool handBack;
    } cases[] = {
        {{{u"meha1_state", 1}, {u"form_state", 1}, {u"rychag1_state", 2}}, false},
        {{{u"meha1_state", 1}, {u"form_state", 1}, {u"rychag1_state", 2}, {u"rychag2_state", 1}}, true},
        {{{u"meha1_state", 1}, {u"rychag1_state", 2}}, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        SetEvents(c.events);
        HoldHand();
        const std::u16string kamni(u"id_co_zhelob_kamni");
        Level().OnContactObjectAnimation(&kamni, 0);
        EXPECT_EQ(Level().IsInteractive(), c.handBack);
    }
}

// The poured mould's alpha swings between 127 and 255 once a second each way.
TEST_F(SmithyStoryHooksTest, ThePouredMouldPulsesOnceASecond) {
    SetEvent(u"ferrum_state", 2);
    const std::u16string ferrum(u"id_co_ferrum");
    Level().OnContactObjectAnimation(&ferrum, 0);
    const EAniObject* mould = Level().GetAniObject(Level().FindObjectByName(kCoMould, nullptr));
    ASSERT_NE(mould, nullptr);
    std::vector<std::uint32_t> peaks;
    int previous = mould->GetAlpha();
    bool rising = true;
    for (std::uint32_t t = 0; t <= 5000; t += 20) {
        Pass();
        const int alpha = mould->GetAlpha();
        if (rising && alpha < previous)
            peaks.push_back(t);
        rising = alpha >= previous;
        previous = alpha;
    }
    ASSERT_GE(peaks.size(), 2u);
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_NEAR(static_cast<int>(peaks[i] - peaks[i - 1]), 2000, 150) << i;
}

// The quench's steam rises as it was given: alpha up to 95 and down, scale from 1.2 to 1.7, 50
// to 70 px a second, 1180 to 2000 ms, upwards within 22.5 degrees of the vertical; once it is
// gone the horseshoe may be taken.
TEST_F(SmithyStoryHooksTest, TheQuenchSteamRisesAsGivenAndFreesTheHorseshoe) {
    CScreenItem* horseshoe = Level().FindItem(kItemPodkova, -1, false);
    ASSERT_NE(horseshoe, nullptr);
    horseshoe->keyForLocked = true;
    const std::u16string bin(kCoXlebniza);
    ASSERT_FALSE(Level().UpdateContactObjectAction(m_now, &bin));
    const ParticleSystem2d* steam = Level().GetParticleSystem(Level().GetSteamJet());
    ASSERT_NE(steam, nullptr);
    int highestAlpha = 0;
    float highestScale = 0.0f;
    float lowestScale = 10.0f;
    std::vector<const Particle*> seen;
    std::vector<Particle> born;
    while (Level().GetHorseshoeStage() == 0 && born.size() < 1000) {
        Pass();
        for (int i = 0; i < steam->GetLiveCount(); ++i) {
            const Particle& p = steam->GetLiveParticle(i);
            highestAlpha = std::max(highestAlpha, p.alpha);
            highestScale = std::max(highestScale, p.scale);
            lowestScale = std::min(lowestScale, p.scale);
            if (p.birthTime + 20 >= m_now)
                born.push_back(p);
        }
    }
    ASSERT_GE(born.size(), 20u);
    EXPECT_NEAR(highestAlpha, 95, 1);
    EXPECT_NEAR(lowestScale, 1.2f, 0.02f);
    EXPECT_LE(highestScale, 1.7f);
    EXPECT_GE(highestScale, 1.65f);
    for (const Particle& p : born) {
        EXPECT_GE(p.speed, 50);
        EXPECT_LE(p.speed, 70);
        EXPECT_GE(p.life, 1180u);
        EXPECT_LE(p.life, 2000u);
        EXPECT_GE(p.direction, -1.9634952f - 0.044f);
        EXPECT_LE(p.direction, -1.1780972f + 0.044f);
    }
    EXPECT_FALSE(horseshoe->keyForLocked);
}

// Both rooms cleared: before the horseshoe the player is told there is more to do, half a second
// later; after it the ending waits for the bread bin. With the horseshoe taken, the collect-all
// sweep no longer takes the hand.
TEST_F(SmithyStoryHooksTest, BothRoomsClearedTellWhatIsLeft) {
    Enter(kRoom2);
    SetEvent(u"collect_all_in_room1", 1);
    // The finds taken move the screen to its key items; those taken too, the room is cleared.
    ASSERT_EQ(Level().MarkScreenAllTaken(kRoom2), 3);
    EXPECT_EQ(Event(u"collect_all_in_room2"), 0);
    Services().Clear();
    ASSERT_EQ(Level().MarkScreenAllTaken(kRoom2), 0);
    EXPECT_EQ(Event(u"collect_all_in_room2"), 1);
    EXPECT_EQ(Services().RemarksWithDelays(),
              (std::vector<std::pair<std::u16string, int>>{{u"id_dlg_need_doall", 500}}));

    for (const int taken : {0, 1}) {
        TearDown();
        SetUp();
        SetEvent(u"podkova_take", taken);
        Level().SetInteractive(true);
        Level().OnCollectAllStart();
        EXPECT_EQ(Level().IsInteractive(), taken == 1) << taken;
    }
}

} // namespace
} // namespace level04test
