/*
 * Holds the waits and presses shared by the temple walks. They rest on Temple(), which looks up
 * the current scene, and on TempleReady(), which clicks dialog lines away until the temple accepts
 * play. Waits that may span a change of scene look the temple up again on each pass, so that no
 * stale pointer is used. The gadget wait keeps one temple instead, which must stay current while
 * it runs.
 */
#include "tests/support/walk/TempleWalk.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
#include "game/scene/Gudget.h"
#include "game/temple/level/Level10Temple.h"

namespace walk {

CLevel10_Temple* Temple(Walker& walker) {
    return dynamic_cast<CLevel10_Temple*>(walker.Scene());
}

bool TempleReady(Walker& walker, const std::string& what) {
    const bool ready = walker.PassUntil(
        [&] {
            CLevel10_Temple* temple = Temple(walker);
            if (!temple || temple->IsScreenFadeRunning())
                return false;
            // After the click the pass still reports not ready, so the state is judged afresh next
            // time and several lines in a row are clicked away one by one.
            if (temple->IsDialogRunning()) {
                walker.Run(ReadOnClick(*temple) + "wait 60\n");
                return false;
            }
            return temple->IsReadyForPlay();
        },
        what);
    return ready;
}

bool TempleFirstArrival(Walker& walker) {
    if (!walker.Run("when scene 16\n") || !walker.PassUntil(
                                              [&] {
                                                  CLevel10_Temple* temple = Temple(walker);
                                                  // Its line may already have been clicked away
                                                  // by the press that ended the level before.
                                                  return temple && temple->Event(u"find_father") == 1;
                                              },
                                              "the first arrival's line"))
        return false;
    return TempleReady(walker, "the blue room given to the player") &&
           walker.Check(Temple(walker)->GetLevelMode() == CLevel10_Temple::kModeRoom, "room play") &&
           walker.Run("wait 600\ncapture e2e_temple_first_room\n");
}

bool TempleMinigameOpen(Walker& walker, int mode) {
    if (!walker.Run("when scene 16\n") || !walker.PassUntil(
                                              [&] {
                                                  CLevel10_Temple* temple = Temple(walker);
                                                  return temple && temple->GetLevelMode() == mode &&
                                                         temple->IsMinigameMode();
                                              },
                                              "minigame mode " + std::to_string(mode)))
        return false;
    return TempleReady(walker, "minigame " + std::to_string(mode) + " ready");
}

bool TempleCtrlClick(Walker& walker) {
    return TempleReady(walker, "the room ready for the Ctrl+click") && walker.Run("click 512 300 ctrl\n");
}

bool TempleOnScreen(Walker& walker, std::u16string_view id) {
    CLevel10_Temple* temple = Temple(walker);
    // A missing screen id, like a missing temple, counts as not on the screen.
    const std::u16string* current = temple ? temple->GetCurrentScreenId() : nullptr;
    return current && *current == id;
}

bool TempleGadgetPointing(Walker& walker) {
    CLevel10_Temple* temple = Temple(walker);
    if (!walker.Check(temple != nullptr, "not in the temple"))
        return false;
    const CGudget& gadget = temple->GetGudget();
    return walker.PassUntil(
        [&] {
            // Unlike in TempleReady, a click here does not end the pass: the gadget is still
            // tested right after it.
            if (temple->IsDialogRunning())
                walker.Run(ReadOnClick(*temple) + "wait 60\n");
            return walker.Idle() && gadget.IsEnabled() && gadget.HasTarget() && gadget.IsVisible() &&
                   gadget.GetFadeState() == CGudget::kShown && temple->CanInteractNow(nullptr);
        },
        "the gadget pointing at a group item");
}

bool TempleTakeWithTheGadget(Walker& walker, const std::vector<std::u16string_view>& ids) {
    const auto taken = [&] {
        int count = 0;
        for (const std::u16string_view id : ids)
            count += walker.Collected(id) ? 1 : 0;
        return count;
    };
    // The loop starts at what is already collected: with five ids and two collected, three presses
    // follow, at counts 2, 3 and 4.
    for (int count = taken(); count < static_cast<int>(ids.size()); ++count) {
        if (!TempleGadgetPointing(walker))
            return false;
        // The target is read again for each item, once the gadget has settled, and cut to whole
        // pixels: 311.8 becomes 311.
        const PointF target = Temple(walker)->GetGudget().GetTarget();
        const std::string at = At(static_cast<int>(target.x), static_cast<int>(target.y));
        // The pointer rests for 600 before the click because the item is hidden until then. The
        // count must rise afterwards, so a press that took nothing on the list fails the walk.
        if (!walker.Run("move " + at + "\nwait 600\nclick " + at + "\nwait 100\n") ||
            !walker.PassUntil([&] { return taken() > count; }, "a group item taken at " + at))
            return false;
    }
    return true;
}

} // namespace walk
