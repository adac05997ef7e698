// The scene services the prologue's script asks for, each in one place.
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level00/Level00Raskopki21.h"

void CLevel00_Raskopki21::ShowCursor(bool shown) {
    m_cursorVisible = shown;
}

// The contact-object command that shows or hides the object.
void CLevel00_Raskopki21::SetContactObjectVisible(const char16_t* contactId, bool visible) {
    SetObjectParam(Object(contactId), kObjVisible, visible ? 1 : 0, 0);
}

// The held item (or the empty hand) used on the object until nothing more happens; the
// policeman has no use left by the time the level asks.
void CLevel00_Raskopki21::UseHeldItemOn(const char16_t*) {}

// The current screen entered again: the level's entry and shown steps.
void CLevel00_Raskopki21::ReEnterScreen() {
    const std::u16string* screen = GetCurrentScreenId();
    OnScreenEntered(screen);
    OnScreenShown(screen);
}

void CLevel00_Raskopki21::ShowUseHint(int, PointF, PointF, const char16_t*) {}
