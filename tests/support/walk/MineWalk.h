#pragma once

#include "tests/support/walk/Walker.h"

// The mine (scene 13) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// From the start comics (the press, the keeper's and the mine's) to the room and the start
// dialogue over.
bool MineStart(Walker& walker);
// The hall's finds, then its key items (the dusts, the planks, the hammer); the three crystal
// dusts go onto the box; the light bugs fly to it and light it (captured as
// "e2e_mine_bugs_glow" while it burns), it burns out and the bugs fly home.
bool MineBugsAndBox(Walker& walker);
// Up the ladder to the water room and the gear puzzle opened; its first dialogue over.
bool MineOpenGearPuzzle(Walker& walker);
// A running dialogue pressed away; the four gears moved to the right pin by presses and moves (captured as
// "e2e_mine_gears_solved" at the last drop); on until the puzzle has closed.
bool MineSolveGearPuzzle(Walker& walker);
// The lever and the lid start the water; the wheel brings the lift up; the planks and the hammer
// make it ready; its line ends in the finish comics, pressed through.
bool MineWaterLiftAndFinish(Walker& walker);

} // namespace walk
