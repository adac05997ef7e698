/*
 * Plays the camp level from its intro comics to the well, checking after each action both the
 * named event values and the step counters the scene itself exposes. Items taken in one part are
 * used in later ones, so the parts have to run in order: the herbs collected at the fire go into
 * the cauldron, and the rope from the excavation serves the well. Helpers change screens by a
 * press and then wait for the new screen's id together with an idle game.
 */
#include "tests/support/walk/CampWalk.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level08/Level08Scene.h"

namespace walk {

namespace {

CLevel08_Indeez* Camp(Walker& walker) {
    return dynamic_cast<CLevel08_Indeez*>(walker.Scene());
}

bool UntilIdle(Walker& walker, const std::string& what) {
    // One pass runs before the first look, so that the idleness from before the last action is not
    // taken for its end.
    walker.Pass();
    return walker.PassUntil([&] { return walker.Idle(); }, what);
}

// A point on the panel's back button, found by asking the panel.
bool BackButtonPoint(Walker& walker, int& x, int& y) {
    CLevel08_Indeez* camp = Camp(walker);
    if (!camp)
        return false;
    // Tries points 4 pixels apart, row by row, over x 380 to 656 and y 4 to 116, and stops at the
    // first hit with x and y left on it. After a false return the coordinates must not be used.
    for (y = 4; y < 120; y += 4)
        for (x = 380; x < 660; x += 4)
            if (camp->IsPointOnBackButton(x, y))
                return true;
    return false;
}

bool Back(Walker& walker, const char16_t* to) {
    int x = 0;
    int y = 0;
    CLevel08_Indeez* camp = Camp(walker);
    // The search comes first and fails without a camp, so the press has a real point and the wait
    // can use the camp pointer without its own null test.
    return walker.Check(BackButtonPoint(walker, x, y), "no back button") && walker.Press(x, y) &&
           walker.PassUntil(
               [&] {
                   const std::u16string* id = camp->GetCurrentScreenId();
                   return id && *id == to && walker.Idle();
               },
               "back on " + Narrow(to));
}

bool Enter(Walker& walker, int x, int y, const char16_t* to) {
    // The pointer is fetched once for the whole wait: this suits a change of screens inside the
    // level, not a change of scene.
    CLevel08_Indeez* camp = Camp(walker);
    return walker.Press(x, y) && walker.PassUntil(
                                     [&] {
                                         const std::u16string* id = camp->GetCurrentScreenId();
                                         return id && *id == to && walker.Idle();
                                     },
                                     "on " + Narrow(to));
}

} // namespace

bool CampIntro(Walker& walker) {
    // The scene is asked for again in each look, because the camp may not be current yet when the
    // wait begins.
    if (!walker.Run("when scene 11\n") ||
        !walker.PassUntil([&] { return Camp(walker) && Camp(walker)->IsComicsPlaying(); }, "the intro comics"))
        return false;
    CLevel08_Indeez* camp = Camp(walker);
    // The click falls in the middle of a 1024 by 768 screen and comes only after the comics have
    // run a while. The room counts as given back when the mode has gone from 1 to 0 and the start
    // marker is -1.
    return walker.Check(camp->GetMode() == 1, "the camp not in its comics mode") &&
           walker.Run("wait 1500\nclick 512 384\nwait 500\n") &&
           walker.PassUntil([&] { return camp->GetMode() == 0 && camp->GetStartMarker() == -1; },
                            "the room after the intro") &&
           walker.CheckValue(u"take_all_items", 1) && UntilIdle(walker, "the first talk over");
}

bool CampSpiritHerbsAndFire(Walker& walker) {
    CLevel08_Indeez* camp = Camp(walker);
    // The finds are taken before the press that calls the spirit. Its event value is checked
    // straight after that press, while the herb collection comes only after talks and so is waited
    // for.
    if (!walker.TakeListedFinds({u"obj_feather", u"obj_pipe", u"obj_bead"}) || !walker.Press(330, 370) ||
        !walker.CheckValue(u"lovez_to_kruk", 2555) ||
        !walker.PassUntil([&] { return camp->GetGroupState() == GameScene::kGroupCollecting && walker.Idle(); },
                          "the herb collection", 1500) ||
        !walker.CheckValue(u"say_after_duh", 2) || !walker.CheckValue(u"collect_herbal_state", 1))
        return false;
    // The nine herbs of the group; "mod_it_03" is not among them. Each is pressed by a move and a
    // click of its own, and the result is checked for the whole group after the loop.
    for (const char16_t* herb : {u"mod_it_00", u"mod_it_01", u"mod_it_02", u"mod_it_04", u"mod_it_05", u"mod_it_06",
                                 u"mod_it_07", u"mod_it_08", u"mod_it_09"}) {
        const CScreenItem* item = camp->FindItem(herb, -1, false);
        int x = 0;
        int y = 0;
        // The null test stands before PointIn, which needs a real item and fills in the x and y
        // used below.
        if (!walker.Check(item != nullptr && PointIn(*item, x, y), "no place to press " + Narrow(herb)) ||
            !walker.Run("move " + At(x, y) + "\nwait 100\nclick " + At(x, y) + "\nwait 400\n"))
            return false;
    }
    // The end of the collection needs four things at once: the talk's value at 2, the herbs in the
    // inventory, group mode off and the game idle. Only then are the firewood taken and the fire
    // lit.
    return walker.PassUntil(
               [&] {
                   return walker.Value(u"talk_after_collect_herbal") == 2 && walker.Collected(u"kit_00_trava") &&
                          !camp->IsGroupModeActive() && walker.Idle();
               },
               "the herbs collected and the keeper's talk over", 1500) &&
           walker.CheckValue(u"take_trava", 1) && walker.TakeKeyItem(u"kit_xvorost") &&
           walker.UseItemAt(u"kit_xvorost", 525, 505) && walker.CheckValue(u"flame_state", 1) &&
           walker.Check(camp->GetFireLit() == 1, "the fire not lit") &&
           walker.Run("wait 2500\ncapture e2e_camp_fire_night\n");
}

bool CampSorrelAndHerbs(Walker& walker) {
    CLevel08_Indeez* camp = Camp(walker);
    // The spade comes first because it uncovers the sorrel. Sorrel and herbs then go to the same
    // point, 545, 420, one after the other, with an idle wait between them so that the second does
    // not arrive during the first one's animation. The step values 4, 3 and 2 are what each
    // animation's counter must show when it is done.
    return walker.TakeKeyItem(u"kit_lopata") && walker.UseItemAt(u"kit_lopata", 750, 590) &&
           UntilIdle(walker, "the digging over") && walker.Check(camp->GetSpadeStep() == 4, "the spade not done") &&
           walker.TakeKeyItem(u"kit_schavel__2") && walker.UseItemAt(u"kit_schavel__2", 545, 420) &&
           UntilIdle(walker, "the sorrel in") && walker.Check(camp->GetSorrelStep() == 3, "the sorrel not in") &&
           walker.UseItemAt(u"kit_00_trava", 545, 420) && UntilIdle(walker, "the herbs in") &&
           walker.CheckValue(u"use_trava", 2) && walker.Check(camp->GetHerbDropStep() == 2, "the herbs not dropped");
}

bool CampBrewDogAndLetter(Walker& walker) {
    if (!walker.TakeKeyItem(u"kit_vedro_full") || !walker.UseItemAt(u"kit_vedro_full", 545, 420))
        return false;
    CLevel08_Indeez* camp = Camp(walker);
    // The steam is waited for at 1 and then at 0; a wait for 0 alone could pass before the brew
    // had even started. The cup goes in only after that, and the full cup is what the dog is
    // given. The letter counts as shown once its font has reached alpha 255, fully opaque, so the
    // capture does not catch it fading in.
    if (!walker.PassUntil([&] { return camp->GetBrewSteamRunning() == 1; }, "the brew started") ||
        !walker.CheckValue(u"use_vedro", 2) || !walker.CheckValue(u"podstavka_state", 3) ||
        !walker.PassUntil([&] { return camp->GetBrewSteamRunning() == 0; }, "the brew ready") ||
        !UntilIdle(walker, "the brew's line over") || !walker.TakeKeyItem(u"kit_03_cup") ||
        !walker.UseItemAt(u"kit_03_cup", 545, 420) ||
        !walker.PassUntil([&] { return walker.Collected(u"kit_cup_full") && walker.Idle(); }, "the cup filled") ||
        !walker.Check(camp->GetLadleStep() == 4, "the ladle not done") ||
        !walker.UseItemAt(u"kit_cup_full", 775, 480) ||
        !walker.PassUntil([&] { return camp->GetMode() == 2 && camp->GetLetterFont().GetAlpha() == 255; },
                          "the letter shown", 1000) ||
        !walker.Run("wait 20\ncapture e2e_camp_letter\n"))
        return false;
    // The value is checked while the letter is still up; its flight and the talk after it are
    // waited for next, and the panel must be on again at the end.
    return walker.CheckValue(u"give_detonator", 4) &&
           walker.PassUntil([&] { return walker.Value(u"indeez_gogo_after_state") == 1; }, "the letter flown") &&
           UntilIdle(walker, "the talk after the letter over") &&
           walker.Check(camp->IsPanelEnabled(), "the panel off after the letter");
}

bool CampFellTheTree(Walker& walker) {
    // The chest has to be opened for the saw before leaving for the excavation. The rope,
    // "kit_02__1", is not needed for the tree: it is taken here for CampCactiStaplesAndWell, which
    // uses it without taking it.
    return walker.Press(890, 585) && walker.CheckValue(u"sunduk_state", 1) && walker.TakeKeyItem(u"kit_pila") &&
           Enter(walker, 980, 350, u"id_raskopki") && walker.TakeKeyItem(u"kit_02__1") &&
           walker.UseItemAt(u"kit_pila", 860, 340) &&
           walker.PassUntil([&] { return walker.Value(u"tree_state") == 4 && walker.Idle(); }, "the tree felled");
}

bool CampCactiStaplesAndWell(Walker& walker, const std::string& capture) {
    CLevel08_Indeez* camp = Camp(walker);
    // Starts at the excavation, where CampFellTheTree ends, and goes into the cave and back, since
    // the well is outside. Three actions share the point 135, 350: the rope brings "kolodez_state"
    // to 1, the bucket brings it to 2, and a bare press draws the load up. The well's step reads
    // -1 with the bucket down, 4 while it rises and 5 when it is up; the capture therefore waits
    // for 4 and a little longer.
    return walker.TakeKeyItem(u"kit_machete") && Enter(walker, 500, 250, u"id_incave") &&
           walker.UseItemAt(u"kit_machete", 320, 450) && UntilIdle(walker, "the cacti cut") &&
           walker.Check(camp->GetCactusStep() == 13, "the cactus not done") && walker.TakeKeyItem(u"kit_hammer") &&
           walker.UseItemAt(u"kit_hammer", 950, 400) && UntilIdle(walker, "the staples driven") &&
           walker.Check(camp->GetStaplesStep() == 22, "the staples not done") && walker.TakeKeyItem(u"kit_vedro__2") &&
           Back(walker, u"id_raskopki") && walker.UseItemAt(u"kit_02__1", 135, 350) &&
           walker.CheckValue(u"kolodez_state", 1) && walker.UseItemAt(u"kit_vedro__2", 135, 350) &&
           UntilIdle(walker, "the bucket down") && walker.CheckValue(u"kolodez_state", 2) &&
           walker.Check(camp->GetWellStep() == -1, "the bucket not down") && walker.Press(135, 350) &&
           (capture.empty() || (walker.PassUntil([&] { return camp->GetWellStep() == 4; }, "the bucket rising") &&
                                walker.Run("wait 900\ncapture " + capture + "\n"))) &&
           UntilIdle(walker, "the bucket up") && walker.Check(camp->GetWellStep() == 5, "the bucket not up") &&
           walker.Take(u"kit_01__1");
}

bool CampAfterTheLetter(Walker& walker) {
    // The empty braces make an empty capture name, which skips the wait for the rising bucket and
    // its picture.
    return CampFellTheTree(walker) && CampCactiStaplesAndWell(walker, {});
}

} // namespace walk
