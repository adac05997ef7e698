// The beer cups: the paper cleared after the first dialogue, group mode once its entries have
// faded, the delivery to the barman, the closing sweep and the find list back without the cups.
#include "tests/game/levels/level01/BarTestEnv.h"

#include <tinyxml.h>

namespace level01test {
namespace {

using Command = RecordingBar::Command;

class CupsTest : public BarTest {
protected:
    void SetUp() override {
        BarTest::SetUp();
        BuildInHall();
    }
    // Entries on the paper, as the find list shows them.
    void FillPaper(int entries) {
        Bar().ClearFindList();
        CScreenItem* any = Item(u"obj_glass");
        for (int i = 0; i < entries; ++i) {
            const std::u16string name = u"entry";
            Bar().AddFindListEntry(0, u"obj_glass", 0, &name, true, false, false, 0, any);
        }
    }
    // The group's final item in the inventory.
    void CupsLanded() {
        CScreenItem* cups = Item(u"id_beer_cups");
        ASSERT_NE(cups, nullptr);
        Bar().AddInventoryItem(cups->object, cups, InterfacePanelScene::kListInventory, 0, false);
    }
    bool CollectionActive(const char16_t* contactId) {
        CContactObject* contact = Bar().FindContactObject(contactId, Bar().GetRootScreen());
        return contact && contact->active;
    }
};

TEST_F(CupsTest, TheFirstSayStartsTheCollection) {
    EXPECT_EQ(Event(u"collect_cups_state"), 1);
    EXPECT_EQ(Event(u"beer_cups_state"), 1);
    EXPECT_TRUE(Bar().IsInteractive());
}

TEST_F(CupsTest, GroupModeStartsWhenEveryFadedEntryHasEnded) {
    const struct {
        const char* name;
        int entries;
        std::vector<int> notices;
        bool startsAfterLast;
    } cases[] = {
        {"a full paper in one frame", 7, {7}, true},
        {"a full paper over two frames", 7, {3, 4}, true},
        {"more than seven entries fade seven", 9, {7}, true},
        {"three entries", 3, {3}, true},
        {"not yet all", 7, {6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        FillPaper(c.entries);
        Bar().OnDialogEnd(m_now);
        EXPECT_EQ(Event(u"collect_cups_state"), 2);
        EXPECT_TRUE(Bar().groupStarts.empty());
        for (const int count : c.notices)
            Bar().OnPanelNotify(count);
        EXPECT_EQ(Bar().groupStarts.size(), c.startsAfterLast ? 1u : 0u);
        EXPECT_EQ(Event(u"collect_cups_state"), c.startsAfterLast ? 3 : 2);
    }
}

// A paper of three finds, padded to seven places by the scene as any short list is: the cups
// come once every place marked has faded in the panel's own updates.
TEST_F(CupsTest, AShortPaperStartsTheCollectionOnceItsPlacesHaveFadedInThePanel) {
    const std::vector<std::u16string> three{u"obj_glass", u"obj_fork", u"obj_spoon"};
    Bar().SetScreenFindFilter(&three);
    ASSERT_EQ(Bar().GetFindList().size(), 7u);
    ASSERT_EQ(Bar().CountVisibleFindListEntries(), 3);
    Bar().OnDialogEnd(m_now);
    ASSERT_EQ(Event(u"collect_cups_state"), 2);
    EXPECT_TRUE(PassUntil([&] { return !Bar().groupStarts.empty(); }, 2000));
    EXPECT_EQ(Bar().groupStarts, std::vector<std::u16string>{u"id_beer_cups"});
    EXPECT_EQ(Event(u"collect_cups_state"), 3);
    EXPECT_EQ(Bar().CountVisibleFindListEntries(), 0);
}

TEST_F(CupsTest, AnEmptyPaperStartsAtOnce) {
    FillPaper(0);
    Bar().OnDialogEnd(m_now);
    EXPECT_EQ(Event(u"collect_cups_state"), 3);
    EXPECT_EQ(Bar().groupStarts, std::vector<std::u16string>{u"id_beer_cups"});
}

TEST_F(CupsTest, NoticesOutsideTheFadeDoNothing) {
    Bar().OnPanelNotify(7);
    EXPECT_TRUE(Bar().groupStarts.empty());
    EXPECT_EQ(Event(u"collect_cups_state"), 1);
}

TEST_F(CupsTest, DeliveryAndTheClosingSweep) {
    using Task = GameScene::GroupTask;
    // What a restore makes of a saved group block at each step: none before the cups, the cups
    // running until they are delivered, the block as saved while the barman speaks of them, and
    // ended from his line's end on.
    EXPECT_EQ(Bar().GetGroupTaskByEvents(), Task::kNone);
    FillPaper(7);
    Bar().OnDialogEnd(m_now);
    Bar().OnPanelNotify(7);
    ASSERT_EQ(Bar().groupStarts.size(), 1u);
    EXPECT_EQ(Bar().GetGroupTaskByEvents(), Task::kRunning);
    EXPECT_EQ(Bar().groupObjects[0], Bar().GetOwn(Level001Scene::kCupsPaper));
    EXPECT_TRUE(Bar().IsGroupModeActive());
    // The group panel fades in where the paper was; collecting begins after it.
    for (int frame = 0; frame < 200 && Bar().GetGroupState() != GameScene::kGroupCollecting; ++frame)
        Pass();
    ASSERT_EQ(Bar().GetGroupState(), GameScene::kGroupCollecting);
    EXPECT_TRUE(Bar().IsCollectByClick());
    EXPECT_FALSE(CollectionActive(u"id_co_norka"));
    EXPECT_FALSE(CollectionActive(u"id_co_shkaf"));

    // All ten found: the level gives the cups to the barman itself, once they are in the
    // inventory (asked while they still fly, it waits).
    Bar().commands.clear();
    EXPECT_FALSE(Bar().CanFinishGroupMode());
    EXPECT_EQ(Bar().GetCupDeliveryStep(), 0);
    EXPECT_TRUE(Bar().commands.empty());
    CupsLanded();
    EXPECT_FALSE(Bar().CanFinishGroupMode());
    EXPECT_EQ(Bar().GetCupDeliveryStep(), 2);
    EXPECT_EQ(Bar().GetGroupTaskByEvents(), Task::kAsSaved);
    EXPECT_EQ(Bar().commands, (std::vector<Command>{{u"id_co_jacon", 6, 0, 0}}));
    EXPECT_FALSE(Bar().IsInventoryOpen());
    EXPECT_FALSE(Bar().CanFinishGroupMode());
    EXPECT_EQ(Bar().commands.size(), 1u);

    // The barman's dialogue ends: the sweep runs and group mode ends.
    EXPECT_EQ(Dialog(), u"id_dlg_beer_cups_to_jacon");
    Bar().CancelDialog();
    Bar().OnDialogEnd(m_now);
    EXPECT_EQ(Bar().GetCupDeliveryStep(), 3);
    EXPECT_EQ(Bar().GetGroupTaskByEvents(), Task::kEnded);
    EXPECT_EQ(Bar().GetGroupState(), GameScene::kGroupLeaving);
    EXPECT_TRUE(Bar().IsCollectAllRunning());
    // The group ends without its clear flag: the level's own sweep brings the list back.
    EXPECT_EQ(Event(u"group_collect_mode"), 0);
    EXPECT_TRUE(CollectionActive(u"id_co_norka"));
    EXPECT_TRUE(CollectionActive(u"id_co_shkaf"));

    Bar().OnCollectAllEnd();
    EXPECT_EQ(Bar().GetCupDeliveryStep(), 4);
    EXPECT_EQ(Event(u"beer_cups_state"), 2);
    EXPECT_FALSE(Bar().HasScreenFindFilter());
    const std::vector<std::u16string>& excluded = Bar().GetFindExclusions();
    ASSERT_EQ(excluded.size(), 11u);
    EXPECT_EQ(excluded.front(), u"mod_it_id_beer_cup1");
    EXPECT_EQ(excluded.back(), u"mod_it_id_beer_cups");
}

TEST_F(CupsTest, ARestoreWhileThePaperFadedStartsAtTheFirstScreenShown) {
    SetEvent(u"collect_cups_state", 2);
    TiXmlElement element("user_data");
    ASSERT_TRUE(Bar().SaveLevelState(&element));
    ASSERT_TRUE(Build(true));
    SetEvent(u"collect_cups_state", 2);
    ASSERT_TRUE(Bar().LoadLevelState(&element));
    EXPECT_TRUE(Bar().groupStarts.empty());
    Bar().Enter(u"id_scr_hall");
    EXPECT_EQ(Bar().groupStarts.size(), 1u);
    EXPECT_EQ(Event(u"collect_cups_state"), 3);
}

TEST_F(CupsTest, MarkScreenAllTakenAnswers) {
    const struct {
        const char* name;
        bool delivered;
        int groupEnded;
        int cocktail;
        int answer;
    } cases[] = {
        {"collection running", false, 0, 0, 2},
        {"collection running, cocktail finished", false, 0, 1, 2},
        // The game scene's own answer then: the hall's finds are done.
        {"group ended before the sweep", false, 1, 0, 3},
        {"delivered, cocktail finished", true, 1, 1, 4},
        {"delivered", true, 1, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.delivered) {
            FillPaper(0);
            Bar().OnDialogEnd(m_now);
            CupsLanded();
            Bar().CanFinishGroupMode();
            Bar().CancelDialog();
            Bar().OnDialogEnd(m_now);
            Bar().OnCollectAllEnd();
            ASSERT_EQ(Bar().GetCupDeliveryStep(), 4);
        }
        SetEvent(u"group_collect_mode", c.groupEnded);
        SetEvent(u"coctail_is_complete", c.cocktail);
        EXPECT_EQ(Bar().MarkScreenAllTaken(u"id_scr_hall"), c.answer);
    }
}

} // namespace
} // namespace level01test
