#pragma once

#include "tests/support/walk/Walker.h"

#include <string>
#include <string_view>
#include <vector>

class CLevel10_Temple;

// The temple (scene 16) played by presses. Its minigame modes and the stretches in which the
// script holds the player's hand are not "idle" to the walker: these steps wait on the temple's
// own readiness instead. Each returns false, with the walker's failure, when what must have
// happened did not.
namespace walk {

// The current scene as the temple; null elsewhere.
CLevel10_Temple* Temple(Walker& walker);
// On until the temple is current and ready for the player (room play with the hand given, or an
// open minigame with no line running), a line that runs meanwhile clicked away.
bool TempleReady(Walker& walker, const std::string& what);
// The first arrival: the blue room's first line clicked away (captured as
// "e2e_temple_first_room" once the room is the player's).
bool TempleFirstArrival(Walker& walker);
// The minigame of the mode (2 .. 6) open, its rules line clicked away.
bool TempleMinigameOpen(Walker& walker, int mode);
// The temple current and showing the screen.
bool TempleOnScreen(Walker& walker, std::u16string_view id);
// On until the gadget points at a group item the player may take, a line that runs meanwhile
// clicked away.
bool TempleGadgetPointing(Walker& walker);
// A gadget group's items, hidden until the gadget finds them: for each, the pointer rests where
// the gadget points until the item shows, then presses it; on until every one is taken.
bool TempleTakeWithTheGadget(Walker& walker, const std::vector<std::u16string_view>& ids);
// Ctrl+click on the room: with the developer switch the closing title starts.
bool TempleCtrlClick(Walker& walker);

} // namespace walk
