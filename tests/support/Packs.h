#pragma once

#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Pack entries by content name ('\\' separated, below "data\\").
using PackEntries = std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>>;

std::vector<std::uint8_t> Bytes(std::string_view text);
// depth elements "<a>" nested inside each other: XML far deeper than any real file.
std::string NestedElements(int depth);
// A PNG of one colour.
std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t argb);
// A 1x1 32-bit icon file, as the cursor icons are.
std::vector<std::uint8_t> IconFile();

// Writes a pack of the entries (parent folders created); false when it cannot be written.
bool WritePack(const PackEntries& entries, const std::filesystem::path& file);

// The entries of a pack the game object starts on: texts with the title "Test Game", the
// game-wide events, the loading data with level titles 2 and 111, the cursor and the black point.
PackEntries StartablePackEntries();
// The title StartablePackEntries gives the game (it names the per-user folder).
constexpr const char* kStartableTitle = "Test Game";
// The loose files the game object reads beside that pack: music tracks and cursor icons.
void WriteStartableLooseFiles(const TempDir& gameFolder);

// The built demo game's pack entries in the pack's order, changed: those `replaced` names get
// the given texts (added at the end), those `removed` names are left out, and when `keep` is
// set only the demo entries it accepts stay (replacements stay regardless). Names compare as
// the pack compares them (ASCII case ignored), so a replacement is never shadowed by the
// demo's own entry. A pack that cannot be read fails the test and gives no entries.
PackEntries DemoPackEntries(const std::vector<std::pair<std::u16string, std::string>>& replaced = {},
                            const std::vector<std::u16string>& removed = {},
                            const std::function<bool(const std::u16string&)>& keep = {});
// One entry of the built demo pack as text; fails the test and gives "" when it is not there.
std::string DemoPackEntry(std::u16string_view name);

// Builds a pack of the given entries in a temporary folder and opens it as the global pack
// for the object's lifetime.
class ScopedPack {
public:
    explicit ScopedPack(const std::vector<std::pair<std::u16string, std::string>>& entries);
    explicit ScopedPack(const PackEntries& entries);
    ~ScopedPack();
    ScopedPack(const ScopedPack&) = delete;
    ScopedPack& operator=(const ScopedPack&) = delete;

    const std::filesystem::path& File() const { return m_file; }

private:
    void Open(const PackEntries& entries);

    TempDir m_dir;
    std::filesystem::path m_file;
};

// Points the game folder at a fresh temporary folder (or at an existing one, which the test
// then only reads), restoring the old one afterwards.
class ScopedGameFolder {
public:
    ScopedGameFolder();
    explicit ScopedGameFolder(const std::filesystem::path& existing);
    ~ScopedGameFolder();
    ScopedGameFolder(const ScopedGameFolder&) = delete;
    ScopedGameFolder& operator=(const ScopedGameFolder&) = delete;

    // The temporary folder (unused when an existing folder was given).
    const TempDir& Dir() const { return m_dir; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    TempDir m_dir;
    std::filesystem::path m_path;
    std::filesystem::path m_old;
};

} // namespace testsupport
