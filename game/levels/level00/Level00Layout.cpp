/*
 * Holds the screen rectangles of the tutorial steps and hands them out as one list, which the
 * scene gives to the tutorial in Init.
 */
#include "game/levels/level00/Level00Layout.h"

namespace level00 {

namespace {

constexpr TutorialRect kFullScreen{0, 0, 1024, 768};
constexpr TutorialRect kDiaryButton{899, 724, 967, 754};
constexpr TutorialRect kFirstItem{770, 333, 806, 374};
constexpr TutorialRect kHintButton{185, 680, 269, 760};
constexpr TutorialRect kFindPaper{306, 681, 846, 763};
constexpr TutorialRect kKit{476, 491, 528, 606};
constexpr TutorialRect kInventoryButton{876, 676, 960, 711};
constexpr TutorialRect kFirstTwoPlaces{314, 684, 468, 763};
constexpr TutorialRect kFirstPlace{314, 684, 393, 763};
constexpr TutorialRect kPoliceman{145, 226, 284, 390};
constexpr TutorialRect kBackpack{836, 472, 943, 576};

} // namespace

// A list's position is its step number, which the scene also tests by value: entry 8 is the
// inventory button, entry 13 the backpack. Inserting or moving an entry means changing those tests
// too. Entry 1 is empty because the scene takes any press at that step.
std::vector<TutorialRectList> TutorialStepRects() {
    return {
        {kDiaryButton},
        {},
        {kFirstItem},
        {kFullScreen},
        {kHintButton},
        {kFindPaper},
        {kFullScreen},
        {kKit},
        {kInventoryButton},
        {kFirstTwoPlaces},
        {kHintButton, kFirstPlace},
        {kFirstPlace},
        {kPoliceman, kFirstPlace},
        {kBackpack},
        {kFullScreen},
    };
}

} // namespace level00
