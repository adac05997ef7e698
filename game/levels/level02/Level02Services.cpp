// The game scene services the lock room's script asks for, each in one place.
#include "engine/scene/SceneParamCodes.h"
#include "game/levels/level02/Level02Scene.h"

// Through black; the screen's entry reaches OnScreenEntered.
void Level002Scene::GoToScreenThroughBlack(const std::u16string& screenId) {
    GoToScreen(screenId, 500, nullptr, false, true);
}

// The minigame panel in place of the toolbar while the lock is open.
void Level002Scene::EnterMinigameMode(bool on) {
    SetMinigameMode(on, true);
}

// The door's four commands as it opens: animation 1, the second use's region, the focus
// animation 1 and the focus moved.
void Level002Scene::OpenDoorObject() {
    static constexpr const char16_t* kDoor = u"id_co_door_zamok";
    ExecuteContactObjectCommand(kDoor, 0, 1, 0);
    const LevelRect region{216, 113, 145, 359};
    ExecuteContactObjectCommand(kDoor, 1, 2, &region);
    ExecuteContactObjectCommand(kDoor, 2, 1, 0);
    const PointF focus{216.0f, 114.0f};
    ExecuteContactObjectCommand(kDoor, 3, &focus);
}

void Level002Scene::SetCollectByClickNow(bool enabled) {
    SetCollectByClick(enabled);
}

void Level002Scene::SetBackButtonActiveNow(bool active) {
    SetBackButtonActive(active);
}

// The centre of the item's inventory place; the screen centre when it has none.
PointF Level002Scene::ItemPlace(const char16_t* itemId) {
    CScreenItem* item = FindItem(itemId, -1, false);
    const int slot = item ? InterfacePanelScene::FindItemSlot(item, 0, true) : -1;
    int x = 512;
    int y = 384;
    if (slot != -1)
        InterfacePanelScene::GetSlotPositionInt(0, true, slot, x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}
