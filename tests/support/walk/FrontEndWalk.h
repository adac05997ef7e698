#pragma once

#include "tests/support/walk/Walker.h"

// The front end played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// The front end of a first run from the real logos: a new profile "Ann" made, a new game
// started, the opening skipped; on until the dig site is current.
bool NewGameFromTheLogos(Walker& walker);

} // namespace walk
