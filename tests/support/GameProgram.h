#pragma once

#include "platform/Graphics.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// How a run of the game program ended: its exit status (-1 when it did not exit) and what it
// wrote to stderr.
struct ProgramRun {
    int status = -1;
    std::string err;
};

// The game program started as a player starts it, in a game folder, with $XDG_DATA_HOME at
// dataHome and the environment's assignments ("NAME='value' ...") before it; stdout is dropped,
// stderr kept (in dataHome's "stderr.txt"). Ended after two minutes at the latest.
ProgramRun RunGameProgram(const std::filesystem::path& program, const std::filesystem::path& dataHome,
                          const std::string& environment, const std::filesystem::path& gameFolder);

// The game program run on the built demo game by the input script, its captures written into
// captureDir; further assignments ("VORREL_START=8:1") may come in environment.
ProgramRun RunGameScript(const std::filesystem::path& program, const std::filesystem::path& dataHome,
                         const std::filesystem::path& script, const std::filesystem::path& captureDir,
                         const std::string& environment = "");
// The captures named, read from the folder by name; one that cannot be read is left out.
std::map<std::string, platform::gfx::PixelBuffer> ReadCaptures(const std::filesystem::path& folder,
                                                               const std::vector<std::string>& names);

// Whether a capture of the game program shows a room: at least half of the screen above the
// panel is more than black.
bool RoomDrawn(const std::filesystem::path& capture);

// Input script steps through the start-up as fast as it lets a player: each logo cut short,
// the intro clip skipped, and one click once the menu has loaded behind the first loading screen
// (at a point where the menu has nothing). On the script's clock the loading takes the same
// passes in every run, however busy the machine, so the click need not be repeated until it
// lands. The main menu comes next, or the scene a start request (VORREL_START) names.
std::string ScriptThroughTheStartUp();
// The same, on until the main menu is current.
std::string ScriptToTheMainMenu();

} // namespace testsupport
