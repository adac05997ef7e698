#include "tests/support/walk/LevelWalks.h"

namespace walk {

bool NewGameFromTheLogos(Walker& walker) {
    return walker.RunFile("chain_new_game.txt");
}

bool PrologueFirstSteps(Walker& walker) {
    return walker.RunFile("prologue_walk_first.txt");
}

bool PrologueLastSteps(Walker& walker) {
    return walker.RunFile("prologue_walk_rest.txt");
}

bool ProloguePortal(Walker& walker) {
    return walker.RunFile("prologue_walk_portal.txt");
}

} // namespace walk
