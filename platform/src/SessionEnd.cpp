/*
 * Turns SIGTERM, SIGINT and SIGHUP into one atomic flag, which TakeSessionEndRequest reads and
 * clears. Installing saves each signal's former action and marks it as replaced; restoring puts
 * back just the marked ones.
 */
#include "SessionEnd.h"

#include <signal.h>

#include <atomic>
#include <iterator>

namespace platform::detail {
namespace {

constexpr int kSessionEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kSessionEndSignalCount = std::size(kSessionEndSignals);

// Set inside the handler, so it must be lock-free.
std::atomic<bool> g_sessionEndRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction g_sessionEndPrevious[kSessionEndSignalCount];
bool g_sessionEndReplaced[kSessionEndSignalCount] = {};
bool g_sessionEndForTheProgram = false;

void OnSessionEndSignal(int) {
    g_sessionEndRequested.store(true);
}

// The two kinds of handler may share storage, so the flag must say that sa_handler is the one in
// use.
bool IsIgnored(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

} // namespace

void InstallSessionEndSignals() {
    if (g_sessionEndForTheProgram)
        return;
    // Cleared before the handlers go in; afterwards, it could wipe out a signal that had just
    // come.
    g_sessionEndRequested.store(false);
    struct sigaction action {};
    action.sa_handler = OnSessionEndSignal;
    // Interrupted writes of a save simply go on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSessionEndSignalCount; ++i) {
        g_sessionEndReplaced[i] = false;
        struct sigaction current {};
        if (sigaction(kSessionEndSignals[i], nullptr, &current) != 0 || IsIgnored(current))
            continue;
        g_sessionEndReplaced[i] = sigaction(kSessionEndSignals[i], &action, &g_sessionEndPrevious[i]) == 0;
    }
}

void RestoreSessionEndSignals() {
    if (g_sessionEndForTheProgram)
        return;
    for (std::size_t i = 0; i < kSessionEndSignalCount; ++i) {
        if (g_sessionEndReplaced[i])
            sigaction(kSessionEndSignals[i], &g_sessionEndPrevious[i], nullptr);
        g_sessionEndReplaced[i] = false;
    }
    g_sessionEndRequested.store(false);
}

void InstallSessionEndSignalsForTheProgram() {
    InstallSessionEndSignals();
    // Set last, as the install returns at once when it finds this true.
    g_sessionEndForTheProgram = true;
}

bool TakeSessionEndRequest() {
    // Read and cleared in one step, so a signal coming in between is not lost.
    return g_sessionEndRequested.exchange(false);
}

} // namespace platform::detail
