#pragma once

#include "tests/support/walk/Walker.h"

#include <functional>

// The levels of the demo game played by presses, part by part, as the end-to-end runs and the
// play-through benchmark chain them. Each part starts where the one before it left the game and
// checks on the way what must have happened; false with the walker's failure when it did not.
namespace walk {

// The front end of a first run from the real logos: a new profile "Ann" made, a new game
// started, the opening skipped; on until the dig site is current.
bool NewGameFromTheLogos(Walker& walker);

// The dig site with its tutorial: the first seven steps (scene 12 current or coming), ending with
// step 7's box on the bottle; the rest of the steps; then the new transmitter on the old one, the
// policeman, the storm and the portal, on until the lock room (scene 3) is current. The portal
// captures "e2e_prologue_white_flash".
bool PrologueFirstSteps(Walker& walker);
bool PrologueLastSteps(Walker& walker);
bool ProloguePortal(Walker& walker);

// The lock room from its start comics: the comics and the opening under the bars (captured half
// way as "e2e_lockroom_opening_bars") to the room given back to the player.
bool LockRoomOpening(Walker& walker);
// The finds, then the suitcase, the curtain, the drawer and the upper cabinet with their tools.
bool LockRoomFindsAndTools(Walker& walker);
// The picture down, the safe's bolts oiled and unscrewed, the paper taken.
bool LockRoomSafe(Walker& walker);
// The lamp placed and lit, the code read, the bedside cabinet's steam key in the door: the lock.
bool LockRoomCode(Walker& walker);
// The lock skipped once its skip is charged: the door opens, everything collected.
bool LockRoomSkipTheLock(Walker& walker);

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

// Where a first run stops to let its caller look at the game.
enum class Stop { PrologueContinued, LockRoomContinued, BarContinued };
// A first run chained, from the real logos with no profile: the new game, the prologue left
// through the in-game menu and continued after the tutorial's first steps, the rest of it and
// the portal; the lock room left and continued once the safe is open, the rest of it; the bar
// left and continued before the machine, the rest of it, on until the next level is asked for.
bool PlayAFirstRun(Walker& walker, int& farewell, const std::function<void(Stop)>& look = {});

} // namespace walk
