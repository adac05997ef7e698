// The bank's story hooks as the game scene reaches them: each room's entry, the farewell and the
// cabinet's follow-up, the papers put away, the last finds and the half key.
#include "tests/game/levels/level03/BankTestEnv.h"

#include "engine/data/Strings.h"
#include "engine/scene/AniObject.h"
#include "game/levels/level03/Level03Names.h"
#include "game/scene/ScreenItem.h"

#include <string>
#include <utility>
#include <vector>

using namespace level03;

namespace level03test {
namespace {

class BankHookTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
        Services().Clear();
    }
    void Enter(const char16_t* screen) {
        const std::u16string id(screen);
        Level().OnScreenEntered(&id);
    }
    void Use(const char16_t* contact) {
        const std::u16string id(contact);
        Level().OnContactObjectUsed(&id, false);
    }
    void Done(const char16_t* contact) {
        const std::u16string id(contact);
        Level().OnContactObjectActionDone(&id);
    }
    EAniObject* Light() { return Level().GetAniObject(Level().GetLightEmitter()); }
    bool InputOn() { return Level().IsInteractive() && Level().IsCursorVisible(); }
};

// Walking about the bank: the street's light over the room only, the back button out of the
// close-ups, and the steps (with the storage's door) into them.
TEST_F(BankHookTest, EachEntryInTheRoomSetsItsLightBackButtonAndSteps) {
    ASSERT_NE(Light(), nullptr);
    const struct {
        const char16_t* screen;
        bool light, back;
        std::vector<std::u16string> cues;
    } cases[] = {
        {kScrSafe, false, true, {kCueSteps, kCueStorage}},
        {kScrRoom, true, false, {}},
        {kScrShkaf, false, true, {kCueSteps}},
        {kScrRoom, true, false, {}},
    };
    for (const auto& c : cases) {
        Light()->SetVisible(!c.light);
        Level().SetBackButtonActive(false);
        Services().ClearCues();
        Enter(c.screen);
        EXPECT_EQ(Light()->IsVisible(), c.light) << Utf8FromWide(c.screen);
        EXPECT_EQ(Level().IsBackButtonActive(), c.back) << Utf8FromWide(c.screen);
        EXPECT_EQ(Services().Cues(), c.cues) << Utf8FromWide(c.screen);
    }
}

// The open cabinet is walked into in every case but the empty hand before the board was begun.
TEST_F(BankHookTest, TheOpenCabinetIsWalkedIntoWhateverTheHandHolds) {
    const struct {
        const char* what;
        int safeOpened, boardBegun;
        const char16_t* held;
        bool steps;
    } cases[] = {
        {"nothing before the board", 0, 0, nullptr, false},
        {"nothing, back to the board", 0, 1, nullptr, true},
        {"nothing once the safe is open", 1, 1, nullptr, true},
        {"the paper", 0, 0, kItemPaper, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
        SetEvents({{u"shkaf_dverka_opened", 1}, {u"safe_opened", c.safeOpened}, {u"safe_game_begined", c.boardBegun}});
        if (c.held) {
            Level().TakeItemInstantly(c.held);
            Level().SetHeldItem(Level().FindItem(c.held, -1, false), false, false);
            ASSERT_NE(Level().GetHeldItem(), nullptr) << c.what;
        }
        Services().ClearCues();
        Enter(kScrShkaf);
        EXPECT_EQ(Services().Played(kCueSteps), c.steps) << c.what;
        Level().CancelDialog();
    }
}

// The banker's farewell takes the panel away on the walk back to the room, whose entry starts the
// end comics.
TEST_F(BankHookTest, TheFarewellTakesThePanelAwayOnTheWayToTheEndComics) {
    SetEvent(u"half_key_take", 1);
    Level().StartCollectAllEffect(false);
    ASSERT_TRUE(PassUntil([&] { return Level().GetFarewellStage() == 1; }, 3000));
    ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 3000));
    FinishDialog();
    EXPECT_EQ(Level().GetFarewellStage(), 2);
    EXPECT_FALSE(Level().IsPanelEnabled());
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level003Scene::kModeEndComics; }, 3000));
    EXPECT_EQ(Level().GetFarewellStage(), 3);
    EXPECT_TRUE(Level().IsComicsPlaying());
    EXPECT_FALSE(Level().IsPanelEnabled());
}

// The cabinet's door closed behind the player: back in the room with its door shown open, the hand
// given back at the entry, and the task moved on with the next dialogue's end.
TEST_F(BankHookTest, TheCabinetsFollowUpGivesTheHandBackAndMovesTheTaskOn) {
    Enter(kScrShkaf);
    Level().SetModeForTest(Level003Scene::kModeSafe);
    Level().SetInteractive(false);
    Level().SetCursorVisible(false, true);
    Level().InterfacePanelScene::SetButtonsEnabled(false, true);
    Done(kCoShkafDverka);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeRoom);
    ASSERT_TRUE(PassUntil([&] { return Level().GetCabinetFollowUp() == 666; }, 3000));
    const EAniObject* door =
        Level().GetAniObject(Level().GetContactObjectAniId(kCoRoomShkafDoor, Level().GetRootScreen()));
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(Level().IsPanelEnabled());
    ASSERT_TRUE(PassUntil([&] { return Level().GetCabinetFollowUp() == 667; }, 3000));
    EXPECT_TRUE(PassUntil([&] { return door->GetCurrentAnimation() == 1; }, 1000));
    EXPECT_NE(Event(u"shkaf_dverka_open_task"), 2);
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"shkaf_dverka_open_task"), 2);
    EXPECT_EQ(Level().GetCabinetFollowUp(), -1);
}

// The hat and the cabinet's door hold the player while they move.
TEST_F(BankHookTest, TheHatAndTheCabinetDoorHoldThePlayerWhileTheyMove) {
    Use(kCoHat);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsCursorVisible());
    Done(kCoHat);
    EXPECT_TRUE(InputOn());
    SetEvent(u"shkaf_dverka_opened", 1);
    Use(kCoShkafDverka);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsCursorVisible());
    EXPECT_FALSE(Level().IsPanelEnabled());
}

// Putting the first letter away and closing the banker's notes both rustle like paper.
TEST_F(BankHookTest, PapersPutAwayRustle) {
    SetEvent(u"show_first_mail", 2);
    FinishDialog();
    EXPECT_EQ(Event(u"show_first_mail"), 3);
    EXPECT_TRUE(Played(kCuePaper));
    Services().ClearCues();
    Use(kCoSafeNote);
    ASSERT_EQ(Level().GetSafeState(), Level003Scene::kSafeNotes);
    FinishDialog();
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeNotesFading);
    EXPECT_TRUE(Played(kCuePaper));
}

// The finds done before the half key is taken: the heroine says what is left, half a second
// later; once it is taken, the next item collected tells her she is done.
TEST_F(BankHookTest, TheLastFindsAndTheHalfKeyHaveTheirRemarks) {
    Level().OnAllItemsCollected();
    EXPECT_EQ(Services().RemarksWithDelays(),
              (std::vector<std::pair<std::u16string, int>>{{u"id_dlg_doall0_takeall1", 500}}));
    EXPECT_EQ(Event(u"doall0_takeall1_state"), 1);
    CScreenItem* item = Level().FindItem(kItemPaper, -1, false);
    ASSERT_NE(item, nullptr);
    SetEvent(u"safe_opened", 1);
    Services().Clear();
    Level().OnItemCollected(item, false);
    EXPECT_TRUE(Services().Remarks().empty());
    EXPECT_EQ(Event(u"safe_opened"), 1);

    SetEvent(u"half_key_take", 1);
    Level().OnAllItemsCollected();
    EXPECT_TRUE(Services().Remarks().empty());
    Level().OnItemCollected(item, false);
    EXPECT_EQ(Services().RemarksWithDelays(),
              (std::vector<std::pair<std::u16string, int>>{{u"id_dlg_takeall1_doall1", 300}}));
    EXPECT_EQ(Event(u"safe_opened"), 2);
    Level().OnItemCollected(item, false);
    EXPECT_EQ(Services().Remarks().size(), 1u);
}

// A room's finds all collected move the story on to its second stage.
TEST_F(BankHookTest, ARoomsFindsCollectedMoveTheStoryOn) {
    Level().OnScreenItemsCollected(kScrRoom);
    EXPECT_EQ(Event(u"stage_to_2"), 1);
    EXPECT_EQ(Event(u"take_all_items"), 2);
}

// The key found in the safe goes to the diary without calling the player to it.
TEST_F(BankHookTest, OnlyTheSafesKeyGoesToTheDiaryQuietly) {
    for (const auto& [id, calls] : {std::pair{kItemKeyInSafe, false}, {kItemPaper, true}}) {
        Level().StopDiaryHighlight();
        Level().MoveItemToDiary(Level().FindItem(id, -1, false), true);
        EXPECT_EQ(Level().IsDiaryHighlighted(), calls) << Utf8FromWide(id);
    }
}

} // namespace
} // namespace level03test
