// The postaments: the no-glue warning, glue and placing cues, the replies to a wrong statuette
// in turn, the sinking distances, and the cache's latches and lid.
#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include <tinyxml.h>

namespace level13test {
namespace {

using namespace level13;

// Each postament's contact object, its statuette, the room objects hidden and shown when it is
// placed, and how far it sinks.
struct PostamentRule {
    // Found on the current screen by this id; UseOn clicks 5 px inside its top-left corner.
    const char16_t* contact;
    const char16_t* statuette;
    const char16_t* hidden;
    const char16_t* shown;
    // In pixels, added to the contact object's y while x stays as it was: postament 1 ends 60
    // lower than it began.
    int sinkPx;
    // Runs from 0 to 4: 0 without glue, 1 with glue, 2 with the statuette placed, 3 while it
    // sinks, 4 once it is down.
    const char16_t* state;
    // Goes from 0 to 1 with the placing, together with the swap of the two room objects.
    const char16_t* roomState;
};
// Kept in the postaments' order, since the traces print a rule's index plus one and the cache test
// takes kRules[4] as the last to sink.
constexpr PostamentRule kRules[] = {
    {u"cobj_00__1", u"kit_03__3", u"cobj_08", u"cobj_13", 60, u"postament1_state", u"postament1_room_state"},
    {u"cobj_01__1", u"kit_00__1", u"cobj_09", u"cobj_14", 60, u"postament2_state", u"postament2_room_state"},
    {u"cobj_02__1", u"kit_02__3", u"cobj_10", u"cobj_15", 59, u"postament3_state", u"postament3_room_state"},
    {u"cobj_03__1", u"kit_01__3", u"cobj_11", u"cobj_16", 57, u"postament4_state", u"postament4_room_state"},
    {u"cobj_04__1", u"kit_01", u"cobj_12", u"cobj_17", 59, u"postament5_state", u"postament5_room_state"},
};

class HutPostamentTest : public HutReturnTest {
protected:
    // The events are set before the entry because entering reads them, and the logs are cleared
    // after it because the entry sounds cues of its own.
    void BuildAtCupboard() {
        BuildInRoom();
        SetEvent(u"shkaf_open_state", 6);
        SetEvent(u"first_zoom_to_shkaf", 1);
        Hut().Enter(kScrShkaf);
        Services().Clear();
    }
};

// The level file's uses, each carried out on postament 1 (its statuette "kit_03__3").
TEST_F(HutPostamentTest, UseBranchesOnAPostament) {
    struct Case {
        const char* name;
        int state;
        const char16_t* item;
        int stateAfter;
        std::vector<std::u16string> cues;
        const char16_t* reply;
        bool locked;
    };
    const Case cases[] = {
        {"right statuette, no glue", 0, u"kit_03__3", 0, {kCueNoGlue}, u"", false},
        {"wrong statuette, no glue: no reply", 0, u"kit_00__1", 0, {}, u"", false},
        {"glue", 0, u"kit_04__1", 1, {kCueGlue}, u"", false},
        {"right statuette on glue", 1, u"kit_03__3", 2, {kCueStatuettePlaced, kCueGlue}, u"", true},
        // The reply itself holds the scene while it runs.
        {"wrong statuette on glue", 1, u"kit_01", 1, {}, u"id_dlg_statuetka_ne_tuda", true},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, so that a lock or a running reply left by one cannot change
        // the next.
        BuildAtCupboard();
        SetEvent(u"postament1_state", c.state);
        Hut().UseOn(u"cobj_00__1", c.item);
        EXPECT_EQ(Event(u"postament1_state"), c.stateAfter) << c.name;
        EXPECT_EQ(CueNames(), c.cues) << c.name;
        const std::vector<std::u16string> replies =
            *c.reply ? std::vector<std::u16string>{c.reply} : std::vector<std::u16string>{};
        EXPECT_EQ(Services().Remarks(), replies) << c.name;
        EXPECT_EQ(!Hut().IsInteractive(), c.locked) << c.name;
        // The room's event follows the placing alone: glue, which also moves the postament's
        // state, leaves it at 0.
        EXPECT_EQ(Event(u"postament1_room_state"), c.stateAfter == 2 ? 1 : 0) << c.name;
    }
}

TEST_F(HutPostamentTest, PlacingSwapsTheRoomObjectsOnce) {
    for (const PostamentRule& rule : kRules) {
        SCOPED_TRACE(testing::Message() << "postament " << (&rule - kRules) + 1);
        BuildAtCupboard();
        // Shown and hidden the other way first, so that both changes show.
        Hut().Ani(rule.hidden)->SetVisible(true);
        Hut().Ani(rule.shown)->SetVisible(false);
        SetEvent(rule.state, 1);
        Hut().UseOn(rule.contact, rule.statuette);
        EXPECT_EQ(Event(rule.state), 2);
        EXPECT_FALSE(Hut().Ani(rule.hidden)->IsVisible());
        EXPECT_TRUE(Hut().Ani(rule.shown)->IsVisible());
        EXPECT_EQ(Event(rule.roomState), 1);
        // Unlocked by hand, then the hooks run with a snapshot that already holds 2. The state is
        // 2 before and after, so nothing counts as newly placed and the lock must not return.
        Hut().SetInteractive(true);
        Hut().Hooks(rule.contact, {{rule.state, 2}});
        EXPECT_TRUE(Hut().IsInteractive()) << "the swap and the lock come once";
    }
}

// The replies turn by a count that is saved with the level. Two wrong uses bring it to 2, the load
// restores it, the third use answers with the "2" reply, and the fourth starts the turn over and
// leaves the count at 1.
TEST_F(HutPostamentTest, WrongStatuetteRepliesInTurnAcrossASave) {
    BuildAtCupboard();
    SetEvent(u"postament2_state", 1);
    Hut().UseOn(u"cobj_01__1", u"kit_01");
    Hut().UseOn(u"cobj_01__1", u"kit_03__3");
    EXPECT_EQ(Hut().GetWrongStatuetteCount(), 2);
    TiXmlElement element("user_data");
    Hut().ClearSaveQueues();
    // The state is saved in two parts, the element's "state" attribute and the queued ints, and
    // LoadFields needs both.
    ASSERT_TRUE(Hut().SaveLevelState(&element));
    const std::vector<int> saved = Hut().GetSaveInts();
    // Building again also clears the remarks, so the list compared below holds just the third and
    // fourth replies.
    BuildAtCupboard();
    SetEvent(u"postament2_state", 1);
    ASSERT_TRUE(LoadFields(element.Attribute("state"), saved));
    Hut().UseOn(u"cobj_01__1", u"kit_02__3");
    Hut().UseOn(u"cobj_01__1", u"kit_01__3");
    EXPECT_EQ(Services().Remarks(),
              (std::vector<std::u16string>{u"id_dlg_statuetka_ne_tuda2", u"id_dlg_statuetka_ne_tuda"}));
    // A use whose snapshot holds nothing is no use of the level's: no reply, the turn kept.
    Services().Clear();
    Hut().emptySnapshot = true;
    Hut().UseOn(u"cobj_01__1", u"kit_01");
    EXPECT_TRUE(Services().Remarks().empty());
    EXPECT_EQ(Hut().GetWrongStatuetteCount(), 1);
}

TEST_F(HutPostamentTest, EachStatuetteSinksItsOwnDistance) {
    for (const PostamentRule& rule : kRules) {
        SCOPED_TRACE(testing::Message() << "postament " << (&rule - kRules) + 1);
        BuildAtCupboard();
        EAniObject* ani = Hut().Ani(rule.contact);
        ASSERT_NE(ani, nullptr);
        const PointF start = ani->GetPosition();
        // Starts from a placed statuette without a use, so the sinking cue is the only one logged.
        SetEvent(rule.state, 2);
        Hut().Done(rule.contact);
        EXPECT_EQ(Event(rule.state), 3);
        EXPECT_FALSE(Hut().IsInteractive());
        EXPECT_EQ(CueNames(), std::vector<std::u16string>{kCueStatuetteSinks});
        const std::uint32_t t0 = m_now;
        // The state reaches 4 only when the sinking is over, so the position, the lock and the
        // stopped cue are read after this wait.
        ASSERT_TRUE(PassUntil([&] { return Event(rule.state) == 4; }, 3000));
        EXPECT_GE(m_now - t0, 1500u);
        EXPECT_FLOAT_EQ(ani->GetPosition().y, start.y + static_cast<float>(rule.sinkPx));
        EXPECT_FLOAT_EQ(ani->GetPosition().x, start.x);
        EXPECT_TRUE(Hut().IsInteractive());
        EXPECT_EQ(Services().StoppedCues(), std::vector<std::u16string>{kCueStatuetteSinks});
    }
}

// From the last statuette down to the open lid: 1000 ms, then 500 ms a latch (each strictly),
// then the 1500 ms slide.
TEST_F(HutPostamentTest, CacheOpensLatchByLatchThenTheLid) {
    BuildAtCupboard();
    // Four statuettes are down and the fifth is still in its sinking state, so the single frame
    // below is enough to take kryshka_state to 100.
    for (const PostamentRule& rule : kRules)
        SetEvent(rule.state, &rule == &kRules[4] ? 3 : 4);
    CScreenItem* key = Item(kItemCacheKey);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->keyForLocked);
    // Locked in the cache until the lid has slid.
    EXPECT_FALSE(key->IsTakeable(nullptr));
    const PointF lid = Hut().Ani(kLid)->GetPosition();
    Pass();
    ASSERT_EQ(Event(u"kryshka_state"), 100);
    // Times are measured from the level's own step start, not from the test's clock.
    const std::uint32_t t0 = Hut().GetStepStart();
    EXPECT_FALSE(Hut().IsInteractive());
    std::vector<std::uint32_t> latchTimes;
    int last = 100;
    // The 10 s limit turns a lid that never opens into a failed assertion instead of an endless
    // loop.
    while (Event(u"kryshka_state") != 2 && m_now < t0 + 10000) {
        Pass();
        const int now = Event(u"kryshka_state");
        // The clock has already moved on by a 20 ms frame when Pass returns, so 20 is taken off to
        // get the time the level saw.
        if (now != last)
            latchTimes.push_back(m_now - 20 - t0);
        last = now;
    }
    ASSERT_EQ(Event(u"kryshka_state"), 2);
    ASSERT_EQ(latchTimes.size(), 7u);
    // Each wait must be exceeded, not just met. At 1000 the first is not yet over, so it ends on
    // the next frame, 1020; 500 more makes 1520, again only met, so the second ends at 1540, and
    // so on in steps of 520.
    const std::uint32_t expected[] = {1020, 1540, 2060, 2580, 3100, 3620};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(latchTimes[i], expected[i]) << i;
    // A lower bound of 5000 ms from the bare waits; the frame rounding above only adds to it.
    EXPECT_GE(latchTimes[6], 1000u + 5 * 500 + 1500);
    for (const char16_t* latch : kLatches)
        EXPECT_FALSE(Hut().Ani(latch)->IsVisible());
    EXPECT_FLOAT_EQ(Hut().Ani(kLid)->GetPosition().x, lid.x - 184.0f);
    EXPECT_FLOAT_EQ(Hut().Ani(kLid)->GetPosition().y, lid.y + 6.0f);
    EXPECT_FALSE(key->keyForLocked);
    EXPECT_TRUE(key->IsTakeable(nullptr));
    EXPECT_FALSE(Hut().Ani(u"cobj_07")->IsVisible());
    EXPECT_TRUE(Hut().IsInteractive());
    const std::vector<std::u16string> cues = CueNames();
    ASSERT_EQ(cues.size(), 7u);
    EXPECT_EQ(cues[4], kCueLatch);
    EXPECT_EQ(cues[5], kCueLid);
    EXPECT_EQ(cues[6], kCueLidEnd);
}

} // namespace
} // namespace level13test
