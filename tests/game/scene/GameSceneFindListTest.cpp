// The find list on a fixture level: its order from the screen tree and the stage, the refill
// of freed places, padding, the reserve, resets, filters and locks, the list of key items once
// the finds are done, the found objects' way to the paper and the collected totals.
#include "engine/data/Strings.h"
#include "tests/game/scene/TakingTestEnv.h"

#include <string>

namespace scenetest {
namespace {

std::string Item(const std::string& id, const std::string& mode, const std::string& state, int x,
                 const std::string& extra = {}) {
    const std::string pos = std::to_string(x);
    return "<item title=\"t_" + id + "\" filename=\"levels/demo01/items/obj_cup.xml\" id=\"" + id + "\" mode=\"" +
           mode + "\" state=\"" + state + "\" " + extra + "><mode_hide><position x=\"" + pos +
           "\" y=\"100\"/><take_region left=\"" + pos +
           "\" top=\"100\" right=\"40\" bottom=\"40\"/></mode_hide></item>";
}

// Five finds, a key item, the collect screen's result, a key item kept off the paper, two held
// back, a group item, and three finds on a sub-screen.
std::string FindLevel() {
    return "<level><init_data events=\"levels/demo01_events.xml\" mode_items_result_id=\"k_res\"/><screens>"
           "<screen filename=\"levels/demo01/room/room_back.xml\" id=\"id_root\"><items_list>" +
           Item("f1", "object", "active", 100) + Item("f2", "object", "active", 150) +
           Item("f3", "object", "active", 200, "key_for_locked=\"true\"") + Item("f4", "object", "active", 250) +
           Item("f5", "object", "active", 300) + Item("k1", "item", "active", 350) +
           Item("k_res", "item", "not_active", 400) + Item("k_hidden", "item_dont_showing_to_paper", "active", 450) +
           Item("r1", "object_show_after_take_all", "active", 500) +
           Item("r2", "object", "active", 550, "mode1=\"yes\"") + Item("mod_it_1", "object", "active", 600) +
           "</items_list><subscreens><subscreen><regions><region left=\"0\" top=\"300\" width=\"100\" "
           "height=\"100\"/></regions><screen filename=\"levels/demo01/shelf/shelf_back.xml\" "
           "id=\"id_sub\"><items_list>" +
           Item("s1", "object", "active", 100) + Item("s2", "object", "active", 150) +
           Item("s3", "object", "active", 200) +
           "</items_list></screen></subscreen></subscreens></screen></screens></level>";
}

std::vector<std::string> Ids(const std::vector<FindListRecord>& records) {
    std::vector<std::string> ids;
    for (const FindListRecord& record : records)
        ids.push_back(record.Item() ? Utf8FromWide(record.Item()->id) : "?");
    return ids;
}

// The panel's places: the id, with "-" when the entry is not shown.
std::vector<std::string> Paper(const InterfacePanelScene& panel) {
    std::vector<std::string> ids;
    for (const PanelFindListEntry& entry : panel.GetFindList())
        ids.push_back(Utf8FromWide(entry.id) + (entry.shown ? "" : "-"));
    return ids;
}

using Strings = std::vector<std::string>;

class FindListTest : public TakingTest {
protected:
    void SetUp() override {
        TakingTest::SetUp();
        Build(FindLevel());
        ASSERT_EQ(m_warnings, Strings{});
    }

    RecordingLevel& Level() { return *m_recording; }
    CScreenItem* ItemOf(const char16_t* id) { return Level().FindItem(id, -1, false); }
    void Collect(const char16_t* id) {
        CScreenItem* item = ItemOf(id);
        item->state = CScreenItem::kStateCollected;
        item->enabled = false;
    }
};

TEST_F(FindListTest, TheListFollowsTheFileScreensBeforeTheirSubScreens) {
    // At the start every find of the tree, the held back ones too.
    EXPECT_EQ(Ids(Level().GetFindRecords()),
              (Strings{"f1", "f2", "f3", "f4", "f5", "r1", "r2", "mod_it_1", "s1", "s2", "s3"}));
    EXPECT_EQ(Paper(Level()), (Strings{"f1", "f2", "f3", "f4", "f5", "r1", "r2"}));
    // Rebuilt, the held back ones wait for the rest.
    Level().RebuildFindList(false);
    EXPECT_EQ(Ids(Level().GetFindRecords()), (Strings{"f1", "f2", "f3", "f4", "f5", "mod_it_1", "s1", "s2", "s3"}));
    EXPECT_EQ(Paper(Level()), (Strings{"f1", "f2", "f3", "f4", "f5", "mod_it_1", "s1"}));
    EXPECT_TRUE(Level().IsItemOnFindList(ItemOf(u"s1")));
    EXPECT_FALSE(Level().IsItemOnFindList(ItemOf(u"s2")));
    EXPECT_TRUE(Level().GetSwapHistory().empty());
}

TEST_F(FindListTest, TheStageOrdersThePlaces) {
    Level().RebuildFindList(false);
    const std::vector<FindListRecord> built = Level().GetFindRecords();
    const std::u16string any(FindListSetup::kRandomObject);
    struct Row {
        const char* what;
        std::vector<std::u16string> stage;
        Strings order;
        std::vector<FindListSwap> swaps;
    };
    const Row rows[] = {
        {"all random", {any, any, any, any, any, any, any}, Ids(built), {}},
        {"a waiting id leads",
         {u"s3", any, any, any, any, any, any},
         {"s3", "f2", "f3", "f4", "f5", "mod_it_1", "s1", "s2", "f1"},
         {{0, 8}}},
        {"an id not on the list leaves its place",
         {u"nothing", u"f5", any, any, any, any, u"gone"},
         {"f1", "f5", "f3", "f4", "f2", "mod_it_1", "s1", "s2", "s3"},
         {{1, 4}}},
        {"a shorter stage orders its places only",
         {u"s1"},
         {"s1", "f2", "f3", "f4", "f5", "mod_it_1", "f1", "s2", "s3"},
         {{0, 6}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<FindListRecord> records = built;
        std::vector<FindListSwap> history;
        Level().ApplyStageOrder(records, history, row.stage, false);
        EXPECT_EQ(Ids(records), row.order);
        EXPECT_EQ(history, row.swaps);
        // Replayed, the history gives the same order again; swaps past the end are skipped.
        std::vector<FindListRecord> again = built;
        history.push_back({2, 40});
        Level().ApplyStageOrder(again, history, {}, true);
        EXPECT_EQ(Ids(again), row.order);
    }
}

TEST_F(FindListTest, AFreedPlaceTakesTheNextWaitingRecordOfItsKind) {
    Level().RebuildFindList(false);
    Collect(u"s1");
    Level().RebuildFindList(false);
    EXPECT_EQ(Paper(Level()), (Strings{"f1", "f2", "f3", "f4", "f5", "mod_it_1", "s2"}));
    EXPECT_EQ(Level().GetSwapHistory(), (std::vector<FindListSwap>{{6, 7}}));
    // The history keeps the order from one rebuild to the next.
    Collect(u"f2");
    Level().RebuildFindList(false);
    EXPECT_EQ(Paper(Level()), (Strings{"f1", "s3", "f3", "f4", "f5", "mod_it_1", "s2"}));

    // By hand: a waiting key item never takes a find's place, and a key item kept off the paper
    // gives its place to a waiting key item.
    const auto record = [&](const char16_t* id, bool enabled) {
        FindListRecord r;
        r.items.push_back(ItemOf(id));
        r.enabled = enabled;
        return r;
    };
    struct Row {
        const char* what;
        std::vector<FindListRecord> records;
        Strings order;
    };
    const Row rows[] = {
        {"only a key item waits",
         {record(u"f1", true), record(u"f2", true), record(u"f3", true), record(u"f4", true), record(u"f5", true),
          record(u"s1", true), record(u"s2", false), record(u"k1", true)},
         {"f1", "f2", "f3", "f4", "f5", "s1", "s2", "k1"}},
        {"a find waits after the key item",
         {record(u"f1", true), record(u"f2", true), record(u"f3", true), record(u"f4", true), record(u"f5", true),
          record(u"s1", true), record(u"s2", false), record(u"k1", true), record(u"s3", true)},
         {"f1", "f2", "f3", "f4", "f5", "s1", "s3", "k1", "s2"}},
        {"a disabled find waits",
         {record(u"f1", false), record(u"f2", true), record(u"f3", true), record(u"f4", true), record(u"f5", true),
          record(u"s1", true), record(u"s2", true), record(u"s3", false)},
         {"f1", "f2", "f3", "f4", "f5", "s1", "s2", "s3"}},
        {"a key item off the paper",
         {record(u"k_hidden", true), record(u"k1", true), record(u"k1", true), record(u"k1", true), record(u"k1", true),
          record(u"k1", true), record(u"k1", true), record(u"f1", true), record(u"k_res", true)},
         {"k_res", "k1", "k1", "k1", "k1", "k1", "k1", "f1", "k_hidden"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<FindListRecord> records = row.records;
        std::vector<FindListSwap> history;
        Level().RefillVisiblePlaces(records, history);
        EXPECT_EQ(Ids(records), row.order);
    }
}

TEST_F(FindListTest, AShortListIsPaddedToSevenPlaces) {
    const std::vector<std::u16string> filter{u"s3", u"f1", u"k1"};
    Level().SetScreenFindFilter(&filter);
    // Only finds while the level-wide list runs, in the walk's order.
    EXPECT_EQ(Paper(Level()), (Strings{"f1", "s3", "none-", "none-", "none-", "none-", "none-"}));
    EXPECT_TRUE(Level().IsItemOnFindList(ItemOf(u"k1")));
    EXPECT_FALSE(Level().IsItemOnFindList(ItemOf(u"f2")));
    Level().SetScreenFindFilter(nullptr);
    EXPECT_EQ(Paper(Level()).size(), 7u);
    EXPECT_EQ(Paper(Level()).back(), "s1");
}

TEST_F(FindListTest, OnceEveryFindIsCollectedOneHeldBackItemJoinsAndLeads) {
    Level().RebuildFindList(false);
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 4);
    for (const char16_t* id : {u"f1", u"f2", u"f3", u"f4", u"f5", u"mod_it_1", u"s1", u"s2", u"s3"})
        Collect(id);
    // The stage names the second one: it is drawn first.
    Level().GetLevelModel().findList.stages.at(0).at(3) = u"r2";
    Level().RebuildFindList(false);
    EXPECT_TRUE(Level().IsReserveDrawn());
    EXPECT_EQ(ItemOf(u"r2")->thirdMode, -1);
    EXPECT_EQ(ItemOf(u"r1")->thirdMode, 0);
    EXPECT_EQ(Paper(Level()).front(), "r2");
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 4);
    // The last one follows once the first is collected; nothing is held back any more.
    Collect(u"r2");
    Level().RebuildFindList(false);
    EXPECT_EQ(Paper(Level()).front(), "r1");
    EXPECT_EQ(ItemOf(u"r1")->thirdMode, -1);
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 3);
}

// A held back item that shares its id with an item met earlier in the tree is still the one drawn.
using HeldBackTwinTest = TakingTest;

TEST_F(HeldBackTwinTest, IsDrawnOnceTheRestIsCollected) {
    Build("<level><init_data events=\"levels/demo01_events.xml\"/><screens><screen "
          "filename=\"levels/demo01/room/room_back.xml\" id=\"id_root\"><items_list>" +
          Item("f1", "object", "active", 100) + Item("twin", "object", "active", 150) +
          Item("twin", "object_show_after_take_all", "active", 200) + "</items_list></screen></screens></level>");
    // The loader says so, and keeps both.
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("\"twin\""), std::string::npos) << m_warnings[0];
    const std::vector<std::unique_ptr<CScreenItem>>& items = m_recording->GetCurrentScreen()->items;
    ASSERT_EQ(items.size(), 3u);
    CScreenItem& found = *items[1];
    CScreenItem& heldBack = *items[2];
    ASSERT_EQ(heldBack.thirdMode, 0);
    for (CScreenItem* item : {items[0].get(), &found}) {
        item->state = CScreenItem::kStateCollected;
        item->enabled = false;
    }
    m_recording->RebuildFindList(false);
    EXPECT_TRUE(m_recording->IsReserveDrawn());
    EXPECT_EQ(heldBack.thirdMode, -1);
    EXPECT_EQ(found.thirdMode, -1);
    EXPECT_EQ(Paper(*m_recording).front(), "twin");
    EXPECT_EQ(m_recording->GetFindRecords().front().Item(), &heldBack);
}

TEST_F(FindListTest, AllItemsEmptiesThePaperAndAResetBringsItBack) {
    // Held back items that could be drawn would join an empty list.
    ItemOf(u"r1")->state = CScreenItem::kStateNotActive;
    ItemOf(u"r2")->state = CScreenItem::kStateNotActive;
    Level().RebuildFindList(false);
    std::vector<std::u16string> ids{std::u16string(GameScene::kAllItems)};
    Level().ResetFindList(&ids, false);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"f1", u"f2", u"f3", u"f4", u"f5", u"r1", u"r2", u"mod_it_1", u"s1",
                                                u"s2", u"s3"}));
    EXPECT_EQ(Level().GetFindExclusions(), ids);
    EXPECT_EQ(Paper(Level()), Strings{});
    EXPECT_TRUE(Level().GetAllTakenScreens().contains(u"id_root"));

    Level().ResetFindList(nullptr, true);
    EXPECT_TRUE(Level().GetFindExclusions().empty());
    EXPECT_TRUE(Level().GetAllTakenScreens().empty());
    EXPECT_EQ(Paper(Level()), (Strings{"f1", "f2", "f3", "f4", "f5", "mod_it_1", "s1"}));
    EXPECT_EQ(Ids(Level().GetFindRecords()), (Strings{"f1", "f2", "f3", "f4", "f5", "mod_it_1", "s1", "s2", "s3"}));
    EXPECT_FALSE(Level().IsReserveDrawn());
}

TEST_F(FindListTest, WithTheFindsDoneTheListShowsKeyItems) {
    Level().GetScreenStageTable().SetStage(u"unknown", 1);
    Level().RebuildFindList(false);
    // The result item and the one kept off the paper are not on it.
    EXPECT_EQ(Paper(Level()), (Strings{"k1", "none-", "none-", "none-", "none-", "none-", "none-"}));
    ItemOf(u"k1")->state = CScreenItem::kStateCollected;
    Level().RebuildFindList(false);
    EXPECT_EQ(Paper(Level()), (Strings{"k1-", "none-", "none-", "none-", "none-", "none-", "none-"}));
}

TEST_F(FindListTest, LockingAnItem) {
    EXPECT_FALSE(Level().SetItemLocked(nullptr, 0, 1));
    EXPECT_FALSE(Level().SetItemLocked(u"nothing", -1, 1));
    EXPECT_FALSE(Level().SetItemLocked(u"f1", 1, 1)); // not a key item
    const auto locked = [&](const std::u16string& id) {
        for (const PanelFindListEntry& entry : Level().GetFindList())
            if (entry.id == id)
                return entry.locked;
        return false;
    };
    // A lock shows only on an item that is a key for locks or that a use switches on.
    EXPECT_TRUE(Level().SetItemLocked(u"f3", 0, 1));
    EXPECT_TRUE(Level().SetItemLocked(u"f4", -1, 1));
    EXPECT_TRUE(ItemOf(u"f3")->locked);
    EXPECT_TRUE(ItemOf(u"f4")->locked);
    EXPECT_TRUE(locked(u"f3"));
    EXPECT_FALSE(locked(u"f4"));
    EXPECT_TRUE(Level().SetItemLocked(u"f3", 0, 0));
    EXPECT_FALSE(locked(u"f3"));
}

TEST_F(FindListTest, AFoundObjectPulsesThenFliesToThePaper) {
    struct Row {
        int hideMode;
        int halfAlpha;
        float halfScale;
    };
    // The find time of the demo level's parameters is 600 ms.
    const Row rows[] = {{CScreenItem::kHideNone, 255, 1.125f}, {CScreenItem::kHideUnfade, 127, 1.25f}};
    std::uint32_t now = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hideMode);
        Level().log.clear();
        CScreenItem* item = ItemOf(u"f1");
        item->hideMode = row.hideMode;
        item->state = CScreenItem::kStateActive;
        item->enabled = true;
        // Back in its first place: the swaps that refilled it are forgotten.
        Level().ClearSwapHistory();
        Level().RebuildFindList(false);
        EAniObject* object = Level().GetAniObject(item->object);
        object->SetColor(0xFFFFFFFF, true);
        object->SetOrientation(EAniObject::kOrientTopLeft);
        object->SetPosition(100.0f, 100.0f);
        const int collected = Level().GetCollectedItemCount();
        ASSERT_EQ(Level().TryTakeItemAt(110, 110), 2);
        EXPECT_EQ(Level().GetCollectedItemCount(), collected + 1);
        Frame(now);
        EXPECT_EQ(object->GetOrientation(), EAniObject::kOrientCentre);
        EXPECT_EQ(object->GetCurrentAnimation(), 1);
        const PointF size = object->GetFrameSize();
        EXPECT_EQ(object->GetPosition().x, 100.0f + static_cast<float>(static_cast<int>(size.x / 2)));
        Frame(now + 300);
        EXPECT_EQ(object->GetAlpha(), row.halfAlpha);
        EXPECT_NEAR(object->GetScale().x, row.halfScale, 0.001f);
        Frame(now + 1200);
        EXPECT_EQ(item->state, CScreenItem::kStateTaken);
        Frame(now + 1201);
        EXPECT_EQ(item->state, CScreenItem::kStateFlying);
        EXPECT_EQ(object->GetColor(), 0u);
        Frame(now + 1210);
        Frame(now + 1810);
        EXPECT_EQ(item->state, CScreenItem::kStateFlying);
        EXPECT_TRUE(Level().IsItemOnFindList(item));
        Frame(now + 1811);
        EXPECT_EQ(item->state, CScreenItem::kStateCollected);
        EXPECT_FALSE(item->enabled);
        EXPECT_FALSE(Level().IsItemOnFindList(item));
        EXPECT_EQ(Level().Logged("collected"), Strings{"collected f1"});
        now += 3000;
    }
}

TEST_F(FindListTest, EverythingCollectedAtLeastTheTotalsOutsideGroupCollection) {
    // Group items are not in the finds' total; key items all are.
    EXPECT_EQ(Level().CountFindItemsTotal(), 10);
    EXPECT_EQ(Level().CountKeyItemsTotal(), 3);
    for (const char16_t* id : {u"f1", u"f2", u"f3", u"f4", u"f5", u"r1", u"r2", u"s1", u"s2"})
        Level().TakeItemById(id, false);
    Level().TakeItemById(u"k1", false);
    Level().TakeItemById(u"k_res", false);
    Level().TakeItemById(u"k_hidden", false);
    EXPECT_FALSE(Level().CheckAllCollected());
    Level().TakeItemById(u"s3", false);
    Level().SetGroupItems({u"mod_it_1"});
    EXPECT_FALSE(Level().CheckAllCollected());
    Level().SetGroupItems({});
    EXPECT_TRUE(Level().CheckAllCollected());
    EXPECT_TRUE(Level().IsAllItemsCollected());
    // It stays set until the list is reset.
    Level().RebuildFindList(false);
    EXPECT_TRUE(Level().IsAllItemsCollected());
    Level().ResetFindList(nullptr, false);
    EXPECT_TRUE(Level().IsAllItemsCollected()); // set again by the reset's own check
    EXPECT_EQ(Level().GetCollectedItemCount(), 10);
    EXPECT_EQ(Level().GetCollectedKeyItemCount(), 3);
}

TEST_F(FindListTest, AnEmptiedListAnswersByTheCollectScreensStage) {
    // Held back items keep the list going.
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 4);
    ItemOf(u"r1")->state = CScreenItem::kStateNotActive;
    ItemOf(u"r2")->state = CScreenItem::kStateNotActive;
    // The finds done: the result item comes at its level stage with the main sound, the key
    // items follow on the list, and there is no sweep.
    Collect(u"s1");
    Level().RebuildFindList(false);
    EXPECT_FALSE(Level().GetSwapHistory().empty());
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 3);
    EXPECT_EQ(Level().GetScreenStage(), 1);
    EXPECT_TRUE(Level().GetSwapHistory().empty());
    EXPECT_EQ(Level().Logged("screen done"), Strings{"screen done unknown"});
    ASSERT_EQ(Level().GetTakenItems().size(), 1u);
    EXPECT_EQ(Level().GetTakenItems().front()->item, ItemOf(u"k_res"));
    EXPECT_EQ(Level().GetTakenItems().front()->stage, TakenItemEntry::kStageLevelFlight);
    EXPECT_EQ(Level().Logged("sweep"), Strings{});
    // Then the key items done: the panel records the screen and sweeps, once, and the heroine
    // makes her gesture 3.
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 0);
    EXPECT_EQ(Level().GetAniObject(Level().GetHeroineBody())->GetCurrentAnimation(), 3);
    EXPECT_TRUE(Level().GetOpenInventoryAfterSweep());
    EXPECT_TRUE(Level().GetAllTakenScreens().contains(u"unknown"));
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 2);
}

// A level without a result item has no arrival to wait for: the next update moves the screen on
// as a continue would find it, the key items on the paper and the inventory usable.
TEST_F(FindListTest, WithoutAResultItemTheNextUpdateShowsTheKeyItems) {
    Level().GetLevelModel().settings.resultItemId.clear();
    for (const char16_t* id : {u"r1", u"r2"})
        ItemOf(id)->state = CScreenItem::kStateNotActive;
    for (const char16_t* id : {u"f1", u"f2", u"f3", u"f4", u"f5", u"mod_it_1", u"s1", u"s2", u"s3"})
        Collect(id);
    Level().SetInventoryLocked(false, true, false);
    EXPECT_EQ(Level().MarkScreenAllTaken(u"unknown"), 3);
    EXPECT_EQ(Level().GetScreenStage(), 1);
    EXPECT_TRUE(Level().GetTakenItems().empty());
    EXPECT_NE(Paper(Level()).front(), "k1");
    Level().Update(1000);
    EXPECT_EQ(Paper(Level()), (Strings{"k1", "k_res", "none-", "none-", "none-", "none-", "none-"}));
    EXPECT_TRUE(Level().IsInventoryButtonEnabled());
    EXPECT_EQ(Level().Logged("sweep"), Strings{});
}

TEST_F(FindListTest, TheSweepTellsTheLevelOnceEverythingIsCollected) {
    const auto sweep = [&](std::uint32_t from) {
        Level().StartCollectAllEffect(false);
        EXPECT_FALSE(Level().IsInteractive());
        Frames(from, from + 2000, 20);
        EXPECT_TRUE(Level().IsInteractive());
    };
    sweep(1000);
    EXPECT_EQ(Level().Logged("all collected"), Strings{});
    for (const char16_t* id :
         {u"f1", u"f2", u"f3", u"f4", u"f5", u"r1", u"r2", u"s1", u"s2", u"s3", u"k1", u"k_res", u"k_hidden"})
        Level().TakeItemById(id, false);
    EXPECT_TRUE(Level().CheckAllCollected());
    sweep(4000);
    sweep(7000);
    EXPECT_EQ(Level().Logged("all collected"), Strings{"all collected"});
    EXPECT_TRUE(Level().IsCollectAllReported());
    // A reset lets the level be told again.
    Level().ResetFindList(nullptr, false);
    EXPECT_FALSE(Level().IsCollectAllReported());
    sweep(10000);
    EXPECT_EQ(Level().Logged("all collected").size(), 2u);
}

// Under the collect mode: a room with two finds named by the stage and five random places, a
// close-up that lists with the room, and a cellar that lists its own finds.
std::string CollectLevel(const std::string& collectMode) {
    const auto sub = [](int left, const std::string& screen, const std::string& items) {
        return "<subscreen><regions><region left=\"" + std::to_string(left) +
               "\" top=\"300\" width=\"100\" height=\"100\"/></regions>"
               "<screen filename=\"levels/demo01/shelf/shelf_back.xml\" " +
               screen + "><items_list>" + items + "</items_list></screen></subscreen>";
    };
    std::string stage = "<item id=\"f2\"/><item id=\"f1\"/>";
    for (int i = 0; i < 5; ++i)
        stage += "<item id=\"random_object\"/>";
    return "<level><init_data events=\"levels/demo01_events.xml\" " + collectMode +
           "/><first_find_list_objects><priority_items_list7><stage>" + stage +
           "</stage></priority_items_list7></first_find_list_objects><screens>"
           "<screen filename=\"levels/demo01/room/room_back.xml\" id=\"id_root\"><items_list>" +
           Item("f1", "object", "active", 100) + Item("f2", "object", "active", 150) +
           Item("k1", "item", "active", 350) + "</items_list><subscreens>" +
           sub(0, "id=\"id_close\" parent_collect_screen=\"id_root\"", Item("c1", "object", "active", 100)) +
           sub(200, "id=\"id_cellar\"",
               Item("d1", "object", "active", 100) + Item("d2", "object", "active", 150) +
                   Item("d3", "object", "active", 200)) +
           "</subscreens></screen></screens></level>";
}

using CollectModeListTest = TakingTest;

// A reset, as a level's start makes one, lists what a rebuild on the same screen lists.
TEST_F(CollectModeListTest, AResetListsTheFindsOfTheScreenWhereThePlayerIs) {
    struct Row {
        const char* mode;
        const char16_t* screen;
        Strings paper;
    };
    const std::string collect = "objects_collect_mode=\"only_current_screen\"";
    const Row rows[] = {
        {"", u"id_root", {"f2", "f1", "c1", "d1", "d2", "d3", "none-"}},
        {"", u"id_cellar", {"f2", "f1", "c1", "d1", "d2", "d3", "none-"}},
        {collect.c_str(), u"id_root", {"f2", "f1", "c1", "none-", "none-", "none-", "none-"}},
        {collect.c_str(), u"id_close", {"f2", "f1", "c1", "none-", "none-", "none-", "none-"}},
        {collect.c_str(), u"id_cellar", {"d1", "d2", "d3", "none-", "none-", "none-", "none-"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.mode) + " " + Utf8FromWide(row.screen));
        Build(CollectLevel(row.mode));
        ASSERT_EQ(m_warnings, Strings{});
        ASSERT_TRUE(m_recording->GoToScreen(row.screen, -1, nullptr, false, false));
        std::vector<std::u16string> none;
        m_recording->ResetFindList(&none, true);
        EXPECT_EQ(Paper(*m_recording), row.paper);
        m_recording->RebuildFindList(false);
        EXPECT_EQ(Paper(*m_recording), row.paper);
    }
}

TEST_F(FindListTest, AllCollectedOpensTheStripOnceTheFindsAreDone) {
    Level().SetInventoryOpenNow(false);
    Level().OnAllItemsCollected();
    EXPECT_FALSE(Level().IsInventoryOpen());
    Level().GetScreenStageTable().SetStage(u"unknown", 1);
    Level().OnAllItemsCollected();
    EXPECT_FALSE(Level().IsInventoryOpen()); // nothing in it and nothing on its way
    Level().TakeItemById(u"k1", false);
    Level().OnAllItemsCollected();
    EXPECT_TRUE(Level().IsInventoryOpen());
}

} // namespace
} // namespace scenetest
