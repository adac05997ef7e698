#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The bar again (scene 18) played by presses, part by part: each part starts where the one
// before it left the game; false, with the walker's failure, when what must have happened did
// not.
namespace walk {

// From the level's start to the start dialogue over, the hall captured under the given name
// (none for an empty one).
bool BarReturnStart(Walker& walker, const std::string& capture);
// The hall's three finds.
bool BarReturnFinds(Walker& walker);
// Into the machine room and its find taken, the last: the finds give the key, whose arrival
// at the panel ends the visit.
bool BarReturnKey(Walker& walker);
// The finish comics (stage 1) clicked through to its end.
bool BarReturnFinishComics(Walker& walker);

} // namespace walk
