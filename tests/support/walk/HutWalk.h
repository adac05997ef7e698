#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The hut (scene 10) played by presses and drags, part by part: each part starts where the one
// before it left the game; false, with the walker's failure, when what must have happened did
// not.
namespace walk {

// From the start remark: the room's finds, the wardrobe, its frames, the bookshelf solved by pulling books 1, 2
// and 5, back in the room while the clock moves off the cellar's door.
bool HutWardrobe(Walker& walker);
// Down into the cellar, its find taken and the safe pressed: the ring lock open and waiting for a ring, its
// help over.
bool HutOpenTheLock(Walker& walker);
// One ring turned by a drag worked out from the lock's angles, so that the centre's icon comes
// under the arrow; on until the lock waits again (or unlocks after the third).
bool HutTurnRing(Walker& walker, int ring);
// The three rings turned; the safe opens on its own and the lock gives the room back.
bool HutSolveTheLock(Walker& walker);
// After the third ring: the lock won, the room given back and the safe's door open.
bool HutLockWon(Walker& walker);
// The acid and the pipette taken from the safe, the acid on the chest, the chest opened and the
// diary taken: the viewer opens.
bool HutSafeAndChest(Walker& walker);
// The four spreads read by clicks (captured on the second as capture, when one is named), the
// viewer closed: the diary flies on into the inventory.
bool HutReadTheDiary(Walker& walker, const std::string& capture = {});

} // namespace walk
