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
// What the bar showed last before it asked for the next level: once the game carries the request
// out, the bar is gone. -1 for a value never seen.
struct BarFarewellSeen {
    int comicsEnd = -1; // the "comics_end" the farewell ran with
    int key2Taken = -1;
    int cocktailTaken = -1;
    int clothesChanged = -1; // the game-wide "main_pers_change_clothes"
};
// The cocktail taken (key 2 with it), the farewell comics, on until the bar asks for the next
// level and one pass more, in which the game carries the request out (or refuses it).
bool BarFarewell(Walker& walker, BarFarewellSeen& seen);

} // namespace walk
