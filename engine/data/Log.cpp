/*
 * Writes each message to stderr as a marked line, holding one mutex for all its pieces, and counts
 * the warnings so that callers can compare the total before and after a step.
 */
#include "engine/data/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Atomic because LogWarning raises it after WriteLine has released its mutex.
std::atomic<int> g_warnings{0};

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
    ++g_warnings;
}

int WarningCount() {
    return g_warnings.load();
}

void LogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine("", format, args);
    va_end(args);
}

} // namespace engine
