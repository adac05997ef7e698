#pragma once

#include <cstdint>

// The monotonic clock every engine timing reads. Tests switch it to manual mode and drive
// it in fixed steps, so timed behaviour is reproducible.
namespace platform::clock {

// Microseconds since an arbitrary fixed point; never goes backwards.
std::int64_t NowMicroseconds();
double NowMilliseconds();

// Manual mode: the clock stands at startMicroseconds and only moves through Advance.
void UseManualClock(std::int64_t startMicroseconds = 0);
void AdvanceMicroseconds(std::int64_t delta);
void AdvanceMilliseconds(double delta);
void UseRealClock();
bool IsManual();

// Sleeps for real on the real clock; on the manual clock it advances the clock instead.
void SleepMilliseconds(int ms);

} // namespace platform::clock
