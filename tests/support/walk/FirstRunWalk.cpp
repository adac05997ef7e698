/*
 * Chains the front end, prologue, lock room and bar into one run, leaving and continuing the game
 * three times on the way; the first part to fail ends it.
 */
#include "engine/core/GameCodes.h"
#include "tests/support/walk/LevelWalks.h"

namespace walk {

bool PlayAFirstRun(Walker& walker, BarFarewellSeen& farewell, const std::function<void(Stop)>& look) {
    // Ok is asked again after the look, since the look may itself use the walker and fail it.
    const auto stop = [&](Stop at) {
        if (look && walker.Ok())
            look(at);
        return walker.Ok();
    };
    return NewGameFromTheLogos(walker) && PrologueFirstSteps(walker) &&
           walker.LeaveAndContinue(kSceneLevel00Excavation) && stop(Stop::PrologueContinued) &&
           PrologueLastSteps(walker) && ProloguePortal(walker) && LockRoomOpening(walker) &&
           LockRoomFindsAndTools(walker) && LockRoomSafe(walker) && walker.LeaveAndContinue(kSceneLevel002) &&
           stop(Stop::LockRoomContinued) && LockRoomCode(walker) && LockRoomSkipTheLock(walker) && BarCups(walker) &&
           BarHall(walker) && walker.LeaveAndContinue(kSceneLevel001) && stop(Stop::BarContinued) &&
           BarMachine(walker) && BarFarewell(walker, farewell);
}

} // namespace walk
