// The demo level played through by mouse and keyboard: the real game object builds it from the
// demo game and runs it on a hand clock, and every press, move and key reaches it as a platform
// event. The ten finds and the drawn coin (two of them on the shelf, entered by its region and
// left by the back button), the lamp flying in, the chest, the blade and the handle (the emptied
// key-item list sweeps and tells the level once), the knife made from them, one wrong use, the
// knife on the door, the arrow to the yard and its entry dialogue, the lamp into the well, then
// Escape opening and closing the in-game menu with the game clock held between. The click
// points come from the level's own regions and positions (one table), golden frames are taken
// at the checkpoints and the cursor kinds read through command 9.
#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "engine/core/SceneRegistry.h"
#include "engine/data/Strings.h"
#include "platform/Input.h"
#include "tests/e2e/DemoLevelRunSupport.h"
#include "tests/e2e/DemoLevelScene.h"
#include "tests/support/Drawing.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using demorun::Centre;
using demorun::Point;
using Strings = std::vector<std::string>;
using platform::events::EventType;

// The demo level, noting what the play tells it. The yard's group collection has its own run:
// here the lamp goes straight into the well.
class PlayedDemoLevel : public DemoLevelScene {
public:
    PlayedDemoLevel() { groupInYard = false; }
    void OnDialogStart(const std::u16string& id) override {
        dialogues.push_back(Utf8FromWide(id));
        DemoLevelScene::OnDialogStart(id);
    }
    void OnAllItemsCollected() override {
        trace.push_back("all collected");
        DemoLevelScene::OnAllItemsCollected();
    }
    void OnCollectAllStart() override {
        trace.push_back("sweep");
        DemoLevelScene::OnCollectAllStart();
    }
    // As a level script does when a passage opens: the arrows are worked out again.
    void OnContactObjectActionDone(const std::u16string* id) override {
        DemoLevelScene::OnContactObjectActionDone(id);
        if (id && *id == u"cobj_door")
            RefreshChangeScreenArrows(GetCurrentScreenId(), false, false);
    }
    void OnScreenEntered(const std::u16string* id) override {
        trace.push_back("entered " + (id ? Utf8FromWide(*id) : std::string("null")));
        DemoLevelScene::OnScreenEntered(id);
    }

    Strings dialogues;
    Strings trace;
};

// Where the play clicks, from the level file: an item's take region, a contact object's first
// use region, the region of the link into a screen.
enum class Kind { Item, Contact, Link };
struct Target {
    const char* name;
    Kind kind;
    const char16_t* id;
};
constexpr Target kTargets[] = {
    {"vase", Kind::Item, u"obj_vase"},     {"book", Kind::Item, u"obj_book"},
    {"clock", Kind::Item, u"obj_clock"},   {"apple", Kind::Item, u"obj_apple"},
    {"cup", Kind::Item, u"obj_cup"},       {"hat", Kind::Item, u"obj_hat"},
    {"shoe", Kind::Item, u"obj_shoe"},     {"globe", Kind::Item, u"obj_globe"},
    {"coin", Kind::Item, u"obj_coin"},     {"bottle", Kind::Item, u"obj_bottle"},
    {"ring", Kind::Item, u"obj_ring"},     {"blade", Kind::Item, u"kit_blade"},
    {"handle", Kind::Item, u"kit_handle"}, {"chest", Kind::Contact, u"cobj_chest"},
    {"door", Kind::Contact, u"cobj_door"}, {"painting", Kind::Contact, u"cobj_painting"},
    {"well", Kind::Contact, u"cobj_well"}, {"shelf", Kind::Link, u"id_shelf"},
};

class DemoLevelPlay : public demorun::DemoLevelRun {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartLevel([] {
            SceneRegistry::Instance().Register(kSceneLevel001, [](const SceneBuildContext&) {
                return std::unique_ptr<EAbstractScene>(std::make_unique<PlayedDemoLevel>());
            });
        }));
        m_level = dynamic_cast<PlayedDemoLevel*>(&Level());
        ASSERT_NE(m_level, nullptr);
        for (const Target& target : kTargets)
            m_points[target.name] = Where(target);
        Move(kFloor);
        m_host.Pass(5);
    }

    Point Where(const Target& target) {
        switch (target.kind) {
        case Kind::Item:
            return Centre(m_level->FindItem(target.id, -1, false)->takeRegion);
        case Kind::Contact:
            return Centre(m_level->FindContactObject(target.id, nullptr)->uses.at(0).regions.at(0));
        case Kind::Link:
            for (const std::unique_ptr<CSubScreen>& link : m_level->GetRootScreen()->subScreens) {
                if (link->GetScreen() && link->GetScreen()->id == target.id)
                    return Centre(link->regions.at(0));
            }
            break;
        }
        ADD_FAILURE() << "no point for " << target.name;
        return {};
    }
    Point At(const char* name) { return m_points.at(name); }

    using DemoLevelRun::Click;
    void Click(const char* name) { Click(At(name)); }
    // Clicks on the bare floor until the running dialogue has gone.
    bool ClickThroughDialogue() {
        for (int click = 0; click < 10 && m_level->IsDialogRunning(); ++click) {
            Click(kFloor);
            m_host.Pass(5);
        }
        return PassUntil([this] { return !m_level->IsDialogRunning(); });
    }
    CScreenItem* Item(const char16_t* id) { return m_level->FindItem(id, -1, false); }
    int Value(const char16_t* name) { return m_level->GetEventStore().GetEventValue(name); }
    int CursorKind() { return m_host.Game().Command(kCmdGetCursorKind, 0); }
    // The centre of the item's inventory place.
    Point InventoryPlace(const char16_t* id) {
        const int place = m_level->FindItemSlot(Item(id), InterfacePanelScene::kListInventory, true);
        Point point;
        m_level->GetSlotPositionInt(InterfacePanelScene::kListInventory, true, place, point.x, point.y);
        return point;
    }
    // The item is one of the current screen's own.
    bool OnScreen(const CScreenItem* item) {
        for (const std::unique_ptr<CScreenItem>& own : m_level->GetCurrentScreen()->items) {
            if (own.get() == item)
                return true;
        }
        return false;
    }
    // Takes the finds of the current screen that stand on the paper, one after the other.
    void TakeFinds() {
        for (bool more = true; more;) {
            more = false;
            for (const Target& target : kTargets) {
                CScreenItem* item = Item(target.id);
                if (target.kind != Kind::Item || item->kind != CScreenItem::kKindObject ||
                    item->state != CScreenItem::kStateActive || !m_level->IsItemOnFindList(item) || !OnScreen(item))
                    continue;
                Click(target.name);
                EXPECT_TRUE(PassUntil([item] { return item->state == CScreenItem::kStateCollected; })) << target.name;
                more = true;
                break;
            }
        }
    }
    // A point on the panel's back button.
    Point BackButton() {
        std::vector<int> handles;
        m_level->GetBackButtonObjects(&handles);
        for (const int handle : handles) {
            if (const std::optional<Point> centre = testsupport::ButtonCentre(*m_level, handle))
                return *centre;
        }
        ADD_FAILURE() << "no back button";
        return {};
    }

    // The bare floor of the study, away from anything that reacts.
    static constexpr Point kFloor{500, 470};

    PlayedDemoLevel* m_level = nullptr;
    std::map<std::string, Point> m_points;
};

TEST_F(DemoLevelPlay, FromTheFirstFindToTheLitWell) {
    PlayedDemoLevel& level = *m_level;
    std::map<std::string, int> cursors;

    // The finds of the study, then the shelf's two, entered by its region.
    cursors["floor"] = CursorKind();
    Move(At("shelf"));
    m_host.Pass(2);
    cursors["shelf"] = CursorKind();
    Move(At("chest"));
    m_host.Pass(2);
    cursors["chest"] = CursorKind();
    TakeFinds();
    EXPECT_EQ(level.GetCollectedItemCount(), 8);
    Click("shelf");
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_shelf"; }));
    TakeFinds();
    EXPECT_EQ(level.GetCollectedItemCount(), 10);
    // Back to the study, where the drawn coin waits.
    Click(BackButton());
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_room"; }));
    TakeFinds();
    EXPECT_TRUE(Collected(u"obj_coin"));

    // The lamp flies in and says its line at the centre.
    ASSERT_TRUE(PassUntil([&] { return level.IsDialogRunning(); }));
    EXPECT_EQ(level.dialogues.back(), "demo01_lamp_line");
    ASSERT_TRUE(ClickThroughDialogue());
    ASSERT_TRUE(PassUntil([&] { return Collected(u"kit_lamp") && !level.IsCollectAllRunning(); }));
    m_host.Pass(9);
    const platform::gfx::PixelBuffer finds = testsupport::CheckedPassFrame(m_host);

    // The chest opens; the blade under its lid comes free.
    Click("chest");
    ASSERT_TRUE(PassUntil([&] { return Value(u"chest_open") == 1; }));
    CContactObject* chest = level.FindContactObject(u"cobj_chest", nullptr);
    ASSERT_TRUE(PassUntil([&] { return chest->actionState == CContactObject::kActionIdle; }));
    m_host.Pass(10);
    Click("blade");
    ASSERT_TRUE(PassUntil([this] { return Collected(u"kit_blade"); }));
    // The handle, the last key item, on the shelf.
    Click("shelf");
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_shelf"; }));
    Click("handle");
    ASSERT_TRUE(PassUntil([&] { return level.IsDialogRunning(); }));
    EXPECT_EQ(level.dialogues.back(), "demo01_handle_line");
    ASSERT_TRUE(ClickThroughDialogue());
    ASSERT_TRUE(PassUntil([&] { return Collected(u"kit_handle") && !level.IsCollectAllRunning(); }));
    m_host.Pass(20);
    EXPECT_EQ(level.trace,
              (Strings{"entered id_shelf", "entered id_room", "sweep", "entered id_shelf", "sweep", "all collected"}));
    Click(BackButton());
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_room"; }));
    ASSERT_TRUE(PassUntil([&] { return level.IsInventoryOpen() && !level.IsInventorySliding(); }));

    // The handle on the blade makes the knife.
    Move(InventoryPlace(u"kit_handle"));
    m_host.Pass(2);
    cursors["inventory item"] = CursorKind();
    Click(InventoryPlace(u"kit_handle"));
    EXPECT_EQ(level.GetHeldItem(), Item(u"kit_handle"));
    Click(InventoryPlace(u"kit_blade"));
    EXPECT_EQ(Value(u"knife_made"), 1);
    ASSERT_TRUE(PassUntil([this] { return Collected(u"kit_knife"); }));
    m_host.Pass(9);
    const platform::gfx::PixelBuffer knife = testsupport::CheckedPassFrame(m_host);
    // The lamp and the knife; the handle and the blade went into it.
    EXPECT_EQ(level.GetItemCount(InterfacePanelScene::kListInventory), 2);

    // The lamp does not open the door: a wrong use, and the lamp back in its place.
    ASSERT_TRUE(PassUntil([&] { return level.IsInventoryOpen() && !level.IsInventorySliding(); }));
    Click(InventoryPlace(u"kit_lamp"));
    ASSERT_EQ(level.GetHeldItem(), Item(u"kit_lamp"));
    Move(At("door"));
    m_host.Pass(2);
    cursors["lamp over door"] = CursorKind();
    Click("door");
    EXPECT_EQ(level.dialogues.back(), "id_dlg_wrong_use_item0");
    EXPECT_EQ(level.GetHeldItem(), nullptr);
    ASSERT_TRUE(ClickThroughDialogue());

    // The knife does, and is used up.
    ASSERT_TRUE(PassUntil([&] { return level.IsInventoryOpen() && !level.IsInventorySliding(); }));
    Click(InventoryPlace(u"kit_knife"));
    ASSERT_EQ(level.GetHeldItem(), Item(u"kit_knife"));
    Move(At("door"));
    m_host.Pass(2);
    cursors["knife over door"] = CursorKind();
    Click("door");
    EXPECT_EQ(Value(u"door_open"), 1);
    EXPECT_EQ(level.GetHeldItem(), nullptr);
    CContactObject* door = level.FindContactObject(u"cobj_door", nullptr);
    ASSERT_TRUE(PassUntil([&] { return door->actionState == CContactObject::kActionIdle; }));
    m_host.Pass(29);
    const platform::gfx::PixelBuffer open = testsupport::CheckedPassFrame(m_host);

    // The arrow to the yard, and the yard's entry dialogue clicked through.
    const ArrowSlot* yardSlot = nullptr;
    for (int slot = 0; slot < CChangeScreenArrow::kSlotCount; ++slot) {
        const ArrowSlot& candidate = level.GetChangeScreenArrow().GetSlot(slot);
        if (candidate.target && candidate.target->id == u"id_yard" && candidate.direction >= 0)
            yardSlot = &candidate;
    }
    ASSERT_NE(yardSlot, nullptr);
    const ArrowRect& rect = CChangeScreenArrow::kDirectionRects.at(static_cast<std::size_t>(yardSlot->direction));
    const Point arrow{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    Move(arrow);
    m_host.Pass(2);
    cursors["arrow"] = CursorKind();
    Click(arrow);
    ASSERT_TRUE(PassUntil([this] { return Screen() == u"id_yard"; }));
    ASSERT_TRUE(PassUntil([&] { return level.IsDialogRunning(); }));
    EXPECT_EQ(level.dialogues.back(), "demo01_yard_entry");
    ASSERT_TRUE(ClickThroughDialogue());

    // The lamp into the well.
    ASSERT_TRUE(PassUntil([&] { return level.IsInventoryOpen() || !level.IsInventorySliding(); }));
    if (!level.IsInventoryOpen()) {
        level.SetInventoryOpen(true, false, false, 0, -1);
        ASSERT_TRUE(PassUntil([&] { return level.IsInventoryOpen() && !level.IsInventorySliding(); }));
    }
    Click(InventoryPlace(u"kit_lamp"));
    ASSERT_EQ(level.GetHeldItem(), Item(u"kit_lamp"));
    Click("well");
    EXPECT_EQ(Value(u"well_lit"), 1);
    ASSERT_TRUE(PassUntil([&] { return level.IsDialogRunning(); }));
    EXPECT_EQ(level.dialogues.back(), "demo01_well_lit");
    ASSERT_TRUE(ClickThroughDialogue());
    m_host.Pass(29);
    const platform::gfx::PixelBuffer well = testsupport::CheckedPassFrame(m_host);

    // Escape opens the in-game menu; the game clock stands while it is open.
    Move(kFloor);
    Key(platform::input::kVkEscape);
    ASSERT_TRUE(PassUntil([&] { return level.GetInGameMenu().IsOpen(); }));
    m_host.Pass(29);
    const platform::gfx::PixelBuffer menu = testsupport::CheckedPassFrame(m_host);
    const int held = level.GetLastUpdate();
    m_host.Pass(10);
    EXPECT_EQ(level.GetLastUpdate(), held);
    cursors["menu"] = CursorKind();
    Key(platform::input::kVkEscape);
    ASSERT_TRUE(PassUntil([&] { return !level.GetInGameMenu().IsOpen(); }));
    m_host.Pass(3);
    EXPECT_GT(level.GetLastUpdate(), held);

    EXPECT_EQ(level.dialogues, (Strings{"demo01_lamp_line", "demo01_handle_line", "id_dlg_wrong_use_item0",
                                        "demo01_yard_entry", "demo01_well_lit"}));
    EXPECT_EQ(cursors, (std::map<std::string, int>{{"floor", 0},
                                                   {"shelf", 1},
                                                   {"chest", 3},
                                                   {"inventory item", 2},
                                                   {"lamp over door", 4},
                                                   {"knife over door", 3},
                                                   {"arrow", 0},
                                                   {"menu", 0}}));
    testsupport::ExpectMatchesGolden(finds, "e2e_demo_play_finds_done");
    testsupport::ExpectMatchesGolden(knife, "e2e_demo_play_knife");
    testsupport::ExpectMatchesGolden(open, "e2e_demo_play_door_open");
    testsupport::ExpectMatchesGolden(well, "e2e_demo_play_well_lit");
    testsupport::ExpectMatchesGolden(menu, "e2e_demo_play_menu");
}

} // namespace
