#pragma once

#include "tests/support/walk/Walker.h"

#include <string>

// The camp (scene 11) played by presses, part by part: each part starts where the one before it
// left the game; false, with the walker's failure, when what must have happened did not.
namespace walk {

// From the intro comics to the first talk over and the tent given to the player.
bool CampIntro(Walker& walker);
// The drum calls the spirit; the keeper's talks open the herb collection, which is played to
// its end; the tent's finds; the fire lit with the firewood (captured as "e2e_camp_fire_night"
// once it has grown).
bool CampSpiritHerbsAndFire(Walker& walker);
// The spade digs up the sorrel, the sorrel and the herbs go into the cauldron.
bool CampSorrelAndHerbs(Walker& walker);
// The water goes in and the brew is made; the cup takes it; the dog is healed and the letter
// shown (captured as "e2e_camp_letter") and flown into the diary.
bool CampBrewDogAndLetter(Walker& walker);
// After the letter: the chest's saw, the rope taken at the excavation, the tree felled.
bool CampFellTheTree(Walker& walker);
// The machete cuts the cacti, the hammer drives the staples, which free the bucket; the rope and
// the bucket bring the well's load up (captured under the given name half way up, none for an
// empty one); its take is the last.
bool CampCactiStaplesAndWell(Walker& walker, const std::string& capture);
// Both of the above, with no capture.
bool CampAfterTheLetter(Walker& walker);

} // namespace walk
