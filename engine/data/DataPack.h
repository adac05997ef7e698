#pragma once

#include "platform/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Scrambling settings of the resource pack; the build sets them and the pack must match.
constexpr std::uint32_t kPackKey = VORREL_PACK_KEY;
constexpr std::uint32_t kPackStep = VORREL_PACK_STEP;

// A stored name holds fewer than 600 UTF-16 units.
constexpr std::int32_t kPackMaxNameBytes = 1198;

struct PackEntry {
    std::u16string name;
    std::int32_t offset = 0;
    std::int32_t size = 0;
};

// Reader of the resource pack: an index loaded at Open, entries read and unscrambled by
// name. Every call is serialised, so the texture loader thread may read alongside the main
// thread.
class EDataPack {
public:
    EDataPack();
    ~EDataPack();
    EDataPack(const EDataPack&) = delete;
    EDataPack& operator=(const EDataPack&) = delete;

    // False when already open, or when the file is missing or damaged (with a warning).
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const;

    // ASCII-case-insensitive; the first entry in file order wins.
    bool FindEntry(std::u16string_view name, std::int32_t& offset, std::int32_t& size) const;
    // The entry's unscrambled bytes, exactly its size, no terminator.
    bool ReadEntry(std::u16string_view name, std::vector<std::uint8_t>& out);
    // UTF-8 name; its '/' become '\\' in the caller's string first.
    bool ReadEntryNarrow(std::string& name, std::vector<std::uint8_t>& out);

    // Enumerates, in index order, the entries below the folder prefix (a '\\' is appended
    // when missing), subfolders included.
    bool FindFirst(std::u16string_view prefix, std::u16string& outName);
    bool FindNext(std::u16string& outName);

private:
    struct FoldedHash {
        std::size_t operator()(std::u16string_view s) const;
    };
    struct FoldedEqual {
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };

    bool FindEntryLocked(std::u16string_view name, std::int32_t& offset, std::int32_t& size) const;
    bool FindNextLocked(std::u16string& outName);
    void CloseLocked();

    mutable std::mutex m_mutex;
    bool m_open = false;
    std::filesystem::path m_path;
    platform::files::ReadOnlyFile m_file;
    std::vector<PackEntry> m_index;
    // Folded name -> first index position; the views point into m_index.
    std::unordered_map<std::u16string_view, std::uint32_t, FoldedHash, FoldedEqual> m_lookup;
    int m_cursor = -1;
    std::u16string m_prefix;
};

// The one pack the game reads.
EDataPack& GlobalDataPack();

// Reads length bytes from start (length -1: to the end of the file) into out and returns
// the number read; -1 for a closed file, a negative start, a negative length other than -1,
// or a failed read. The buffer never grows beyond what the file holds.
int ReadFileRange(const platform::files::ReadOnlyFile& file, std::vector<std::uint8_t>& out, std::int64_t start,
                  std::int64_t length);

// The pack's XOR scheme (its own inverse) with the build's step; the last 1 to 4 bytes stay
// plain. False for a null buffer or a zero length.
bool UnscrambleBuffer(std::uint32_t key, std::uint8_t* buffer, std::size_t length);
