// The game scene's operations the bar's script calls, each in one place.
#include "game/levels/level01/Level01Scene.h"

// Every change of this level: the whole tree, no rebuild, refused while a take runs.
bool Level001Scene::GoToScreen(std::u16string targetId, int fade) {
    return GameScene::GoToScreen(std::move(targetId), fade, nullptr, false, true);
}

bool Level001Scene::SendContactObjectCommand(std::u16string id, int command, int a, int b) {
    return GameScene::SendContactObjectCommand(std::move(id), command, a, b);
}

bool Level001Scene::StartGroupMode(const std::vector<std::u16string>& ids, int groupObject,
                                   const std::u16string& finalItemId, bool fade) {
    return GameScene::StartGroupMode(ids, groupObject, finalItemId, fade);
}

bool Level001Scene::ShowHint(int mode, PointF point) {
    // The base call takes a list of points, so the single point goes in as a list of one.
    return GameScene::ShowHint(mode, std::vector<PointF>{point});
}

bool Level001Scene::TakeItem(int x, int y, CScreenItem* item, bool fromOutside) {
    return GameScene::TakeItem(x, y, item, fromOutside);
}

void Level001Scene::StartLevelAutoSave() {
    StartAutoSave();
}

int Level001Scene::GetCollectedItemCount() {
    // The GameScene qualifier is required here: a plain call would resolve to this same virtual
    // method and recurse without end. The three counters below depend on it in the same way.
    return GameScene::GetCollectedItemCount();
}

int Level001Scene::GetCollectedKeyItemCount() {
    return GameScene::GetCollectedKeyItemCount();
}

int Level001Scene::CountFindItemsTotal() {
    return GameScene::CountFindItemsTotal();
}

int Level001Scene::CountKeyItemsTotal() {
    return GameScene::CountKeyItemsTotal();
}

void Level001Scene::ResetFindList(const std::vector<std::u16string>* ids, bool reset) {
    // The base call gets a pointer to this local copy, so the caller's const list cannot be
    // changed through it. Null is passed on as null, which keeps "no list" distinct from an empty
    // list. The copy dies on return, so the pointer is good only during the call.
    std::vector<std::u16string> copy = ids ? *ids : std::vector<std::u16string>();
    GameScene::ResetFindList(ids ? &copy : nullptr, reset);
}

void Level001Scene::ClearScreenRegions(const std::u16string& screenId) {
    // The root screen is the starting point; the restore code passes "all" here as the screen id.
    GameScene::ClearScreenRegions(screenId, GetRootScreen());
}
