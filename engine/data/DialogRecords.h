#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The records a dialogue file describes. They are kept as loaded; the dialogue panel runs its
// dialogues from the level's own description, so nothing interprets these at run time.

struct DialogActor {
    std::u16string name; // the key phrases and groups refer to
    std::u16string text; // the rest of the script line; "none" from XML

    bool operator==(const DialogActor&) const = default;
};

inline constexpr int kTermEqual = 0;
inline constexpr int kTermNotEqual = 1;
inline constexpr int kTermLess = 2;

struct DialogTerm {
    int eventIndex = -1; // -1 when the file named an event the store lacks
    int value = 0;
    int compareMode = kTermEqual;

    bool operator==(const DialogTerm&) const = default;
};

struct GameDialogPhrase {
    int actorIndex = -1;
    std::u16string sound; // empty when the phrase names none
    std::vector<std::vector<std::u16string>> textBlocks;
    std::vector<int> times; // milliseconds, one per text block

    bool operator==(const GameDialogPhrase&) const = default;
};

inline constexpr uint32_t kNoTextColor = 0xFFFFFFFFu; // -1: no colour given

struct DialogTextBlock {
    std::vector<std::u16string> lines;
    uint32_t color = kNoTextColor; // ARGB

    bool operator==(const DialogTextBlock&) const = default;
};

struct DialogSelectPlace {
    DialogTextBlock textBlock;
    std::vector<DialogTerm> termsOut;
    std::vector<GameDialogPhrase> phrases;

    bool operator==(const DialogSelectPlace&) const = default;
};

// A plain dialogue uses its phrases, a select dialogue only its select places and a random
// dialogue only its random places.
struct GameDialog {
    std::u16string id;
    std::vector<DialogTerm> termsIn;
    std::vector<DialogTerm> termsOut;
    std::vector<GameDialogPhrase> phrases;
    int selectFlag = 0;
    std::vector<DialogSelectPlace> selectPlaces;
    int randomFlag = 0;
    std::vector<std::vector<GameDialogPhrase>> randomPlaces;

    bool operator==(const GameDialog&) const = default;
};

struct DialogGroup {
    std::vector<int> actors; // actor indexes as written, duplicates kept
    std::vector<GameDialog> dialogues;

    bool operator==(const DialogGroup&) const = default;
};
