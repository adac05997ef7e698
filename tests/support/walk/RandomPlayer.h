#pragma once

#include "tests/support/GameHost.h"
#include "tests/support/walk/RandomLevels.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A seeded random player: bursts of presses, moves, double presses, drags, Escape and waits at
// random moments, weighted toward what a level shows (its items, contact objects and links, the
// panel's and side panel's buttons, the comics' NEXT, the menu's buttons), each burst followed by
// the checks that the game still answers. The whole run is written down as an input script that
// replays it, in-process (Replay) or in the game program (VORREL_INPUT_SCRIPT with the start's
// VORREL_START); the checks ride along in its comments ("# expect ..."), which the game program
// skips and Replay evaluates.
namespace randomplay {

struct Fault {
    // What failed, the same for every run that meets this fault ("menu open", "early hand-over").
    std::string check;
    // The game's state when it failed.
    std::string detail;
};

struct RunReport {
    // The run's input script from the game's first pass; it replays the run.
    std::string script;
    // Empty when the game answered after every burst. The run stops at the first.
    std::vector<Fault> faults;
    int bursts = 0;
    // The expectations that held.
    int expectationsMet = 0;
    // The level handed over to the next one at its ending story step (or the game ended).
    bool finished = false;
    // Where the run left the game: the clock and the state in one line; a replay ends alike.
    std::string endState;
};

struct PlaySettings {
    int bursts = 16;
    // Most actions a burst holds.
    int actionsPerBurst = 10;
    PlayerKind player = PlayerKind::kWithLeaves;
};

// Boots the built demo game on the host (a fresh one, not started) through the real start-up to
// the start, and plays the seed's bursts there.
RunReport PlayRandomly(testsupport::GameHost& host, const LevelStart& start, std::uint64_t seed,
                       const PlaySettings& settings = {});
// Boots the same way and runs a script PlayRandomly wrote (or a shortened one), evaluating its
// expectations.
RunReport Replay(testsupport::GameHost& host, const LevelStart& start, std::string_view script);
// The script cut down, block by block, to what still meets the first fault of `report`: every
// shorter script is replayed on a fresh host, so no other may be up meanwhile.
std::string Shorten(const LevelStart& start, const RunReport& report);

// One line a fault, for messages.
std::string Describe(const std::vector<Fault>& faults);

} // namespace randomplay
