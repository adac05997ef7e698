// Where things of the panel are: the point queries the owner asks.
#include "game/interface/InterfacePanelScene.h"

#include "engine/scene/SceneMath.h"
#include "game/interface/PanelLayout.h"

#include <algorithm>

namespace {

// A button's focus rectangle at its position, whole pixels.
bool OnButtonArea(const EButton* button, int x, int y) {
    // A handle that gives no button simply contains no point, so callers can pass the result of
    // GetButton unchecked.
    if (!button)
        return false;
    const EButton::FocusRect focus = button->GetFocusRect();
    const PointF position = button->GetPosition();
    // The position is cut to whole pixels before the offsets are added. The area is half open: an
    // 87 by 34 rectangle at (462, 11) covers x from 462 to 548 and y from 11 to 44.
    const int left = static_cast<int>(position.x) + focus.offsetX;
    const int top = static_cast<int>(position.y) + focus.offsetY;
    return engine::HalfOpenRectContains(left, top, left + focus.width, top + focus.height, x, y);
}

} // namespace

void InterfacePanelScene::GetBackButtonObjects(std::vector<int>* handles) const {
    if (!handles)
        return;
    // Handles are appended and the vector is not cleared, so a caller can gather objects from
    // several sources in one list.
    handles->push_back(m_backButton);
    handles->push_back(m_backButtonBacking);
}

bool InterfacePanelScene::IsPointOnPanel(int x, int y, bool withBackButton) const {
    using namespace panel_layout;
    // The fixed areas are tried first and settle the answer without looking up any button. The
    // back button counts only when the caller asks for it.
    if (kPanelBand.Contains(x, y) || kPanelCorner.Contains(x, y))
        return true;
    if (withBackButton && OnButtonArea(GetButton(m_backButton), x, y))
        return true;
    return IsPointOnPanelButton(x, y);
}

bool InterfacePanelScene::IsPointOnPanelButton(int x, int y) const {
    // Only the rectangles are compared. A hidden button, such as the word hint button after Init,
    // still claims its area.
    for (const int handle : {m_inventoryButton, m_mainMenuButton, m_diaryButton, m_wordHintButton}) {
        if (OnButtonArea(GetButton(handle), x, y))
            return true;
    }
    return false;
}

bool InterfacePanelScene::IsPointOnBackButton(int x, int y) {
    EButton* button = GetButton(m_backButton);
    // This asks the button's own hit test, whereas IsPointOnPanel uses the focus rectangle, so the
    // two can differ at the edges.
    return button && button->HitTest(x, y);
}

bool InterfacePanelScene::IsPointInItemRow(int x, int y) const {
    return m_enabled && panel_layout::kItemRow.Contains(x, y);
}

void InterfacePanelScene::GetSlotPositionInt(int listType, bool centre, int index, int& x, int& y) const {
    using namespace panel_layout;
    // Both coordinates stay at -1 when the index or the list type is refused, which is how a
    // caller can tell that there is no position.
    x = -1;
    y = -1;
    if (index < 0 || index > kPlaceCount)
        return;
    // Both rows have seven places; an eighth item waits in the last one's place.
    const int place = std::min(index, kPlaceCount - 1);
    // The index chooses a place in the inventory and find rows. The group has one point, whatever
    // the index.
    switch (listType) {
    case kListInventory:
        x = static_cast<int>(kInventoryPlaceX[place]);
        y = static_cast<int>(kInventoryPlaceY);
        break;
    case kListGroup:
        x = static_cast<int>(kGroupPointX);
        y = static_cast<int>(kGroupPointY);
        break;
    case kListFind:
        x = static_cast<int>(kFindPlaceX[place]);
        // Measured from the closed paper, so the answer does not change while the paper moves.
        // HitTestSlot follows the paper's current position instead.
        y = static_cast<int>(kPaperClosed.y + kFindPlaceBelowPaper);
        break;
    default:
        return;
    }
    // Half a cell turns the top-left corner into the middle of the place. It is added to the
    // group's point as well.
    if (centre) {
        x += static_cast<int>(kHalfCell);
        y += static_cast<int>(kHalfCell);
    }
    if (KeyItemsOffsetApplies()) {
        // Offsets come from saves too: cut them safely.
        x += engine::TruncToInt(m_keyItemsOffset.x);
        y += engine::TruncToInt(m_keyItemsOffset.y);
    }
}

CScreenItem* InterfacePanelScene::GetItemAt(int x, int y, int listType) const {
    return GetItemAtPoint(static_cast<float>(x), static_cast<float>(y), listType);
}

CScreenItem* InterfacePanelScene::GetItemAtF(float x, float y, int listType) const {
    return GetItemAtPoint(x, y, listType);
}

CScreenItem* InterfacePanelScene::GetItemAtPoint(float x, float y, int listType) const {
    using namespace panel_layout;
    // While the row slides nothing can be picked, so a click cannot land on an item that is
    // passing by.
    if (!m_enabled || IsInventorySliding())
        return nullptr;
    // The same slide offset is used by RenderInventory, which keeps the clickable squares under
    // the drawn pictures.
    PointF shift = *m_slideOffset;
    if (KeyItemsOffsetApplies()) {
        shift.x += m_keyItemsOffset.x;
        shift.y += m_keyItemsOffset.y;
    }
    // Squares of the inventory places: left and top edges outside, right and bottom inside.
    const auto inPlace = [&](std::size_t i) {
        const float left = kInventoryPlaceX[i] + shift.x;
        const float top = kInventoryPlaceY + shift.y;
        const auto size = static_cast<float>(kCellSize);
        return left < x && x <= left + size && top < y && y <= top + size;
    };
    if (listType == kListBoth || listType == kListInventory) {
        const std::size_t places = std::min<std::size_t>(m_inventory.size(), kPlaceCount);
        for (std::size_t i = 0; i < places; ++i) {
            // The held item's own place reads as empty, so the item in the hand is never reported
            // as the target under the pointer.
            if (inPlace(i) && m_inventory[i].item != m_heldItem)
                return m_inventory[i].item;
        }
    }
    if (listType == kListBoth || listType == kListFind) {
        const std::size_t places = std::min<std::size_t>(m_findList.size(), kPlaceCount);
        for (std::size_t i = 0; i < places; ++i) {
            if (m_findList[i].shown && inPlace(i))
                return m_findList[i].item;
        }
    }
    return nullptr;
}

int InterfacePanelScene::HitTestSlot(int x, int y, int type) const {
    using namespace panel_layout;
    // The type has its own numbers here: 0 is the find list, 3 is the inventory, and anything else
    // answers -1.
    const bool findList = type == 0;
    if (!findList && type != 3)
        return -1;
    PointF shift;
    // The key-item offset counts only while the inventory is closed.
    if (!m_inventoryOpen)
        shift = m_keyItemsOffset;
    const std::size_t count = findList ? m_findList.size() : m_inventory.size();
    const std::size_t places = std::min<std::size_t>(count, kPlaceCount);
    for (std::size_t i = 0; i < places; ++i) {
        // A hidden entry is skipped but keeps its index, so later entries stay at their own
        // places.
        if (findList && !m_findList[i].shown)
            continue;
        const float placeX = findList ? kFindPlaceX[i] : kInventoryPlaceX[i];
        const float placeY = findList ? m_paperCurrent->y + kFindPlaceBelowPaper : kInventoryPlaceY;
        // The sum is cut to whole pixels, not its parts: 10.6 plus 0.6 gives 11, where cutting
        // each first would give 10. A held item's place is still reported, unlike in
        // GetItemAtPoint.
        const int left = engine::TruncToInt(placeX + shift.x);
        const int top = engine::TruncToInt(placeY + shift.y);
        if (Rect{left, top, left + kCellSize, top + kCellSize}.Contains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}
