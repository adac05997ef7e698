// The game program on the demo content, stopped as a logout, a shutdown, Ctrl+C or `timeout`
// stops it: it ends by itself with 0, the level saved with the play up to the signal and the
// profiles written.
#include "tests/support/DemoGame.h"
#include "tests/support/SignalledGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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
using testsupport::HasEnded;
using testsupport::RunUntilMarkerThenSignal;
using testsupport::SignalAndWait;
using testsupport::SignalledRun;
using testsupport::StartGameProgram;

// How soon the game ends is bench/session_end_bench's to measure: a bound on the wall clock here
// would fail on a busy machine. A game that ignores the signal is still not ended when the wait
// gives up.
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

void ExpectEndedBySignalWithZero(const SignalledRun& run) {
    ASSERT_TRUE(run.markerSeen) << run.err;
    ASSERT_FALSE(run.endedEarly) << "the game ended before the signal, status " << run.status << "\n" << run.err;
    ASSERT_TRUE(run.ended) << "the game went on after the signal";
    EXPECT_EQ(run.status, 0) << run.err;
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
        // A scripted run is where the signal is to come once it has captured its marker; a plain
        // run once it holds the instance lock, its platform running.
        const testsupport::SignalledSetUp setUp = testsupport::HeadlessRunSetUp(home, c.script, c.start);
        // Long read by then, the list must be written again from what the game holds. The plain run
        // gives no sign of when it has read it: there the new form tells.
        const auto dropProfiles = [&] {
            if (c.script)
                fs::remove(userFolder / "profiles.xml");
        };
        const SignalledRun run = RunUntilMarkerThenSignal(VORREL_GAME_EXE, home, setUp.environment, setUp.marker,
                                                          c.signal, c.signalTwice, dropProfiles);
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
        const pid_t pid = StartGameProgram(VORREL_GAME_EXE, home, {"VORREL_HEADLESS=1"});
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
