#include "tests/support/walk/TempleWalk.h"

#include "engine/core/Game.h"
#include "engine/core/GameCodes.h"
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
            if (temple->IsDialogRunning()) {
                walker.Run("click 512 300\nwait 60\n");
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
                                                  return temple && temple->Event(u"find_father") == 1 &&
                                                         temple->IsDialogRunning();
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

} // namespace walk
