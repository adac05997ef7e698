// The hut's script on the real game: the hand-over to the camp, the bookshelf, the cues of the
// uses, and the timing of the scripted actions.
#include "tests/game/levels/level07/HutTestEnv.h"

#include "engine/data/EventList.h"
#include "engine/data/Strings.h"
#include "game/scene/ScreenItem.h"
#include "tests/support/ButtonCentre.h"

namespace level07test {
namespace {

using namespace level07;

class HutStoryTest : public HutTest {
protected:
    void SetUp() override {
        HutTest::SetUp();
        ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeRoom));
        Pass();
        Level().CancelDialog();
        Services().Clear();
    }
    // The books are clicked by the script only while the wardrobe is shown.
    void EnterWardrobe() {
        ASSERT_TRUE(Level().GoToScreen(kScrShkaf, -1, nullptr, false, true));
        Level().CancelDialog();
        Services().Clear();
        SetEvent(u"shkaf_minigame_is_now", 1);
    }
    void Use(const char16_t* id) {
        const std::u16string contact(id);
        Level().OnContactObjectUsed(&contact, false);
    }
    std::vector<int> Books() {
        std::vector<int> states;
        for (const char16_t* name : {u"book1_state", u"book2_state", u"book3_state", u"book4_state", u"book5_state"})
            states.push_back(Event(name));
        return states;
    }
    void SetBooks(const std::vector<int>& states) {
        const char16_t* names[] = {u"book1_state", u"book2_state", u"book3_state", u"book4_state", u"book5_state"};
        for (std::size_t i = 0; i < 5; ++i)
            SetEvent(names[i], states[i]);
    }
    // The bookshelf as the filled frames start it: the wardrobe entered again, its rules told a
    // second later and over, the side panel in view.
    void OpenBookshelf() {
        // The start remark first, which comes half a second after the first frame.
        ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 2000));
        Level().CancelDialog();
        SetEvents({{u"first_zoom_to_shkaf", 1}, {u"ramki_state_dialog", 2}});
        ASSERT_TRUE(Level().GoToScreen(kScrShkaf, -1, nullptr, false, true));
        // The filled frames' remark ends.
        SetEvent(u"ramki_state", 2);
        Level().OnDialogEnd(m_now);
        ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 3000));
        ASSERT_EQ(Dialog(), u"id_dlg_books_rules");
        ASSERT_TRUE(
            PassUntil([&] { return !Level().IsDialogRunning() && Level().EMinigameHelpScene::IsFullyShown(); }, 5000));
        ASSERT_TRUE(Level().IsMinigameMode());
    }
};

// The hut's comics are the basket's snakes: a start in their mode has none to play, and the mode
// would draw nothing for good. The hut opens its room instead, and its first save says so.
TEST_F(HutTest, AStartInTheComicsModeOpensTheRoom) {
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeComics));
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRoom);
    EXPECT_FALSE(Level().IsComicsPlaying());
}

// The starts in the ring lock and the diary set what the story sets opening them: the lock's event
// and puzzle, the diary's step, which their saves need to come back.
TEST_F(HutTest, TheLockAndDiaryStartsSetWhatTheStorySets) {
    for (const int start : {CLevel07_Hizhina::kModeRingLock, CLevel07_Hizhina::kStartRingLock}) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(Build(false, start));
        EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRingLock);
        EXPECT_EQ(Event(u"safe_minigame_started"), 1);
        EXPECT_TRUE(Level().IsMinigameMode());
    }
    ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeViewer));
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeViewer);
    EXPECT_EQ(Level().GetDiaryItemStep(), 1);
    EXPECT_EQ(Event(u"see_dnevnik"), 1);
}

// The camp reads 1 whichever way the hut ends, also in a game resumed inside the hut.
TEST_F(HutStoryTest, TheDiaryTakenAfterTheChestHandsOverToTheCampWithStartValue1) {
    m_host.Game().Command(kCmdSetSceneParameter, CLevel07_Hizhina::kStartRingLock);
    CScreenItem* diary = Level().FindItemById(u"kit_dnevnik", 1, false);
    ASSERT_NE(diary, nullptr);
    SetEvent(u"sunduk_state", 2);
    SetEvent(u"see_dnevnik", 1);
    Level().OnItemCollected(diary, true);
    EXPECT_EQ(Event(u"final_dialog"), 1);
    EXPECT_EQ(RequestedScene(), kSceneLevel08Indians);
    EXPECT_EQ(StoredStartValue(), CLevel07_Hizhina::kCampStartValue);
}

TEST_F(HutStoryTest, AnItemCollectedAfterTheFinalDialogueEndsTheLevelToo) {
    CScreenItem* diary = Level().FindItemById(u"kit_dnevnik", 1, false);
    ASSERT_NE(diary, nullptr);
    SetEvent(u"sunduk_state", 2);
    SetEvent(u"see_dnevnik", 2);
    SetEvent(u"final_dialog", 1);
    Level().OnItemCollected(diary, false);
    EXPECT_EQ(RequestedScene(), kSceneLevel08Indians);
    EXPECT_EQ(StoredStartValue(), 1);
}

TEST_F(HutStoryTest, NoHandOverBeforeTheChestIsOpen) {
    CScreenItem* diary = Level().FindItemById(u"kit_dnevnik", 1, false);
    ASSERT_NE(diary, nullptr);
    SetEvent(u"sunduk_state", 1);
    Level().OnItemCollected(diary, false);
    EXPECT_NE(RequestedScene(), kSceneLevel08Indians);
    EXPECT_EQ(Event(u"final_dialog"), 0);
}

TEST_F(HutStoryTest, TheSolvedShelfEndsThePuzzleAndIsNeverABadCombination) {
    SetEvent(u"shkaf_minigame_is_now", 1);
    SetBooks({1, 1, 0, 0, 1});
    Use(u"cobj_05__1");
    EXPECT_EQ(Event(u"books_complete"), 1);
    EXPECT_EQ(Event(u"shkaf_minigame_is_now"), 2);
    EXPECT_EQ(Event(u"books_bad_combo"), 0);
    EXPECT_TRUE(Played(kCueAllBooks));
    EXPECT_FALSE(Said(u"id_dlg_bad_combo_books"));
    EXPECT_FALSE(Said(u"id_dlg_bad_combo_books1"));
}

TEST_F(HutStoryTest, ABadCombinationIsToldOnceUntilTheShelfIsReset) {
    EnterWardrobe();
    // Two books out is no combination yet.
    SetBooks({1, 0, 1, 0, 0});
    Use(u"cobj_03__1");
    EXPECT_EQ(Event(u"books_bad_combo"), 0);
    SetBooks({1, 0, 1, 1, 0});
    Use(u"cobj_04__1");
    EXPECT_EQ(Event(u"books_bad_combo"), 1);
    EXPECT_EQ(Services().Remarks().size(), 1u);
    Use(u"cobj_02__1");
    EXPECT_EQ(Services().Remarks().size(), 1u);
    // The remark's end clicks every book once: each toggles.
    Level().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"books_bad_combo"), 0);
    EXPECT_EQ(Books(), (std::vector<int>{0, 1, 0, 0, 1}));
}

// A press on the side panel's buttons drops the line that runs, without its end. The line took
// the scene's input when it started; the bookshelf answers again once it is dropped, whether the
// press counts for its button or not.
TEST_F(HutStoryTest, ALineDroppedByTheSidePanelsButtonsGivesTheBookshelfBack) {
    const struct {
        const char* what;
        bool onSkip;
        bool pointerLeaves;
        bool rulesAgain;
    } cases[] = {
        {"HELP again, the pointer gone before the press counts", false, true, false},
        {"HELP again, the pointer staying", false, false, true},
        {"the charging SKIP", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_level.reset();
        ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeRoom));
        Pass();
        Level().CancelDialog();
        ASSERT_NO_FATAL_FAILURE(OpenBookshelf());
        std::optional<testsupport::ScreenPoint> at =
            testsupport::ButtonCentre(Level(), Level().EMinigameHelpScene::GetHelpButton());
        ASSERT_TRUE(at);
        ClickAt(at->x, at->y);
        ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 1000));
        ASSERT_FALSE(Level().IsInteractive());
        Services().Clear();

        if (c.onSkip) {
            at = testsupport::ButtonCentre(Level(), Level().EMinigameHelpScene::GetSkipButton());
            ASSERT_TRUE(at);
        }
        PointerTo(at->x, at->y);
        Level().OnLButtonDown(at->x, at->y, 1);
        if (c.pointerLeaves)
            PointerTo(500, 300);
        Level().OnLButtonUp(at->x, at->y, 0);
        EXPECT_FALSE(Level().IsDialogRunning());
        PassFor(600);
        EXPECT_EQ(Said(u"id_dlg_books_rules"), c.rulesAgain);
        ASSERT_TRUE(PassUntil([&] { return !Level().IsDialogRunning(); }, 5000));

        // The books and the menu answer; the skip solved nothing.
        EXPECT_TRUE(Level().IsInteractive());
        EXPECT_TRUE(Level().IsSaveAllowedNow());
        EXPECT_EQ(Books(), (std::vector<int>{0, 0, 0, 0, 0}));
        ClickAt(260, 410);
        EXPECT_EQ(Event(u"book1_state"), 1);
    }
}

TEST_F(HutStoryTest, SkipTogglesEveryWrongBookOnceIntoTheSolution) {
    for (const std::vector<int>& start :
         {std::vector<int>{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 0}, {1, 0, 0, 1, 1}}) {
        m_level.reset();
        ASSERT_TRUE(Build(false, CLevel07_Hizhina::kModeRoom));
        Pass();
        EnterWardrobe();
        SetEvent(u"books_bad_combo", 1); // keeps the remark out of the way
        SetBooks(start);
        EXPECT_EQ(Level().SkipMinigame(0.0f), -1);
        EXPECT_EQ(Books(), (std::vector<int>{1, 1, 0, 0, 1}));
    }
}

TEST_F(HutStoryTest, BooksGiveNoNeedItemFeedback) {
    for (const char16_t* id : {u"cobj_01__1", u"cobj_02__1", u"cobj_03__1", u"cobj_04__1", u"cobj_05__1"}) {
        const std::u16string contact(id);
        EXPECT_FALSE(Level().ShowNeedItemFeedback(&contact));
    }
    const std::u16string safe(u"cobj_04__2");
    EXPECT_TRUE(Level().ShowNeedItemFeedback(&safe));
}

// Each row: the contact, the event's value before and now, and the cue with its delay; a row
// whose change differs plays nothing.
TEST_F(HutStoryTest, UsesAnswerTheirEventChangesWithTheirCues) {
    const struct {
        const char16_t* contact;
        const char16_t* event;
        int before, now;
        const char16_t* cue;
        int delay;
    } cases[] = {
        {u"cobj_06", u"drova_state", 0, 1, kCueKnightArmOut, 1000},
        {u"cobj_05", u"korzina_state", 0, 2, kCueBasketLid, 0},
        {u"cobj_00__1", u"ramki_state", 1, 2, kCueFramesFilled, 0},
        {u"cobj_01", u"books_complete", 1, 2, kCueClockMoved, 0},
        {u"cobj_03__2", u"bycicle_state", 0, 1, kCueGloveboxOpened, 0},
        {u"cobj_00__2", u"knight_state", 0, 1, kCueKnightHand, 0},
        {u"cobj_01__2", u"mashinka_state", 0, 1, kCueKeyboardIn, 0},
        {u"cobj_01__2", u"mashinka_state", 1, 2, kCueTypewriter, 0},
        {u"cobj_06__2", u"sunduk_state", 1, 2, kCueChestOpens, 0},
        {u"cobj_03__1", u"book5_state", 0, 1, kCueRightBook, 300},
        {u"cobj_03__1", u"book2_state", 0, 1, kCueRightBook, 300},
    };
    for (const auto& c : cases) {
        for (const bool match : {true, false}) {
            Services().Clear();
            const EventList before{{c.event, c.before}};
            SetEvent(c.event, match ? c.now : c.now + 1);
            const std::u16string contact(c.contact);
            Level().OnItemUsed(&contact, false, &before);
            const std::vector<std::uint32_t> times = CueTimes(c.cue);
            if (match)
                EXPECT_EQ(times, std::vector<std::uint32_t>{m_now - 20 + static_cast<std::uint32_t>(c.delay)})
                    << Utf8FromWide(c.contact) << " " << Utf8FromWide(c.event);
            else
                EXPECT_TRUE(times.empty()) << Utf8FromWide(c.contact) << " " << Utf8FromWide(c.event);
            SetEvent(c.event, 0);
        }
    }
    // Any use of a book pulls it out with its cue; an empty snapshot plays nothing.
    Services().Clear();
    const EventList none;
    const std::u16string book(u"cobj_02__1");
    Level().OnItemUsed(&book, false, &none);
    EXPECT_TRUE(Services().Cues().empty());
    const EventList some{{u"book3_state", 0}};
    Level().OnItemUsed(&book, false, &some);
    EXPECT_TRUE(Played(kCueBookOut));
}

TEST_F(HutStoryTest, TheAcidEndsWhenTheFumesStopAfterOneSecond) {
    const std::u16string chest(u"cobj_06__2");
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &chest)); // nothing before the acid
    EXPECT_EQ(Level().GetAcidStep(), 0);
    SetEvent(u"sunduk_state", 1);
    const std::uint32_t start = m_now;
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &chest));
    EXPECT_EQ(Level().GetAcidStep(), 1);
    EXPECT_TRUE(Played(kCueAcid));
    bool ended = false;
    while (!ended && m_now < start + 3000) {
        Pass();
        ended = Level().UpdateContactObjectAction(m_now, &chest);
    }
    EXPECT_TRUE(ended);
    EXPECT_GE(m_now, start + 1000);
    EXPECT_LE(m_now, start + 1100);
    EXPECT_EQ(Level().GetAcidStep(), 2);
}

TEST_F(HutStoryTest, TheFirewoodSequenceEndsOnlyAfterTwoSeconds) {
    const std::u16string firewood(u"cobj_06");
    const std::uint32_t start = m_now;
    for (const std::uint32_t at : {0u, 1000u, 1500u, 2000u}) {
        EXPECT_FALSE(Level().UpdateContactObjectAction(start + at, &firewood)) << at;
    }
    EXPECT_TRUE(Level().UpdateContactObjectAction(start + 2001, &firewood));
    // The next run starts afresh.
    EXPECT_FALSE(Level().UpdateContactObjectAction(start + 5000, &firewood));
}

// The knight's and the typewriter's pictures are not in this hut: an absent picture counts as
// stopped, so the action ends instead of holding the player for ever.
TEST_F(HutStoryTest, SequencesWithAbsentPicturesEnd) {
    for (const char16_t* id : {u"cobj_00__2", u"cobj_01__2"}) {
        const std::u16string contact(id);
        bool ended = false;
        for (int frame = 0; frame < 3 && !ended; ++frame)
            ended = Level().UpdateContactObjectAction(m_now + static_cast<std::uint32_t>(frame) * 20, &contact);
        EXPECT_TRUE(ended) << Utf8FromWide(id);
    }
    const std::u16string other(u"cobj_00");
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &other));
}

TEST_F(HutStoryTest, TheSafeOpensTheLockOnlyUntilItIsSolved) {
    Use(u"cobj_04__2");
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRingLock);
    EXPECT_EQ(Event(u"safe_minigame_started"), 1);
    EXPECT_EQ(Event(u"first_enter_safe"), 1);
    EXPECT_TRUE(Said(u"id_dlg_first_enter_safe"));
    EXPECT_TRUE(Level().IsMinigameMode());
    // Any screen change while the lock is open returns to the cellar with the lock kept.
    const int target = Lock().targetIcon;
    const std::u16string room(kScrRoom);
    Level().OnScreenEntered(&room);
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRoom);
    EXPECT_EQ(Event(u"safe_minigame_started"), 0);
    EXPECT_EQ(*Level().GetCurrentScreenId(), std::u16string(kScrPodval));
    EXPECT_EQ(Lock().targetIcon, target);
    SetEvent(u"minigame_complete", 1);
    Services().Clear();
    Use(u"cobj_04__2");
    EXPECT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRoom);
    EXPECT_EQ(*Level().GetCurrentScreenId(), std::u16string(kScrSafe));
}

} // namespace
} // namespace level07test

namespace level07test {
namespace {

TEST_F(HutStoryTest, TheWonLockShowsTheSafeWhoseDoorTheScriptOpens) {
    ASSERT_TRUE(Level().GoToScreen(kScrPodval, -1, nullptr, false, true));
    Use(u"cobj_04__2");
    ASSERT_EQ(Level().GetMode(), CLevel07_Hizhina::kModeRingLock);
    Services().Clear();
    Level().SkipMinigame(0.0f);
    ASSERT_TRUE(PassUntil([&] { return Lock().state == HutRingLock::kDone; }, 3000));
    EXPECT_EQ(*Level().GetCurrentScreenId(), std::u16string(kScrSafe));
    // The lock's own rise was heard when it opened: the safe's entry after the win is silent.
    EXPECT_FALSE(Played(kCueRise));
    EXPECT_FALSE(Level().IsSafeCueSuppressed());
    EXPECT_EQ(Event(u"safe_state"), 4);
    EXPECT_TRUE(Played(kCueSafeDoor));
}

} // namespace
} // namespace level07test
