#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The demo game folder the build generates from every set under demo/ (the game's pack, loose
// files and clips). Tests read it; they never write into it.
std::filesystem::path BuiltDemoGame();
// That folder's pack, data/data_eng.pak.
std::filesystem::path BuiltDemoPack();
// The demo sources, one folder per set (demo/<set>/).
std::filesystem::path DemoSources();

// Generates a game folder from the named demo sets only, the way the build does for all of
// them. False, with the generator's message on stderr, when a set is missing or does not build.
bool GenerateDemoGame(const std::vector<std::string>& sets, const std::filesystem::path& gameFolder);

} // namespace testsupport
