// Runs a fuzz target over saved inputs where libFuzzer is not available (g++ builds): every
// argument is a file or a folder, whose regular files run in name order, subfolders included.
// Missing folders are skipped, but no input at all fails, so a lost corpus does not pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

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

int main(int argc, char** argv) {
    int ran = 0;
    for (int i = 1; i < argc; ++i) {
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
            LLVMFuzzerTestOneInput(input.data(), input.size());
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
