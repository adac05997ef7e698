/*
 * Chooses the level's answer to a hint request from the held item, the current screen and the
 * story events. ShowLevelHint goes through its rules from top to bottom and the first match
 * decides, so moving a rule can change the answer. A match either speaks a refusal or points at
 * places on the screen, and the returned code tells the caller which; kHintNotHandled means no
 * rule applied.
 */
#include "game/scene/ScreenItem.h"
#include "game/temple/level/Level10Temple.h"

#include <vector>

namespace {

constexpr int kHintNotHandled = 0;
constexpr int kHintDialog = 1;
constexpr int kHintShown = 2;

} // namespace

int CLevel10_Temple::RefuseHint(const char16_t* dialog) {
    Say(dialog);
    return kHintDialog;
}

// Passes two points, the item's slot and then the target, so the hint links the item with the
// place to use it.
int CLevel10_Temple::HintFromItem(CScreenItem* item, int mode, PointF target) {
    int x = 0;
    int y = 0;
    GetSlotPositionInt(0, true, FindItemSlot(item, 0, false), x, y);
    ShowHint(mode, {PointF{static_cast<float>(x), static_cast<float>(y)}, target}, 0);
    return kHintShown;
}

int CLevel10_Temple::HintAt(int mode, PointF point) {
    ShowHint(mode, {point}, 0);
    return kHintShown;
}

int CLevel10_Temple::ShowLevelHint(CScreenItem* item) {
    // Without an item the id is empty and matches none of the kits, so the id tests below need no
    // null check.
    const std::u16string id = item ? item->id : std::u16string();
    const bool noItem = item == nullptr;
    if (noItem && Event(u"first_take") == 0)
        return ShowLevelItemHint(FindItemById(u"kit_00", 1, false));
    const bool boxParts = id == u"kit_03__3" || id == u"kit_02__3";
    if (boxParts && IsCurrentScreen(u"id_room2") && Event(u"standup_portal") == 1)
        return HintFromItem(item, 7, PointF{64.0f, 434.0f});
    // LiftArrivedStep sets lift_from_podval when the lift has come up; before that the crystal is
    // refused.
    if (id == u"kit_green_crystal__1" && Event(u"lift_from_podval") == 0)
        return RefuseHint(u"id_dlg_cannot_use_now");
    const bool redRoom = IsCurrentScreen(u"id_room4");
    if (redRoom && id == u"kit_01__1") {
        // Blue is asked for before green. Once both are placed, this item falls through to the
        // rules below.
        if (Event(u"blue_crystal") == 0)
            return HintFromItem(item, 2, PointF{238.0f, 273.0f});
        if (Event(u"green_crystal") == 0)
            return HintFromItem(item, 2, PointF{630.0f, 294.0f});
    }
    if (!redRoom && (IsCurrentScreen(u"id_room") || IsCurrentScreen(u"id_room2") || IsCurrentScreen(u"id_room3")) &&
        id == u"kit_01__1" && Event(u"return_to_temple_from_indeez2") < 2)
        return RefuseHint(u"id_dlg_cannot_use_now");
    if (redRoom && id == u"kit_05__3" && Event(u"blue_crystal") == 0)
        return HintFromItem(item, 2, PointF{854.0f, 514.0f});
    if (redRoom && id == u"kit_06__3" && Event(u"green_crystal") == 0)
        return HintFromItem(item, 2, PointF{301.0f, 539.0f});
    const bool crystalsPlaced = Event(u"green_crystal") != 0 && Event(u"blue_crystal") != 0;
    if (crystalsPlaced && noItem) {
        // On a screen not listed here the platform gives no hint, and the lever rules below still
        // get their turn.
        if (Event(u"portal_platform_state") == 3) {
            if (IsCurrentScreen(u"id_room"))
                return HintAt(0, PointF{516.0f, 569.0f});
            if (IsCurrentScreen(u"id_room2"))
                return HintAt(6, PointF{64.0f, 434.0f});
            if (IsCurrentScreen(u"id_room3") || redRoom)
                return HintAt(6, PointF{45.0f, 339.0f});
        }
        if (Event(u"rychag_place_state") == 0 && redRoom && Event(u"unlock_rychag_in_room5") == 0)
            return HintAt(0, PointF{733.0f, 350.0f});
        if (Event(u"rychag_place_state") != 0 && Event(u"tota_opened") == 0)
            return HintAt(0, PointF{887.0f, 499.0f});
    }
    if (crystalsPlaced && boxParts && Event(u"standup_portal") == 0)
        return RefuseHint(u"id_dlg_cannot_use_now");
    // One missing tail is enough for the refusal, but only while old_device_state is 0.
    if (id == u"kit_03" && (Event(u"left_postament_tail") == 0 || Event(u"right_postament_tail") == 0) &&
        Event(u"old_device_state") == 0)
        return RefuseHint(u"id_dlg_cannot_use_now");
    return kHintNotHandled;
}

// Refuses kit_03 while skatulka_state is 0, and the two box parts until postament_crystal_show
// reaches 6. A null item is accepted and gives kHintNotHandled.
int CLevel10_Temple::ShowLevelItemHint(CScreenItem* item) {
    const std::u16string id = item ? item->id : std::u16string();
    if ((id == u"kit_03" && Event(u"skatulka_state") == 0) ||
        ((id == u"kit_03__3" || id == u"kit_02__3") && Event(u"postament_crystal_show") < 6))
        return RefuseHint(u"id_dlg_tota_hint_none");
    return kHintNotHandled;
}
