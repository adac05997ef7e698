#pragma once

#include "tests/support/walk/Walker.h"

// The bar (scene 2) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// The bar from its start comics: the ten cups pressed where they lie and handed to the barman.
bool BarCups(Walker& walker);
// The hall's sixteen finds in the paper's order, the clothes they give, the key items, the
// fridge, the mouse hole and its key on the cupboard, the gin.
bool BarHall(Walker& walker);
// The machine: the second recipe half, the bottles and fruit on their places, the switch, the
// keys 3, 4, 5, 2, 1 and the cocktail out.
bool BarMachine(Walker& walker);
// The cocktail taken (key 2 with it), the farewell comics, on until the bar asks for the next
// level; farewell is the "comics_end" the farewell ran with.
bool BarFarewell(Walker& walker, int& farewell);

} // namespace walk
