#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

class TiXmlDocument;

namespace walk {
class Walker;
}

// The damaged-save table every level runs: a real save of the level, made by the game, continued
// with each of the level's own saved values damaged in turn and with its block damaged whole.
namespace savetable {

// One value of a level's own block ("user_data") and the values the level can reach.
struct SavedValue {
    enum class Place { kAttribute, kInt, kListEntry, kFloat };
    Place place = Place::kInt;
    std::string name;
    // The int's or float's place in its queue, or the list's place among the lists.
    int index = 0;
    // A list entry's place in its list.
    int entry = 0;
    double low = 0.0;
    double high = 0.0;
    // False for the inner ones of a run of like values (a board's middle cells): checked after
    // leaving, not damaged, which keeps the table fast; the run's first and last stand for them.
    bool damaged = true;
};

// A level's own block in the order its SaveLevelState writes it: each call adds the next value
// of its kind, so the table reads like the level's format.
class BlockLayout {
public:
    BlockLayout& Attribute(const char* name, int low, int high);
    BlockLayout& Int(const char* name, int low, int high);
    BlockLayout& Flag(const char* name) { return Int(name, 0, 1); }
    // A value the level takes whatever it holds (a spare the format keeps).
    BlockLayout& Spare(const char* name) { return Int(name, INT_MIN, INT_MAX); }
    BlockLayout& Float(const char* name, float low, float high);
    // The next list of the queue: at most length entries, each inside [low, high].
    BlockLayout& List(const char* name, int length, int low, int high);
    BlockLayout& Flags(const char* name, int length) { return List(name, length, 0, 1); }
    // The values the body adds, count times over (a board's cells, one after the other).
    BlockLayout& Repeat(int count, const std::function<void(BlockLayout&)>& body);

    const std::vector<SavedValue>& Values() const { return m_values; }

private:
    BlockLayout& Add(SavedValue value);

    std::vector<SavedValue> m_values;
    int m_ints = 0;
    int m_floats = 0;
    int m_lists = 0;
    bool m_innerRepeat = false;
};

struct LevelTable {
    // Names the level in the failures.
    std::string level;
    int sceneId = 0;
    // What the level before hands over.
    int startValue = 0;
    // The block's first value is the level's stage.
    BlockLayout block;
    // From the level's start to where its save is made; by default until the level takes presses,
    // its comics and lines clicked through.
    std::function<bool(walk::Walker&)> arrive;
    // Every stage the level's saves hold, and stages it never saves in (an ending, a start value).
    // A close-up stage shows a close-up over the room, which the player leaves by its Back: it is
    // continued like the others, but no find is taken in it.
    std::vector<int> savedStages;
    std::vector<int> closeUpStages;
    std::vector<int> unsavedStages;
    // A find the save made leaves on the paper.
    std::string find;
};

// Plays the level into a save left through the in-game menu, then continues it damaged, row by
// row: each damaged value at -1, 0, one past its range, INT_MAX, INT_MIN and a text, and the block
// removed, short of its last value, short of its last list, and written twice. For each row the
// level is built beside the level continued from the main menu, as the game builds a continued
// level, and given the save: it must draw its room (a frame mostly not black), open its in-game
// menu on Escape, warn once for a value it cannot take and at most once for one it takes (a text
// in the queue adds the queue's own note), and leave a file (saved as leaving does) whose values
// lie in their ranges and which continues again without a word.
//
// Then the save made with its stage at each of the saved, close-up and unsaved stages: a saved one
// goes on, or back to the room with one warning where the rest of the save cannot hold it; an
// unsaved one is refused with one warning. Each but a close-up also takes the find once the menu
// has closed, and none may leave the level (an ending, another scene) or the file deleted. Gives
// the failures, one line each; empty when every row holds.
std::vector<std::string> RunDamagedSaveTable(const LevelTable& table);
// Runs the table and fails the test with every failing row, one line each.
void ExpectEveryRowHolds(const LevelTable& table);
// Fails the test with every failure given, one line each.
void ExpectNoFailingRows(const std::vector<std::string>& failures);

// The document printed as the game prints its saves.
std::string PrintedAsSaved(const TiXmlDocument& document);

} // namespace savetable
