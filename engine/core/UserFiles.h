#pragma once

#include <filesystem>
#include <string>

#include <tinyxml.h>

// The XML files of the per-user folder (the profile list, the saves, the temple's side saves):
// read and parsed in one way, and a save that cannot be continued kept aside in one way.
namespace user_files {

enum class XmlRead {
    // Not there, or not readable: a first run has none.
    Missing,
    // Not XML, or no element in it; why says which.
    Damaged,
    Read,
};
XmlRead ReadXml(const std::filesystem::path& path, TiXmlDocument& document, TiXmlEncoding encoding, std::string& why);

// Renames the file to "<name>.bad" (or "<name>.<n>.bad" beside earlier ones); the new path, or
// empty when it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& path);

// A save that cannot be continued is kept aside, so that the new game the player then starts
// does not write over it, and the warning says why and where it went. The name it is kept
// under, empty when it could not be moved.
std::string SetSaveAside(const std::filesystem::path& path, const std::string& why);

// A save file read for continuing it: Missing or Read, or Damaged after SetSaveAside has kept
// it aside (keptAs then names the file, empty when it could not be moved).
XmlRead ReadSave(const std::filesystem::path& path, TiXmlDocument& document, std::string& keptAs);

} // namespace user_files
