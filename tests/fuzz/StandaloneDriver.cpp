// Runs a fuzz target over saved inputs where libFuzzer is not available (g++ builds), as
//   fuzz_targets <target> <file or folder>...
// Every target is compiled into this program and registered under its name (FuzzTarget.h).
// A folder's regular files run in name order, subfolders included. Missing folders are
// skipped, but no input at all fails, so a lost corpus does not pass.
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

std::vector<fs::path> InputsOf(const fs::path& argument) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_regular_file(argument, ec)) {
        files.push_back(argument);
    } else if (fs::is_directory(argument, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(argument, ec))
            if (entry.is_regular_file(ec))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    }
    return files;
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
    int ran = 0;
    for (int i = 2; i < argc; ++i) {
        for (const fs::path& file : InputsOf(argv[i])) {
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
    }
    if (ran == 0) {
        std::fputs("no inputs found\n", stderr);
        return 1;
    }
    std::printf("%d inputs ran\n", ran);
    return 0;
}
