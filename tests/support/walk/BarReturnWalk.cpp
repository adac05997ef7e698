/*
 * Plays the second visit to the bar in two stretches, each beginning with a wait for scene 18: the
 * start dialogue, the finds and the key in one, the finish comics in the other. Progress is judged
 * by the level's stored values, its screen id and its stage.
 */
#include "tests/support/walk/BarReturnWalk.h"

#include "engine/core/GameCodes.h"
#include "game/levels/level12/Level12Scene.h"

namespace walk {

namespace {

CLevel12_BarReturn* BarReturn(Walker& walker) {
    return dynamic_cast<CLevel12_BarReturn*>(walker.Scene());
}

} // namespace

bool BarReturnStart(Walker& walker, const std::string& capture) {
    if (!walker.Run("when scene 18\n") || !walker.PassUntil([&] { return BarReturn(walker) != nullptr; }, "the bar"))
        return false;
    // One pass is run before Idle() is first asked, since an idle reading taken before the
    // dialogue begins would end the wait at once.
    walker.Pass();
    return walker.PassUntil([&] { return walker.Idle(); }, "the start dialogue over") &&
           walker.CheckValue(u"first_dialog", 1) && walker.CheckValue(u"find_medalion_part2", 1) &&
           (capture.empty() || walker.Run("wait 500\ncapture " + capture + "\n"));
}

bool BarReturnFinds(Walker& walker) {
    return walker.TakeListedFinds({u"obj_mug", u"obj_key_ring", u"obj_bottle"}) &&
           walker.PassUntil([&] { return walker.Value(u"count_taked_items") == 3 && walker.Idle(); },
                            "three items counted");
}

bool BarReturnKey(Walker& walker) {
    CLevel12_BarReturn* bar = BarReturn(walker);
    if (!walker.Check(bar != nullptr, "not in the bar") || !walker.Press(540, 340) ||
        !walker.PassUntil(
            [&] {
                const std::u16string* id = bar->GetCurrentScreenId();
                return id && *id == u"id_room2" && walker.Idle();
            },
            "in the machine room"))
        return false;
    // The last find gives the key, which flies to the panel; its arrival hands the game over to
    // the next level, so nothing is waited for after the take.
    return walker.Take(u"it_04__1");
}

// Needs the level to have been entered at stage 1, which is checked before the click. The scene is
// looked up again on each pass of the last wait, because the bar may be gone once the comics end;
// that counts as over too.
bool BarReturnFinishComics(Walker& walker) {
    if (!walker.Run("when scene 18\n") ||
        !walker.PassUntil([&] { return BarReturn(walker) && BarReturn(walker)->IsComicsPlaying(); },
                          "the finish comics"))
        return false;
    CLevel12_BarReturn* bar = BarReturn(walker);
    return walker.Check(bar->GetStage() == 1, "the bar not in its comics stage") &&
           walker.Run("wait 1500\nclick 512 384\nwait 500\n") &&
           walker.PassUntil([&] { return !BarReturn(walker) || !BarReturn(walker)->IsComicsPlaying(); },
                            "the comics over");
}

} // namespace walk
