// The game program on the demo content, stopped as a logout, a shutdown, Ctrl+C or `timeout`
// stops it: it ends by itself with 0, the level saved with the play up to the signal and the
// profiles written.
#include "tests/support/DemoGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' own work at exit is not the game's.
constexpr auto kEndsWithin = std::chrono::seconds(5);
#else
constexpr auto kEndsWithin = std::chrono::seconds(1);
#endif
// Waiting for a game that ignores the signal stops here; the run then counts as not ended.
constexpr auto kGiveUpAfter = std::chrono::seconds(20);
constexpr auto kMarkerDeadline = std::chrono::seconds(120);

const char* const kUserFolder = "Vorrel/Vorrel Demo";

// In the lock room's room, the music box taken and its flight to the panel over.
const char* const kLockRoomFind = "when scene 3\nwait 3000\nclick 150 425\nwait 2000\n";
// Long enough on the script's clock (1 ms a pass in a window) for the test to send its signal
// while the game runs; a script that ends first leaves the find unsaved. In a level the wait ends
// short of the level's timed save, five minutes from its start.
const char* const kLevelWaitsForTheSignal = "wait 250000\n";
// The menus wait 100 ms a pass.
const char* const kMenuWaitsForTheSignal = "wait 3600000\n";
constexpr const char* kLockRoomStart = "VORREL_START=3:1";
constexpr const char* kFindSaved = "<event name=\"mus_shkatulka_take\" value=\"1\" />";

// Through the start-up as fast as it lets a player: the end-to-end scripts' clicks, without their
// wait for the main menu, which a start request passes by.
std::string StartUpClicks() {
    std::string clicks = testsupport::ReadFileText(fs::path(VORREL_E2E_SCRIPTS) / "startup_quick.txt");
    const std::size_t menu = clicks.rfind("when scene 14");
    EXPECT_NE(menu, std::string::npos) << clicks;
    return menu == std::string::npos ? clicks : clicks.erase(menu);
}

struct SignalledRun {
    bool markerSeen = false;
    // The game ended before the signal was sent.
    bool endedEarly = false;
    // It ended after the signal, before the test gave up.
    bool ended = false;
    // Its exit status when it exited; -1 when a signal ended it.
    int status = -1;
    Clock::duration toEnd{};
    std::string err;
};

// Starts the game program in the demo game folder with the environment given, stderr into the
// home's "stderr.txt"; -1 when it cannot be started.
pid_t StartGameProgram(const testsupport::TempDir& home, const std::vector<std::string>& environment) {
    const fs::path errFile = home.Path() / "stderr.txt";
    const fs::path gameFolder = testsupport::BuiltDemoGame();
    // Everything the child needs is made before the fork: between fork and exec only
    // async-signal-safe calls.
    std::vector<std::string> variables = environment;
    variables.push_back("XDG_DATA_HOME=" + home.Path().string());
    for (char** each = environ; *each; ++each) {
        const std::string_view inherited(*each);
        const std::string_view name = inherited.substr(0, inherited.find('='));
        bool overridden = false;
        for (const std::string& variable : variables)
            overridden = overridden || std::string_view(variable).substr(0, variable.find('=')) == name;
        if (!overridden)
            variables.emplace_back(inherited);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigset_t none;
    sigemptyset(&none);

    const pid_t pid = fork();
    if (pid == 0) {
        // Whatever the test process inherited, the game starts with the signals' defaults.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int each : {SIGTERM, SIGINT, SIGHUP})
            sigaction(each, &byDefault, nullptr);
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(gameFolder.c_str()) != 0)
            _exit(127);
        char* const argv[] = {const_cast<char*>(VORREL_GAME_EXE), nullptr};
        execve(VORREL_GAME_EXE, argv, envp.data());
        _exit(127);
    }
    return pid;
}

// Whether the game has ended; its status into the run when it has.
bool HasEnded(pid_t pid, SignalledRun& run) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return false;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

// Sends the signal (twice when asked, as `timeout` does: to the game, then to its process group)
// and waits for the end; a game still running when the test gives up is killed.
void SignalAndWait(pid_t pid, int sig, bool twice, SignalledRun& run) {
    kill(pid, sig);
    if (twice)
        kill(pid, sig);
    const Clock::time_point signalled = Clock::now();
    while (!(run.ended = HasEnded(pid, run)) && Clock::now() - signalled < kGiveUpAfter)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.toEnd = Clock::now() - signalled;
    if (!run.ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Starts the game program headless, waits until the marker file exists, calls atMarker, sends the
// signal and waits for the end.
SignalledRun RunUntilMarkerThenSignal(const testsupport::TempDir& home, const std::vector<std::string>& environment,
                                      const fs::path& marker, int sig, bool twice,
                                      const std::function<void()>& atMarker) {
    SignalledRun run;
    const pid_t pid = StartGameProgram(home, environment);
    if (pid < 0)
        return run;
    const Clock::time_point started = Clock::now();
    while (!fs::exists(marker) && Clock::now() - started < kMarkerDeadline) {
        if (HasEnded(pid, run)) {
            run.endedEarly = true;
            run.err = testsupport::ReadFileText(home.Path() / "stderr.txt");
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.markerSeen = fs::exists(marker);
    if (run.markerSeen && atMarker)
        atMarker();
    if (HasEnded(pid, run))
        run.endedEarly = true;
    else
        SignalAndWait(pid, run.markerSeen ? sig : SIGKILL, twice, run);
    run.err = testsupport::ReadFileText(home.Path() / "stderr.txt");
    return run;
}

void ExpectEndedBySignalWithZero(const SignalledRun& run) {
    ASSERT_TRUE(run.markerSeen) << run.err;
    ASSERT_FALSE(run.endedEarly) << "the game ended before the signal, status " << run.status << "\n" << run.err;
    ASSERT_TRUE(run.ended) << "the game went on after the signal";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.toEnd, kEndsWithin) << std::chrono::duration_cast<std::chrono::milliseconds>(run.toEnd).count()
                                      << " ms";
    EXPECT_EQ(run.err, "");
}

// A profile "Ann", without a save yet, playing in a window: a full-screen game waits 10 ms more a
// pass, which would bring the level's timed save closer in passes.
void WriteAnnsProfile(const fs::path& userFolder) {
    fs::create_directories(userFolder);
    // Not in the form the game writes.
    std::ofstream(userFolder / "profiles.xml")
        << "<object><object_params><param name=\"current_profile\" value=\"Ann\" />"
           "<param name=\"profile\" value=\"Ann\" param=\"profile1.xml\"><settings fullscreen=\"0\" />"
           "</param></object_params></object>";
}

TEST(GameProgramSessionEnd, EachSignalEndsTheGameWithZeroSavingTheLevelAndTheProfiles) {
    const std::string inLevel = StartUpClicks() + kLockRoomFind + "capture marker\n" + kLevelWaitsForTheSignal;
    const std::string atMenu = StartUpClicks() + "when scene 14\ncapture marker\n" + kMenuWaitsForTheSignal;
    struct Case {
        const char* what;
        int signal;
        // An input script (with the start request when there is one), or a plain run.
        std::optional<std::string> script;
        const char* start;
        bool levelSaved;
        bool signalTwice = false;
    };
    const Case cases[] = {
        {"in a level", SIGTERM, inLevel, kLockRoomStart, true},
        {"at the main menu", SIGTERM, atMenu, "", false},
        {"a level interrupted", SIGINT, inLevel, kLockRoomStart, true},
        {"the main menu hung up", SIGHUP, atMenu, "", false},
        // What scripts/play.sh does without a display: the real clock, stopped by `timeout`.
        {"a plain headless run", SIGTERM, std::nullopt, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir home;
        const fs::path userFolder = home.Path() / kUserFolder;
        WriteAnnsProfile(userFolder);
        std::vector<std::string> environment = {"VORREL_HEADLESS=1", "VORREL_FRAME_MS=1"};
        // A scripted run is where the signal is to come once it has captured its marker; a plain
        // run once it holds the instance lock, its platform running.
        fs::path marker = userFolder / "instance.lock";
        if (c.script) {
            environment.push_back("VORREL_INPUT_SCRIPT=" + home.WriteFile("script.txt", *c.script).string());
            environment.push_back("VORREL_CAPTURE_DIR=" + (home.Path() / "captures").string());
            marker = home.Path() / "captures" / "marker.png";
        }
        if (*c.start)
            environment.push_back(c.start);
        // Long read by then, the list must be written again from what the game holds. The plain run
        // gives no sign of when it has read it: there the new form tells.
        const auto dropProfiles = [&] {
            if (c.script)
                fs::remove(userFolder / "profiles.xml");
        };
        const SignalledRun run =
            RunUntilMarkerThenSignal(home, environment, marker, c.signal, c.signalTwice, dropProfiles);
        ExpectEndedBySignalWithZero(run);
        const std::string profiles = testsupport::ReadFileText(userFolder / "profiles.xml");
        EXPECT_TRUE(profiles.starts_with("<?xml")) << profiles;
        EXPECT_NE(profiles.find("name=\"profile\" value=\"Ann\""), std::string::npos) << profiles;
        const std::string save = testsupport::ReadFileText(userFolder / "profile1.xml");
        EXPECT_EQ(save.find(kFindSaved) != std::string::npos, c.levelSaved) << save;
    }
}

// Whether the process holds the file open: a sign of how far its start-up has come.
bool HoldsOpen(pid_t pid, std::string_view fileName) {
    std::error_code error;
    for (fs::directory_iterator fd("/proc/" + std::to_string(pid) + "/fd", error), end; !error && fd != end;
         fd.increment(error)) {
        const fs::path target = fs::read_symlink(fd->path(), error);
        if (!error && target.filename() == fileName)
            return true;
    }
    return false;
}

// A session that ends while the game is still starting: the pack just opened, its texts and the
// platform to come, the window far off. The game ends by itself with 0 all the same.
TEST(GameProgramSessionEnd, ASignalWhileTheGameStartsEndsItWithZero) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        testsupport::TempDir home;
        const pid_t pid = StartGameProgram(home, {"VORREL_HEADLESS=1"});
        ASSERT_GT(pid, 0);
        SignalledRun run;
        const Clock::time_point started = Clock::now();
        while (!(run.markerSeen = HoldsOpen(pid, "data_eng.pak")) && !(run.endedEarly = HasEnded(pid, run)) &&
               Clock::now() - started < kMarkerDeadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_FALSE(run.endedEarly) << "the game ended before the signal, status " << run.status;
        SignalAndWait(pid, run.markerSeen ? sig : SIGKILL, false, run);
        ASSERT_TRUE(run.markerSeen) << "the game never opened its pack";
        ASSERT_TRUE(run.ended) << "the game went on after the signal";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(testsupport::ReadFileText(home.Path() / "stderr.txt"), "");
    }
}

} // namespace
