#pragma once

#include "tests/support/walk/Walker.h"

#include <vector>

// The smithy (scene 5) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// From the start comics to the forge given to the player after the first line.
bool SmithyArrival(Walker& walker);
// Through the forge's door into the workshop, and the lever board opened; its rules run out.
bool SmithyToTheBoard(Walker& walker);
// The levers of these solution entries to their right notches, one after another, by presses
// on their notch cells; each locks before the next is pressed.
bool SmithyLockLevers(Walker& walker, const std::vector<int>& entries);
// The board left through the in-game menu with its save and continued from the main menu; the
// board is back.
bool SmithyLeaveAndContinueOnTheBoard(Walker& walker);
// The board's hand-over: the press works in the workshop and the room is the player's again.
bool SmithyHandOver(Walker& walker);
// The stamped part taken off the press: the bread bin opens, the steam blows, the horseshoe is
// taken and the finish comics read, up to the request for the next scene.
bool SmithyHorseshoe(Walker& walker);

} // namespace walk
