#pragma once

#include "tools/pack_builder/PackWriter.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace democontent {

// Writes a game folder from the demo sources: every folder directly below <sources> mirrors the
// resource pack, so its text files go into the pack under their path relative to that folder
// (with CR LF line ends, as the original's tools wrote them), and
// every line of <sources>/generated.txt makes a picture, font, sound, clip or icon, either into
// the pack ("pack:<path>") or as a loose file below the game folder ("disk:<path>"). The pack
// is written last, to <game folder>/data/data_eng.pak.
class ContentGenerator {
public:
    // The file that marks a folder as written by this tool; only such a folder (or an empty
    // or missing one) is ever cleared and rewritten.
    static constexpr const char* kMarkerName = ".vorrel_demo_content";

    ContentGenerator(std::filesystem::path sources, std::filesystem::path gameFolder);

    // False, with a message naming the file and line on stderr, at the first problem.
    bool Run();

private:
    bool PrepareGameFolder();
    bool AddTextTrees();
    bool RunManifest();
    bool RunLine(const std::vector<std::string>& words);
    // Stores bytes under a target "pack:<path>" or "disk:<path>".
    bool Put(std::string_view target, std::vector<std::uint8_t> bytes);
    bool Fail(const std::string& message);

    std::filesystem::path m_sources;
    std::filesystem::path m_gameFolder;
    PackWriter m_pack;
    // Pack names folded to lower case, as the reader compares them.
    std::map<std::string, std::string> m_packNames;
    std::string m_where;
};

} // namespace democontent
