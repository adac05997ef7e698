#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The railway (scene 8) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// The yard from its start dialogue (the yard captured as "e2e_railway_yard" once it is over):
// the finds, the horn, the mop on the puddle and the padlock's key, the chest, the gear taken
// (kept: its use hides the cursor for the mechanism's own action), the conveyor, the box and its six hooks as a group,
// the lever pulled and returned, to the rail puzzle opened by the dialogue that follows the ready train.
bool RailwayYard(Walker& walker);
// The puzzle's opening dialogues clicked away.
bool RailwayPuzzleOpen(Walker& walker);
// The moves that lay the track, from move `from` up to (not including) move `to` of the nine; the
// first swap is captured half way as `swapCapture` when one is named.
bool RailwaySolveByClicks(Walker& walker, int from = 0, int to = 9, const std::string& swapCapture = "");
// The train's run, the finish comics clicked through, to the request for the hut.
bool RailwayTrainAndComics(Walker& walker);

} // namespace walk
