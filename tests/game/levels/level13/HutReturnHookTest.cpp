// The hut's return as the game scene asks it: the use hint's refusals, the glue's collection in
// the cellars, the flashlight's task and the room's arrow.
#include "tests/game/levels/level13/HutReturnTestEnv.h"

#include "game/scene/ScreenItem.h"

#include <memory>
#include <string>
#include <utility>

namespace level13test {
namespace {

using namespace level13;

// An item chosen for the use hint that the hut cannot use yet is refused in words, with no
// sparkles; once it can, the hint points the way instead.
TEST_F(HutReturnTest, TheUseHintRefusesInWordsWhatCannotBeUsedYet) {
    BuildInRoom();
    const struct {
        const char* what;
        const char16_t* item;
        int badFlashlight, podval;
        // The hut's answer; 0 leaves the answer to the scene's own hint.
        int answer;
        bool refused;
        int hintMode;
    } cases[] = {
        {"the broken flashlight", u"kit_00", 0, 0, 1, true, -1},
        {"the flashlight once it works", u"kit_00", 1, 0, 0, false, -1},
        {"the key before the cellar", u"kit_02", 1, 0, 1, true, -1},
        {"the key in the first cellar", u"kit_02", 1, 1, 1, true, -1},
        {"the key after the cellars", u"kit_02", 1, 2, 2, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScreenItem item;
        item.id = c.item;
        item.kind = CScreenItem::kKindItem;
        SetEvents({{u"take_bad_fonarik", c.badFlashlight}, {u"podval_enter_state", c.podval}});
        Hut().hints.clear();
        Services().ClearRemarks();
        const int answer = Hut().OnInventoryItemChosen(&item, {0.0f, 0.0f});
        if (c.answer != 0) {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_EQ(Services().Said(u"id_dlg_cannot_use_now"), c.refused);
        EXPECT_EQ(Services().Remarks().size(), c.refused ? 1u : 0u);
        if (c.hintMode == -1) {
            EXPECT_TRUE(Hut().hints.empty());
        } else {
            ASSERT_EQ(Hut().hints.size(), 1u);
            EXPECT_EQ(Hut().hints[0].mode, c.hintMode);
        }
    }
}

// The glue's collection begins with the paper's sweep and keeps the player in both cellars, not in
// the cupboard; the sweep's end in the room moves the glue's task on, and the collection's end
// shuts the inventory strip at once.
TEST_F(HutReturnTest, TheGlueCollectionHoldsTheCellarsOnly) {
    BuildInRoom();
    // No first-look remark holds the back button.
    SetEvents({{u"podval_enter_state", 4}, {u"first_zoom_to_shkaf", 1}, {u"take_all_items2", 1}});
    SetEvent(u"start_collect_glue", 1);
    Hut().OnDialogEnd(m_now);
    ASSERT_TRUE(Hut().IsGroupModeActive());
    EXPECT_TRUE(Hut().IsCollectAllRunning());
    const struct {
        std::u16string_view screen;
        std::u16string_view after;
    } backs[] = {{kScrPodval2, kScrPodval2}, {kScrPodval1, kScrPodval1}, {kScrShkaf, kScrRoom}};
    for (const auto& back : backs) {
        Hut().Enter(back.screen);
        ASSERT_FALSE(Hut().IsDialogRunning());
        Hut().OnBackButton(0);
        EXPECT_EQ(Screen(), back.after) << std::string(back.screen.begin(), back.screen.end());
    }
    for (const auto& [screen, glueAfter] : {std::pair{kScrShkaf, 1}, {kScrRoom, 2}}) {
        Hut().Enter(screen);
        SetEvent(u"glue_taked_state", 1);
        Hut().StartCollectAllEffect(false);
        ASSERT_TRUE(PassUntil([&] { return !Hut().IsCollectAllRunning(); }, 3000));
        EXPECT_EQ(Event(u"glue_taked_state"), glueAfter) << std::string(screen.begin(), screen.end());
    }
    ASSERT_TRUE(Hut().SetInventoryOpenNow(true));
    Hut().EndGroupMode(false);
    EXPECT_FALSE(Hut().IsInventoryOpen());
}

// The flashlight found sets its task only once the cellar's dialogue has asked for it.
TEST_F(HutReturnTest, TheFlashlightsTaskWaitsForTheCellarsDialogue) {
    for (const auto& [asked, task] : {std::pair{0, 0}, {1, 1}}) {
        BuildInRoom();
        SetEvent(u"click_to_podval", asked);
        Hut().OnItemCollected(Item(kItemFlashlight), false);
        EXPECT_EQ(Event(u"task_find_fonarik_showup"), task) << asked;
    }
}

// Back in the room the change-screen arrow may show again.
TEST_F(HutReturnTest, TheRoomLetsTheArrowShowAgain) {
    BuildInRoom();
    for (const auto& [screen, allowed] : {std::pair{kScrShkaf, false}, {kScrRoom, true}}) {
        Hut().GetChangeScreenArrow().SetAllowed(false);
        Hut().Enter(screen);
        EXPECT_EQ(Hut().GetChangeScreenArrow().IsAllowed(), allowed) << std::string(screen.begin(), screen.end());
    }
}

// A statuette's hint on the cupboard starts at the middle of its place in the inventory strip.
TEST_F(HutReturnTest, AStatuettesHintStartsAtTheMiddleOfItsPlace) {
    BuildInRoom();
    SetEvent(u"shkaf_open_state", 6);
    SetEvent(u"first_zoom_to_shkaf", 1);
    Hut().Enter(kScrShkaf);
    CScreenItem* other = Item(kItemGlue);
    CScreenItem* statuette = Item(u"kit_01");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(statuette, nullptr);
    ASSERT_GE(Hut().AddInventoryItem(other->object, other, 0, 0, false), 0);
    ASSERT_GE(Hut().AddInventoryItem(statuette->object, statuette, 0, 0, false), 0);
    const int place = Hut().FindItemSlot(statuette, 0, true);
    ASSERT_EQ(place, 1);
    EXPECT_EQ(Hut().OnInventoryItemChosen(statuette, {0.0f, 0.0f}), 2);
    ASSERT_EQ(Hut().hints.size(), 1u);
    ASSERT_EQ(Hut().hints[0].points.size(), 2u);
    const PointF middle = Hut().GetSlotPosition(0, true, place);
    EXPECT_FLOAT_EQ(Hut().hints[0].points[0].x, middle.x);
    EXPECT_FLOAT_EQ(Hut().hints[0].points[0].y, middle.y);
    EXPECT_FLOAT_EQ(Hut().hints[0].points[1].x, 671.0f);
}

} // namespace
} // namespace level13test
