#pragma once

#include "tests/support/sweep/ButtonPlaces.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class EGame;

// The hand-over sweep: where one screen hands over to the next (a minigame skipped or solved into
// what follows, a comics beginning or ending, a level's end into the next, the diary opening or
// closing over a minigame, the menu fading in or out), a press on each button place shown before
// and after, at every frame from a second before the next screen comes to a second after, each on
// a copy of the game (a forked process) taken at that frame; then the screen the game settles on
// must answer (tests/support/sweep/NextScreenCheck.h).
namespace sweep {

class SweepGame;

struct HandOver {
    // Short, for command lines and the list of known failures: "temple-finish".
    const char* id;
    // One line for the report.
    const char* what;
    // The level start it begins at (game/levels/README.md, Start values).
    int scene;
    int value;
    // From the start's scene showing, the steps up to and with the one that hands over (the
    // charged SKIP pressed, the diary's button pressed); none for the start's own loading.
    std::function<bool(SweepGame&)> bring;
    // The next screen has come, looked for once those steps are done: the moment the sweep
    // centres on.
    std::function<bool(EGame&)> arrived;
    // The buttons shown before and after, whose places are pressed.
    std::vector<ButtonRole> before;
    std::vector<ButtonRole> after;
};

struct SweepSettings {
    // The sweep runs from this long before the arrival to this long after it.
    int windowMs = 1000;
    // Which presses are made, by their frame in the window (from 0), their time from the arrival
    // and their place's index in the report's places; every one when empty. A frame is a pass of
    // the game's loop: 20 ms in a window, 30 in full screen (the player's default).
    std::function<bool(int frame, int offsetMs, std::size_t place)> pick;
    // Which presses are checked thoroughly (tests/support/sweep/NextScreenCheck.h), by the same
    // three; every one when empty.
    std::function<bool(int frame, int offsetMs, std::size_t place)> thorough;
    // Where the scripts that replay failing presses are written; nowhere when empty.
    std::filesystem::path replayFolder;
};

struct PressFailure {
    // From the arrival; the clock reading of the press since the run's script began.
    int offsetMs = 0;
    std::int64_t atMs = 0;
    ButtonPlace place;
    // Its index in the report's places.
    std::size_t placeIndex = 0;
    // The check that failed ("page turned", "diary shown", "continued without a warning",
    // "crashed") and what the game showed.
    std::string check;
    std::string detail;
    // The input script that replays it, when the run was scripted throughout.
    std::filesystem::path replay;
};

struct SweepReport {
    // Why the hand-over itself could not be brought about; empty when it was.
    std::string setupFailure;
    // The clock reading of the arrival, from the run's script start.
    std::int64_t arrivalMs = 0;
    // The places pressed: the before buttons' last places before the arrival, then the after
    // buttons' last places in the seconds after it, each point once.
    std::vector<ButtonPlace> places;
    int presses = 0;
    std::vector<PressFailure> failures;
    // Presses after which a walk's steps could not bring the hand-over about (its moves react to
    // what they find, and a menu opened over them stops them): nothing to check.
    std::vector<PressFailure> unchecked;
    // This process's and its copies', for the whole sweep.
    double cpuSeconds = 0;
};

SweepReport SweepHandOver(const HandOver& handOver, const SweepSettings& settings = {});

// One line: the hand-over, the place, the time and the check that failed, and how to replay it:
// the input script, and the sweep of that press alone (tests/hand_over_sweep).
std::string Describe(const HandOver& handOver, const PressFailure& failure);

} // namespace sweep
