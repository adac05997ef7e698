/*
 * Plays the return to the hut from its intro to the cache's key, moving between the room, the
 * cupboard and two cellars. The helpers wrap a press or a take in waits, so that an item is active
 * before it is pressed and the level idle before the next step. Progress is read from event values
 * such as "level_state", which is 0 before the glue collection, 1 during it and 2 after it.
 * Statuettes and glue gathered in the cellar, the cupboard and the room are spent on the
 * postaments, whose completion opens the cache.
 */
#include "tests/support/walk/HutReturnWalk.h"

#include "game/levels/level13/Level13Names.h"
#include "game/levels/level13/Level13Scene.h"
#include "game/scene/ScreenItem.h"

#include <cmath>
#include <string>
#include <vector>

namespace walk {

namespace {

CLevel13_HizhinaReturn* HutReturnOf(Walker& walker) {
    return dynamic_cast<CLevel13_HizhinaReturn*>(walker.Scene());
}

bool UntilHutReturnQuiet(Walker& walker, const std::string& what) {
    // Lets the last action take effect for one pass, so that an idle state from before it does not
    // end the wait at once.
    walker.Pass();
    return walker.PassUntil([&] { return walker.Idle(); }, what);
}

bool OnHutReturnScreen(Walker& walker, std::u16string_view id) {
    CLevel13_HizhinaReturn* hut = HutReturnOf(walker);
    // A missing hut or screen id counts as not being there, so this can be polled through a change
    // of screens.
    const std::u16string* current = hut ? hut->GetCurrentScreenId() : nullptr;
    return current && *current == id;
}

bool UntilOnHutReturnScreen(Walker& walker, std::u16string_view id) {
    return walker.PassUntil([&] { return OnHutReturnScreen(walker, id) && walker.Idle(); }, "on " + Narrow(id));
}

bool HutReturnBack(Walker& walker, std::u16string_view to) {
    CLevel13_HizhinaReturn* hut = HutReturnOf(walker);
    if (!walker.Check(hut != nullptr, "not in the hut"))
        return false;
    // The button is found by asking the hut about points 4 pixels apart; the first one that hits
    // is pressed. Only a search without any hit reaches the failure below.
    for (int y = 4; y < 120; y += 4)
        for (int x = 380; x < 660; x += 4)
            if (hut->IsPointOnBackButton(x, y))
                return walker.Press(x, y) && UntilOnHutReturnScreen(walker, to);
    return walker.Fail("no back button");
}

// An item where it lies, once it is active, pressed inside its take region.
bool TakeHutReturnItem(Walker& walker, std::u16string_view id) {
    CLevel13_HizhinaReturn* hut = HutReturnOf(walker);
    CScreenItem* item = hut ? hut->FindItem(id, -1, false) : nullptr;
    int x = 0;
    int y = 0;
    // The point is looked for after the item has turned active, and the closing wait keeps the
    // next press from falling into the item's flight.
    return walker.Check(item != nullptr, "no item " + Narrow(id)) &&
           walker.PassUntil([&] { return walker.Idle() && item->state == CScreenItem::kStateActive; },
                            Narrow(id) + " active") &&
           walker.Check(PointIn(*item, x, y), "no point inside " + Narrow(id)) && walker.TakeAt(id, x, y) &&
           UntilHutReturnQuiet(walker, "the level idle after taking " + Narrow(id));
}

// A press on a contact object that sets its event, then the level idle again.
bool Work(Walker& walker, int x, int y, const char16_t* event, int value) {
    // The event is waited for, not checked at once, because it may be set some passes after the
    // press. The wait ends only on the exact value, so it should be one at which the event comes
    // to rest.
    return walker.Press(x, y) && walker.PassUntil([&] { return walker.Value(event) == value; }, Narrow(event)) &&
           UntilHutReturnQuiet(walker, Narrow(event) + " done");
}

// The cache's key, freed by the lid: its flight to the panel ends the level, so the level is not
// waited for afterwards.
bool TakeFromTheCache(Walker& walker) {
    CLevel13_HizhinaReturn* hut = HutReturnOf(walker);
    CScreenItem* key = hut ? hut->FindItem(level13::kItemCacheKey, -1, false) : nullptr;
    int x = 0;
    int y = 0;
    // The lock flag is tested before the press, so a lid that did not free the key is reported as
    // such and not as a failed take.
    return walker.Check(key != nullptr && !key->keyForLocked, "the cache's key still locked") &&
           walker.Check(PointIn(*key, x, y), "no point inside the cache's key") &&
           walker.TakeAt(level13::kItemCacheKey, x, y);
}

} // namespace

bool HutReturnCupboard(Walker& walker) {
    // The fixed wait gives the finds time to land before the press on the brick. That press sets
    // "shkaf_open_state" to 2 straight away; the cupboard is fully open at 6.
    return walker.Run("when scene 19\n") &&
           walker.PassUntil([&] { return walker.Value(u"take_all_items") == 1; }, "the intro asked for") &&
           UntilHutReturnQuiet(walker, "the intro over") && walker.TakeListedFinds({u"obj_spoon", u"obj_bell"}) &&
           walker.Run("wait 3000\n") && UntilHutReturnQuiet(walker, "the finds landed") && walker.Press(230, 360) &&
           walker.CheckValue(u"shkaf_open_state", 2) &&
           walker.PassUntil([&] { return walker.Value(u"shkaf_open_state") == 6; }, "the cupboard open") &&
           UntilHutReturnQuiet(walker, "the room given back");
}

bool HutReturnPressTheShutCache(Walker& walker, const std::string& capture) {
    CLevel13_HizhinaReturn* hut = HutReturnOf(walker);
    CScreenItem* key = hut ? hut->FindItem(level13::kItemCacheKey, -1, false) : nullptr;
    int x = 0;
    int y = 0;
    // This part succeeds when nothing happens. The press is followed by a wait long enough for a
    // wrong take to show, and then the key must be uncollected and "level_state" still 0. It ends
    // in the room, as HutReturnCupboard does, so HutReturnIntoTheDarkCellar can follow either of
    // them.
    return walker.Check(key != nullptr, "no cache key") && walker.Press(120, 320) &&
           UntilOnHutReturnScreen(walker, u"id_shkaf") &&
           walker.Check(PointIn(*key, x, y), "no point inside the key") && walker.Press(x, y) &&
           walker.Run("wait 1000\n") &&
           walker.Check(!walker.Collected(level13::kItemCacheKey), "the cache's key taken under the shut lid") &&
           walker.CheckValue(u"level_state", 0) &&
           (capture.empty() || walker.Run("wait 20\ncapture " + capture + "\n")) && HutReturnBack(walker, u"id_room");
}

bool HutReturnIntoTheDarkCellar(Walker& walker) {
    // The cupboard's remark must be over before its items are pressed. The flashlight,
    // "kit_01__1", is used back in the room, because the hatch is there; using it sets
    // "podval_enter_state" to 1 and leads to the first cellar.
    return walker.Press(120, 320) && UntilOnHutReturnScreen(walker, u"id_shkaf") &&
           walker.CheckValue(u"first_zoom_to_shkaf", 1) && UntilHutReturnQuiet(walker, "the cupboard's remark over") &&
           TakeHutReturnItem(walker, u"kit_01__1") && TakeHutReturnItem(walker, u"kit_00__1") &&
           HutReturnBack(walker, u"id_room") && walker.UseItemAt(u"kit_01__1", 800, 500) &&
           walker.CheckValue(u"podval_enter_state", 1) && UntilOnHutReturnScreen(walker, u"id_podval1");
}

// The first cellar lists its finds before its key.
bool HutReturnSecondCellar(Walker& walker) {
    // The key is taken only after "take_all_items2" has reached 2. Taking it moves
    // "podval_enter_state" on to 4, and the second cellar follows without a press.
    return UntilHutReturnQuiet(walker, "the first cellar's remark over") &&
           walker.TakeListedFinds({u"obj_candle", u"obj_jar", u"obj_nail"}) &&
           walker.PassUntil([&] { return walker.Value(u"take_all_items2") == 2; }, "the first cellar's finds done") &&
           TakeHutReturnItem(walker, u"kit_00__2") &&
           walker.PassUntil([&] { return walker.Value(u"podval_enter_state") == 4; }, "the second cellar opened") &&
           UntilOnHutReturnScreen(walker, u"id_podval2");
}

bool HutReturnStatuettesAndGlue(Walker& walker) {
    return HutReturnTableStatuette(walker) && HutReturnOtherStatuettesAndGlue(walker);
}

bool HutReturnTableStatuette(Walker& walker) {
    // The table has to be worked first, as that gives access to its statuette; the wall and the
    // stone follow the same pattern.
    return Work(walker, 760, 420, u"table_state", 1) && TakeHutReturnItem(walker, u"kit_01__3");
}

namespace {

// The wall's and the stone's statuettes, then the glue collection up to its last piece.
bool OtherStatuettesAndGlueUntilItsLastPiece(Walker& walker) {
    // Each place is worked and its statuette taken before the next. The chest comes last, because
    // pressing it turns the level over to the glue collection.
    if (!Work(walker, 250, 180, u"wall_state", 1) || !TakeHutReturnItem(walker, u"kit_03__3") ||
        !Work(walker, 500, 545, u"stone_state", 1) || !TakeHutReturnItem(walker, u"kit_02__3"))
        return false;
    // The chest's remark ends in the glue collection.
    if (!walker.Press(140, 440) || !walker.CheckValue(u"start_collect_glue", 1) ||
        !walker.PassUntil([&] { return walker.Value(u"level_state") == 1; }, "the glue collection started") ||
        !UntilHutReturnQuiet(walker, "the glue collection shown"))
        return false;
    const std::vector<std::u16string> pieces = level13::GluePieceIds();
    // Writing i + 1 < size leaves out the last piece and also copes with an empty list, where size
    // - 1 would wrap round. With five pieces, i runs from 0 to 3.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (!TakeHutReturnItem(walker, pieces[i]))
            return false;
    }
    return true;
}

} // namespace

bool HutReturnGlueUntilItsLastPiece(Walker& walker) {
    return HutReturnTableStatuette(walker) && OtherStatuettesAndGlueUntilItsLastPiece(walker);
}

bool HutReturnOtherStatuettesAndGlue(Walker& walker) {
    // The last piece ends the collection, so it is taken here, apart from the loop that gathers
    // the others.
    if (!OtherStatuettesAndGlueUntilItsLastPiece(walker) || !TakeHutReturnItem(walker, level13::GluePieceIds().back()))
        return false;
    // Waits for the finished glue to land before leaving the cellar. The chair's statuette is in
    // the room, and the walk ends in the cupboard, where HutReturnPlaceStatuette does its presses.
    return walker.PassUntil([&] { return walker.Value(u"level_state") == 2; }, "the glue collection ended") &&
           UntilHutReturnQuiet(walker, "the glue landed") && walker.Collected(level13::kItemGlue) &&
           HutReturnBack(walker, u"id_room") && Work(walker, 480, 505, u"chair_state", 1) &&
           TakeHutReturnItem(walker, u"kit_01") && walker.Press(120, 320) &&
           UntilOnHutReturnScreen(walker, u"id_shkaf");
}

bool HutReturnPlaceStatuette(Walker& walker, int postament) {
    // The number must be 0 to 4, as it indexes both the level's postaments and the centres below.
    // Postament 2, for example, is pressed at 499, 420.
    const level13::Postament& target = level13::kPostaments[static_cast<std::size_t>(postament)];
    static constexpr int kCentres[] = {332, 417, 499, 584, 671};
    const int x = kCentres[postament];
    const int y = 420;
    // Glue comes first and brings the postament's event to 1; a statuette is tried only once that
    // has settled.
    if (!walker.UseItemAt(level13::kItemGlue, x, y) || !walker.CheckValue(target.stateEvent, 1) ||
        !UntilHutReturnQuiet(walker, "the postament glued"))
        return false;
    // The chair's statuette, "kit_01", serves as the wrong one, so postament 0 has to be done
    // while it is still unplaced. The refusal must leave the event at 1 and raise the reply count
    // by exactly one, say from 0 to 1. The count is read beforehand, so earlier replies do not
    // matter.
    if (postament == 0) {
        CLevel13_HizhinaReturn* hut = HutReturnOf(walker);
        const int replies = hut ? hut->GetWrongStatuetteCount() : -1;
        if (!walker.UseItemAt(u"kit_01", x, y) || !walker.CheckValue(target.stateEvent, 1) ||
            !walker.Check(hut->GetWrongStatuetteCount() == replies + 1, "no reply to the wrong statuette") ||
            !UntilHutReturnQuiet(walker, "the reply over"))
            return false;
    }
    // The right statuette takes the event from 1 to 4, which is waited for because the statuette
    // sinks first.
    return walker.UseItemAt(target.statuette, x, y) &&
           walker.PassUntil([&] { return walker.Value(target.stateEvent) == 4; }, "the statuette down") &&
           UntilHutReturnQuiet(walker, "the postament quiet");
}

bool HutReturnCache(Walker& walker) {
    // Needs all the postaments done, since nothing here opens the lid. The take is the last step,
    // with no idle wait after it, because the scene may be gone by then.
    return walker.PassUntil([&] { return walker.Value(u"kryshka_state") == level13::kCacheOpen; }, "the cache open") &&
           UntilHutReturnQuiet(walker, "the cache quiet") && TakeFromTheCache(walker);
}

} // namespace walk
