#pragma once

#include "tests/support/walk/Walker.h"

// The lock room (scene 3) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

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

} // namespace walk
