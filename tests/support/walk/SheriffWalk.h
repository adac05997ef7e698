#pragma once

#include "tests/support/walk/Walker.h"

#include <functional>
#include <string>

// The sheriff's office (scene 7) played by presses and drags, part by part: each part starts
// where the one before it left the game; false, with the walker's failure, when what must have
// happened did not.
namespace walk {

// From the office's loading with a start value that plays the start comics: the comics clicked
// through and the start line over, the room the player's.
bool SheriffArrival(Walker& walker);
// The office's two finds, the matches they give and the paper scraps.
bool SheriffFinds(Walker& walker);
// The candle box opened from the room: the glass off, the candles lit with the matches, the
// scraps on the lit glass, and the close-up on its pieces stage.
bool SheriffBoxToPieces(Walker& walker);
// The nine pieces carried to their places, a pair first, the rest beside locked neighbours;
// captured as `capture` with three pieces still loose, when a name is given.
bool SheriffBoxPieces(Walker& walker, const std::string& capture);
// The solved box's scheme shown, its remark clicked through, the box closed into the room, and
// the diary it opens there on the levers' scheme closed again.
bool SheriffBoxClosed(Walker& walker);
// The back room's safe: the ring lock opened and its rings set from the inside out by drags
// worked out from the lock's drawn angles (ring 0's drag captured half way as `capture`, when
// a name is given); the safe opens and its door with it.
bool SheriffRingLock(Walker& walker, const std::string& capture);
// From the open safe back into the back room: the brush wetted in the bucket, the lever taken
// from the floor.
bool SheriffBrushAndLever(Walker& walker);
// The levers close-up: the lever into its socket, its start remark and the plates stage open.
bool SheriffLeversOpen(Walker& walker);
// Plates laid into the slots of the given range (slot 0 to 8), each picked from the table and
// pressed onto its slot; a wrong plate first swapped out on the first slot of the whole stage.
bool SheriffPlates(Walker& walker, int fromSlot, int toSlot);
// The holders retract, the three levers are set by presses, and the scripted return runs: the
// picture, the wall lever pressed, the cage opening, on to the open safe.
bool SheriffLeversAndCage(Walker& walker);
// The star in the open safe taken last: everything collected, the closing remark, the finish
// comics, on until the railway is asked for.
bool SheriffFinish(Walker& walker);

// Levels 03 to 05 chained, from the bank's loading (asked with its start value) to the office's
// request for the railway: the bank left and continued on its safe board, the smithy on its
// lever board, the office in the room and again in its plates stage, where `platesContinued` is
// called with the office back.
bool PlayBankToSheriff(Walker& walker, const std::function<void()>& platesContinued = {});

} // namespace walk
