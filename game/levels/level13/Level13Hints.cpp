// The hut's own answers to the hint questions, and the held statuettes drawn off the pointer.
#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"

using namespace level13;

namespace {

std::u16string_view IdOf(const CScreenItem* item) {
    // The view borrows the item's own id, so it must not outlive the item. A null item gives an
    // empty id, which the hint rules answer with no hint and which is no statuette.
    return item ? std::u16string_view(item->id) : std::u16string_view();
}

} // namespace

int CLevel13_HizhinaReturn::ShowLevelHint(CScreenItem* item) {
    // Taken before the level's own rules are asked and returned when these have no answer.
    const int base = HookZero(item);
    const HintAnswer answer =
        LevelHintFor(IdOf(item), CurrentScreenId(), Event(u"take_bad_fonarik"), Event(u"podval_enter_state"));
    if (answer.result == 1) {
        Say(u"id_dlg_cannot_use_now");
        return 1;
    }
    if (answer.result != 2)
        return base;
    std::vector<PointF> points;
    if (answer.target == HintTarget::kInventoryToPoint) {
        // An inventory hint needs two points, in order: the slot where the item lies now, then the
        // place to use it. The rules know just the second, so the slot is looked up here.
        const int slot = FindItemSlot(item, 0, false);
        points.push_back(GetSlotPosition(0, true, slot));
        points.push_back(answer.point);
    } else if (answer.target == HintTarget::kBackPoint) {
        points.push_back(GetBackButtonHintPoint());
    } else {
        points.push_back(answer.point);
    }
    ShowLevelHintEffect(answer.mode, points);
    return 2;
}

int CLevel13_HizhinaReturn::ShowLevelItemHint(CScreenItem* item) {
    const int base = HookZero(item);
    const HintAnswer answer = ItemHintFor(IdOf(item), CurrentScreenId(), Event(u"shkaf_open_state"));
    // ItemHintFor has no refusals, so unlike in ShowLevelHint a result is either 2 or nothing.
    if (answer.result != 2)
        return base;
    const PointF point = answer.target == HintTarget::kBackPoint ? GetBackButtonHintPoint() : answer.point;
    ShowLevelHintEffect(answer.mode, {point});
    return 2;
}

void CLevel13_HizhinaReturn::GetHeldItemOffset(CScreenItem* item, PointF& offset) {
    InterfacePanelScene::GetHeldItemOffset(item, offset);
    // Replaces both parts of the base offset: a statuette gets 20 px across and 0 down whatever
    // the base chose.
    if (IsStatuette(IdOf(item)))
        offset = {kHeldStatuetteShift, 0.0f};
}

void CLevel13_HizhinaReturn::OnDrawHeldItem(CScreenItem* held, PointF& point) {
    GameScene::OnDrawHeldItem(held, point);
    // Here the shift is added to the point the base has left, and y stays as it is.
    if (IsStatuette(IdOf(held)))
        point.x += kHeldStatuetteShift;
}
