#include "engine/data/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

void LogWarning(const char* format, ...) {
    // The texture loader thread warns too; keep lines whole.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs("warning: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace engine
