#include "engine/data/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

void WriteLine(const char* mark, const char* format, va_list args) {
    // The texture loader thread warns too; keep lines whole.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs(mark, stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

} // namespace

void LogWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine("warning: ", format, args);
    va_end(args);
}

void LogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine("", format, args);
    va_end(args);
}

} // namespace engine
