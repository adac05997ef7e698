// Weak stand-ins for the level hooks that are declared but whose bodies live in another branch of
// work not yet merged here: each forwards to the game scene's own behaviour, so the level links and
// the tests run. A real definition in the level library takes precedence; delete this file once
// those bodies are in.
#include "game/temple/level/Level10Temple.h"

#define TEMPLE_ABSENT_HOOK __attribute__((weak))

TEMPLE_ABSENT_HOOK void CLevel10_Temple::PlayTakeSound(CScreenItem* item) {
    GameScene::PlayTakeSound(item);
}
TEMPLE_ABSENT_HOOK int CLevel10_Temple::OnTakenItemArrived(CScreenItem* item) {
    return GameScene::OnTakenItemArrived(item);
}
TEMPLE_ABSENT_HOOK int CLevel10_Temple::OnTakenItemStored(CScreenItem* item) {
    return GameScene::OnTakenItemStored(item);
}
TEMPLE_ABSENT_HOOK bool CLevel10_Temple::GetItemFlightStart(CScreenItem* item, PointF& start) {
    return GameScene::GetItemFlightStart(item, start);
}
TEMPLE_ABSENT_HOOK bool CLevel10_Temple::IsItemDrawn(CScreenItem* item) {
    return GameScene::IsItemDrawn(item);
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::OnComicsEnd() {}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::OnGudgetValue(int value) {
    GameScene::OnGudgetValue(value);
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::OnGudgetTarget(bool found, int value, CScreenItem* item) {
    GameScene::OnGudgetTarget(found, value, item);
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::AfterAllTaken() {
    InterfacePanelScene::AfterAllTaken();
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::DrawOverScreen(const SpriteHolder& holder) {
    GameScene::DrawOverScreen(holder);
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::DrawBeforePanel(const SpriteHolder& holder) {
    GameScene::DrawBeforePanel(holder);
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::DrawBeforeGudget(const SpriteHolder& holder) {
    GameScene::DrawBeforeGudget(holder);
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::OnBeforeDrawContactObject(const SpriteHolder& holder,
                                                                   const std::u16string* contactId) {
    GameScene::OnBeforeDrawContactObject(holder, contactId);
}
TEMPLE_ABSENT_HOOK void CLevel10_Temple::OnAfterDrawContactObject(const SpriteHolder& holder,
                                                                  const std::u16string* contactId) {
    GameScene::OnAfterDrawContactObject(holder, contactId);
}
TEMPLE_ABSENT_HOOK bool CLevel10_Temple::WriteSideSave(const std::u16string&) {
    return false;
}
