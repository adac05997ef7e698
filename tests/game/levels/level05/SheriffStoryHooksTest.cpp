// The office's story hooks the player meets between the puzzles: the menu and feedback in the
// close-ups, clicks on closed things, the box's and the safe's openings, the star, the ends of the
// door's, the cage's and the wall lever's actions, the screen entries and the dialogue ends.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/data/Strings.h"
#include "engine/scene/AniObject.h"
#include "game/interface/DnevnikTabScenes.h"
#include "game/levels/level05/Level05Names.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"

namespace level05test {
namespace {

using namespace level05;
using Sheriff = Level005Scene_Sherif;
using Events = std::vector<std::pair<const char16_t*, int>>;

class SheriffStoryHooksTest : public SheriffTest {
protected:
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Sheriff::kModeRoom));
        Pass();
        SkipDialog();
    }
    void Use(const char16_t* contact) {
        const std::u16string id(contact);
        Level().OnContactObjectUsed(&id, true);
    }
    void Done(const char16_t* contact) {
        const std::u16string id(contact);
        Level().OnContactObjectActionDone(&id);
    }
    std::u16string Screen() {
        const std::u16string* id = Level().GetCurrentScreenId();
        return id ? *id : std::u16string();
    }
    // Straight to the screen, its entry done, then shown as the end of a change shows it.
    void Enter(const char16_t* screen) {
        const std::u16string id(screen);
        ASSERT_TRUE(Level().ChangeScreen(&id, -1, nullptr, false, false));
        Level().OnScreenShown(&id);
        PassFor(100);
    }
    EAniObject* ContactAni(const char16_t* contact) {
        return Level().GetAniObject(Level().GetContactObjectAniId(contact, Level().GetRootScreen()));
    }
    // The ms until the screen is the one named, or 0 when it does not come within 3 s.
    std::uint32_t MsToScreen(const char16_t* screen) {
        return MsUntil([&] { return Screen() == screen; }, 3000);
    }
};

// In the box or the lock the menu opens whenever no one talks; the room keeps the box's
// close-up off its screen only outside the box; the box and the safe's lock give no "need an
// item" remark.
TEST_F(SheriffStoryHooksTest, TheCloseUpsKeepTheMenuAndStayQuietAboutMissingItems) {
    EXPECT_FALSE(Level().CanOpenInGameMenu(false));
    EXPECT_TRUE(Level().CanOpenInGameMenu(true));
    EXPECT_FALSE(Level().KeepMinigameOnScreen(kScrRoom));
    EXPECT_TRUE(Level().KeepMinigameOnScreen(kScrRoom2));
    for (const char16_t* contact : {kCoBox, kCoSafeLock, kCoDoor}) {
        const std::u16string id(contact);
        EXPECT_EQ(Level().ShowNeedItemFeedback(&id), std::u16string(contact) == kCoDoor) << Utf8FromWide(id);
    }

    Use(kCoBox);
    ASSERT_EQ(Level().GetMode(), Sheriff::kModeBox);
    EXPECT_TRUE(Level().CanOpenInGameMenu(false));
    EXPECT_TRUE(Level().KeepMinigameOnScreen(kScrRoom));
    Level().StartDialog(kDlgStart, false, -1);
    ASSERT_TRUE(Level().IsDialogRunning());
    EXPECT_FALSE(Level().CanOpenInGameMenu(false));
    SkipDialog();

    TearDown();
    SetUp();
    OpenRingLock();
    EXPECT_TRUE(Level().CanOpenInGameMenu(false));
    EXPECT_FALSE(Level().KeepMinigameOnScreen(kScrRoom));
}

// Closed things answer a click with their sound; the open safe's door takes the hand away.
TEST_F(SheriffStoryHooksTest, ClosedThingsAnswerAClickWithTheirSound) {
    const struct {
        const char16_t* contact;
        Events events;
        const char16_t* cue;
        bool handTaken;
    } cases[] = {
        {u"id_co_00", {}, kCueClosedCupboard, false},  {u"id_co_00", {{u"shkaf_state", 1}}, nullptr, false},
        {kCoBoards, {}, kCueOldBoards, false},         {kCoBoards, {{kEvDoskaOpen, 1}}, nullptr, false},
        {kCoBucket, {}, kCueBucketClick, false},       {kCoBucket, {{u"schetka_state", 1}}, nullptr, false},
        {kCoDoor, {{u"door_open", 2}}, nullptr, true}, {kCoDoor, {{u"door_open", 1}}, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.contact));
        SetEvents({{u"shkaf_state", 0}, {kEvDoskaOpen, 0}, {u"schetka_state", 0}, {u"door_open", 0}});
        SetEvents(c.events);
        Level().SetInteractive(true);
        Level().SetCursorVisible(true, true);
        Services().Clear();
        Use(c.contact);
        EXPECT_EQ(Services().Cues(), c.cue ? std::vector<std::u16string>{c.cue} : std::vector<std::u16string>{});
        EXPECT_EQ(Level().IsInteractive(), !c.handTaken);
        EXPECT_EQ(Level().IsCursorVisible(), !c.handTaken);
    }
}

// The box's close-up is walked to; it comes back as the pieces' puzzle while their stage runs.
// The safe's lock is walked to while locked; once open a click shows the safe, unless the
// sheriff's taking has begun with the lever pulled.
TEST_F(SheriffStoryHooksTest, TheBoxAndTheSafesLockOpenTheirCloseUps) {
    for (const int pieces : {0, 1}) {
        SCOPED_TRACE(pieces);
        TearDown();
        SetUp();
        SetEvent(kEvGameBoxInBoxNow, pieces);
        Services().Clear();
        Use(kCoBox);
        EXPECT_EQ(Level().GetMode(), Sheriff::kModeBox);
        EXPECT_TRUE(Played(kCueSteps));
        EXPECT_FALSE(Level().IsInteractive());
        EXPECT_EQ(Level().IsMinigameMode(), pieces == 1);
        EXPECT_EQ(Level().GetDialogMode(), pieces == 1 ? 1 : 0);
    }

    TearDown();
    SetUp();
    Enter(kScrRoom2);
    Services().Clear();
    Use(kCoSafeLock);
    EXPECT_EQ(Level().GetMode(), Sheriff::kModeLock);
    EXPECT_TRUE(Played(kCueSteps));

    const struct {
        int take;
        int lever;
        bool toSafe;
    } open[] = {{0, 0, true}, {1, 0, true}, {0, 1, true}, {1, 1, false}};
    for (const auto& c : open) {
        SCOPED_TRACE(testing::Message() << c.take << " " << c.lever);
        TearDown();
        SetUp();
        Enter(kScrRoom2);
        SetEvents({{kEvSafeUnlock, 2}, {kEvStartSherifTake, c.take}, {kEvRychagMove, c.lever}});
        Use(kCoSafeLock);
        PassFor(100);
        EXPECT_EQ(Screen(), c.toSafe ? kScrSafe : kScrRoom2);
    }
}

// The star taken at the safe with the sheriff's taking begun and the lever pulled walks the
// player back to the room.
TEST_F(SheriffStoryHooksTest, TheStarTakenAtTheSafeMayWalkBackToTheRoom) {
    const struct {
        int take;
        int lever;
        bool back;
    } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.take << " " << c.lever);
        TearDown();
        SetUp();
        Enter(kScrSafe);
        SetEvents({{kEvStartSherifTake, c.take}, {kEvRychagMove, c.lever}});
        Level().OnItemCollected(Level().FindItem(kItemStar, -1, false), false);
        PassFor(1500);
        EXPECT_EQ(Screen(), c.back ? kScrRoom : kScrSafe);
    }
}

// The ends of the door's, the cage's and the wall lever's actions.
TEST_F(SheriffStoryHooksTest, ActionEndsOfTheDoorTheCageAndTheWallLever) {
    // The door opening takes the hand away until it is open.
    SetEvent(u"door_open", 1);
    Level().SetInteractive(true);
    Level().SetCursorVisible(true, true);
    Done(kCoDoor);
    EXPECT_FALSE(Level().IsInteractive());
    EXPECT_FALSE(Level().IsCursorVisible());

    // The cage open at the end of the scripted return: back to the room when the sheriff's
    // taking has begun, else to the safe, through a change of 500 ms.
    for (const int take : {0, 1}) {
        SCOPED_TRACE(take);
        TearDown();
        SetUp();
        Enter(kScrRoom2);
        SetEvents({{u"reshetka_open", 5}, {u"auto_move_to_screen1", 3}, {kEvStartSherifTake, take}});
        Services().Clear();
        Done(u"id_co_reshetka");
        EXPECT_EQ(Event(u"auto_move_to_screen1"), 4);
        const char16_t* target = take == 1 ? kScrRoom : kScrSafe;
        const std::uint32_t ms = MsToScreen(target);
        EXPECT_GE(ms, 500u);
        EXPECT_LE(ms, 560u);
        // The walk back into the room is heard (the safe has its own steps).
        if (take == 1) {
            EXPECT_TRUE(Played(kCueSteps));
        }
    }

    // The wall lever pulled in the scripted return sets the safe's lock turning at once.
    SetEvents({{u"reshetka_open", 0}, {u"auto_move_to_screen1", 1}});
    EAniObject* lock = ContactAni(kCoSafeLock);
    ASSERT_NE(lock, nullptr);
    lock->PlayAnimation(0, -1);
    Done(u"id_co_rychag");
    EXPECT_EQ(lock->GetCurrentAnimation(), 2);
    EXPECT_EQ(Event(u"auto_move_to_screen1"), 2);
}

// Entering the room with the cage open and the star still there reminds of the star once more
// after the safe; the close-ups are walked to unless the levers are back in place; shown, the room
// reminds of the star the first time; a lever scheme read in the diary is refreshed once.
TEST_F(SheriffStoryHooksTest, ScreenEntriesRemindOfTheStarAndWalkIntoTheCloseUps) {
    const struct {
        int flag;
        int flagAfter;
        bool said;
    } reminders[] = {{2, 3, true}, {1, 1, false}, {0, 1, true}, {3, 3, false}};
    for (const auto& c : reminders) {
        SCOPED_TRACE(c.flag);
        TearDown();
        SetUp();
        Enter(kScrRoom2);
        SetEvents({{u"reshetka_open", 5}, {u"flag_dialog_with_sherif_after_open_reshetka", c.flag}});
        Services().Clear();
        Enter(kScrRoom);
        EXPECT_EQ(Event(u"flag_dialog_with_sherif_after_open_reshetka"), c.flagAfter);
        EXPECT_EQ(Said(u"id_dlg_sherif_reshetka_open_zvezda_not_taked"), c.said);
    }

    for (const char16_t* closeUp : {kScrSafe, kScrRychags}) {
        Services().Clear();
        Enter(closeUp);
        EXPECT_TRUE(Played(kCueSteps)) << Utf8FromWide(closeUp);
    }

    SetEvent(kEvShowTaskUserScheme, 2);
    Enter(kScrRoom);
    EXPECT_EQ(Event(kEvShowTaskUserScheme), 3);

    // At the open safe the back button leads out, unless the sheriff's taking has begun with the
    // lever pulled.
    const struct {
        int take;
        int lever;
        bool back;
    } safes[] = {{0, 0, true}, {1, 1, false}};
    for (const auto& c : safes) {
        Enter(kScrRoom2);
        ASSERT_FALSE(Level().IsBackButtonActive());
        SetEvents({{kEvSafeUnlock, 2}, {kEvStartSherifTake, c.take}, {kEvRychagMove, c.lever}});
        Enter(kScrSafe);
        EXPECT_EQ(Level().IsBackButtonActive(), c.back) << c.take;
    }
}

// The start comics over, the room is entered and the start dialogue is noted and shown; the
// finish comics over, the railway is asked for with its start value 0.
TEST_F(SheriffStoryHooksTest, TheComicsEndsStartTheTalkAndAskForTheRailway) {
    m_level.reset();
    ASSERT_TRUE(Build(false, Sheriff::kModeStartComics));
    Pass();
    Level().OnComicsEnd();
    ASSERT_TRUE(PassUntil([&] { return Level().GetStartDialogState() == -1; }, 3000));
    EXPECT_EQ(Event(kEvStartDialog), 1);
    EXPECT_EQ(Event(kEvTakeAllItems), 1);
    EXPECT_TRUE(Said(kDlgStart));

    // The level done, the next dialogue end plays the finish comics.
    SkipDialog();
    SetEvent(kEvFinalState, 666);
    Level().OnDialogEnd(m_now);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Sheriff::kModeFinishComics; }, 3000));
    m_host.Game().Command(kCmdSetSceneParameter, 5);
    Level().OnComicsEnd();
    EXPECT_EQ(m_host.Game().GetTargetSceneId(), kSceneLevel006Railroad);
    EXPECT_EQ(m_host.Game().Command(kCmdGetSceneParameter, 0), 0);
}

// A dialogue's end moves the talks on: the sheriff's talk gives the lever, the cuckoo with the
// star's talk and the cage open allow the final talk, the papers are talked about, the lock's
// instructions are counted, and the final talk comes half a second after the last end.
TEST_F(SheriffStoryHooksTest, DialogueEndsMoveTheTalksOn) {
    const struct {
        const char* name;
        Events events;
        Events after;
    } cases[] = {
        {"the sheriff's talk", {{kEvSherifState, 2}}, {{kEvSherifState, 3}}},
        {"the final talk allowed",
         {{u"kuku_state", 1}, {u"sherif_zvezda_dialog", 1}, {u"reshetka_open", 5}, {kEvFinalState, 1}},
         {{kEvFinalState, 2}}},
        {"not without the cuckoo",
         {{u"sherif_zvezda_dialog", 1}, {u"reshetka_open", 5}, {kEvFinalState, 1}},
         {{kEvFinalState, 1}}},
        {"the papers", {{u"take_papers", 1}}, {{u"say_after_take_papers", 1}}},
        {"no papers", {}, {{u"say_after_take_papers", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetEvents(c.events);
        Level().OnDialogEnd(m_now);
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(Event(name), value) << Utf8FromWide(name);
    }

    // The sheriff's talk puts the lever in the hand's reach: it is taken.
    TearDown();
    SetUp();
    SetEvent(kEvSherifState, 2);
    CScreenItem* lever = Level().FindItem(u"id_kit_rychag", -1, false);
    ASSERT_NE(lever, nullptr);
    const int stateBefore = lever->state;
    Level().OnDialogEnd(m_now);
    EXPECT_NE(lever->state, stateBefore);
    TearDown();
    SetUp();
    SetEvents({{kEvSherifState, 2}, {u"take_rychag", 1}});
    lever = Level().FindItem(u"id_kit_rychag", -1, false);
    const int untouched = lever->state;
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(lever->state, untouched);

    // In the lock the instructions are counted up to two.
    TearDown();
    SetUp();
    OpenRingLock();
    for (const int said : {1, 2, 2}) {
        Level().OnDialogEnd(m_now);
        EXPECT_EQ(Event(kEvGameInstrSay), said);
    }
}

// Everything collected with the final talk allowed and the cage open: the next dialogue end
// marks the level done and the final talk follows half a second later.
TEST_F(SheriffStoryHooksTest, TheFinalTalkFollowsTheLastDialogueHalfASecondLater) {
    ASSERT_TRUE(TakeEveryItem());
    PassFor(1000);
    SkipDialog();
    SetEvents({{kEvFinalState, 2}, {u"reshetka_open", 5}});
    Services().Clear();
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(kEvFinalState), 666);
    EXPECT_EQ(Services().RemarksWithDelays(), (std::vector<std::pair<std::u16string, int>>{{kDlgFinal, 500}}));
}

// The lock solved: the star can be taken, the safe's door is heard 300 ms later, and the
// return to the safe counts the lock's help as given.
TEST_F(SheriffStoryHooksTest, TheSolvedLockFreesTheStarAndOpensTheSafeAudibly) {
    OpenRingLock();
    CScreenItem* star = Level().FindItem(kItemStar, -1, false);
    ASSERT_NE(star, nullptr);
    star->keyForLocked = true;
    SetEvent(kEvAyDaDocSay, 0);
    Services().Clear();
    event_system::CEventPublisher* publisher = static_cast<event_system::CEventPublisher*>(&Level());
    RingLockSolvedEvent solved;
    publisher->Publish(publisher, &solved);
    EXPECT_FALSE(star->keyForLocked);
    bool heard = false;
    for (const auto& cue : Services().PlayedCues()) {
        if (cue.name == kCueSafeOpened) {
            heard = true;
            EXPECT_EQ(cue.delayMs, 300u);
        }
    }
    EXPECT_TRUE(heard);
    ASSERT_TRUE(PassUntil([&] { return Screen() == kScrSafe && Level().GetMode() == Sheriff::kModeRoom; }, 3000));
    EXPECT_EQ(Event(kEvAyDaDocSay), 1);
    // At the open safe the back button leads out.
    EXPECT_TRUE(Level().IsBackButtonActive());
}

// On arrival the diary's third tab opens up to 8 pages, unshown, and its first up to 12, shown,
// as the levels before and after count them: none of the pages the smithy opened closes again.
// The solved box opens the third tab up to the lever scheme's page, 9 (10: a whole spread), and
// the diary shows that tab.
TEST_F(SheriffStoryHooksTest, TheDiaryOpensTheLeverSchemeInItsThirdTab) {
    ASSERT_NE(Level().GetBookmarksBook(), nullptr);
    ASSERT_NE(Level().GetHistoryBook(), nullptr);
    EXPECT_EQ(Level().GetBookmarksBook()->GetOpened(), 8);
    EXPECT_EQ(Level().GetHistoryBook()->GetOpened(), 12);

    m_level.reset();
    ASSERT_TRUE(Build(false, Sheriff::kStartInBox));
    SetGlobalEvent(kEvSherifRichagi, 0);
    OpenPiecesStage();
    for (int i = 0; i < kPieceCount; ++i)
        Level().Piece(i).state = Sheriff::kPieceLocked;
    ASSERT_TRUE(PassUntil([&] { return Level().GetBoxEndState() == 4; }, 8000));
    PassFor(100);
    SkipDialog();
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Sheriff::kModeRoom; }, 6000));
    EXPECT_EQ(Level().GetBookmarksBook()->GetOpened(), 10);
    EXPECT_EQ(Level().GetCurrentTab(), kDiaryTabBookmarks);
}

} // namespace
} // namespace level05test
