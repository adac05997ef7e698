// The inventory row, the held item and the place queries on a hand-driven clock.
#include "tests/game/interface/PanelTestEnv.h"

#include <gmock/gmock.h>

namespace {

using paneltest::Item;
using paneltest::ItemName;
using paneltest::PanelTest;
using testing::ElementsAre;
using testing::IsEmpty;

// Milliseconds between updates in these tests; a change of light or slide is noticed at an update,
// so times are exact to one such step.
constexpr std::uint32_t kInventoryStep = 10;

// Tests act on the panel through points or item calls, run updates to a chosen time, then compare
// its state and the log of its hooks. Take hands over that log and empties it, so a check sees
// what came since the last Take. List 0 is the inventory and 3 the find list. FillFindList(n)
// supplies items 1 to n, so the items of AddThree, from 4 on, do not clash with them.
class InventoryTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(MakePanel());
        RunUntil(1000, kInventoryStep);
        m_panel->Take();
    }

    // Items 4, 5, 6 with pictures in places 0 to 2.
    void AddThree() {
        for (int i = 0; i < 3; ++i) {
            const int picture = m_panel->AddAniObject(kPictures[i]);
            // The index must equal i, as the tests rely on item 4 in place 0, 5 in place 1 and 6
            // in place 2.
            ASSERT_NE(picture, -1);
            ASSERT_EQ(m_panel->AddInventoryItem(picture, Item(4 + i), 0, 0, i == 2), i);
        }
    }

    const PanelInventoryEntry& Slot(int i) const { return m_panel->GetInventory().at(static_cast<std::size_t>(i)); }

    static constexpr const char16_t* kPictures[] = {u"demo_items/map.xml", u"demo_items/knife.xml",
                                                    u"demo_items/rope.xml"};
};

TEST_F(InventoryTest, AddingAndRemovingItems) {
    const int picture = m_panel->AddAniObject(u"demo_items/map.xml");
    // Refused in turn: no picture, no item, and list 3. The 0 returned by the fourth call shows
    // that none of them left an entry behind.
    EXPECT_EQ(m_panel->AddInventoryItem(-1, Item(1), 0, 0, false), -1);
    EXPECT_EQ(m_panel->AddInventoryItem(picture, nullptr, 0, 0, false), -1);
    EXPECT_EQ(m_panel->AddInventoryItem(picture, Item(1), 3, 0, false), -1);
    EXPECT_EQ(m_panel->AddInventoryItem(picture, Item(1), 0, 0, true), 0);
    EXPECT_EQ(m_panel->GetAniObject(picture)->GetCurrentAnimation(), 2);
    EXPECT_TRUE(Slot(0).plus);
    EXPECT_EQ(Slot(0).lightState, 3);
    EXPECT_EQ(m_panel->RemoveInventoryItemAt(1, 0), -1);
    EXPECT_EQ(m_panel->RemoveInventoryItemAt(0, 1), -1);
    EXPECT_EQ(m_panel->RemoveInventoryItemAt(0, -1), -1);
    EXPECT_EQ(m_panel->RemoveInventoryItemAt(0, 0), 0);
    EXPECT_EQ(m_panel->GetItemCount(0), 0);
    // The mark belongs to the item, not to a place: item 1 has just been removed and the call
    // still succeeds.
    EXPECT_TRUE(m_panel->SetInventoryItemMark(Item(1), 1));
    EXPECT_FALSE(m_panel->SetInventoryItemMark(nullptr, 1));

    // Places fill left to right; the next place of a full row is the last one.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(m_panel->GetNextInventoryPosition(false).x,
                  std::vector<float>({318, 394, 469, 547, 622, 698, 775})[i]);
        m_panel->AddInventoryItem(picture, Item(i + 1), 0, 0, false);
    }
    EXPECT_EQ(m_panel->GetNextInventoryPosition(false).x, 775.0f);
    EXPECT_EQ(m_panel->GetNextInventoryPosition(true).y, 720.5f);

    // An eighth item is kept, with a warning, and shows once a place frees.
    testing::internal::CaptureStderr();
    // Index 7 is one past the places 0 to 6. GetItemAtSlot reads the list and finds item 8, while
    // FindItemSlot gives -1 because the item has no place.
    EXPECT_EQ(m_panel->AddInventoryItem(picture, Item(8), 0, 0, false), 7);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("inventory item 8 has no place"));
    EXPECT_EQ(m_panel->GetNextInventoryPosition(false).x, 775.0f);
    EXPECT_EQ(m_panel->GetItemAtSlot(0, 7), Item(8));
    m_panel->SetInventoryOpenNow(true);
    EXPECT_EQ(m_panel->FindItemSlot(Item(8), 0, true), -1);
    EXPECT_EQ(m_panel->GetItemAt(800, 720, 0), Item(7));
    // Removing entry 0 moves the rest one place left. Items 2 to 8 then fill places 0 to 6, and x
    // = 800, inside the last place that starts at 775, gives item 8.
    m_panel->RemoveInventoryItemAt(0, 0);
    EXPECT_EQ(m_panel->GetItemAt(800, 720, 0), Item(8));
}

TEST_F(InventoryTest, SlotQueriesCoverBothLists) {
    m_panel->FillFindList(3);
    AddThree();
    // Item 2 is now in both lists, at index 1 of the find list and index 3 of the inventory, so an
    // answer tells which list was read.
    m_panel->AddInventoryItem(m_panel->AddAniObject(u"demo_items/lamp.xml"), Item(2), 0, 0, false);
    const struct {
        CScreenItem* item;
        int type;
        // When true, the search stays in the list named by type. When false, both lists are
        // searched, the find list first: item 2 asked for in list 0 gives 1, not 3, and item 4
        // asked for in list 1 is found at 0.
        bool exact;
        int slot;
    } finds[] = {
        {Item(2), 0, false, 1},
        {Item(2), 0, true, 3},
        {Item(2), 3, true, 1},
        {Item(4), 3, true, -1},
        {Item(4), 1, true, -1},
        {Item(4), 1, false, 0},
        {nullptr, 3, false, -1},
        // Fillers are not shown.
        {Item(0), 3, true, -1},
    };
    for (const auto& f : finds)
        EXPECT_EQ(m_panel->FindItemSlot(f.item, f.type, f.exact), f.slot) << ItemName(f.item) << " " << f.type;

    EXPECT_EQ(m_panel->GetItemCount(0), 4);
    // Three of the seven places hold items and four the filler Item(0). The count leaves fillers
    // out, but GetItemAtSlot returns them: index 6 gives Item(0), index 7 null.
    EXPECT_EQ(m_panel->GetItemCount(3), 3);
    EXPECT_EQ(m_panel->GetItemCount(1), 0);
    const struct {
        int type;
        int index;
        CScreenItem* item;
    } slots[] = {{0, 1, Item(5)}, {3, 2, Item(3)}, {3, 6, Item(0)}, {3, 7, nullptr},
                 {1, 0, nullptr}, {0, 9, nullptr}, {0, -1, nullptr}};
    for (const auto& s : slots)
        EXPECT_EQ(m_panel->GetItemAtSlot(s.type, s.index), s.item) << s.type << " " << s.index;
}

TEST_F(InventoryTest, PointsFindThePlacesUnderThem) {
    m_panel->FillFindList(2);
    AddThree();
    // Squares open on the left and top edges; HitTestSlot counts the other way round.
    const struct {
        int x;
        int y;
        int type;
        CScreenItem* item;
    } points[] = {
        {318, 700, 0, nullptr},  {319, 700, 0, Item(4)}, {389, 756, 0, Item(4)}, {389, 757, 0, nullptr},
        {319, 685, 0, nullptr},  {400, 700, 0, Item(5)}, {550, 700, 0, nullptr}, {400, 700, 3, Item(2)},
        {400, 700, -1, Item(5)}, {470, 700, 3, nullptr}, {400, 700, 1, nullptr},
    };
    // Place 0 takes x from 319 to 389, and 756 is its last y. At x = 400 both lists have an item,
    // so the type decides: 0 and -1 give item 5, 3 gives item 2. In list 3, x = 470 lies on a
    // filler and gives null.
    for (const auto& p : points)
        EXPECT_EQ(m_panel->GetItemAt(p.x, p.y, p.type), p.item) << p.x << "," << p.y << " " << p.type;
    EXPECT_EQ(m_panel->GetItemAtF(319.5f, 700.0f, 0), Item(4));

    // The inventory square differs from the one above: 314 to 384 across and 687 to 757 down all
    // count, ends included.
    EXPECT_EQ(m_panel->HitTestSlot(314, 687, 0), 0);
    EXPECT_EQ(m_panel->HitTestSlot(384, 757, 0), 0);
    EXPECT_EQ(m_panel->HitTestSlot(385, 757, 0), -1);
    EXPECT_EQ(m_panel->HitTestSlot(384, 758, 0), -1);
    EXPECT_EQ(m_panel->HitTestSlot(466, 700, 0), -1);
    EXPECT_EQ(m_panel->HitTestSlot(318, 685, 3), 0);
    EXPECT_EQ(m_panel->HitTestSlot(547, 700, 3), -1);
    EXPECT_EQ(m_panel->HitTestSlot(400, 700, 1), -1);

    // While the paper is up the key-items offset moves the places.
    m_panel->FillFindList(1);
    // With one item in the find list the places move 228 to the right: 314 becomes 542 and 319
    // becomes 547.
    m_panel->BeginScreenKeyItems(u"cellar", false);
    EXPECT_EQ(m_panel->HitTestSlot(314, 700, 0), -1);
    EXPECT_EQ(m_panel->HitTestSlot(542, 700, 0), 0);
    EXPECT_EQ(m_panel->GetItemAt(547, 700, 3), Item(1));
    m_panel->SetInventoryOpenNow(true);
    EXPECT_EQ(m_panel->HitTestSlot(318, 700, 3), 0);
    EXPECT_EQ(m_panel->GetItemAt(319, 700, 0), Item(4));

    // Nothing is found while the panel is disabled or the paper moves.
    m_panel->SetButtonsEnabled(false, true);
    EXPECT_EQ(m_panel->GetItemAt(319, 700, 0), nullptr);
    // Enabled again first, so that the next null comes from the slide alone.
    m_panel->SetButtonsEnabled(true, true);
    m_panel->SetInventoryOpen(false, false, true, 0, -1);
    EXPECT_EQ(m_panel->GetItemAt(319, 700, 0), nullptr);
}

// Press returns 3 when an item is picked, 4 when the held one is dropped, 0 when nothing changes
// hands and -1 when the panel takes no press. The first press gives 0 because the inventory is
// still closed.
TEST_F(InventoryTest, PressesPickAndDropTheItem) {
    AddThree();
    EXPECT_EQ(m_panel->Press(330, 700), 0);
    m_panel->SetInventoryOpenNow(true);
    EXPECT_TRUE(m_panel->CanPickInventoryItemAt(330, 700, false));
    EXPECT_FALSE(m_panel->CanPickInventoryItemAt(330, 700, true));
    EXPECT_FALSE(m_panel->CanPickInventoryItemAt(700, 700, false));

    EXPECT_EQ(m_panel->Press(330, 700), 3);
    EXPECT_EQ(m_panel->GetHeldItem(), Item(4));
    EXPECT_EQ(m_panel->GetHeldList(), 0);
    EXPECT_EQ(m_panel->GetHeldObject(), Slot(0).picture);
    EXPECT_TRUE(Slot(0).inHand);
    EXPECT_FALSE(m_panel->GetHoldFlag());
    EXPECT_THAT(m_panel->Take(), ElementsAre("picked item4"));
    EXPECT_FALSE(m_panel->CanPickInventoryItemAt(400, 700, false));

    const struct {
        int x;
        int y;
        int result;
        bool stillHeld;
    } presses[] = {
        {600, 300, 0, true},  // outside the row
        {400, 700, 0, true},  // on another item: the owner combines
        {330, 700, 4, false}, // its own place counts as empty
    };
    // The rows share one held item, so order matters: the first two must leave it in the hand for
    // the third to drop.
    for (const auto& p : presses) {
        EXPECT_EQ(m_panel->Press(p.x, p.y), p.result) << p.x;
        EXPECT_EQ(m_panel->GetHeldItem() != nullptr, p.stillHeld) << p.x;
    }
    EXPECT_FALSE(Slot(0).inHand);
    EXPECT_EQ(m_panel->GetItemCount(0), 3);

    // An empty place of the row drops too, also while the panel is disabled.
    EXPECT_EQ(m_panel->Press(480, 700), 3);
    EXPECT_EQ(m_panel->Press(700, 700), 4);
    EXPECT_EQ(m_panel->Press(480, 700), 3);
    m_panel->SetButtonsEnabled(false, true);
    // A held item can still be dropped on a disabled panel; with the hand empty the same press
    // gives -1.
    EXPECT_EQ(m_panel->Press(480, 700), 4);
    EXPECT_EQ(m_panel->Press(480, 700), -1);
}

TEST_F(InventoryTest, HeldItemIsReturnedOrDropped) {
    AddThree();
    m_panel->FillFindList(2);
    EXPECT_FALSE(m_panel->ReturnHeldItem(0));

    const struct {
        int list;
        std::size_t count;
        bool emptied;
    } returns[] = {{3, 3, false}, {0, 3, true}, {1, 2, true}};
    // List 3 leaves item 5 in the hand, list 0 empties the hand and keeps the entry, list 1
    // empties it and removes the entry. The result is false in all three cases, so it does not
    // tell whether the hand was emptied. List 1 must come last, as item 5 is gone after it.
    for (const auto& r : returns) {
        m_panel->SetHeldItem(Item(5), true, false);
        ASSERT_EQ(m_panel->GetHeldItem(), Item(5));
        EXPECT_TRUE(m_panel->GetHoldFlag());
        EXPECT_FALSE(m_panel->ReturnHeldItem(r.list));
        EXPECT_EQ(m_panel->GetInventory().size(), r.count) << r.list;
        EXPECT_EQ(m_panel->GetHeldItem() == nullptr, r.emptied) << r.list;
        m_panel->SetHeldItem(nullptr, false, false);
    }

    // Dropping removes the item from the inventory only when asked.
    m_panel->SetHeldItem(Item(4), false, false);
    m_panel->SetHeldItem(nullptr, false, false);
    EXPECT_EQ(m_panel->FindItemSlot(Item(4), 0, true), 0);
    m_panel->SetHeldItem(Item(4), false, false);
    m_panel->SetHeldItem(nullptr, false, true);
    EXPECT_EQ(m_panel->FindItemSlot(Item(4), 0, true), -1);
    EXPECT_EQ(m_panel->GetHeldList(), -1);
    EXPECT_EQ(m_panel->GetHeldObject(), -1);

    // An item not in the inventory empties the hand; lights of the find list stop.
    m_panel->SetHeldItem(Item(6), false, false);
    // Item 1 is in the find list but not in the inventory, so asking for it also takes item 6 out
    // of the hand.
    m_panel->SetHeldItem(Item(1), false, false);
    EXPECT_EQ(m_panel->GetHeldItem(), nullptr);
}

TEST_F(InventoryTest, TakingAnItemCancelsTheAutomaticReturn) {
    AddThree();
    m_panel->SetInventoryOpen(true, true, true, 0, -1);
    RunUntil(m_now + 400, kInventoryStep);
    ASSERT_TRUE(m_panel->IsInventoryOpen());
    // At 400 ms the paper has landed, after 200 ms, and its 1500 ms rest is running. The next 2500
    // ms would take in the return if it were still armed.
    m_panel->SetHeldItem(Item(4), false, false);
    RunUntil(m_now + 2500, kInventoryStep);
    EXPECT_TRUE(m_panel->IsInventoryOpen());

    // Holding an item with the paper up slides it down.
    m_panel->SetHeldItem(nullptr, false, false);
    m_panel->SetInventoryOpenNow(false);
    m_panel->SetHeldItem(Item(5), false, false);
    EXPECT_TRUE(m_panel->IsInventoryOpen());
    EXPECT_TRUE(m_panel->IsInventorySliding());
}

// An entry's light goes through states 0 coming on, 1 pulsing, 2 fading and 3 dark. combineAnswer
// is the hook's reply to an offered pair: true gives pulse mode 1, false gives 0.
TEST_F(InventoryTest, CombinePulseOffersThePairEveryTwoAndAHalfSeconds) {
    AddThree();
    m_panel->SetInventoryOpenNow(true);
    m_panel->combineAnswer = true;
    EXPECT_EQ(m_panel->Press(330, 700), 3);
    m_panel->Take();

    // The held item's own place does not light.
    m_panel->Move(330, 700);
    RunUntil(m_now + 100, kInventoryStep);
    EXPECT_EQ(Slot(0).lightState, 3);

    m_panel->Move(420, 700);
    // A limit equal to m_now still runs one update, which starts the light and makes the first
    // offer.
    RunUntil(m_now, kInventoryStep);
    EXPECT_EQ(Slot(1).lightState, 0);
    EXPECT_EQ(Slot(1).pulseMode, 1);
    // No hover cue while holding.
    EXPECT_THAT(m_panel->Take(), ElementsAre("combine item4 item5"));
    RunUntil(m_now + 50, kInventoryStep);
    ASSERT_EQ(Slot(1).lightState, 1);
    // Origin for the times below. The alpha is near 0 after 250 ms, the second offer comes at +
    // 2510 but not yet at + 2500, and the third has come by + 5030.
    const std::uint32_t pulse = m_now;
    RunUntil(pulse + 250, kInventoryStep);
    EXPECT_NEAR(Slot(1).lightAlpha, 0.0f, 1e-3f);
    RunUntil(pulse + 2500, kInventoryStep);
    EXPECT_THAT(m_panel->Take(), IsEmpty());
    RunUntil(pulse + 2510, kInventoryStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("combine item4 item5"));
    RunUntil(pulse + 5030, kInventoryStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("combine item4 item5"));

    // A refused pair pulses slowly and is not offered again; a right press fades it.
    m_panel->combineAnswer = false;
    m_panel->Move(490, 700);
    RunUntil(m_now + 20, kInventoryStep);
    EXPECT_EQ(Slot(1).lightState, 2);
    EXPECT_EQ(Slot(2).pulseMode, 0);
    RunUntil(m_now + 3000, kInventoryStep);
    EXPECT_THAT(m_panel->Take(), ElementsAre("combine item4 item6"));
    EXPECT_EQ(Slot(2).lightState, 1);
    EXPECT_EQ(m_panel->OnRButtonDown(490, 700, 0), 0);
    EXPECT_EQ(Slot(2).lightState, 2);
    RunUntil(m_now + 60, kInventoryStep);
    EXPECT_EQ(Slot(2).lightState, 3);
}

TEST_F(InventoryTest, HeldItemIsDrawnAtThePointer) {
    AddThree();
    Frame([&](const SpriteHolder& holder) { m_panel->RenderHeldItem(holder, {500.0f, 400.0f}); });
    m_panel->SetInventoryOpenNow(true);
    m_panel->Press(400, 700);
    EAniObject* held = m_panel->GetAniObject(m_panel->GetHeldObject());
    // Hidden and nearly transparent beforehand, to show that the draw raises the alpha to 255 and
    // still leaves the picture hidden.
    held->SetVisible(false);
    held->SetAlpha(10);
    m_panel->heldItemOffset = {3.0f, 4.0f};
    // The offset that centres the picture in its inventory place.
    held->SetAnimationOffset({19.0f, 20.0f});
    Frame([&](const SpriteHolder& holder) { m_panel->RenderHeldItem(holder, {500.0f, 400.0f}); });
    EXPECT_EQ(held->GetPosition().x, 473.0f);
    EXPECT_EQ(held->GetPosition().y, 327.0f);
    EXPECT_EQ(held->GetAlpha(), 255);
    EXPECT_FALSE(held->IsVisible());
    // Drawn at the pointer with the level's offset alone, then centred in its place again.
    const platform::gfx::Rect drawn = held->GetFrameRect();
    // Position plus animation offset: 473 + 19 = 492, and below it 327 + 20 = 347.
    EXPECT_EQ(drawn.left, 492);
    EXPECT_EQ(drawn.top, 347);
}

} // namespace
