#include "tests/support/walk/PrologueWalk.h"

#include "game/levels/level00/Level00Scene.h"

namespace walk {

bool PrologueFirstSteps(Walker& walker) {
    return walker.RunFile("prologue_walk_first.txt");
}

bool PrologueLastSteps(Walker& walker) {
    return walker.RunFile("prologue_walk_rest.txt");
}

bool ProloguePortal(Walker& walker) {
    // The storm comics read, the site comes back with the storm and runs by itself: sparks, the
    // black bars closing in, the white flash swelling (captured at about half its white), the
    // portal clip and a last fade; then the lock room is asked for with its stage 3.
    const auto portalPhase = [&] {
        const auto* level = dynamic_cast<CLevel00_Raskopki21*>(walker.Scene());
        return level ? level->GetPortalPhase() : -1;
    };
    return walker.RunFile("prologue_walk_portal.txt") && walker.ReadComics("the storm comics") &&
           walker.PassUntil([&] { return portalPhase() == CLevel00_Raskopki21::kPortalFlash; }, "the white flash") &&
           walker.Run("wait 1080\ncapture e2e_prologue_white_flash\nwhen scene 3\nwait 200\nexpect scene 3\n");
}

} // namespace walk
