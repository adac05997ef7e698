#pragma once

#include <filesystem>

namespace e2e {

// The input scripts beside the runs and the test fixtures (goldens, expected saves).
inline const std::filesystem::path kScripts = VORREL_E2E_SCRIPTS;
inline const std::filesystem::path kFixtures = VORREL_E2E_FIXTURES;
// The window title the demo game's settings give.
inline constexpr const char* kDemoTitle = "Vorrel Demo";

} // namespace e2e
