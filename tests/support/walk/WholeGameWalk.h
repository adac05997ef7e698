#pragma once

#include "tests/support/walk/Walker.h"

#include <functional>

// The demo game chained from its first start, as the player meets its levels: each level's walk
// starts where the level before it handed over, with no stand-in between them.
namespace walk {

// From the real logos with no profiles file: a new profile and game, then the prologue, the lock
// room, the bar, the bank, the smithy, the sheriff's office, the railway, the hut, the camp, the
// hut again, the bar again and the mine, each left through the in-game menu with its save and
// continued from the main menu exactly once (`continued` is called then with the level's scene
// id, the level back); on until the mine's finish has made the temple current at its first
// arrival, its loading handed over and nothing pressed in it yet.
bool PlayToTheTemple(Walker& walker, const std::function<void(int level)>& continued = {});

// The camp again (scene 17) from its arrival from the temple: its start, the tent, one leave and
// continue there (`continued` called with 17), the dig site, on until the camp has sent the
// player back to the temple.
bool PlayTheCampReturn(Walker& walker, const std::function<void(int level)>& continued = {});

// The whole game from its first start: to the temple, the temple's first half, the camp again and
// the temple's second half, on until its closing title has ended the game.
bool PlayTheWholeGame(Walker& walker, const std::function<void(int level)>& continued = {});

} // namespace walk
