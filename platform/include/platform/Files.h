#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The folder content paths are relative to; the working directory unless set.
std::filesystem::path GameFolder();
void SetGameFolder(const std::filesystem::path& folder);

// Resolves a content path (UTF-8, '\\' or '/' separators) to an existing regular file below
// the game folder, matching each component case-insensitively (ASCII letters). Absolute
// names, "..", and empty names are refused. nullopt when nothing matches.
std::optional<std::filesystem::path> FindLooseFile(std::string_view contentPath);
std::optional<std::filesystem::path> FindLooseFile(const std::filesystem::path& root, std::string_view contentPath);

// The same lookup for a folder.
std::optional<std::filesystem::path> FindLooseFolder(const std::filesystem::path& root, std::string_view contentPath);

// Reads a whole regular file; false when it is missing, not a regular file, or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

// $XDG_DATA_HOME (default ~/.local/share) + "/Vorrel/" + title. Not created here.
std::filesystem::path PerUserFolder(std::string_view titleUtf8);

// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolderPath(const std::filesystem::path& folder);

// Writes a file so that a crash or a failed write never leaves it half written: a temporary
// file in the same folder is written, flushed and synced, then renamed over the target.
// On failure the old file is left as it was and false is returned.
bool WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);

// Deletes what WriteFileAtomically leaves in the folder when the process dies between creating
// its temporary file and renaming it: regular files named "<name>.xml.XXXXXX" (six letters or
// digits). Call it only while no other writer can be at work (with the instance lock held).
// Returns how many were removed; nothing else is touched.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

} // namespace platform::files
