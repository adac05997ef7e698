// The inventory row under the paper: its items, their hint lights and drawing, and the item the
// player holds in the hand.
#include "game/interface/InterfacePanelScene.h"

#include "engine/data/Log.h"
#include "engine/scene/SceneMath.h"
#include "game/interface/PanelLayout.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::TruncToInt;
using namespace panel_layout;

constexpr float kInventoryTwoPi = 2.0f * engine::kPi;
constexpr float kInventoryHalfPi = engine::kPi / 2.0f;
constexpr float kInventoryLightFadeMs = 50.0f;
// A combine pulse offers the pair to the owner again after five of its periods.
constexpr float kCombinePulses = 5.0f;
constexpr std::uint8_t kHeldPlaceAlpha = 119;
// Added to the pointer when the held picture is drawn: a pointer at (400, 300) puts the picture's
// position at (373, 227).
constexpr PointF kHeldItemOffset{-27.0f, -73.0f};

// UpdateInventoryLights moves an entry from fading in to pulsing and from fading out to off. The
// step between those two pairs is made by FadePulsingInventoryLights. Whoever changes the state
// also sets lightStart to -1, so the new phase counts its time from zero.
enum LightState { kLightFadingIn, kLightPulsing, kLightFadingOut, kLightOff };

} // namespace

// ---- Entries ----

int InterfacePanelScene::AddInventoryItem(int picture, CScreenItem* item, int listType, std::uint8_t, bool plus) {
    // A refused call leaves the row untouched and answers -1. The unnamed byte argument plays no
    // part.
    if (picture == -1 || !item || listType != kListInventory)
        return -1;
    const int index = static_cast<int>(m_inventory.size());
    // Accepted all the same: it shows once a place frees.
    if (index >= kPlaceCount)
        engine::LogWarning("interface panel: inventory item %d has no place, the row has %d", index + 1, kPlaceCount);
    PanelInventoryEntry entry;
    entry.picture = picture;
    entry.item = item;
    entry.plus = plus;
    m_inventory.push_back(entry);
    SetObjectParam(picture, kObjPlay, 2, 0);
    // The index holds only until an earlier entry is removed, since erasing moves every later
    // entry down by one.
    return index;
}

int InterfacePanelScene::RemoveInventoryItemAt(int listType, int index) {
    if (listType != kListInventory || index < 0 || index >= static_cast<int>(m_inventory.size()))
        return -1;
    // The row has no gaps: with five items, removing index 2 turns the old indexes 3 and 4 into 2
    // and 3. Items waiting beyond the last place move up into view the same way.
    m_inventory.erase(m_inventory.begin() + index);
    return index;
}

bool InterfacePanelScene::SetInventoryItemMark(CScreenItem* item, std::uint8_t) {
    return item != nullptr;
}

int InterfacePanelScene::FindItemSlot(CScreenItem* item, int listType, bool exact) const {
    if (!item)
        return -1;
    // Without exact both lists are searched and listType is ignored. The find list goes first, so
    // an item present in both answers with its find-list place. The result does not tell which
    // list it came from.
    const bool findList = !exact || listType == kListFind;
    const bool inventory = !exact || listType == kListInventory;
    if (findList) {
        const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
        for (std::size_t i = 0; i < places; ++i) {
            // Hidden entries never match but still take up their index, so the answer is the
            // position in the row and not a count of shown items.
            if (m_findList[i].shown && m_findList[i].item == item)
                return static_cast<int>(i);
        }
    }
    if (inventory) {
        const std::size_t places = std::min<std::size_t>(m_inventory.size(), kPlaceCount);
        for (std::size_t i = 0; i < places; ++i) {
            if (m_inventory[i].item == item)
                return static_cast<int>(i);
        }
    }
    return -1;
}

int InterfacePanelScene::GetItemCount(int listType) const {
    if (listType == kListInventory)
        return static_cast<int>(m_inventory.size());
    if (listType == kListFind) {
        // The limit keeps the end iterator inside the vector when the list is shorter than the
        // row. The two lists count differently: nine inventory items give 9, though two of them
        // have no place, while nine find entries with two of the first seven hidden give 5.
        const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
        return static_cast<int>(std::count_if(m_findList.begin(),
                                              m_findList.begin() + static_cast<std::ptrdiff_t>(places),
                                              [](const PanelFindListEntry& e) { return e.shown; }));
    }
    return 0;
}

CScreenItem* InterfacePanelScene::GetItemAtSlot(int listType, int index) const {
    if (index < 0)
        return nullptr;
    const auto i = static_cast<std::size_t>(index);
    // Items waiting without a place can be reached here, as the only limit is the vector's size.
    // The find list stops at the last place, and its entry is returned whether or not it is shown.
    if (listType == kListInventory)
        return i < m_inventory.size() ? m_inventory[i].item : nullptr;
    if (listType == kListFind)
        return index < kPlaceCount && i < m_findList.size() ? m_findList[i].item : nullptr;
    return nullptr;
}

bool InterfacePanelScene::CanPickInventoryItemAt(int x, int y, bool busy) const {
    // GetItemAt finds nothing while the panel is disabled or the inventory is sliding, so those
    // two conditions hold here as well without being tested again.
    return !m_heldItem && GetItemAt(x, y, kListInventory) && m_inventoryOpen && !busy;
}

// ---- Held item ----

void InterfacePanelScene::SetHeldItem(CScreenItem* item, bool holdFlag, bool drop) {
    // A null item and an item that is not in the inventory both end at end(), so either of them
    // empties the hand.
    const auto found = item ? std::find_if(m_inventory.begin(), m_inventory.end(),
                                           [item](const PanelInventoryEntry& e) { return e.item == item; })
                            : m_inventory.end();
    if (found == m_inventory.end()) {
        // The entry has to be looked up before m_heldItem is cleared below, because that pointer
        // is the only key to it. Without drop the entry stays in the row and merely stops being
        // held.
        if (drop && m_heldItem) {
            const auto held = std::find_if(m_inventory.begin(), m_inventory.end(),
                                           [this](const PanelInventoryEntry& e) { return e.item == m_heldItem; });
            if (held != m_inventory.end())
                m_inventory.erase(held);
        }
        m_heldItem = nullptr;
        m_heldList = -1;
        m_heldObject = -1;
        // Clears the flag on the whole row, so no entry stays marked once the hand is empty.
        for (PanelInventoryEntry& entry : m_inventory)
            entry.inHand = false;
        // Only states ordered before kAppearing go back to normal. Entries at kAppearing or later
        // keep their state, so an animation in progress is not cut short by emptying the hand.
        for (PanelFindListEntry& entry : m_findList) {
            if (entry.state < PanelFindListEntry::kAppearing)
                entry.state = PanelFindListEntry::kNormal;
        }
        return;
    }
    m_heldItem = item;
    m_heldList = kListInventory;
    m_holdFlag = holdFlag;
    // The entry stays in m_inventory while held. RenderInventory goes on drawing it faintly in its
    // place, and the picture handle kept in m_heldObject lets RenderHeldItem draw it at the
    // pointer.
    found->inHand = true;
    m_heldObject = found->picture;
    // Also cancels an automatic return of the paper that may be pending.
    SetInventoryOpen(true, false, false, 0, -1);
    StopTimer(m_delayTimer);
}

bool InterfacePanelScene::ReturnHeldItem(int listType) {
    if (!m_heldItem || listType < 0 || listType > 2)
        return false;
    const auto held = std::find_if(m_inventory.begin(), m_inventory.end(),
                                   [this](const PanelInventoryEntry& e) { return e.item == m_heldItem; });
    if (held == m_inventory.end())
        return false;
    // The flag is cleared while the iterator is still valid, as the erase below may end its life.
    held->inHand = false;
    // Going back to the inventory keeps the entry where it was. Any other list takes the item out
    // of the inventory altogether.
    if (listType != kListInventory)
        m_inventory.erase(held);
    // The entry has already been kept or erased above, so drop is false and this call only empties
    // the hand.
    SetHeldItem(nullptr, false, false);
    return false;
}

// ---- Lights ----

void InterfacePanelScene::UpdateInventoryLights(std::uint32_t now) {
    // The combine hook may change the inventory: indexes are checked again each turn.
    for (std::size_t i = 0; i < m_inventory.size(); ++i) {
        PanelInventoryEntry& entry = m_inventory[i];
        if (entry.lightState == kLightOff)
            continue;
        // A start of -1 means the phase has not begun. It begins at this update, so the first step
        // of each phase sees an elapsed time of 0.
        if (entry.lightStart == -1)
            entry.lightStart = static_cast<int>(now);
        // Widening to 64 bits before subtracting gives a small negative number if now is behind
        // the start, where unsigned arithmetic would wrap to a huge one.
        const float elapsed = static_cast<float>(static_cast<std::int64_t>(now) - entry.lightStart);
        switch (entry.lightState) {
        case kLightFadingIn: {
            // Brightness rises in a straight line: 25 ms gives 0.5. At 60 ms the ratio is 1.2, so
            // it is cut to 1 and the entry starts pulsing from the next update.
            float a = elapsed / kInventoryLightFadeMs;
            if (a > 1.0f) {
                a = 1.0f;
                entry.lightState = kLightPulsing;
                entry.lightStart = -1;
            }
            entry.lightAlpha = a;
            break;
        }
        case kLightPulsing: {
            // One unit of t is one full pulse: half a second in mode 1, a second in the other
            // modes.
            float t = elapsed / (entry.pulseMode == 1 ? 500.0f : 1000.0f);
            // In mode 1 the limit is passed after 2500 ms, and only an open inventory gets the
            // offer. Resetting the start makes the light pulse through another five periods before
            // the next one. Holding t at exactly 5 draws this step at full brightness.
            if (t > kCombinePulses && entry.pulseMode == 1 && m_inventoryOpen) {
                entry.lightStart = -1;
                t = kCombinePulses;
                // The item is copied out first because TryCombineItems may change the vector,
                // after which the entry reference may point at freed or shifted memory.
                CScreenItem* item = entry.item;
                if (m_heldItem)
                    TryCombineItems(m_heldItem, item);
                // The row may have become shorter than this index. The remaining entries are then
                // gone too, so the whole update can end here.
                if (i >= m_inventory.size())
                    return;
            }
            // The quarter-turn shift makes the wave start at its top: t = 0 gives 1, t = 0.5 gives
            // 0 and t = 1 gives 1 again, so it joins the end of the fade-in without a jump. The
            // entry is indexed afresh because the old reference may no longer be valid.
            m_inventory[i].lightAlpha = std::sin(kInventoryTwoPi * t + kInventoryHalfPi) / 2.0f + 0.5f;
            break;
        }
        case kLightFadingOut: {
            float a = elapsed / kInventoryLightFadeMs;
            if (a > 1.0f) {
                a = 1.0f;
                entry.lightState = kLightOff;
            }
            entry.lightAlpha = 1.0f - a;
            break;
        }
        default:
            break;
        }
    }
}

void InterfacePanelScene::FadePulsingInventoryLights() {
    for (PanelInventoryEntry& entry : m_inventory) {
        // Entries still fading in are passed over. They go on to pulse and need a later call to be
        // put out.
        if (entry.lightState == kLightPulsing) {
            entry.lightState = kLightFadingOut;
            entry.lightStart = -1;
        }
    }
}

// ---- Drawing ----

void InterfacePanelScene::RenderInventory(const SpriteHolder& holder) {
    // The hint light and the plus mark are single objects reused for every place. They are moved
    // and drawn once per entry, so their position after the loop is that of the last entry drawn
    // with them.
    const PointF slide = *m_slideOffset;
    EAniObject* light = GetAniObject(m_hintLight);
    EAniObject* plus = GetAniObject(m_plusMark);
    const std::size_t places = std::min<std::size_t>(m_inventory.size(), kPlaceCount);
    for (std::size_t i = 0; i < places; ++i) {
        const PanelInventoryEntry& entry = m_inventory[i];
        const PointF place{kInventoryPlaceX[i] + slide.x, kInventoryPlaceY + slide.y};

        if (light && entry.lightState != kLightOff) {
            light->PlayAnimation(1, -1);
            light->SetPosition(place.x - 3.0f, place.y + 1.0f);
            light->SetAlpha(static_cast<std::uint8_t>(TruncToInt(entry.lightAlpha * 255.0f)));
            light->Draw(holder);
        }

        // The held item leaves a faint copy in its place, at 119 of 255, while RenderHeldItem
        // draws it opaque at the pointer.
        const std::uint8_t alpha = entry.item == m_heldItem ? kHeldPlaceAlpha : 255;
        if (EAniObject* picture = GetAniObject(entry.picture)) {
            // The picture is an ordinary object of the panel whose own placing must survive this
            // pass. Its state is saved, overwritten with a plain top-left layout at full scale,
            // and put back after the draw.
            const PointF position = picture->GetPosition();
            const bool visible = picture->IsVisible();
            const int orientation = picture->GetOrientation();
            const PointF scale = picture->GetScale();
            const std::uint32_t color = picture->GetColor();
            const float rotation = picture->GetRotation();
            picture->SetAlpha(alpha);
            picture->SetOrientation(EAniObject::kOrientTopLeft);
            picture->SetUniformScale(1.0f);
            picture->SetRotation(0.0f);
            picture->SetVisible(true);
            picture->SetPositionVector(place);
            picture->Draw(holder);
            picture->SetPositionVector(position);
            picture->SetVisible(visible);
            picture->SetOrientation(orientation);
            picture->SetColor(color, true);
            picture->SetScaleVector(scale);
            picture->SetRotation(rotation);
        }

        if (plus && entry.plus) {
            // Uses the same alpha as the picture, so the mark dims together with a held item.
            plus->SetAlpha(alpha);
            plus->SetPositionVector(place);
            plus->Draw(holder);
        }
    }
}

void InterfacePanelScene::RenderHeldItem(const SpriteHolder& holder, PointF pointer) {
    EAniObject* held = GetAniObject(m_heldObject);
    // Both are needed: the item pointer says that something is held, and the handle may still fail
    // to give an object.
    if (!m_heldItem || !held)
        return;
    const bool visible = held->IsVisible();
    // The new position is left on the object. RenderInventory sets its own position before drawing
    // the same picture in the row.
    held->SetPosition(pointer.x + kHeldItemOffset.x, pointer.y + kHeldItemOffset.y);
    held->SetAlpha(255);
    held->SetVisible(true);
    PointF offset;
    GetHeldItemOffset(m_heldItem, offset);
    // The inventory's own offset (the picture centred in its place) comes back for the place.
    const PointF placeOffset = held->GetAnimationOffset();
    held->SetAnimationOffset(offset);
    held->Draw(holder);
    held->SetAnimationOffset(placeOffset);
    // Visibility was forced on for the draw alone. Putting it back keeps an otherwise hidden
    // picture from appearing outside these passes.
    held->SetVisible(visible);
}
