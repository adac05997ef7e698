#pragma once

#include "tests/support/walk/Walker.h"

// The dig site (scene 12) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// The dig site with its tutorial: the first seven steps (scene 12 current or coming), ending with
// step 7's box on the bottle; the rest of the steps; then the new transmitter on the old one, the
// policeman, the storm and the portal, on until the lock room (scene 3) is current. The portal
// captures "e2e_prologue_white_flash".
bool PrologueFirstSteps(Walker& walker);
bool PrologueLastSteps(Walker& walker);
bool ProloguePortal(Walker& walker);

} // namespace walk
