// Where things of the panel are: the point queries the owner asks.
#include "game/interface/InterfacePanelScene.h"

#include "game/interface/PanelLayout.h"

namespace {

// A button's focus rectangle at its position, whole pixels.
bool OnButtonArea(const EButton* button, int x, int y) {
    if (!button)
        return false;
    const EButton::FocusRect focus = button->GetFocusRect();
    const PointF position = button->GetPosition();
    const int left = static_cast<int>(position.x) + focus.offsetX;
    const int top = static_cast<int>(position.y) + focus.offsetY;
    return left <= x && x < left + focus.width && top <= y && y < top + focus.height;
}

} // namespace

void InterfacePanelScene::GetBackButtonObjects(std::vector<int>* handles) const {
    if (!handles)
        return;
    handles->push_back(m_backButton);
    handles->push_back(m_backButtonBacking);
}

bool InterfacePanelScene::IsPointOnPanel(int x, int y, bool withBackButton) const {
    using namespace panel_layout;
    if (kPanelBand.Contains(x, y) || kPanelCorner.Contains(x, y))
        return true;
    if (withBackButton && OnButtonArea(GetButton(m_backButton), x, y))
        return true;
    for (const int handle : {m_inventoryButton, m_mainMenuButton, m_diaryButton, m_wordHintButton}) {
        if (OnButtonArea(GetButton(handle), x, y))
            return true;
    }
    return false;
}

bool InterfacePanelScene::IsPointOnBackButton(int x, int y) {
    EButton* button = GetButton(m_backButton);
    return button && button->HitTest(x, y);
}

bool InterfacePanelScene::IsPointInItemRow(int x, int y) const {
    return m_enabled && panel_layout::kItemRow.Contains(x, y);
}

void InterfacePanelScene::GetSlotPositionInt(int listType, bool centre, int index, int& x, int& y) const {
    using namespace panel_layout;
    x = -1;
    y = -1;
    // Places run 0 to 6 in both rows; only the group point answers for an eighth.
    if (index < 0 || index > kPlaceCount || (index == kPlaceCount && listType != 1))
        return;
    switch (listType) {
    case 0:
        x = static_cast<int>(kInventoryPlaceX[index]);
        y = static_cast<int>(kInventoryPlaceY);
        break;
    case 1:
        x = static_cast<int>(kGroupPointX);
        y = static_cast<int>(kGroupPointY);
        break;
    case 3:
        x = static_cast<int>(kFindPlaceX[index]);
        y = static_cast<int>(kPaperClosed.y + kFindPlaceBelowPaper);
        break;
    default:
        return;
    }
    if (centre) {
        x += static_cast<int>(kHalfCell);
        y += static_cast<int>(kHalfCell);
    }
    if (!m_inventoryOpen || IsInventorySliding()) {
        x += static_cast<int>(m_keyItemsOffset.x);
        y += static_cast<int>(m_keyItemsOffset.y);
    }
}
