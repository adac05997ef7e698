// The scene services the prologue's script asks for, each in one place.
#include "game/levels/level00/Level00Scene.h"

void CLevel00_Raskopki21::ShowCursor(bool shown) {
    m_cursorVisible = shown;
}

void CLevel00_Raskopki21::SetContactObjectVisible(const char16_t* contactId, bool visible) {
    SendContactObjectCommand(contactId, kCommandVisible, visible ? 1 : 0, 0);
}

// The held item (or the empty hand) used on the object until nothing more happens.
void CLevel00_Raskopki21::UseHeldItemOn(const char16_t* contactId) {
    SendContactObjectCommand(contactId, kCommandUseHeldItem, 0, 0);
}

// The current screen entered again through black, once no take runs: the level's entry and
// shown steps follow as the screen comes back.
void CLevel00_Raskopki21::ReEnterScreen() {
    if (const std::u16string* screen = GetCurrentScreenId())
        GoToScreen(*screen, 500, GetRootScreen(), false, true);
}

// Mode 1 circles the place alone; mode 2 circles both ends and flies from the item to its use,
// the hint then belonging to that inventory item.
void CLevel00_Raskopki21::ShowUseHint(int mode, PointF from, PointF to, const char16_t* itemId) {
    if (mode == 2) {
        m_hintItem = itemId ? FindItemById(itemId, -1, false) : nullptr;
        ShowHint(2, {from, to});
        return;
    }
    ShowHint(mode, {to});
}
