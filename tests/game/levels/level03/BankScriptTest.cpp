// The bank's story on the level: the start chain into the timer, the timer's end into the first
// letter and the scheme's flight, the cabinet's entries, uses, scripted actions and hints.
#include "tests/game/levels/level03/BankTestEnv.h"

#include "engine/data/EventList.h"
#include "engine/scene/Font.h"
#include "engine/scene/ParticleSystem2d.h"
#include "game/levels/level03/Level03Names.h"

using namespace level03;

namespace level03test {
namespace {

using BankScriptTest = BankTest;

// The item taken into the inventory and put in the hand; null when that did not work.
CScreenItem* Hold(Level003Scene& level, const char16_t* id) {
    level.TakeItemInstantly(id);
    CScreenItem* item = level.FindItem(id, -1, false);
    level.SetHeldItem(item, false, false);
    return level.GetHeldItem() == item ? item : nullptr;
}

void Enter(Level003Scene& level, const char16_t* screen) {
    const std::u16string id(screen);
    level.OnScreenEntered(&id);
}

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
    EXPECT_TRUE(Level().IsMinigameMode());
    EXPECT_FALSE(Level().IsInteractive());
}

TEST_F(BankScriptTest, TheDefusedTimerGivesTheLetterWhoseSchemeFliesIntoTheDiary) {
    EnterRunningTimer();
    SetEvent(u"dynamite_game_started", 1);
    Level().SkipMinigame(1.0f);
    FinishDialog();
    ASSERT_TRUE(PassUntil([&] { return Level().GetMode() == Level003Scene::kModeRoom; }, 3000));
    EXPECT_EQ(Event(u"dynamite_game_started"), 0);
    EXPECT_EQ(Event(u"show_first_mail"), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().IsDialogRunning(); }, 1000));
    EXPECT_TRUE(Said(u"id_dlg_intro"));

    FinishDialog();
    EXPECT_EQ(Event(u"show_first_mail"), 2);
    EXPECT_TRUE(Played(kCueLetter));
    EXPECT_TRUE(Level().GetAniObject(Level().GetFirstLetterImage())->IsVisible());
    EXPECT_EQ(Level().GetLetterLines().size() > 2, true) << "the demo letter wraps to several lines";

    FinishDialog();
    EXPECT_EQ(Event(u"show_first_mail"), 3);
    EXPECT_EQ(Level().GetLetterStage(), 1);
    ASSERT_TRUE(PassUntil([&] { return Level().GetFlightStage() == 3; }, 3000));
    EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"banker_scheme_take"), 1);
    EXPECT_EQ(Event(u"take_all_items"), 1);
    EXPECT_EQ(Event(u"shkaf_dverka_open_task"), 1);
    EXPECT_EQ(Level().GetLetterStage(), 0);
    EXPECT_TRUE(Level().IsInteractive());
}

TEST_F(BankScriptTest, TheOpenCabinetSendsAnEmptyHandBackWithTheWaitDialoguesInTurn) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    SetEvent(u"shkaf_dverka_opened", 1);
    const char16_t* waits[4] = {u"id_shkaf_wait_use_paper1", u"id_shkaf_wait_use_paper1_1",
                                u"id_shkaf_wait_use_paper1_2", u"id_shkaf_wait_use_paper1"};
    for (int i = 0; i < 4; ++i) {
        Services().Clear();
        Enter(Level(), kScrShkaf);
        ASSERT_FALSE(Services().Remarks().empty());
        EXPECT_EQ(Services().Remarks().back(), waits[i]) << i;
        EXPECT_EQ(Level().GetWaitPaperCounter(), (i + 1) % 3);
        EXPECT_TRUE(Played(level03::kCueNeedItem));
        Level().CancelDialog();
    }
}

TEST_F(BankScriptTest, ThePaperBroughtToTheCabinetStartsTheBoard) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    SetEvent(u"shkaf_dverka_opened", 1);
    SetEvent(u"paper_take", 1);
    CScreenItem* paper = Hold(Level(), kItemPaper);
    ASSERT_NE(paper, nullptr);
    Enter(Level(), kScrShkaf);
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
    const int before = Level().GetWrongUseCounter();
    Enter(Level(), kScrShkaf);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeRoom);
    EXPECT_NE(Level().GetWrongUseCounter(), before);
}

TEST_F(BankScriptTest, LeavingTheBoardKeepsItAndAnEmptyHandReopensItAtOnce) {
    EnterSafeBoard();
    SetEvent(u"shkaf_dverka_opened", 1);
    SetEvent(u"safe_game_begined", 1);
    PressButton(0, 2);
    WaitCells(0);
    Enter(Level(), kScrRoom);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeRoom);
    EXPECT_FALSE(Level().IsMinigameMode());
    EXPECT_EQ(Level().GetFillCount(0), 1);
    Enter(Level(), kScrShkaf);
    EXPECT_EQ(Level().GetMode(), Level003Scene::kModeSafe);
    EXPECT_EQ(Level().GetSafeState(), Level003Scene::kSafeBoard);
    EXPECT_EQ(Level().GetFillCount(0), 1);
    EXPECT_TRUE(Level().IsMinigameMode());
}

TEST_F(BankScriptTest, UsesPlayTheirCueOnlyWhenTheirEventWentFromNoughtToOne) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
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
        EventList before{EventListEntry{}};
        before[0].name = row.event;
        before[0].value = 0;
        SetEvent(row.event, 1);
        Services().Clear();
        Level().OnItemUsed(&contact, true, &before);
        EXPECT_EQ(PlayedCount(row.cue), 1) << std::string(contact.begin(), contact.end());
        // Already 1 before, on another object, or with an empty list: no cue.
        before[0].value = 1;
        Level().OnItemUsed(&contact, true, &before);
        before[0].value = 0;
        const std::u16string other(u"id_co_other");
        Level().OnItemUsed(&other, true, &before);
        EventList empty;
        Level().OnItemUsed(&contact, true, &empty);
        SetEvent(row.event, 2);
        Level().OnItemUsed(&contact, true, &before);
        EXPECT_EQ(PlayedCount(row.cue), 1);
    }
}

TEST_F(BankScriptTest, TheVaseFallsAlongItsPathAndBreaksAfterHalfASecond) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    Pass();
    const std::u16string vase(kCoVaza);
    ASSERT_FALSE(Level().UpdateContactObjectAction(m_now, &vase));
    const int object = Level().GetVaseObject();
    ASSERT_GE(object, 0);
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now + 250, &vase));
    EAniObject* ani = Level().GetAniObject(object);
    EXPECT_FLOAT_EQ(ani->GetPosition().x, 183.0f);
    EXPECT_FLOAT_EQ(ani->GetPosition().y, 404.5f);
    EXPECT_FLOAT_EQ(ani->GetRotation(), -0.94247775f);
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now + 500, &vase));
    EXPECT_FLOAT_EQ(ani->GetPosition().y, 541.0f);
    EXPECT_TRUE(Level().UpdateContactObjectAction(m_now + 501, &vase));
    EXPECT_TRUE(Played(kCueVase));
    EXPECT_FLOAT_EQ(ani->GetPosition().x, 122.0f);
    EXPECT_FLOAT_EQ(ani->GetPosition().y, 533.0f);
    EXPECT_EQ(ani->GetRotation(), 0.0f);
    EXPECT_EQ(ani->GetCurrentAnimation(), 1);
    ParticleSystem2d* smoke = Level().GetParticleSystem(Level().GetSmoke());
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetPosition().x, 153.0f);
    EXPECT_TRUE(smoke->IsRunning());
}

TEST_F(BankScriptTest, TheScrewdriverTakesTheRightBoltThenTheLeftThenTheHandleFades) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const std::u16string handle(kCoShkafRuchka);
    const std::uint32_t t0 = m_now;
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0, &handle));
    EXPECT_EQ(Level().GetHandleStage(), 2);
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 1000, &handle));
    EXPECT_EQ(Level().GetHandleStage(), 1);
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 1100, &handle));
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 2100, &handle));
    EXPECT_EQ(Level().GetHandleStage(), 3);
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 2200, &handle));
    EXPECT_FALSE(Level().UpdateContactObjectAction(t0 + 2700, &handle));
    EXPECT_TRUE(Level().UpdateContactObjectAction(t0 + 3200, &handle));
}

TEST_F(BankScriptTest, ThePackageActionEndsAtOnceWithoutAKnife) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const std::u16string package(kCoPackage);
    // With the knife: three moves, the cut cue once.
    EXPECT_FALSE(Level().UpdateContactObjectAction(m_now, &package));
    EXPECT_TRUE(Level().IsPackageCut());
    EXPECT_TRUE(PassUntil([&] { return Level().UpdateContactObjectAction(m_now, &package); }, 2000));
    EXPECT_EQ(PlayedCount(kCueKnife), 1);
    Level().RemoveObject(Level().GetKnife(), true);
    EXPECT_TRUE(Level().UpdateContactObjectAction(m_now, &package));
}

TEST_F(BankScriptTest, TheRoomHintPicksAmongWhatIsLeftAndAnswersNoughtWhenAllIsDone) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    SeedRandom(3);
    const int pick = PickCandidate(RandomInt(), 3);
    SeedRandom(3);
    EXPECT_EQ(Level().ShowLevelHint(nullptr), 2);
    const PointF points[3] = {{137.0f, 357.0f}, {901.0f, 362.0f}, {368.0f, 201.0f}};
    ASSERT_EQ(Services().LastHintPoints().size(), 1u);
    EXPECT_EQ(Services().LastHintPoints()[0].x, points[pick].x);
    EXPECT_EQ(Services().LastHintMode(), 0);

    SetEvent(u"vaza_break", 1);
    SetEvent(u"open_tumba_down", 1);
    EXPECT_EQ(Level().ShowLevelHint(nullptr), 2);
    EXPECT_EQ(Services().LastHintPoints()[0].x, 368.0f) << "only the hat is left";
    SetEvent(u"hat_move", 1);
    EXPECT_EQ(Level().ShowLevelHint(nullptr), 0);

    CScreenItem* knife = Level().FindItem(kItemKnife, -1, false);
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(Level().ShowLevelHint(knife), 1);
    EXPECT_TRUE(Said(u"id_dlg_cannot_use_now"));
}

// The shared accessors the bank calls.
TEST_F(BankScriptTest, LetterSpacingWidensEveryGlyphAndTheItemEmitterIsTheScenes) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    EFont plain;
    ASSERT_TRUE(plain.Load(u"myriadpro_cond_italyc_19_dnevnik.xml"));
    EXPECT_EQ(plain.GetLetterSpacing(), 0);
    const float width = plain.MeasureText(u"banker");
    EXPECT_FLOAT_EQ(Level().GetNoteFont().MeasureText(u"banker"), width + 6.0f);
    EXPECT_EQ(Level().GetNoteFont().GetLetterSpacing(), 1);
    EXPECT_NE(Level().GetParticleSystem(Level().GetItemParticlesId()), nullptr);
}

TEST_F(BankScriptTest, TheDemoNotePagesAreLaidOutFromTheirFirstPoint) {
    ASSERT_TRUE(Build(false, Level003Scene::kModeRoom));
    const auto& pages = Level().GetNotePages();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_FALSE(pages[0].points.empty());
    EXPECT_EQ(pages[0].points[0].x, 380.0f);
    EXPECT_EQ(pages[0].points[0].y, 170.0f);
    EXPECT_EQ(pages[0].points.back().x, 490.0f) << "the signature";
    EXPECT_EQ(pages[0].points.back().y, 170.0f + 25.0f * static_cast<float>(pages[0].points.size() - 1));
}

} // namespace
} // namespace level03test
