#pragma once

#include "tests/support/walk/Walker.h"

// The temple after the camp, played by presses on the demo game: the after-return comics, the red
// room's collection, its old device and minigame, the pedestal, the fifth room's statuettes and
// sarcophagus, the last minigame, the finish comics and the closing title, on to the main menu.
// Each step returns false, with the walker's failure, when what must have happened did not.
namespace walk {

// Home statuette k (1 .. 5) picked up, then postament p (1 .. 5) pressed, as the demo room places
// them.
std::string StatuetteClick(int k);
std::string PostamentClick(int p);

// The after-return comics clicked away: the red room's collection running.
bool TempleAfterReturnComics(Walker& walker);
// The five red crystals of the collection found with the gadget (the red stone comes into the
// inventory), then the red room's find list.
bool TempleRedRoomCollection(Walker& walker);
// Into the fifth room: the statuettes set 3, 2, 5, 1, 4 on the postaments by presses (captured as
// "e2e_temple_finale_fifth_room" with the last one in hand); the sarcophagus opens, the room is
// handed back and the back button leads to the red room.
bool TempleFifthRoomStatuettes(Walker& walker);
// The red stone put into the old device: the red minigame opens and is solved, and the pedestal
// rises until the room is the player's again.
bool TempleOldDeviceAndRedMinigame(Walker& walker);
// In the fifth room while it is played: the minigame panel's skip pressed once its charge is
// full; on until the sarcophagus has begun to open.
bool TempleSkipFifthRoom(Walker& walker);
// How the last minigame ends: its boards solved by moves, or the side panel's skip.
enum class LastMinigameEnd { kSolved, kSkipped };

// Into the fifth room again: the open sarcophagus pressed readies the portal, and the back
// button's way into the red room opens the last minigame, which ends the given way.
bool TempleLastMinigame(Walker& walker, LastMinigameEnd end);
// In the open last minigame: the side panel's skip pressed while half charged (nothing happens,
// then or once the charge is full), pressed again when full, and, while the minigame closes, a
// press where the finish comics' next button will be (the side panel's diary button lies there).
bool TempleSkipLast(Walker& walker);
// The finish comics turned page by page with its next button, the closing title shown with its
// six lines (captured as "e2e_temple_finale_closing_title") and waited out: the main menu current.
bool TempleFinishToTheMenu(Walker& walker);

// From level 11's hand-back (the temple being rebuilt from its side save) to the main menu after
// the closing title, with one leave and continue after the pedestal has risen.
bool TempleFromTheCampToTheEnd(Walker& walker, LastMinigameEnd end = LastMinigameEnd::kSolved);

} // namespace walk
