/*
 * Finds where buttons stand on the current level by asking the live objects on each call, so a
 * place holds only for the moment it was read. A role other than the menu's is turned into one
 * handle on the level, and that handle into a screen point. The menu's role instead goes through
 * the objects of the open menu's current screen. LivePlace runs the same search and keeps the
 * first result.
 */
#include "tests/support/sweep/ButtonPlaces.h"

#include "engine/core/Game.h"
#include "game/frontend/MMBaseScene.h"
#include "game/scene/GameScene.h"
#include "tests/support/ButtonCentre.h"

namespace sweep {
namespace {

// The role's button handle on the level; -1 for the menu's, which are many.
int RoleHandle(GameScene& level, ButtonRole role) {
    // The side panel and the level panel are both bases of the level; going through a reference to
    // each base settles whose getter is called.
    const EMinigameHelpScene& side = level;
    const InterfacePanelScene& panel = level;
    switch (role) {
    case ButtonRole::kSideHelp:
        return side.GetHelpButton();
    case ButtonRole::kSideSkip:
        return side.GetSkipButton();
    case ButtonRole::kSideMenu:
        return side.GetMainMenuButton();
    case ButtonRole::kSideDiary:
        return side.GetDiaryButton();
    case ButtonRole::kComicsNext:
        return level.GetComicsNextButton();
    case ButtonRole::kComicsSkip:
        return level.GetComicsSkipButton();
    case ButtonRole::kDiaryClose:
        return level.GetDiaryCloseButton();
    case ButtonRole::kPanelMenu:
        return panel.GetPanelMenuButton();
    case ButtonRole::kPanelDiary:
        return panel.GetPanelDiaryButton();
    case ButtonRole::kPanelHint:
        return panel.GetWordHintButton();
    case ButtonRole::kPanelItems:
        return panel.GetInventoryButton();
    // LivePlaces takes this role down its own path before asking for a handle.
    case ButtonRole::kMenuButtons:
        break;
    }
    return -1;
}

const char* RoleName(ButtonRole role) {
    switch (role) {
    case ButtonRole::kSideHelp:
        return "the side panel's HELP";
    case ButtonRole::kSideSkip:
        return "the side panel's SKIP";
    case ButtonRole::kSideMenu:
        return "the side panel's MENU";
    case ButtonRole::kSideDiary:
        return "the side panel's DIARY";
    case ButtonRole::kComicsNext:
        return "the comics' NEXT";
    case ButtonRole::kComicsSkip:
        return "the comics' SKIP";
    case ButtonRole::kDiaryClose:
        return "the diary's close";
    case ButtonRole::kPanelMenu:
        return "the panel's menu";
    case ButtonRole::kPanelDiary:
        return "the panel's diary";
    case ButtonRole::kPanelHint:
        return "the panel's hint";
    case ButtonRole::kPanelItems:
        return "the panel's items";
    case ButtonRole::kMenuButtons:
        return "the menu's button";
    }
    return "a button";
}

} // namespace

std::vector<ButtonPlace> LivePlaces(EGame& game, ButtonRole role) {
    std::vector<ButtonPlace> places;
    // The cast gives null when there is no current scene or it is no level, and the list stays
    // empty.
    auto* level = dynamic_cast<GameScene*>(game.GetCurrentScene());
    if (!level)
        return places;
    if (role != ButtonRole::kMenuButtons) {
        if (const std::optional<testsupport::ScreenPoint> centre =
                testsupport::LiveButtonCentre(*level, RoleHandle(*level, role)))
            places.push_back({RoleName(role), centre->x, centre->y});
        return places;
    }
    if (!level->IsInGameMenuOpen())
        return places;
    CInGameMenuScene& menu = level->GetInGameMenu();
    CMMBaseScene* screen = menu.GetScreen(menu.GetCurrentScreenIndex());
    // Handles are tried in order from 0, and those without a live centre are skipped. The number
    // in the name counts places found, not handles: if only handles 2 and 5 are live, they become
    // 1 and 2, so a name can move to another button when one is hidden. A null screen ends the
    // loop at once.
    for (int handle = 0; screen && handle < screen->GetObjectCount(); ++handle)
        if (const std::optional<testsupport::ScreenPoint> centre = testsupport::LiveButtonCentre(*screen, handle))
            places.push_back(
                {std::string(RoleName(role)) + " " + std::to_string(places.size() + 1), centre->x, centre->y});
    return places;
}

// On false, x and y keep the caller's values. For the menu's role the first place is the live
// button with the lowest handle.
bool LivePlace(EGame& game, ButtonRole role, int& x, int& y) {
    const std::vector<ButtonPlace> places = LivePlaces(game, role);
    if (places.empty())
        return false;
    x = places.front().x;
    y = places.front().y;
    return true;
}

} // namespace sweep
