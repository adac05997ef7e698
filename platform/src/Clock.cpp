/*
 * Gives the time in microseconds from either the steady system clock or a manual clock that moves
 * when told to. Both the choice and the manual time are atomics shared by every function here, and
 * SleepMilliseconds follows the choice too.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform::clock {
namespace {
// Atomics: the texture loader and the audio thread may read the clock too.
std::atomic<bool> g_manual{false};
std::atomic<std::int64_t> g_manualNow{0};

std::int64_t RealNow() {
    using namespace std::chrono;
    // Set on the first call, so real time counts from about zero.
    static const auto origin = steady_clock::now();
    return duration_cast<microseconds>(steady_clock::now() - origin).count();
}
} // namespace

std::int64_t NowMicroseconds() {
    return g_manual ? g_manualNow.load() : RealNow();
}

double NowMilliseconds() {
    return static_cast<double>(NowMicroseconds()) / 1000.0;
}

void UseManualClock(std::int64_t startMicroseconds) {
    // The time is stored before the switch, so a reader that sees the manual clock on finds its
    // start value.
    g_manualNow = startMicroseconds;
    g_manual = true;
}

void AdvanceMicroseconds(std::int64_t delta) {
    if (delta > 0)
        g_manualNow += delta;
}

void AdvanceMilliseconds(double delta) {
    // The fraction of a microsecond is dropped: 0.0015 ms advances by 1.
    AdvanceMicroseconds(static_cast<std::int64_t>(delta * 1000.0));
}

void UseRealClock() {
    g_manual = false;
}

bool IsManual() {
    return g_manual;
}

void SleepMilliseconds(int ms) {
    if (ms <= 0)
        return;
    // Under the manual clock a sleep returns at once and moves the time instead.
    if (g_manual)
        AdvanceMicroseconds(static_cast<std::int64_t>(ms) * 1000);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform::clock
