#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Writes a resource pack: entry contents in the order added, then the index, then the
// index offset; names and contents scrambled with the build's key and step.
class PackWriter {
public:
    void Add(std::u16string name, std::vector<std::uint8_t> bytes);
    void AddFile(std::u16string name, std::string_view bytes);
    // The file is read when the pack is written, so a large tree is never held in memory.
    void AddDiskFile(std::u16string name, std::filesystem::path file);

    // Adds every regular file below folder, named by its path relative to folder with
    // backslashes, in sorted order. Files equal to skip (the pack being written) are left out.
    bool AddFolderTree(const std::filesystem::path& folder, const std::filesystem::path& skip = {});

    std::size_t EntryCount() const { return m_entries.size(); }

    // False (with a warning naming the file) when a name is too long, the pack would pass
    // 2 GiB, or the file cannot be written.
    bool Write(const std::filesystem::path& packFile) const;

private:
    struct Entry {
        std::u16string name;
        std::variant<std::vector<std::uint8_t>, std::filesystem::path> source;
    };
    std::vector<Entry> m_entries;
};
