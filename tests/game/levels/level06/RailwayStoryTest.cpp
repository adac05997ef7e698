// The railway's script: the use cues, the box follow-up, the dialogue chain, the hints and the
// three scripted actions (mop, lever, conveyor).
#include "engine/data/EventList.h"
#include "game/levels/level06/Level06Motion.h"
#include "game/levels/level06/Level06Names.h"
#include "tests/game/levels/level06/RailwayTestEnv.h"

namespace level06test {
namespace {

using namespace level06;
using Scene = Level006Scene_Railroad;

// The room with the start dialogue over.
class RailwayRoomTest : public RailwayTest {
protected:
    // The first pass starts the start dialogue, which is cancelled at once, and the second lets
    // the level run on without it. The records are cleared last, so a test counts only the cues,
    // remarks and hints it causes itself.
    void OpenRoom() {
        ASSERT_TRUE(Build(false, Scene::kModeRoom));
        Pass();
        Level().CancelDialog();
        Pass();
        Services().Clear();
    }
    int Object(const char16_t* contact) { return Level().GetContactObjectAniId(contact, Level().GetCurrentScreen()); }
    // One action update at `at` ms after the clock's base; its answer.
    bool Act(const char16_t* contact, std::uint32_t at) {
        // The answer is true once the action has ended. The first call after an ended action
        // starts the next one, so a test opens with its start time and gives later offsets from
        // the same base.
        const std::u16string id(contact);
        return Level().UpdateContactObjectAction(m_base + at, &id);
    }
    // The lever test raises this by 10000 for each pull. One pull uses offsets up to 4000, so the
    // times of the second lie after those of the first.
    std::uint32_t m_base = 50000;
};

// A cue needs the exact step on the object it belongs to. The horn sounds for 0 to 1 but not for 1
// to 1 or 0 to 2, and the chest stays silent when it is the horn's event that changed.
TEST_F(RailwayRoomTest, UseCuesFollowTheEventChangeOnTheirObject) {
    OpenRoom();
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int before;
        int now;
        std::vector<const char16_t*> cues;
    } cases[] = {
        {kCoHorn, kEvHorn, 0, 1, {kCueHorn}},
        {kCoBox, kEvBox, 0, 1, {kCueBoxDown}},
        {kCoChest, kEvChest, 0, 1, {kCueChestOpen}},
        {kCoPadlock, kEvZep, 0, 1, {kCuePadlock}},
        {kCoBox, kEvBox, 1, 2, {kCueHooks, kCueBoxWorks}},
        {kCoGearSlot, kEvGearIn, 0, 1, {kCueGear}},
        {kCoHorn, kEvHorn, 1, 1, {}},
        {kCoHorn, kEvHorn, 0, 2, {}},
        {kCoChest, kEvHorn, 0, 1, {}},
        {kCoBox, kEvBox, 2, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << "->" << c.now);
        Services().Clear();
        // The new value goes into the level's store and the old one into the list handed over with
        // the use, so the level can see the step between them.
        SetEvent(c.event, c.now);
        const EventList before{{c.event, c.before}};
        const std::u16string id(c.contact);
        Level().OnItemUsed(&id, false, &before);
        std::vector<std::u16string> expected(c.cues.begin(), c.cues.end());
        EXPECT_EQ(Services().Cues(), expected);
        // Put back to 0 so that a changed event does not stay behind for the rows of other
        // objects.
        SetEvent(c.event, 0);
    }
    // The padlock locks the scene until its action ends.
    SetEvent(kEvZep, 1);
    const std::u16string padlock(kCoPadlock);
    const EventList before{{kEvZep, 0}};
    Level().OnItemUsed(&padlock, false, &before);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsCursorVisible());
    // Interaction and the cursor come back only with this call, which names the same object that
    // took the lock.
    Level().OnContactObjectActionDone(&padlock);
    EXPECT_TRUE(Level().IsInteractive());
    EXPECT_TRUE(Level().IsCursorVisible());
}

// Three things have to hold together: the box's event at 1, the box as the object, and an item
// other than "none". Each of the last three rows breaks just one of them.
TEST_F(RailwayRoomTest, AnItemTheBoxDoesNotTakeIsUsedOnItAgainAtTheNextDialogueEnd) {
    OpenRoom();
    const std::u16string box(kCoBox);
    const std::u16string rag(kItemRag);
    const std::u16string none(u"none");
    const struct {
        int boxState;
        const std::u16string* contact;
        const std::u16string* item;
        bool followUp;
    } cases[] = {{1, &box, &rag, true}, {0, &box, &rag, false}, {1, &box, &none, false}, {1, &rag, &rag, false}};
    for (const auto& c : cases) {
        SetEvent(kEvBox, c.boxState);
        Level().OnUseNotMatched(c.contact, c.item);
        EXPECT_EQ(Level().HasBoxFollowUp(), c.followUp) << c.boxState << " " << c.followUp;
        // The dialogue end uses up the follow-up, so none is left over for the next row or for a
        // later dialogue.
        Level().OnDialogEnd(m_now);
        EXPECT_FALSE(Level().HasBoxFollowUp());
    }
}

// Each row sets the events one branch asks for and checks what that branch leaves behind. The
// third row is the second with kEvFindHookMode added, which is enough to keep the group from
// starting.
TEST_F(RailwayRoomTest, DialogueEndsTakeTheFirstBranchThatHolds) {
    const struct {
        const char* name;
        std::vector<std::pair<const char16_t*, int>> events;
        int mode;
        bool group;
        std::vector<const char16_t*> said;
        bool interactive;
        const char16_t* noted = nullptr;
    } cases[] = {
        {"puzzle open: the speech is followed by the rules once",
         {{kEvFinalState, 1}, {kEvMinigameSpeech, 0}},
         Scene::kModePuzzle,
         false,
         {kDlgSpeech},
         false},
        {"the hooks' group", {{kEvBox, 1}, {kEvBoxLockClick, 1}}, Scene::kModeRoom, true, {}, true},
        {"the hooks' group not once they are back",
         {{kEvBox, 1}, {kEvBoxLockClick, 1}, {kEvFindHookMode, 1}},
         Scene::kModeRoom,
         false,
         {},
         true},
        {"the train ready with items missing is noted",
         {{kEvZep, 1}, {kEvLever, 2}},
         Scene::kModeRoom,
         false,
         {},
         true,
         kEvSayNotAllCollect},
        {"nothing: the generic end", {}, Scene::kModeRoom, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a fresh level, since a row may open the puzzle or start the group and its
        // events stay set.
        TearDown();
        SetUp();
        OpenRoom();
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        // Interaction is taken away first, so finding it on afterwards shows that the dialogue end
        // gave it back. The puzzle's row expects it to stay off.
        Level().SetInteractive(false);
        Level().OnDialogEnd(m_now);
        EXPECT_EQ(Level().GetMode(), c.mode);
        EXPECT_EQ(Level().IsGroupModeActive(), c.group);
        std::vector<std::u16string> said(c.said.begin(), c.said.end());
        EXPECT_EQ(Services().Remarks(), said);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        // The pointers are compared here, not the texts, so a row has to name the constant itself.
        // The rows that note nothing also check that the event stayed at 0.
        EXPECT_EQ(Event(kEvSayNotAllCollect), c.noted == kEvSayNotAllCollect ? 1 : 0);
        EXPECT_EQ(Event(kEvCollectHooksStart), c.group ? 1 : 0);
    }
}

// kEvMinigameSpeech carries the progress: the end that opens the puzzle raises it from 0 to 1 with
// the speech, and the next end raises it to 2 with the rules.
TEST_F(RailwayRoomTest, InsideThePuzzleTheRulesFollowTheSpeechExactlyOnce) {
    OpenRoom();
    SetEvent(kEvFinalState, 1);
    Level().OnDialogEnd(m_now);
    ASSERT_EQ(Level().GetMode(), Scene::kModePuzzle);
    EXPECT_EQ(Event(kEvMinigameSpeech), 1);
    EXPECT_TRUE(Level().GetAniObject(Level().GetSteam())->IsVisible());
    // The first of these three ends says the rules; the other two find the event at 2 and must add
    // nothing.
    for (int end = 0; end < 3; ++end)
        Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(kEvMinigameSpeech), 2);
    EXPECT_EQ(Count(Services().Remarks(), kDlgRules), 1);
    // A dialogue end in the puzzle never gives the room back.
    EXPECT_FALSE(Level().IsInteractive());
}

// In these checks 2 goes with a hint that was shown, 1 with a remark spoken in its place and 0
// with nothing to offer.
TEST_F(RailwayRoomTest, HintsAnswerForTheirItemsAndTheFirstUnfinishedUse) {
    OpenRoom();
    const struct {
        std::vector<std::pair<const char16_t*, int>> events;
        PointF point;
    } uses[] = {
        {{}, {456.0f, 444.0f}},
        {{{kEvHorn, 1}}, {513.0f, 231.0f}},
        {{{kEvHorn, 1}, {kEvBox, 1}}, {574.0f, 386.0f}},
    };
    // The events are not put back between rows, so the rows walk forward through the story and
    // their order matters. Each finished use moves the hint on to the next point.
    for (const auto& c : uses) {
        for (const auto& [name, value] : c.events)
            SetEvent(name, value);
        Services().Clear();
        EXPECT_EQ(Level().ShowLevelUseHint(nullptr), 2);
        ASSERT_EQ(Services().Hints().size(), 1u);
        EXPECT_EQ(Services().Hints()[0].mode, 0);
        EXPECT_EQ(Services().Hints()[0].points[0].x, c.point.x);
        EXPECT_EQ(Services().Hints()[0].points[0].y, c.point.y);
    }
    // With the box at 2 the last of these uses is finished, and the answer falls from 2 to 0.
    SetEvent(kEvBox, 2);
    Services().Clear();
    EXPECT_EQ(Level().ShowLevelUseHint(nullptr), 0);

    CScreenItem* key = Level().FindItemById(kItemKeyOnPuddle, -1, false);
    CScreenItem* rag = Level().FindItemById(kItemRag, -1, false);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(rag, nullptr);
    EXPECT_EQ(Level().ShowLevelItemHint(key), 2);
    EXPECT_EQ(Services().Hints().back().points[0].x, 766.0f);
    EXPECT_EQ(Services().Hints().back().points[0].y, 462.0f);
    // The same rag gets 0 from the item hint but 1 from the level's hint, which says that it
    // cannot be used yet. Once kEvTakeRag is 1 that remark is gone too.
    EXPECT_EQ(Level().ShowLevelItemHint(rag), 0);
    EXPECT_EQ(Level().ShowLevelHint(rag), 1);
    EXPECT_TRUE(Said(kDlgCannotUseNow));
    SetEvent(kEvTakeRag, 1);
    EXPECT_EQ(Level().ShowLevelHint(rag), 0);
}

// The positions mirror around 1500 ms: the mop stands at the same point at 750 and at 2250, on its
// way out and on its way back.
TEST_F(RailwayRoomTest, TheMopSwingsOverThreeSecondsAndBaresTheKey) {
    OpenRoom();
    const int mop = Object(kCoMop);
    ASSERT_NE(mop, -1);
    EXPECT_EQ(Level().GetAniObject(mop)->GetAlpha(), 0);
    EXPECT_FALSE(Act(kCoMop, 0));
    EXPECT_EQ(Level().GetAniObject(mop)->GetAlpha(), 255);
    EXPECT_EQ(Count(Services().Cues(), kCueMop), 2);
    // The key is already active and unlocked after the first update, long before the mop has
    // finished.
    CScreenItem* key = Level().FindItemById(kItemKeyOnPuddle, -1, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->state, CScreenItem::kStateActive);
    EXPECT_FALSE(key->locked);
    const struct {
        std::uint32_t at;
        float x, y;
    } cases[] = {{750, 731.0f, 260.0f}, {1500, 701.0f, 231.0f}, {2250, 731.0f, 260.0f}};
    for (const auto& c : cases) {
        EXPECT_FALSE(Act(kCoMop, c.at));
        const PointF* at = Level().GetObjectPositionPtr(mop);
        EXPECT_NEAR(at->x, c.x, 0.01f) << c.at;
        EXPECT_NEAR(at->y, c.y, 0.01f) << c.at;
    }
    // The end is strict: at exactly 3000 ms the action still runs, and only 3001 ends it and hides
    // the mop with both puddles.
    EXPECT_FALSE(Act(kCoMop, 3000));
    EXPECT_TRUE(Act(kCoMop, 3001));
    EXPECT_FALSE(Level().GetAniObject(mop)->IsVisible());
    EXPECT_FALSE(Level().GetAniObject(Object(kCoPuddleLeft))->IsVisible());
    EXPECT_FALSE(Level().GetAniObject(Object(kCoPuddleRight))->IsVisible());
}

// The lever's event tells the two halves apart. At 1 the lever waits 1000 ms and then turns for
// 1000, so 1500 is half the angle and 2000 the whole; at 2 it turns back over 1000 ms without a
// wait.
TEST_F(RailwayRoomTest, TheLeverWaitsTurnsAndReturnsWithItsSoundOnTheFirstPullOnly) {
    OpenRoom();
    const int lever = Object(kCoLever);
    ASSERT_NE(lever, -1);
    const auto angle = [&] { return Level().GetAniObject(lever)->GetRotation(); };
    for (int pull = 0; pull < 2; ++pull) {
        SCOPED_TRACE(pull);
        m_base += 10000;
        SetEvent(kEvLever, 1);
        EXPECT_FALSE(Act(kCoLever, 0));
        EXPECT_EQ(Level().GetObjectPositionPtr(lever)->x, 859.0f);
        EXPECT_FALSE(Act(kCoLever, 1000));
        EXPECT_FLOAT_EQ(angle(), 0.0f);
        EXPECT_FALSE(Act(kCoLever, 1500));
        EXPECT_FLOAT_EQ(angle(), 0.5f * kLeverAngle);
        EXPECT_TRUE(Act(kCoLever, 2000));
        EXPECT_FLOAT_EQ(angle(), kLeverAngle);
        // The start time is back at -1, so the update at 3000 begins the return as a new action
        // instead of carrying on from the pull.
        EXPECT_EQ(Level().GetActionStart(), -1);
        EXPECT_EQ(Count(Services().Cues(), kCueLever), pull == 0 ? 1 : 0);
        // Cleared between the halves so that the cue of the pull and the cue of the return are
        // counted apart. The pull sounds only the first time, the return both times.
        Services().Clear();
        SetEvent(kEvLever, 2);
        EXPECT_FALSE(Act(kCoLever, 3000));
        EXPECT_FALSE(Act(kCoLever, 3500));
        EXPECT_FLOAT_EQ(angle(), 0.5f * kLeverAngle);
        EXPECT_TRUE(Act(kCoLever, 4000));
        EXPECT_FLOAT_EQ(angle(), 0.0f);
        EXPECT_EQ(Count(Services().Cues(), kCueLever), 1);
        EXPECT_TRUE(Said(kDlgTrainReady[1]));
        // The train's line waits 300 ms after the lever is back.
        Pass(299);
        // This makes 300 ms in all and the line is still held back; it takes one more pass to
        // start it.
        Pass(1);
        EXPECT_FALSE(Level().IsDialogRunning());
        Pass();
        EXPECT_TRUE(Level().IsDialogRunning());
        // The running line is cancelled and the records emptied, or the second pull would begin
        // inside a dialogue and its count of 0 cues could not be checked.
        Level().CancelDialog();
        Services().Clear();
    }
    EXPECT_TRUE(Level().HasLeverSoundPlayed());
}

// The stage goes from 0 while lowering to 1 while pouring and 2 once the conveyor has risen again.
// The early checks sample the lowering halfway, where the heap's alpha is 127, half of 255 rounded
// down.
TEST_F(RailwayRoomTest, TheConveyorLowersPoursFourTimesAndRises) {
    OpenRoom();
    const int conveyor = Object(kCoConveyor);
    const int heap = Object(kCoOreHeap);
    ASSERT_NE(conveyor, -1);
    SetEvent(kEvMechanism, 1);
    EXPECT_FALSE(Act(kCoConveyor, 0));
    EXPECT_TRUE(Played(kCueConveyorDown));
    EXPECT_FALSE(Act(kCoConveyor, 1000));
    EXPECT_NEAR(Level().GetAniObject(conveyor)->GetRotation(), 0.5f * kConveyorAngle, 0.0001f);
    EXPECT_EQ(Level().GetAniObject(heap)->GetAlpha(), 127);
    EAniObject* pour = Level().GetAniObject(Object(kCoPouringOre));
    EAniObject* wagonOre = Level().GetAniObject(Object(kCoWagonOre));
    ASSERT_NE(pour, nullptr);
    ASSERT_NE(wagonOre, nullptr);
    std::vector<float> pours;
    int pourFrameAtHandover = -1;
    int oreFrameAtHide = -1;
    std::uint32_t at = 1000;
    bool done = false;
    // The time limit only keeps the loop from running for ever if the action never ends; the check
    // of done below then fails the test.
    while (!done && at < 20000) {
        at += 20;
        // The room's update plays the wagon's ore, as the frame does.
        Level().Update(m_base + at);
        // The frame and visibility are read after the level's update but before the action's,
        // because the action may hide the ore in this very step.
        const int oreFrame = wagonOre->GetCurrentFrame();
        const bool oreWasVisible = wagonOre->IsVisible();
        done = Act(kCoConveyor, at);
        // The counter is noted only when it changes, so the many steps of one pour leave a single
        // entry.
        if (Level().GetConveyorStage() == 1 && (pours.empty() || pours.back() != Level().GetOreCounter()))
            pours.push_back(Level().GetOreCounter());
        // Only the first handover is kept, while the frame at hiding is overwritten by each later
        // pour and ends up as that of the last one seen.
        if (pourFrameAtHandover == -1 && wagonOre->IsVisible())
            pourFrameAtHandover = pour->GetCurrentFrame();
        // The larger of the frames before and after the action is taken, so the one that led to
        // the hiding is kept even if the frame went back. The final step is left out because the
        // ore may be hidden there by the end of the action.
        if (oreWasVisible && !wagonOre->IsVisible() && !done)
            oreFrameAtHide = std::max(oreFrame, wagonOre->GetCurrentFrame());
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(pours, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    // The wagon's ore starts once the pour is past frame 8 and goes once it is past frame 14.
    EXPECT_EQ(pourFrameAtHandover, 9);
    // Frame 15 is the first one past 14, just as 9 above is the first past 8; the 20 ms steps are
    // fine enough to catch both.
    EXPECT_EQ(oreFrameAtHide, 15);
    EXPECT_EQ(Level().GetConveyorStage(), 2);
    EXPECT_FLOAT_EQ(Level().GetAniObject(conveyor)->GetRotation(), 0.0f);
    EXPECT_EQ(Level().GetAniObject(heap)->GetAlpha(), 0);
    EXPECT_FALSE(Level().GetAniObject(Object(kCoWagonOre))->IsVisible());
    EXPECT_EQ(Level().GetActionStart(), -1);
    EXPECT_EQ(Count(Services().Cues(), kCueConveyorHits), 2);
    EXPECT_TRUE(Played(kCueOreLoad));
}

// The lever knows the values 1 and 2 and the conveyor only 1, so the rows take the values just
// outside. Answering true matters, since an action that never ended would go on being updated.
TEST_F(RailwayRoomTest, ActionsWithStatesTheyDoNotKnowEndAtOnceWithAWarning) {
    OpenRoom();
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int value;
    } cases[] = {{kCoLever, kEvLever, 0},
                 {kCoLever, kEvLever, 3},
                 {kCoConveyor, kEvMechanism, 0},
                 {kCoConveyor, kEvMechanism, 2}};
    for (const auto& c : cases) {
        SetEvent(c.event, c.value);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(Act(c.contact, 0));
        // This also closes the capture opened for the row, which has to happen before the next row
        // opens its own.
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("ended at once"), std::string::npos) << warning;
    }
    // Any other object's action ends at once, silently.
    EXPECT_TRUE(Act(kCoHorn, 0));
}

} // namespace
} // namespace level06test
