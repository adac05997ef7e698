#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The temple from its first arrival to the trip to the camp, played by presses on the demo
// game: each step starts where the one before left the temple and ends with the temple ready
// for the player, so tests can stop between them.
namespace walk {

// The first arrival's line clicked away, the ring under its sparkle pressed, the three energy
// cells taken where their swirls show them as the gadget points at each; the spheres merge (captured as `mergeCapture`
// 4 s into the spiral, when one is named) and the energy cell is handed over.
bool TempleBlueRoomSpheres(Walker& walker, const std::string& mergeCapture = "", const std::string& cellsCapture = "");
// The energy cell put into the sceptre's ring by a press on it: the statue wakes and talks, the
// beetle opens the blue minigame, which is solved; the box's part arrives, the statue talks of
// it, and the earthquake opens the stair ("level_state" 8).
bool TempleBlueRoomStatue(Walker& walker);
// Up the stair through the blue room's right edge into the portal room.
bool TempleToThePortalRoom(Walker& walker);
// On through the portal room's right edge into the green room (captured as `capture` once
// the room is the player's, when one is named).
bool TempleToTheGreenRoom(Walker& walker, const std::string& capture = "");

// The scarab pressed into its slot: the gadget lights again and the five energy cells of the
// green room are taken where it points; the tablet is handed over ("level_state" 12).
bool TempleGreenRoomCells(Walker& walker);
// The tablet's place pressed: the latch rises and opens the green minigame, which is solved;
// the beams, the stones and the gate follow, and the lift rises ("level_state" 33).
bool TempleGreenRoomMinigame(Walker& walker);
// The risen lift pressed: it wakes the spiders, whose minigame is skipped once its skip has
// charged; then the stairway flies (captured as `flightCapture` 2 s into the
// flight, when one is named) and the way to the red room opens ("level_state" 44).
bool TempleGreenRoomLift(Walker& walker, const std::string& flightCapture = "");

// Through the right edge into the red room, its first comics clicked through.
bool TempleToTheRedRoom(Walker& walker);
// The key pressed where it lies: its arrival plays the treu comics, clicked through; their end
// writes the side save and sends the game to the camp (scene 17).
bool TempleRedRoomKey(Walker& walker);
// From the temple current at its first arrival (16 with 0) to the camp (scene 17) current after
// the treu comics and the side save: the blue room, left through the in-game menu and continued
// from the main menu once the stair is open, then the portal room, the green room and the red
// room's key.
bool TempleToTheCamp(Walker& walker);

} // namespace walk
