#include "tests/support/walk/PrologueWalk.h"

namespace walk {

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
