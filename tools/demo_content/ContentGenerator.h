#pragma once

#include "tools/pack_builder/PackWriter.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace democontent {

// Writes a game folder from the demo sources. Every folder directly below <sources> is a set:
// its text files go into the resource pack under their path relative to the set's folder (with
// CR LF line ends, as the original's tools wrote them), and every line of its generated.txt
// makes a picture, font, sound, clip or icon, either into the pack ("pack:<path>") or as a
// loose file below the game folder ("disk:<path>"). Sets run in name order; no pack name or
// loose file may be made twice, by one set or by two. The pack is written last, to
// <game folder>/data/data_eng.pak. demo/README.md describes the manifest format.
class ContentGenerator {
public:
    // The file that marks a folder as written by this tool; only such a folder (or an empty
    // or missing one) is ever cleared and rewritten.
    static constexpr const char* kMarkerName = ".vorrel_demo_content";

    ContentGenerator(std::filesystem::path sources, std::filesystem::path gameFolder);

    // False, with a message naming the file and line on stderr, at the first problem.
    bool Run();

private:
    // Where an item was made: its set and the file (and line) that made it.
    struct Origin {
        std::string set;
        std::string where;
    };
    // A loose file or a folder on the path of one, as first spelled.
    struct DiskEntry {
        std::string spelling;
        bool isFile = false;
        Origin origin;
    };

    bool ListSets(std::vector<std::filesystem::path>& sets);
    bool PrepareGameFolder();
    bool AddTextTree(const std::filesystem::path& set);
    bool RunManifest(const std::filesystem::path& manifest);
    bool RunLine(const std::vector<std::string>& words);
    // Stores bytes under a target "pack:<path>" or "disk:<path>".
    bool Put(std::string_view target, std::vector<std::uint8_t> bytes);
    bool Fail(const std::string& message);
    // Records a loose file. Fails when it was made before, or when it or a folder on its path
    // meets an earlier loose path spelled in another case or a file where a folder is needed.
    bool ClaimDiskPath(std::string_view path);
    static std::string MadeBy(const Origin& origin);

    std::filesystem::path m_sources;
    std::filesystem::path m_gameFolder;
    PackWriter m_pack;
    // Pack names folded to lower case, as the reader compares them.
    std::map<std::string, Origin> m_packNames;
    // Loose files and the folders on their paths, folded to lower case: the game finds them
    // case-insensitively.
    std::map<std::string, DiskEntry> m_diskPaths;
    std::string m_set;
    std::string m_where;
};

} // namespace democontent
