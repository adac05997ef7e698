// The game scene's operations the camp's script calls, each in one place.
#include "game/levels/level08/Level08Scene.h"

// Every change of this level: the whole tree, no rebuild, refused while a take runs.
bool CLevel08_Indeez::GoToScreen(std::u16string targetId, int fade) {
    return GameScene::GoToScreen(std::move(targetId), fade, nullptr, false, true);
}

bool CLevel08_Indeez::UseContactObject(const char16_t* id) {
    return GameScene::SendContactObjectCommand(id, kCommandUseHeldItem, 0, 0);
}

bool CLevel08_Indeez::StartGroupMode(const std::vector<std::u16string>& ids, int groupObject,
                                     const std::u16string& finalItemId, bool fade) {
    return GameScene::StartGroupMode(ids, groupObject, finalItemId, fade);
}

bool CLevel08_Indeez::ShowHint(int mode, const std::vector<PointF>& points) {
    return GameScene::ShowHint(mode, points);
}

void CLevel08_Indeez::StartLevelAutoSave() {
    StartAutoSave();
}

bool CLevel08_Indeez::IsEveryItemCollected() {
    return GameScene::IsAllItemsCollected();
}

void CLevel08_Indeez::SetPanelButtons(bool enabled) {
    InterfacePanelScene::SetButtonsEnabled(enabled, true);
}

void CLevel08_Indeez::ResetFindList(const std::vector<std::u16string>* ids, bool reset) {
    std::vector<std::u16string> copy = ids ? *ids : std::vector<std::u16string>();
    GameScene::ResetFindList(ids ? &copy : nullptr, reset);
}
