// The bar's second visit built on the real game: its start in either stage, the bar's motions at
// their numbers, the timed save, the two ways out to the mine and the saved state.
#include "game/interface/HintParticles.h"
#include "game/scene/ScreenItem.h"
#include "tests/game/levels/level12/BarReturnTestEnv.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace level12test {
namespace {

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

TEST_F(BarReturnTest, TheStartValueChoosesTheStartDialogueOrTheFinishComics) {
    const struct {
        int value;
        bool applySave;
        bool comics, dialog;
        int firstDialog, saves, diaryEvent;
    } cases[] = {
        {0, false, false, true, 1, 1, 1},
        {1, false, true, false, 0, 1, 1},
        // A saved game follows: no opening, no pages, no save.
        {0, true, false, false, 0, 0, 0},
        {1, true, false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.applySave);
        m_host.Game().GetDialogSystem().SetEventValue(u"dnevnik_medalion1", 0);
        ASSERT_TRUE(Build(c.value, c.applySave));
        EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
        EXPECT_EQ(Bar().GetStage(), c.value);
        EXPECT_EQ(Bar().IsComicsPlaying(), c.comics);
        EXPECT_EQ(Bar().GetRunState().pendingId == u"id_dlg_start" || Bar().IsDialogRunning(), c.dialog);
        EXPECT_EQ(Event(u"first_dialog"), c.firstDialog);
        EXPECT_EQ(Event(u"find_medalion_part2"), c.firstDialog);
        EXPECT_EQ(Bar().saves, c.saves);
        EXPECT_EQ(m_host.Game().GetDialogSystem().GetEventValue(u"dnevnik_medalion1"), c.diaryEvent);
        EXPECT_EQ(Bar().GetExitState(), -1);
    }
}

TEST_F(BarReturnTest, InitMakesTheSparklesTheBarsObjectsAndTheCues) {
    ASSERT_TRUE(Build(0, false));
    // Fifteen recorded objects: the sparkles, then the fourteen of the bar in their order.
    const std::vector<int>& recorded = Bar().GetRecordedObjects();
    ASSERT_EQ(recorded.size(), 15u);
    for (int own = 0; own < CLevel12_BarReturn::kOwnCount; ++own)
        EXPECT_EQ(recorded[static_cast<std::size_t>(own)], Bar().GetOwn(static_cast<CLevel12_BarReturn::Own>(own)))
            << own;
    auto* sparkles = dynamic_cast<EHintParticles*>(Bar().GetAniObject(Bar().GetOwn(CLevel12_BarReturn::kSparkles)));
    ASSERT_NE(sparkles, nullptr);
    ASSERT_EQ(sparkles->GetCommands().size(), 2u);
    EXPECT_EQ(sparkles->GetCommands()[0].kind, EHintParticles::kRectPath);
    // Building: chandelier 1 on the first pivot, chandelier 2 on the second.
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kChandelier1)->GetPivotOffset().x, 66.0f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kChandelier2)->GetPivotOffset().x, 85.0f);
    EXPECT_TRUE(Own(CLevel12_BarReturn::kBarman)->IsPlaying());
    const int bar = Bar().GetLevelCues().FindCue(u"работа бара");
    ASSERT_NE(bar, -1);
    EXPECT_EQ(Bar().GetLevelCues().FindCue(u"звук шагов"), bar + 1);
}

// The lamps flicker with 1200 ms per radian in both groups, the chandeliers swing 2 degrees over
// 3000 ms per radian on the pivots reversed from Init's, and the fans turn 2 radians in 3000 ms.
TEST_F(BarReturnTest, TheBarMovesAtItsNumbers) {
    ASSERT_TRUE(Build(0, true));
    const CLevel12_BarReturn::Own lamps[] = {CLevel12_BarReturn::kLamp1, CLevel12_BarReturn::kLamp2,
                                             CLevel12_BarReturn::kLamp3, CLevel12_BarReturn::kLamp4,
                                             CLevel12_BarReturn::kLamp5};
    const struct {
        std::uint32_t elapsed;
        int alphas[5];
    } cases[] = {
        {0, {127, 255, 98, 136, 177}},
        {600, {188, 220, 42, 63, 227}},
        {1500, {248, 89, 0, 1, 254}},
    };
    const std::uint32_t start = m_now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        m_now = start + c.elapsed;
        Pass();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Own(lamps[i])->GetAlpha(), c.alphas[i]) << i;
    }
    // At 1500 ms: the swing's phase 0.5, the fans at 1 radian.
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kChandelier2)->GetPivotOffset().x, 66.0f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kChandelier1)->GetPivotOffset().x, 85.0f);
    EXPECT_NEAR(Own(CLevel12_BarReturn::kChandelier2)->GetRotation(), 0.0167351f, 1e-6f);
    EXPECT_NEAR(Own(CLevel12_BarReturn::kChandelier1)->GetRotation(), 0.0348969f, 1e-6f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kFanLeft)->GetRotation(), 1.0f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kFanRight1)->GetRotation(), 1.0f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kFanRight2)->GetRotation(), -1.0f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kFanLeftCover)->GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kRoomPicture)->GetRotation(), 0.0f);
    // The fans go on without wrapping.
    m_now = start + 30000;
    Pass();
    EXPECT_FLOAT_EQ(Bar().GetFanAngle(), 20.0f);
}

TEST_F(BarReturnTest, InTheComicsStageTheBarStandsStillAndClicksGoToTheComics) {
    ASSERT_TRUE(Build(1, false));
    for (int i = 0; i < 30; ++i)
        Pass(50);
    EXPECT_EQ(Own(CLevel12_BarReturn::kLamp2)->GetAlpha(), 255);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kFanLeft)->GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(Own(CLevel12_BarReturn::kChandelier1)->GetPivotOffset().x, 66.0f);
    EXPECT_TRUE(Bar().IsComicsPlaying());
    // Clicks run the comics to its end; the level then enters its screen again and asks for the
    // mine in stage 1.
    for (int i = 0; i < 40 && Bar().IsComicsPlaying(); ++i) {
        Bar().OnLButtonDown(512, 384, 1);
        Pass(100);
    }
    EXPECT_FALSE(Bar().IsComicsPlaying());
    EXPECT_EQ(Bar().GetExitState(), 0);
    for (int i = 0; i < 100 && TargetScene() != kSceneLevel09Mine; ++i)
        Pass();
    EXPECT_EQ(TargetScene(), kSceneLevel09Mine);
    EXPECT_EQ(StoredStartValue(), 1);
    EXPECT_EQ(Bar().GetExitState(), -1);
}

TEST_F(BarReturnTest, TheTimedSaveRunsOnlyInALevelEnteredFromThePlay) {
    const struct {
        bool applySave;
        int atInit, after299999, after300001;
    } cases[] = {{false, 1, 1, 2}, {true, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applySave);
        ASSERT_TRUE(Build(0, c.applySave));
        EXPECT_EQ(Bar().saves, c.atInit);
        const std::uint32_t start = m_now;
        Pass();
        m_now = start + 299999;
        Pass();
        EXPECT_EQ(Bar().saves, c.after299999);
        m_now = start + 300001;
        Pass();
        EXPECT_EQ(Bar().saves, c.after300001);
    }
}

TEST_F(BarReturnTest, TheKeyArrivingEndsTheVisitOnceOnTheNextScreenEntry) {
    ASSERT_TRUE(Build(0, true));
    Bar().Enter(u"id_room2");
    CScreenItem* key = Bar().FindItemById(u"kit_00__1", -1, false);
    CScreenItem* shelf = Bar().FindItemById(u"it_04__1", -1, false);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(shelf, nullptr);
    // Any other item takes the default path.
    EXPECT_EQ(Bar().OnTakenItemArrived(shelf), -1);
    EXPECT_EQ(Bar().GetExitState(), -1);
    Bar().Enter(u"id_room");
    EXPECT_EQ(TargetScene(), kSceneNone);

    // The key taken flies to the panel; its arrival parks it and enters the screen again, which
    // comes after the 500 ms fade.
    Bar().Enter(u"id_room2");
    Pass();
    ASSERT_TRUE(Bar().TakeItemById(u"kit_00__1", false));
    for (int i = 0; i < 200 && Bar().GetExitState() != 1; ++i)
        Pass();
    EXPECT_EQ(Bar().GetExitState(), 1);
    EXPECT_EQ(TargetScene(), kSceneNone);
    EXPECT_FALSE(Bar().GetTakenItems().empty());
    for (int i = 0; i < 100 && TargetScene() == kSceneNone; ++i)
        Pass();
    EXPECT_EQ(TargetScene(), kSceneLevel09Mine);
    EXPECT_EQ(StoredStartValue(), 1);
    EXPECT_EQ(Bar().GetExitState(), -1);
    EXPECT_TRUE(Bar().GetTakenItems().empty());
    // The next entry asks for nothing more.
    m_host.Game().Command(kCmdSetSceneParameter, 7);
    Bar().Enter(u"id_room2");
    EXPECT_EQ(StoredStartValue(), 7);
}

TEST_F(BarReturnTest, EveryCollectedItemIsCounted) {
    ASSERT_TRUE(Build(0, true));
    for (const char16_t* id : {u"obj_mug", u"obj_bottle"})
        Bar().OnItemCollected(Bar().FindItemById(id, -1, false), false);
    EXPECT_EQ(Event(u"count_taked_items"), 2);
}

TEST_F(BarReturnTest, SaveRoundTripAndAStageOutOfRangeIsReadAsPlay) {
    ASSERT_TRUE(Build(0, true));
    EXPECT_FALSE(Bar().SaveLevelState(nullptr));
    EXPECT_FALSE(Bar().LoadLevelState(nullptr));
    // A save in the finish comics with the key in: the comics came back with it.
    Bar().PlayComicsByValue(u"id_comics_finish", false);
    Bar().FindItemById(u"kit_00__1", -1, false)->state = CScreenItem::kStateTaken;
    ASSERT_TRUE(LoadFields("1", {5, 1}));
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_EQ(Bar().GetStage(), 1);
    EXPECT_EQ(Bar().GetReserved(), 5);
    EXPECT_EQ(Bar().GetExitState(), 1);
    TiXmlElement element("user_data");
    Bar().ClearSaveQueues();
    ASSERT_TRUE(Bar().SaveLevelState(&element));
    EXPECT_STREQ(element.Attribute("state"), "1");
    EXPECT_EQ(Bar().GetSaveInts(), (std::vector<int>{5, 1}));
}

// The stage and the exit state must lead somewhere: the comics stage only with its comics back
// or just ended, the way to the mine only after the finish comics or with the key in; else the
// bar is played on, with one warning each.
TEST_F(BarReturnTest, ARestoredStageOrExitNothingLeadsToIsPlay) {
    const struct {
        const char* state;
        int exit;
        bool comicsPlaying, keyTaken;
        int stage, exitAfter;
        std::size_t warnings;
    } cases[] = {
        {"0", -1, false, false, 0, -1, 0}, {"1", -1, true, false, 1, -1, 0},       {"1", -1, false, false, 0, -1, 1},
        {"2", -1, false, false, 0, -1, 1}, {"-1", -1, false, false, 0, -1, 1},     {"x", -1, false, false, 0, -1, 1},
        {"9", -1, false, false, 0, -1, 1}, {"1", 0, false, false, 1, 0, 0},        {"0", 0, false, false, 0, -1, 1},
        {"0", 1, false, true, 0, 1, 0},    {"0", 1, false, false, 0, -1, 1},       {"0", 2, false, true, 0, -1, 1},
        {"0", -2, false, false, 0, -1, 1}, {"0", INT_MIN, false, false, 0, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.exit));
        ASSERT_TRUE(Build(0, true));
        if (c.comicsPlaying)
            Bar().PlayComicsByValue(u"id_comics_finish", false);
        if (c.keyTaken)
            Bar().FindItemById(u"kit_00__1", -1, false)->state = CScreenItem::kStateTaken;
        ASSERT_TRUE(LoadFields(c.state, {0, c.exit}));
        EXPECT_EQ(Bar().GetStage(), c.stage);
        EXPECT_EQ(Bar().GetExitState(), c.exitAfter);
        EXPECT_EQ(m_warnings.size(), c.warnings);
        EXPECT_EQ(AnyLineHas(m_warnings, "bar again save: "), c.warnings > 0);
    }
}

} // namespace
} // namespace level12test
