#pragma once

#include "tests/support/TempDir.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The game program ended by a signal, as a logout, a shutdown, Ctrl+C or `timeout` ends it.
struct SignalledRun {
    bool markerSeen = false;
    // The game ended before the signal was sent.
    bool endedEarly = false;
    // It ended after the signal, before the wait for it gave up.
    bool ended = false;
    // Its exit status when it exited; -1 when a signal ended it.
    int status = -1;
    // From the signal to the reaped end.
    std::chrono::steady_clock::duration toEnd{};
    std::string err;
};

// How long a game that ignores the signal is waited for: far beyond what any load makes of a game
// that takes it, which ends in a fraction of a second (bench/session_end_bench measures it).
inline constexpr auto kSignalGiveUpAfter = std::chrono::seconds(60);

// A headless run of the game program on the script's clock at 1 ms a pass, and the file whose
// appearance says the signal may come: a scripted run's "marker" capture, or for a plain run the
// instance lock in the demo game's user folder, which its platform takes as it starts.
struct SignalledSetUp {
    std::vector<std::string> environment;
    std::filesystem::path marker;
};
// The script (written into the home) when there is one, and the start request ("VORREL_START=3:1")
// when start is not empty.
SignalledSetUp HeadlessRunSetUp(const TempDir& home, const std::optional<std::string>& script,
                                const std::string& start);

// Starts the game program in the built demo game folder with the environment given (and
// $XDG_DATA_HOME at the home), the signals at their defaults, stderr into the home's
// "stderr.txt"; -1 when it cannot be started.
pid_t StartGameProgram(const std::filesystem::path& program, const TempDir& home,
                       const std::vector<std::string>& environment);

// Whether the game has ended; its status into the run when it has.
bool HasEnded(pid_t pid, SignalledRun& run);

// Sends the signal (twice when asked, as `timeout` does: to the game, then to its process group)
// and waits for the end; a game still running when the wait gives up is killed.
void SignalAndWait(pid_t pid, int sig, bool twice, SignalledRun& run);

// Starts the game program headless, waits until the marker file exists (two minutes at most),
// calls atMarker, sends the signal and waits for the end.
SignalledRun RunUntilMarkerThenSignal(const std::filesystem::path& program, const TempDir& home,
                                      const std::vector<std::string>& environment, const std::filesystem::path& marker,
                                      int sig, bool twice, const std::function<void()>& atMarker);

} // namespace testsupport
