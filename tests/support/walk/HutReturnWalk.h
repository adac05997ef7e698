#pragma once

#include "tests/support/walk/Walker.h"

// The return to the hut (scene 19) played by presses, part by part: each part starts where the
// one before it left the game; false, with the walker's failure, when what must have happened
// did not.
namespace walk {

// From the intro: the room's finds, the brick turned and the cupboard sunk open.
bool HutReturnCupboard(Walker& walker);

} // namespace walk
