#pragma once

#include "tests/support/walk/RandomChecks.h"

#include <filesystem>

namespace sweep {

class SweepGame;

// Passes until what the game answers to has stayed the same for a while, a line or a title card
// counting as nothing yet and pressed on unless the menu or the diary covers it; kNone when
// nothing answers within a minute.
randomplay::Answer SettleAnswer(SweepGame& game);

// After a hand-over and whatever was pressed into it: passes until the game answers, then checks
// what it shows, on until one fails: the open menu closes by Escape, the open diary shows and
// its close button closes it, the hint's choice ends by its button; then a comics page turns by
// NEXT; a minigame's side panel opens the menu by MENU; where the level allows its menu, Escape
// opens it; the main menu (the game's end) answers by showing. A thorough check goes on: the
// side panel's DIARY opens a diary that shows, and the level left through the open menu and
// continued from its save, twice where it lets its menu open again, comes back without a warning
// and answers. The failure, with the
// check's name, is the game's (SweepGame::FailedCheck). The warnings' text is read back from
// stderrFile for the message when one is given.
bool CheckTheNextScreen(SweepGame& game, bool thorough, const std::filesystem::path& stderrFile = {});

} // namespace sweep
