// The real game program on the whole generated demo folder: it starts, presents a frame, ends
// cleanly, and writes to stderr only the lines listed here.
#include "tests/support/DemoGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every line the game may write to stderr on the demo content, in any order. A set that adds
// what a warning misses removes its line here; content that warns on purpose adds one.
const std::vector<std::string> kExpectedGameStderr = {};

struct GameRun {
    int exitCode = -1;
    std::vector<std::string> errorLines;
};

// Runs the game headless in the demo folder with a fresh per-user folder until its first frame;
// stdout is dropped, stderr is collected line by line.
GameRun RunGameOnce(const fs::path& home) {
    const std::string command = "cd '" + testsupport::BuiltDemoGame().string() +
                                "' && VORREL_HEADLESS=1 VORREL_EXIT_AFTER_FIRST_FRAME=1 XDG_DATA_HOME='" +
                                home.string() + "' timeout 60 '" VORREL_GAME_EXE "' 2>&1 >/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        run.errorLines.push_back(line);
        start = end + 1;
    }
    return run;
}

// Lines of `have` that `want` does not account for, each wanted line matching one line.
std::vector<std::string> Unmatched(std::vector<std::string> have, std::vector<std::string> want) {
    std::sort(have.begin(), have.end());
    std::sort(want.begin(), want.end());
    std::vector<std::string> out;
    std::set_difference(have.begin(), have.end(), want.begin(), want.end(), std::back_inserter(out));
    return out;
}

std::string Listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

TEST(DemoGameRun, GameStartsOnTheDemoContentAndWritesOnlyTheExpectedWarnings) {
    testsupport::TempDir home;
    const GameRun run = RunGameOnce(home.Path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::is_directory(home.Path() / "Vorrel/Vorrel Demo")) << "no per-user folder named after the title";
    const std::vector<std::string> unexpected = Unmatched(run.errorLines, kExpectedGameStderr);
    const std::vector<std::string> missing = Unmatched(kExpectedGameStderr, run.errorLines);
    EXPECT_TRUE(unexpected.empty()) << "the game wrote lines kExpectedGameStderr does not list:" << Listed(unexpected);
    EXPECT_TRUE(missing.empty()) << "kExpectedGameStderr lists lines the game no longer writes:" << Listed(missing);
}

} // namespace
