// The bank's story on the level: the start chain into the timer, the timer's end into the first
// letter and the scheme's flight, the cabinet's entries, uses, scripted actions and hints.
#include "tests/game/levels/level03/BankTestEnv.h"

#include "engine/data/EventList.h"
#include "engine/data/Strings.h"
#include "engine/scene/Font.h"
#include "engine/scene/MoveObject.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level03/Level03Names.h"

using namespace level03;

namespace level03test {
namespace {

using BankScriptTest = BankTest;

// The item taken into the inventory and put in the hand; null when that did not work.
CScreenItem* Hold(Level003Scene& level, const char16_t* id) {
    // Success is judged only by the last step: the level has to report as held the very item that
    // was found. When the search finds nothing, the hand is set to null and the found null is
    // returned, so callers need just the one null check.
    level.TakeItemInstantly(id);
    CScreenItem* item = level.FindItem(id, -1, false);
    level.SetHeldItem(item, false, false);
    return level.GetHeldItem() == item ? item : nullptr;
}

// Calls the level's handler for an entered screen directly, with no ChangeScreen before it, so the
// test sees the reaction as soon as the call returns. The id is a local string handed over by
// address and lives only until the end of this call.
void Enter(Level003Scene& level, const char16_t* screen) {
    const std::u16string id(screen);
    level.OnScreenEntered(&id);
}

// It takes two ends of comics to reach the timer. The first swaps the start comics for the enter
// comics, the second only marks the timer's start as pending: 0 while it waits, -1 once it has
// happened. The mode itself changes in a later update, hence the wait.
TEST_F(BankScriptTest, TheStartComicsLeadIntoTheTimer) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeStartComics));
    Level().OnComicsEnd();
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeEnterComics);
    Level().OnComicsEnd();
    EXPECT_EQ(Level().GetTimerStartPending(), 0);
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level003Scene::kModeTimer; }, 3000));
    EXPECT_EQ(Level().GetTimerStartPending(), -1);
    EXPECT_EQ(Event(u"dynamite_game_started"), 1);
    EXPECT_TRUE(Said(u"id_dlg_tnt_help"));
    // The timer is a puzzle mode, so the level reports a minigame and the ordinary interaction is
    // off at the same time.
    EXPECT_TRUE(Level().IsMinigameMode());
    EXPECT_FALSE(Level().IsInteractive());
}

TEST_F(BankScriptTest, TheDefusedTimerGivesTheLetterWhoseSchemeFliesIntoTheDiary) {
    EnterRunningTimer();
    // Set to 1 by hand so that the 0 expected in the room below proves that the way out of the
    // timer cleared it.
    SetEvent(u"dynamite_game_started", 1);
    // A skip of 1.0 cuts all the wires at once; the dialogue closed on the next line is the one
    // the defusing starts.
    Level().SkipMinigame(1.0f);
    FinishDialog();
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level003Scene::kModeRoom; }, 3000));
    EXPECT_EQ(Event(u"dynamite_game_started"), 0);
    EXPECT_EQ(Event(u"show_first_mail"), 1);
    // The intro waits 500 ms.
    EXPECT_EQ(Dialog(), u"id_dlg_intro");
    EXPECT_FALSE(Level().IsDialogRunning());
    // The clock is read after the update that entered the room, so the 500 ms below are counted in
    // whole 20 ms updates from there. The intro is already chosen as the dialogue at this point
    // but does not run yet.
    const std::uint32_t entered = m_now;
    ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 1000));
    EXPECT_EQ(m_now - entered, 500u);
    EXPECT_TRUE(Said(u"id_dlg_intro"));

    // The event show_first_mail counts the letter's progress: 1 on entering the room, 2 when the
    // intro has ended and the letter is shown, 3 when the letter's own dialogue has ended. Each
    // FinishDialog moves it by one, so their order matters.
    FinishDialog();
    EXPECT_EQ(Event(u"show_first_mail"), 2);
    EXPECT_TRUE(Played(kCueLetter));
    EXPECT_TRUE(Level().GetAniObject(Level().GetFirstLetterImage())->IsVisible());
    EXPECT_EQ(Level().GetLetterLines().size() > 2, true) << "the demo letter wraps to several lines";
    // The prompt moves to 394, 527 while the letter is open, and closing the letter puts it at
    // 370, 720; both places are checked so that a forgotten restore shows up.
    EXPECT_EQ(Level().GetLayout().promptPosition.x, 394.0f);
    EXPECT_EQ(Level().GetLayout().promptPosition.y, 527.0f);

    FinishDialog();
    EXPECT_EQ(Event(u"show_first_mail"), 3);
    EXPECT_EQ(Level().GetLetterStage(), 1);
    EXPECT_EQ(Level().GetLayout().promptPosition.x, 370.0f);
    EXPECT_EQ(Level().GetLayout().promptPosition.y, 720.0f);
    // The scheme flies from the screen's middle to the diary button in 500 ms.
    ASSERT_TRUE(PassUntil([&] { return Level().GetFlightStage() == 2; }, 3000));
    // Stage 2 is the flight itself. An update exactly 500 ms in does not end it yet, so with steps
    // of 20 ms the next one does, and the difference comes to 520.
    const std::uint32_t flying = m_now;
    ASSERT_TRUE(PassUntil([&] { return Level().GetFlightStage() == 3; }, 3000));
    EXPECT_EQ(m_now - flying, 520u);
    const ParticleSystem2d* scheme = Level().GetParticleSystem(Level().GetItemParticlesId());
    ASSERT_NE(scheme, nullptr);
    // The emitter that carried the scheme has to stand at the flight's end point when stage 3 is
    // reached, not one step short of it.
    EXPECT_EQ(scheme->GetPosition().x, 987.0f);
    EXPECT_EQ(scheme->GetPosition().y, 714.0f);
    // The story events are set by the landing, and only then is the letter stage back at 0 and the
    // room open to the player again.
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"banker_scheme_take"), 1);
    EXPECT_EQ(Event(u"take_all_items"), 1);
    EXPECT_EQ(Event(u"shkaf_dverka_open_task"), 1);
    EXPECT_EQ(Level().GetLetterStage(), 0);
    EXPECT_TRUE(Level().IsInteractive());
}

TEST_F(BankScriptTest, TheFirstUseOfTheRoomsCabinetDoorOpensTheBoardAfterAShortRemark) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const std::u16string door(kCoRoomShkafDoor);
    // The mode and the opening state change inside this call, while the remark is only chosen: it
    // starts in a later update.
    Level().OnContactObjectUsed(&door, true);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeSafe);
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeOpening);
    EXPECT_EQ(Event(u"safe_game_first"), 1);
    EXPECT_EQ(Dialog(), u"id_dlg_safe_first");
    EXPECT_FALSE(Level().IsDialogRunning());
    // No update lies between the use and this reading. Each update runs at the current time and
    // the clock moves on 20 ms afterwards, so 220 means the dialogue began in the update at used +
    // 200.
    const std::uint32_t used = m_now;
    ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 1000));
    EXPECT_EQ(m_now - used, 220u);
}

// The opened table panel says one of its two remarks: rand() % 2, 0 for the first.
TEST_F(BankScriptTest, TheOpenedTablePanelPicksItsRemarkByRand) {
    // The index is the remainder the remark is picked by, so the order of the two ids matters.
    const char16_t* remarks[2] = {u"id_dlg_bank_table_panel_open1", u"id_dlg_bank_table_panel_open2"};
    const std::u16string panel(kCoTablePanel);
    for (int parity = 0; parity < 2; ++parity) {
        unsigned seed = 1;
        // Looks for a seed whose first number has the wanted parity. The loop has no upper bound
        // and relies on the generator giving both parities for some small seed.
        for (;; ++seed) {
            SeedRandom(seed);
            if (RandomInt() % 2 == parity)
                break;
        }
        ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
        // Seeded again after Build, so that numbers drawn while building cannot shift the one the
        // remark is picked with.
        SeedRandom(seed);
        Level().OnContactObjectActionDone(&panel);
        ASSERT_FALSE(Services().Remarks().empty());
        EXPECT_EQ(Services().Remarks().back(), remarks[parity]);
    }
}

TEST_F(BankScriptTest, TheOpenCabinetSendsAnEmptyHandBackWithTheWaitDialoguesInTurn) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    SetEvent(u"shkaf_dverka_opened", 1);
    // The fourth entry repeats the first id on purpose: the counter runs 1, 2, 0, 1 over the four
    // entries, so the fourth one wraps round to the first dialogue.
    const char16_t* waits[4] = {u"id_shkaf_wait_use_paper1", u"id_shkaf_wait_use_paper1_1",
                                u"id_shkaf_wait_use_paper1_2", u"id_shkaf_wait_use_paper1"};
    for (int i = 0; i < 4; ++i) {
        // Clearing the log on each round makes the remark and the cue checks speak for this entry
        // alone; otherwise the cue of the first round would satisfy all the later ones.
        Services().Clear();
        Enter(Level(), kScrShkaf);
        ASSERT_FALSE(Services().Remarks().empty());
        EXPECT_EQ(Services().Remarks().back(), waits[i]) << i;
        EXPECT_EQ(Level().GetWaitPaperCounter(), (i + 1) % 3);
        EXPECT_TRUE(Played(level03::kCueNeedItem));
        // The wait dialogue is cut so that the next entry does not meet one still running.
        Level().CancelDialog();
    }
}

TEST_F(BankScriptTest, ThePaperBroughtToTheCabinetStartsTheBoard) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    SetEvent(u"shkaf_dverka_opened", 1);
    // Both events are set by hand because the test jumps over the story that leads here: the
    // cabinet's door counts as opened and the paper as taken.
    SetEvent(u"paper_take", 1);
    CScreenItem* paper = Hold(Level(), kItemPaper);
    ASSERT_NE(paper, nullptr);
    Enter(Level(), kScrShkaf);
    // Entering with the paper acts at once: mode, state and event change within the call, the
    // paper leaves the hand and the handle's parts are shown. Only the opening of the board needs
    // updates.
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeSafe);
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafePaperBrought);
    EXPECT_EQ(Event(u"safe_game_begined"), 1);
    EXPECT_EQ(Level().GetHeldItem(), nullptr);
    EXPECT_TRUE(Level().AreHandlePartsShown());
    // The board opens 2 s after the paper and its hint timer was made on the way.
    ASSERT_TRUE(PassUntil([&] { return Level().GetSafeState() == Level003Scene::kSafeBoard; }, 4000));
    EXPECT_TRUE(Said(u"id_yes_paper"));
    EXPECT_NE(Level().GetHintTimer(), -1);
}

TEST_F(BankScriptTest, AnyOtherItemOnTheOpenCabinetIsAWrongUse) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    SetEvent(u"shkaf_dverka_opened", 1);
    ASSERT_NE(Hold(Level(), kItemOtvertka), nullptr);
    // Only a change of the counter is checked, not its new value, so the test does not depend on
    // how it counts.
    const int before = Level().GetWrongUseCounter();
    Enter(Level(), kScrShkaf);
    // The wrong item must not start the board, so the mode stays the room's even though the
    // cabinet is open.
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeRoom);
    EXPECT_NE(Level().GetWrongUseCounter(), before);
}

TEST_F(BankScriptTest, LeavingTheBoardKeepsItAndAnEmptyHandReopensItAtOnce) {
    EnterSafeBoard();
    // EnterSafeBoard reaches the board by setting mode and state directly, so the story's events
    // for an opened door and a begun game are added here; the entry into the cabinet further down
    // is meant to find them.
    SetEvent(u"shkaf_dverka_opened", 1);
    SetEvent(u"safe_game_begined", 1);
    // Column 2 is a right press for row 0, which gives the fill count of 1 checked below. The wait
    // lets the cells finish, so the board is back in its resting state before the player leaves.
    PressButton(0, 2);
    WaitCells(0);
    Enter(Level(), kScrRoom);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeRoom);
    EXPECT_FALSE(Level().IsMinigameMode());
    EXPECT_EQ(Level().GetFillCount(0), 1);
    // The hand is empty and no update is run after this call: the board must be open again
    // immediately, with the filled cell kept and without the paper being brought a second time.
    Enter(Level(), kScrShkaf);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeSafe);
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeBoard);
    EXPECT_EQ(Level().GetFillCount(0), 1);
    EXPECT_TRUE(Level().IsMinigameMode());
}

TEST_F(BankScriptTest, UsesPlayTheirCueOnlyWhenTheirEventWentFromNoughtToOne) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    // Each row ties a contact object to the event its use raises and the cue that goes with it.
    const struct {
        const char16_t* contact;
        const char16_t* event;
        const char16_t* cue;
    } rows[] = {
        {kCoHat, u"hat_move", kCueHat},
        {kCoShkafRuchka, u"shkaf_dverka_open", kCueScrews},
        {kCoShkafDverka, u"shkaf_dverka_opened", kCueHanger},
        {kCoSunduk, u"sunduk_open", kCueChest},
        {kCoTableInsideBox, u"table_panel_inside_box_open", kCueTableBox},
    };
    for (const auto& row : rows) {
        const std::u16string contact(row.contact);
        // A list with one entry stands for the events as they were before the use. The level
        // compares it with the current value: 0 in the list and 1 now means that this use made the
        // change.
        EventList before{EventListEntry{}};
        before[0].name = row.event;
        before[0].value = 0;
        SetEvent(row.event, 1);
        Services().Clear();
        Level().OnItemUsed(&contact, true, &before);
        // The log was cleared just before the call, so exactly one cue belongs to this use.
        EXPECT_EQ(PlayedCount(row.cue), 1) << std::string(contact.begin(), contact.end());
        // Already 1 before, on another object, or with an empty list: no cue.
        before[0].value = 1;
        Level().OnItemUsed(&contact, true, &before);
        before[0].value = 0;
        const std::u16string other(u"id_co_other");
        Level().OnItemUsed(&other, true, &before);
        EventList empty;
        Level().OnItemUsed(&contact, true, &empty);
        // A step from 0 straight to 2 is no step to 1 and stays silent as well. The count below is
        // still 1 after these four silent calls.
        SetEvent(row.event, 2);
        Level().OnItemUsed(&contact, true, &before);
        EXPECT_EQ(PlayedCount(row.cue), 1);
    }
}

TEST_F(BankScriptTest, TheVaseFallsAlongItsPathAndBreaksAfterHalfASecond) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    Pass();
    const std::u16string vase(kCoVaza);
    // The action returns false while it runs and true when it is over. This first call creates the
    // vase's object and takes its time as the start, so the object can only be asked for after it.
    ASSERT_FALSE(Level().UpdateContactObjectAction(m_now, &vase));
    const int object = Level().GetVaseObject();
    ASSERT_GE(object, 0);
    // Times are passed in by hand while m_now stands still. Half way, the turn is -0.94247775,
    // which is -0.3 pi or 54 degrees.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now + 250, &vase));
    EAniObject* ani = Level().GetAniObject(object);
    EXPECT_FLOAT_EQ(ani->GetPosition().x, 183.0f);
    EXPECT_FLOAT_EQ(ani->GetPosition().y, 404.5f);
    EXPECT_FLOAT_EQ(ani->GetRotation(), -0.94247775f);
    // At exactly 500 ms the vase has reached the bottom but the action still runs; it takes a time
    // past 500, here 501, to end it.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now + 500, &vase));
    EXPECT_FLOAT_EQ(ani->GetPosition().y, 541.0f);
    EXPECT_TRUE(Level().UpdateContactObjectAction(m_now + 501, &vase));
    EXPECT_TRUE(Played(kCueVase));
    // The break swaps the picture: a new place, no rotation and animation 1. A rotation left over
    // from the fall would show the pieces tilted.
    EXPECT_FLOAT_EQ(ani->GetPosition().x, 122.0f);
    EXPECT_FLOAT_EQ(ani->GetPosition().y, 533.0f);
    EXPECT_EQ(ani->GetRotation(), 0.0f);
    EXPECT_EQ(ani->GetCurrentAnimation(), 1);
    ParticleSystem2d* smoke = Level().GetParticleSystem(Level().GetSmoke());
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetPosition().x, 153.0f);
    EXPECT_EQ(smoke->GetPosition().y, 541.0f);
    // The smoke rises from a 142 x 33 area from the point where the vase broke.
    const ParticleRect& area = smoke->GetSpawnRect();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, 142);
    EXPECT_EQ(area.height, 33);
    EXPECT_TRUE(smoke->IsRunning());
    EXPECT_EQ(smoke->GetDuration(), 500);
    // The broken vase fades in over 300 ms.
    EXPECT_EQ(ani->GetAlpha(), 0);
    EXPECT_TRUE(ani->IsFading());
    // The fade began at the time given to the action, m_now + 501, so the clock has to catch up
    // before real updates run. After 280 ms the fade of 300 still goes on, after 100 more it is
    // over.
    m_now += 501;
    PassFor(280);
    EXPECT_TRUE(ani->IsFading());
    PassFor(100);
    EXPECT_FALSE(ani->IsFading());
    EXPECT_EQ(ani->GetAlpha(), 255);
}

TEST_F(BankScriptTest, TheScrewdriverTakesTheRightBoltThenTheLeftThenTheHandleFades) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const std::u16string handle(kCoShkafRuchka);
    // All the times below are offsets from here. The stage numbers are not in order: the action
    // goes through 2, then 1, then 3.
    const std::uint32_t t0 = m_now;
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0, &handle));
    EXPECT_EQ(Level().GetHandleStage(), 2);
    // Unlike the vase's fall, a stage here ends at exactly its 1000 ms.
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 1000, &handle));
    EXPECT_EQ(Level().GetHandleStage(), 1);
    // The calls at 1100 and 2200 open a new stage: its clock starts with the first update inside
    // it, not when the one before ended. That is why the fade is still at 255 at 2200.
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 1100, &handle));
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 2100, &handle));
    EXPECT_EQ(Level().GetHandleStage(), 3);
    // The handle's front fades out over the third second.
    EAniObject* front = Level().GetAniObject(Level().GetHandleFront());
    ASSERT_NE(front, nullptr);
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 2200, &handle));
    EXPECT_EQ(front->GetAlpha(), 255);
    // Half of the fade's second has passed, 2700 - 2200 = 500 ms, and 255 * 0.5 = 127.5 is cut
    // down to 127.
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 2700, &handle));
    EXPECT_EQ(front->GetAlpha(), 127);
    EXPECT_TRUE(Level().UpdateContactObjectAction(t0 + 3200, &handle));
    EXPECT_EQ(front->GetAlpha(), 0);
}

// Down 19 pixels in 100 ms, across 44 in 500 ms dipping 7 sin(3 pi p) below its line, back up
// in 100 ms; each step starts at the update after the one before ended.
TEST_F(BankScriptTest, TheKnifeCutsThePackageAlongItsThreeSteps) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const std::u16string package(kCoPackage);
    // The cast to the moving object is needed for GetCurrentStep, which tells when one step gives
    // way to the next.
    auto* knife = dynamic_cast<EMoveObject*>(Level().GetObject(Level().GetKnife()));
    ASSERT_NE(knife, nullptr);
    const std::uint32_t start = m_now;
    EXPECT_FALSE(Level().UpdateContactObjectAction(start, &package));
    EXPECT_EQ(knife->GetPosition().x, 56.0f);
    EXPECT_EQ(knife->GetPosition().y, 502.0f);
    // Zero means not found yet. The loop goes in single milliseconds because a coarser one could
    // not tell the step's end from the next one's start.
    std::uint32_t across = 0;
    for (std::uint32_t t = start + 1; t < start + 2000 && across == 0; ++t) {
        ASSERT_FALSE(Level().UpdateContactObjectAction(t, &package));
        if (knife->GetCurrentStep() == 1)
            across = t;
    }
    // The first step still runs at 100 ms, ends at 101, and the second begins with the update at
    // 102. By then the knife is at 502 - 19 = 483.
    EXPECT_EQ(across, start + 102);
    EXPECT_EQ(knife->GetPosition().y, 483.0f);
    const struct {
        std::uint32_t ms;
        float x, y;
    } samples[] = {{0, 56.0f, 483.0f}, {100, 47.2f, 489.657f}, {250, 34.0f, 476.0f}, {500, 12.0f, 483.0f}};
    // With p = ms / 500, x is 56 - 44p and y is 483 + 7 sin(3 pi p). At 100 ms p is 0.2: x = 47.2
    // and y = 483 + 7 * 0.951 = 489.657. At 250 ms the sine is -1 and y is 476.
    for (const auto& sample : samples) {
        EXPECT_FALSE(Level().UpdateContactObjectAction(across + sample.ms, &package));
        EXPECT_NEAR(knife->GetPosition().x, sample.x, 0.01f) << sample.ms;
        EXPECT_NEAR(knife->GetPosition().y, sample.y, 0.01f) << sample.ms;
    }
    // The same pattern closes the move: 501 ends the way across, 502 starts the way up, 602 is
    // exactly 100 ms into it and still runs, 603 ends the action. The knife keeps x at 12 and is
    // back at y 502.
    EXPECT_FALSE(Level().UpdateContactObjectAction(across + 501, &package));
    EXPECT_FALSE(Level().UpdateContactObjectAction(across + 502, &package));
    EXPECT_FALSE(Level().UpdateContactObjectAction(across + 602, &package));
    EXPECT_TRUE(Level().UpdateContactObjectAction(across + 603, &package));
    EXPECT_EQ(knife->GetPosition().x, 12.0f);
    EXPECT_EQ(knife->GetPosition().y, 502.0f);
}

// The pliers lift the table's lid: both halves turn 15 degrees apart over 500 ms, move 20 pixels
// left over 1000 ms, then fade out over 500 ms; each wait ends at the update after its time.
TEST_F(BankScriptTest, TheTableLidTurnsMovesAndFades) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    SetEvent(u"table_panel_open", 1);
    const std::u16string panel(kCoTablePanel);
    EAniObject* left = Level().GetAniObject(Level().FindObjectByName(u"cobj_00", nullptr));
    EAniObject* right = Level().GetAniObject(Level().FindObjectByName(u"cobj_01", nullptr));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const std::uint32_t start = m_now;
    // Collects the time of each stage change, counted from the start, so that the whole schedule
    // is compared in one check.
    std::vector<std::uint32_t> stageAt;
    bool done = false;
    for (; m_now < start + 3000 && !done; m_now += 10) {
        // The level is updated before the action on each step, at the same time value, so the
        // action sees the lid's halves where this moment puts them.
        Level().Update(m_now);
        const int before = Level().GetLidStage();
        done = Level().UpdateContactObjectAction(m_now, &panel);
        if (Level().GetLidStage() != before) {
            stageAt.push_back(m_now - start);
            // Stage 2 begins when the turn is complete: 0.2617994 is pi / 12, that is 15 degrees,
            // with opposite signs for the two halves.
            if (Level().GetLidStage() == 2) {
                EXPECT_NEAR(left->GetRotation(), 0.2617994f, 1e-5f);
                EXPECT_NEAR(right->GetRotation(), -0.2617994f, 1e-5f);
            }
        }
    }
    ASSERT_TRUE(done);
    // The move starts at 520 and its 1000 ms are over at 1520, which does not end it yet; the next
    // step of 10 ms does, at 1530.
    EXPECT_EQ(stageAt, (std::vector<std::uint32_t>{0, 520, 1530}));
    EXPECT_TRUE(Played(kCuePliers));
    EXPECT_EQ(left->GetPosition().x, 594.0f);
    EXPECT_EQ(left->GetPosition().y, 492.0f);
    EXPECT_EQ(right->GetPosition().x, 594.0f);
    EXPECT_EQ(right->GetPosition().y, 489.0f);
    // The action is done while the halves still fade, so from here on only the level's own updates
    // carry the fade. It must still run just before its 500 ms and be over soon after them.
    const std::uint32_t fadeStart = m_now;
    for (; m_now < fadeStart + 480; m_now += 10)
        Level().Update(m_now);
    EXPECT_TRUE(left->IsFading());
    for (; m_now < fadeStart + 560; m_now += 10)
        Level().Update(m_now);
    EXPECT_FALSE(left->IsFading());
    EXPECT_EQ(left->GetAlpha(), 0);
    EXPECT_EQ(right->GetAlpha(), 0);
}

// A press on the half key's place (299, 519 to 435, 620, right and bottom outside) on the safe
// screen takes it more than 2000 ms later.
TEST_F(BankScriptTest, APressOnTheHalfKeysPlaceTakesItAfterTwoSeconds) {
    // The points lie just outside each of the four edges and on the two corners that still belong
    // inside: 299, 519 is in, while x 435 or y 620 is already out.
    const struct {
        int x, y;
        bool inside;
    } presses[] = {{298, 560, false}, {350, 518, false}, {435, 560, false},
                   {350, 620, false}, {299, 519, true},  {434, 619, true}};
    for (const auto& press : presses) {
        // A new level for each press, so that a key left waiting by one press cannot count for the
        // next.
        ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
        const std::u16string safe(kScrSafe);
        ASSERT_TRUE(Level().ChangeScreen(&safe, -1, nullptr, false, false));
        PassFor(100);
        Level().CancelDialog();
        Level().OnLButtonDown(press.x, press.y, 1);
        EXPECT_EQ(Level().IsHalfKeyWaiting(), press.inside) << press.x << "," << press.y;
    }
    // The last press in the table was an inside one, and its level is the one still standing. The
    // updates run at 0, 2000 and 2001 ms after the press, and only the last lies past the wait.
    Pass(2000);
    Pass(1);
    EXPECT_EQ(Event(u"half_key_take"), 0);
    Pass();
    EXPECT_EQ(Event(u"half_key_take"), 1);
}

TEST_F(BankScriptTest, NoteStringsGoOnlyToPagesThatExist) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const int pages = static_cast<int>(Level().GetNotePages().size());
    ASSERT_EQ(pages, 2);
    const int lines = static_cast<int>(Level().GetNotePages()[1].texts.size());
    // Valid pages run from 0 to pages - 1. The index just past the end and a negative one are both
    // refused with -1, and the next check shows that a good page returns the new line's index,
    // which equals the old count.
    EXPECT_EQ(Level().AddNoteString(pages, u"x", {1.0f, 2.0f}), -1);
    EXPECT_EQ(Level().AddNoteString(-1, u"x", {1.0f, 2.0f}), -1);
    EXPECT_EQ(Level().AddNoteString(pages - 1, u"x", {1.0f, 2.0f}), lines);
    EXPECT_EQ(Level().GetNotePages()[1].texts.size(), static_cast<std::size_t>(lines + 1));
}

TEST_F(BankScriptTest, ThePackageActionEndsAtOnceWithoutAKnife) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const std::u16string package(kCoPackage);
    // With the knife: three moves, the cut cue once.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &package));
    EXPECT_TRUE(Level().IsPackageCut());
    // The condition itself drives the action: each try calls it at the current time until it
    // returns true. The cue is counted afterwards, over the whole cut, so one per step would fail.
    EXPECT_TRUE(PassUntil([&] { return Level().UpdateContactObjectAction(m_now, &package); }, 2000));
    EXPECT_EQ(PlayedCount(kCueKnife), 1);
    // With its object gone the action has nothing to move and has to report its end on the first
    // call; otherwise whoever waits for it would wait forever.
    Level().RemoveObject(Level().GetKnife(), true);
    EXPECT_TRUE(Level().UpdateContactObjectAction(m_now, &package));
}

TEST_F(BankScriptTest, TheRoomHintPicksAmongWhatIsLeftAndAnswersNoughtWhenAllIsDone) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    // The number is drawn here to work out the expected pick, then the same seed is set again so
    // that the hint draws the same number. It works only as long as the hint's first draw is the
    // one that picks.
    SeedRandom(3);
    const int pick = PickCandidate(RandomInt(), 3);
    SeedRandom(3);
    // The answers seen in this test are 2 for a hint that points somewhere, 1 for a remark alone
    // and 0 when nothing is left.
    EXPECT_EQ(Level().ShowLevelHint(nullptr), 2);
    const PointF points[3] = {{137.0f, 357.0f}, {901.0f, 362.0f}, {368.0f, 201.0f}};
    ASSERT_EQ(Services().LastHintPoints().size(), 1u);
    // Comparing x is enough, as the three places all differ in it.
    EXPECT_EQ(Services().LastHintPoints()[0].x, points[pick].x);
    EXPECT_EQ(Services().LastHintMode(), 0);

    SetEvent(u"vaza_break", 1);
    SetEvent(u"open_tumba_down", 1);
    EXPECT_EQ(Level().ShowLevelHint(nullptr), 2);
    EXPECT_EQ(Services().LastHintPoints()[0].x, 368.0f) << "only the hat is left";
    SetEvent(u"hat_move", 1);
    EXPECT_EQ(Level().ShowLevelHint(nullptr), 0);

    // The knife is only looked up and passed to the hint; it is never put in the hand.
    CScreenItem* knife = Level().FindItem(kItemKnife, -1, false);
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(Level().ShowLevelHint(knife), 1);
    EXPECT_TRUE(Said(u"id_dlg_cannot_use_now"));
}

// Where each hint of the level points: the room's places with one left, the paper and the
// screwdriver in the hand, and the safe's items asked for on the paper.
TEST_F(BankScriptTest, EachHintPointsAtItsPlace) {
    const struct {
        const char16_t* screen;
        const char16_t* item; // null: nothing in the hand
        bool onPaper;         // asked for on the find list rather than held
        std::vector<const char16_t*> doneEvents;
        int mode;
        PointF target;
    } rows[] = {
        {kScrRoom, nullptr, false, {u"open_tumba_down", u"hat_move"}, 0, {137.0f, 357.0f}},
        {kScrRoom, nullptr, false, {u"vaza_break", u"hat_move"}, 0, {901.0f, 362.0f}},
        {kScrRoom, nullptr, false, {u"vaza_break", u"open_tumba_down"}, 0, {368.0f, 201.0f}},
        {kScrRoom, kItemPaper, false, {u"shkaf_dverka_open"}, 4, {331.0f, 319.0f}},
        {kScrRoom, kItemOtvertka, false, {}, 4, {331.0f, 319.0f}},
        {kScrShkaf, kItemOtvertka, false, {}, 4, {536.0f, 284.0f}},
        {kScrShkaf, kItemTrubka, true, {}, 4, {543.0f, 502.0f}},
        {kScrShkaf, kItemMuz, true, {}, 4, {543.0f, 502.0f}},
        {kScrRoom, kItemKeyInSafe, true, {}, 6, {338.0f, 312.0f}},
        {kScrShkaf, kItemKeyInSafe, true, {}, 0, {544.0f, 288.0f}},
    };
    for (const auto& row : rows) {
        const std::string name = row.item ? Utf8FromWide(row.item) : std::string("nothing");
        ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
        const std::u16string screen(row.screen);
        // A real change of screen is needed because the same item gets another target elsewhere:
        // the screwdriver points at 331, 319 in the room and at 536, 284 at the cabinet.
        ASSERT_TRUE(Level().ChangeScreen(&screen, -1, nullptr, false, false)) << name;
        Pass();
        for (const char16_t* event : row.doneEvents)
            SetEvent(event, 1);
        CScreenItem* item = row.item ? Level().FindItem(row.item, -1, false) : nullptr;
        // An item named in the row must exist; a null is fine only for the rows with nothing in
        // the hand.
        ASSERT_TRUE(!row.item || item) << name;
        EXPECT_EQ(row.onPaper ? Level().ShowLevelItemHint(item) : Level().ShowLevelHint(item), 2) << name;
        EXPECT_EQ(Services().LastHintMode(), row.mode) << name;
        ASSERT_FALSE(Services().LastHintPoints().empty()) << name;
        // The last point is the one compared, so a hint may log more than one.
        EXPECT_EQ(Services().LastHintPoints().back().x, row.target.x) << name;
        EXPECT_EQ(Services().LastHintPoints().back().y, row.target.y) << name;
    }
}

// The shared accessors the bank calls.
TEST_F(BankScriptTest, LetterSpacingWidensEveryGlyphAndTheItemEmitterIsTheScenes) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    EFont plain;
    ASSERT_TRUE(plain.Load(u"myriadpro_cond_italyc_19_dnevnik.xml"));
    EXPECT_EQ(plain.GetLetterSpacing(), 0);
    const float width = plain.MeasureText(u"banker");
    // The word has six letters and the spacing is 1, so the text is 6 wider: the last letter gets
    // its extra pixel too, not just the gaps between letters.
    EXPECT_FLOAT_EQ(Level().GetNoteFont().MeasureText(u"banker"), width + 6.0f);
    EXPECT_EQ(Level().GetNoteFont().GetLetterSpacing(), 1);
    EXPECT_NE(Level().GetParticleSystem(Level().GetItemParticlesId()), nullptr);
}

TEST_F(BankScriptTest, TheDemoNotePagesAreLaidOutFromTheirFirstPoint) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const auto& pages = Level().GetNotePages();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_FALSE(pages[0].points.empty());
    // Lines go down from 170 in steps of 25, so the last of n points lies at 170 + 25 * (n - 1);
    // with five points that is 270. The signature takes the next line in turn but has its own x of
    // 490.
    EXPECT_EQ(pages[0].points[0].x, 380.0f);
    EXPECT_EQ(pages[0].points[0].y, 170.0f);
    EXPECT_EQ(pages[0].points.back().x, 490.0f) << "the signature";
    EXPECT_EQ(pages[0].points.back().y, 170.0f + 25.0f * static_cast<float>(pages[0].points.size() - 1));
}

} // namespace
} // namespace level03test
