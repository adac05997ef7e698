/*
 * Locates the demo content through paths fixed at build time and generates smaller game folders
 * from chosen sets. Generation copies the sets into a temporary folder, which has to live until
 * the generator has run.
 */
#include "tests/support/DemoGame.h"

#include "tests/support/TempDir.h"
#include "tools/demo_content/ContentGenerator.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace testsupport {

fs::path BuiltDemoGame() {
    return VORREL_DEMO_GAME;
}

fs::path BuiltDemoPack() {
    return BuiltDemoGame() / "data" / "data_eng.pak";
}

fs::path DemoSources() {
    return VORREL_DEMO_SOURCES;
}

bool GenerateDemoGame(const std::vector<std::string>& sets, const fs::path& gameFolder) {
    // The generator reads every folder below its sources: give it a copy holding only these sets.
    TempDir sources;
    std::error_code error;
    for (const std::string& set : sets) {
        const fs::path folder = DemoSources() / set;
        // An empty name or "." would copy the whole source folder, and ".." its parent.
        if (set.empty() || set == "." || set == ".." || set.find('/') != std::string::npos ||
            !fs::is_directory(folder, error)) {
            std::fprintf(stderr, "no demo set '%s' in %s\n", set.c_str(), DemoSources().string().c_str());
            return false;
        }
        // Without an overwrite option existing files are an error, so a set of files named twice
        // fails here.
        fs::copy(folder, sources.Path() / set, fs::copy_options::recursive, error);
        if (error) {
            std::fprintf(stderr, "cannot copy the demo set %s: %s\n", set.c_str(), error.message().c_str());
            return false;
        }
    }
    return democontent::ContentGenerator(sources.Path(), gameFolder).Run();
}

} // namespace testsupport
