// The scene services the prologue's script asks for, each in one place.
#include "game/levels/level00/Level00Raskopki21.h"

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

void CLevel00_Raskopki21::ShowUseHint(int, PointF, PointF, const char16_t*) {}
