#pragma once

// One-line diagnostics on stderr: warnings for content that fails to load or a game that
// cannot start, and the rare note that is not a fault. Nothing else is logged.
namespace engine {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void LogWarning(const char* format, ...);

// How many warnings were written since the program started, so that a caller whose step failed
// can tell whether the failing part already said why.
int WarningCount();

// A line without the warning mark (another copy of the game already runs, say).
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void LogInfo(const char* format, ...);

} // namespace engine
