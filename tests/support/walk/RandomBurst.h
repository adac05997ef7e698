#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EGame;

namespace randomplay {

// The player's dice: splitmix64, the same sequence from a seed on every platform and library.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    // 0 to count - 1; 0 for a count below 1.
    int Below(int count);
    // lowest to highest, both included.
    int Between(int lowest, int highest) { return lowest + Below(highest - lowest + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t m_state;
};

// What a press can aim at, from the scene the game shows now.
enum class PlaceKind {
    kItem,        // an item of the level's current screen, where it can be taken
    kContact,     // a region of a contact object's use
    kLink,        // a region leading to another screen
    kButton,      // any button the scene shows (panel, side panel, comics, diary)
    kStoryButton, // HELP, SKIP, NEXT, the side panel's menu and diary, the diary's close
    kSlot,        // a place of the inventory or of the find list
    kMenuButton,  // a button of the open in-game menu
};

struct Place {
    int x = 0;
    int y = 0;
    PlaceKind kind = PlaceKind::kItem;
};

// The places of the current scene, read from the level model and the scene's buttons; empty
// outside a level.
std::vector<Place> CollectPlaces(EGame& game);

// Where the script left the pointer; x is -1 before its first move.
struct Pointer {
    int x = -1;
    int y = -1;
};

// A burst as input-script blocks, one action a block: presses at places or anywhere, presses
// where the pointer already is, double presses, right presses, drags between places, Escape and
// waits from one pass to seconds, so that presses land during fades, charges and hand-overs.
// The pointer follows the steps written.
std::vector<std::string> WriteBurst(RandomSource& random, const std::vector<Place>& places, int actions,
                                    Pointer& pointer);

// One press while a level loads: at one of the places (weighted as a burst's), anywhere, where
// the pointer is, or Escape; then a wait of one pass to a third of a second.
std::string WriteLoadingPress(RandomSource& random, const std::vector<Place>& places, Pointer& pointer);

// "x y".
std::string PointText(int x, int y);

} // namespace randomplay
