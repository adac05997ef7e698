// From process start to the first presented frame: the game program, headless, on the demo
// game folder, told to end right after its first frame (VORREL_EXIT_AFTER_FIRST_FRAME=1). The
// time runs from the fork to the reaped exit, so it also holds the shutdown; the target for the
// first frame is at most 0.5 s.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A per-user folder of its own, so the run touches nobody's profiles.
class ScratchHome {
public:
    ScratchHome() {
        std::string pattern = (fs::temp_directory_path() / "vorrel-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchHome() {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The exit status of one run, or -1 when the program could not be started or did not exit.
int RunGameOnce(const fs::path& home) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (chdir(VORREL_DEMO_GAME) != 0)
            _exit(126);
        setenv("VORREL_HEADLESS", "1", 1);
        setenv("VORREL_EXIT_AFTER_FIRST_FRAME", "1", 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        execl(VORREL_GAME_EXE, VORREL_GAME_EXE, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void StartToFirstFrame(benchmark::State& state) {
    ScratchHome home;
    if (home.Path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = RunGameOnce(home.Path());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (status != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace
