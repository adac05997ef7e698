// The office's flow hooks: the steps between the two rooms, the cage's actions, and the waits
// of the remarks and screen changes that follow an action.
#include "engine/data/Strings.h"
#include "game/levels/level05/Level05Names.h"
#include "tests/game/levels/level05/SheriffTestEnv.h"

namespace level05test {
namespace {

using namespace level05;

class SheriffFlowTest : public SheriffTest {
protected:
    void SetUp() override {
        SheriffTest::SetUp();
        ASSERT_TRUE(Build(false, Level005Scene_Sherif::kModeRoom));
        Pass();
        SkipDialog();
    }
    std::u16string Screen() { return *Level().GetCurrentScreenId(); }
};

// Steps are heard only for the 500 ms change between the room and the back room.
TEST_F(SheriffFlowTest, StepsBetweenTheTwoRoomsOnly) {
    const struct {
        const char16_t* from;
        const char16_t* to;
        int fade;
        bool steps;
    } changes[] = {
        {kScrRoom, kScrRoom2, 500, true}, {kScrRoom2, kScrRoom, 500, true}, {kScrRoom, kScrRoom2, 400, false},
        {kScrRoom2, kScrRoom, -1, false}, {kScrRoom, kScrSafe, 500, false}, {kScrSafe, kScrRoom2, 500, false},
    };
    for (const auto& change : changes) {
        const std::u16string from(change.from);
        const std::u16string to(change.to);
        Services().Clear();
        Level().OnScreenChange(&from, &to, change.fade);
        EXPECT_EQ(Played(kCueSteps), change.steps)
            << Utf8FromWide(from) << " -> " << Utf8FromWide(to) << " " << change.fade;
    }
}

// While the cage's state is 1 to 5 every action's end keeps the hand away; at 4 the grille's
// sound gives way to the glass's.
TEST_F(SheriffFlowTest, TheCagesActionsKeepTheHandAway) {
    const std::u16string other(u"id_co_other");
    for (const int grille : {0, 1, 4, 5, 6}) {
        Level().SetInteractive(true);
        Level().SetCursorVisible(true, true);
        Services().Clear();
        SetEvent(u"reshetka_open", grille);
        SetEvent(u"auto_move_to_screen1", 5);
        Level().OnContactObjectActionDone(&other);
        const bool held = grille >= 1 && grille <= 5;
        EXPECT_EQ(Level().IsInteractive(), !held) << grille;
        EXPECT_EQ(Played(kCueGlassOff), grille == 4) << grille;
    }
}

// The open safe's door: its remark waits 500 ms. The wall lever's end goes from the room to the
// back room through a change of 300 ms, which is not the walk with steps.
TEST_F(SheriffFlowTest, RemarksAndChangesAfterActionsWaitTheirTimes) {
    SetEvent(u"door_open", 2);
    const std::u16string door(kCoDoor);
    Level().OnContactObjectActionDone(&door);
    EXPECT_EQ(Dialog(), kDlgSafeIsOpen);
    EXPECT_FALSE(Level().IsDialogRunning());
    EXPECT_EQ(MsUntil([&] { return Level().IsDialogRunning(); }, 2000), 520u);
    SkipDialog();

    ASSERT_EQ(Screen(), kScrRoom);
    SetEvent(u"door_open", 0);
    SetEvent(u"auto_move_to_screen1", 1);
    Services().Clear();
    const std::u16string wallLever(u"id_co_rychag");
    Level().OnContactObjectActionDone(&wallLever);
    EXPECT_EQ(Event(u"auto_move_to_screen1"), 2);
    EXPECT_FALSE(Played(kCueSteps));
    EXPECT_TRUE(PassUntil([&] { return Screen() == kScrRoom2; }, 2000));
}

// With every item collected, the collecting hook ends the level only with the cage fully open
// (state 5) and the story at 1 or 2; otherwise it remarks once that something is left to do.
TEST_F(SheriffFlowTest, TheLastItemEndsTheLevelOnlyWithTheCageOpen) {
    std::vector<std::u16string> ids;
    Level().GetRootScreen()->CollectItemIds(ids, -1);
    for (const std::u16string& id : ids)
        Level().TakeItemInstantly(id);
    ASSERT_TRUE(PassUntil([&] { return Level().IsAllItemsCollected(); }, 5000));
    PassFor(1000);
    SkipDialog();
    CScreenItem* last = Level().FindItem(ids.front(), -1, false);
    ASSERT_NE(last, nullptr);
    const struct {
        int finalState;
        int grille;
        int remarkedBefore;
        int finalAfter;
        const char16_t* remark;
    } rows[] = {
        {2, 5, 0, 666, u"id_dlg_doall_takeall"},
        {1, 5, 1, 666, u"id_dlg_doall_takeall"},
        {2, 4, 0, 2, u"id_dlg_not_doall_takeall"},
        {1, 6, 0, 1, u"id_dlg_not_doall_takeall"},
        {0, 5, 0, 0, u"id_dlg_not_doall_takeall"},
        {3, 5, 0, 3, u""},
        {2, 4, 1, 2, u""},
    };
    for (const auto& row : rows) {
        SetEvent(kEvFinalState, row.finalState);
        SetEvent(u"reshetka_open", row.grille);
        SetEvent(u"do_not_all_collect", row.remarkedBefore);
        Services().Clear();
        Level().OnItemCollected(last, false);
        const auto& said = Services().Remarks();
        const std::u16string remark = said.empty() ? u"" : said.back();
        EXPECT_EQ(Event(kEvFinalState), row.finalAfter) << row.finalState << " " << row.grille;
        EXPECT_EQ(remark, row.remark) << row.finalState << " " << row.grille;
        EXPECT_EQ(Event(u"do_not_all_collect"), row.remarkedBefore || remark == u"id_dlg_not_doall_takeall")
            << row.finalState << " " << row.grille;
        if (!remark.empty()) {
            EXPECT_FALSE(Level().IsDialogRunning());
            EXPECT_EQ(MsUntil([&] { return Level().IsDialogRunning(); }, 2000), 520u)
                << row.finalState << " " << row.grille;
            SkipDialog();
        }
    }
}

// The paper on the lit glass opens the pieces through black; the box's rules wait 500 ms.
TEST_F(SheriffTest, TheBoxsRulesComeHalfASecondAfterThePieces) {
    ASSERT_TRUE(Build(false, Level005Scene_Sherif::kStartInBox));
    m_level->OnLButtonDown(550, 500, 1);
    PassFor(400);
    SkipDialog();
    for (int candle = 0; candle < 3; ++candle) {
        Hold(kItemMatches);
        m_level->OnLButtonDown(kCandleRects[static_cast<std::size_t>(candle)].left + 5,
                               kCandleRects[static_cast<std::size_t>(candle)].top + 5, 1);
    }
    ASSERT_TRUE(PassUntil([&] { return m_level->GetBoxState() == Level005Scene_Sherif::kBoxGlassLit; }, 3000));
    SkipDialog();
    Hold(kItemPapers);
    m_level->OnLButtonDown(550, 500, 1);
    ASSERT_TRUE(PassUntil([&] { return m_level->GetBoxState() == Level005Scene_Sherif::kBoxPieces; }, 3000));
    EXPECT_EQ(Dialog(), kDlgBoxHelp);
    EXPECT_FALSE(m_level->IsDialogRunning());
    EXPECT_EQ(MsUntil([&] { return m_level->IsDialogRunning(); }, 2000), 500u);
}

} // namespace
} // namespace level05test
