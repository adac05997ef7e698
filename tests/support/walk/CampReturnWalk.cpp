/*
 * Plays the camp's second visit on a Walker and checks the game's event values at each stage. The
 * steps of a part are joined so that the first one to fail ends it with false. Parts depend on
 * each other's end state: "collect_all" goes from 1 in the tent to 2 and then 3 at the dig site,
 * and the cave is entered from there. The scene is looked up anew by type where it is needed,
 * while crystals are found by following the gadget and not from fixed positions.
 */
#include "tests/support/walk/CampReturnWalk.h"

#include "engine/core/GameCodes.h"
#include "game/levels/level11/Level11Scene.h"
#include "game/scene/ScreenItem.h"

#include <initializer_list>

namespace walk {

namespace {

// The cast gives null while another scene is current, which lets CampReturnStart poll it until the
// camp arrives.
CLevel11_IndeezReturn* CampReturn(Walker& walker) {
    return dynamic_cast<CLevel11_IndeezReturn*>(walker.Scene());
}

bool OnScreen(Walker& walker, const char16_t* screen) {
    CLevel11_IndeezReturn* camp = CampReturn(walker);
    const std::u16string* id = camp ? camp->GetCurrentScreenId() : nullptr;
    return id && *id == screen;
}

// A line that starts after a delay: on until it has been said.
bool LineSaid(Walker& walker, const std::string& what) {
    CLevel11_IndeezReturn* camp = CampReturn(walker);
    // Two waits are needed: during the delay the game can already look idle, so an idle wait alone
    // could end before the line has begun.
    return walker.PassUntil([&] { return camp && camp->IsDialogRunning(); }, what + " started") &&
           walker.PassUntil([&] { return walker.Idle(); }, what + " over");
}

// The screen's id and idleness must hold in the same look, so the next press does not come while
// the change of screens is still busy.
bool EnterAt(Walker& walker, int x, int y, const char16_t* to) {
    return walker.Press(x, y) &&
           walker.PassUntil([&] { return OnScreen(walker, to) && walker.Idle(); }, "on " + Narrow(to));
}

int CountCollected(Walker& walker, std::initializer_list<const char16_t*> ids) {
    int count = 0;
    for (const char16_t* id : ids)
        count += walker.Collected(id) ? 1 : 0;
    return count;
}

// Crystals lie hidden until the gadget finds them: the pointer goes where the gadget points,
// which shows the crystal there, and presses it; until each of them is taken. The gadget takes
// presses only once its fly-in has ended: one while it flies in is lost, as a player's is.
bool TakeCrystals(Walker& walker, std::initializer_list<const char16_t*> ids) {
    CLevel11_IndeezReturn* camp = CampReturn(walker);
    if (!walker.Check(camp != nullptr, "not in the camp"))
        return false;
    // The count starts from what is already collected, and each turn must raise it. With two ids
    // and none taken, the turns run with 0 and 1 and wait for counts of 1 and 2. Counting is used
    // because the gadget, not the list, decides which crystal comes next.
    for (int taken = CountCollected(walker, ids); taken < static_cast<int>(ids.size()); ++taken) {
        const CGudget& gadget = camp->GetGudget();
        if (!walker.PassUntil(
                [&] {
                    return walker.Idle() && gadget.IsEnabled() && gadget.HasTarget() && gadget.IsVisible() &&
                           gadget.GetFadeState() == CGudget::kShown;
                },
                "the gadget pointing at a crystal"))
            return false;
        // The target is copied and cut to whole pixels, so the move and the click hit one point
        // even if the gadget turns elsewhere meanwhile.
        const PointF target = camp->GetGudget().GetTarget();
        const std::string at = At(static_cast<int>(target.x), static_cast<int>(target.y));
        if (!walker.Run("move " + at + "\nwait 600\nclick " + at + "\nwait 100\n") ||
            !walker.PassUntil([&] { return CountCollected(walker, ids) > taken; }, "a crystal taken at " + at))
            return false;
    }
    return true;
}

} // namespace

bool CampReturnStart(Walker& walker, const std::string& capture, const std::string& lineCapture) {
    if (!walker.Run("when scene 17\n") || !walker.PassUntil([&] { return CampReturn(walker) != nullptr; }, "the camp"))
        return false;
    walker.Pass();
    // An empty name skips the wait for the dialogue as well as the capture.
    if (!lineCapture.empty() &&
        !(walker.PassUntil([&] { return CampReturn(walker)->IsDialogRunning(); }, "the start dialogue") &&
          walker.Run("wait 300\ncapture " + lineCapture + "\n")))
        return false;
    return walker.PassUntil([&] { return walker.Value(u"first_dialog") == 1 && walker.Idle(); },
                            "the start dialogue over") &&
           walker.CheckValue(u"find_crystals", 1) &&
           (capture.empty() || walker.Run("wait 1000\ncapture " + capture + "\n"));
}

bool CampReturnTent(Walker& walker) {
    return TakeCrystals(walker, {u"mod_it_00", u"mod_it_01"}) && walker.CheckValue(u"collect_all", 1) &&
           LineSaid(walker, "the tent's take-all line");
}

bool CampReturnDigSite(Walker& walker) {
    // The crystal leaves "collect_all" at 2; the 3 is checked only after the line, so these two
    // steps cannot change places.
    return CampReturnDigSiteCrystal(walker) && LineSaid(walker, "the dig site's take-all line") &&
           walker.CheckValue(u"collect_all", 3);
}

bool CampReturnDigSiteCrystal(Walker& walker) {
    return EnterAt(walker, 980, 350, u"id_raskopki") && TakeCrystals(walker, {u"mod_it_02"}) &&
           walker.CheckValue(u"collect_all", 2);
}

bool CampReturnCave(Walker& walker) {
    CLevel11_IndeezReturn* camp = CampReturn(walker);
    // The "__1" ids are the cave's own crystals, apart from the tent's. Inside, the counter must
    // stand at 2 with group mode frozen; only leaving brings it to 3 and lifts the freeze.
    return EnterAt(walker, 500, 250, u"id_incave") && TakeCrystals(walker, {u"mod_it_00__1", u"mod_it_01__1"}) &&
           walker.PassUntil([&] { return walker.Value(u"incave_items_collect") == 2 && walker.Idle(); },
                            "the cave's crystals collected") &&
           walker.Check(camp->IsGroupModeFrozen(), "group mode not held back in the cave") &&
           // The back button is the way out: no dialogue ends after the second crystal.
           EnterAt(walker, 502, 28, u"id_raskopki") && walker.CheckValue(u"incave_items_collect", 3) &&
           walker.Check(!camp->IsGroupModeFrozen(), "group mode still held back out of the cave");
}

} // namespace walk
