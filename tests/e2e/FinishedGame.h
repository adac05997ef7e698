#pragma once

#include <filesystem>
#include <string>

namespace testsupport {
class GameHost;
}

// What the end of the game leaves, as the runs that play to the closing title check it: the
// profile stays, current, with its save file gone and its progress reset, and the temple's trip
// events are back at their loaded values.
void ExpectTheFinishedGame(testsupport::GameHost& host, const std::filesystem::path& userFolder,
                           const std::string& profileName);
