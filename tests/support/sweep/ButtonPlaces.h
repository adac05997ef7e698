#pragma once

#include <string>
#include <vector>

class EGame;

namespace sweep {

// A button a screen shows, by what it is to the player; where it stands is read from the live
// button object each time.
enum class ButtonRole {
    kSideHelp,    // the minigame side panel's HELP
    kSideSkip,    // its SKIP
    kSideMenu,    // its MENU
    kSideDiary,   // its DIARY
    kComicsNext,  // the comics' NEXT
    kComicsSkip,  // the comics' SKIP
    kDiaryClose,  // the open diary's close button
    kPanelMenu,   // the level panel's menu button
    kPanelDiary,  // its diary button
    kPanelHint,   // its word-hint button
    kPanelItems,  // its inventory button
    kMenuButtons, // every button of the open in-game menu's screen
};

struct ButtonPlace {
    std::string name; // "the side panel's DIARY", "the menu's button 2"
    int x = 0;
    int y = 0;
};

// Where the role's buttons stand now: none when the scene is no level or the button is hidden,
// disabled or off the screen.
std::vector<ButtonPlace> LivePlaces(EGame& game, ButtonRole role);
// The first live place of the role; false when there is none.
bool LivePlace(EGame& game, ButtonRole role, int& x, int& y);

} // namespace sweep
