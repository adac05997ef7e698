/*
 * Writes a report when one of the signals in kSignals hits the process, and describes the system
 * on request. InstallCrashHandler puts the folder and callback in globals and points the signals
 * at OnFatalSignal, with a separate stack for it. The handler names and writes the report, closes
 * it, runs the callback under an alarm and exits without returning. It may have interrupted code
 * halfway through an allocation, so it builds its report in fixed buffers and not with strings or
 * streams. DescribeSystem runs as ordinary code and is free to use both.
 */
#include "platform/Crash.h"

#include "platform/Files.h"

#include <SDL.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>

namespace platform::crash {
namespace {

constexpr std::array<char, 22> MakeBuildStamp() {
    constexpr const char* date = __DATE__; // "Mar  2 2011"
    constexpr const char* time = __TIME__; // "19:26:38"
    // __DATE__ pads a day below ten with a space; as a zero it keeps the stamp at a fixed width
    // without blanks, so day 2 becomes 02.
    const char dayTens = date[4] == ' ' ? '0' : date[4];
    // clang-format off
    return {date[7], date[8], date[9], date[10], '_',
            date[0], date[1], date[2], '_',
            dayTens, date[5], '_', '_',
            time[0], time[1], '_', time[3], time[4], '_', time[6], time[7], '\0'};
    // clang-format on
}
// Worked out at compile time, so the handler just reads finished characters.
constexpr std::array<char, 22> kBuildStamp = MakeBuildStamp();

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = std::size(kSignals);
constexpr unsigned kCallbackSeconds = 10;

// Everything the handler reads is fixed-size and set before the handlers go in.
char g_folder[4096];
CrashCallback g_callback = nullptr;
void* g_context = nullptr;
bool g_installed = false;
struct sigaction g_previous[kSignalCount];
stack_t g_previousStack;
bool g_stackReplaced = false;
// The callback may save a game, so the stack is generous.
alignas(16) char g_altStack[256 * 1024];
// Zero while no crash is being handled; the first thread to crash puts its id here and is the one
// that reports.
std::atomic<pid_t> g_handlingThread{0};

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Signal-safe writing: no stdio, no allocation.
class Writer {
public:
    explicit Writer(int fd) : m_fd(fd) {}
    Writer& Text(const char* s) {
        std::size_t left = std::strlen(s);
        // write may take less than it was given, so the rest is sent again; an error drops what is
        // left.
        while (left > 0) {
            const ssize_t n = write(m_fd, s, left);
            if (n <= 0)
                break;
            s += n;
            left -= static_cast<std::size_t>(n);
        }
        return *this;
    }
    Writer& Decimal(long value) {
        // Filled from the back, since the digits come out last one first. A 64-bit long needs at
        // most 20 characters with its sign, plus the terminator.
        char buffer[24];
        char* p = buffer + sizeof buffer;
        *--p = '\0';
        const bool negative = value < 0;
        // Negated as unsigned, because the smallest long has no positive counterpart.
        unsigned long v = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (negative)
            *--p = '-';
        return Text(p);
    }
    Writer& Hex(std::uintptr_t value) {
        char buffer[2 + 2 * sizeof value + 1];
        buffer[0] = '0';
        buffer[1] = 'x';
        // Two digits per byte, highest first and with leading zeros: for 8 bytes the shift runs
        // from 60 down to 0.
        for (std::size_t i = 0; i < 2 * sizeof value; ++i)
            buffer[2 + i] = "0123456789abcdef"[(value >> (4 * (2 * sizeof value - 1 - i))) & 0xF];
        buffer[sizeof buffer - 1] = '\0';
        return Text(buffer);
    }

private:
    int m_fd;
};

bool RandomBytes(unsigned char* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        // GRND_NONBLOCK makes the call fail rather than wait when the system's random source is
        // not ready, which would hang a crash handler.
        const ssize_t n = getrandom(out + got, size - got, GRND_NONBLOCK);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got == size)
        return true;
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Starts over, replacing the bytes getrandom did deliver.
    got = 0;
    while (got < size) {
        const ssize_t n = read(fd, out + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    return got == size;
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
    const pid_t self = gettid();
    pid_t expected = 0;
    // The first thread swaps zero for its id and goes on. For a later one the exchange fails and
    // leaves the holder's id in expected, which tells a second fault in the same thread from a
    // crash elsewhere.
    if (!g_handlingThread.compare_exchange_strong(expected, self)) {
        // A fault inside the report or the callback ends at once; another thread's crash waits
        // for the first report, whose exit ends this thread too.
        if (expected == self)
            _exit(128 + sig);
        for (;;)
            pause();
    }

    char name[260];
    if (!MakeDumpFileName(name, sizeof name))
        std::strcpy(name, kFallbackDumpName);
    // Room for the longest folder and the longest name together, so the unchecked copies below
    // fit.
    char path[sizeof g_folder + sizeof name];
    std::strcpy(path, g_folder);
    std::strcat(path, name);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        _exit(128 + sig); // no report, and then no callback either

    Writer out(fd);
    out.Text("Crash report\nBuild: ").Text(kBuildStamp.data()).Text("\nSignal: ").Decimal(sig);
    out.Text(" (").Text(SignalName(sig)).Text(")\nCode: ").Decimal(info ? info->si_code : 0);
    out.Text("\nFault address: ").Hex(info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0);
    out.Text("\nThread: ").Decimal(self).Text("\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, static_cast<int>(std::size(frames)));
    backtrace_symbols_fd(frames, count, fd);
    // Flushed and closed before the callback, so the report is on disk even if the callback hangs
    // or crashes.
    fsync(fd);
    close(fd);

    // The callback runs in a broken process and may deadlock (a lock held by the code that
    // crashed); the alarm's default action still ends it.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    // The program may have its own SIGALRM handler or have the signal blocked. Both are undone
    // before the alarm is set, or it might not end the process.
    sigaction(SIGALRM, &byDefault, nullptr);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    alarm(kCallbackSeconds);
    if (g_callback)
        g_callback(g_context);
    // Leaves without exit handlers or stdio flushing, which could touch broken state. The code is
    // 128 plus the signal, so 139 for signal 11.
    _exit(128 + sig);
}

// The rest of the first line that begins with key, separators included, which Trim then takes off.
// A file that cannot be opened gives an empty string, like one without a match.
std::string ReadFirstMatch(const char* file, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    }
    return {};
}

std::string Trim(std::string s) {
    // The front also loses the separators of the files read here: ="Some Linux" becomes Some
    // Linux. A colon or equals sign at the end is kept.
    const auto first = s.find_first_not_of(" \t:=\"");
    const auto last = s.find_last_not_of(" \t\"");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

} // namespace

const char* BuildStamp() {
    return kBuildStamp.data();
}

bool MakeDumpFileName(char* out, std::size_t size) {
    // Without the terminator the stamp has 21 characters, so the caller's buffer needs at least 64
    // bytes.
    const std::size_t stampLength = kBuildStamp.size() - 1;
    // stamp + "__" + 36 GUID characters + ".dmp" + terminator
    if (!out || size < stampLength + 2 + 36 + 4 + 1)
        return false;
    // The handler calls this too, so it stays clear of the heap. Random names keep reports of the
    // same build from overwriting one another.
    unsigned char guid[16];
    if (!RandomBytes(guid, sizeof guid))
        return false;
    guid[6] = static_cast<unsigned char>((guid[6] & 0x0F) | 0x40); // version 4: random
    // The variant bits: the fourth group of the name begins with 8, 9, A or B.
    guid[8] = static_cast<unsigned char>((guid[8] & 0x3F) | 0x80);
    char* p = out;
    std::memcpy(p, kBuildStamp.data(), stampLength);
    p += stampLength;
    *p++ = '_';
    *p++ = '_';
    for (std::size_t i = 0; i < sizeof guid; ++i) {
        // Splits the 32 digits into groups of 8, 4, 4, 4 and 12; the four separators make it 36
        // characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *p++ = '_';
        *p++ = "0123456789ABCDEF"[guid[i] >> 4];
        *p++ = "0123456789ABCDEF"[guid[i] & 0xF];
    }
    // Five bytes, so the terminator is copied along.
    std::memcpy(p, ".dmp", 5);
    return true;
}

std::string DescribeSystem(std::string_view driverInfo) {
    std::string text = "System report\nBuild: ";
    text += kBuildStamp.data();
    text += '\n';
    utsname names{};
    if (uname(&names) == 0) {
        text += std::string("Kernel: ") + names.sysname + ' ' + names.release + ' ' + names.version + ' ' +
                names.machine + '\n';
    }
    std::string distribution = Trim(ReadFirstMatch("/etc/os-release", "PRETTY_NAME"));
    if (distribution.empty())
        distribution = Trim(ReadFirstMatch("/usr/lib/os-release", "PRETTY_NAME"));
    text += "Distribution: " + (distribution.empty() ? std::string("unknown") : distribution) + '\n';
    const std::string cpu = Trim(ReadFirstMatch("/proc/cpuinfo", "model name"));
    text += "CPU: " + (cpu.empty() ? std::string("unknown") : cpu) + ", " +
            std::to_string(std::thread::hardware_concurrency()) + " logical processors\n";
    const std::string memory = Trim(ReadFirstMatch("/proc/meminfo", "MemTotal"));
    text += "Memory: " + (memory.empty() ? std::string("unknown") : memory) + '\n';
    SDL_version linked;
    SDL_GetVersion(&linked);
    text += "SDL: " + std::to_string(linked.major) + '.' + std::to_string(linked.minor) + '.' +
            std::to_string(linked.patch) + '\n';
    // SDL gives null for a driver that has not been started, which a string must not be built
    // from.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* audio = SDL_GetCurrentAudioDriver();
    text += std::string("Video driver: ") + (video ? video : "not started") + '\n';
    text += std::string("Audio driver: ") + (audio ? audio : "not started") + '\n';
    if (!driverInfo.empty()) {
        text += driverInfo;
        if (driverInfo.back() != '\n')
            text += '\n';
    }
    return text;
}

bool WriteSystemReport(const std::filesystem::path& file, std::string_view driverInfo) {
    const std::string text = DescribeSystem(driverInfo);
    return files::WriteFileAtomically(file, text.data(), text.size());
}

bool InstallCrashHandler(const std::filesystem::path& dumpFolder, CrashCallback callback, void* context) {
    std::string folder = dumpFolder.string();
    // The handler simply joins folder and name, so the slash has to be there already. An empty
    // folder stays empty and means the current directory.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Checked before a global changes, so a refused call leaves an earlier installation as it was.
    if (folder.size() >= sizeof g_folder)
        return false;
    std::memcpy(g_folder, folder.c_str(), folder.size() + 1);
    g_callback = callback;
    g_context = context;
    // A repeated call just replaces the folder and callback. Installing again would save our own
    // handler as the previous one, and uninstalling could not bring back the original.
    if (g_installed)
        return true;

    // The first backtrace loads the unwinder; doing it now keeps the handler from allocating.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    // An overflowed stack has no room left for a handler, hence a separate one. It applies to the
    // calling thread, so uninstalling belongs on that same thread.
    g_stackReplaced = sigaltstack(&stack, &g_previousStack) == 0;

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
    return true;
}

void UninstallCrashHandler() {
    if (!g_installed)
        return;
    // The handlers go back before the stack and the callback do, so a crash in between does not
    // reach our handler half taken down.
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    if (g_stackReplaced)
        sigaltstack(&g_previousStack, nullptr);
    g_stackReplaced = false;
    g_callback = nullptr;
    g_context = nullptr;
    g_installed = false;
}

bool IsCrashHandlerInstalled() {
    return g_installed;
}

} // namespace platform::crash
