#pragma once

#include "tests/support/walk/BankWalk.h"
#include "tests/support/walk/BarReturnWalk.h"
#include "tests/support/walk/BarWalk.h"
#include "tests/support/walk/CampReturnWalk.h"
#include "tests/support/walk/CampWalk.h"
#include "tests/support/walk/FrontEndWalk.h"
#include "tests/support/walk/HutReturnWalk.h"
#include "tests/support/walk/HutWalk.h"
#include "tests/support/walk/LockRoomWalk.h"
#include "tests/support/walk/MineWalk.h"
#include "tests/support/walk/PrologueWalk.h"
#include "tests/support/walk/RailwayWalk.h"
#include "tests/support/walk/SheriffWalk.h"
#include "tests/support/walk/SmithyWalk.h"
#include "tests/support/walk/TempleArrivalWalk.h"
#include "tests/support/walk/TempleFinaleWalk.h"
#include "tests/support/walk/TempleMinigameWalk.h"
#include "tests/support/walk/TempleWalk.h"
#include "tests/support/walk/Walker.h"
#include "tests/support/walk/WholeGameWalk.h"

#include <functional>

// The levels of the demo game played by presses, as the end-to-end runs and the play-through
// benchmark chain them. Each level's parts are declared in a header of its own beside this one
// (a new level adds its own header and source and includes the header here); the chain of a
// first run is declared here.
namespace walk {

// Where a first run stops to let its caller look at the game.
enum class Stop { PrologueContinued, LockRoomContinued, BarContinued };
// A first run chained, from the real logos with no profile: the new game, the prologue left
// through the in-game menu and continued after the tutorial's first steps, the rest of it and
// the portal; the lock room left and continued once the safe is open, the rest of it; the bar
// left and continued before the machine, the rest of it, on until the next level is asked for.
bool PlayAFirstRun(Walker& walker, BarFarewellSeen& farewell, const std::function<void(Stop)>& look = {});

} // namespace walk
