#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The bank (scene 4) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// From the bank's loading through its start comics, read, to the dynamite timer running.
bool BankToTheTimer(Walker& walker);
// The four wires cut, each pressed while the dial's hand is inside its window; the dial is
// captured as `capture` after the first cut when a name is given.
bool BankDefuse(Walker& walker, const std::string& capture = {});
// The defusing line, the intro and the first letter clicked through: the room given back. The
// letter is captured as `capture` once it shows when a name is given.
bool BankLetter(Walker& walker, const std::string& capture = {});
// The room's finds, the paper, the screwdriver and the small key; the cabinet's handle unscrewed and its door
// opened: the follow-up back in the room over.
bool BankCabinet(Walker& walker);
// The paper brought to the cabinet: the safe board open and waiting for presses.
bool BankOpenTheBoard(Walker& walker);
// Left through the in-game menu with its save while the board waits (the board takes presses
// while the room is not interactive), then continued from the main menu.
bool BankLeaveTheBoardAndContinue(Walker& walker);
// The row pressed in its chip order.
bool BankSolveRow(Walker& walker, int row);
// With every row solved: the opening sequence, the notes and their flight into the diary.
bool BankNotes(Walker& walker);
// From the safe after the notes back to the room by the back button, and into the opened safe
// again through the cabinet.
bool BankBackToTheSafe(Walker& walker);
// The half key waited for and taken with the rest of the safe, the last dialogue and the end
// comics: on until the smithy is asked for.
bool BankHalfKeyAndFarewell(Walker& walker);

} // namespace walk
