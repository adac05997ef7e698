#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The return to the hut (scene 19) played by presses, part by part: each part starts where the
// one before it left the game; false, with the walker's failure, when what must have happened
// did not.
namespace walk {

// From the intro: the room's finds, the brick turned and the cupboard sunk open.
bool HutReturnCupboard(Walker& walker);
// Into the cupboard while the cache is shut: its key pressed where it lies, under the lid, is
// not taken and the level goes on (the cupboard captured as `capture` then, when one is named);
// back to the room.
bool HutReturnPressTheShutCache(Walker& walker, const std::string& capture = {});
// Into the cupboard for the flashlight and the owl statuette, back to the room, the flashlight
// on the cellar hatch: the dark first cellar, lit around the pointer.
bool HutReturnIntoTheDarkCellar(Walker& walker);
// The cellar's key taken: the second cellar opens.
bool HutReturnSecondCellar(Walker& walker);
// The table, the wall and the stone worked for their statuettes; the chest's glue collection,
// every piece taken but the last.
bool HutReturnGlueUntilItsLastPiece(Walker& walker);
// The table, the wall and the stone worked for their statuettes, the chest's glue pieces
// collected as a group into the glue; back in the room, the chair gives the last statuette;
// into the cupboard.
bool HutReturnStatuettesAndGlue(Walker& walker);
// The same in two halves: the table's statuette, then the rest.
bool HutReturnTableStatuette(Walker& walker);
bool HutReturnOtherStatuettesAndGlue(Walker& walker);
// Postament i (0 to 4) glued and given its statuette, which sinks; the first one is tried with
// a wrong statuette before.
bool HutReturnPlaceStatuette(Walker& walker, int postament);
// The cache opens after the last statuette; its key taken ends the level.
bool HutReturnCache(Walker& walker);

} // namespace walk
