// The railway's script around the last find: the notes of what is still missing, the puzzle that
// opens once everything is collected and the train is ready, and what the ends of the box's,
// the lever's and the gear's actions do, with their waits.
#include "engine/data/EventList.h"
#include "engine/data/Random.h"
#include "game/levels/level06/Level06Names.h"
#include "tests/game/levels/level06/RailwayTestEnv.h"

namespace level06test {
namespace {

using namespace level06;
using Railway = Level006Scene_Railroad;
using Remark = std::pair<std::u16string, int>;

class RailwayChainTest : public RailwayTest {
protected:
    // The yard with the start dialogue over and nothing asked yet.
    void OpenYard() {
        ASSERT_TRUE(Build(false, Railway::kModeRoom));
        Pass();
        EndDialog();
        Services().Clear();
    }
    // The running dialogue ends as its last click ends it.
    void EndDialog() {
        Level().FinishDialog(m_now);
        ASSERT_TRUE(PassUntil([&] { return !Level().IsDialogRunning(); }, 2000));
    }
    // Every find and item of the yard taken and the collect-all sweep over, as the last find
    // brings it; the dialogues that came on the way are let run out.
    void TakeEverything() {
        ASSERT_TRUE(TakeEveryItem());
        PassFor(2000);
    }
    void SetTrain(bool ready) { SetEvents({{kEvZep, ready ? 1 : 0}, {kEvLever, ready ? 2 : 1}}); }
    const std::vector<Remark>& Remarks() { return Services().RemarksWithDelays(); }
};

// The last find tells the level that everything is collected: with the train ready the way to
// the puzzle opens and the heroine says so; otherwise the level notes that the train still
// waits. Inside the hooks' group collection nothing is decided.
TEST_F(RailwayChainTest, TheLastFindOpensTheWayToThePuzzleOnlyWithTheTrainReady) {
    const struct {
        const char* name;
        int zep;
        int lever;
        int finalState;
        int noteDoit;
        std::vector<Remark> said;
    } cases[] = {
        {"train ready", 1, 2, 1, 0, {{kDlgCollectAllDoitAll, -1}}},
        {"padlock still shut", 0, 2, 0, 1, {}},
        {"lever not back", 1, 1, 0, 1, {}},
        {"lever past its last state", 1, 3, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenYard();
        SetEvents({{kEvZep, c.zep}, {kEvLever, c.lever}});
        Services().Clear();
        TakeEverything();
        EXPECT_EQ(Event(kEvFinalState), c.finalState);
        EXPECT_EQ(Event(kEvSayNotAllDoit), c.noteDoit);
        EXPECT_EQ(Event(kEvSayNotAllCollect), 0);
        EXPECT_EQ(Remarks(), c.said);
        EXPECT_EQ(Level().GetMode(), Railway::kModeRoom);
    }

    // The end of that line opens the puzzle with its speech.
    OpenYard();
    SetTrain(true);
    TakeEverything();
    ASSERT_EQ(Dialog(), kDlgCollectAllDoitAll);
    Services().Clear();
    Level().FinishDialog(m_now);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Railway::kModePuzzle; }, 2000));
    ASSERT_FALSE(Services().Remarks().empty());
    EXPECT_EQ(Services().Remarks().front(), kDlgSpeech);

    // Told while a group collection runs, the level leaves everything as it was.
    OpenYard();
    SetTrain(true);
    SetEvents({{kEvBox, 1}, {kEvBoxLockClick, 1}});
    Level().OnDialogEnd(m_now);
    ASSERT_TRUE(Level().IsGroupModeActive());
    Services().Clear();
    Level().OnAllItemsCollected();
    EXPECT_EQ(Event(kEvFinalState), 0);
    EXPECT_EQ(Event(kEvSayNotAllDoit), 0);
    EXPECT_TRUE(Remarks().empty());
}

// Once everything is collected, taking an inventory item again while the train is not ready
// notes it; a find does not, nor an item with the train ready.
TEST_F(RailwayChainTest, AnItemTakenWithEverythingCollectedNotesThatTheTrainWaits) {
    OpenYard();
    SetTrain(false);
    TakeEverything();
    CScreenItem* item = Level().FindItemById(kItemChestKey, -1, false);
    CScreenItem* find = Level().FindItemById(u"obj_lamp", -1, false);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(find, nullptr);
    ASSERT_EQ(item->kind, CScreenItem::kKindItem);
    ASSERT_NE(find->kind, CScreenItem::kKindItem);
    const struct {
        CScreenItem* taken;
        bool ready;
        int noteBefore;
        int noteAfter;
    } cases[] = {{item, false, 0, 1}, {find, false, 0, 0}, {item, true, 0, 0}, {item, false, 2, 2}};
    for (const auto& c : cases) {
        SetTrain(c.ready);
        SetEvent(kEvSayNotAllDoit, c.noteBefore);
        Level().OnItemCollected(c.taken, false);
        EXPECT_EQ(Event(kEvSayNotAllDoit), c.noteAfter) << c.ready << " " << c.noteBefore;
    }
}

// With everything collected, a dialogue's end notes a train not ready yet (once), or, with the
// train ready and the way not open yet, opens it and the puzzle with it at once.
TEST_F(RailwayChainTest, DialogueEndsAfterTheLastFindNoteTheTrainOrOpenThePuzzle) {
    const struct {
        const char* name;
        bool ready;
        int noteBefore;
        int finalBefore;
        int noteAfter;
        int mode;
        std::vector<std::u16string> said;
        bool interactive;
    } cases[] = {
        {"the train still waits: noted", false, 0, 0, 1, Railway::kModeRoom, {}, true},
        {"noted before: the usual end", false, 1, 0, 1, Railway::kModeRoom, {}, true},
        {"the train ready: the puzzle opens", true, 0, 0, 0, Railway::kModePuzzle, {kDlgSpeech}, false},
        {"the way open before: the puzzle opens", true, 0, 1, 0, Railway::kModePuzzle, {kDlgSpeech}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenYard();
        SetTrain(false);
        TakeEverything();
        SetTrain(c.ready);
        SetEvents({{kEvSayNotAllDoit, c.noteBefore}, {kEvFinalState, c.finalBefore}});
        Services().Clear();
        Level().SetInteractive(false);
        Level().OnDialogEnd(m_now);
        EXPECT_EQ(Event(kEvSayNotAllDoit), c.noteAfter);
        EXPECT_EQ(Event(kEvFinalState), c.ready ? 1 : 0);
        EXPECT_EQ(Level().GetMode(), c.mode);
        EXPECT_EQ(Services().Remarks(), c.said);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
    }
}

// What the end of a contact object's action does to the room, and the sounds it asks for with
// their waits.
TEST_F(RailwayChainTest, ActionEndsLockOrFreeTheRoomAndPlayTheBoxsSoundsInTime) {
    const struct {
        const char* name;
        const char16_t* contact;
        std::vector<std::pair<const char16_t*, int>> events;
        bool interactive;
        bool cursor;
        std::vector<std::pair<std::u16string, std::uint32_t>> cues;
        std::vector<std::u16string> stopped;
    } cases[] = {
        {"any object while the hooks go in", kCoHorn, {{kEvBox, 2}}, false, false, {}, {}},
        {"any object while the mechanism works", kCoChest, {{kEvBox, 3}}, false, false, {}, {}},
        {"the box's mechanism done: the lid opens 300 ms later",
         kCoBox,
         {{kEvBox, 3}},
         false,
         false,
         {{kCueBoxLid, 300}},
         {kCueBoxWorks}},
        {"the box open: the room is free", kCoBox, {{kEvBox, 4}}, true, true, {}, {}},
        {"the gear in: locked for the mechanism", kCoGearSlot, {}, false, false, {}, {}},
        {"the padlock open", kCoPadlock, {{kEvZep, 1}}, true, true, {}, {}},
        {"the padlock still shut", kCoPadlock, {}, true, true, {}, {}},
        {"any other object", kCoHorn, {{kEvBox, 1}}, true, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenYard();
        SetEvents(c.events);
        Level().SetInteractive(true);
        Level().SetCursorVisible(true, true);
        Services().Clear();
        const std::u16string id(c.contact);
        Level().OnContactObjectActionDone(&id);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        EXPECT_EQ(Level().IsCursorVisible(), c.cursor);
        std::vector<std::pair<std::u16string, std::uint32_t>> cues;
        for (const auto& cue : Services().PlayedCues())
            cues.emplace_back(cue.name, cue.delayMs);
        EXPECT_EQ(cues, c.cues);
        EXPECT_EQ(Services().StoppedCues(), c.stopped);
    }

    // The box open closes the inventory strip the player had open.
    OpenYard();
    Level().SetInventoryOpen(true, false, false, 0, -1);
    ASSERT_TRUE(Level().IsInventoryOpen());
    SetEvent(kEvBox, 4);
    const std::u16string box(kCoBox);
    Level().OnContactObjectActionDone(&box);
    EXPECT_FALSE(Level().IsInventoryOpen());

    // The hooks put in: the mechanism is heard 500 ms after them.
    Services().Clear();
    SetEvent(kEvBox, 2);
    const EventList before{{kEvBox, 1}};
    Level().OnItemUsed(&box, false, &before);
    ASSERT_EQ(Services().PlayedCues().size(), 2u);
    EXPECT_EQ(Services().PlayedCues()[1].name, kCueBoxWorks);
    EXPECT_EQ(Services().PlayedCues()[1].delayMs, 500u);
}

// The lever back with the train ready: one of the three lines, by the generator's next number
// modulo 3 in their order.
TEST_F(RailwayChainTest, TheLeversReturnSaysOneOfThreeLinesChosenByChance) {
    OpenYard();
    SetEvent(kEvLever, 2);
    const std::u16string lever(kCoLever);
    std::set<std::u16string> heard;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SeedRandom(seed);
        const int pick = RandomInt() % 3;
        SeedRandom(seed);
        Services().Clear();
        Level().OnContactObjectActionDone(&lever);
        ASSERT_EQ(Services().Remarks().size(), 1u);
        EXPECT_EQ(Services().Remarks()[0], kDlgTrainReady[pick]) << seed;
        heard.insert(Services().Remarks()[0]);
        Level().CancelDialog();
    }
    EXPECT_EQ(heard.size(), 3u);
    // Not before the lever is back.
    SetEvent(kEvLever, 1);
    Services().Clear();
    Level().OnContactObjectActionDone(&lever);
    EXPECT_TRUE(Services().Remarks().empty());
}

// A click on the box or the chest: the chest clicks while shut; the box closes the strip while
// its hooks are wanted, shows its lid and locks the room while they go in, hides it once open.
TEST_F(RailwayChainTest, ClicksOnTheBoxAndTheChestAnswerByTheirState) {
    const struct {
        const char* name;
        const char16_t* contact;
        std::vector<std::pair<const char16_t*, int>> events;
        bool stripOpenAfter;
        int lidVisible; // -1: as it was
        bool interactive;
        std::vector<std::u16string> cues;
    } cases[] = {
        {"the shut chest", kCoChest, {}, true, -1, true, {kCueChestClick}},
        {"the open chest", kCoChest, {{kEvChest, 1}}, true, -1, true, {}},
        {"the box wants its hooks", kCoBox, {{kEvBox, 1}, {kEvBoxLockClick, 1}}, false, -1, true, {}},
        {"the box, lock not clicked", kCoBox, {{kEvBox, 1}}, true, -1, true, {}},
        {"the box, hooks back on the list",
         kCoBox,
         {{kEvBox, 1}, {kEvBoxLockClick, 1}, {kEvFindHookMode, 1}},
         true,
         -1,
         true,
         {}},
        {"the hooks go in", kCoBox, {{kEvBox, 2}}, true, 1, false, {}},
        {"the box open", kCoBox, {{kEvBox, 4}}, true, 0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenYard();
        SetEvents(c.events);
        Level().SetInventoryOpen(true, false, false, 0, -1);
        ASSERT_TRUE(Level().IsInventoryOpen());
        EAniObject* lid = Level().GetAniObject(Level().GetContactObjectAniId(kCoBoxLid, Level().GetCurrentScreen()));
        ASSERT_NE(lid, nullptr);
        // Set against what the click should make of it.
        const bool lidBefore = c.lidVisible != 1;
        lid->SetVisible(lidBefore);
        Services().Clear();
        const std::u16string id(c.contact);
        Level().OnContactObjectUsed(&id, false);
        EXPECT_EQ(Level().IsInventoryOpen(), c.stripOpenAfter);
        EXPECT_EQ(lid->IsVisible(), c.lidVisible == -1 ? lidBefore : c.lidVisible == 1);
        EXPECT_EQ(Level().IsInteractive(), c.interactive);
        EXPECT_EQ(Services().Cues(), c.cues);
    }
}

// The hooks' group: its end puts the hooks back on the find list and shuts the strip; the sweep
// after their take marks them taken whether or not a dialogue runs.
TEST_F(RailwayChainTest, TheHooksGroupEndsWithTheHooksBackOnTheListAndTheirTakeMarked) {
    OpenYard();
    SetEvents({{kEvBox, 1}, {kEvBoxLockClick, 1}});
    Level().OnDialogEnd(m_now);
    ASSERT_TRUE(Level().IsGroupModeActive());
    Level().SetInventoryOpen(true, false, false, 0, -1);
    Level().EndGroupMode(true);
    EXPECT_EQ(Event(kEvFindHookMode), 1);
    EXPECT_FALSE(Level().IsInventoryOpen());

    for (const bool talking : {false, true}) {
        SetEvent(kEvTakeHooks, 1);
        if (talking)
            Level().StartDialog(kDlgCannotUseNow, false, -1);
        ASSERT_EQ(Level().IsDialogRunning(), talking);
        Level().OnCollectAllEnd();
        EXPECT_EQ(Event(kEvTakeHooks), 2) << talking;
        Level().CancelDialog();
    }
    SetEvent(kEvTakeHooks, 0);
    Level().OnCollectAllEnd();
    EXPECT_EQ(Event(kEvTakeHooks), 0);
}

// The chest's key, taken in hand, opens the chest at once, as its use on the chest.
TEST_F(RailwayChainTest, TakingTheChestsKeyOpensTheChest) {
    OpenYard();
    CScreenItem* key = Level().FindItemById(kItemChestKey, -1, false);
    ASSERT_NE(key, nullptr);
    Level().TakeItemInstantly(kItemChestKey);
    PassFor(1000);
    ASSERT_EQ(Event(kEvChest), 0);
    Level().SetHeldItem(key, false, false);
    Level().PlayTakeSound(key);
    EXPECT_EQ(Event(kEvChest), 1);
    EXPECT_TRUE(Played(kCueChestOpen));
}

} // namespace
} // namespace level06test
