// The hint tables (first match; a screen that does not match falls through), the held
// statuettes' offsets, and the saved fields with the three restore mends.
#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include <tinyxml.h>

#include <climits>
#include <string>

namespace level13test {
namespace {

using namespace level13;

// The hint tables answer with kBackPoint and no coordinates; this is the point the scene is
// expected to put in its place.
constexpr PointF kBack{504.0f, 26.0f};

// The table is a plain function of the item, the screen and two event values, so it is tested
// without building a level. An answer with result 2 carries a mode and a target; results 0 and 1
// carry neither.
TEST(HutReturnHints, LevelHintTable) {
    struct Case {
        const char16_t* item;
        std::u16string_view screen;
        int badFlashlight;
        int podval;
        int result;
        int mode;
        HintTarget target;
        PointF point;
    };
    // The same item can have several rows, and the screen picks between them: kit_00__1 points at
    // (637, 272) from the room but goes from the inventory to (417, 411) at the cupboard. Event
    // values can come before the screen: kit_02 in the room gives result 1 while podval is 1 and
    // the point (79, 356) once it is 2.
    const Case cases[] = {
        {u"kit_00", kScrRoom, 0, 0, 1, 0, HintTarget::kNone, {}},
        {u"kit_00", kScrRoom, 1, 0, 0, 0, HintTarget::kNone, {}},
        {u"kit_01", kScrPodval2, 0, 0, 2, 6, HintTarget::kPoint, {198, 104}},
        {u"kit_04__1", kScrRoom, 0, 0, 2, 6, HintTarget::kPoint, {637, 272}},
        {u"kit_00__1", kScrRoom, 0, 0, 2, 6, HintTarget::kPoint, {637, 272}},
        {u"kit_04__1", kScrShkaf, 0, 0, 0, 0, HintTarget::kNone, {}},
        {u"kit_01", kScrShkaf, 0, 0, 2, 2, HintTarget::kInventoryToPoint, {671, 413}},
        {u"kit_01__3", kScrShkaf, 0, 0, 2, 2, HintTarget::kInventoryToPoint, {584, 411}},
        {u"kit_02__3", kScrShkaf, 0, 0, 2, 2, HintTarget::kInventoryToPoint, {499, 412}},
        {u"kit_00__1", kScrShkaf, 0, 0, 2, 2, HintTarget::kInventoryToPoint, {417, 411}},
        {u"kit_03__3", kScrShkaf, 0, 0, 2, 2, HintTarget::kInventoryToPoint, {332, 410}},
        {u"kit_03__3", kScrPodval1, 0, 0, 0, 0, HintTarget::kNone, {}},
        {u"kit_00__3", kScrPodval2, 0, 0, 2, 6, HintTarget::kPoint, {198, 104}},
        {u"kit_00__3", kScrShkaf, 0, 0, 2, 6, HintTarget::kBackPoint, {}},
        {u"kit_02", kScrRoom, 0, 1, 1, 0, HintTarget::kNone, {}},
        {u"kit_02", kScrRoom, 0, 2, 2, 6, HintTarget::kPoint, {79, 356}},
        {u"kit_02", kScrShkaf, 0, 2, 2, 6, HintTarget::kBackPoint, {}},
        {u"kit_02", kScrPodval2, 0, 2, 0, 0, HintTarget::kNone, {}},
        {u"", kScrRoom, 0, 0, 0, 0, HintTarget::kNone, {}},
    };
    for (const Case& c : cases) {
        const HintAnswer answer = LevelHintFor(c.item, c.screen, c.badFlashlight, c.podval);
        // The ids are plain ASCII, so narrowing them character by character is enough for the
        // failure message.
        const std::u16string id(c.item);
        const std::string name(id.begin(), id.end());
        EXPECT_EQ(answer.result, c.result) << name;
        EXPECT_EQ(answer.mode, c.mode) << name;
        EXPECT_EQ(answer.target, c.target) << name;
        EXPECT_FLOAT_EQ(answer.point.x, c.point.x) << name;
        EXPECT_FLOAT_EQ(answer.point.y, c.point.y) << name;
    }
}

TEST(HutReturnHints, ItemHintTable) {
    struct Case {
        const char16_t* item;
        std::u16string_view screen;
        int cupboard;
        // In this table -1 stands for no hint at all: the expected result is then 0 and the rest
        // of the answer is not looked at.
        int mode;
        HintTarget target;
        PointF point;
    };
    // The cupboard's value comes before the screen for the items that need it. At 5, kit_00__1 in
    // the room points at (250, 377); at 6 the same item at the cupboard points at its own place
    // (639, 572). From the room kit_01__1 is led to (637, 272), the point the level's table uses
    // there too.
    const Case cases[] = {
        {u"kit_03__1", kScrShkaf, 5, 0, HintTarget::kPoint, {250, 377}},
        {u"kit_00__1", kScrRoom, 5, 0, HintTarget::kPoint, {250, 377}},
        {u"kit_03__1", kScrShkaf, 6, -1, HintTarget::kNone, {}},
        {u"kit_01__1", kScrRoom, 6, 6, HintTarget::kPoint, {637, 272}},
        {u"kit_01__1", kScrShkaf, 6, 0, HintTarget::kPoint, {404, 577}},
        {u"kit_00__1", kScrShkaf, 6, 0, HintTarget::kPoint, {639, 572}},
        {u"kit_01__3", kScrPodval2, 0, 0, HintTarget::kPoint, {667, 392}},
        {u"kit_02__3", kScrPodval2, 0, 0, HintTarget::kPoint, {468, 605}},
        {u"kit_03__3", kScrPodval2, 0, 0, HintTarget::kPoint, {295, 228}},
        {u"kit_03__3", kScrRoom, 0, -1, HintTarget::kNone, {}},
        {u"kit_01", kScrRoom, 0, 0, HintTarget::kPoint, {451, 467}},
        {u"kit_01", kScrShkaf, 0, 6, HintTarget::kBackPoint, {}},
        {u"kit_02", kScrRoom, 0, 0, HintTarget::kPoint, {810, 415}},
        {u"kit_02", kScrShkaf, 0, 6, HintTarget::kBackPoint, {}},
        {u"kit_02", kScrPodval1, 0, -1, HintTarget::kNone, {}},
    };
    for (const Case& c : cases) {
        const HintAnswer answer = ItemHintFor(c.item, c.screen, c.cupboard);
        const std::u16string id(c.item);
        const std::string name(id.begin(), id.end());
        EXPECT_EQ(answer.result, c.mode == -1 ? 0 : 2) << name;
        if (c.mode == -1)
            continue;
        EXPECT_EQ(answer.mode, c.mode) << name;
        EXPECT_EQ(answer.target, c.target) << name;
        EXPECT_FLOAT_EQ(answer.point.x, c.point.x) << name;
        EXPECT_FLOAT_EQ(answer.point.y, c.point.y) << name;
    }
}

// The scene turns the answers into hints: the cupboard while it is not fully open, whatever the
// screen; the statuette's inventory place first; the back point.
TEST_F(HutReturnTest, HintsShownByTheScene) {
    BuildInRoom();
    SetEvent(u"shkaf_open_state", 5);
    EXPECT_EQ(Hut().ShowLevelItemHint(Item(u"kit_00__1")), 2);
    ASSERT_EQ(Hut().hints.size(), 1u);
    EXPECT_EQ(Hut().hints[0].mode, 0);
    ASSERT_EQ(Hut().hints[0].points.size(), 1u);
    EXPECT_FLOAT_EQ(Hut().hints[0].points[0].x, 250.0f);
    EXPECT_FLOAT_EQ(Hut().hints[0].points[0].y, 377.0f);
    // The recorded hints are emptied so that the counts and indexes below start again from the
    // first hint shown at the open cupboard.
    Hut().hints.clear();
    SetEvent(u"shkaf_open_state", 6);
    SetEvent(u"first_zoom_to_shkaf", 1);
    Hut().Enter(kScrShkaf);
    CScreenItem* statuette = Item(u"kit_00__1");
    ASSERT_NE(statuette, nullptr);
    EXPECT_EQ(Hut().ShowLevelHint(statuette), 2);
    ASSERT_EQ(Hut().hints.size(), 1u);
    EXPECT_EQ(Hut().hints[0].mode, 2);
    ASSERT_EQ(Hut().hints[0].points.size(), 2u);
    // The expected place is asked from the level itself, so the test follows the inventory's
    // layout instead of fixing its numbers. Point 0 is where the statuette lies in the inventory,
    // point 1 where it goes in the cupboard.
    const PointF place = Hut().GetSlotPosition(0, true, Hut().FindItemSlot(statuette, 0, false));
    EXPECT_FLOAT_EQ(Hut().hints[0].points[0].x, place.x);
    EXPECT_FLOAT_EQ(Hut().hints[0].points[1].x, 417.0f);
    // The list is not emptied before this call, so the new hint is the second. kit_01 is looked
    // for in the room, hence the way back from the cupboard's screen.
    EXPECT_EQ(Hut().ShowLevelItemHint(Item(u"kit_01")), 2);
    ASSERT_EQ(Hut().hints.size(), 2u);
    EXPECT_FLOAT_EQ(Hut().hints[1].points[0].x, kBack.x);
    EXPECT_FLOAT_EQ(Hut().hints[1].points[0].y, kBack.y);
    // A null item and an item without a row both give 0 and must add nothing, so the list stays at
    // two hints.
    EXPECT_EQ(Hut().ShowLevelHint(nullptr), 0);
    EXPECT_EQ(Hut().ShowLevelItemHint(Item(kItemGlue)), 0);
    EXPECT_EQ(Hut().hints.size(), 2u);
}

TEST_F(HutReturnTest, HeldStatuettesHangTwentyPixelsRight) {
    BuildInRoom();
    for (const char16_t* id :
         {u"kit_01", u"kit_00__1", u"kit_01__3", u"kit_02__3", u"kit_03__3", u"kit_01__1", u"kit_04__1"}) {
        CScreenItem* item = Item(id);
        ASSERT_NE(item, nullptr);
        // The expectation comes from the level's own IsStatuette, so statuettes and other items
        // can share one loop.
        const bool statuette = IsStatuette(item->id);
        // The start value is deliberately not zero: a statuette's offset is overwritten to (20,
        // 0), not added to, while another item's (3, 4) must come through unchanged.
        PointF offset{3.0f, 4.0f};
        Hut().GetHeldItemOffset(item, offset);
        EXPECT_FLOAT_EQ(offset.x, statuette ? 20.0f : 3.0f);
        EXPECT_FLOAT_EQ(offset.y, statuette ? 0.0f : 4.0f);
        // Drawing works the other way from the offset: 20 is added to the point it is given, so x
        // goes from 100 to 120 and y stays at 50.
        PointF point{100.0f, 50.0f};
        Hut().OnDrawHeldItem(item, point);
        EXPECT_FLOAT_EQ(point.x, statuette ? 120.0f : 100.0f);
        EXPECT_FLOAT_EQ(point.y, 50.0f);
    }
    // Without a held item the offset must be left as the caller set it.
    PointF offset{3.0f, 4.0f};
    Hut().GetHeldItemOffset(nullptr, offset);
    EXPECT_FLOAT_EQ(offset.x, 3.0f);
}

TEST_F(HutReturnTest, SaveRoundTripAndAHandWrittenSave) {
    ASSERT_TRUE(Build(0, true));
    EXPECT_FALSE(Hut().SaveLevelState(nullptr));
    EXPECT_FALSE(Hut().LoadLevelState(nullptr));
    // Saved while the glue waited for the inventory strip to close.
    SetEvents({{u"start_collect_glue", 2}, {u"level_state", 0}});
    // The numbers are in the order of the save: the glue's wait, the tool step, the index of the
    // reply to a wrong statuette. A glue value of 0 means it is waiting and -1 that it is not.
    ASSERT_TRUE(LoadFields("0", {0, -1, 2}));
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_EQ(Hut().GetStage(), 0);
    EXPECT_EQ(Hut().GetPendingGlueStart(), 0);
    EXPECT_EQ(Hut().GetToolStep(), -1);
    EXPECT_EQ(Hut().GetWrongStatuetteCount(), 2);
    TiXmlElement element("user_data");
    // The queues still hold the numbers of the load, so they are emptied first; the check below
    // then sees just what this save wrote.
    Hut().ClearSaveQueues();
    ASSERT_TRUE(Hut().SaveLevelState(&element));
    EXPECT_STREQ(element.Attribute("state"), "0");
    EXPECT_EQ(Hut().GetSaveInts(), (std::vector<int>{0, -1, 2}));
    // No "state" keeps the stage.
    ASSERT_TRUE(Build(0, true));
    // A null state leaves the attribute out altogether, which is no error: the stage stays the one
    // the level was built with.
    ASSERT_TRUE(LoadFields(nullptr, {-1, -1, 1}));
    EXPECT_EQ(Hut().GetStage(), 0);
    EXPECT_EQ(Hut().GetWrongStatuetteCount(), 1);
}

// Only stage 0 draws the hut, and the glue waits for the inventory strip only between its
// dialogue's end and its start: anything else is the hut played on, with one warning.
TEST_F(HutReturnTest, ARestoredStageOrGlueWaitNothingEndsStartsAgain) {
    // A glue wait of 0 is kept with start_collect_glue at 2 and level_state at 0. With 1 and 0, or
    // with 2 and 1, it falls back to -1, as do values other than 0 and -1. A stage that is not 0,
    // or not a number, falls back to 0.
    const struct {
        const char* state;
        int glue;
        int startCollectGlue, levelState;
        int stageAfter, glueAfter;
        std::size_t warnings;
    } cases[] = {
        {"0", -1, 0, 0, 0, -1, 0}, {"1", -1, 0, 0, 0, -1, 1},          {"-1", -1, 0, 0, 0, -1, 1},
        {"x", -1, 0, 0, 0, -1, 1}, {"2147483647", -1, 0, 0, 0, -1, 1}, {"0", 0, 2, 0, 0, 0, 0},
        {"0", 0, 1, 0, 0, -1, 1},  {"0", 0, 2, 1, 0, -1, 1},           {"0", 1, 2, 0, 0, -1, 1},
        {"0", -2, 0, 0, 0, -1, 1}, {"0", INT_MAX, 2, 0, 0, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.glue));
        ASSERT_TRUE(Build(0, true));
        // The events must be in place before the fields are loaded, since the load weighs the
        // glue's wait against them.
        SetEvents({{u"start_collect_glue", c.startCollectGlue}, {u"level_state", c.levelState}});
        ASSERT_TRUE(LoadFields(c.state, {c.glue, -1, 0}));
        EXPECT_EQ(Hut().GetStage(), c.stageAfter);
        EXPECT_EQ(Hut().GetPendingGlueStart(), c.glueAfter);
        EXPECT_EQ(m_warnings.size(), c.warnings);
    }
}

// The light's visibility is not among the saved fields; after a load it has to follow from
// podval_enter_state, and of the three values tried it shows at 1 alone.
TEST_F(HutReturnTest, FlashlightLightAfterALoad) {
    for (const int podval : {0, 1, 2}) {
        ASSERT_TRUE(Build(0, true));
        SetEvent(u"podval_enter_state", podval);
        ASSERT_TRUE(LoadFields("0", {-1, -1, 0}));
        EXPECT_EQ(Hut().GetAniObject(Hut().GetFlashlightLight())->IsVisible(), podval == 1) << podval;
    }
}

// Saved values the level cannot go on from: the reply index out of its table, a tool step out of
// its script, and a tool step of a running action (the action itself is not saved).
TEST_F(HutReturnTest, RestoreMendsWithControlGivenBack) {
    struct Case {
        const char* name;
        std::vector<int> ints;
        int replyAfter;
        bool warns;
    };
    // The reply index may be 0 to 2 and the tool step -1 to 5. A value outside is reset with a
    // warning and leaves the other field alone: {-1, 6, 1} loses its step but keeps reply 1. Steps
    // 3 and 5 are valid and so reset without a warning, because there is no action to carry them
    // on.
    const Case cases[] = {
        {"reply index too high", {-1, -1, 3}, 0, true},
        {"reply index negative", {-1, -1, -1}, 0, true},
        {"tool step too high", {-1, 6, 1}, 1, true},
        {"tool step too low", {-1, -2, 1}, 1, true},
        {"tool step of a running action", {-1, 3, 2}, 2, false},
        {"tool step at its last", {-1, 5, 2}, 2, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build(0, true));
        // Control is taken away first, as it would be in the middle of a tool's action. If the
        // load dropped the step but did not give control back, the player would be stuck, for no
        // action is left to end and unlock it.
        Hut().SetInteractive(false);
        Hut().SetCursorVisible(false, true);
        ASSERT_TRUE(LoadFields("0", c.ints)) << c.name;
        EXPECT_EQ(Hut().GetWrongStatuetteCount(), c.replyAfter) << c.name;
        EXPECT_EQ(Hut().GetToolStep(), -1) << c.name;
        EXPECT_EQ(m_warnings.size(), c.warns ? 1u : 0u) << c.name;
        // Giving control back is checked just where a tool step was saved; the rows with -1 mend
        // the reply index and make no claim about the lock.
        if (c.ints[1] != -1) {
            EXPECT_TRUE(Hut().IsInteractive()) << c.name;
            EXPECT_TRUE(Hut().IsCursorVisible()) << c.name;
        }
    }
}

} // namespace
} // namespace level13test
