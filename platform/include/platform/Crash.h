#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Crash reports: fatal signals write a short report (signal, fault address, backtrace) into a
// dump folder, then a callback gets one chance to act (the game saves), then the process ends.
namespace platform::crash {

// Runs on the crashing thread, inside the signal handler, after the report is written.
using CrashCallback = void (*)(void* context);

// This program's build date and time, "2011_Mar_02__19_26_38".
const char* BuildStamp();

// "<build stamp>__<GUID>.dmp" with a new random GUID, upper-case, '_' in place of '-'.
// Safe inside a signal handler. False for a null or too small buffer or when no random bytes
// can be had.
bool MakeDumpFileName(char* out, std::size_t size);
constexpr const char* kFallbackDumpName = "crash_dump.dmp";

// What a bug report needs about the machine: kernel, distribution, CPU, memory, the SDL video
// and audio drivers when started, and the caller's own text (drivers, renderer in use).
std::string DescribeSystem(std::string_view driverInfo);
bool WriteSystemReport(const std::filesystem::path& file, std::string_view driverInfo);

// Handles SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack. Each crash writes
// one report into dumpFolder (which must exist), calls the callback, and ends the process with
// exit status 128 + signal. A second install replaces folder and callback.
bool InstallCrashHandler(const std::filesystem::path& dumpFolder, CrashCallback callback, void* context);
// Puts back the handlers that were there before the install.
void UninstallCrashHandler();
bool IsCrashHandlerInstalled();

} // namespace platform::crash
