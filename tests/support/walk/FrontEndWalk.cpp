/*
 * Starts a new game by running a script file of steps.
 */
#include "tests/support/walk/FrontEndWalk.h"

namespace walk {

bool NewGameFromTheLogos(Walker& walker) {
    return walker.RunFile("chain_new_game.txt");
}

} // namespace walk
