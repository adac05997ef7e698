#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The temple's five minigames played by presses once the temple has opened them and their rules
// line is gone: the moves are worked out from each minigame's own state, as a player reads the
// board. Each step ends when the minigame has nothing left to play; the temple then takes over.
namespace walk {

// The blue room: each tile turned, then its partner.
bool TempleSolveBlue(Walker& walker);
// The green room: each piece swapped with the one lying on its home place.
bool TempleSolveGreen(Walker& walker);
// The red room: each piece turned until it stands upright.
bool TempleSolveRed(Walker& walker);
// The spiders' room: the side panel's skip pressed once its charge is full.
bool TempleSkipSpiders(Walker& walker);
// The last minigame: its opening and briefing passed, any line dismissed, its three boards
// played by computed moves (the reload when no chip can move) until the last board is solved.
bool TempleSolveLast(Walker& walker);

} // namespace walk
