#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Input scripts: text files that drive the game, one step a line. '#' starts a comment (to the
// end of the line); blank lines are skipped. Coordinates are in the logical 1024x768 screen.
//
//   at <ms>            wait until the clock reads <ms> since the script started
//   wait <ms>          let <ms> pass
//   when scene <id>    wait until scene <id> is current, its loading hand-over is done and it has
//                      drawn a frame
//   move <x> <y>       press <x> <y>    release <x> <y>
//   click <x> <y> [ctrl] [shift]      rclick <x> <y> [ctrl] [shift]   (modifier keys held)
//   drag <x1> <y1> <x2> <y2> <ms>     press, moves over the passes of <ms>, release
//   key <name>         Escape Return Space BackSpace Tab Left Right Up Down F1..F12, a letter, a digit
//   type <text>        UTF-8 text input: the rest of the line after one blank, blanks included
//   close              the window's close request
//   capture <name>     writes <name>.png, the presented frame
//   expect scene <id>  the current scene must be <id>
namespace inputscript {

enum class StepKind {
    At,
    Wait,
    WhenScene,
    Move,
    Press,
    Release,
    Click,
    RightClick,
    Drag,
    Key,
    Type,
    Close,
    Capture,
    ExpectScene,
};

struct ScriptStep {
    StepKind kind = StepKind::Wait;
    // Line number in the script, from 1.
    int line = 0;
    // Milliseconds (at, wait) or a scene id (when scene, expect scene).
    int value = 0;
    // The point of a pointer step; a drag starts here.
    int x = 0;
    int y = 0;
    // Where a drag ends.
    int toX = 0;
    int toY = 0;
    // Modifier keys held through a click: the kKeyFlag bits of platform/Events.h.
    int modifiers = 0;
    std::uint8_t virtualKey = 0;
    // The window system keeps F10 to itself; the game never sees it as an ordinary key.
    bool systemKey = false;
    // Text to type, or the capture's name.
    std::string text;
};

struct InputScript {
    // Names the script in messages.
    std::string name;
    std::vector<ScriptStep> steps;
};

constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;

// False at the first line that does not parse, with error holding one line:
// "<name>:<line>: <what is wrong>".
bool ParseInputScript(std::string_view text, std::string_view name, InputScript& out, std::string& error);
// Reads and parses a script file; an unreadable file is an error too.
bool LoadInputScript(const std::filesystem::path& file, InputScript& out, std::string& error);

// The virtual-key code of a key name of the grammar (letters in either case); false for
// anything else.
bool KeyFromName(std::string_view name, std::uint8_t& virtualKey);

// A capture name becomes a file name: letters, digits, '_', '-' and '.', not starting with '.'.
bool IsCaptureName(std::string_view name);

} // namespace inputscript
