#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The camp again (scene 17) played by presses, part by part: each part starts where the one
// before it left the game; false, with the walker's failure, when what must have happened did
// not.
namespace walk {

// From the level's start to the start dialogue over and the gadget out, the tent captured under
// the given name (none for an empty one).
bool CampReturnStart(Walker& walker, const std::string& capture);
// The tent's three crystals and its take-all line.
bool CampReturnTent(Walker& walker);
// Over to the dig site, its two crystals and its take-all line, which lets the final item come;
// it then sends the player back to the temple, which is not waited for.
bool CampReturnDigSite(Walker& walker);

} // namespace walk
