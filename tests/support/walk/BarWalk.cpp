#include "tests/support/walk/BarWalk.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/levels/level01/Level01Scene.h"

namespace walk {

namespace {

Level001Scene* Bar(Walker& walker) {
    return dynamic_cast<Level001Scene*>(walker.Scene());
}

} // namespace

bool BarCups(Walker& walker) {
    // The start comics is read; the barman's line; the cups paper.
    if (!walker.Run("when scene 2\n") || !walker.ReadComics("the start comics") ||
        !walker.PassUntil(
            [&] { return Bar(walker) && Bar(walker)->GetGroupState() == GameScene::kGroupCollecting && walker.Idle(); },
            "the cups paper"))
        return false;
    Level001Scene* bar = Bar(walker);
    for (int i = 1; i <= Level001Scene::kCupCount; ++i) {
        const std::u16string id =
            u"mod_it_id_beer_cup" +
            (i == 10 ? std::u16string(u"10") : std::u16string(1, static_cast<char16_t>(u'0' + i)));
        const CScreenItem* cup = bar->FindItem(id, -1, false);
        int x = 0;
        int y = 0;
        if (!walker.Check(cup != nullptr && PointIn(*cup, x, y), "no place to press cup " + std::to_string(i)) ||
            !walker.Run("move " + At(x, y) + "\nwait 100\nclick " + At(x, y) + "\nwait 400\n"))
            return false;
    }
    return walker.PassUntil(
               [&] { return walker.Value(u"beer_cups_given") == 1 && bar->GetCupDeliveryStep() == 4 && walker.Idle(); },
               "the cups handed over") &&
           walker.Check(!bar->IsGroupModeActive(), "group mode still on");
}

bool BarHall(Walker& walker) {
    // The finds' end gives the clothes and puts the key items on the paper: the recipe's first
    // half, the board, the fruit from the fridge, the mouse hole's key and the gin from the
    // cupboard it opens.
    return walker.TakeListedFinds({u"obj_glass", u"obj_fork", u"obj_spoon", u"obj_hat", u"obj_candle", u"obj_horseshoe",
                                   u"obj_dice", u"obj_cards", u"obj_pipe", u"obj_coin", u"obj_boot", u"obj_lamp",
                                   u"obj_bell", u"obj_feather", u"obj_key_old", u"obj_mug"}) &&
           walker.PassUntil([&] { return walker.Collected(u"id_odezhda") && walker.Idle(); }, "the clothes given") &&
           walker.TakeKeyItem(u"id_cxema1") && walker.TakeKeyItem(u"id_kuh_doska_and_knife") &&
           walker.Press(880, 480) && walker.CheckValue(u"open_xolodilnik", 1) &&
           walker.TakeKeyItem(u"id_lemon_dolka") && walker.TakeKeyItem(u"id_orange_dolka") && walker.Press(661, 619) &&
           walker.CheckValue(u"key_from_norka", 1) && walker.TakeKeyItem(u"id_key_norka") &&
           walker.UseItemAt(u"id_key_norka", 70, 400) &&
           walker.PassUntil([&] { return walker.Idle(); }, "the cupboard open") &&
           walker.CheckValue(u"shkaf_open", 1) && walker.TakeKeyItem(u"id_jin");
}

bool BarMachine(Walker& walker) {
    // Entered by a press; each bottle and fruit slice taken from the strip and pressed on its
    // place; the switch raises the keys.
    if (!walker.Press(540, 340) ||
        !walker.PassUntil(
            [&] { return walker.Idle() && Bar(walker) && Bar(walker)->GetViewState() == Level001Scene::kViewMachine; },
            "the machine shown") ||
        !walker.TakeKeyItem(u"id_cxema2") || !walker.UseItemAt(u"id_jin", 370, 190) ||
        !walker.UseItemAt(u"id_lemon_dolka", 395, 85) || !walker.UseItemAt(u"id_orange_dolka", 465, 85) ||
        !walker.TakeKeyItem(u"id_brendy") || !walker.UseItemAt(u"id_brendy", 320, 190) ||
        !walker.TakeKeyItem(u"id_grenadine") || !walker.UseItemAt(u"id_grenadine", 420, 190) ||
        !walker.PassUntil([&] { return walker.Idle(); }, "the machine filled"))
        return false;
    for (const char16_t* name : {u"brendy_insert", u"jin_insert", u"grenadine_insert", u"lemon_dolka_insert",
                                 u"orange_dolka_insert", u"cxema1_take", u"cxema2_take", u"recept_complete"})
        if (!walker.CheckValue(name, 1))
            return false;
    Level001Scene* bar = Bar(walker);
    if (!walker.Press(540, 330) ||
        !walker.PassUntil([&] { return walker.Idle() && bar->IsMinigameMode() && bar->GetKeySparkleWait() == 0; },
                          "the keys raised") ||
        !walker.CheckValue(u"onoff_value", 1))
        return false;
    for (const int x : {515, 555, 591, 475, 435})
        if (!walker.Press(x, 529))
            return false;
    return walker.CheckValue(u"apparat_buttons_combo", 5) && walker.CheckValue(u"coctail_is_complete", 1) &&
           walker.Press(575, 620) &&
           walker.PassUntil([&] { return walker.Idle() && walker.Value(u"coctail_out") == 1; }, "the cocktail out");
}

bool BarFarewell(Walker& walker, BarFarewellSeen& seen) {
    seen = {};
    if (!walker.TakeKeyItem(u"id_nedo_coctail"))
        return false;
    // The farewell comics is read; its end asks for the next level with its start stage: the game
    // builds it in that same pass (the bar is gone after it) or refuses it, keeping the bar. What
    // the bar shows is noted after every pass it stays for.
    EGame& game = walker.Host().Game();
    const auto note = [&] {
        Level001Scene* bar = Bar(walker);
        if (!bar)
            return;
        if (bar->GetViewState() == Level001Scene::kViewFinishComics)
            seen.comicsEnd = bar->GetEventStore().GetEventValue(u"comics_end");
        seen.key2Taken = bar->GetEventStore().GetEventValue(u"key2_take");
        seen.cocktailTaken = bar->GetEventStore().GetEventValue(u"coctail_take");
        seen.clothesChanged = game.GetDialogSystem().GetEventValue(u"main_pers_change_clothes");
    };
    const std::function<void()> afterPass = walker.afterPass;
    walker.afterPass = [&] {
        if (afterPass)
            afterPass();
        note();
    };
    note();
    const bool asked =
        walker.ReadComics("the farewell comics") &&
        walker.PassUntil(
            [&] {
                Level001Scene* bar = Bar(walker);
                return seen.comicsEnd != -1 && (!bar || !bar->IsComicsPlaying()) &&
                       (game.GetTargetSceneId() == kSceneLevel003 || game.Command(kCmdGetSceneParameter, 0) == 3);
            },
            "the farewell over and the next level asked for", 1500);
    walker.afterPass = afterPass;
    if (asked)
        walker.Pass();
    return asked;
}

} // namespace walk
