// Runs a fuzz target over saved inputs where libFuzzer is not available (g++ builds), as
//   fuzz_targets <target> <file or folder>...
// Every target is compiled into this program and registered under its name (FuzzTarget.h).
// A folder's regular files run in name order, subfolders included. Missing folders are
// skipped, but no input at all fails, so a lost corpus does not pass.
//
// A file named *.sequence lists inputs to run in that order, one file or folder a line, named
// relative to the sequence's own folder ('#' starts a comment line): a fault that needs what
// earlier inputs left behind (memory a later input gets back) is replayed so. A sequence runs
// only when named on the command line: one met in a folder is skipped, as it usually replays
// that folder, and sequences do not name sequences. A line naming nothing fails the run.
#include "tests/fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::map<std::string, fuzz::TargetEntry>& Targets() {
    static std::map<std::string, fuzz::TargetEntry> targets;
    return targets;
}

std::string TargetNames() {
    std::string names;
    for (const auto& [name, entry] : Targets())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

bool IsSequence(const fs::path& file) {
    return file.extension() == ".sequence";
}

std::vector<fs::path> InputsOf(const fs::path& argument) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_regular_file(argument, ec)) {
        files.push_back(argument);
    } else if (fs::is_directory(argument, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(argument, ec))
            if (entry.is_regular_file(ec) && !IsSequence(entry.path()))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    }
    return files;
}

// The inputs a sequence lists, in its order, added to files; false (said on stderr) when it
// cannot be read or a line names no input or another sequence.
bool AddSequence(const fs::path& sequence, std::vector<fs::path>& files) {
    std::ifstream in(sequence);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", sequence.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<fs::path> named = InputsOf(sequence.parent_path() / line);
        if (named.empty() || IsSequence(line)) {
            std::fprintf(stderr, "%s: \"%s\" names no input\n", sequence.c_str(), line.c_str());
            return false;
        }
        files.insert(files.end(), named.begin(), named.end());
    }
    return true;
}

} // namespace

bool fuzz::RegisterTarget(const char* name, TargetEntry entry) {
    if (!Targets().emplace(name, entry).second) {
        // Two sources naming one target: which one a test ran would depend on the link order.
        std::fprintf(stderr, "fuzz target %s is defined twice\n", name);
        std::abort();
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>... (targets: %s)\n", argv[0], TargetNames().c_str());
        return 2;
    }
    const auto target = Targets().find(argv[1]);
    if (target == Targets().end()) {
        std::fprintf(stderr, "unknown fuzz target %s (targets: %s)\n", argv[1], TargetNames().c_str());
        return 1;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        if (IsSequence(argv[i]) && fs::is_regular_file(argv[i], ec)) {
            if (!AddSequence(argv[i], files))
                return 1;
        } else {
            const std::vector<fs::path> inputs = InputsOf(argv[i]);
            files.insert(files.end(), inputs.begin(), inputs.end());
        }
    }
    int ran = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        std::printf("input %s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush(stdout);
        // A copy of exactly the input's size, so reads past its end are caught.
        const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
        target->second(input.data(), input.size());
        ++ran;
    }
    if (ran == 0) {
        std::fputs("no inputs found\n", stderr);
        return 1;
    }
    std::printf("%d inputs ran\n", ran);
    return 0;
}
