#pragma once

// One-line diagnostics on stderr for content that fails to load. Nothing else is logged.
namespace engine {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void LogWarning(const char* format, ...);

} // namespace engine
