/*
 * Each crash is set off in a child process, since a working handler ends the process it runs in,
 * and the parent judges by what is left: the wait status, the .dmp files and a marker file. The
 * child sets the marker path and installs the handler before it faults, because the callback reads
 * that path from a global. An exit code of 128 plus the signal number tells a handled crash from a
 * death by the signal itself.
 */
#include "platform/Crash.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFileText;
using testsupport::TempDir;

namespace {

const std::regex kStampShape(R"(\d{4}_(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)_\d{2}__\d{2}_\d{2}_\d{2})");
const std::regex kDumpNameShape(R"(\d{4}_[A-Z][a-z]{2}_\d{2}__\d{2}_\d{2}_\d{2}__)"
                                R"([0-9A-F]{8}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{12}\.dmp)");

// Looks only at the folder's own entries and skips all but .dmp files, so a marker lying beside
// the reports is not counted. A missing folder makes the iterator throw.
std::vector<fs::path> DumpFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dmp")
            found.push_back(entry.path());
    return found;
}

// The callback leaves a mark so the parent knows it ran, after the report was complete.
const char* g_markerPath = nullptr;
// Runs while the process is crashing, so it keeps to open, write and close, which POSIX allows in
// a signal handler; streams or allocation could block on a lock the crashed code holds.
void WriteMarker(void* context) {
    const int fd = open(g_markerPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* text = static_cast<const char*>(context);
    if (fd >= 0) {
        [[maybe_unused]] ssize_t n = write(fd, text, std::char_traits<char>::length(text));
        close(fd);
    }
}

TEST(CrashNames, BuildStampAndDumpNamesHaveTheirShape) {
    EXPECT_TRUE(std::regex_match(platform::crash::BuildStamp(), kStampShape)) << platform::crash::BuildStamp();
    char first[260];
    char second[260];
    ASSERT_TRUE(platform::crash::MakeDumpFileName(first, sizeof first));
    ASSERT_TRUE(platform::crash::MakeDumpFileName(second, sizeof second));
    EXPECT_TRUE(std::regex_match(first, kDumpNameShape)) << first;
    EXPECT_EQ(std::string(first).rfind(platform::crash::BuildStamp(), 0), 0u);
    EXPECT_STRNE(first, second);

    // stamp (21) + "__" + GUID (36) + ".dmp" + terminator
    char tight[21 + 2 + 36 + 4 + 1];
    // 21 + 2 + 36 + 4 + 1 is 64 bytes, so the name just fits, while 63 must be refused rather than
    // cut short.
    EXPECT_TRUE(platform::crash::MakeDumpFileName(tight, sizeof tight));
    EXPECT_FALSE(platform::crash::MakeDumpFileName(tight, sizeof tight - 1));
    EXPECT_FALSE(platform::crash::MakeDumpFileName(nullptr, 260));
}

TEST(SystemReport, NamesWhatABugReportNeeds) {
    TempDir dir;
    const fs::path file = dir.Path() / "system_info.txt";
    ASSERT_TRUE(platform::crash::WriteSystemReport(file, "Renderer: software"));
    const std::string text = ReadFileText(file);
    for (const char* line : {"Build: ", "Kernel: ", "Distribution: ", "CPU: ", "Memory: ", "Video driver: ",
                             "Audio driver: ", "Renderer: software\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from:\n" << text;
}

struct SignalCase {
    const char* name;
    int signal;
    void (*crash)();
    // Set only where the report must show a zero fault address. The other cases leave that line
    // unchecked, even DivideByZero, which passes a null address too.
    bool nullAddress;
};

// The faults arrive as the kernel would deliver them (signal, code and address), sent to this
// thread: no undefined behaviour, so the sanitizers let the handler see them.
void RaiseFault(int signal, int code, void* address) {
    siginfo_t info{};
    info.si_signo = signal;
    info.si_code = code;
    info.si_addr = address;
    // The kernel accepts one of its own si_code values, such as SEGV_MAPERR, only from a process
    // signalling itself, so the target has to be this process.
    syscall(SYS_rt_tgsigqueueinfo, getpid(), gettid(), signal, &info);
}
void NullWrite() {
    RaiseFault(SIGSEGV, SEGV_MAPERR, nullptr);
}
void DivideByZero() {
    RaiseFault(SIGFPE, FPE_INTDIV, nullptr);
}
void Abort() {
    std::abort();
}
void RaiseBus() {
    raise(SIGBUS);
}
void RaiseIll() {
    raise(SIGILL);
}

class FatalSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(FatalSignals, WriteOneReportThenCallBackThenExit) {
    const SignalCase& c = GetParam();
    TempDir dir;
    const std::string marker = (dir.Path() / "marker").string();
    const fs::path dumps = dir.Path() / "dumps";
    fs::create_directories(dumps);

    const int status = testsupport::RunInChild([&] {
        g_markerPath = marker.c_str();
        static char text[] = "called";
        if (platform::crash::InstallCrashHandler(dumps, WriteMarker, text))
            c.crash();
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);

    const auto reports = DumpFiles(dumps);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(std::regex_match(reports[0].filename().string(), kDumpNameShape)) << reports[0];
    const std::string text = ReadFileText(reports[0]);
    EXPECT_NE(text.find("Signal: " + std::to_string(c.signal) + " (" + c.name + ")"), std::string::npos) << text;
    // The header is 11 characters long, so the size check below wants at least two more after it.
    // If the header were missing, npos + 12 would wrap round to 11 and that check could still
    // pass, so this one has to catch it.
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos) << text;
    // At least one frame below the header.
    EXPECT_GT(text.size(), text.find("Backtrace:\n") + 12) << text;
    if (c.nullAddress) {
        EXPECT_NE(text.find("Fault address: 0x0000000000000000"), std::string::npos) << text;
    }
    EXPECT_EQ(ReadFileText(marker), "called");
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignals,
                         ::testing::Values(SignalCase{"SIGSEGV", SIGSEGV, NullWrite, true},
                                           SignalCase{"SIGFPE", SIGFPE, DivideByZero, false},
                                           SignalCase{"SIGABRT", SIGABRT, Abort, false},
                                           SignalCase{"SIGBUS", SIGBUS, RaiseBus, false},
                                           SignalCase{"SIGILL", SIGILL, RaiseIll, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A handler needs room for its own frame and here the thread's stack has none left, so the report
// can only come from a handler running on an alternate stack.
TEST(CrashHandler, OverflowingTheStackStillWritesTheReport) {
    TempDir dir;
    const std::string marker = (dir.Path() / "marker").string();
    const int status = testsupport::RunInChild([&] {
        g_markerPath = marker.c_str();
        static char text[] = "overflow";
        struct Recurse {
            static int Down(int depth, int limit) {
                // Makes each frame at least 4 KiB, so a stack of 8 MiB, for instance, is gone
                // after about 2000 calls.
                volatile char pad[4096];
                pad[0] = static_cast<char>(depth);
                // Adding pad[0] after the call keeps it from being a tail call, which could become
                // a loop that never fills the stack.
                return depth < limit ? Down(depth + 1, limit) + pad[0] : 0;
            }
        };
        // Volatile, so the compiler cannot work out the depth. 2^30 frames of 4 KiB would take 4
        // TiB, so the stack runs out long before the limit.
        volatile int limit = 1 << 30;
        if (platform::crash::InstallCrashHandler(dir.Path(), WriteMarker, text))
            Recurse::Down(0, limit);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
    EXPECT_EQ(DumpFiles(dir.Path()).size(), 1u);
    EXPECT_EQ(ReadFileText(marker), "overflow");
}

TEST(CrashHandler, NoReportFileMeansNoCallback) {
    TempDir dir;
    const std::string marker = (dir.Path() / "marker").string();
    const int status = testsupport::RunInChild([&] {
        g_markerPath = marker.c_str();
        static char text[] = "called";
        // The install has to succeed even though the folder does not exist: abort runs only then,
        // and the expected exit code depends on it.
        if (platform::crash::InstallCrashHandler(dir.Path() / "no_such_folder", WriteMarker, text))
            std::abort();
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGABRT);
    EXPECT_FALSE(fs::exists(marker));
}

TEST(CrashHandler, UninstallPutsBackThePreviousHandler) {
    TempDir dir;
    const int status = testsupport::RunInChild([&] {
        struct sigaction own {};
        own.sa_handler = [](int) { _exit(42); };
        // Set before the crash handler so that it is the one put back. Its 42 cannot be mistaken
        // for 128 + SIGFPE.
        sigaction(SIGFPE, &own, nullptr);
        platform::crash::InstallCrashHandler(dir.Path(), nullptr, nullptr);
        platform::crash::UninstallCrashHandler();
        if (!platform::crash::IsCrashHandlerInstalled())
            raise(SIGFPE);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_TRUE(DumpFiles(dir.Path()).empty());
}

} // namespace
