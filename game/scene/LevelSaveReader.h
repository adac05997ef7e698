#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GameScene;
class TiXmlElement;

// A level's LoadLevelState reads its own block through this: the block's attributes and the
// save queue in the order the level pushed them, each value checked against what the level can
// reach. A saved value the level cannot reach is not taken: the field keeps the value it had
// (its start, as Init left it) or takes the reset given, with one warning naming the level and
// the value ("bank save: safe state 3 ..."). Every read says whether the saved value was taken,
// so that a level can reset the rest of that part with it.
//
// When the queue runs out, one warning says where, and every later read keeps its field. While
// the game scene hands the level its fresh block (GameScene::IsLevelBlockFresh) nothing is said:
// the game scene has given the one warning.
class LevelSaveReader {
public:
    // levelName leads each warning: "bank" gives "bank save: ...".
    LevelSaveReader(GameScene& level, const TiXmlElement* block, const char* levelName);

    // An int attribute of the block inside [low, high]. Absent: the field stays. Not a number or
    // outside: reset.
    bool Attribute(const char* name, int& value, int low, int high, int reset);
    // The same with the values listed.
    bool Attribute(const char* name, int& value, std::initializer_list<int> allowed, int reset);

    // The next int of the queue inside [low, high].
    bool Int(const char* what, int& value, int low, int high);
    bool Int(const char* what, int& value, int low, int high, int reset);
    // The next int, one of the values listed.
    bool OneOf(const char* what, int& value, std::initializer_list<int> allowed);
    bool OneOf(const char* what, int& value, std::initializer_list<int> allowed, int reset);
    bool OneOf(const char* what, int& value, std::span<const int> allowed);
    bool OneOf(const char* what, int& value, std::span<const int> allowed, int reset);
    // The next int as a flag: 0 or 1 only (another number is a step the level never took).
    bool Bool(const char* what, bool& value);
    // The next int taken as it is: a value nothing depends on (a spare the format keeps).
    void Unchecked(int& value);
    // The next float inside [low, high] (a piece that was no number reads as 0).
    bool Float(const char* what, float& value, float low, float high);

    // The next list of the queue into a fixed array, every entry inside [low, high]; a shorter
    // list fills the front. One entry outside and the array keeps what it had.
    bool Ints(const char* what, int* values, int count, int low, int high);
    template <std::size_t N> bool Ints(const char* what, std::array<int, N>& values, int low, int high) {
        return Ints(what, values.data(), static_cast<int>(N), low, high);
    }
    // The same for flags (0 or 1).
    bool Bools(const char* what, std::uint8_t* values, int count);
    template <std::size_t N> bool Bools(const char* what, std::array<std::uint8_t, N>& values) {
        return Bools(what, values.data(), static_cast<int>(N));
    }
    // The next list whole, at most maxLength entries, each inside [low, high].
    bool List(const char* what, std::vector<int>& values, std::size_t maxLength, int low, int high);

    // What a rejection says the level does with the part, unless it says otherwise.
    static constexpr const char* kStartsAgain = "it starts again";

    // A check of the level's own across several values: one warning "<level> save: <what>;
    // <remedy>", then the level mends that part itself as the remedy says.
    void Reject(const char* what, int value);
    void Reject(std::string_view what, const char* remedy = kStartsAgain);
    // The same for a value that does not fit the save's events: kept back also where the save had
    // no game state, whose one warning covers it (the events are then the level's start).
    void RejectAgainstEvents(std::string_view what, const char* remedy = kStartsAgain);

    // The queue ran out before a read.
    bool Ended() const { return m_ended; }
    // The screen the save returns to once its block is read ("current_scene"); null for a block
    // that is not a save file's.
    const char* SavedScreen() const;

private:
    // Warnings are kept back while the game scene hands over the fresh block.
    bool Quiet() const;
    void WarnRejected(bool quiet, std::string_view what, const char* remedy) const;
    bool InRange(const char* what, int value, int low, int high);
    bool IsListed(const char* what, int value, std::span<const int> allowed);
    // The attribute's number; false (with a warning) when it is there but no number.
    bool AttributeNumber(const char* name, int& number, bool& present);
    bool Popped(bool popped, const char* what);

    GameScene& m_level;
    const TiXmlElement* m_block;
    const char* m_levelName;
    bool m_ended = false;
};
