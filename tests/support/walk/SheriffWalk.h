#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The sheriff's office (scene 7) played by presses and drags, part by part: each part starts
// where the one before it left the game; false, with the walker's failure, when what must have
// happened did not.
namespace walk {

// The office's two finds, the matches they give and the paper scraps.
bool SheriffFinds(Walker& walker);
// The candle box opened from the room: the glass off, the candles lit with the matches, the
// scraps on the lit glass, and the close-up on its pieces stage.
bool SheriffBoxToPieces(Walker& walker);
// The nine pieces carried to their places, a pair first, the rest beside locked neighbours;
// captured as `capture` with three pieces still loose, when a name is given.
bool SheriffBoxPieces(Walker& walker, const std::string& capture);
// The solved box's scheme shown, its remark clicked through, the box closed into the room.
bool SheriffBoxClosed(Walker& walker);
// The back room's safe: the ring lock opened and its rings set from the inside out by drags
// worked out from the lock's drawn angles (ring 0's drag captured half way as `capture`, when
// a name is given); the safe opens and its door with it.
bool SheriffRingLock(Walker& walker, const std::string& capture);
// The star in the open safe taken last: everything collected, the closing remark, the finish
// comics, on until the railway is asked for.
bool SheriffFinish(Walker& walker);

} // namespace walk
