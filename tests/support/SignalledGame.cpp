/*
 * Runs the game program as a child process, signals it and records how it ended.
 * RunUntilMarkerThenSignal drives the rest: it starts the child, polls for a marker file, then
 * signals and waits, filling one SignalledRun on the way. The environment and marker it takes can
 * come from HeadlessRunSetUp. HasEnded reaps the child, so once it has returned true the pid must
 * not be waited for or signalled again.
 */
#include "tests/support/SignalledGame.h"

#include "tests/support/DemoGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <thread>

namespace testsupport {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kMarkerDeadline = std::chrono::seconds(120);
// The demo game's user folder below $XDG_DATA_HOME.
constexpr const char* kDemoUserFolder = "Vorrel/Vorrel Demo";

} // namespace

SignalledSetUp HeadlessRunSetUp(const TempDir& home, const std::optional<std::string>& script,
                                const std::string& start) {
    // The lock file is the marker of a plain run; a script replaces it with captures/marker.png
    // below.
    SignalledSetUp setUp{{"VORREL_HEADLESS=1", "VORREL_FRAME_MS=1"}, home.Path() / kDemoUserFolder / "instance.lock"};
    if (script) {
        setUp.environment.push_back("VORREL_INPUT_SCRIPT=" + home.WriteFile("script.txt", *script).string());
        setUp.environment.push_back("VORREL_CAPTURE_DIR=" + (home.Path() / "captures").string());
        setUp.marker = home.Path() / "captures" / "marker.png";
    }
    if (!start.empty())
        setUp.environment.push_back(start);
    return setUp;
}

pid_t StartGameProgram(const fs::path& program, const TempDir& home, const std::vector<std::string>& environment) {
    const fs::path errFile = home.Path() / "stderr.txt";
    const fs::path gameFolder = BuiltDemoGame();
    // Everything the child needs is made before the fork: between fork and exec only
    // async-signal-safe calls.
    std::vector<std::string> variables = environment;
    variables.push_back("XDG_DATA_HOME=" + home.Path().string());
    // The caller's variables are already in the list, so an inherited one of the same name is
    // dropped: with VORREL_FRAME_MS=1 given, an inherited VORREL_FRAME_MS=5 is not copied.
    for (char** each = environ; *each; ++each) {
        const std::string_view inherited(*each);
        const std::string_view name = inherited.substr(0, inherited.find('='));
        bool overridden = false;
        for (const std::string& variable : variables)
            overridden = overridden || std::string_view(variable).substr(0, variable.find('=')) == name;
        if (!overridden)
            variables.emplace_back(inherited);
    }
    // envp points into the strings' own buffers, so variables must not grow or change from here
    // on.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string programPath = program.string();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigset_t none;
    sigemptyset(&none);

    const pid_t pid = fork();
    if (pid == 0) {
        // Whatever the test process inherited, the game starts with the signals' defaults.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // exec keeps ignored signals ignored, so without this a test process that ignores SIGINT
        // would pass that on to the game.
        for (int each : {SIGTERM, SIGINT, SIGHUP})
            sigaction(each, &byDefault, nullptr);
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and the stdio buffers copied from the test process. The
        // parent still gets a valid pid and sees the failure as exit status 127.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(gameFolder.c_str()) != 0)
            _exit(127);
        char* const argv[] = {const_cast<char*>(programPath.c_str()), nullptr};
        execve(programPath.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

bool HasEnded(pid_t pid, SignalledRun& run) {
    int status = 0;
    // WNOHANG gives 0 while the child runs and -1 on an error; both read as not ended.
    if (waitpid(pid, &status, WNOHANG) != pid)
        return false;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

void SignalAndWait(pid_t pid, int sig, bool twice, SignalledRun& run) {
    kill(pid, sig);
    if (twice)
        kill(pid, sig);
    const Clock::time_point signalled = Clock::now();
    while (!(run.ended = HasEnded(pid, run)) && Clock::now() - signalled < kSignalGiveUpAfter)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.toEnd = Clock::now() - signalled;
    if (!run.ended) {
        // The blocking wait reaps the killed child; ended stays false and status keeps its -1.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

SignalledRun RunUntilMarkerThenSignal(const fs::path& program, const TempDir& home,
                                      const std::vector<std::string>& environment, const fs::path& marker, int sig,
                                      bool twice, const std::function<void()>& atMarker) {
    SignalledRun run;
    const pid_t pid = StartGameProgram(program, home, environment);
    if (pid < 0)
        return run;
    const Clock::time_point started = Clock::now();
    while (!fs::exists(marker) && Clock::now() - started < kMarkerDeadline) {
        if (HasEnded(pid, run)) {
            run.endedEarly = true;
            run.err = ReadFileText(home.Path() / "stderr.txt");
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.markerSeen = fs::exists(marker);
    if (run.markerSeen && atMarker)
        atMarker();
    // The game may end while atMarker runs; that counts as an early end and no signal is sent.
    // When the marker never came, SIGKILL replaces sig, so ended can be true with markerSeen
    // false.
    if (HasEnded(pid, run))
        run.endedEarly = true;
    else
        SignalAndWait(pid, run.markerSeen ? sig : SIGKILL, twice, run);
    // Read once the child is reaped, so everything it wrote is in the file.
    run.err = ReadFileText(home.Path() / "stderr.txt");
    return run;
}

} // namespace testsupport
