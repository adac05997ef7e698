#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

class GameScene;
class LevelSaveReader;

// One value of a level's save queue: where it lives, how it is written and what a load takes
// back (its name for the warnings, its range or allowed values, its reset). A level lists its
// queue once as a table of these; saving and loading both walk that table, so the order written
// is the order read.
//
// Rows point into the level: a level builds its table when it saves or loads, never keeps one.
class LevelSaveField {
public:
    // An int inside [low, high]; a value outside keeps the field as it was, or takes the reset.
    static LevelSaveField Int(const char* what, int& value, int low, int high);
    static LevelSaveField Int(const char* what, int& value, int low, int high, int reset);
    // An int, one of the values listed.
    static LevelSaveField OneOf(const char* what, int& value, std::initializer_list<int> allowed);
    static LevelSaveField OneOf(const char* what, int& value, std::initializer_list<int> allowed, int reset);
    // A flag, written as 0 or 1.
    static LevelSaveField Bool(const char* what, bool& value);
    // An int nothing depends on (a spare the format keeps), taken as it is.
    static LevelSaveField Unchecked(int& value);
    // A place the format keeps that the level does not use: written as the value given, read as
    // any int (Spare) or as a flag (SpareFlag, written as 0), and let go.
    static LevelSaveField Spare(int written);
    static LevelSaveField SpareFlag(const char* what);
    static LevelSaveField Float(const char* what, float& value, float low, float high);
    // A fixed array written as one list, every entry inside [low, high].
    static LevelSaveField Ints(const char* what, std::span<int> values, int low, int high);
    // A fixed array of flags written as one list of 0 and 1.
    static LevelSaveField Bools(const char* what, std::span<std::uint8_t> values);
    // A list of any length up to maxLength, every entry inside [low, high].
    static LevelSaveField List(const char* what, std::vector<int>& values, std::size_t maxLength, int low, int high);
    // A part whose shape the rows cannot say (a count and its entries, values checked together):
    // its writing and its reading kept side by side.
    static LevelSaveField Part(std::function<void(GameScene&)> write, std::function<void(LevelSaveReader&)> read);
    // A check of the rows before it, run at its place in the reading; it writes nothing.
    static LevelSaveField Check(std::function<void(LevelSaveReader&)> check);

    // A value taken must also fit the rest of the level: one that does not is named in a warning
    // and takes the reset (a flag is cleared; a row without a reset keeps the field as it was).
    // A list's entries are each asked; one that does not fit keeps the whole list.
    LevelSaveField&& Fits(std::function<bool(int)> fits) &&;
    // The row belongs to a part the level takes back only as a whole: a value not taken clears
    // whole, which the level sets before the walk and looks at after it.
    LevelSaveField&& Into(bool& whole) &&;

    void Write(GameScene& level) const;
    void Read(LevelSaveReader& read) const;

    // How many ints and lists the row puts on the queue (a part counts as none).
    std::size_t QueuedInts() const;
    std::size_t QueuedLists() const;

private:
    enum class Kind { Int, OneOf, Bool, Unchecked, Spare, SpareFlag, Float, Ints, Bools, List, Part };

    LevelSaveField(Kind kind, const char* what) : m_kind(kind), m_what(what) {}

    // Whether the saved value was taken.
    bool Take(LevelSaveReader& read) const;
    bool ReadInt(LevelSaveReader& read) const;
    bool ReadBool(LevelSaveReader& read) const;
    bool ReadInts(LevelSaveReader& read) const;
    // A value taken that the fit check refuses, with its warning.
    bool Refused(LevelSaveReader& read, int value) const;

    Kind m_kind;
    const char* m_what;
    int* m_int = nullptr;
    bool* m_bool = nullptr;
    float* m_float = nullptr;
    std::span<int> m_ints;
    std::span<std::uint8_t> m_flags;
    std::vector<int>* m_list = nullptr;
    int m_low = 0;
    int m_high = 0;
    float m_floatLow = 0.0f;
    float m_floatHigh = 0.0f;
    std::size_t m_maxLength = 0;
    std::vector<int> m_allowed;
    std::optional<int> m_reset;
    std::function<bool(int)> m_fits;
    bool* m_whole = nullptr;
    std::function<void(GameScene&)> m_writePart;
    std::function<void(LevelSaveReader&)> m_readPart;
};

using LevelSaveFields = std::vector<LevelSaveField>;

// The rows in order onto the level's save queue.
void WriteSaveFields(GameScene& level, std::span<const LevelSaveField> fields);
// The rows in order from the queue, each through the checked reader.
void ReadSaveFields(LevelSaveReader& read, std::span<const LevelSaveField> fields);
// What the rows put on the queue's ints and lists: how a level finds where a part of its own
// length ends.
std::size_t CountQueuedInts(std::span<const LevelSaveField> fields);
std::size_t CountQueuedLists(std::span<const LevelSaveField> fields);
