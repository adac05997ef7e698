#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The camp again (scene 17) played by presses, part by part: each part starts where the one
// before it left the game; false, with the walker's failure, when what must have happened did
// not.
namespace walk {

// From the level's start to the start dialogue over and the gadget out, the tent captured under
// the given name and the start dialogue's line under lineCapture (none for an empty one).
bool CampReturnStart(Walker& walker, const std::string& capture, const std::string& lineCapture = {});
// The tent's two crystals and its take-all line.
bool CampReturnTent(Walker& walker);
// Over to the dig site, its crystal and its take-all line.
bool CampReturnDigSite(Walker& walker);
// Over to the dig site and its crystal; the take-all line is still to come.
bool CampReturnDigSiteCrystal(Walker& walker);
// Into the cave, whose second crystal holds group mode back, and out again by the back button,
// which lets the final item come; it then sends the player back to the temple, which is not
// waited for.
bool CampReturnCave(Walker& walker);

} // namespace walk
